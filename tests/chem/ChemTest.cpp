// The element table, molecular weights and the page "Свойства вещества".
#include "app/ZeltaCalcOptions.h"
#include "chem/ChemElements.h"
#include "chem/MolWeight.h"
#include "chem/MolWeightPage.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace zc {
namespace {

// Looks up an element's weight by its symbol. An unknown symbol fails the test and yields 0, so
// the expected sums can still be computed.
double M(const char* symbol) {
    const int i = ElementIndex(symbol);
    EXPECT_GT(i, 0) << symbol;
    return i > 0 ? ElementAt(i).Weight : 0;
}

// Names, formulas and errors come in code page 1251, while the expected texts are UTF-8.
std::string Utf8(const std::string& cp1251) {
    return Cp1251ToUtf8(cp1251);
}

// Walks the table by index. Each record must carry Z = index + 1 and the name key "dzcalc" plus
// its index. Its symbol must be unique, found again at Z, and made of one capital letter
// optionally followed by one lowercase letter.
TEST(ChemElements, RecordsAgreeWithTheirPlaceInTheTable) {
    const auto& table = ChemElements();
    std::set<std::string> symbols;
    double previousWeight = 0;
    for (int i = 0; i < kElementCount; ++i) {
        const TChemElement& e = table[static_cast<std::size_t>(i)];
        SCOPED_TRACE(e.Symbol);
        EXPECT_EQ(e.Z, i + 1);
        EXPECT_EQ(std::string(e.NameKey), "dzcalc" + std::to_string(i));
        EXPECT_FALSE(ElementName(e).empty());
        EXPECT_NE(ElementName(e), e.NameKey); // the dictionary knows every name
        EXPECT_TRUE(symbols.insert(e.Symbol).second);
        EXPECT_EQ(ElementIndex(e.Symbol), i + 1);
        const std::string s = e.Symbol;
        EXPECT_TRUE(s.size() <= 2 && s[0] >= 'A' && s[0] <= 'Z' &&
                    (s.size() == 1 || (s[1] >= 'a' && s[1] <= 'z')));
        EXPECT_GT(e.Weight, 0);
        // Weights grow with Z but for the few classic inversions (Ar/K, Co/Ni, Te/J, Th/Pa, U/Np, ...).
        if (e.Weight < previousWeight) {
            // A weight may fall below its predecessor's only by less than 6.
            EXPECT_LT(previousWeight - e.Weight, 6.0);
        }
        previousWeight = e.Weight;
        EXPECT_FALSE(e.Lanthanide && e.Actinide);
        // Lanthanides (Z 58 to 71) and actinides (Z 90 and up) have no period, row or group, and
        // they sit in block 'F'.
        if (e.Lanthanide || e.Actinide) {
            EXPECT_EQ(e.Period, 0);
            EXPECT_EQ(e.Row, 0);
            EXPECT_EQ(e.Group, 0);
            EXPECT_EQ(e.Block, 'F');
            EXPECT_EQ(e.Lanthanide, e.Z >= 58 && e.Z <= 71);
            EXPECT_EQ(e.Actinide, e.Z >= 90);
        } else {
            // Periods 4 to 6 take two rows of the short-form table each.
            const int firstRow[] = {0, 1, 2, 3, 4, 6, 8, 10};
            // firstRow maps a period to its first row, and index 0 is unused. Periods 4 to 6 may
            // also use the next row, so period 5 allows rows 6 and 7, and period 7 allows only row
            // 10.
            ASSERT_GE(e.Period, 1);
            ASSERT_LE(e.Period, 7);
            EXPECT_GE(e.Row, firstRow[e.Period]);
            EXPECT_LE(e.Row, e.Period >= 4 && e.Period <= 6 ? firstRow[e.Period] + 1 : firstRow[e.Period]);
            EXPECT_LE(e.Group, 8);
            // Every other element's block must be 'S', 'P' or 'D'.
            EXPECT_NE(std::string("SPD").find(e.Block), std::string::npos);
        }
    }
}

// Symbols match case exactly, so "co" and "CO" fail. The table spells iodine "J" and element 69
// "Tu", so "I" and "Tm" give -1. ElementAt takes 1 to 103 and throws out_of_range outside that
// range.
TEST(ChemElements, SymbolsAreExactAndTheTableHasItsOwnNames) {
    struct {
        const char* symbol;
        int index;
    } cases[] = {{"H", 1},  {"J", 53},  {"Tu", 69}, {"Co", 27}, {"C", 6}, {"Lr", 103},
                 {"I", -1}, {"Tm", -1}, {"co", -1}, {"CO", -1}, {"", -1}, {"Na+", -1}};
    for (const auto& c : cases) EXPECT_EQ(ElementIndex(c.symbol), c.index) << c.symbol;
    EXPECT_EQ(Utf8(ElementName(ElementAt(13))), "Аллюминий");
    EXPECT_EQ(Utf8(ElementName(ElementAt(53))), "Йод");
    EXPECT_TRUE(ElementAt(43).InBrackets);
    EXPECT_FALSE(ElementAt(42).InBrackets);
    EXPECT_THROW(ElementAt(0), std::out_of_range);
    EXPECT_THROW(ElementAt(104), std::out_of_range);
}

// Expected weights are built from the table through M, so the cases check the parsing rules rather
// than the table's numbers. A count may have leading zeros ("H02" is 2H), and a zero count weighs
// nothing. An unclosed bracket closes at the end of the text. "*" splits a formula into parts,
// each scaled by its own leading coefficient, and an empty part adds nothing. A backslash starts
// charge text, and weighing resumes at the next symbol ("Fe\\3+Cl3"). Text that starts in
// lowercase is skipped without an error.
TEST(MolWeight, WeighsFormulasByTheRulesOfTheTable) {
    const double H = M("H"), C = M("C"), N = M("N"), O = M("O"), Na = M("Na"), Mg = M("Mg"), Al = M("Al"),
                 P = M("P"), S = M("S"), Cl = M("Cl"), Ca = M("Ca"), Fe = M("Fe"), Co = M("Co"), Cu = M("Cu"),
                 K = M("K");
    const double water = 2 * H + O;
    struct {
        const char* formula;
        double weight;
    } cases[] = {
        {"", 0},
        {"H2O", water},
        {"HCO3", H + C + 3 * O}, // the 3 belongs to the oxygen
        {"Co", Co},
        {"CO", C + O},
        {"NaCl", Na + Cl},
        {"H02", 2 * H},
        {"H0", 0},
        {"3H2O", 3 * water},
        {"0H2O", 0},
        // brackets, nested and unclosed
        {"Ca(OH)2", Ca + 2 * (O + H)},
        {"Ca3(PO4)2", 3 * Ca + 2 * (P + 4 * O)},
        {"Al2(SO4)3", 2 * Al + 3 * (S + 4 * O)},
        {"K4(Fe(CN)6)", 4 * K + Fe + 6 * (C + N)},
        {"Fe4(Fe(CN)6)3", 4 * Fe + 3 * (Fe + 6 * (C + N))},
        {"(NH4)2SO4", 2 * (N + 4 * H) + S + 4 * O},
        {"(2H2O)", 2 * water},
        {"Ca(OH", Ca + O + H},
        {"Ca((OH)2", Ca + 2 * (O + H)},
        {"()3", 0},
        // hydrate parts, each with its own coefficient; a leading coefficient scales its own part
        {"CuSO4*5H2O", Cu + S + 4 * O + 5 * water},
        {"2CaSO4*H2O", 2 * (Ca + S + 4 * O) + water},
        {"2CaSO4*3H2O*2NaCl", 2 * (Ca + S + 4 * O) + 3 * water + 2 * (Na + Cl)},
        {"(CuSO4*5H2O)2", 2 * (Cu + S + 4 * O + 5 * water)},
        {"MgCl2*", Mg + 2 * Cl},
        {"*H2O", water},
        // charges behind the formula edit's marker are not weighed
        {"Na\\+", Na},
        {"Mg\\2+", Mg},
        {"SO4\\2-", S + 4 * O},
        {"SO4\\2\\-", S + 4 * O},
        {"Fe\\3+Cl3", Fe + 3 * Cl},
        {"\\0C", C},
        // text without a symbol in front is skipped
        {"h2o", 0},
        {"nacl", 0},
        {"=H2O", water},
        {"вода", 0},
        // the largest 32-bit counts still count
        {"H2147483647", 2147483647.0 * H},
        {"(OH)2147483647", 2147483647.0 * (O + H)},
        {"2147483647H", 2147483647.0 * H},
    };
    for (const auto& c : cases) {
        // Starts non-empty, so a passing case proves that a successful parse clears the error.
        std::string error = "stale";
        const double w = MolWeight(Ru(c.formula), error);
        EXPECT_EQ(Utf8(error), "") << c.formula;
        // The tolerance scales with the weight, since the largest cases reach about 2.1e9 times an
        // element's weight.
        EXPECT_NEAR(w, c.weight, 1e-12 * std::max(1.0, c.weight)) << c.formula;
    }
}

// Only the first error is reported: "H2OXy(Zz" names Xy, not Zz or the unclosed bracket. "NACL"
// names "A", because N is read as nitrogen. A bad count after an element names that element. A bad
// leading coefficient names the part it scales ("CaSO4"), or names itself when no formula follows
// before "*". A bad count after a bracket names the bracketed group, the innermost one in "(H)".
TEST(MolWeight, ReportsTheFirstErrorInWords) {
    struct {
        const char* formula;
        const char* error;
    } cases[] = {
        {")(", "неверная расстановка скобок"},
        {"H2O)", "неверная расстановка скобок"},
        {"Xy", "элемент не найден в таблице : Xy"},
        {"I", "элемент не найден в таблице : I"},
        {"Na+", "элемент не найден в таблице : Na+"},
        {"NACL", "элемент не найден в таблице : A"},
        {"H2OXy(Zz", "элемент не найден в таблице : Xy"},
        {"Hжидк", "элемент не найден в таблице : Hжидк"},
        {"H2o", "неверный коэффициент при элементе H"},
        {"Ca2+", "неверный коэффициент при элементе Ca"},
        {"H2147483648", "неверный коэффициент при элементе H"},
        {"2147483648H2O", "неверный коэффициент при элементе H2O"},
        {"99999999999CaSO4*H2O", "неверный коэффициент при элементе CaSO4"},
        {"99999999999*H2O", "неверный коэффициент при элементе 99999999999"},
        {"(OH)2147483648", "неверный коэффициент при элементе (OH)"},
        {"Ca(O(H)99999999999)2", "неверный коэффициент при элементе (H)"},
        {"CuSO4*5H2o", "неверный коэффициент при элементе H"},
    };
    for (const auto& c : cases) {
        std::string error;
        MolWeight(Ru(c.formula), error);
        EXPECT_EQ(Utf8(error), c.error) << c.formula;
    }
}

// kMolWeightMaxNesting levels of brackets pass and one more fails. The same limit applies to
// separators: that many "*" (one more part) pass, and one more fails. Forty nested groups, each
// multiplied by 2e9, reach about 1e372, beyond a double, and give the overflow error, also when
// they stand in a later part.
TEST(MolWeight, NestingIsBoundedAndHugeWeightsAreAnError) {
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    const std::string deepest = repeat("(", kMolWeightMaxNesting) + "H" + repeat(")", kMolWeightMaxNesting);
    const std::string tooDeep = "(" + deepest + ")";
    const std::string manyParts = repeat("H*", kMolWeightMaxNesting) + "H";
    struct {
        std::string formula;
        const char* error;
        double weight;
    } cases[] = {
        {deepest, "", M("H")},
        {tooDeep, "слишком глубокая вложенность скобок", 0},
        {repeat("(", 5000), "слишком глубокая вложенность скобок", 0},
        {manyParts, "", (kMolWeightMaxNesting + 1) * M("H")},
        {manyParts + "*H", "слишком много частей формулы, разделённых \"*\"", 0},
        {repeat("*", 5000), "слишком много частей формулы, разделённых \"*\"", 0},
        {repeat("(", 40) + "H" + repeat(")2000000000", 40), "переполнение", 0},
        {"H2O*" + repeat("(", 40) + "H" + repeat(")2000000000", 40), "переполнение", 0},
    };
    for (const auto& c : cases) {
        std::string error;
        const double w = MolWeight(c.formula, error);
        // The formula is cut to 40 characters so failures of the long cases stay readable.
        EXPECT_EQ(Utf8(error), c.error) << c.formula.substr(0, 40);
        if (error.empty()) {
            EXPECT_NEAR(w, c.weight, 1e-9) << c.formula.substr(0, 40);
        }
    }
}

// Ions come in a fixed order of seven. Each Equivalent is the molar weight divided by the charge:
// Fe gets M(Fe)/3, SO4 gets its weight/2.
TEST(MolWeight, WaterIonWeightsAndTheirEquivalents) {
    const auto ions = WaterIonWeights();
    struct {
        const char* formula;
        double molar;
        int charge;
    } expected[] = {{"Fe", M("Fe"), 3},
                    {"Ca", M("Ca"), 2},
                    {"Mg", M("Mg"), 2},
                    {"Cl", M("Cl"), 1},
                    {"HCO3", M("H") + M("C") + 3 * M("O"), 1},
                    {"CO3", M("C") + 3 * M("O"), 2},
                    {"SO4", M("S") + 4 * M("O"), 2}};
    ASSERT_EQ(ions.size(), std::size(expected));
    for (std::size_t i = 0; i < ions.size(); ++i) {
        EXPECT_STREQ(ions[i].Formula, expected[i].formula);
        EXPECT_DOUBLE_EQ(ions[i].Molar, expected[i].molar) << expected[i].formula;
        EXPECT_DOUBLE_EQ(ions[i].Equivalent, expected[i].molar / expected[i].charge) << expected[i].formula;
    }
}

// The weight text is identical under both separators, with three decimals and trailing zeros
// dropped ("24.32", "0"). The edit drops blanks and points and puts a backslash before a charge
// sign, so "Na+ Cl." becomes "Na\\+Cl". A formula without elements shows 0 without an error, and
// an error empties the weight field.
TEST(MolWeightPage, ShowsTheWeightOrTheErrorAfterEveryChange) {
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        TMolWeightPage page;
        EXPECT_EQ(page.Text("edEnterF"), "");
        EXPECT_EQ(page.Text("edMolWeight"), "");
        EXPECT_EQ(page.Text("lbMolError"), "");
        EXPECT_TRUE(page.Component("edMolWeight").ReadOnly);
        EXPECT_TRUE(page.Component("lbMolError").ErrorFont);

        struct {
            const char* typed; // as the user types it
            const char* formula;
            const char* weight;
            const char* error;
        } steps[] = {
            {"H2SO4", "H2SO4", "98.082", ""},
            {"Xy", "Xy", "", "элемент не найден в таблице : Xy"},
            {"CuSO4*5H2O", "CuSO4*5H2O", "249.686", ""},
            {"Na+ Cl.", "Na\\+Cl", "58.411", ""}, // the edit takes no blank or point, marks the charge
            {"SO4\\2-", "SO4\\2\\-", "96.066", ""},
            {"Mg\\2+", "Mg\\2\\+", "24.32", ""},
            {"h2o", "h2o", "0", ""},
            {"(((", "(((", "0", ""},
            {"H2o", "H2o", "", "неверный коэффициент при элементе H"},
            {"", "", "0", ""},
        };
        for (const auto& s : steps) {
            page.Enter("edEnterF", Ru(s.typed));
            EXPECT_EQ(Utf8(page.Text("edEnterF")), s.formula) << s.typed;
            EXPECT_EQ(page.Text("edMolWeight"), s.weight) << s.typed << " sep " << sep;
            EXPECT_EQ(Utf8(page.Text("lbMolError")), s.error) << s.typed;
        }
        // Errors only go to lbMolError; no message was raised in any step.
        EXPECT_TRUE(page.Messages().empty());
    }
}

// Only the formula is saved, not the computed weight or the error label. ApplyOptions recomputes
// the weight at once, and a bare "Na+" from the options passes through the same charge marking as
// typing. Focus moves to the edit only when PageActivated is called.
TEST(MolWeightPage, FormulaKeptInTheOptionsAndFocusedWhenThePageOpens) {
    TMolWeightPage page;
    page.Enter("edEnterF", "Ca(OH)2");
    TZeltaCalcOptions options;
    options.Set("HotKey", "68");
    page.SaveOptions(options);
    EXPECT_EQ(options.Get("edEnterF"), "Ca(OH)2");
    EXPECT_FALSE(options.Has("edMolWeight"));
    EXPECT_FALSE(options.Has("lbMolError"));

    TMolWeightPage loaded;
    loaded.ApplyOptions(options);
    EXPECT_EQ(loaded.Text("edEnterF"), "Ca(OH)2");
    EXPECT_EQ(loaded.Text("edMolWeight"), page.Text("edMolWeight")); // the weight is computed at once

    // A hand-made file with a bare charge: the edit stores it in its own form.
    options.Set("edEnterF", "Na+");
    loaded.ApplyOptions(options);
    EXPECT_EQ(loaded.Text("edEnterF"), "Na\\+");
    EXPECT_EQ(loaded.Text("edMolWeight"), "22.991");
    options.Set("edEnterF", "");
    loaded.ApplyOptions(options);
    EXPECT_EQ(loaded.Text("edMolWeight"), "0");

    EXPECT_EQ(loaded.Focused(), "");
    loaded.PageActivated();
    EXPECT_EQ(loaded.Focused(), "edEnterF");
}

} // namespace
} // namespace zc
