// The page "Переводы единиц": conversion as the user types, the value kept per magnitude, the tree
// search and selection, and the unit table's layout rules.
#include "units/MagnitudePage.h"
#include "app/DecEditRules.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "units/UnitTableLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zc {
namespace {

using TStrings = std::vector<std::string>;

TMagnitude Magnitude(const char* group, const char* name, std::vector<TMagLine> lines) {
    TMagnitude m;
    m.Name = Ru(name);
    m.Key = Ru(group) + "\\" + m.Name;
    m.Lines = std::move(lines);
    return m;
}

TMagLine Line(const char* name, const char* designation, double factor, const char* toBase = "",
              const char* fromBase = "") {
    return {Ru(name), Ru(designation), Ru(designation), factor, toBase, fromBase};
}

// Groups "Геометрия" (length, area) and "Тепло" (temperature, and a broken magnitude whose second unit
// has neither a factor nor a formula).
TMagnitudeList Catalogue() {
    TMagnitudeList list;
    list.Groups = {Ru("Геометрия"), Ru("Тепло")};
    list.Items.push_back(Magnitude("Геометрия", "Длина",
                                   {Line("метр", "м", 1), Line("километр", "км", 1000),
                                    Line("миллиметр", "мм", 0.001), Line("дюйм", "дюйм", 0.0254)}));
    list.Items.back().Group = 0;
    list.Items.push_back(
        Magnitude("Геометрия", "Площадь", {Line("квадратный метр", "м2", 1), Line("гектар", "га", 1e4)}));
    list.Items.back().Group = 0;
    list.Items.push_back(
        Magnitude("Тепло", "Температура",
                  {Line("кельвин", "K", 1), Line("градус Цельсия", "°C", 1, "X+273.15", "X-273.15"),
                   Line("градус Фаренгейта", "°F", 5.0 / 9, "(X-32)*5/9+273.15", "(X-273.15)*9/5+32")}));
    list.Items.back().Group = 1;
    list.Items.push_back(
        Magnitude("Тепло", "Без множителя", {Line("единица", "ед", 1), Line("пусто", "п", 0)}));
    list.Items.back().Group = 1;
    list.Items.push_back(Magnitude("Тепло", "Нефть",
                                   {Line("относительная плотность", "d", 1),
                                    Line("градус API", "°API", 1, "141.5/(X+131.5)", "141.5/X-131.5")}));
    list.Items.back().Group = 1;
    return list;
}

std::string Edit(int line) {
    return TMagnitudePage::UnitEditName(line);
}

TStrings Texts(const TMagnitudePage& page) {
    TStrings out;
    for (int i = 0; i < page.LineCount(); ++i) out.push_back(page.Text(Edit(i)));
    return out;
}

TEST(MagnitudePage, TypingIntoAnyUnitRewritesTheOthers) {
    TMagnitudePage page(Catalogue());
    ASSERT_EQ(page.UnitEditCount(), 4); // as many edits as the largest magnitude has units
    page.ShowMagnitude(0);
    EXPECT_EQ(page.Title(), Ru("Длина"));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(page.Component(Edit(i)).Visible) << i;

    page.Enter(Edit(1), "1");
    EXPECT_EQ(Texts(page), (TStrings{"1000.00000", "1", "1000000.00000", "39370.07874"}));
    // Each keystroke converts; the typed edit keeps its text, a typed comma shown as a point.
    page.Enter(Edit(3), "12,5");
    EXPECT_EQ(Texts(page), (TStrings{"0.31750", "0.00032", "317.50000", "12.5"}));
    {
        TScopedDecimalSeparator comma(',');
        page.Enter(Edit(0), "2.5");
        EXPECT_EQ(Texts(page), (TStrings{"2.5", "0.00250", "2500.00000", "98.42520"}));
    }
    // Deleting the text converts it as 0.
    page.Enter(Edit(0), "");
    EXPECT_EQ(Texts(page), (TStrings{"", "0.00000", "0.00000", "0.00000"}));

    page.ShowMagnitude(1);
    EXPECT_EQ(page.LineCount(), 2);
    EXPECT_TRUE(page.Component(Edit(1)).Visible);
    EXPECT_FALSE(page.Component(Edit(2)).Visible);
    EXPECT_EQ(Texts(page), (TStrings{"", ""})); // no options: nothing comes back

    page.ShowMagnitude(2);
    page.Enter(Edit(1), "100");
    EXPECT_EQ(Texts(page), (TStrings{"373.15000", "100", "212.00000"}));
    page.Enter(Edit(2), "-40");
    EXPECT_EQ(Texts(page), (TStrings{"233.15000", "-40.00000", "-40"}));

    page.ShowMagnitude(-1);
    EXPECT_EQ(page.Current(), -1);
    EXPECT_EQ(page.LineCount(), 0);
    EXPECT_FALSE(page.Component(Edit(0)).Visible);
}

TEST(MagnitudePage, WhatCannotBeConvertedChangesNothingOrStaysEmpty) {
    TMagnitudePage page(Catalogue());
    page.ShowMagnitude(0);
    page.Enter(Edit(0), "5");
    const TStrings five = {"5", "0.00500", "5000.00000", "196.85039"};
    ASSERT_EQ(Texts(page), five);

    struct TCase {
        const char* typed;
        bool marked;
    };
    // Not a number: the other units keep their values and the edit is marked, except for a lone "-"
    // that starts a negative number. A number past the double range is no number either.
    for (const TCase& c : {TCase{"abc", true}, TCase{"1,2,3", true}, TCase{"-", false}, TCase{" - ", false},
                           TCase{"1e", true}, TCase{"1e400", true}}) {
        page.Enter(Edit(0), c.typed);
        TStrings expected = five;
        expected[0] = DecEditShownText(c.typed);
        EXPECT_EQ(Texts(page), expected) << c.typed;
        EXPECT_EQ(page.Component(Edit(0)).Invalid, c.marked) << c.typed;
    }
    // A number again clears the mark.
    page.Enter(Edit(0), "-5");
    EXPECT_FALSE(page.Component(Edit(0)).Invalid);
    EXPECT_EQ(page.Text(Edit(1)), "-0.00500");

    // A value whose conversion leaves the double range shows nothing rather than a wrong number.
    page.Enter(Edit(1), "1e306");
    EXPECT_EQ(page.Text(Edit(0)), "");
    EXPECT_EQ(page.Text(Edit(2)), "");
    EXPECT_FALSE(page.Component(Edit(1)).Invalid);
    // In metres 1e303: every unit can show it, in the general form (a fixed text would run to 300 digits
    // and more, past all a double holds).
    page.Enter(Edit(2), "1e306");
    EXPECT_EQ(page.Text(Edit(0)), "1E303");
    EXPECT_EQ(page.Text(Edit(1)), "1E300");

    // A unit with neither factor nor formula: it cannot be converted to or from.
    page.ShowMagnitude(3);
    page.Enter(Edit(0), "7");
    EXPECT_EQ(Texts(page), (TStrings{"7", ""}));
    page.Enter(Edit(1), "7");
    EXPECT_EQ(Texts(page), (TStrings{"", "7"}));

    // A formula that fails for the value (a division by zero here) gives no value either.
    page.ShowMagnitude(4);
    page.Enter(Edit(1), "10");
    EXPECT_EQ(Texts(page), (TStrings{"1.00000", "10"}));
    page.Enter(Edit(0), "0");
    EXPECT_EQ(Texts(page), (TStrings{"0", ""}));
    page.Enter(Edit(1), "-131.5");
    EXPECT_EQ(Texts(page), (TStrings{"", "-131.5"}));
    page.Enter(Edit(0), "0.85");
    EXPECT_EQ(Texts(page), (TStrings{"0.85", "34.97059"}));
}

TEST(MagnitudePage, EachMagnitudeKeepsItsLastValueInTheOptions) {
    TZeltaCalcOptions options;
    const std::string lengthKey = Ru("Геометрия\\Длина");
    const std::string temperatureKey = Ru("Тепло\\Температура");
    {
        TMagnitudePage page(Catalogue(), &options);
        page.ShowMagnitude(0);
        page.Enter(Edit(1), "2");
        // The first unit's text is what is kept, whichever unit was typed into.
        EXPECT_EQ(options.Get(lengthKey), "2000.00000");
        page.ShowMagnitude(2);
        page.Enter(Edit(0), "300");
        page.ShowMagnitude(0);
        EXPECT_EQ(Texts(page), (TStrings{"2000.00000", "2.00000", "2000000.00000", "78740.15748"}));
        page.ShowMagnitude(2);
        EXPECT_EQ(Texts(page), (TStrings{"300", "26.85000", "80.33000"}));
        page.Enter(Edit(0), "x");
    }
    EXPECT_EQ(options.Get(temperatureKey), "x");
    // The next run: a new page over the same options brings the values back.
    TMagnitudePage page(Catalogue(), &options);
    page.ShowMagnitude(2);
    EXPECT_EQ(Texts(page), (TStrings{"x", "", ""}));
    EXPECT_TRUE(page.Component(Edit(0)).Invalid);
    page.ShowMagnitude(0);
    EXPECT_FALSE(page.Component(Edit(0)).Invalid); // the mark went with the old table
    EXPECT_EQ(page.Text(Edit(3)), "78740.15748");
    // A magnitude never used has no key and comes up empty.
    page.ShowMagnitude(1);
    EXPECT_EQ(Texts(page), (TStrings{"", ""}));
    EXPECT_EQ(options.Find(Ru("Геометрия\\Площадь")), nullptr);
}

TEST(MagnitudePage, TreeSelectionAndSearch) {
    TMagnitudePage page(Catalogue());
    std::vector<int> selected;
    int shown = 0;
    page.OnTreeSelect = [&](int item) { selected.push_back(item); };
    page.OnMagnitudeShown = [&] { ++shown; };
    // Геометрия, Длина, Площадь, Тепло, Температура, Без множителя, Нефть.
    ASSERT_EQ(page.Tree().size(), 7u);
    EXPECT_EQ(page.Component("MagTree").Items[3], Ru("Тепло"));
    EXPECT_EQ(page.TreeItemOf(2), 4);
    EXPECT_EQ(page.SelectedItem(), -1);

    page.SelectTreeItem(2);
    EXPECT_EQ(page.Current(), 1);
    page.SelectTreeItem(3); // a group item: the table stays
    EXPECT_EQ(page.Current(), 1);
    EXPECT_EQ(page.SelectedItem(), 3);
    page.SelectTreeItem(3); // already selected: nothing happens
    EXPECT_EQ(selected, (std::vector<int>{2, 3}));
    EXPECT_EQ(shown, 1);

    struct TStep {
        const char* action; // typed search text, or "" for find next
        int item;           // the selected item afterwards
        int magnitude;      // the shown magnitude afterwards
    };
    const std::vector<TStep> steps = {
        {"т", 3, 1},    // from the top: the first caption beginning with it (selected already)
        {"", 4, 2},     // find next: the next caption holding it after the selection
        {"", 5, 3},     // anywhere in the caption ("Без множителя")
        {"", 6, 4},     //
        {"", 0, 4},     // after the last, round to the top (a group: the table stays)
        {"", 3, 4},     // and on: every match in turn
        {"ина", 1, 0},  // found only inside a caption
        {"плО", 2, 1},  // any case
        {"", 3, 1},     // "Тепло" holds it further in
        {"", 2, 1},     // round again
        {"щадь", 2, 1}, //
        {"", 2, 1},     // nothing else matches: the selection stays
        {"xyz", 2, 1},  // no match at all
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(&step - steps.data());
        if (*step.action)
            page.Enter("edFindMagItem", Ru(step.action));
        else
            page.Click("sbFindMagNext");
        EXPECT_EQ(page.SelectedItem(), step.item) << step.action;
        EXPECT_EQ(page.Current(), step.magnitude) << step.action;
    }
    // Searching does not take the focus from the search box.
    EXPECT_EQ(page.Focused(), "edFindMagItem");
}

TEST(MagnitudePage, AnEmptyCatalogueGivesAnEmptyPage) {
    TMagnitudePage page{TMagnitudeList()};
    EXPECT_EQ(page.UnitEditCount(), 0);
    EXPECT_TRUE(page.Tree().empty());
    page.Enter("edFindMagItem", "a");
    page.Click("sbFindMagNext");
    page.ShowMagnitude(0);
    EXPECT_EQ(page.Current(), -1);
    EXPECT_TRUE(page.Messages().empty());
}

// Fixed-width text: 8 pixels a character, 15 high; a designation's markup "#u2#" is drawn 2 wide.
class TFakeMetrics : public TUnitTextMetrics {
public:
    int MarkupWidth(const std::string& markup) const override {
        int w = 0;
        for (std::size_t i = 0; i < markup.size(); ++i) {
            if (markup.compare(i, 4, "#u2#") == 0) {
                w += 8;
                i += 3;
            } else {
                w += 8;
            }
        }
        return w;
    }
    int TextWidth(const std::string& text) const override { return 8 * static_cast<int>(text.size()); }
    int TextHeight(const std::string&) const override { return 15; }
};

TEST(UnitTableLayout, NamesWrapAtTheirWidth) {
    const auto width = [](const std::string& s) { return 8 * static_cast<int>(s.size()); };
    struct TCase {
        const char* text;
        TStrings lines;
    };
    const std::vector<TCase> cases = {
        {"метр", {"метр"}},
        {"миля (международная сухопутная)", {"миля (международная", "сухопутная)"}}, // 19 and 11 letters
        {"тысяча кубических метров", {"тысяча кубических", "метров"}},               // 24 letters is 192
        {"тонна  короткая ", {"тонна короткая"}},                                    // runs of spaces
        {"a сверхвысокочастотныйрезонатор b",
         {"a", "сверхвысокочастотныйрезонатор", "b"}}, // a long word alone
        {"", {}},
        {"   ", {}},
    };
    for (const TCase& c : cases) {
        TStrings expected;
        for (const std::string& l : c.lines) expected.push_back(Ru(l));
        EXPECT_EQ(WrapWords(Ru(c.text), 180, width), expected) << c.text;
    }
}

TEST(UnitTableLayout, DesignationsSideBySideOrStacked) {
    const TFakeMetrics metrics;
    struct TCase {
        const char* rus;
        const char* intl;
        bool stacked;
        TUnitPlace rusPlace, intPlace; // for the row at y = 43
        int height;
    };
    const std::vector<TCase> cases = {
        // Both fit: each at its column, the row at its least height.
        {"кПа", "kPa", false, {200, 82, 80, 15}, {270, 82, 80, 15}, 23},
        {"кгс/см#u2#", "at", false, {200, 82, 80, 15}, {270, 82, 80, 15}, 23},
        // 64 pixels of Russian designation still end 4 before the international one.
        {"тыс. фут", "Mcf", false, {200, 82, 80, 15}, {270, 82, 80, 15}, 23},
        // 72 do not: the international one goes under it.
        {"тыс. фут#u2#", "Mcf", true, {200, 82, 76, 15}, {270, 97, 80, 15}, 34},
        {"мм рт. ст", "mmHg", true, {200, 82, 76, 15}, {270, 97, 80, 15}, 34},
        // A wide international designation keeps its right edge at 348 and goes under.
        {"барр.", "10#u2# m#u2# abc", true, {200, 82, 44, 15}, {264, 97, 84, 15}, 34},
    };
    for (const TCase& c : cases) {
        TMagLine line{Ru("паскаль"), Ru(c.rus), c.intl, 1, "", ""};
        const TUnitRowLayout row = LayoutUnitRow(line, unit_table::kFirstRowY, metrics);
        SCOPED_TRACE(c.rus);
        EXPECT_EQ(row.Stacked, c.stacked);
        for (const auto& [got, want] : {std::pair{row.Rus, c.rusPlace}, std::pair{row.Int, c.intPlace}}) {
            EXPECT_EQ(got.Left, want.Left);
            EXPECT_EQ(got.Top, want.Top);
            EXPECT_EQ(got.Width, want.Width);
            EXPECT_EQ(got.Height, want.Height);
        }
        EXPECT_EQ(row.Height, c.height);
        EXPECT_EQ(row.NextY, 43 + c.height);
        EXPECT_EQ(row.RuleTop, 43 + c.height + 36);
        EXPECT_EQ(row.Edit.Left, 350);
        EXPECT_EQ(row.Edit.Top, 80);
        EXPECT_EQ(row.Edit.Width, 160);
        EXPECT_LE(row.Int.Right(), row.Edit.Left);
    }
}

TEST(UnitTableLayout, RowsStackDownTheTable) {
    const TFakeMetrics metrics;
    TMagnitude m;
    m.Lines = {TMagLine{Ru("метр"), Ru("м"), "m", 1, "", ""},
               TMagLine{Ru("миля (международная сухопутная)"), Ru("миля"), "mi", 1609.344, "", ""},
               TMagLine{Ru("тысяча кубических футов"), Ru("тыс. фут#u2#"), "Mcf", 28.3, "", ""},
               TMagLine{Ru("очень длинное наименование единицы в три строки"), Ru("тыс. фут#u2#"), "Mcf", 1,
                        "", ""}};
    const TUnitTableLayout table = LayoutUnitTable(m, metrics);
    ASSERT_EQ(table.Rows.size(), 4u);
    // Heights: one line; two lines of name; two designations stacked; three lines of name.
    const int heights[] = {23, 34, 34, 49};
    int y = unit_table::kFirstRowY;
    for (std::size_t i = 0; i < 4; ++i) {
        const TUnitRowLayout& row = table.Rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(row.Height, heights[i]);
        EXPECT_EQ(row.Edit.Top, y + 37);
        ASSERT_EQ(row.NamePlaces.size(), row.NameLines.size());
        for (std::size_t k = 0; k < row.NamePlaces.size(); ++k) {
            EXPECT_EQ(row.NamePlaces[k].Top, y + 39 + 15 * static_cast<int>(k));
            EXPECT_EQ(row.NamePlaces[k].Width, 8 * static_cast<int>(row.NameLines[k].size()) + 4);
            EXPECT_LE(row.NamePlaces[k].Right(), 194); // clear of the designations at 200
        }
        // Everything of the row stays above the rule under it, and the rule above the next edit.
        EXPECT_LE(row.NamePlaces.back().Bottom(), row.RuleTop);
        EXPECT_LE(row.Int.Bottom(), row.RuleTop);
        EXPECT_LT(row.RuleTop, row.NextY + 37);
        y = row.NextY;
    }
    EXPECT_EQ(table.Rows[3].NameLines.size(), 3u);
    EXPECT_EQ(table.Width, 520);
    EXPECT_EQ(table.Height, table.Rows[3].RuleTop + 1 + 10);
}

} // namespace
} // namespace zc
