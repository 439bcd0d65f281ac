/*
 * Builds the chart's option pickers on one colour combo box. TZtColorComboBox keeps its value in
 * color_, with the sixteen basic colours in rows 0–15, an optional row 16 for any other colour,
 * and "Другой..." last. SetColor only shows a value, and ColorChanged comes from user activation
 * alone. The font, pen and brush pickers embed that box, write a picked colour into their own
 * value and re-emit the whole value; their setters fill the widgets without emitting.
 */
#include "charts/ZeltaCharts2Pickers.h"

#include "charts/ZeltaCharts2Qt.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalPaint.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

namespace zc {
namespace {

struct TNamedColor {
    Tzc2Color Color;
    const char* Name;
};

// Sixteen entries, each a colour value with its caption; their order is the combo box's row order.
const TNamedColor basicColors[16] = {
    {0x000000, "Чёрный"},      {0x000080, "Бордовый"},   {0x008000, "Зелёный"},      {0x008080, "Оливковый"},
    {0x800000, "Тёмно-синий"}, {0x800080, "Фиолетовый"}, {0x808000, "Сине-зелёный"}, {0x808080, "Серый"},
    {0xC0C0C0, "Серебристый"}, {0x0000FF, "Красный"},    {0x00FF00, "Салатовый"},    {0x00FFFF, "Жёлтый"},
    {0xFF0000, "Синий"},       {0xFF00FF, "Пурпурный"},  {0xFFFF00, "Голубой"},      {0xFFFFFF, "Белый"}};

QIcon Swatch(Tzc2Color color) {
    // A 16×12 sample with a one-pixel dark grey border, drawn to width − 1 and height − 1 so the
    // right and bottom edges stay inside the pixmap.
    QPixmap pixmap(16, 12);
    pixmap.fill(ColorFromBgr(color));
    QPainter p(&pixmap);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

QString HexOf(Tzc2Color color) {
    return ColorFromBgr(color).name(QColor::HexRgb).toUpper();
}

} // namespace

TZtColorComboBox::TZtColorComboBox(QWidget* parent) : QComboBox(parent) {
    for (const TNamedColor& c : basicColors)
        addItem(Swatch(c.Color), QRu(c.Name), QVariant::fromValue(c.Color));
    addItem(QRu("Другой..."));
    // SetColor emits nothing, so starting on zc2Black raises no ColorChanged.
    SetColor(zc2Black);
    // Activation is the user's doing (a click or the arrow keys); setting the value is not.
    connect(this, &QComboBox::activated, this, &TZtColorComboBox::Picked);
}

void TZtColorComboBox::SetColor(Tzc2Color color) {
    // Only the low 24 bits are kept, so 0x01123456 is stored and looked up as 0x123456.
    color_ = color & 0xFFFFFF;
    const int found = findData(QVariant::fromValue(color_));
    if (found >= 0) {
        setCurrentIndex(found);
        return;
    }
    // A colour of its own goes just before "Другой...", in place of the previous one.
    if (count() > 17) removeItem(16);
    insertItem(16, Swatch(color_), HexOf(color_), QVariant::fromValue(color_));
    setCurrentIndex(16);
}

void TZtColorComboBox::Picked(int index) {
    if (index == OtherIndex()) {
        const QColor picked = QColorDialog::getColor(ColorFromBgr(color_), this, QRu("Цвет"));
        // An invalid colour means the colour dialog was cancelled; no signal follows.
        if (!picked.isValid()) {
            SetColor(color_); // cancelled: back to the colour shown before
            return;
        }
        SetColor(BgrFromColor(picked));
    } else {
        // Any other row, the extra one included, carries its colour as item data.
        color_ = itemData(index).value<Tzc2Color>();
    }
    // Emitted for every pick, even one that repeats the colour already held.
    emit ColorChanged(color_);
}

TZtFontComboBox::TZtFontComboBox(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("btnFont"));
    color_ = new TZtColorComboBox(this);
    color_->setObjectName(QStringLiteral("ccbFontColor"));
    color_->setToolTip(QRu("Цвет шрифта"));
    row->addWidget(button_, 1);
    row->addWidget(color_);
    setFocusProxy(button_);
    connect(button_, &QPushButton::clicked, this, &TZtFontComboBox::AskFont);
    // A new font colour changes only font_.Color and is reported as a whole new font.
    connect(color_, &TZtColorComboBox::ColorChanged, this, [this](Tzc2Color color) {
        font_.Color = color;
        ShowFont();
        emit FontChanged(font_);
    });
    ShowFont();
}

void TZtFontComboBox::SetFont(const Tzc2Font& font) {
    font_ = font;
    color_->SetColor(font.Color);
    ShowFont();
}

void TZtFontComboBox::ShowFont() {
    const QFont shown = FontOf(font_);
    QFont onButton = shown;
    onButton.setPointSizeF(button_->font().pointSizeF()); // the face, at a size the button holds
    button_->setFont(onButton);
    // Gives text like "Arial, 10": the stored name with the point size the chart draws at, which
    // is 8 for a stored size of 0.
    button_->setText(QStringLiteral("%1, %2").arg(Qs(font_.Name)).arg(shown.pointSize()));
}

void TZtFontComboBox::AskFont() {
    bool ok = false;
    const QFont picked = QFontDialog::getFont(&ok, FontOf(font_), this, QRu("Шрифт"));
    // Cancelling the font dialog keeps the font and emits nothing.
    if (!ok) return;
    font_ = FontFrom(picked, font_);
    ShowFont();
    emit FontChanged(font_);
}

TZtPenComboBox::TZtPenComboBox(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    color_ = new TZtColorComboBox(this);
    color_->setObjectName(QStringLiteral("ccbPenColor"));
    width_ = new QSpinBox(this);
    width_->setObjectName(QStringLiteral("sePenWidth"));
    // Widths run from 1 to 10, and style rows follow Tzc2PenStyle, so a row index converts
    // straight to a style.
    width_->setRange(1, 10);
    width_->setToolTip(QRu("Толщина"));
    style_ = new QComboBox(this);
    style_->setObjectName(QStringLiteral("cbPenStyle"));
    style_->setToolTip(QRu("Стиль"));
    // In the order of Tzc2PenStyle.
    for (const char* name :
         {"Сплошная", "Штриховая", "Пунктирная", "Штрихпунктирная", "Штрихпунктирная с двумя точками", "Нет"})
        style_->addItem(QRu(name));
    row->addWidget(color_);
    row->addWidget(width_);
    row->addWidget(style_, 1);
    setFocusProxy(color_);
    connect(color_, &TZtColorComboBox::ColorChanged, this, [this](Tzc2Color color) {
        pen_.Color = color;
        emit PenChanged(pen_);
    });
    connect(width_, &QSpinBox::valueChanged, this, [this](int width) {
        // filling_ is set while SetPen fills the widgets, so filling them is not reported back as
        // a user change.
        if (filling_) return;
        pen_.Width = width;
        emit PenChanged(pen_);
    });
    connect(style_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of −1 means the combo has no current row.
        if (filling_ || index < 0) return;
        pen_.Style = static_cast<Tzc2PenStyle>(index);
        emit PenChanged(pen_);
    });
}

void TZtPenComboBox::SetPen(const Tzc2Pen& pen) {
    // The colour box's SetColor emits nothing by itself, so only the width and style signals need
    // muting.
    filling_ = true;
    pen_ = pen;
    color_->SetColor(pen.Color);
    width_->setValue(pen.Width);
    style_->setCurrentIndex(static_cast<int>(pen.Style));
    filling_ = false;
}

TZtBrushComboBox::TZtBrushComboBox(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    color_ = new TZtColorComboBox(this);
    color_->setObjectName(QStringLiteral("ccbBrushColor"));
    row->addWidget(color_);
    row->addStretch(1);
    setFocusProxy(color_);
    connect(color_, &TZtColorComboBox::ColorChanged, this, [this](Tzc2Color color) {
        brush_.Color = color;
        emit BrushChanged(brush_);
    });
}

void TZtBrushComboBox::SetBrush(const Tzc2Brush& brush) {
    // Shows the colour without emitting BrushChanged.
    brush_ = brush;
    color_->SetColor(brush.Color);
}

} // namespace zc
