/*
 * Builds the water-model tab as a scroll area: three side-by-side grids for the ions, the salt
 * model and Sulin's ratios, separated by vertical lines, with the report button under the ratios
 * and a status line below all three. Every field is a decimal edit made by DecEdit from a
 * component name in watermodel, and captions and units are read from the page model by those
 * names. IonTable, ModelTable and SulinTable share Pieces and Fraction to lay out formula text.
 * Reports are opened through one process-wide opener that SetDocumentOpener can replace; the
 * constructor gives the page model a callback that uses it.
 */
#include "water/WaterModelView.h"

#include "common/MultiLang.h"
#include "widgets/PageRows.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace zc {
namespace {

// One opener for the whole process, empty when first used; SetDocumentOpener writes into it and
// OpenDocument reads it.
TDocumentOpener& DocumentOpener() {
    static TDocumentOpener opener;
    return opener;
}

bool OpenDocument(const std::string& path) {
    const QString file = QsFromPath(path);
    // An empty std::function tests false, so only an opener that was set is called, and its answer
    // is returned as it is; otherwise the desktop's handler is asked with a file URL.
    if (const TDocumentOpener& own = DocumentOpener()) return own(file);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// A piece of a formula line: a formula label (charges raised, counts lowered) or plain text.
struct TPiece {
    // Converted with QString::fromUtf8 when the label is made, so it need only live through the
    // Pieces call.
    const char* Text; // UTF-8
    // True: the text goes to FormulaLabel; false: it becomes a plain caption set in the symbol
    // font, so that it matches the formula labels around it.
    bool Formula;
};

// Pieces side by side, in the symbols' font.
QWidget* Pieces(QWidget* parent, std::initializer_list<TPiece> pieces) {
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    for (const TPiece& piece : pieces) {
        QWidget* w = nullptr;
        if (piece.Formula) {
            w = FormulaLabel(box, QString::fromUtf8(piece.Text));
        } else {
            QLabel* text = Caption(box, QString::fromUtf8(piece.Text));
            text->setFont(SymbolFont(box));
            w = text;
        }
        line->addWidget(w, 0, Qt::AlignVCenter);
    }
    // The trailing stretch keeps the pieces packed at the left when the cell is wider than they
    // are.
    line->addStretch(1);
    return box;
}

// A fraction: the numerator's pieces over a rule over the denominator's.
QWidget* Fraction(QWidget* parent, std::initializer_list<TPiece> top, std::initializer_list<TPiece> bottom) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each line sits between two stretches, so the narrower of numerator and denominator is
    // centred over the wider.
    auto centred = [](QWidget* w) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(w);
        row->addStretch(1);
        return row;
    };
    QWidget* numerator = Pieces(box, top);
    QWidget* denominator = Pieces(box, bottom);
    column->addLayout(centred(numerator));
    // A flat one-pixel horizontal line; in the vertical layout it takes the column's width, which
    // is that of the wider line.
    auto* rule = new QFrame(box);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setLineWidth(1);
    column->addWidget(rule);
    column->addLayout(centred(denominator));
    // The fixed policy keeps the fraction at its natural size, so the grid cell does not stretch
    // the rule.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

QLabel* Bold(QWidget* parent, const QString& text) {
    QLabel* label = Caption(parent, text);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// The ions with their entries, the hardness, sodium plus potassium and the sums.
QGridLayout* IonTable(QWidget* page, const TWaterModelPage& model) {
    using namespace watermodel;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Row 0 holds only the unit headings over columns 1 and 2; column 0 stays empty there.
    grid->addWidget(Caption(page, QRu("мг/л")), 0, 1, Qt::AlignCenter);
    grid->addWidget(Caption(page, QRu("мг-экв/л")), 0, 2, Qt::AlignCenter);
    int row = 1;
    // Adds one ion at the current row (formula, mg/l edit, mg-eq/l edit), then moves to the next
    // row.
    auto ion = [&](const TWaterIonRow& r) {
        grid->addWidget(FormulaLabel(page, QString::fromUtf8(r.Formula)), row, 0,
                        Qt::AlignVCenter | Qt::AlignLeft);
        grid->addWidget(DecEdit(page, r.MgEdit), row, 1);
        grid->addWidget(DecEdit(page, r.EqEdit), row, 2);
        ++row;
    };
    // For a derived value; a null mg name leaves column 1 empty, as for the hardness, which has
    // only mg-eq/l.
    auto result = [&](QWidget* caption, const char* mg, const char* eq) {
        grid->addWidget(caption, row, 0, Qt::AlignVCenter | Qt::AlignLeft);
        if (mg) grid->addWidget(DecEdit(page, mg), row, 1);
        grid->addWidget(DecEdit(page, eq), row, 2);
        ++row;
    };
    // The first kCations entries of kIons are the cations; the rest up to kWaterIons, added after
    // the rule, are the anions.
    for (int i = 0; i < kCations; ++i) ion(kIons[static_cast<std::size_t>(i)]);
    result(Caption(page, Qs(model.Component(kHardness).Label)), nullptr, kHardness);
    result(Pieces(page, {{"Na+", true}, {"+", false}, {"K+", true}}), kNaMg, kNaEq);
    result(Bold(page, Qs(model.Component(kCationsMg).Label)), kCationsMg, kCationsEq);
    grid->addWidget(Rule(page), row++, 0, 1, 3);
    for (int i = kCations; i < kWaterIons; ++i) ion(kIons[static_cast<std::size_t>(i)]);
    result(Bold(page, Qs(model.Component(kAnionsMg).Label)), kAnionsMg, kAnionsEq);
    // A stretch on the row past the last one keeps the rows at the top when the column is taller
    // than they are.
    grid->setRowStretch(row, 1);
    return grid;
}

// The salts of the model, their crystal hydrates and the mineralization, one to a row.
QGridLayout* ModelTable(QWidget* page, const TWaterModelPage& model) {
    using namespace watermodel;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(Bold(page, QRu("Модель воды:")), 0, 0, 1, 4);
    int row = 1;
    auto salt = [&](const TWaterSaltRow& s) {
        // A salt with a non-empty water part is written salt·water; any other salt is written
        // alone.
        QWidget* formula = *s.Water ? Pieces(page, {{s.Salt, true}, {"·", false}, {s.Water, true}})
                                    : Pieces(page, {{s.Salt, true}});
        // Column 0 holds a plain "C" before each formula, column 2 its field and column 3 its unit
        // from the page model.
        grid->addWidget(Pieces(page, {{"C", false}}), row, 0, Qt::AlignVCenter | Qt::AlignLeft);
        grid->addWidget(formula, row, 1, Qt::AlignVCenter | Qt::AlignLeft);
        grid->addWidget(DecEdit(page, s.Result), row, 2);
        grid->addWidget(UnitWidget(page, model.Component(s.Result).Unit), row, 3,
                        Qt::AlignVCenter | Qt::AlignLeft);
        ++row;
    };
    for (const TWaterSaltRow& s : kSalts) salt(s);
    // A rule across all four columns divides the salts from the hydrates.
    grid->addWidget(Rule(page), row++, 0, 1, 4);
    for (const TWaterSaltRow& s : kHydrates) salt(s);
    const TPageComponent& total = model.Component(kMineralization);
    // The mineralization's caption over the salts' own, its field in their column.
    grid->addWidget(Bold(page, Qs(total.Label)), row++, 0, 1, 4, Qt::AlignBottom | Qt::AlignLeft);
    grid->addWidget(DecEdit(page, total.Name), row, 2);
    grid->addWidget(UnitWidget(page, total.Unit), row, 3, Qt::AlignVCenter | Qt::AlignLeft);
    // The mineralization field is on row; the stretch goes on the row after it.
    grid->setRowStretch(row + 1, 1);
    return grid;
}

// Sulin's three ratios, each a fraction with its field, and the water type under them.
QGridLayout* SulinTable(QWidget* page, const TWaterModelPage& model) {
    using namespace watermodel;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(10);
    QWidget* fractions[] = {
        Fraction(page, {{"N", false}, {"Na+", true}}, {{"N", false}, {"Cl-", true}}),
        Fraction(page, {{"N", false}, {"Na+", true}, {"- N", false}, {"Cl-", true}},
                 {{"N", false}, {"SO4\\2-", true}}),
        Fraction(page, {{"N", false}, {"Cl-", true}, {"- N", false}, {"Na+", true}},
                 {{"N", false}, {"Mg\\2+", true}}),
    };
    // Field names in the order of the fractions above: fractions[k] and ratios[k] make row k.
    const char* const ratios[] = {kRatio1, kRatio2, kRatio3};
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(fractions[k], k, 0, Qt::AlignVCenter | Qt::AlignRight);
        grid->addWidget(Pieces(page, {{"=", false}}), k, 1, Qt::AlignVCenter);
        grid->addWidget(DecEdit(page, ratios[k]), k, 2, Qt::AlignVCenter);
    }
    const TPageComponent& type = model.Component(kWaterType);
    // Row 3 holds the label, trimmed of surrounding spaces, across all three columns; the type
    // field goes under it on row 4.
    grid->addWidget(Bold(page, Qs(type.Label).trimmed()), 3, 0, 1, 3, Qt::AlignBottom | Qt::AlignLeft);
    TChDecEdit* edit = DecEdit(page, type.Name);
    // The edit is made at least as wide as the widest of the four texts named by these keys,
    // measured in its own font, plus 24 pixels, so any of them fits uncut.
    int widest = 0;
    for (const char* key : {"dzcalc114", "dzcalc115", "dzcalc116", "dzcalc117"})
        widest = std::max(widest, edit->fontMetrics().horizontalAdvance(Qs(TextByKey(key))));
    edit->setMinimumWidth(widest + 24);
    grid->addWidget(edit, 4, 0, 1, 3);
    return grid;
}

QFrame* Divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// An empty opener makes the check in OpenDocument fail, so the desktop's handler is used again.
void TWaterModelView::SetDocumentOpener(TDocumentOpener opener) {
    DocumentOpener() = std::move(opener);
}

TWaterModelView::TWaterModelView(TWaterModelPage& model, QWidget* parent) : QScrollArea(parent) {
    using namespace watermodel;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pnWaterModel"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(10);

    // Three columns: the ions, the model, Sulin's ratios with the type and the report button.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    // The table functions only add widgets to page; the grids they return are parented here when
    // added.
    columns->addLayout(IonTable(page, model));
    columns->addWidget(Divider(page));
    columns->addLayout(ModelTable(page, model));
    columns->addWidget(Divider(page));
    auto* sulin = new QVBoxLayout;
    sulin->addLayout(SulinTable(page, model));
    sulin->addStretch(1);
    auto* report = new QPushButton(Qs(model.Component(kExport).Label), page);
    // Named after its component, kExport, so it can be found by that name.
    report->setObjectName(QString::fromLatin1(kExport));
    sulin->addWidget(report, 0, Qt::AlignRight);
    columns->addLayout(sulin);
    // The final stretch keeps the three columns at their natural widths and to the left on a wide
    // window.
    columns->addStretch(1);
    column->addLayout(columns);
    column->addWidget(StatusLabel(page, kStatus));
    column->addStretch(1);
    FinishPageView(this, page, model);

    // A saved report is opened with the desktop's program for it; when none starts, the user is told
    // where the file is.
    model.SetReportOpener([&model](const std::string& path) {
        // The model is captured by reference, so the page model must outlive this callback; when
        // opening fails, the message text is followed by the path, converted from UTF-8 to 1251 to
        // join it.
        if (!OpenDocument(path)) model.ShowMessage(TextByKey("dzcalcReportNotOpened") + Utf8To1251(path));
    });
}

} // namespace zc
