/*
 * Three painted labels. TZeltaChemFLabel lays its caption out in a TChemFContainer measured with
 * the formula font and paints that layout over its background colour. TRelationLabel splits its
 * caption with SplitRelation and centres both parts, one above and one below a rule, in the
 * fraction's width; with auto-size on it resizes itself to that size. TZtUniLabel parses its
 * markup into runs and uses one Render routine both to measure and to draw, so its size hints
 * match what it paints.
 */
#include "widgets/ZeltaChemicalLabels.h"

#include "chem/ZeltaChemicalText.h"
#include "widgets/QtText.h"

#include <QEvent>
#include <QPainter>

namespace zc {

namespace {

QColor ButtonFace(const QWidget* w) {
    return w->palette().color(QPalette::Window);
}

} // namespace

// ---- TZeltaChemFLabel

TZeltaChemFLabel::TZeltaChemFLabel(QWidget* parent)
    : QWidget(parent), metrics_(std::make_shared<TQtChemMetrics>(FormulaFont())), container_(metrics_) {
    setFont(FormulaFont());
    resize(80, 27);
    // A default caption, so a new label has a layout before any caption is set.
    SetCaption("H2O");
}

void TZeltaChemFLabel::SetCaption(std::string_view caption) {
    caption_ = caption;
    container_.SetText(caption);
    updateGeometry();
    update();
}

QSize TZeltaChemFLabel::sizeHint() const {
    const TChemLayout& layout = container_.Layout();
    // Never less than 80 x 27: a layout of 120 x 20 gives 120 x 27.
    return {std::max(80, layout.Width), std::max(27, layout.Height)};
}

QSize TZeltaChemFLabel::minimumSizeHint() const {
    const TChemLayout& layout = container_.Layout();
    return {layout.Width, layout.Height};
}

void TZeltaChemFLabel::SetQCaption(const QString& caption) {
    SetCaption(FromQs(caption));
}

QColor TZeltaChemFLabel::Color() const {
    return color_.isValid() ? color_ : ButtonFace(this);
}

void TZeltaChemFLabel::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TZeltaChemFLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        metrics_ = std::make_shared<TQtChemMetrics>(font());
        container_.SetMetrics(metrics_);
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void TZeltaChemFLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const TChemLayout& layout = container_.Layout();
    // Only the layout's box, from the top-left corner, is filled with the background colour.
    painter.fillRect(QRect(0, 0, layout.Width, layout.Height), Color());
    PaintChemLayout(painter, layout, *metrics_, palette().color(QPalette::WindowText));
}

// ---- TRelationLabel

TRelationLabel::TRelationLabel(QWidget* parent) : QWidget(parent) {
    resize(50, 12);
    // Fixed because auto-size starts on; the size stays 50 x 12 until a caption or font is set.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TRelationLabel::SetCaption(std::string_view caption) {
    caption_ = caption;
    Fit();
    update();
}

void TRelationLabel::SetQCaption(const QString& caption) {
    SetCaption(FromQs(caption));
}

void TRelationLabel::SetAutoSize(bool on) {
    autoSize_ = on;
    // Fixed while the label sizes itself, Preferred otherwise, so a layout can stretch it.
    setSizePolicy(on ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                  on ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    Fit();
}

QColor TRelationLabel::Color() const {
    return color_.isValid() ? color_ : ButtonFace(this);
}

void TRelationLabel::SetColor(const QColor& color) {
    color_ = color;
    update();
}

QSize TRelationLabel::FractionSize() const {
    const auto [num, den] = SplitRelation(caption_);
    const QFontMetrics fm = fontMetrics();
    // Two pixels wider than the wider part, and two lines tall plus 3: with a font 16 high the
    // height is 35.
    const int w = std::max(fm.horizontalAdvance(Qs(num)), fm.horizontalAdvance(Qs(den))) + 2;
    return {w, 2 * fm.height() + 3};
}

QSize TRelationLabel::sizeHint() const {
    return autoSize_ ? FractionSize() : QSize(50, 12);
}

void TRelationLabel::Fit() {
    // updateGeometry makes layouts ask for sizeHint again; the label resizes itself only in
    // auto-size.
    updateGeometry();
    if (autoSize_) resize(FractionSize());
}

void TRelationLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) Fit();
    QWidget::changeEvent(event);
}

void TRelationLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Color());
    const auto [num, den] = SplitRelation(caption_);
    const QString top = Qs(num), bottom = Qs(den);
    const QFontMetrics fm = fontMetrics();
    const int h = fm.height();
    const int w = FractionSize().width();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QPoint((w - fm.horizontalAdvance(top)) / 2, 1 + fm.ascent()), top);
    painter.fillRect(QRect(0, h + 1, w, 1), palette().color(QPalette::WindowText));
    painter.drawText(QPoint((w - fm.horizontalAdvance(bottom)) / 2, h + fm.ascent()), bottom);
}

// ---- TZtUniLabel

TZtUniLabel::TZtUniLabel(QWidget* parent) : QWidget(parent) {
    QFont f = font();
    f.setFamily(QStringLiteral("Liberation Sans"));
    setFont(f);
    resize(80, 14);
}

void TZtUniLabel::SetCaption(std::string_view caption) {
    caption_ = caption;
    updateGeometry();
    update();
}

QSize TZtUniLabel::sizeHint() const {
    return minimumSizeHint().expandedTo(QSize(80, 14));
}

QSize TZtUniLabel::minimumSizeHint() const {
    // The width comes from Render without a painter, the height from the font.
    return {Render(nullptr), fontMetrics().height()};
}

void TZtUniLabel::SetQCaption(const QString& caption) {
    SetCaption(FromQs(caption));
}

int TZtUniLabel::MeasureWidth() {
    lastWidth_ = Render(nullptr);
    return lastWidth_;
}

int TZtUniLabel::Render(QPainter* painter) const {
    const QFont full = font();
    const QFont small = ScaledFont(full, 4, 5);
    const QFontMetrics fullMetrics(full), smallMetrics(small);
    int x = 0;
    // x always advances, but text is drawn only when a painter is given, so measuring and drawing
    // give the same width.
    auto put = [&](QChar ch, bool isSmall, int top, int advance) {
        if (painter) {
            painter->setFont(isSmall ? small : full);
            painter->drawText(QPoint(x, top + (isSmall ? smallMetrics : fullMetrics).ascent()), QString(ch));
        }
        x += advance;
    };
    for (const TUniRun& run : ParseUniMarkup(caption_)) {
        if (run.Kind == TUniRunKind::Code) {
            const QChar ch(run.Code);
            // A character given by its code is drawn full size.
            put(ch, false, 0, fullMetrics.horizontalAdvance(ch));
            continue;
        }
        for (char byte : run.Text) {
            const QChar ch = Char1251(static_cast<unsigned char>(byte));
            switch (run.Kind) {
            case TUniRunKind::Super:
                // A raised character takes the room of a full-size one.
                put(ch, true, 0, fullMetrics.horizontalAdvance(ch));
                break;
            case TUniRunKind::Sub:
                // Lowered so that its bottom lines up with the text around it.
                put(ch, true, fullMetrics.height() - smallMetrics.height(),
                    smallMetrics.horizontalAdvance(ch));
                break;
            default:
                put(ch, false, 0, fullMetrics.horizontalAdvance(ch));
                break;
            }
        }
    }
    return x;
}

void TZtUniLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Painting also refreshes LastWidth.
    lastWidth_ = Render(&painter);
}

} // namespace zc
