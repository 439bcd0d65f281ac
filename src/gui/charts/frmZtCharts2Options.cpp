/*
 * Builds the chart options dialog's two pages, loads them from the chart, and writes each edit
 * straight back into the chart's parameters or into the selected series' option, repainting the
 * chart as it goes. The constructor builds both tabs, then FillCommon, FillSeriesList and
 * ApplyChartType load the values and choose which rows show for the chart type. The shared
 * filling_ flag is raised while widgets are set from code, so that their change signals do not
 * write those values back. Per-series edits go through ChangeOption, which checks that flag and
 * the list's current row. The defaults button resets the common parameters after asking, then
 * reloads the first page.
 */
#include "charts/frmZtCharts2Options.h"

#include "charts/ZeltaCharts2DataSrc.h"
#include "charts/ZeltaCharts2Pickers.h"
#include "common/MultiLang.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaDialogs.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zc {
namespace {

// Upper bound for both precision spin boxes, the chart's and the series'.
constexpr int maxPrecision = 30;

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// With withDefault an extra entry comes first and shifts the four positions to indices 1..4;
// without it they sit at 0..3.
QComboBox* PositionBox(const char* name, bool withDefault, QWidget* parent) {
    auto* box = Named(new QComboBox(parent), name);
    if (withDefault) box->addItem(QRu("По умолчанию"));
    for (const char* item : {"Над столбцом", "В столбце сверху", "В столбце по центру", "В столбце снизу"})
        box->addItem(QRu(item));
    return box;
}

QSpinBox* PrecisionBox(const char* name, QWidget* parent) {
    auto* box = Named(new QSpinBox(parent), name);
    box->setRange(0, maxPrecision);
    return box;
}

// Only these chart types show the value-position boxes, on both pages.
bool IsBarType(Tzc2ChartType type) {
    return type == Tzc2ChartType::ctBppt || type == Tzc2ChartType::ctChangeConduits ||
           type == Tzc2ChartType::ctStructExpens || type == Tzc2ChartType::ctEmerCount2;
}

// Series of these chart types, and the approximation series, are drawn as lines; others as bars.
bool DrawnAsLine(Tzc2ChartType type, const Tzc2DataLine& line) {
    // The series' own flag can turn a single series into a line on any chart type.
    return type == Tzc2ChartType::ctEmerCount1 || type == Tzc2ChartType::ctHistData ||
           (line.Flags & zc2LineAsLine) != 0;
}

} // namespace

Tzc2OptionsForm::Tzc2OptionsForm(Tzc2Chart& chart, QWidget* parent) : QDialog(parent), chart_(chart) {
    setObjectName(QStringLiteral("Tzc2OptionsForm"));
    setWindowTitle(QRu("Настройки"));
    auto* root = new QVBoxLayout(this);
    pages_ = Named(new QTabWidget(this), "pcOptions");
    auto* common = Named(new QWidget, "tsCommon");
    auto* series = Named(new QWidget, "tsSeries");
    pages_->addTab(common, QRu("Общие"));
    pages_->addTab(series, QRu("Собственные"));
    root->addWidget(pages_, 1);
    BuildCommonTab(common);
    BuildSeriesTab(series);

    auto* buttons = new QHBoxLayout;
    auto* btnDefault = Named(new QPushButton(QRu("По умолчанию..."), this), "btnDefault");
    auto* btnClose = Named(new QPushButton(QRu("Закрыть"), this), "btnClose");
    btnClose->setDefault(true);
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    root->addLayout(buttons);
    connect(btnDefault, &QPushButton::clicked, this, &Tzc2OptionsForm::btnDefaultClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Esc closes through reject(): every change has been applied already, nothing is taken back.

    FillCommon();
    // Filling runs before ApplyChartType, but ApplyChartType does not depend on it, since it reads
    // only the chart type and whether a data source exists.
    FillSeriesList();
    ApplyChartType();
    pages_->setCurrentIndex(0);
}

void Tzc2OptionsForm::Execute(Tzc2Chart& chart, QWidget* parent) {
    // The dialog lives on the stack and exec() blocks until it closes, so nothing outlives the
    // call.
    Tzc2OptionsForm form(chart, parent);
    form.exec();
}

void Tzc2OptionsForm::BuildCommonTab(QWidget* tab) {
    auto* form = new QFormLayout(tab);
    // Each colour picker sets its own parameter; the setters repaint the chart.
    auto color = [&](const char* name, const char* label, void (Tzc2ChartParams::*set)(Tzc2Color),
                     QFormLayout* to) {
        auto* box = Named(new TZtColorComboBox(tab), name);
        to->addRow(QRu(label), box);
        connect(box, &TZtColorComboBox::ColorChanged, this,
                [this, set](Tzc2Color c) { (chart_.Params.*set)(c); });
        return box;
    };
    ccbBackColor_ = color("ccbBackColor", "Основной фон", &Tzc2ChartParams::SetBackColor, form);
    ccbChartBackColor_ = color("ccbChartBackColor", "Фон графика", &Tzc2ChartParams::SetChartBackColor, form);

    auto* grid = new QGroupBox(QRu("Сетка "), tab);
    auto* gridForm = new QFormLayout(grid);
    ccbGridColor_ = color("ccbGridColor", "Цвет", &Tzc2ChartParams::SetGridColor, gridForm);
    cbGridVVisible_ = Named(new QCheckBox(QRu("Показать веритикальные"), grid), "cbGridVVisible");
    cbGridHVisible_ = Named(new QCheckBox(QRu("Показать горизонтальные"), grid), "cbGridHVisible");
    gridForm->addRow(cbGridVVisible_);
    gridForm->addRow(cbGridHVisible_);
    connect(cbGridVVisible_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) chart_.Params.SetGridVVisible(on);
    });
    connect(cbGridHVisible_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_) chart_.Params.SetGridHVisible(on);
    });
    form->addRow(grid);

    auto* axes = new QGroupBox(QRu("Оси "), tab);
    auto* axesForm = new QFormLayout(axes);
    ccbAxisLineColor_ = color("ccbAxisLineColor", "Цвет линий", &Tzc2ChartParams::SetAxisLineColor, axesForm);
    form->addRow(axes);

    auto font = [&](const char* name, const char* label, void (Tzc2ChartParams::*set)(const Tzc2Font&)) {
        auto* box = Named(new TZtFontComboBox(tab), name);
        form->addRow(QRu(label), box);
        connect(box, &TZtFontComboBox::FontChanged, this,
                [this, set](const Tzc2Font& f) { (chart_.Params.*set)(f); });
        return box;
    };
    efAxisFont_ = font("efAxisFont", "Шрифт значений на осях:", &Tzc2ChartParams::SetAxisFont);
    efAxisYFont_ = font("efAxisYFont", "Шрифт заголовка оси Y:", &Tzc2ChartParams::SetAxisYFont);
    efCaptionFont_ = font("efCaptionFont", "Шрифт заголовка графика:", &Tzc2ChartParams::SetCaptionFont);
    efLegendFont_ = font("efLegendFont", "Шрифт легенды:", &Tzc2ChartParams::SetLegendFont);
    efValuesFont_ = font("efValuesFont", "Шрифт значений:", &Tzc2ChartParams::SetValuesFont);

    cbDefNumPos_ = PositionBox("cbDefNumPos", false, tab);
    lDefNumPos_ = Named(new QLabel(QRu("Положение значений:"), tab), "lDefNumPos");
    form->addRow(lDefNumPos_, cbDefNumPos_);
    // currentIndexChanged also reports -1 when the box has no selection, which would map to
    // position 0. Indices 0..3 map to positions 1..4.
    connect(cbDefNumPos_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!filling_ && index >= 0) chart_.Params.SetDefNumPos(index + 1);
    });
    rseValuesPrecision_ = PrecisionBox("rseValuesPrecision", tab);
    form->addRow(QRu("Округление значений до знака:"), rseValuesPrecision_);
    connect(rseValuesPrecision_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_) chart_.Params.SetValuesPrecision(value); // stores at least 1
    });
}

void Tzc2OptionsForm::BuildSeriesTab(QWidget* tab) {
    auto* column = new QVBoxLayout(tab);
    auto* top = new QHBoxLayout;
    lbDataLinesList_ = Named(new QListWidget(tab), "lbDataLinesList");
    top->addWidget(lbDataLinesList_, 1);
    // The row argument is ignored; SelectedOption reads the current row itself.
    connect(lbDataLinesList_, &QListWidget::currentRowChanged, this, [this] { lbDataLinesListClick(); });

    pnLineOptions_ = Named(new QWidget(tab), "pnLineOptions");
    auto* form = new QFormLayout(pnLineOptions_);
    form->setContentsMargins(0, 0, 0, 0);
    lPenBrush_ = Named(new QLabel(pnLineOptions_), "lPenBrush");
    // The fill picker takes the pen picker's place: one of them is shown at a time.
    auto* picker = new QWidget(pnLineOptions_);
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    opPen_ = Named(new TZtPenComboBox(picker), "opPen");
    opBrush_ = Named(new TZtBrushComboBox(picker), "opBrush");
    pickerRow->addWidget(opPen_);
    pickerRow->addWidget(opBrush_);
    form->addRow(lPenBrush_, picker);
    opFont_ = Named(new TZtFontComboBox(pnLineOptions_), "opFont");
    form->addRow(QRu("Шрифт:"), opFont_);
    opSelfFont_ = Named(new QCheckBox(QRu("Свой шрифт"), pnLineOptions_), "opSelfFont");
    form->addRow(opSelfFont_);
    cbDefNumPosP_ = PositionBox("cbDefNumPosP", true, pnLineOptions_);
    lDefNumPosP_ = Named(new QLabel(QRu("Положение значений:"), pnLineOptions_), "lDefNumPosP");
    form->addRow(lDefNumPosP_, cbDefNumPosP_);
    rseValuesPrecP_ = PrecisionBox("rseValuesPrecP", pnLineOptions_);
    form->addRow(QRu("Округление до знака:"), rseValuesPrecP_);
    cbVPDef_ = Named(new QCheckBox(QRu("Значение по умолчанию"), pnLineOptions_), "cbVPDef");
    form->addRow(cbVPDef_);
    top->addWidget(pnLineOptions_, 2);
    column->addLayout(top, 1);

    connect(opPen_, &TZtPenComboBox::PenChanged, this,
            [this](const Tzc2Pen& pen) { ChangeOption([&](Tzc2DataLineOption& o) { o.Pen = pen; }); });
    connect(opBrush_, &TZtBrushComboBox::BrushChanged, this, [this](const Tzc2Brush& brush) {
        ChangeOption([&](Tzc2DataLineOption& o) { o.Brush = brush; });
    });
    connect(opFont_, &TZtFontComboBox::FontChanged, this, [this](const Tzc2Font& font) {
        // A font picked for the series is meant to be used: it becomes the series' own.
        ChangeOption([&](Tzc2DataLineOption& o) {
            o.Font = font;
            o.OwnFont = true;
        });
        // Checking the box from code would fire toggled and run ChangeOption a second time. The
        // guard stops that, because OwnFont is already set.
        filling_ = true;
        opSelfFont_->setChecked(true);
        filling_ = false;
    });
    connect(opSelfFont_, &QCheckBox::toggled, this,
            [this](bool on) { ChangeOption([&](Tzc2DataLineOption& o) { o.OwnFont = on; }); });
    connect(cbDefNumPosP_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) ChangeOption([&](Tzc2DataLineOption& o) { o.NumPos = index; });
    });
    connect(rseValuesPrecP_, &QSpinBox::valueChanged, this,
            [this](int value) { ChangeOption([&](Tzc2DataLineOption& o) { o.Precision = value; }); });
    connect(cbVPDef_, &QCheckBox::toggled, this, [this](bool on) {
        ChangeOption([&](Tzc2DataLineOption& o) { o.UseDefaultPrecision = on; });
        // While the default precision is in use, the series' own value cannot be edited.
        rseValuesPrecP_->setEnabled(!on);
    });

    pnOtherOptions_ = Named(new QWidget(tab), "pnOtherOptions");
    auto* other = new QFormLayout(pnOtherOptions_);
    other->setContentsMargins(0, 0, 0, 0);
    lStdLine_ = Named(new QLabel(pnOtherOptions_), "lStdLine");
    opStdLine_ = Named(new TZtPenComboBox(pnOtherOptions_), "opStdLine");
    other->addRow(lStdLine_, opStdLine_);
    connect(opStdLine_, &TZtPenComboBox::PenChanged, this, [this](const Tzc2Pen& pen) {
        // The pen is kept on the data source, not in the chart's parameters. With no source the
        // pen is dropped, but the chart is still invalidated.
        if (Tzc2CustomDataSrc* source = chart_.DataSource()) source->StdPen = pen;
        chart_.Invalidate();
    });
    // The list keeps 8 pixels above the panels below it.
    column->addSpacing(8);
    column->addWidget(pnOtherOptions_);

    pnHistData_ = Named(new QWidget(tab), "pnHistData");
    auto* hist = new QFormLayout(pnHistData_);
    hist->setContentsMargins(0, 0, 0, 0);
    pcbDateClear_ = Named(new TZtPenComboBox(pnHistData_), "pcbDateClear");
    pcbDateNeedClear_ = Named(new TZtPenComboBox(pnHistData_), "pcbDateNeedClear");
    hist->addRow(QRu("Дата очистки:"), pcbDateClear_);
    hist->addRow(QRu("Дата требуемой очистки:"), pcbDateNeedClear_);
    connect(pcbDateClear_, &TZtPenComboBox::PenChanged, this,
            [this](const Tzc2Pen& pen) { chart_.Params.SetDateClearPen(pen); });
    connect(pcbDateNeedClear_, &TZtPenComboBox::PenChanged, this,
            [this](const Tzc2Pen& pen) { chart_.Params.SetDateNeedClearPen(pen); });
    column->addWidget(pnHistData_);
}

void Tzc2OptionsForm::FillCommon() {
    const Tzc2ChartParams& params = chart_.Params;
    filling_ = true;
    ccbBackColor_->SetColor(params.BackColor());
    ccbChartBackColor_->SetColor(params.ChartBackColor());
    ccbGridColor_->SetColor(params.GridColor());
    cbGridVVisible_->setChecked(params.GridVVisible());
    cbGridHVisible_->setChecked(params.GridHVisible());
    ccbAxisLineColor_->SetColor(params.AxisLineColor());
    efAxisFont_->SetFont(params.AxisFont());
    efAxisYFont_->SetFont(params.AxisYFont());
    efCaptionFont_->SetFont(params.CaptionFont());
    efLegendFont_->SetFont(params.LegendFont());
    efValuesFont_->SetFont(params.ValuesFont());
    // Positions 1..4 map to indices 0..3. For example, position 3 selects index 2, and an
    // out-of-range 0 or 7 shows as 1 or 4.
    cbDefNumPos_->setCurrentIndex(std::clamp(params.DefNumPos(), 1, 4) - 1);
    rseValuesPrecision_->setValue(params.ValuesPrecision());
    pcbDateClear_->SetPen(params.DateClearPen());
    pcbDateNeedClear_->SetPen(params.DateNeedClearPen());
    // The pen picker keeps its previous pen when there is no data source.
    if (const Tzc2CustomDataSrc* source = chart_.DataSource()) opStdLine_->SetPen(source->StdPen);
    filling_ = false;
}

void Tzc2OptionsForm::FillSeriesList() {
    filling_ = true;
    lbDataLinesList_->clear();
    if (const Tzc2CustomDataSrc* source = chart_.DataSource())
        for (int i = 0; i < source->LineCount(); ++i) lbDataLinesList_->addItem(Qs(source->Line(i).Name));
    filling_ = false;
    // After clear() the current row is -1, so selecting row 0 fires currentRowChanged and loads
    // the first series.
    if (lbDataLinesList_->count() > 0) lbDataLinesList_->setCurrentRow(0);
    // Called again explicitly, because an empty list fires no signal. This call hides the series
    // panel when there is nothing to edit.
    lbDataLinesListClick();
}

void Tzc2OptionsForm::ApplyChartType() {
    const Tzc2ChartType type = chart_.ChartType();
    const bool positions = IsBarType(type);
    lDefNumPos_->setVisible(positions);
    cbDefNumPos_->setVisible(positions);
    lDefNumPosP_->setVisible(positions);
    cbDefNumPosP_->setVisible(positions);
    pnHistData_->setVisible(type == Tzc2ChartType::ctHistData);
    // Both chart types use the same pen panel; only the label text differs.
    pnOtherOptions_->setVisible(type == Tzc2ChartType::ctEmerCount1 || type == Tzc2ChartType::ctHistData);
    lStdLine_->setText(type == Tzc2ChartType::ctHistData ? Qs(TextByKey("dzsKriticheskii_ko"))
                                                         : QRu("Стиль линии производственного стандарта"));
    // The pen lives on the data source, so without one there is nothing to edit.
    opStdLine_->setEnabled(chart_.DataSource() != nullptr);
}

Tzc2DataLineOption* Tzc2OptionsForm::SelectedOption() const {
    const Tzc2CustomDataSrc* source = chart_.DataSource();
    const int row = lbDataLinesList_->currentRow();
    // An empty list gives row -1, and a source with fewer lines than rows gives nullptr rather
    // than an index past the end.
    if (!source || row < 0 || row >= source->LineCount()) return nullptr;
    return source->Line(row).Option;
}

// While the widgets are being loaded from a series, this returns before touching the option, so
// loading never counts as an edit.
template <class F> void Tzc2OptionsForm::ChangeOption(F&& change) {
    if (filling_) return;
    Tzc2DataLineOption* option = SelectedOption();
    if (!option) return;
    change(*option);
    chart_.Invalidate();
}

void Tzc2OptionsForm::lbDataLinesListClick() {
    // This ignores the signals fired while FillSeriesList clears and refills the list.
    // FillSeriesList calls it again once filling_ is lowered.
    if (filling_) return;
    Tzc2DataLineOption* option = SelectedOption();
    pnLineOptions_->setVisible(option != nullptr);
    if (!option) return;
    // The data source is not null here, because a non-null option could only have come from it.
    const bool asLine =
        DrawnAsLine(chart_.ChartType(), chart_.DataSource()->Line(lbDataLinesList_->currentRow()));
    filling_ = true;
    lPenBrush_->setText(Qs(TextByKey(asLine ? "dzsLinija" : "dzsZalivka")));
    opPen_->setVisible(asLine);
    opBrush_->setVisible(!asLine);
    opPen_->SetPen(option->Pen);
    opBrush_->SetBrush(option->Brush);
    opFont_->SetFont(option->Font);
    opSelfFont_->setChecked(option->OwnFont);
    // Index 0 is the extra default entry, so NumPos 0 selects it and 1..4 line up with the
    // chart-level positions. Anything outside 0..4 is clamped.
    cbDefNumPosP_->setCurrentIndex(std::clamp(option->NumPos, 0, 4));
    rseValuesPrecP_->setValue(option->Precision);
    cbVPDef_->setChecked(option->UseDefaultPrecision);
    rseValuesPrecP_->setEnabled(!option->UseDefaultPrecision);
    filling_ = false;
}

void Tzc2OptionsForm::btnDefaultClick() {
    // Anything but Yes leaves the parameters untouched.
    if (MessageDialog(TextByKey("dzsVosstanovit_nas"), TMsgDlgType::Confirmation,
                      {TMsgDlgBtn::Yes, TMsgDlgBtn::No}) != mrYes)
        return;
    chart_.Params.SetDefaults(); // repaints once
    // Only the first page is reloaded. The series list and options are not refilled here.
    FillCommon();
}

} // namespace zc
