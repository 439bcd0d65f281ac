#pragma once
// The pickers of the chart's options dialog: a colour, a font, a pen and a fill. Each shows a value set
// by the program without a signal and tells of the user's choices only, so a dialog can fill them
// freely.
#include "charts/ZeltaCharts2Model.h"

#include <QComboBox>
#include <QWidget>

class QPushButton;
class QSpinBox;

namespace zc {

// The sixteen basic colours, a colour of the value's own when it is none of them, and "Другой..."
// opening the colour dialog.
class TZtColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TZtColorComboBox(QWidget* parent = nullptr);
    Tzc2Color Color() const { return color_; }
    void SetColor(Tzc2Color color);

signals:
    void ColorChanged(Tzc2Color color);

private:
    void Picked(int index);
    int OtherIndex() const { return count() - 1; }

    Tzc2Color color_ = zc2Black;
};

// A button showing the font in itself, opening the font dialog, and the font's colour beside it.
class TZtFontComboBox : public QWidget {
    Q_OBJECT
public:
    explicit TZtFontComboBox(QWidget* parent = nullptr);
    const Tzc2Font& Font() const { return font_; }
    void SetFont(const Tzc2Font& font);
    QPushButton* Button() const { return button_; }

signals:
    void FontChanged(const Tzc2Font& font);

private:
    void ShowFont();
    void AskFont();

    Tzc2Font font_;
    QPushButton* button_;
    TZtColorComboBox* color_;
};

class TZtPenComboBox : public QWidget {
    Q_OBJECT
public:
    explicit TZtPenComboBox(QWidget* parent = nullptr);
    const Tzc2Pen& Pen() const { return pen_; }
    void SetPen(const Tzc2Pen& pen);

signals:
    void PenChanged(const Tzc2Pen& pen);

private:
    Tzc2Pen pen_;
    TZtColorComboBox* color_;
    QSpinBox* width_;
    QComboBox* style_;
    bool filling_ = false;
};

class TZtBrushComboBox : public QWidget {
    Q_OBJECT
public:
    explicit TZtBrushComboBox(QWidget* parent = nullptr);
    const Tzc2Brush& Brush() const { return brush_; }
    void SetBrush(const Tzc2Brush& brush);

signals:
    void BrushChanged(const Tzc2Brush& brush);

private:
    Tzc2Brush brush_;
    TZtColorComboBox* color_;
};

} // namespace zc
