/*
 * Builds the coupon corrosion tab: the area and two dates at the top, the coupon table, the
 * calculate button, and the mean ± half-width and the largest rate below. Captions, units and the
 * ± sign come from the model's components by name. The table width is set only after
 * FinishPageView, because the code then reads table->model() and the column widths. A
 * TDefaultButton joins the page, the table and the calculate button.
 */
#include "corrosion/CouponsView.h"

#include "widgets/DefaultButton.h"
#include "widgets/PageDateEdit.h"
#include "widgets/PageRows.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace zc {
namespace {

// Sets the object name and returns the same widget, so each date edit is created and named in one
// call.
QWidget* Named(QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TCorrViewView::TCorrViewView(TCorrViewPage& model, QWidget* parent) : QScrollArea(parent) {
    using namespace coupons;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnCorrView"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    // The area of one coupon and the exposure dates.
    auto* inputs = new QGridLayout;
    inputs->setHorizontalSpacing(8);
    inputs->setVerticalSpacing(6);
    const TPageComponent& area = model.Component(kArea);
    inputs->addWidget(Caption(page, Qs(area.Label)), 0, 0);
    TChDecEdit* areaEdit = DecEdit(page, area.Name);
    inputs->addWidget(areaEdit, 0, 1);
    inputs->addWidget(UnitWidget(page, area.Unit), 0, 2, Qt::AlignLeft);
    int row = 1;
    for (const char* name : {kInstalled, kRemoved}) {
        inputs->addWidget(Caption(page, Qs(model.Component(name).Label)), row, 0);
        // Each date edit is named after its component, so that name serves both its caption and
        // its edit.
        inputs->addWidget(Named(new TPageDateEdit(page), name), row++, 1);
    }
    inputs->setColumnStretch(3, 1);
    column->addLayout(inputs);

    // The coupons: their masses typed, their rates written by the calculation.
    column->addWidget(Caption(page, Qs(model.Component(kTable).Label)));
    auto* table = new QTableView(page);
    table->setObjectName(QString::fromLatin1(kTable));
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // Each row is the font height plus 6 pixels, and the table shows at least eight rows.
    table->setMinimumHeight(table->verticalHeader()->defaultSectionSize() * 8);
    // The table is aligned left, so the layout does not widen it beyond its fixed width.
    column->addWidget(table, 1, Qt::AlignLeft);

    auto* calculate = new QPushButton(page);
    calculate->setObjectName(QString::fromLatin1(kCalculate));
    calculate->setDefault(true);
    column->addWidget(calculate, 0, Qt::AlignLeft);
    column->addWidget(Rule(page));

    // "средняя скорость коррозии [mean] ± [half-width], мм/год", then the largest rate.
    auto* results = new QGridLayout;
    results->setHorizontalSpacing(8);
    results->setVerticalSpacing(6);
    results->addWidget(Caption(page, Qs(model.Component(kMean).Label)), 0, 0);
    results->addWidget(DecEdit(page, kMean), 0, 1);
    const TPageComponent& halfWidth = model.Component(kHalfWidth);
    QLabel* plusMinus = Caption(page, Qs(halfWidth.Label));
    // The half-width component's label is used as the ± sign between the two edits, in the symbol
    // font.
    plusMinus->setFont(SymbolFont(page));
    results->addWidget(plusMinus, 0, 2);
    results->addWidget(DecEdit(page, kHalfWidth), 0, 3);
    results->addWidget(Caption(page, Qs(halfWidth.Unit)), 0, 4);
    const TPageComponent& max = model.Component(kMax);
    results->addWidget(Caption(page, Qs(max.Label)), 1, 0);
    results->addWidget(DecEdit(page, kMax), 1, 1);
    results->addWidget(Caption(page, Qs(max.Unit)), 1, 2, 1, 3);
    results->setColumnStretch(5, 1);
    column->addLayout(results);

    FinishPageView(this, page, model);
    new TDefaultButton(page, table, calculate);
    // The three columns whole, as the fields declare their widths, beside the row numbers; no wider.
    int width = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth() +
                table->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int k = 0; k < table->model()->columnCount(); ++k) width += table->columnWidth(k);
    table->setMinimumWidth(width);
    // Equal minimum and maximum widths stop the table from growing or shrinking.
    table->setMaximumWidth(width);
}

} // namespace zc
