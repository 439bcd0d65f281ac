/*
 * Builds the pipeline tabs, and a gas hydrates tab, from the models' component descriptions rather
 * than from fixed texts. Each view is a scroll area whose constructor makes a parentless grid
 * page, adds one row per component with its label, symbol, edit and unit, and gives page and model
 * to FinishPageView as its last step. The order of names in each list is the order of the rows on
 * screen. Captions, symbols and units come from the TPageComponent fields Label, Symbol and Unit,
 * and edits are named after Name.
 */
#include "pipeline/PipelineViews.h"

#include "widgets/PageRows.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace zc {

THeatTransferView::THeatTransferView(THeatTransferPage& model, QWidget* parent) : QScrollArea(parent) {
    using namespace heat;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnHeat"));
    QGridLayout* grid = PageGrid(page);
    int row = 0;
    // Nine inputs, a rule, then the mix heat capacity and the coefficient; the status label spans
    // all five columns below them.
    for (const char* name : {kStartTemp, kEndTemp, kGroundTemp, kLength, kDiameter, kFlow, kDensity,
                             kWaterCut, kOilHeatCapacity})
        AddComponentRow(grid, row++, page, model.Component(name));
    grid->addWidget(Rule(page), row++, 0, 1, 4);
    for (const char* name : {kMixHeatCapacity, kCoefficient})
        AddComponentRow(grid, row++, page, model.Component(name));
    grid->addWidget(StatusLabel(page, kStatus), row++, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    // Column 4 and the row after the status take all spare room, keeping the rows at the top left.
    grid->setRowStretch(row, 1);
    FinishPageView(this, page, model);
}

TGasHydratesView::TGasHydratesView(TGasHydratesPage& model, QWidget* parent) : QScrollArea(parent) {
    using namespace hydrates;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnHydrates"));
    QGridLayout* grid = PageGrid(page);
    int row = 0;
    for (const char* name : {kPressure, kTemperature, kSalt, kDensity, kRelDensity})
        AddComponentRow(grid, row++, page, model.Component(name));
    grid->addWidget(Rule(page), row++, 0, 1, 5);
    for (const char* name : {kWaterContent, kHydrateTemp})
        AddComponentRow(grid, row++, page, model.Component(name));
    // The heading spans five columns; each inhibitor row below puts its label in an indented
    // caption widget while its symbol keeps the symbol column.
    grid->addWidget(Caption(page, QRu("Концентрация ингибиторов гидратообразования")), row++, 0, 1, 5);
    // The three inhibitors stand under their heading, indented.
    for (const char* name : {kMethanol, kEthyleneGlycol, kDiethyleneGlycol}) {
        const TPageComponent& c = model.Component(name);
        auto* indented = new QWidget(page);
        auto* line = new QHBoxLayout(indented);
        line->setContentsMargins(24, 0, 0, 0);
        line->addWidget(Caption(indented, Qs(c.Label)));
        line->addStretch(1);
        // The row is assembled here: the indented label in the caption cell, then the symbol, the
        // edit named after c.Name and the unit.
        AddRow(grid, row++, indented, SymbolWidget(page, c.Symbol), DecEdit(page, c.Name),
               UnitWidget(page, c.Unit));
    }
    auto* status = StatusLabel(page, kStatus);
    grid->addWidget(status, row++, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
    FinishPageView(this, page, model);
}

TPipeStrengthView::TPipeStrengthView(TPipeStrengthPage& model, QWidget* parent) : QScrollArea(parent) {
    using namespace strength;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnStrength"));
    QGridLayout* grid = PageGrid(page);
    int row = 0;
    auto combo = [page](const char* name) {
        auto* box = new QComboBox(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return box;
    };
    // Captions of the combo rows come from the component labels too, so only the combos themselves
    // are named here.
    auto caption = [&model](QWidget* parent, const char* name) {
        return Caption(parent, Qs(model.Component(name).Label));
    };
    for (const char* name : {kMedium, kPipe}) {
        grid->addWidget(caption(page, name), row, kRowCaption);
        // Each combo starts at kRowEdit and spans three columns, left-aligned, keeping the width
        // its longest item gives it.
        grid->addWidget(combo(name), row++, kRowEdit, 1, 3, Qt::AlignLeft);
    }

    // The standard and its grade side by side.
    auto* steel = new QHBoxLayout;
    steel->setSpacing(10);
    QComboBox* gost = combo(kGost);
    QComboBox* marka = combo(kGrade);
    // Grades are swapped in and out with the standard: room for the longest of any standard.
    gost->setMinimumContentsLength(14);
    marka->setMinimumContentsLength(12);
    steel->addWidget(gost);
    steel->addSpacing(6);
    steel->addWidget(caption(page, kGrade));
    steel->addWidget(marka);
    steel->addStretch(1);
    grid->addWidget(caption(page, kGost), row, kRowCaption);
    // The standard's caption comes from kGost's label and the grade's from kGrade's, placed
    // between the two combos.
    grid->addLayout(steel, row++, kRowEdit, 1, 3);
    grid->addWidget(Rule(page), row++, 0, 1, 5);

    AddComponentRow(grid, row++, page, model.Component(kAlpha));
    // The strengths carry their symbol in front of the caption: "R1 нормативное".
    for (const char* name : {kR1, kR2}) {
        const TPageComponent& c = model.Component(name);
        auto* captionRow = new QWidget(page);
        auto* line = new QHBoxLayout(captionRow);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(SymbolWidget(captionRow, c.Symbol));
        line->addWidget(Caption(captionRow, Qs(c.Label)));
        line->addStretch(1);
        // No symbol cell: the symbol already stands in front of the caption.
        AddRow(grid, row++, captionRow, nullptr, DecEdit(page, c.Name), UnitWidget(page, c.Unit));
    }
    AddComponentRow(grid, row++, page, model.Component(kDiameter));
    grid->addWidget(Rule(page), row++, 0, 1, 5);
    // The tooltip goes on what AddComponentRow returns for pressure and wall, and tells that a
    // click on the blue result swaps it with the white input.
    for (const char* name : {kPressure, kWall})
        AddComponentRow(grid, row++, page, model.Component(name))
            ->setToolTip(QRu("Вводится поле с белым фоном, в голубом - результат; щелчок по голубому полю "
                             "меняет их местами"));
    grid->addWidget(StatusLabel(page, kStatus), row++, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
    FinishPageView(this, page, model);
}

TBatchPumpingView::TBatchPumpingView(TBatchPumpingPage& model, QWidget* parent) : QScrollArea(parent) {
    using namespace batch;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnBatch"));
    QGridLayout* grid = PageGrid(page);
    int row = 0;
    for (const char* name : {kLength, kDiameter, kFlow})
        AddComponentRow(grid, row++, page, model.Component(name));
    grid->addWidget(Caption(page, QRu("Кинематическая вязкость компонентов последовательно\n"
                                      "перекачиваемых продуктов")),
                    row++, 0, 1, 5);
    // The two viscosities stand under their heading, indented.
    for (const char* name : {kViscosity1, kViscosity2}) {
        const TPageComponent& c = model.Component(name);
        auto* indented = new QWidget(page);
        auto* line = new QHBoxLayout(indented);
        line->setContentsMargins(24, 0, 0, 0);
        line->addWidget(SymbolWidget(indented, c.Symbol));
        line->addStretch(1);
        // The symbol stands alone in the indented caption widget, with no label, and the symbol
        // cell is left empty.
        AddRow(grid, row++, indented, nullptr, DecEdit(page, c.Name), UnitWidget(page, c.Unit));
    }
    grid->addWidget(Caption(page, QRu("Минимальные концентрации компонентов, принимаемые за границы смеси:")),
                    row++, 0, 1, 5);
    // Cb before Ca, then a rule and the mixed volume as the last row before the error label.
    for (const char* name : {kCb, kCa}) AddComponentRow(grid, row++, page, model.Component(name));
    grid->addWidget(Rule(page), row++, 0, 1, 5);
    AddComponentRow(grid, row++, page, model.Component(kVolume));
    // This tab's message label is named after kError; the other tabs use kStatus.
    auto* error = StatusLabel(page, kError);
    grid->addWidget(error, row++, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
    FinishPageView(this, page, model);
}

} // namespace zc
