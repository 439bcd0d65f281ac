#include "water/ScalingView.h"

#include "widgets/PageRows.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zc {
namespace {

QString Shown(const std::string& text) {
    // The page's line breaks are "\r\n"; a label breaks at "\n".
    return Qs(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A piece that the formula label cannot draw (a lone sign, a decimal comma) is plain text.
bool FormulaPiece(const QString& piece) {
    return piece != QStringLiteral("+") && piece != QStringLiteral("-") && !piece.contains(QLatin1Char(','));
}

// A symbol of several pieces apart by blanks ("lg E1\0", "CaSO4 x 0,5 H2O", "Na+ + K+"), each drawn as a
// formula label or as text in the symbols' font, side by side; "#w916#pH" in the unit labels' markup.
QWidget* Symbol(QWidget* parent, const QString& symbol) {
    const QStringList pieces = symbol.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto one = [](QWidget* in, const QString& piece) -> QWidget* {
        if (piece.contains(QLatin1Char('#'))) {
            // As wide as its text, so that it stands right beside its field.
            QWidget* marked = SymbolWidget(in, FromQs(piece));
            marked->setFixedSize(marked->minimumSizeHint());
            return marked;
        }
        if (FormulaPiece(piece)) return FormulaLabel(in, piece);
        QLabel* text = Caption(in, piece);
        text->setFont(SymbolFont(in));
        return text;
    };
    if (pieces.size() == 1) return one(parent, pieces[0]);
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    for (const QString& piece : pieces) line->addWidget(one(box, piece), 0, Qt::AlignVCenter);
    line->addStretch(1);
    return box;
}

QWidget* Symbol(QWidget* parent, const TPageComponent& c) {
    return Symbol(parent, Qs(c.Symbol));
}

// A caption that breaks its words over lines no wider than `widest`.
QLabel* WrappedCaption(QWidget* parent, const QString& text, const QString& widest) {
    QLabel* label = Caption(parent, text);
    label->setWordWrap(true);
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(widest) + 4);
    return label;
}

// A temperature range beside a calcium sulfate: pieces of text with "\0C" drawn as degrees Celsius.
QWidget* Range(QWidget* parent, std::initializer_list<const char*> pieces) {
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(1);
    for (const char* piece : pieces) {
        const QString text = QString::fromUtf8(piece);
        line->addWidget(text.startsWith(QLatin1Char('\\'))
                            ? static_cast<QWidget*>(FormulaLabel(box, text, false))
                            : Caption(box, text),
                        0, Qt::AlignVCenter);
    }
    line->addStretch(1);
    return box;
}

// A tab of results on the window's colour, as the formula labels on it are.
QGridLayout* TabGrid(QWidget* tab) {
    tab->setBackgroundRole(QPalette::Window);
    tab->setAutoFillBackground(true);
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    return grid;
}

// Carbonates by RD 39-0148070-026: the steps to the stability index, four to a row.
QWidget* CarbonatesTab(TCarbonatiPage& model) {
    using namespace scaling;
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsCarbonates"));
    QGridLayout* grid = TabGrid(tab);
    grid->addWidget(Caption(tab, QRu("Расчет выпадения карбонатов:")), 0, 0, 1, 8);
    const char* const rows[3][4] = {
        {kPK1Work, kPK1Measure, kLgE10, kLgE0}, {kLgE1, kLgE, kDeltaPH, kA}, {kPH, kK, kPCa, kPHCO3}};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) {
            const TPageComponent& c = model.Component(rows[r][k]);
            grid->addWidget(Symbol(tab, c), r + 1, 2 * k, Qt::AlignVCenter | Qt::AlignRight);
            grid->addWidget(DecEdit(tab, c.Name), r + 1, 2 * k + 1);
        }
    // The saturation pH and the index with their notes.
    int row = 4;
    for (const char* name : {kPHs, kStability}) {
        const TPageComponent& c = model.Component(name);
        grid->addWidget(Symbol(tab, c), row, 0, Qt::AlignVCenter | Qt::AlignRight);
        grid->addWidget(DecEdit(tab, c.Name), row, 1);
        grid->addWidget(Caption(tab, Shown(c.Label)), row++, 2, 1, 7);
    }
    grid->setColumnStretch(8, 1);
    grid->setRowStretch(row, 1);
    return tab;
}

// Sulfates by Oddo–Tomson: barium, strontium and magnesium sulfates beside the three calcium sulfates,
// each of these with the working temperatures in which it forms.
QWidget* OddoTomsonTab(TCarbonatiPage& model) {
    using namespace scaling;
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsOddoTomson"));
    QGridLayout* grid = TabGrid(tab);
    grid->addWidget(Caption(tab, QRu("Расчет выпадения сульфатов:")), 0, 0, 1, 8);
    auto add = [&](const char* name, int row, int column) {
        const TPageComponent& c = model.Component(name);
        grid->addWidget(Caption(tab, Qs(c.Label)), row, column);
        grid->addWidget(Symbol(tab, c), row, column + 1, Qt::AlignVCenter | Qt::AlignLeft);
        grid->addWidget(DecEdit(tab, c.Name), row, column + 2);
    };
    add(kBarite, 1, 0);
    add(kCelestite, 2, 0);
    add(kMgSulfate, 3, 0);
    add(kAnhydrite, 1, 4);
    add(kBassanite, 2, 4);
    add(kGypsum, 3, 4);
    grid->addWidget(Range(tab, {"> 120", "\\0C"}), 1, 7);
    grid->addWidget(Range(tab, {"(80", "\\0C", "...120", "\\0C", ")"}), 2, 7);
    grid->addWidget(Range(tab, {"< 80", "\\0C"}), 3, 7);
    grid->setColumnMinimumWidth(3, 12);
    grid->setColumnStretch(8, 1);
    grid->setRowStretch(4, 1);
    return tab;
}

// Calcium sulfate by RD 39-0147103-302-88.
QWidget* CaSO4Tab(TCarbonatiPage& model) {
    using namespace scaling;
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsCaSO4"));
    QGridLayout* grid = TabGrid(tab);
    grid->addWidget(Caption(tab, QRu("Расчет выпадения сульфатов:")), 0, 0, 1, 4);
    int row = 1;
    for (const char* name : {kLgD, kSaturation, kCaSO4Amount})
        AddComponentRow(grid, row++, tab, model.Component(name));
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
    return tab;
}

} // namespace

TCarbonatiView::TCarbonatiView(TCarbonatiPage& model, QWidget* parent) : QScrollArea(parent) {
    using namespace scaling;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnCarbonati"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);

    // The conditions two to a row, in the order of the entries; long captions break over two lines.
    auto* conditions = new QGridLayout;
    conditions->setHorizontalSpacing(8);
    conditions->setVerticalSpacing(4);
    const QString widest = QRu("Темп-ра рабочей среды во время");
    const char* const entries[] = {kWaterCut,   kWorkTemp,     kMeasureTemp,
                                   kMeasuredPH, kWorkPressure, kMeasurePressure};
    for (int i = 0; i < 6; ++i) {
        const TPageComponent& c = model.Component(entries[i]);
        const int row = i / 2;
        const int at = i % 2 * 5;
        conditions->addWidget(WrappedCaption(page, Qs(c.Label), widest), row, at);
        if (!c.Symbol.empty())
            conditions->addWidget(Symbol(page, c), row, at + 1, Qt::AlignVCenter | Qt::AlignLeft);
        conditions->addWidget(DecEdit(page, c.Name), row, at + 2);
        if (QWidget* unit = UnitWidget(page, c.Unit))
            conditions->addWidget(unit, row, at + 3, Qt::AlignVCenter | Qt::AlignLeft);
    }
    conditions->setColumnMinimumWidth(4, 16);
    conditions->setColumnStretch(9, 1);
    column->addLayout(conditions);
    column->addWidget(Rule(page));

    // The ions as columns: the formula, the molar mass, the concentration and the molality.
    auto* ions = new QGridLayout;
    ions->setHorizontalSpacing(6);
    ions->setVerticalSpacing(4);
    ions->addWidget(Caption(page, QRu("Вес иона\nг/моль")), 1, 0);
    ions->addWidget(Caption(page, QRu("C, концентрация\nмг/л")), 2, 0);
    ions->addWidget(Caption(page, QRu("Моляльная кон-ция\nмоль/кг растворителя")), 3, 0);
    for (int i = 0; i < kSolHimIons; ++i) {
        const TScalingIon& ion = kIons[i];
        ions->addWidget(Symbol(page, QString::fromLatin1(ion.Formula)), 0, i + 1, Qt::AlignCenter);
        ions->addWidget(Caption(page, QString::fromLatin1(ion.Weight)), 1, i + 1, Qt::AlignCenter);
        for (const char* name : {ion.Conc, ion.Molality}) {
            TChDecEdit* edit = DecEdit(page, name);
            // Eight to a row: room for a concentration or a molality with its decimals.
            edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("-00000.0000")) + 12);
            ions->addWidget(edit, name == ion.Conc ? 2 : 3, i + 1);
        }
    }
    ions->setColumnStretch(kSolHimIons + 1, 1);
    column->addLayout(ions);

    // The density (the last entry) and the ionic strength.
    auto* solution = new QHBoxLayout;
    solution->setSpacing(8);
    const TPageComponent& density = model.Component(kDensity);
    solution->addWidget(Caption(page, Qs(density.Label)));
    solution->addWidget(DecEdit(page, density.Name));
    solution->addWidget(UnitWidget(page, density.Unit));
    solution->addSpacing(32);
    solution->addWidget(Caption(page, Qs(model.Component(kIonicStrength).Label)));
    solution->addWidget(DecEdit(page, kIonicStrength));
    solution->addStretch(1);
    column->addLayout(solution);
    column->addWidget(StatusLabel(page, kStatus));

    auto* results = new QTabWidget(page);
    results->setObjectName(QStringLiteral("pcCarbonati"));
    results->addTab(CarbonatesTab(model), QRu("ПС по  РД ВНИИ..."));
    results->addTab(OddoTomsonTab(model), QRu("по Оддо-Томсону"));
    results->addTab(CaSO4Tab(model), QRu("По РД 39-0147103-302-88"));
    column->addWidget(results);
    column->addStretch(1);
    FinishPageView(this, page, model);
}

} // namespace zc
