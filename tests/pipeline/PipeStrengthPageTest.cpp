// The strength tab: steel standards and grades from the pack, the wall for a pressure and the pressure
// for a wall in both strength branches, the swapped roles, the errors and the restore from the options.
#include "pipeline/PipeStrengthPage.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "data/ZeltaCVSTable.h"
#include "data/ZeltaPack.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

// Two grades of a first standard, two of a second, one of a third, and the first standard once more
// further down (its rows join the same list).
TMetals Steels() {
    return {{Ru("ГОСТ 1"), "10", "353", "216"},
            {"", "20", "412", "245"},
            {Ru("ГОСТ 2"), Ru("К52"), "510", "350"},
            {"", Ru("К34"), "510", "200"},
            {"API", "X42", "415", "290"},
            {Ru("ГОСТ 1"), "09", "412", "250"}};
}

std::string Error() {
    return Ru("ошибка");
}

// The worked data: m = 0.6, k1 = 0.8, α = 1, D = 530 mm.
void Worked(TPipeStrengthPage& page, const char* r1, const char* r2) {
    page.Enter("fis_2_r1", r1);
    page.Enter("fis_2_r2", r2);
    page.Enter("fis_2_Alpha", "1");
    page.Enter("fis_2_3", "530");
}

TEST(PipeStrengthPage, StandardsAndGradesFromTheTable) {
    TPipeStrengthPage page(Steels());
    EXPECT_EQ(page.Component("fis_2_Gost").Items,
              (std::vector<std::string>{Ru("ГОСТ 1"), Ru("ГОСТ 2"), "API", Ru("ГОСТ 1")}));
    EXPECT_EQ(page.ShownText("fis_2_Gost"), Ru("ГОСТ 1"));
    EXPECT_EQ(page.Component("fis_2_Marka").Items, (std::vector<std::string>{"10", "20", "09"}));
    EXPECT_EQ(page.ShownText("fis_2_Marka"), "10");
    EXPECT_EQ(page.Text("fis_2_r1"), "353");
    EXPECT_EQ(page.Text("fis_2_r2"), "216");
    EXPECT_EQ(page.ItemIndex("fis_m2"), 0);
    EXPECT_EQ(page.ItemIndex("fis_k1"), 0);
    EXPECT_EQ(page.InputEdit(), "fis_2_4");

    page.Select("fis_2_Gost", 1);
    EXPECT_EQ(page.Component("fis_2_Marka").Items, (std::vector<std::string>{Ru("К52"), Ru("К34")}));
    EXPECT_EQ(page.Text("fis_2_r1"), "510");
    EXPECT_EQ(page.Text("fis_2_r2"), "350");
    page.Select("fis_2_Marka", 1);
    EXPECT_EQ(page.Text("fis_2_r2"), "200");
    page.Select("fis_2_Gost", 0);
    page.Select("fis_2_Marka", 2); // the first standard's row further down
    EXPECT_EQ(page.Text("fis_2_r1"), "412");
    EXPECT_EQ(page.Text("fis_2_r2"), "250");
    EXPECT_TRUE(page.Messages().empty());
}

TEST(PipeStrengthPage, TheGradesComeFromSteelDatOfThePack) {
    TZeltaCVSTable table;
    table.SetColumnTypes("SSII");
    const TMetals steels = Steels();
    for (const TMetalLine& m : steels) {
        TZeltaCVSLine& row = table.AddLine();
        row.SetValue(0, TZtValue::FromString(m.Gost));
        row.SetValue(1, TZtValue::FromString(m.Marka));
        row.SetValue(2, TZtValue::FromInteger(std::stoi(m.R1)));
        row.SetValue(3, TZtValue::FromInteger(std::stoi(m.R2)));
    }
    const std::optional<TMetals> read =
        LoadMetals(TZeltaPack::FromBytes(BuildPack({{"vd.rtf", "{}"}, {"steel.dat", table.SaveToBytes()}})));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), steels.size());
    for (std::size_t i = 0; i < steels.size(); ++i) {
        EXPECT_EQ((*read)[i].Gost, steels[i].Gost);
        EXPECT_EQ((*read)[i].Marka, steels[i].Marka);
        EXPECT_EQ((*read)[i].R1, steels[i].R1);
        EXPECT_EQ((*read)[i].R2, steels[i].R2);
    }
    EXPECT_FALSE(LoadMetals(TZeltaPack::FromBytes(BuildPack({{"vd.rtf", "{}"}}))));
}

TEST(PipeStrengthPage, WithoutTheSteelTableThePageSaysSoAndTakesTypedStrengths) {
    TPipeStrengthPage page(std::nullopt);
    EXPECT_EQ(page.Messages(), (std::vector<std::string>{Ru("Ресурс steel.dat не найден в z_calc.Dat")}));
    EXPECT_TRUE(page.Component("fis_2_Gost").Items.empty());
    EXPECT_TRUE(page.Component("fis_2_Marka").Items.empty());
    EXPECT_EQ(page.Text("fis_2_5"), Error()); // no strength yet
    Worked(page, "510", "350");
    page.Enter("fis_2_4", "55");
    EXPECT_EQ(page.Text("fis_2_5"), "6.9570");
    EXPECT_FALSE(page.Component("fis_2_5").ErrorFont);
}

struct TStrengthCase {
    int medium, pipe;
    const char* r1;
    const char* r2;
    const char* alpha;
    const char* diameter;
    const char* input; // "fis_2_4" pressure or "fis_2_5" wall
    const char* value;
    const char* result; // in the other edit (UTF-8)
};

// Worked out apart from the program, from R = k1·m·R1 and ratio = R2/(m·R1):
//   ratio ≥ 0.75: δ = 1.2·p·α·D / (2·(1.2·p + R)),     p = 2·δ·R / (1.2·α·D − 2.4·δ);
//   ratio < 0.75: δ = 1.2·p·α·D / 2 / (0.9·R2 + 1.2·p), p = 1.8·δ·R2 / (1.2·α·D − 2.4·δ).
const TStrengthCase kCases[] = {
    {0, 0, "510", "350", "1", "530", "fis_2_4", "55", "6.9570"},
    {0, 0, "510", "350", "1", "530", "fis_2_5", "8", "63.5019"},
    {0, 0, "510", "200", "1", "530", "fis_2_4", "55", "9.3730"}, // yield branch
    {0, 0, "510", "200", "1", "530", "fis_2_5", "8", "46.6926"},
    {1, 1, "412", "245", "1.1", "219", "fis_2_4", "40", "2.1617"},
    {2, 1, "412", "245", "1.1", "219", "fis_2_5", "6.5", "104.8157"},
    {2, 0, "1000", "675", "1", "530", "fis_2_4", "55", "2.4071"}, // ratio exactly 0.75: tensile branch
    {0, 0, "353", "216", "1.05", "325", "fis_2_4", "75.5", "8.6603"},
    {0, 0, "510", "350", "1", "530", "fis_2_5", "0", "0.0000"},
    // 1.2·α·D = 2.4·δ: no pressure; a thicker wall gives a negative denominator, the same error.
    {0, 0, "510", "350", "1", "530", "fis_2_5", "265", "ошибка"},
    {0, 0, "510", "350", "1", "530", "fis_2_5", "300", "ошибка"},
    {0, 0, "510", "200", "1", "530", "fis_2_5", "300", "ошибка"},
    // A pressure below zero is refused (status and marks: PipeStrengthPage.NegativeEntriesAreNamed).
    {0, 0, "353", "216", "1", "530", "fis_2_4", "-300000", "ошибка"},
    // No strength at all.
    {0, 0, "0", "350", "1", "530", "fis_2_4", "55", "ошибка"},
};

TEST(PipeStrengthPage, WallAndPressureInBothBranches) {
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        for (const TStrengthCase& c : kCases) {
            TPipeStrengthPage page(Steels());
            page.Select("fis_m2", c.medium);
            page.Select("fis_k1", c.pipe);
            Worked(page, c.r1, c.r2);
            page.Enter("fis_2_Alpha", c.alpha);
            page.Enter("fis_2_3", c.diameter);
            page.Enter(c.input, c.value);
            const std::string other = std::string(c.input) == "fis_2_4" ? "fis_2_5" : "fis_2_4";
            SCOPED_TRACE(std::string(c.input) + "=" + c.value + " R1=" + c.r1 + " R2=" + c.r2);
            EXPECT_EQ(page.InputEdit(), c.input);
            EXPECT_EQ(page.Text(c.input), c.value);
            EXPECT_EQ(page.Text(other), Ru(c.result));
            EXPECT_EQ(page.Component(other).ErrorFont, Ru(c.result) == Error());
        }
    }
}

TEST(PipeStrengthPage, EnteringTheResultSwapsTheRoles) {
    TPipeStrengthPage page(Steels());
    Worked(page, "510", "350");
    page.Enter("fis_2_4", "55");
    EXPECT_TRUE(page.Component("fis_2_4").TabStop);
    EXPECT_FALSE(page.Component("fis_2_5").TabStop);
    EXPECT_EQ(page.NextInput("fis_2_3"), "fis_2_4");

    page.SetFocus("fis_2_5"); // a click: the wall becomes the input before anything is typed
    EXPECT_EQ(page.InputEdit(), "fis_2_5");
    EXPECT_TRUE(page.Component("fis_2_5").TabStop);
    EXPECT_FALSE(page.Component("fis_2_4").TabStop);
    EXPECT_EQ(page.Text("fis_2_5"), "6.9570");

    page.Enter("fis_2_5", "8");
    EXPECT_EQ(page.Text("fis_2_4"), "63.5019");
    page.Enter("fis_2_Alpha", "1.1"); // any change now gives the pressure
    EXPECT_EQ(page.Text("fis_2_5"), "8");
    EXPECT_EQ(page.Text("fis_2_4"), "57.5661");

    page.Enter("fis_2_4", "55"); // and typing the pressure gives it back its role
    EXPECT_EQ(page.InputEdit(), "fis_2_4");
    EXPECT_EQ(page.Text("fis_2_5"), "7.6527");
}

TEST(PipeStrengthPage, AnErrorIsLeftByAnyGoodChangeAndByEnteringIt) {
    TPipeStrengthPage page(Steels());
    Worked(page, "510", "350");
    page.Enter("fis_2_5", "300");
    EXPECT_EQ(page.Text("fis_2_4"), Error());
    EXPECT_TRUE(page.Component("fis_2_4").ErrorFont);

    // The result's "ошибка" is no input: a better wall computes at once.
    page.Enter("fis_2_5", "8");
    EXPECT_EQ(page.Text("fis_2_4"), "63.5019");
    EXPECT_FALSE(page.Component("fis_2_4").ErrorFont);

    page.Enter("fis_2_3", "x");
    EXPECT_TRUE(page.Component("fis_2_3").Invalid);
    EXPECT_EQ(page.Text("fis_2_4"), Error());
    // Entering the edit that shows the error makes it the input, with 0 in it: no wall to find.
    page.SetFocus("fis_2_4");
    EXPECT_EQ(page.Text("fis_2_4"), "0");
    EXPECT_FALSE(page.Component("fis_2_4").ErrorFont);
    EXPECT_EQ(page.Text("fis_2_5"), Error()); // the diameter is still no number
    page.Enter("fis_2_3", "530");
    EXPECT_FALSE(page.Component("fis_2_3").Invalid);
    EXPECT_EQ(page.Text("fis_2_5"), "0.0000");
}

// A negative strength, pressure or wall is marked and named; the result shows the error until mended.
TEST(PipeStrengthPage, NegativeEntriesAreNamed) {
    const struct {
        const char* name;
        const char* text;
        const char* status;
    } cases[] = {
        {"fis_2_4", "-55", "Давление: значение должно быть не меньше 0"},
        {"fis_2_5", "-8", "Стенка: значение должно быть не меньше 0"},
        {"fis_2_r1", "-510", "нормативное R1: значение должно быть не меньше 0"},
        {"fis_2_r2", "-1", "нормативное R2: значение должно быть не меньше 0"},
    };
    for (const auto& c : cases) {
        TPipeStrengthPage page(Steels());
        Worked(page, "510", "350");
        page.Enter("fis_2_4", "55");
        page.Enter(c.name, c.text);
        const std::string result = page.InputEdit() == "fis_2_4" ? "fis_2_5" : "fis_2_4";
        EXPECT_TRUE(page.Component(c.name).Invalid) << c.name;
        EXPECT_EQ(Cp1251ToUtf8(page.Text(strength::kStatus)), c.status);
        EXPECT_EQ(page.Text(result), Error()) << c.name;
        EXPECT_TRUE(page.Component(result).ErrorFont);
        page.Enter(c.name, c.name == std::string("fis_2_r1")   ? "510"
                           : c.name == std::string("fis_2_r2") ? "350"
                                                               : "8");
        EXPECT_EQ(page.Text(strength::kStatus), "") << c.name;
        EXPECT_FALSE(page.Component(c.name).Invalid) << c.name;
    }
}

TEST(PipeStrengthPage, APointTypedIsShownAsAPoint) {
    TPipeStrengthPage page(Steels());
    Worked(page, "510", "350");
    page.Enter("fis_2_Alpha", "1.1");
    EXPECT_EQ(page.Text("fis_2_Alpha"), "1.1");
    page.Enter("fis_2_4", "55,0");
    EXPECT_EQ(page.Text("fis_2_4"), "55.0");
    EXPECT_EQ(page.Text("fis_2_5"), "7.6527");
}

TEST(PipeStrengthPage, TheRestoredStandardRebuildsTheGradesAndItsGradeGivesTheStrengths) {
    TZeltaCalcOptions options;
    {
        TPipeStrengthPage page(Steels());
        page.Select("fis_m2", 2);
        page.Select("fis_2_Gost", 1);
        page.Select("fis_2_Marka", 1);
        page.Enter("fis_2_Alpha", "1");
        page.Enter("fis_2_3", "530");
        page.Enter("fis_2_4", "55");
        page.Enter("fis_2_r1", "520"); // typed over the grade's value
        page.SaveOptions(options);
    }
    EXPECT_EQ(options.Get("fis_2_Gost"), "1");
    EXPECT_EQ(options.Get("fis_2_Marka"), "1");
    EXPECT_EQ(options.Get("fis_m2"), "2");
    EXPECT_EQ(options.Get("fis_2_r1"), "520");

    TPipeStrengthPage page(Steels());
    page.ApplyOptions(options);
    EXPECT_EQ(page.Component("fis_2_Marka").Items, (std::vector<std::string>{Ru("К52"), Ru("К34")}));
    EXPECT_EQ(page.ShownText("fis_2_Marka"), Ru("К34"));
    EXPECT_EQ(page.Text("fis_2_r1"), "510"); // the grade's, as restored
    EXPECT_EQ(page.Text("fis_2_r2"), "200");
    EXPECT_EQ(page.ItemIndex("fis_m2"), 2);
    // m = 0.9: ratio 200/459 < 0.75, δ = 1.2·5.5e6·0.53 / 2 / (0.9·200e6 + 6.6e6)
    EXPECT_EQ(page.Text("fis_2_5"), "9.3730");

    // A grade index that the restored standard does not have: its first grade. A pressure saved while
    // it showed an error comes back as the input 0.
    options.Set("fis_2_Marka", "7");
    options.Set("fis_2_4", Ru("ошибка"));
    TPipeStrengthPage other(Steels());
    other.ApplyOptions(options);
    EXPECT_EQ(other.ShownText("fis_2_Marka"), Ru("К52"));
    EXPECT_EQ(other.Text("fis_2_r2"), "350");
    EXPECT_EQ(other.Text("fis_2_4"), "0");
    EXPECT_FALSE(other.Component("fis_2_4").Invalid);
    EXPECT_EQ(other.Text("fis_2_5"), "0.0000");
}

} // namespace
} // namespace zc
