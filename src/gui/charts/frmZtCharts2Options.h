#pragma once
// The chart's options dialog: colours, grid, fonts and value labels of the chart, and the pen, fill,
// font and labels of each series. Every change takes effect on the chart at once; there is no cancel.
#include "charts/ZeltaCharts2.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace zc {

class Tzc2CustomDataSrc;
class TZtBrushComboBox;
class TZtColorComboBox;
class TZtFontComboBox;
class TZtPenComboBox;

class Tzc2OptionsForm : public QDialog {
    Q_OBJECT
public:
    // Filled from the chart, with its first series selected; the chart outlives the dialog.
    explicit Tzc2OptionsForm(Tzc2Chart& chart, QWidget* parent = nullptr);

    // Opens the dialog modally for `chart`.
    static void Execute(Tzc2Chart& chart, QWidget* parent);

private:
    void BuildCommonTab(QWidget* tab);
    void BuildSeriesTab(QWidget* tab);
    void FillCommon();
    void FillSeriesList();
    void ApplyChartType();
    void lbDataLinesListClick();
    Tzc2DataLineOption* SelectedOption() const;
    // Runs `change` on the selected series' option and repaints the chart.
    template <class F> void ChangeOption(F&& change);
    void btnDefaultClick();

    Tzc2Chart& chart_;
    bool filling_ = false;

    QTabWidget* pages_;
    TZtColorComboBox *ccbBackColor_, *ccbChartBackColor_, *ccbGridColor_, *ccbAxisLineColor_;
    QCheckBox *cbGridVVisible_, *cbGridHVisible_;
    TZtFontComboBox *efAxisFont_, *efAxisYFont_, *efCaptionFont_, *efLegendFont_, *efValuesFont_;
    QLabel* lDefNumPos_;
    QComboBox* cbDefNumPos_;
    QSpinBox* rseValuesPrecision_;

    QListWidget* lbDataLinesList_;
    QWidget* pnLineOptions_;
    QLabel* lPenBrush_;
    TZtPenComboBox* opPen_;
    TZtBrushComboBox* opBrush_;
    TZtFontComboBox* opFont_;
    QCheckBox* opSelfFont_;
    QLabel* lDefNumPosP_;
    QComboBox* cbDefNumPosP_;
    QSpinBox* rseValuesPrecP_;
    QCheckBox* cbVPDef_;
    QWidget* pnOtherOptions_;
    QLabel* lStdLine_;
    TZtPenComboBox* opStdLine_;
    QWidget* pnHistData_;
    TZtPenComboBox *pcbDateClear_, *pcbDateNeedClear_;
};

} // namespace zc
