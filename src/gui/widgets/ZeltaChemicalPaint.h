#pragma once
// Font measurement and glyph painting shared by the formula controls and the labels.
#include "chem/ZeltaChemical.h"

#include <QChar>
#include <QColor>
#include <QFont>
#include <QFontMetrics>

#include <cstdint>
#include <memory>

class QPainter;

namespace zc {

// The character a code page 1251 byte stands for.
QChar Char1251(unsigned char c);
// `font` at num/den of its size, by whole points as the program's fonts are sized (pixels when the
// font was given in pixels).
QFont ScaledFont(const QFont& font, int num, int den);
// Colours as the pages keep them: 0x00BBGGRR.
QColor ColorFromBgr(std::uint32_t bgr);
std::uint32_t BgrFromColor(const QColor& color);
// The font of the formula controls: "Arial" 12, which is Liberation Sans here.
QFont FormulaFont();

// Measurements of a font and of its sub- and superscript size (two thirds, by whole points).
class TQtChemMetrics : public TChemFontMetrics {
public:
    explicit TQtChemMetrics(const QFont& font);
    int CharWidth(unsigned char c, bool small) const override;
    int TextHeight(bool small) const override;
    const QFont& Font(bool small) const { return small ? small_ : normal_; }

private:
    QFont normal_, small_;
    QFontMetrics normalMetrics_, smallMetrics_;
};

// Paints a formula layout with its image's top left at the painter's origin.
void PaintChemLayout(QPainter& painter, const TChemLayout& layout, const TQtChemMetrics& metrics,
                     const QColor& textColor);

} // namespace zc
