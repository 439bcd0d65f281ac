// The tables typed into the pages, kept between runs: every value back to the last bit, nulls and text
// with the separators in it, the fields the page writes left out, and a damaged or foreign text that
// changes nothing it should not.
#include "pages/PageTables.h"
#include "app/PageModel.h"
#include "common/Errors.h"
#include "common/Text1251.h"
#include "corrosion/CouponsPage.h"
#include "corrosion/MaxDepthPage.h"
#include "data/ZeltaMemoryData.h"

#include <gtest/gtest.h>

#include <string>

namespace zc {
namespace {

TEST(PageTables, DataSetTextRoundTrip) {
    TZeltaMemoryData data;
    data.AddField("F", TFieldType::Float);
    data.AddField("I", TFieldType::Integer);
    data.AddField("S", TFieldType::String, 40);
    data.AddField("Calc", TFieldType::Integer, 0, TFieldKind::Calculated);
    data.AddField("Written", TFieldType::Float);
    data.OnCalcFields = [](TZeltaMemoryData& d) { d.FieldByName("Calc").SetAsInteger(d.RecNo()); };
    data.Open();
    const double third = 1.0 / 3;
    data.Append();
    data.FieldByName("F").SetAsFloat(third);
    data.FieldByName("I").SetAsInteger(-7);
    data.FieldByName("S").SetAsString("a;b\\c\nd");
    data.FieldByName("Written").SetAsFloat(5);
    data.Post();
    data.Append(); // all null
    data.Post();
    const std::string text = DataSetText(data, {"Written"});
    EXPECT_EQ(text, "F;I;S\n0.3333333333333333;-7;a\\;b\\\\c\\nd\n;;\n");

    TZeltaMemoryData copy;
    copy.AddField("S", TFieldType::String, 40); // in another order, and one field fewer
    copy.AddField("F", TFieldType::Float);
    copy.AddField("Written", TFieldType::Float);
    copy.Open();
    LoadDataSetText(copy, text);
    ASSERT_EQ(copy.RecordCount(), 2);
    copy.First();
    EXPECT_EQ(copy.FieldByName("F").AsFloat(), third);
    EXPECT_EQ(copy.FieldByName("S").AsString(), "a;b\\c\nd");
    EXPECT_TRUE(copy.FieldByName("Written").IsNull());
    copy.Next();
    EXPECT_TRUE(copy.FieldByName("F").IsNull());

    // Damage changes nothing.
    for (const char* bad : {"", "F;S\n1\n", "F;S\n1x;a\n", "F;S\n1;a\n2;b;c\n"}) {
        EXPECT_THROW(LoadDataSetText(copy, bad), EZeltaError) << bad;
        EXPECT_EQ(copy.RecordCount(), 2) << bad;
    }
}

TEST(PageTables, KeptTablesOfThePages) {
    TPageSet pages({});
    TCorrViewPage& coupons = pages.Get<TCorrViewPage>("tsCorrView");
    TMGRFrame& depth = pages.Get<TMGRFrame>("tsMGR");
    coupons.UserAction([&] { coupons.LoadTableBytes("20;18.8\n;\n0.1;0.2\n"); });
    depth.UserAction([&] { depth.LoadTableBytes("3;10.2;9.1;;9.3\n;;;9\n"); });
    depth.Click(maxdepth::kCalculate); // writes the extreme depths, which are not kept
    const std::string text = KeptTablesText(pages);
    EXPECT_EQ(text.find("ExtrValues"), std::string::npos);
    EXPECT_EQ(text.find("v_corr"), std::string::npos);
    EXPECT_EQ(text.find("[tsMGR.emd] 3\nPlaceTestHour;TolsWall;N1;N2;N3;"), 0u);

    TPageSet next({});
    EXPECT_EQ(ApplyKeptTables(next, text), "");
    EXPECT_EQ(next.Get<TCorrViewPage>("tsCorrView").GridText(coupons::kTable),
              "20\t18.8\t\\n\t\t\\n0.1\t0.2\t");
    EXPECT_EQ(next.Get<TMGRFrame>("tsMGR").TableBytes(), "3;10.2;9.1;;9.3\r\n;;;9\r\n");

    // A foreign section is skipped, a damaged one named and left as it was, the rest restored.
    TPageSet third({});
    third.Get<TCorrViewPage>("tsCorrView").UserAction([&] {
        third.Get<TCorrViewPage>("tsCorrView").LoadTableBytes("1;0.5\n");
    });
    const std::string mixed = "[tsNone.grid] 1\nx\n[tsCorrView.cv_table] 2\nbeg_weight;end_weight\n1;x\n" +
                              text.substr(0, text.find("[tsCorrView"));
    const std::string problems = ApplyKeptTables(third, mixed);
    EXPECT_EQ(problems.rfind("tsCorrView.cv_table: ", 0), 0u) << problems;
    EXPECT_EQ(third.Get<TCorrViewPage>("tsCorrView").GridText(coupons::kTable), "1\t0.5\t");
    EXPECT_EQ(third.Get<TMGRFrame>("tsMGR").TableBytes(), "3;10.2;9.1;;9.3\r\n;;;9\r\n");
    EXPECT_NE(ApplyKeptTables(third, "garbage\n"), "");
}

} // namespace
} // namespace zc
