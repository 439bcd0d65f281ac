/*
 * Builds the molecular-weight tab as a three-row grid: a caption and formula edit, a caption and
 * result edit, and an error label under the edit column. Each widget gets its object name from the
 * molweight constants. The binding to the model and the Enter navigation are set up only after
 * every named widget exists.
 */
#include "chem/MolWeightView.h"

#include "widgets/PageBinding.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalNav.h"

#include <QGridLayout>
#include <QLabel>

namespace zc {

TMolWeightView::TMolWeightView(TMolWeightPage& model, QWidget* parent) : QWidget(parent) {
    using namespace molweight;
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);

    auto* caption = new QLabel(this);
    caption->setObjectName(QString::fromLatin1(kFormulaCaption));
    auto* formula = new TZeltaChemFEdit(this);
    formula->setObjectName(QString::fromLatin1(kFormula));
    formula->setMinimumWidth(320);
    auto* resultCaption = new QLabel(this);
    resultCaption->setObjectName(QString::fromLatin1(kWeightCaption));
    auto* result = new TChDecEdit(this);
    result->setObjectName(QString::fromLatin1(kWeight));
    result->setMinimumWidth(160);
    auto* error = new QLabel(this);
    error->setObjectName(QString::fromLatin1(kError));

    grid->addWidget(caption, 0, 0);
    grid->addWidget(formula, 0, 1);
    grid->addWidget(resultCaption, 1, 0);
    grid->addWidget(result, 1, 1, Qt::AlignLeft);
    grid->addWidget(error, 2, 1);
    // Column 2 and row 3 hold no widgets and take all the extra space, so the fields stay packed
    // at the top left.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);

    new TPageBinding(this, model);
    TEnterNavigator::Install(this);
}

} // namespace zc
