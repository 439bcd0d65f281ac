#pragma once
// The two input controls the calculation pages are built from: the decimal edit and the formula edit.
#include "app/DecEditRules.h"
#include "chem/ZeltaChemicalEdit.h"
#include "chem/ZeltaChemicalText.h"
#include "widgets/ZeltaChemicalPaint.h"

#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

namespace zc {

// A single-line edit for a decimal number. It always shows "." as the decimal sign, whatever was
// typed or pasted, and marks text that is not a number in light red when checked.
class TChDecEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TChDecEdit(QWidget* parent = nullptr);

    // The number stored by the last successful CheckValue.
    long double Value() const { return value_; }
    // Converts the text with either "," or "." as the decimal sign (a lone "-" is 0), stores Value and
    // marks the edit: light red on failure, back to the window colour on success.
    bool CheckValue();

    // The background colour; an invalid colour stands for the window colour.
    QColor Color() const;
    void SetColor(const QColor& color);
    bool IsInvalidMarked() const { return color_ == ColorFromBgr(kDecEditInvalidColor); }
    // A read-only result field: no tab stop, light blue.
    void MakeResultField();

signals:
    // Raised after every change of the text, once the text has been normalised.
    void Changed();

private:
    void OnTextChanged(const QString& text);
    QColor WindowColor() const;

    long double value_ = 0;
    QColor color_; // invalid: the window colour
    bool normalising_ = false;
};

// An editor for chemical formulas: element counts appear as subscripts and charges as superscripts
// while the user types. Its text is the formula's internal form (code page 1251).
class TZeltaChemFEdit : public QWidget {
    Q_OBJECT
public:
    explicit TZeltaChemFEdit(QWidget* parent = nullptr);
    ~TZeltaChemFEdit() override;

    const std::string& Text() const { return editor_.Text(); }
    void SetText(std::string_view text);
    QString QText() const;
    void SetQText(const QString& text);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);

    const TChemFEditor& Editor() const { return editor_; }
    QSize sizeHint() const override { return {80, 31}; }
    QSize minimumSizeHint() const override { return {20, 31}; }

signals:
    // Raised after every change of the text.
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Shows the caret at once after a key or a click, and restarts its blinking.
    void CaretMoved();

    std::shared_ptr<TQtChemMetrics> metrics_;
    TChemFEditor editor_;
    QTimer caretTimer_;
    bool caretVisible_ = false;
    QColor color_ = Qt::white;
};

} // namespace zc
