/*
 * Builds the maximum-depth tab. The lengths and wall thickness sit on the left, and the two dates
 * with the calculate button on the right. Below them come a titled table with open and save
 * buttons, then a column of result edits. Captions come from the model's components by name.
 * FinishPageView runs after every widget is added, and then a TDefaultButton joins the page, the
 * table and the calculate button.
 */
#include "corrosion/MaxDepthView.h"

#include "widgets/DefaultButton.h"
#include "widgets/FrozenColumnsView.h"
#include "widgets/PageDateEdit.h"
#include "widgets/PageRows.h"
#include "widgets/PaintedIcons.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"

#include <QGridLayout>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <string_view>

namespace zc {

TMGRView::TMGRView(TMGRFrame& model, QWidget* parent) : QScrollArea(parent) {
    using namespace maxdepth;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnMGR"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    // L, l and t on the left, the two dates on the right.
    auto* inputs = new QGridLayout;
    inputs->setHorizontalSpacing(8);
    inputs->setVerticalSpacing(4);
    int row = 0;
    for (const char* name : {kSectionLength, kAreaLength, kWall}) {
        inputs->addWidget(Caption(page, Qs(model.Component(name).Label)), row, 0);
        inputs->addWidget(DecEdit(page, name), row++, 1);
    }
    // Column 2 stays empty and is at least 16 pixels wide, as a gap between the two groups.
    inputs->setColumnMinimumWidth(2, 16);
    // row goes back to 0, so each date lines up with the first rows on the left.
    row = 0;
    for (const char* name : {kCommissioned, kSurveyed}) {
        inputs->addWidget(Caption(page, Qs(model.Component(name).Label)), row, 3);
        auto* date = new TPageDateEdit(page);
        date->setObjectName(QString::fromLatin1(name));
        inputs->addWidget(date, row++, 4);
    }
    // The button that estimates the depth under the dates.
    auto* calculate = new QPushButton(page);
    calculate->setObjectName(QString::fromLatin1(kCalculate));
    calculate->setDefault(true);
    // The button sits in row 2, under the two dates, spanning columns 3 to 5.
    inputs->addWidget(calculate, 2, 3, 1, 3, Qt::AlignLeft);
    inputs->setColumnStretch(5, 1);
    column->addLayout(inputs);

    // The readings: one row a unit area, the record number, clock position, reference thickness and
    // extreme depth before the fifty readings.
    auto* tableTitle = new QHBoxLayout;
    tableTitle->setSpacing(2);
    tableTitle->addWidget(Caption(page, Qs(model.Component(kTable).Label)));
    tableTitle->addSpacing(8);
    tableTitle->addWidget(
        FileButton(page, kOpen, PaintedIcon(PaintFolder), Qs(model.Component(kOpen).Label)));
    tableTitle->addWidget(FileButton(page, kSave, PaintedIcon(PaintDisk), Qs(model.Component(kSave).Label)));
    tableTitle->addStretch(1);
    column->addLayout(tableTitle);
    // The record number, clock position, thickness and extreme depth stay while the readings scroll.
    auto* table = new TFrozenColumnsView(4, page);
    table->setObjectName(QString::fromLatin1(kTable));
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // Example: rows of 20 and a font height of 14 give 4*20 + 2*14 + 12 = 120 pixels.
    table->setMinimumHeight(table->verticalHeader()->defaultSectionSize() * 4 +
                            table->fontMetrics().height() * 2 + 12);
    column->addWidget(table, 1);
    auto* results = new QGridLayout;
    results->setHorizontalSpacing(8);
    results->setVerticalSpacing(4);
    row = 0;
    for (const char* name : kResults) {
        // "α" is drawn from the unit labels' markup.
        const std::string& label = model.Component(name).Label;
        // A label that contains '#' becomes a unit label, and any other label a plain caption. The
        // cast gives both branches of ?: one type.
        results->addWidget(label.find('#') != std::string::npos
                               ? static_cast<QWidget*>(UnitLabel(page, Qs(label)))
                               : Caption(page, Qs(label)),
                           row, 0);
        TChDecEdit* edit = DecEdit(page, name);
        // The forecast holds two dates.
        if (std::string_view(name) == kForecast)
            edit->setMinimumWidth(
                edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 - 00.00.00000")) + 16);
        results->addWidget(edit, row++, 1);
    }
    // Column 2 takes the spare width, so the result edits keep their natural widths.
    results->setColumnStretch(2, 1);
    column->addLayout(results);

    FinishPageView(this, page, model);
    new TDefaultButton(page, table, calculate);
}

} // namespace zc
