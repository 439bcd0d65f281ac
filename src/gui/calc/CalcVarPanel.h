#pragma once
// The calculator page's variable panel: one row per variable with its name label, its value edit
// (typed for an input, filled by the calculation for an output) and its unit edit. Rows are kept and
// refilled between passes, so that typing in a long document does not rebuild the widgets.
#include "calc/CalcPage.h"

#include <QLabel>
#include <QScrollArea>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QGridLayout;
class QMenu;

namespace zc {

class TChDecEdit;

// A variable's name: underlined under the mouse, clicked to mark the variable.
class TCalcVarLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;
    std::function<void()> OnEnter;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // From the keyboard: Tab reaches the name; Space or Enter marks it as a click does, the menu key
    // or Shift+F10 opens its menu. The name is underlined while it has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetUnderline(bool on);
};

class TCalcVarPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit TCalcVarPanel(QWidget* parent = nullptr);

    // Makes the rows show `rows`; widgets of rows that stay are reused.
    void Show(const std::vector<TCalcVarRow>& rows);
    // Refreshes the values of the outputs (after an input was typed).
    void UpdateValues(const std::vector<TCalcVarRow>& rows);
    int RowCount() const { return count_; }
    TCalcVarLabel* Label(int row) const { return rows_[row].Label; }
    TChDecEdit* ValueEdit(int row) const { return rows_[row].Value; }
    QLineEdit* MeasureEdit(int row) const { return rows_[row].Measure; }
    // The row of a variable, -1 when it is not shown.
    int RowOf(const QString& name) const;

    // The user typed into an input's value edit; the handler answers whether the text is a number.
    std::function<bool(const std::string& name, const std::string& text)> OnValueTyped;
    std::function<void(const std::string& name, const std::string& text)> OnMeasureTyped;
    std::function<void(const std::string& caption)> OnLabelClicked;
    // The mouse came over a label: the variable the label menu works on.
    std::function<void(const std::string& name)> OnLabelEntered;
    QMenu* LabelMenu = nullptr;
    // The marks' colours.
    const TSynCalcSyn* Syn = nullptr;

private:
    struct TRow {
        TCalcVarLabel* Label = nullptr;
        TChDecEdit* Value = nullptr;
        QLineEdit* Measure = nullptr;
        std::string Name;
        bool Assigned = false;
    };
    TRow MakeRow(int index);
    void Fill(TRow& row, const TCalcVarRow& data);
    void PaintLabel(TRow& row, int markSlot);

    QWidget* content_;
    QGridLayout* grid_;
    std::vector<TRow> rows_;
    int count_ = 0;
    bool filling_ = false;
};

} // namespace zc
