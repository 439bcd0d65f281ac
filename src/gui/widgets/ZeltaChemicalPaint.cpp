/*
 * Connects the chemical-formula layout model to Qt. Code page 1251 bytes become QChars through a
 * 256-entry table built once. TQtChemMetrics gives the layout code widths and heights for a font
 * and its two-thirds-size sub/superscript version. PaintChemLayout then draws each glyph at the
 * position the layout chose, using the same two fonts. The colour helpers convert between QColor
 * and the packed 0x00BBGGRR value pages store.
 */
#include "widgets/ZeltaChemicalPaint.h"

#include "widgets/QtText.h"

#include <QPainter>

#include <array>

namespace zc {

QChar Char1251(unsigned char c) {
    // Built on the first call only, since function-local static initialisation runs once. Each
    // byte 0–255 goes through Qs; a byte that Qs turns into an empty string is shown as '?'.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const QString s = Qs(std::string(1, static_cast<char>(i)));
            t[i] = s.isEmpty() ? u'?' : s.at(0).unicode();
        }
        return t;
    }();
    return QChar(table[c]);
}

// Integer arithmetic on the size: 12 pt at 2/3 gives 8, and 10 pt gives 20/3 = 6. std::max keeps a
// tiny font at 1 instead of 0. A font with neither a point nor a pixel size comes back unchanged.
QFont ScaledFont(const QFont& font, int num, int den) {
    QFont f = font;
    if (font.pointSize() > 0)
        f.setPointSize(std::max(1, font.pointSize() * num / den));
    else if (font.pixelSize() > 0)
        f.setPixelSize(std::max(1, font.pixelSize() * num / den));
    return f;
}

QColor ColorFromBgr(std::uint32_t bgr) {
    // Example: 0x00336699 gives red 0x99, green 0x66, blue 0x33; the top byte is ignored.
    // BgrFromColor packs them back the same way.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

std::uint32_t BgrFromColor(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

QFont FormulaFont() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(12);
    return f;
}

TQtChemMetrics::TQtChemMetrics(const QFont& font)
    : normal_(font), small_(ScaledFont(font, 2, 3)), normalMetrics_(normal_), smallMetrics_(small_) {}

int TQtChemMetrics::CharWidth(unsigned char c, bool small) const {
    return (small ? smallMetrics_ : normalMetrics_).horizontalAdvance(Char1251(c));
}

int TQtChemMetrics::TextHeight(bool small) const {
    return (small ? smallMetrics_ : normalMetrics_).height();
}

void PaintChemLayout(QPainter& painter, const TChemLayout& layout, const TQtChemMetrics& metrics,
                     const QColor& textColor) {
    painter.save();
    painter.setPen(textColor);
    // drawText takes a baseline, so each glyph's top from the layout is shifted down by its font's
    // ascent. Index 1 is the small font.
    const int ascent[2] = {QFontMetrics(metrics.Font(false)).ascent(),
                           QFontMetrics(metrics.Font(true)).ascent()};
    for (const TChemGlyph& g : layout.Glyphs) {
        painter.setFont(metrics.Font(g.Small));
        painter.drawText(QPoint(g.X, g.Top + ascent[g.Small ? 1 : 0]), QString(Char1251(g.Char)));
    }
    painter.restore();
}

} // namespace zc
