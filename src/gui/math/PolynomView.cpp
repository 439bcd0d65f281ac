/*
 * Builds the approximation tab's widgets over a TPolynomPage: a tab widget whose first tab holds
 * the points table with its file buttons on the left and, on the right, the fit button, the
 * coefficient and equation results and the continuation table, and whose second tab holds the
 * chart under its navigator. The edits, buttons and tables are named after the same component
 * names the model's labels are looked up by, and a TPageBinding is created over the calculation
 * tab once all of them exist. The screenshot run finds the tab widget by the name "PageControl1"
 * and switches it to its second tab to picture the chart.
 */
#include "math/PolynomView.h"

#include "charts/ZeltaCharts2View.h"
#include "widgets/PageBinding.h"
#include "widgets/PageRows.h"
#include "widgets/PaintedIcons.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalNav.h"
#include "widgets/ZeltaChemicalPaint.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zc {
namespace {

// Table with room for `columns` numeric columns: each gets the width of "-0.000000000" plus 12
// pixels, then the row-number header and 24 pixels are added. With an advance of 88, the
// three-column points table needs 300 plus the header plus 24.
QTableView* Grid(QWidget* parent, const char* name, int columns) {
    auto* view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->verticalHeader()->setVisible(true);
    // Rows are one line of text plus 6 pixels tall, so they follow the font when it is scaled.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setStretchLastSection(true);
    // Room for a number of eight digits in each column, the title column apart.
    const int column = view->fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000")) + 12;
    view->setMinimumWidth(column * columns + view->verticalHeader()->sizeHint().width() + 24);
    return view;
}

} // namespace

TPolynomView::TPolynomView(TPolynomPage& model, QWidget* parent) : QWidget(parent) {
    using namespace polynom;
    // Two tabs: the calculation and the chart of its points and model.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl1"));
    page->addWidget(tabs);
    auto* calc = new QWidget(tabs);
    calc->setObjectName(QStringLiteral("tsCalc"));
    tabs->addTab(calc, QRu("Расчет"));
    auto* chartTab = new QWidget(tabs);
    chartTab->setObjectName(QStringLiteral("tsChart"));
    tabs->addTab(chartTab, QRu("График"));
    auto* chartLayout = new QVBoxLayout(chartTab);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(0);
    auto* chart = new TZtCharts2(model.Chart(), chartTab);
    chart->setObjectName(QStringLiteral("ZtCharts21"));
    auto* navigator = new Tzc2Navigator(*chart, chartTab);
    navigator->setObjectName(QStringLiteral("zc2Navigator1"));
    chartLayout->addWidget(navigator);
    chartLayout->addWidget(chart, 1);
    // Only a switch to the chart tab runs the model's PageControl1Change, inside UserAction; going
    // back to the calculation tab does nothing.
    connect(tabs, &QTabWidget::currentChanged, this, [&model, tabs, chartTab] {
        if (tabs->currentWidget() == chartTab) model.UserAction([&model] { model.PageControl1Change(); });
    });

    auto* outer = new QHBoxLayout(calc);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(12);

    // The points with their load and save buttons above.
    auto* left = new QVBoxLayout;
    auto* files = new QHBoxLayout;
    files->setSpacing(2);
    files->addWidget(FileButton(calc, kOpen, PaintedIcon(PaintFolder), QRu("Загрузить таблицу...")));
    files->addWidget(FileButton(calc, kSave, PaintedIcon(PaintDisk), QRu("Сохранить таблицу...")));
    files->addStretch(1);
    left->addLayout(files);
    left->addWidget(Grid(calc, kPoints, 3), 1);
    // The left column takes 3 parts of the width and the right column, added below, 4.
    outer->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    auto* fit = new QPushButton(calc);
    fit->setObjectName(QString::fromLatin1(kFit));
    auto* fitRow = new QHBoxLayout;
    fitRow->addWidget(fit);
    fitRow->addStretch(1);
    right->addLayout(fitRow);

    auto* results = new QGridLayout;
    results->setHorizontalSpacing(8);
    results->setVerticalSpacing(4);
    int row = 0;
    // Captions come from the model's component labels, and each edit is named after the same
    // component.
    for (const char* name : {kA0, kA1, kA2, kR}) {
        results->addWidget(Caption(calc, Qs(model.Component(name).Label)), row, 0);
        results->addWidget(DecEdit(calc, name), row++, 1);
    }
    auto* equation = new QLineEdit(calc);
    equation->setObjectName(QString::fromLatin1(kEquation));
    equation->setFont(FixedPitchFont(equation));
    // Click focus only: Tab skips the equation, which is tinted below as a result rather than an
    // input.
    equation->setFocusPolicy(Qt::ClickFocus);
    // A result, tinted as the decimal result fields are.
    QPalette tint = equation->palette();
    tint.setColor(QPalette::Base, ColorFromBgr(kDecEditResultColor));
    equation->setPalette(tint);
    // About 48 digits wide; it spans the three result columns.
    equation->setMinimumWidth(equation->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 48);
    results->addWidget(equation, row++, 0, 1, 3);
    QLabel* turing =
        Caption(this, QRu("Критерий обусловленности решаемой\nсистемы уравнений (число Тюринга):"));
    results->addWidget(turing, row, 0);
    results->addWidget(DecEdit(calc, kTuring), row++, 1);
    results->setColumnStretch(2, 1);
    right->addLayout(results);
    right->addWidget(Rule(calc));

    auto* continuation = new QHBoxLayout;
    continuation->setSpacing(6);
    // Step and limit are plain line edits, each at most ten digits wide plus 12 pixels; the
    // screenshot run enters a limit of 12 here after a fit.
    for (const char* name : {kStep, kLimit}) {
        continuation->addWidget(Caption(calc, Qs(model.Component(name).Label)));
        auto* edit = new QLineEdit(calc);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) + 12);
        continuation->addWidget(edit);
    }
    auto* extrapolate = new QPushButton(calc);
    extrapolate->setObjectName(QString::fromLatin1(kExtrapolate));
    continuation->addWidget(extrapolate);
    continuation->addStretch(1);
    right->addLayout(continuation);
    right->addWidget(Grid(calc, kContinuation, 2), 1);
    outer->addLayout(right, 4);

    // Created last, when every named edit, button and table of the calculation tab already exists.
    new TPageBinding(calc, model);
    TEnterNavigator::Install(calc);
}

} // namespace zc
