/*
 * Builds two scrolling corrosion tabs from their models: the processing of monitoring results and
 * the CO2 corrosion rate. Each tab lays its widgets on an inner page and names every input and
 * result from its namespace's constants. Captions and units are read from the model's components
 * by those same names. The last step in each constructor hands this scroll area, the page and the
 * model to FinishPageView, after every named widget is in place.
 */
#include "corrosion/CorrosionViews.h"

#include "widgets/PageRows.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zc {
namespace {

// Sets the object name and returns the same widget, so a widget can be created, named and added in
// one expression.
QWidget* Named(QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A formula written with the symbols' letters: "ΔI0 =" as Δ, I with a lowered 0, and "=". Pieces are
// plain text ("Δ", "=", "±") or formulas (a leading '#': "#I0").
QWidget* Formula(QWidget* parent, std::initializer_list<const char*> pieces) {
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    for (const char* piece : pieces) {
        // A piece with a leading '#' becomes a formula label without the '#'. Any other piece is a
        // caption in the symbol font. For example, {"Δ", "#I0"} gives a Δ caption followed by a
        // formula label of "I0".
        if (piece[0] == '#') {
            line->addWidget(FormulaLabel(box, QString::fromUtf8(piece + 1)));
        } else {
            QLabel* text = Caption(box, QString::fromUtf8(piece));
            text->setFont(SymbolFont(parent));
            line->addWidget(text);
        }
    }
    // The stretch keeps the pieces together at the left when the box is wider than they need.
    line->addStretch(1);
    return box;
}

// A list box in a fixed-pitch font that does not wrap lines, where Tab moves the focus instead of
// typing a tab.
QPlainTextEdit* Memo(QWidget* parent, const char* name, int lines) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setFont(FixedPitchFont(memo));
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With a line spacing of 15 and 9 lines, the minimum height is 15*9+12 = 147. The minimum
    // width is 22 widths of the digit 0.
    memo->setMinimumHeight(memo->fontMetrics().lineSpacing() * lines + 12);
    memo->setMinimumWidth(memo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 22);
    return memo;
}

} // namespace

TGost9514View::TGost9514View(TGost9514Page& model, QWidget* parent) : QScrollArea(parent) {
    using namespace gost9514;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnGost9514"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    // One group: Tab enters at the chosen mode, the arrows move between the two.
    auto* modes = new QButtonGroup(page);
    // Both radio buttons join one group, and a QButtonGroup is exclusive by default, so only one
    // mode is checked at a time.
    for (const char* name : {kMode1, kMode2}) {
        auto* radio = new QRadioButton(page);
        radio->setObjectName(QString::fromLatin1(name));
        modes->addButton(radio);
        column->addWidget(radio);
    }
    column->addWidget(Rule(page));

    // The record of the test: the water, the inhibitor (second mode), temperature, time.
    auto* record = new QGridLayout;
    record->setHorizontalSpacing(10);
    record->setVerticalSpacing(6);
    // Each caption reads the label of the component with the given name, the same name its edit
    // carries.
    auto caption = [&model](QWidget* parent, const char* name) {
        return Caption(parent, Qs(model.Component(name).Label));
    };
    record->addWidget(caption(page, kWaterModel), 0, 0);
    record->addWidget(Named(new QLineEdit(page), kWaterModel), 0, 1, 1, 4);
    // The inhibitor caption and edit sit on one named panel that spans all five columns, rather
    // than in the grid's own cells.
    auto* inhibitor = Named(new QWidget(page), kInhibitorPanel);
    auto* inhibitorLine = new QHBoxLayout(inhibitor);
    inhibitorLine->setContentsMargins(0, 0, 0, 0);
    inhibitorLine->setSpacing(10);
    inhibitorLine->addWidget(caption(inhibitor, kInhibitor));
    inhibitorLine->addWidget(Named(new QLineEdit(inhibitor), kInhibitor), 1);
    record->addWidget(inhibitor, 1, 0, 1, 5);
    auto* conditions = new QHBoxLayout;
    conditions->setSpacing(8);
    for (const char* name : {kTemperature, kTime}) {
        const TPageComponent& c = model.Component(name);
        // This compares pointers, not text. It holds because name is taken from the same
        // {kTemperature, kTime} list that contains kTime.
        if (name == kTime) conditions->addSpacing(16);
        conditions->addWidget(Caption(page, Qs(c.Label)));
        TChDecEdit* edit = DecEdit(page, c.Name);
        // Pinning the maximum to the minimum keeps the edit from stretching with the row.
        edit->setMaximumWidth(edit->minimumWidth());
        conditions->addWidget(edit);
        conditions->addWidget(UnitWidget(page, c.Unit));
    }
    conditions->addStretch(1);
    record->addLayout(conditions, 2, 0, 1, 5);
    record->addWidget(caption(page, kConfidence), 3, 0);
    auto* level = Named(new QComboBox(page), kConfidence);
    record->addWidget(level, 3, 1, Qt::AlignLeft);
    // Column 4 takes the spare width, so the columns before it keep their natural widths.
    record->setColumnStretch(4, 1);
    column->addLayout(record);

    // The measurements beside the rejected ones.
    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(16);
    lists->setVerticalSpacing(4);
    lists->addWidget(caption(page, kMeasurements), 0, 0);
    lists->addWidget(Memo(page, kMeasurements, 9), 1, 0);
    lists->addWidget(caption(page, kRejected), 0, 1);
    lists->addWidget(Memo(page, kRejected, 9), 1, 1);
    auto* clear = Named(new QPushButton(page), kClear);
    lists->addWidget(clear, 2, 0, Qt::AlignLeft);
    lists->setColumnStretch(2, 1);
    column->addLayout(lists);

    // The control rate of the second mode: I0 and ΔI0, from a first-mode run or typed.
    auto* control = Named(new QWidget(page), kControlPanel);
    auto* controlLine = new QHBoxLayout(control);
    controlLine->setContentsMargins(0, 0, 0, 0);
    controlLine->setSpacing(6);
    controlLine->addWidget(Caption(control, Qs(model.Component(kControlPanel).Label)));
    controlLine->addSpacing(6);
    controlLine->addWidget(Formula(control, {"#I0"}));
    controlLine->addWidget(DecEdit(control, kControlRate));
    controlLine->addSpacing(12);
    controlLine->addWidget(Formula(control, {"Δ", "#I0"}));
    controlLine->addWidget(DecEdit(control, kControlHalfWidth));
    controlLine->addStretch(1);
    column->addWidget(control);

    auto* start = Named(new QPushButton(page), kStart);
    column->addWidget(start, 0, Qt::AlignLeft);
    column->addWidget(Rule(page));

    // The two result panels take the same place; the mode shows one of them.
    auto* results1 = Named(new QWidget(page), kResults1Panel);
    auto* grid1 = new QGridLayout(results1);
    grid1->setContentsMargins(0, 0, 0, 0);
    grid1->setHorizontalSpacing(8);
    grid1->setVerticalSpacing(6);
    grid1->addWidget(Formula(results1, {"#I0", "="}), 0, 0);
    grid1->addWidget(DecEdit(results1, kMean), 0, 1);
    grid1->addWidget(Formula(results1, {"Δ", "#I0", "="}), 1, 0);
    grid1->addWidget(DecEdit(results1, kHalfWidth), 1, 1);
    grid1->addWidget(Formula(results1, {"#I0", "±", "Δ", "#I0", "="}), 2, 0);
    TChDecEdit* interval = DecEdit(results1, kInterval);
    // Wide enough for a text such as "-0000.0000 ... 0000.0000" plus 16 pixels. The edit spans two
    // columns.
    interval->setMinimumWidth(
        interval->fontMetrics().horizontalAdvance(QStringLiteral("-0000.0000 ... 0000.0000")) + 16);
    grid1->addWidget(interval, 2, 1, 1, 2, Qt::AlignLeft);
    grid1->setColumnStretch(3, 1);
    column->addWidget(results1);

    auto* results2 = Named(new QWidget(page), kResults2Panel);
    auto* stack2 = new QVBoxLayout(results2);
    stack2->setContentsMargins(0, 0, 0, 0);
    stack2->setSpacing(6);
    auto* grid2 = new QGridLayout;
    grid2->setHorizontalSpacing(8);
    grid2->setVerticalSpacing(6);
    grid2->addWidget(Formula(results2, {"I", "="}), 0, 0);
    grid2->addWidget(DecEdit(results2, kInhibitedMean), 0, 1);
    grid2->addWidget(Formula(results2, {"Δ", "I", "="}), 1, 0);
    grid2->addWidget(DecEdit(results2, kInhibitedHalfWidth), 1, 1);
    grid2->setColumnStretch(2, 1);
    stack2->addLayout(grid2);
    auto* effect = new QHBoxLayout;
    effect->setSpacing(8);
    effect->addWidget(DecEdit(results2, kEffectLow));
    // The Z line has no '#', so it is shown as plain text in the symbol font.
    effect->addWidget(Formula(results2, {"<   Z   <"}));
    effect->addWidget(DecEdit(results2, kEffectHigh));
    effect->addWidget(Caption(results2, QStringLiteral("%")));
    effect->addStretch(1);
    stack2->addLayout(effect);
    column->addWidget(results2);
    // The last stretch takes the spare height below the result panels.
    column->addStretch(1);
    FinishPageView(this, page, model);
}

// Most rows come from AddComponentRow. Only the mole-fraction row is built by hand, because its
// caption puts a formula label between words.
TDeWaardView::TDeWaardView(TDeWaardPage& model, QWidget* parent) : QScrollArea(parent) {
    using namespace dewaard;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnDeWaard"));
    QGridLayout* grid = PageGrid(page);
    int row = 0;
    for (const char* name : {kPressure, kTemperature})
        AddComponentRow(grid, row++, page, model.Component(name));
    // "Мольная доля CO2 в газе" with the formula between the words.
    const TPageComponent& fraction = model.Component(kMoleFraction);
    auto* caption = new QWidget(page);
    auto* words = new QHBoxLayout(caption);
    words->setContentsMargins(0, 0, 0, 0);
    words->setSpacing(4);
    words->addWidget(Caption(caption, QRu("Мольная доля")));
    words->addWidget(FormulaLabel(caption, QStringLiteral("CO2"), false));
    words->addWidget(Caption(caption, QRu("в газе")));
    words->addStretch(1);
    // AddRow gets nullptr as its second widget, and the caption widget built above takes the first
    // place.
    AddRow(grid, row++, caption, nullptr, DecEdit(page, fraction.Name), UnitWidget(page, fraction.Unit));
    for (const char* name : {kVelocity, kDiameter}) AddComponentRow(grid, row++, page, model.Component(name));
    // The rule spans four columns and separates the rows from pressure to diameter from the rate
    // rows below.
    grid->addWidget(Rule(page), row++, 0, 1, 4);
    for (const char* name : {kCorrosionRate, kMaxRate, kMassTransferRate, kReactionRate, kHenry, kAcid})
        AddComponentRow(grid, row++, page, model.Component(name));
    auto* error = StatusLabel(page, kError);
    grid->addWidget(error, row++, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    // Here row is the index after the last used row, and its stretch keeps all rows at the top.
    grid->setRowStretch(row, 1);
    FinishPageView(this, page, model);
}

} // namespace zc
