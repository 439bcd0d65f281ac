/*
 * Builds the Henry's-law tab on one grid whose columns are named by an enum: captions, three gas
 * columns, a unit column, the side panel and a column that stretches. Pressure and temperature
 * come first, then a row of gas formulas and four rows of edits for each gas. One lambda builds
 * those four rows through member pointers into kHenryGases, and the side panel spans all five of
 * these rows. Unlike the other tabs, this view sets up the scroll area itself. It then binds the
 * page to the model and installs Enter navigation.
 */
#include "corrosion/HenryView.h"

#include "widgets/PageBinding.h"
#include "widgets/PageRows.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"
#include "widgets/ZeltaChemicalNav.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace zc {
namespace {

// P or t: the caption with the symbol at its right end, so that the edit stands in the first gas column.
QHBoxLayout* CaptionLine(QWidget* page, const TPageComponent& c) {
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    line->addWidget(Caption(page, Qs(c.Label)));
    line->addStretch(1);
    line->addWidget(SymbolWidget(page, c.Symbol));
    return line;
}

// Creates an empty label carrying the given object name. Because it is plain text, any markup
// placed in it later is shown literally.
QLabel* NamedLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Creates a unit label with empty text and the given object name.
TZtUniLabel* NamedUnit(QWidget* parent, const char* name) {
    TZtUniLabel* unit = UnitLabel(parent, QString());
    unit->setObjectName(QString::fromLatin1(name));
    return unit;
}

// Mole fraction and partial pressure of each gas, for the direction from water to the gas.
QFrame* SidePanel(QWidget* page) {
    auto* panel = new QFrame(page);
    panel->setObjectName(QString::fromLatin1(henry::kSidePanel));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    grid->addWidget(Caption(panel, QRu("моль. доли")), 0, 1, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(Caption(panel, QRu("парциальное\nдавление, атм")), 0, 2,
                    Qt::AlignHCenter | Qt::AlignBottom);
    int row = 1;
    // Adds one row for each entry of kHenryGases, starting under the header row.
    for (const THenryGas& gas : kHenryGases) {
        grid->addWidget(FormulaLabel(panel, QString::fromLatin1(gas.Formula)), row, 0);
        grid->addWidget(DecEdit(panel, gas.PanelFraction), row, 1);
        grid->addWidget(DecEdit(panel, gas.PanelPressure), row++, 2);
    }
    return panel;
}

} // namespace

THenryView::THenryView(THenryPage& model, QWidget* parent) : QScrollArea(parent) {
    using namespace henry;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnHenry"));
    QGridLayout* grid = PageGrid(page);
    // The last column takes the width the page does not need.
    enum { kCaption, kFirstGas, kUnit = kFirstGas + 3, kPanel, kRest };
    int row = 0;

    auto* direction = new QGroupBox(page);
    direction->setObjectName(QString::fromLatin1(kDirection));
    // The direction box spans kPanel = 5 columns, from the captions through the unit column.
    grid->addWidget(direction, row++, kCaption, 1, kPanel, Qt::AlignLeft);
    for (const char* name : {kPressure, kTemperature}) {
        const TPageComponent& c = model.Component(name);
        grid->addLayout(CaptionLine(page, c), row, kCaption);
        grid->addWidget(DecEdit(page, c.Name), row, kFirstGas);
        grid->addWidget(UnitWidget(page, c.Unit), row++, kFirstGas + 1, 1, 3,
                        Qt::AlignVCenter | Qt::AlignLeft);
    }
    grid->addWidget(Rule(page), row++, 0, 1, kRest);

    // The gases as columns; the rows of entries and results under them.
    const int top = row;
    // Only the first three gases are laid out, so kHenryGases must hold at least three entries.
    for (int g = 0; g < 3; ++g)
        grid->addWidget(FormulaLabel(page, QString::fromLatin1(kHenryGases[g].Formula)), row, kFirstGas + g,
                        Qt::AlignHCenter);
    ++row;
    // field points to a const char* member of THenryGas. Each gas's edit in the row is named by
    // that gas's value of the member, for example its Conc for &THenryGas::Conc.
    auto gasRow = [&](QWidget* caption, const char* THenryGas::*field, QWidget* unit) {
        grid->addWidget(caption, row, kCaption);
        for (int g = 0; g < 3; ++g) grid->addWidget(DecEdit(page, kHenryGases[g].*field), row, kFirstGas + g);
        if (unit) grid->addWidget(unit, row, kUnit, Qt::AlignVCenter | Qt::AlignLeft);
        ++row;
    };
    gasRow(NamedLabel(page, kConcCaption), &THenryGas::Conc, NamedUnit(page, kConcUnit));
    gasRow(Caption(page, QRu("Мольная доля")), &THenryGas::Fraction, Caption(page, QRu("моль.\nдоли")));
    gasRow(NamedLabel(page, kResultCaption), &THenryGas::Result, NamedUnit(page, kResultUnit));
    gasRow(Caption(page, QRu("Коэфф. Генри")), &THenryGas::Henry, nullptr);
    // row - top counts the formula row and the four gas rows, so the side panel spans 5 rows.
    grid->addWidget(SidePanel(page), top, kPanel, row - top, 1, Qt::AlignLeft | Qt::AlignTop);

    auto* status = StatusLabel(page, kStatus);
    // The status label spans kRest + 1 = 7 columns, the full width of the grid.
    grid->addWidget(status, row++, 0, 1, kRest + 1);
    grid->setColumnStretch(kRest, 1);
    grid->setRowStretch(row, 1);

    // A resizable widget lets the page fill the scroll area's viewport.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setWidget(page);
    new TPageBinding(page, model);
    TEnterNavigator::Install(page);
}

} // namespace zc
