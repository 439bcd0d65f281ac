#pragma once
// Labels of the calculation pages: a formula shown as the formula edit shows it, a unit shown as a
// fraction, and a label with superscripts, subscripts and characters given by code.
#include "widgets/ZeltaChemicalPaint.h"

#include <QWidget>

#include <memory>
#include <string>

namespace zc {

// Shows a formula with counts lowered and charges raised ("CO2", "SO4\2-", "Pраб", "\0C").
class TZeltaChemFLabel : public QWidget {
    Q_OBJECT
public:
    explicit TZeltaChemFLabel(QWidget* parent = nullptr);

    // The caption as given (code page 1251); it is shown in the formula's internal form.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view caption);
    void SetQCaption(const QString& caption);
    const TChemFContainer& Container() const { return container_; }

    // The background; an invalid colour stands for the colour of button faces.
    QColor Color() const;
    void SetColor(const QColor& color);

    // The designed 80 x 27, or more when the formula needs it; never less than the formula.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::shared_ptr<TQtChemMetrics> metrics_;
    TChemFContainer container_;
    std::string caption_;
    QColor color_;
};

// Shows a unit such as "м/сек" as a fraction: the part before the first "/" over a rule over the rest.
class TRelationLabel : public QWidget {
    Q_OBJECT
public:
    explicit TRelationLabel(QWidget* parent = nullptr);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view caption);
    void SetQCaption(const QString& caption);
    // On: the label takes the size of its fraction.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    QColor Color() const;
    void SetColor(const QColor& color);

    // The size the fraction needs.
    QSize FractionSize() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Fit();

    std::string caption_;
    bool autoSize_ = true;
    QColor color_;
};

// A label with inline markup: "#u…#" superscript, "#d…#" subscript, "#w…#" the character with that
// decimal code, as in "г/м#u3#".
class TZtUniLabel : public QWidget {
    Q_OBJECT
public:
    explicit TZtUniLabel(QWidget* parent = nullptr);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string_view caption);
    void SetQCaption(const QString& caption);
    // The caption's width as rendered, in pixels; also kept as LastWidth.
    int MeasureWidth();
    int LastWidth() const { return lastWidth_; }

    // The designed 80 x 14, or more when the caption needs it; never less than the caption.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws the caption when `painter` is given; returns its width either way.
    int Render(QPainter* painter) const;

    std::string caption_;
    int lastWidth_ = 0;
};

} // namespace zc
