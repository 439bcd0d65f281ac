// Formula text, its layout and caret map, the formula edit's keys, the decimal edit's rules, the
// markup and relation labels' parsing.
#include "chem/ZeltaChemical.h"
#include "app/DecEditRules.h"
#include "chem/ZeltaChemicalEdit.h"
#include "chem/ZeltaChemicalText.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <span>

using namespace zc;

namespace {

// Every normal character 10 pixels wide and 18 high, every small one 6 wide and 12 high: the layout
// boxes are then superscript 1..13, normal 3..21, subscript 11..23 in an image 24 high.
class TFixedMetrics : public TChemFontMetrics {
public:
    int CharWidth(unsigned char, bool small) const override { return small ? 6 : 10; }
    int TextHeight(bool small) const override { return small ? 12 : 18; }
};

std::shared_ptr<const TChemFontMetrics> Fixed() {
    return std::make_shared<TFixedMetrics>();
}

TChemLayout Layout(std::string_view utf8) {
    const TChemCharSet chars = TChemCharSet::FromDictionary();
    return LayoutChemFormula(ChemInternalForm(Ru(utf8), chars), TFixedMetrics(), chars);
}

// "H0 22 O0": each drawn character with its level (0 normal, 1 raised, 2 lowered), in UTF-8.
std::string Levels(std::string_view utf8) {
    std::string out;
    for (const TChemGlyph& g : Layout(utf8).Glyphs) {
        if (!out.empty()) out += ' ';
        out += Cp1251ToUtf8(std::string(1, static_cast<char>(g.Char)));
        out += static_cast<char>('0' + g.Level);
    }
    return out;
}

std::string Internal(std::string_view utf8) {
    return Cp1251ToUtf8(ChemInternalForm(Ru(utf8), TChemCharSet::FromDictionary()));
}

} // namespace

TEST(ChemFormulaText, InternalFormMarksChargesAndIsStable) {
    struct Case {
        const char* typed;
        const char* internal;
    } cases[] = {
        {"", ""},
        {"H2O", "H2O"},
        {"Na+", "Na\\+"},
        {"Fe+++", "Fe\\+\\+\\+"},
        {"SO4\\2-", "SO4\\2\\-"},
        {"Mg\\2+", "Mg\\2\\+"},
        {"Mg\\\\\\2+", "Mg\\2\\+"}, // a run of markers is one marker
        {"\\0C", "\\0C"},
        {"\\C", "C"},     // a marker before a letter has nothing to raise
        {"Na\\.", "Na."}, // nor before any other character outside the subscript set
        {"Cl\\", "Cl\\"}, // at the end it waits for what comes next
        {"Pраб", "Pраб"},
        {"CaSO4*2H2O", "CaSO4*2H2O"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Internal(c.typed), c.internal) << c.typed;
        EXPECT_EQ(Internal(c.internal), c.internal) << "again: " << c.typed;
    }
}

TEST(ChemFormulaText, CharacterSetsFollowTheDictionary) {
    const TChemCharSet chars = TChemCharSet::FromDictionary();
    for (const char* utf8 : {"0", "9", "а", "я", "А", "Я", "п"})
        EXPECT_TRUE(chars.IsSubscript(Ru(utf8)[0])) << utf8;
    for (const char* utf8 : {"a", "Z", "+", "\\", "(", "ё", "Ё", "."})
        EXPECT_FALSE(chars.IsSubscript(Ru(utf8)[0])) << utf8;
    for (const char* utf8 : {"(", ")", "*", "+", "-", "\\", "A", "z", "5", "ж"})
        EXPECT_TRUE(chars.IsFormulaKey(Ru(utf8)[0])) << utf8;
    for (const char* utf8 : {".", "=", " ", ",", "#", "/", "ё"})
        EXPECT_FALSE(chars.IsFormulaKey(Ru(utf8)[0])) << utf8;

    // Another interface language names other letter ranges; the set is read again from it.
    TmlDict other;
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"dzsA", Ru("в")}, {"dzsJA", Ru("г")}, {"dzsA1", Ru("В")}, {"dzsJA1", Ru("Г")}};
    const std::string bytes = BuildDictResource("xx", &keys, nullptr);
    other.LoadFromBytes(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    TScopedDict scoped(other);
    const TChemCharSet narrow = TChemCharSet::FromDictionary();
    EXPECT_TRUE(narrow.IsSubscript(Ru("г")[0]));
    EXPECT_TRUE(narrow.IsSubscript(Ru("В")[0]));
    EXPECT_FALSE(narrow.IsSubscript(Ru("а")[0]));
    EXPECT_FALSE(narrow.IsSubscript(Ru("Я")[0]));
    EXPECT_EQ(Levels("Pвгд"), "P0 в2 г2"); // "д" is now neither a count nor a symbol
}

TEST(ChemFormulaLayout, CountsLowerChargesRiseCoefficientsStay) {
    struct Case {
        const char* formula;
        const char* levels;
    } cases[] = {
        {"H2O", "H0 22 O0"},
        {"6H2O", "60 H0 22 O0"},                         // a leading coefficient
        {"CaSO4*2H2O", "C0 a0 S0 O0 42 ·0 20 H0 22 O0"}, // after the dot a coefficient again
        {"Fe2(SO4)3", "F0 e0 22 (0 S0 O0 42 )0 32"},
        {"(2H)2", "(0 20 H0 )0 22"}, // right after "(" a digit is not a count
        {"Na+", "N0 a0 +1"},
        {"Na+2", "N0 a0 +1 21"},
        {"SO4\\2-", "S0 O0 42 21 -1"},
        {"\\0C", "01 C0"},
        {"Pраб", "P0 р2 а2 б2"},
        {"H2O.", "H0 22 O0"}, // characters outside the formula are not drawn
        {"A=B", "A0 =0 B0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Levels(c.formula), c.levels) << c.formula;
}

TEST(ChemFormulaLayout, LevelBoxesAndImageSize) {
    const TChemLayout l = Layout("H2O");
    EXPECT_EQ(l.Height, 24);
    EXPECT_EQ(l.Levels[clSuper].Top, 1);
    EXPECT_EQ(l.Levels[clSuper].Bottom, 13);
    EXPECT_EQ(l.Levels[clSub].Top, 11);
    EXPECT_EQ(l.Levels[clSub].Bottom, 23);
    EXPECT_EQ(l.Levels[clNormal].Top, 3);
    EXPECT_EQ(l.Levels[clNormal].Bottom, 21);
    EXPECT_EQ(l.Width, 28); // pen starts at 1: 1 + 10 + 6 + 10, plus one column
    ASSERT_EQ(l.Glyphs.size(), 3u);
    EXPECT_EQ(l.Glyphs[1].Top, 11);
    EXPECT_TRUE(l.Glyphs[1].Small);
    EXPECT_EQ(l.Glyphs[2].X, 17);
    EXPECT_EQ(Layout("").Width, 2);
}

TEST(ChemFormulaLayout, CaretMapHasAPlaceOnEveryLevelBoundary) {
    using C = TCursorPosInfo;
    EXPECT_EQ(Layout("").Carets, (TCursorPosInfoList{C{1, 0, 0}}));
    EXPECT_EQ(Layout("H2O").Carets, (TCursorPosInfoList{C{1, 0, 0}, C{2, 0, 11}, C{2, 2, 11}, C{3, 2, 17},
                                                        C{3, 0, 17}, C{4, 0, 27}}));
    // The charge stands over the count: "2" starts at the column where "4" starts.
    EXPECT_EQ(Layout("SO4\\2-").Carets,
              (TCursorPosInfoList{C{1, 0, 0}, C{2, 0, 11}, C{3, 0, 21}, C{3, 2, 21}, C{4, 2, 27}, C{5, 1, 21},
                                  C{6, 1, 27}, C{7, 1, 27}, C{8, 1, 33}}));
    EXPECT_EQ(Layout("SO4\\2-").Width, 34);
    EXPECT_EQ(Layout("\\0C").Carets,
              (TCursorPosInfoList{C{1, 0, 0}, C{2, 1, 1}, C{3, 1, 7}, C{3, 0, 7}, C{4, 0, 17}}));
}

TEST(ChemFormulaContainer, SetTextStoresInternalFormAndReportsEachChange) {
    TChemFContainer container(Fixed());
    int changes = 0;
    container.OnChange = [&](TChemFContainer& sender) {
        EXPECT_EQ(&sender, &container);
        ++changes;
    };
    container.SetText("Na+");
    EXPECT_EQ(container.Data(), "Na\\+");
    EXPECT_EQ(container.Carets().size(), 5u);
    container.SetText(container.Data());
    EXPECT_EQ(container.Data(), "Na\\+");
    EXPECT_EQ(changes, 2);
    container.SetMetrics(Fixed()); // a new font renders again but changes no text
    EXPECT_EQ(changes, 2);
}

namespace {

struct TEditorFixture {
    TChemFEditor editor{Fixed()};
    int changes = 0;
    TEditorFixture() {
        editor.Container().OnChange = [this](TChemFContainer&) { ++changes; };
    }
    void Type(std::string_view utf8) {
        for (char c : Ru(utf8)) editor.TypeChar(static_cast<unsigned char>(c));
    }
    std::string Text() const { return Cp1251ToUtf8(editor.Text()); }
    int Last() const { return static_cast<int>(editor.Container().Carets().size()) - 1; }
};

} // namespace

TEST(ChemFormulaEditor, TypingBuildsTheInternalFormWithTheCaretAtTheEnd) {
    struct Case {
        const char* keys; // "^" stands for the up arrow
        const char* text;
    } cases[] = {
        {"Na+", "Na\\+"},      {"SO4^2-", "SO4\\2\\-"},
        {"Mg^2+", "Mg\\2\\+"}, {"CaSO4*2H2O", "CaSO4*2H2O"},
        {"Pраб", "Pраб"},      {"^C", "C"},
        {"H2O.= ,#", "H2O"}, // keys outside the formula's set are ignored
    };
    for (const Case& c : cases) {
        TEditorFixture f;
        const std::string keys = c.keys;
        for (std::size_t start = 0;;) {
            const std::size_t up = keys.find('^', start);
            f.Type(keys.substr(start, up == std::string::npos ? std::string::npos : up - start));
            if (up == std::string::npos) break;
            f.editor.KeyUp();
            start = up + 1;
        }
        EXPECT_EQ(f.Text(), c.text) << c.keys;
        EXPECT_EQ(f.editor.CaretIndex(), f.Last()) << c.keys;
    }
}

TEST(ChemFormulaEditor, IgnoredKeysChangeNothing) {
    TEditorFixture f;
    f.editor.SetText("H2O");
    f.changes = 0;
    f.editor.KeyHome();
    for (char c : {'.', '=', ' ', ',', '/'}) EXPECT_FALSE(f.editor.TypeChar(static_cast<unsigned char>(c)));
    EXPECT_EQ(f.Text(), "H2O");
    EXPECT_EQ(f.changes, 0);
    EXPECT_EQ(f.editor.CaretIndex(), 0);
}

TEST(ChemFormulaEditor, InsertInTheMiddleLeavesTheCaretAfterTheNewCharacter) {
    TEditorFixture f;
    f.editor.SetText("HO");
    f.editor.KeyHome();
    f.editor.KeyRight(); // after "H"
    f.Type("2");
    EXPECT_EQ(f.Text(), "H2O");
    EXPECT_EQ(f.editor.Caret(), (TCursorPosInfo{3, clSub, 17}));
    f.Type("+"); // a charge after the count: marker and sign go in together
    EXPECT_EQ(f.Text(), "H2\\+O");
    EXPECT_EQ(f.editor.Caret().TextPos, 5);
    EXPECT_EQ(f.editor.Caret().Level, clSuper);
}

TEST(ChemFormulaEditor, DeleteAndBackspace) {
    TEditorFixture f;
    f.editor.SetText("Na+");
    ASSERT_EQ(f.Text(), "Na\\+");
    // Delete with the caret before the marker takes the marker and the sign together.
    f.editor.KeyHome();
    f.editor.KeyRight();
    f.editor.KeyRight();
    ASSERT_EQ(f.editor.Caret().TextPos, 3);
    EXPECT_TRUE(f.editor.KeyDelete());
    EXPECT_EQ(f.Text(), "Na");
    EXPECT_EQ(f.editor.CaretIndex(), 2); // clamped to the new last place
    EXPECT_FALSE(f.editor.KeyDelete());  // nothing after the caret

    f.editor.SetText("H2O");
    f.editor.KeyEnd();
    EXPECT_TRUE(f.editor.KeyBackspace());
    EXPECT_EQ(f.Text(), "H2");
    EXPECT_EQ(f.editor.Caret(), (TCursorPosInfo{3, clSub, 17}));
    EXPECT_TRUE(f.editor.KeyBackspace());
    EXPECT_EQ(f.Text(), "H");
    EXPECT_EQ(f.editor.Caret(), (TCursorPosInfo{2, clNormal, 11}));
    f.editor.KeyHome();
    EXPECT_FALSE(f.editor.KeyBackspace());
    EXPECT_EQ(f.Text(), "H");

    // Backspace in the middle: the caret stays right after the character before the deleted one.
    f.editor.SetText("CaSO4");
    f.editor.KeyHome();
    for (int i = 0; i < 3; ++i) f.editor.KeyRight(); // after "CaS"
    f.editor.KeyBackspace();
    EXPECT_EQ(f.Text(), "CaO4");
    EXPECT_EQ(f.editor.Caret().TextPos, 3);
}

TEST(ChemFormulaEditor, ArrowsStopAtTheEnds) {
    TEditorFixture f;
    f.editor.SetText("H2O");
    f.editor.KeyHome();
    EXPECT_FALSE(f.editor.KeyLeft());
    EXPECT_TRUE(f.editor.KeyEnd());
    EXPECT_EQ(f.editor.CaretIndex(), 5);
    EXPECT_FALSE(f.editor.KeyRight());
    EXPECT_TRUE(f.editor.KeyLeft());
    EXPECT_EQ(f.editor.Caret(), (TCursorPosInfo{3, clNormal, 17}));
    // A shorter text put through the Text property keeps the caret inside the map.
    f.editor.SetText("H");
    EXPECT_EQ(f.editor.CaretIndex(), 1);
}

TEST(ChemFormulaEditor, ClickGoesToTheNearestPlaceEarlierOnATie) {
    TEditorFixture f;
    f.editor.SetText("H2O"); // places at x 0, 11, 11, 17, 17, 27
    struct Case {
        int x, index;
    } cases[] = {{-5, 0}, {5, 0}, {6, 1}, {12, 1}, {14, 1}, {15, 3}, {22, 3}, {23, 5}, {500, 5}};
    for (const Case& c : cases) {
        f.editor.ClickAt(c.x);
        EXPECT_EQ(f.editor.CaretIndex(), c.index) << c.x;
    }
}

TEST(ChemFormulaEditor, ScrollKeepsTheCaretInView) {
    TEditorFixture f;
    f.editor.SetText("H2O");
    f.editor.KeyEnd(); // x 27 in a view 20 wide: 4 pixels of frame and margin
    EXPECT_EQ(f.editor.UpdateScroll(20), 11);
    f.editor.ClickAt(0); // the click is in view coordinates: 0 + 11 is nearest to 11
    EXPECT_EQ(f.editor.CaretIndex(), 1);
    EXPECT_EQ(f.editor.UpdateScroll(20), 11); // still in view: no move
    f.editor.KeyHome();
    EXPECT_EQ(f.editor.UpdateScroll(20), 0);
    f.editor.KeyEnd();
    EXPECT_EQ(f.editor.UpdateScroll(100), 0);
}

TEST(DecimalEdit, ShownTextUsesThePoint) {
    EXPECT_EQ(DecEditShownText("1,5"), "1.5");
    EXPECT_EQ(DecEditShownText("1,2,3"), "1.2.3");
    EXPECT_EQ(DecEditShownText("-0.5"), "-0.5");
}

TEST(DecimalEdit, ValueTakesEitherSignUnderEitherSeparator) {
    struct Case {
        const char* text;
        bool ok;
        long double value;
    } cases[] = {
        {"1,5", true, 1.5L}, {"1.5", true, 1.5L},       {"-", true, 0},      {"  -  ", true, 0},
        {" 12 ", true, 12},  {"-2,5E-1", true, -0.25L}, {"2e3", true, 2000}, {"", false, 0},
        {"   ", false, 0},   {"--", false, 0},          {"1.2.3", false, 0}, {"1,5a", false, 0},
        {"abc", false, 0},   {"- 1", false, 0},
    };
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        for (const Case& c : cases) {
            long double value = 77;
            EXPECT_EQ(DecEditValue(c.text, value), c.ok) << c.text << " sep " << sep;
            EXPECT_EQ(value, c.ok ? c.value : 77) << c.text << " sep " << sep; // untouched on failure
        }
    }
}

TEST(DecimalEdit, ColourAfterCheck) {
    const std::uint32_t window = 0x00FFFFFF;
    struct Case {
        bool ok;
        std::uint32_t before, after;
    } cases[] = {
        {false, window, kDecEditInvalidColor},
        {false, kDecEditResultColor, kDecEditInvalidColor},
        {true, kDecEditInvalidColor, window},
        {true, window, window},
        {true, kDecEditResultColor, kDecEditResultColor}, // a result field keeps its tint
        {true, 0x00123456, 0x00123456},
    };
    for (const Case& c : cases) EXPECT_EQ(DecEditColorAfterCheck(c.ok, c.before, window), c.after);
}

TEST(MarkupLabel, CaptionSplitsIntoRuns) {
    using K = TUniRunKind;
    auto plain = [](const char* utf8) { return TUniRun{K::Plain, Ru(utf8), 0}; };
    struct Case {
        const char* caption;
        std::vector<TUniRun> runs;
    } cases[] = {
        {"г/м#u3#", {plain("г/м"), {K::Super, "3", 0}}},
        {"м#U2#/с", {plain("м"), {K::Super, "2", 0}, plain("/с")}},
        {"P#dраб#", {plain("P"), {K::Sub, Ru("раб"), 0}}},
        {"H#D2#O", {plain("H"), {K::Sub, "2", 0}, plain("O")}},
        {"#w8730#x", {{K::Code, "", 8730}, plain("x")}},
        {"#W176#C", {{K::Code, "", 176}, plain("C")}},
        {"a#u2", {plain("a"), {K::Super, "2", 0}}}, // an item may run to the end
        {"ab#xcd", {plain("ab")}},                  // an unknown mode ends the caption
        {"ab##cd", {plain("ab")}},
        {"ab#", {plain("ab")}},
        {"a#u#b", {plain("ab")}},
        {"x#wabc#y", {plain("xy")}}, // not a number: nothing drawn
        {"#w65536#", {}},
        {"#w55296#", {}}, // half of a surrogate pair cannot stand alone
        {"#w0#", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseUniMarkup(Ru(c.caption)), c.runs) << c.caption;
}

TEST(RelationLabel, CaptionSplitsAtTheFirstSlash) {
    struct Case {
        const char *caption, *num, *den;
    } cases[] = {
        {"м/сек", "м", "сек"},   {"кг/м", "кг", "м"}, {"м", "м", ""},
        {"м3/с/ч", "м3", "с/ч"}, {"/с", "", "с"},     {"", "", ""},
    };
    for (const Case& c : cases) {
        const auto [num, den] = SplitRelation(Ru(c.caption));
        EXPECT_EQ(num, Ru(c.num)) << c.caption;
        EXPECT_EQ(den, Ru(c.den)) << c.caption;
    }
}
