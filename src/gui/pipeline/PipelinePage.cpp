/*
 * Builds the pipeline page by hand: three tabs, each a grid of caption, formula symbol, decimal
 * edit and unit rows named after fixed field names, put in a scroll area and bound to one of the
 * page's three models (heat transfer, pipe strength, batch pumping). The models are members, so
 * they exist before the constructor body calls the three Build methods. Each Build method makes a
 * parentless page, fills it, creates its TPageBinding and returns it to Scrolled, which gives it
 * its owner. Messages the strength model queued while it was constructed are shown once the tabs
 * are in place.
 */
#include "pipeline/PipelinePage.h"

#include "widgets/HelpWindow.h"
#include "widgets/PageBinding.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"
#include "widgets/ZeltaChemicalNav.h"
#include "widgets/ZeltaDialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zc {
namespace {

// Grid columns of a tab: caption, formula symbol, edit, unit.
enum { kCaption, kSymbol, kEdit, kUnit };

// The symbols and units are drawn a little larger than the captions, as formulas are.
QFont SymbolFont(const QWidget* w) {
    // A copy of the widget's font in Liberation Sans, a third larger: 9 pt becomes 12 pt; a font
    // sized in pixels goes by integer division, 10 px to 13 px.
    QFont f = w->font();
    f.setFamily(QStringLiteral("Liberation Sans"));
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 4 / 3);
    else
        f.setPixelSize(f.pixelSize() * 4 / 3);
    return f;
}

QLabel* Caption(QWidget* parent, const char* utf8) {
    auto* label = new QLabel(QRu(utf8), parent);
    // Plain text, so a caption is never read as rich text markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A symbol with lowered indexes ("tгр"), or a unit with a raised degree ("\0C") in the captions' size.
TZeltaChemFLabel* FormulaLabel(QWidget* parent, const char* utf8, bool symbol = true) {
    auto* label = new TZeltaChemFLabel(parent);
    // Symbols get the larger symbol font; units (symbol false) keep the parent's font, matching
    // the captions.
    label->setFont(symbol ? SymbolFont(parent) : parent->font());
    label->SetQCaption(QRu(utf8));
    // Fixed at its minimum size hint, so the grid cell cannot stretch the formula.
    label->setFixedSize(label->minimumSizeHint());
    return label;
}

// A unit with raised powers in the markup of the unit labels ("кг/м#u3#").
TZtUniLabel* UnitLabel(QWidget* parent, const char* utf8) {
    auto* label = new TZtUniLabel(parent);
    label->SetQCaption(QRu(utf8));
    // Fixed both ways: the unit keeps its natural size in the last row column.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

TChDecEdit* DecEdit(QWidget* parent, const char* name) {
    auto* edit = new TChDecEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Room for a pressure with its four decimals or the longest viscosity text, at any font size.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0.000000000")) + 16);
    return edit;
}

QFrame* Rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Grid of a tab: 16 px at the sides and 12 at top and bottom; the columns are those of the enum
// above, plus a fifth one that each Build method stretches so the rows keep their natural width at
// the left.
QGridLayout* PageGrid(QWidget* page) {
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    return grid;
}

// One row: caption, symbol (or none), the edit, the unit (or none).
void AddRow(QGridLayout* grid, int row, QWidget* caption, QWidget* symbol, QWidget* edit, QWidget* unit) {
    if (caption) grid->addWidget(caption, row, kCaption, Qt::AlignVCenter | Qt::AlignLeft);
    if (symbol) grid->addWidget(symbol, row, kSymbol, Qt::AlignVCenter | Qt::AlignLeft);
    // The edit is always placed; the caption, symbol and unit cells stay empty when given null.
    grid->addWidget(edit, row, kEdit);
    if (unit) grid->addWidget(unit, row, kUnit, Qt::AlignVCenter | Qt::AlignLeft);
}

// The tab's contents in a scroll area: at a large scale the tab scrolls rather than clips.
QWidget* Scrolled(QWidget* content, QWidget* parent, const char* name) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QString::fromLatin1(name));
    // Resizable: the content is widened to the viewport, and scroll bars appear when it needs more
    // room than the tab has.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area becomes the content's owner, which the Build methods rely on, since their
    // pages are made without a parent.
    scroll->setWidget(content);
    return scroll;
}

// Messages raised while the model was made (before its binding existed) are shown once the page is up.
void ShowPendingMessages(TPageModel& model, QObject* context) {
    for (const std::string& text : model.TakeMessages()) ShowMessageBoxLater(text, context);
}

} // namespace

TPipelinePage::TPipelinePage(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pcPipeline"));
    // The whole page, with its three tabs, shares help topic 5116.
    SetHelpContext(this, 5116);
    outer->addWidget(tabs_);

    // The page's own object name (pnHeat and so on) stays on the content while the scroll area
    // gets the TabSheet name; the screenshot run names its pictures of inner tabs after these
    // TabSheet names.
    tabs_->addTab(Scrolled(BuildHeat(), tabs_, "TabSheet17"), QRu("Расчеты коэффициента теплопередачи"));
    tabs_->addTab(Scrolled(BuildStrength(), tabs_, "TabSheet2"), QRu("Расчеты на прочность по РД 39-132-94"));
    tabs_->addTab(Scrolled(BuildBatch(), tabs_, "TabSheet3"),
                  QRu("Последовательная перекачка нефтепродуктов"));
    // Called after the three tabs are built, and for the strength model only.
    ShowPendingMessages(strength_, this);
}

TPipelinePage::~TPipelinePage() = default;

QWidget* TPipelinePage::BuildHeat() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnHeat"));
    QGridLayout* grid = PageGrid(page);
    struct TRow {
        const char* name;
        const char* caption;
        const char* symbol;
        const char* unit;
        bool degrees; // the unit is "\0C", a formula
    };
    // Each row: the edit's field name, caption, symbol, unit, and whether the unit is a formula;
    // the rows appear in this order, not in the order of the field numbers.
    const TRow inputs[] = {
        {"fis_3_3", "Температура среды в начале объекта", "tо", "\\0C", true},
        {"fis_3_1", "Температура потока в конце объекта", "t", "\\0C", true},
        {"fis_3_2", "Температура грунта", "tгр", "\\0C", true},
        {"fis_3_8", "Длина трубы", "L:", "м", false},
        {"fis_3_4", "Внутренний диаметр", "Dвн", "м", false},
        {"fis_3_5", "Расход рабочей смеси", "Qсмеси", "м#u3#/сек", false},
        {"fis_3_6", "Плотность эмульсии", "Pэм", "кг/м#u3#", false},
        {"fis_3_10", "Обводненность смеси", "Vсмеси", "%", false},
        {"fis_3_11", "Теплоемкость нефти", "Cнефти", "Дж/кг·град", false},
    };
    int row = 0;
    for (const TRow& r : inputs) {
        // The formula label draws letters and digits only; "L:" keeps its colon as a plain label.
        QWidget* symbol = r.symbol == std::string_view("L:") ? static_cast<QWidget*>(Caption(page, r.symbol))
                                                             : FormulaLabel(page, r.symbol);
        // A plain label gets the symbol font here, matching the size FormulaLabel gives its
        // symbols.
        if (auto* plain = qobject_cast<QLabel*>(symbol)) plain->setFont(SymbolFont(page));
        // Degree units go through FormulaLabel with the caption font, the others through the unit
        // label's #u markup.
        QWidget* unit =
            r.degrees ? static_cast<QWidget*>(FormulaLabel(page, r.unit, false)) : UnitLabel(page, r.unit);
        AddRow(grid, row++, Caption(page, r.caption), symbol, DecEdit(page, r.name), unit);
    }
    // The rule spans the four row columns between the nine inputs and the two rows after them.
    grid->addWidget(Rule(page), row++, 0, 1, 4);
    AddRow(grid, row++, Caption(page, "Теплоемкость смеси"), FormulaLabel(page, "Cсмеси"),
           DecEdit(page, "fis_3_7"), UnitLabel(page, "Дж/кг·град"));
    AddRow(grid, row++, Caption(page, "Коэффициент теплопередачи"), FormulaLabel(page, "Kтепл"),
           DecEdit(page, "fis_3_9"), UnitLabel(page, "Вт/м#u2#·град"));
    // Column 4 takes the spare width and the row after the last one the spare height, so the rows
    // stay packed at the top left.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);

    new TPageBinding(page, heat_);
    TEnterNavigator::Install(page);
    return page;
}

QWidget* TPipelinePage::BuildStrength() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnStrength"));
    QGridLayout* grid = PageGrid(page);
    int row = 0;
    // Each combo box sizes itself to its longest item.
    auto combo = [page](const char* name) {
        auto* box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return box;
    };
    grid->addWidget(Caption(page, "Транспортируемая среда"), row, kCaption);
    // From the edit column across three columns, left-aligned, so the combo keeps its own width.
    grid->addWidget(combo("fis_m2"), row++, kEdit, 1, 3, Qt::AlignLeft);
    grid->addWidget(Caption(page, "Материал труб"), row, kCaption);
    grid->addWidget(combo("fis_k1"), row++, kEdit, 1, 3, Qt::AlignLeft);

    // The standard and its grade side by side.
    auto* steel = new QHBoxLayout;
    steel->setSpacing(10);
    QComboBox* gost = combo("fis_2_Gost");
    QComboBox* marka = combo("fis_2_Marka");
    // Grades are swapped in and out with the standard: room for the longest of any standard.
    gost->setMinimumContentsLength(14);
    marka->setMinimumContentsLength(12);
    steel->addWidget(gost);
    steel->addSpacing(6);
    steel->addWidget(Caption(page, "Марка"));
    steel->addWidget(marka);
    steel->addStretch(1);
    grid->addWidget(Caption(page, "ГОСТ"), row, kCaption);
    grid->addLayout(steel, row++, kEdit, 1, 3);
    grid->addWidget(Rule(page), row++, 0, 1, 5);

    AddRow(grid, row++, Caption(page, "Коэф. несущей способности"), nullptr, DecEdit(page, "fis_2_Alpha"),
           nullptr);
    // Each strength row puts its symbol in front of "нормативное" inside one caption widget,
    // leaving the symbol cell empty; "R1" selects fis_2_r1 by its second character, "R2" fis_2_r2.
    for (const char* r : {"R1", "R2"}) {
        auto* caption = new QWidget(page);
        auto* line = new QHBoxLayout(caption);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(FormulaLabel(caption, r));
        line->addWidget(Caption(caption, "нормативное"));
        line->addStretch(1);
        AddRow(grid, row++, caption, nullptr, DecEdit(page, r[1] == '1' ? "fis_2_r1" : "fis_2_r2"),
               UnitLabel(page, "МПа"));
    }
    AddRow(grid, row++, Caption(page, "Диаметр"), nullptr, DecEdit(page, "fis_2_3"), UnitLabel(page, "мм"));
    grid->addWidget(Rule(page), row++, 0, 1, 5);
    // Pressure and wall are made first so both get one tooltip: the white field is typed in, the
    // blue one is the result, and a click on the blue one swaps them.
    TChDecEdit* pressure = DecEdit(page, "fis_2_4");
    TChDecEdit* wall = DecEdit(page, "fis_2_5");
    for (TChDecEdit* edit : {pressure, wall})
        edit->setToolTip(QRu("Вводится поле с белым фоном, в голубом - результат; щелчок по голубому полю "
                             "меняет их местами"));
    AddRow(grid, row++, Caption(page, "Давление"), nullptr, pressure, UnitLabel(page, "кг/см#u2#"));
    AddRow(grid, row++, Caption(page, "Стенка"), nullptr, wall, UnitLabel(page, "мм"));
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);

    new TPageBinding(page, strength_);
    TEnterNavigator::Install(page);
    return page;
}

// Built as BuildHeat is, but most rows have no symbol; only the viscosities and the mixed volume
// carry one.
QWidget* TPipelinePage::BuildBatch() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnBatch"));
    QGridLayout* grid = PageGrid(page);
    int row = 0;
    AddRow(grid, row++, Caption(page, "Длина трубопровода"), nullptr, DecEdit(page, "edSerTr_L"),
           UnitLabel(page, "м"));
    AddRow(grid, row++, Caption(page, "Диаметр трубопровода"), nullptr, DecEdit(page, "edSerTr_D"),
           UnitLabel(page, "мм"));
    AddRow(grid, row++, Caption(page, "Расход нефте продуктов"), nullptr, DecEdit(page, "edSerTr_Q"),
           UnitLabel(page, "м#u3#/сут"));
    // Headings span all five columns so a long text does not widen the caption column; this one
    // breaks its line itself.
    grid->addWidget(Caption(page, "Кинематическая вязкость компонентов последовательно\n"
                                  "перекачиваемых продуктов"),
                    row++, 0, 1, 5);
    // The two viscosities stand under their heading, indented.
    for (const char* v : {"v1", "v2"}) {
        auto* indented = new QWidget(page);
        auto* line = new QHBoxLayout(indented);
        line->setContentsMargins(24, 0, 0, 0);
        line->addWidget(FormulaLabel(indented, v));
        line->addStretch(1);
        // "v1" selects edSerTr_v1 by its second character, "v2" edSerTr_v2; the indented symbol
        // stands in the caption cell.
        AddRow(grid, row++, indented, nullptr, DecEdit(page, v[1] == '1' ? "edSerTr_v1" : "edSerTr_v2"),
               UnitLabel(page, "сСт"));
    }
    grid->addWidget(Caption(page, "Минимальные концентрации компонентов, принимаемые за границы смеси:"),
                    row++, 0, 1, 5);
    AddRow(grid, row++, Caption(page, "концентрация замещающего компонента Cb"), nullptr,
           DecEdit(page, "edSerTr_Cb"), UnitLabel(page, "д. ед."));
    AddRow(grid, row++, Caption(page, "концентрация замещаемого компонента Ca"), nullptr,
           DecEdit(page, "edSerTr_Ca"), UnitLabel(page, "д. ед."));
    grid->addWidget(Rule(page), row++, 0, 1, 5);
    AddRow(grid, row++, Caption(page, "Объем образовавшейся смеси"), FormulaLabel(page, "Vсм"),
           DecEdit(page, "edSerTr_Vcm"), UnitLabel(page, "м#u3#"));
    auto* error = new QLabel(page);
    error->setObjectName(QStringLiteral("lbSerTrError"));
    error->setTextFormat(Qt::PlainText);
    error->setWordWrap(true);
    // Word-wrapped plain text, selectable with the mouse so the text can be copied.
    error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(error, row++, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);

    new TPageBinding(page, batch_);
    TEnterNavigator::Install(page);
    return page;
}

} // namespace zc
