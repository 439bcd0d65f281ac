// The unit catalogue: building groups and magnitudes from the table, conversion through factors and
// formulas, the tree search and the designations' markup.
#include "units/Magnitudes.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "data/ZeltaPack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zc {
namespace {

namespace fs = std::filesystem;
using TStrings = std::vector<std::string>;

struct TRow {
    const char* group;
    const char* magnitude;
    const char* unit;
    const char* rus;
    const char* intl;
    double factor;
    const char* toBase = "";
    const char* fromBase = "";
};

// Rows as the catalogue's source writes them (UTF-8 here, code page 1251 in the table).
TZeltaCVSTable MakeTable(const std::vector<TRow>& rows) {
    TZeltaCVSTable t;
    t.SetColumnTypes("SSSSSFSS");
    for (const TRow& r : rows) {
        TZeltaCVSLine& line = t.AddLine();
        const char* texts[] = {r.group, r.magnitude, r.unit, r.rus, r.intl};
        for (std::size_t k = 0; k < 5; ++k) line.SetValue(k, TZtValue::FromString(Ru(texts[k])));
        line.SetValue(5, TZtValue::FromNumber(r.factor));
        line.SetValue(6, TZtValue::FromString(r.toBase));
        line.SetValue(7, TZtValue::FromString(r.fromBase));
    }
    return t;
}

const std::vector<TRow> kRows = {
    {"Давление", "Давление", "паскаль", "Па", "Pa", 1},
    {"Давление", "", "килопаскаль", "кПа", "kPa", 1000}, // the same heading again: no new group
    {"", "", "техническая атмосфера", "кгс/см#u2#", "at", 98066.5},
    {"Тепло", "Температура", "кельвин", "К", "K", 1},
    {"", "", "градус Цельсия", "°C", "°C", 1, "X+273.15", "X-273.15"},
    // A new heading, but the magnitude's name repeats: the row stays in "Температура".
    {"Разное", "Температура", "градус Фаренгейта", "°F", "°F", 5.0 / 9, "(X-32)*5/9+273.15",
     "(X-273.15)*9/5+32"},
    {"Механика", "Длина", "метр", "м", "m", 1},
    {"", "", "километр", "км", "km", 1000},
};

TMagnitudeList Catalogue() {
    TMagnitudeList list;
    list.BuildFrom(MakeTable(kRows));
    return list;
}

TEST(Magnitudes, BuildsGroupsAndMagnitudes) {
    const TMagnitudeList list = Catalogue();
    EXPECT_EQ(list.Groups, (TStrings{Ru("Давление"), Ru("Тепло"), Ru("Разное"), Ru("Механика")}));
    ASSERT_EQ(list.Count(), 3);

    const TMagnitude& pressure = list.Items[0];
    EXPECT_EQ(pressure.Name, Ru("Давление"));
    EXPECT_EQ(pressure.Key, Ru("Давление\\Давление"));
    EXPECT_EQ(pressure.Group, 0);
    ASSERT_EQ(pressure.Lines.size(), 3u);
    EXPECT_EQ(pressure.Lines[2].Name, Ru("техническая атмосфера"));
    EXPECT_EQ(pressure.Lines[2].RusName, Ru("кгс/см#u2#"));
    EXPECT_EQ(pressure.Lines[2].IntName, "at");
    EXPECT_EQ(pressure.Lines[2].Factor, 98066.5);

    const TMagnitude& temperature = list.Items[1];
    EXPECT_EQ(temperature.Key, Ru("Тепло\\Температура"));
    EXPECT_EQ(temperature.Group, 1);
    ASSERT_EQ(temperature.Lines.size(), 3u);
    EXPECT_EQ(temperature.Lines[2].Name, Ru("градус Фаренгейта"));
    EXPECT_EQ(temperature.Lines[1].ToBase, "X+273.15");
    EXPECT_EQ(temperature.Lines[1].FromBase, "X-273.15");

    const TMagnitude& length = list.Items[2];
    EXPECT_EQ(length.Key, Ru("Механика\\Длина"));
    EXPECT_EQ(length.Group, 3);
    EXPECT_EQ(length.Lines.size(), 2u);

    struct TItem {
        const char* caption;
        int magnitude;
    };
    const std::vector<TItem> tree = {
        {"Давление", -1},   {"Давление", 0}, {"Тепло", -1},
        {"Температура", 1}, {"Разное", -1}, // the heading of the continued row stands empty
        {"Механика", -1},   {"Длина", 2}};
    const auto shown = list.Tree();
    ASSERT_EQ(shown.size(), tree.size());
    for (std::size_t i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(shown[i].Caption, Ru(tree[i].caption)) << i;
        EXPECT_EQ(shown[i].Magnitude, tree[i].magnitude) << i;
    }
}

TEST(Magnitudes, TablesWithoutRowsOrColumnsGiveAnEmptyCatalogue) {
    TMagnitudeList list = Catalogue();
    list.BuildFrom(TZeltaCVSTable());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Groups.empty());
    EXPECT_TRUE(list.Tree().empty());

    TZeltaCVSTable noColumns;
    noColumns.AddLine();
    list.BuildFrom(noColumns);
    EXPECT_EQ(list.Count(), 0);

    // Any column types do; a factor written as text is read as a number, missing columns are empty.
    TZeltaCVSTable text;
    text.SetColumnTypes("SSSSSS");
    TZeltaCVSLine& line = text.AddLine();
    line.SetValue(0, TZtValue::FromString("g"));
    line.SetValue(1, TZtValue::FromString("m"));
    line.SetValue(5, TZtValue::FromString("1,5"));
    list.BuildFrom(text);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items[0].Lines[0].Factor, 1.5);
    EXPECT_EQ(list.Items[0].Lines[0].ToBase, "");
}

TEST(Magnitudes, ConvertsThroughFactorsAndFormulas) {
    const TMagnitudeList list = Catalogue();
    const TMagnitude& pressure = list.Items[0];
    const TMagnitude& temperature = list.Items[1];
    struct TCase {
        const TMagnitude* magnitude;
        int line;
        std::string text;
        std::optional<TStrings> expected;
    };
    const std::vector<TCase> cases = {
        {&pressure, 1, "1", TStrings{"1000,00000", "1", "0,01020"}},
        {&pressure, 2, "1", TStrings{"98066,50000", "98,06650", "1"}},
        {&pressure, 0, "98066,5", TStrings{"98066,5", "98,06650", "1,00000"}},
        {&pressure, 1, " 1.0 ", TStrings{"1000,00000", " 1.0 ", "0,01020"}}, // the source keeps its text
        {&pressure, 1, "", TStrings{"0,00000", "", "0,00000"}},              // empty is 0
        {&pressure, 1, "-", std::nullopt},
        {&pressure, 1, "abc", std::nullopt},
        {&pressure, 1, "1,2,3", std::nullopt},
        {&pressure, 3, "1", std::nullopt},
        {&pressure, -1, "1", std::nullopt},
        {&temperature, 1, "100", TStrings{"373,15000", "100", "212,00000"}},
        {&temperature, 2, "-40", TStrings{"233,15000", "-40,00000", "-40"}},
        {&temperature, 0, "0", TStrings{"0", "-273,15000", "-459,67000"}},
    };
    for (const TCase& c : cases) EXPECT_EQ(ConvertUnits(*c.magnitude, c.line, c.text), c.expected) << c.text;

    // A formula that does not parse counts as 0.
    TMagnitude broken = temperature;
    broken.Lines[1].ToBase = "X+";
    EXPECT_EQ(ConvertUnits(broken, 1, "5"), (TStrings{"0,00000", "5", "-459,67000"}));
}

TEST(Magnitudes, FormulasWorkWithADecimalComma) {
    TScopedDecimalSeparator sep(',');
    const TMagnitudeList list = Catalogue();
    const TMagnitude& temperature = list.Items[1];
    EXPECT_EQ(temperature.Lines[1].ToBase, "X+273,15");
    EXPECT_EQ(ConvertUnits(temperature, 1, "36,6"), (TStrings{"309,75000", "36,6", "97,88000"}));
    EXPECT_EQ(ConvertUnits(temperature, 1, "36.6"), (TStrings{"309,75000", "36.6", "97,88000"}));
    EXPECT_EQ(ConvertUnits(list.Items[0], 1, "0,5"), (TStrings{"500,00000", "0,5", "0,00510"}));
}

TEST(Magnitudes, FindTreeItem) {
    std::vector<TMagnitudeList::TTreeItem> tree;
    for (const char* caption :
         {"Механика", "Длина", "Масса", "Давление", "Давление", "Плотность газа", "Расход газа", "Pressure"})
        tree.push_back({Ru(caption), 0});
    struct TCase {
        int start;
        const char* text;
        int found;
    };
    const std::vector<TCase> cases = {
        {-1, "дав", 3}, // upper and lower case are the same, Cyrillic included
        {3, "дав", 4},  // the next one after the start
        {4, "ДАВ", -1}, // no more at the start of a caption, and none inside one
        {-1, "газ", 5}, // found inside a caption only in the second pass
        {5, "газ", 6},  //
        {6, "газ", 5},  // the second pass starts from the top again
        {-1, "ина", 1}, //
        {1, "ина", -1}, // the start item itself is not accepted
        {2, "а", 0},    // no caption begins with it after the start: the first containing it
        {-1, "масса", 2}, {-1, "PRESS", 7}, {-1, "press", 7}, {-1, "", -1}, {3, "", -1}, {-1, "Вязкость", -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FindTreeItem(tree, c.start, Ru(c.text)), c.found) << c.start << " " << c.text;
}

TEST(Magnitudes, FindNextVisitsEveryMatchInTurn) {
    std::vector<TMagnitudeList::TTreeItem> tree;
    for (const char* caption : {"Механика", "Вязкость динамическая", "Масса", "Условная вязкость",
                                "Вязкость кинематическая", "Плотность"})
        tree.push_back({Ru(caption), 0});
    // From the selected item on, round and round: 1, 3, 4, 1, ...
    int at = FindTreeItem(tree, -1, Ru("вязк"));
    EXPECT_EQ(at, 1);
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) visited.push_back(at = FindNextTreeItem(tree, at, Ru("вязк")));
    EXPECT_EQ(visited, (std::vector<int>{3, 4, 1, 3}));
    EXPECT_EQ(FindNextTreeItem(tree, 2, Ru("масс")), 2);  // the only match stays
    EXPECT_EQ(FindNextTreeItem(tree, -1, Ru("плот")), 5); // nothing selected: from the top
    EXPECT_EQ(FindNextTreeItem(tree, 0, Ru("нет")), -1);
    EXPECT_EQ(FindNextTreeItem(tree, 0, ""), -1);
}

TEST(Magnitudes, MarkupPlainText) {
    struct TCase {
        const char* markup;
        const char* plain;
    };
    const std::vector<TCase> cases = {
        {"г/м#u3#", "г/м3"},
        {"кгс/см#u2#", "кгс/см2"},
        {"H#d2#O", "H2O"},
        {"#w8730#", "√"},
        {"#w176#C", "°C"},
        {"x#w65#y", "xAy"},
        {"a#x1#b", "a"}, // any other letter ends the text
        {"abc#", "abc"},
        {"м#u3", "м3"},
        {"", ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(MarkupPlainText(Ru(c.markup)), c.plain) << c.markup;
}

TEST(Magnitudes, LoadFromPack) {
    std::string templ = (fs::temp_directory_path() / "zc_units_XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    const fs::path dir = templ;
    const std::string path = (dir / "z_calc.dat").string();

    TMagnitudeList list = Catalogue();
    list.LoadFromPack(path); // no pack
    EXPECT_EQ(list.Count(), 0);

    {
        std::ofstream out(path, std::ios::binary);
        out << BuildPack({{"steel.dat", "x"}, {"envf.dat", MakeTable(kRows).SaveToBytes()}});
    }
    list.LoadFromPack(path);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Groups.size(), 4u);
    EXPECT_EQ(ConvertUnits(list.Items[2], 1, "2"), (TStrings{"2000,00000", "2"}));

    {
        std::ofstream out(path, std::ios::binary);
        out << BuildPack({{"steel.dat", "x"}});
    }
    list.LoadFromPack(path);
    EXPECT_EQ(list.Count(), 0);
    fs::remove_all(dir);
}

} // namespace
} // namespace zc
