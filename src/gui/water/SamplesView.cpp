/*
 * Builds the scrolled view of the samples page: a tool row above a table of samples. The tool row
 * holds a title label, an open button and, only when the model has one, a save button. The table
 * keeps four columns frozen and uses a grouped header whose titles come from SampleGridTitle for
 * each field. FinishPageView hands the page and model over together, and only afterwards is the
 * header height fixed.
 */
#include "water/SamplesView.h"

#include "widgets/FrozenColumnsView.h"
#include "widgets/GroupHeaderView.h"
#include "widgets/PageRows.h"
#include "widgets/PaintedIcons.h"
#include "widgets/QtText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace zc {

TSolCsvView::TSolCsvView(TSolCsvPage& model, QWidget* parent) : QScrollArea(parent) {
    using namespace samples;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnSolCsv"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    auto* title = new QLabel(page);
    title->setObjectName(QString::fromLatin1(kTitle));
    tools->addWidget(title);
    tools->addSpacing(8);
    tools->addWidget(FileButton(page, kOpen, PaintedIcon(PaintFolder), Qs(model.Component(kOpen).Label)));
    // The save button is added only when the model finds that component, so a page without it has
    // just the open button.
    if (model.Find(kSave))
        tools->addWidget(FileButton(page, kSave, PaintedIcon(PaintDisk), Qs(model.Component(kSave).Label)));
    tools->addStretch(1);
    column->addLayout(tools);

    auto* table = new TFrozenColumnsView(4, page);
    table->setObjectName(QString::fromLatin1(kGrid));
    QStringList titles;
    for (int field = 0; field < kFields; ++field) titles << Qs(SampleGridTitle(field));
    table->setHorizontalHeader(new TGroupHeaderView(titles, table));
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    // Rows are the font's line height plus 6 pixels of padding.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    column->addWidget(table, 1);

    FinishPageView(this, page, model);
    // The titles wrap within the widths the binding gave the columns.
    table->horizontalHeader()->setFixedHeight(table->horizontalHeader()->sizeHint().height());
}

} // namespace zc
