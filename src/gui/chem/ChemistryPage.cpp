/*
 * Lays out a page with one tab, whose grid holds a formula edit, a decimal edit and labels, each
 * with an object name. It then ties that tab to model_ through a TPageBinding and installs Enter
 * navigation on it. Activated passes the page's activation on to the model.
 */
#include "chem/ChemistryPage.h"

#include "widgets/HelpWindow.h"
#include "widgets/PageBinding.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalNav.h"

#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zc {

TChemistryPage::TChemistryPage(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pcChimical"));
    outer->addWidget(tabs);

    auto* substance = new QWidget(tabs);
    substance->setObjectName(QStringLiteral("tsSubstance"));
    SetHelpContext(substance, 5101);
    auto* grid = new QGridLayout(substance);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);

    auto* caption = new QLabel(substance);
    caption->setObjectName(QStringLiteral("lbEnterF"));
    auto* formula = new TZeltaChemFEdit(substance);
    formula->setObjectName(QStringLiteral("edEnterF"));
    formula->setMinimumWidth(320);
    auto* resultCaption = new QLabel(substance);
    resultCaption->setObjectName(QStringLiteral("lbMolWeight"));
    auto* result = new TChDecEdit(substance);
    result->setObjectName(QStringLiteral("edMolWeight"));
    result->setMinimumWidth(160);
    auto* error = new QLabel(substance);
    error->setObjectName(QStringLiteral("lbMolError"));

    grid->addWidget(caption, 0, 0);
    grid->addWidget(formula, 0, 1);
    grid->addWidget(resultCaption, 1, 0);
    grid->addWidget(result, 1, 1, Qt::AlignLeft);
    grid->addWidget(error, 2, 1);
    // Column 2 and row 3 hold no widgets. Stretching them takes up the spare space, so the filled
    // cells stay packed at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    tabs->addTab(substance, QRu("Свойства вещества"));

    // Created only after every child widget exists with its object name set.
    binding_ = new TPageBinding(substance, model_);
    TEnterNavigator::Install(substance);
}

TChemistryPage::~TChemistryPage() = default;

void TChemistryPage::Activated() {
    model_.PageActivated();
}

} // namespace zc
