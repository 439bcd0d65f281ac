// The corrosion monitoring tab: the two tables at their ends, the rejection passes, both modes with
// the worked examples, the messages and the faults, the mode layout and the marks of the change check.
#include "corrosion/Gost9514Page.h"
#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

using namespace gost9514;

TEST(Gost9514, TablesAtTheirEnds) {
    const std::pair<int, double> ratios[] = {{2, 1.5},  {3, 1.6},  {4, 1.6},  {5, 1.7},  {6, 1.8},
                                             {7, 1.8},  {8, 1.9},  {9, 1.9},  {10, 2.0}, {11, 2.0},
                                             {12, 2.1}, {19, 2.1}, {20, 2.2}, {500, 2.2}};
    for (auto [n, k] : ratios) EXPECT_EQ(OutlierRatio(n), k) << n;
    EXPECT_EQ(StudentCoefficient(0, 2), 2.4142);
    EXPECT_EQ(StudentCoefficient(1, 2), 6.3138);
    EXPECT_EQ(StudentCoefficient(2, 5), 2.7764);
    EXPECT_EQ(StudentCoefficient(3, 21), 2.4231);
    EXPECT_EQ(StudentCoefficient(0, 21), 1.1848);
    EXPECT_THROW(StudentCoefficient(1, 22), EZeltaError);
    EXPECT_THROW(StudentCoefficient(4, 5), EZeltaError);
    EXPECT_THROW(StudentCoefficient(1, 1), EZeltaError);
}

void Process(TGost9514Page& page, const char* lines, int level = 1) {
    page.Select(kConfidence, level);
    page.Enter(kMeasurements, Ru(lines));
    page.Click(kStart);
}

TEST(Gost9514, FirstModeWithRejectionsInTheirOrder) {
    const struct {
        const char* lines;
        int level;
        const char* rejected;
        const char* mean;
        const char* halfWidth;
        const char* interval;
    } cases[] = {
        // 20 is beyond 1.7·√20; the four equal results that stay deviate by nothing.
        {"10\r\n10\r\n10\r\n10\r\n20", 1, "20", "10.0000", "0.0000", "10.0000 ... 10.0000"},
        // Blank lines, lines of blanks and a decimal comma; nothing rejected, t(0.95; 5) = 2.7764.
        {"1.2\r\n\r\n  1,4\r\n   \r\n1.3\r\n1.5\r\n1.1\r\n", 2, "", "1.3000", "0.1963", "1.1037 ... 1.4963"},
        // Two passes: 0.95 goes first, then the low result, with every digit it was typed with;
        // the eight left give S = 0.02 and t(0.90; 8) = 1.8946.
        {"0.52\r\n0.48\r\n0.5\r\n0.51\r\n0.49\r\n0.5\r\n0.47\r\n0.53\r\n0.95\r\n0.12345678901234", 1,
         "0.95\\n0.12345678901234", "0.5000", "0.0134", "0.4866 ... 0.5134"},
        // Two results are never rejected; t(0.75; 2) = 2.4142, S = √2.
        {"1\r\n3", 0, "", "2.0000", "2.4142", "-0.4142 ... 4.4142"},
        // 21 kept (1 to 21, none beyond 2.2·S): the end of the table, t(0.975; 21) = 2.4231.
        {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n18\r\n"
         "19\r\n20\r\n21",
         3, "", "11.0000", "3.2809", "7.7191 ... 14.2809"},
    };
    for (const auto& c : cases) {
        TGost9514Page page;
        Process(page, c.lines, c.level);
        std::string rejected = page.Text(kRejected);
        for (std::size_t p; (p = rejected.find("\r\n")) != std::string::npos;) rejected.replace(p, 2, "\\n");
        EXPECT_EQ(rejected, c.rejected) << c.lines;
        EXPECT_EQ(page.Text(kMean), c.mean) << c.lines;
        EXPECT_EQ(page.Text(kHalfWidth), c.halfWidth) << c.lines;
        EXPECT_EQ(page.Text(kInterval), c.interval) << c.lines;
        // Carried over as the control rate of the second mode.
        EXPECT_EQ(page.Text(kControlRate), c.mean);
        EXPECT_EQ(page.Text(kControlHalfWidth), c.halfWidth);
        EXPECT_TRUE(page.Messages().empty());
    }
}

TEST(Gost9514, RejectedResultsUseTheSystemSeparator) {
    TScopedDecimalSeparator sep(',');
    TGost9514Page page;
    Process(page, "10\r\n10\r\n10\r\n10\r\n20,5");
    EXPECT_EQ(page.Text(kRejected), "20,5");
    EXPECT_EQ(page.Text(kMean), "10.0000");
}

TEST(Gost9514, SecondModeGivesTheProtectiveEffect) {
    TGost9514Page page;
    page.Click(kMode2);
    page.Enter(kControlRate, "1,3");
    page.Enter(kControlHalfWidth, "0.1963");
    Process(page, "0.21\r\n0.19\r\n0.25\r\n0.18\r\n0.17", 2);
    EXPECT_EQ(page.Text(kInhibitedMean), "0.2000");
    EXPECT_EQ(page.Text(kInhibitedHalfWidth), "0.0393");
    EXPECT_EQ(page.Text(kEffectLow), "79.5506");
    EXPECT_EQ(page.Text(kEffectHigh), "87.6694");
    EXPECT_EQ(page.Text(kMean), "") << "the first mode's results are not touched";
    EXPECT_TRUE(page.Messages().empty());

    // An empty control half-width reads as 0: the interval of γ comes from ΔI alone.
    page.Enter(kControlHalfWidth, "");
    page.Click(kStart);
    const TInhibitorEffect z = InhibitorEffect(0.2, 0.039264225345727, 1.3, 0);
    EXPECT_EQ(page.Text(kEffectLow), FmtFixed4(z.Low).replace(FmtFixed4(z.Low).find(','), 1, "."));
}

TEST(Gost9514, MessagesAndFaultsLeaveWhatWasWritten) {
    const struct {
        const char* lines;
        bool secondMode;
        const char* controlRate;
        const char* message; // empty: nothing said
        const char* controlHalfWidth = "";
    } cases[] = {
        {"", false, "", "Нет результатов измерений"},
        {"  \r\n\r\n", false, "", "Нет результатов измерений"},
        {"5", false, "", "Отброшены все результаты, кроме одного, либо был всего один результат"},
        {"1\r\n1,5.2", false, "", "ошибка вычислений"},
        {"1\r\nабв", false, "", "ошибка вычислений"},
        // More than the table holds: silence.
        {"1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r"
         "\n1\r\n1",
         false, "", ""},
        // The inhibited rate is 0: γ divides by it.
        {"0\r\n0\r\n0", true, "1", "ошибка вычислений"},
        // γ = Δγ: 1/(γ − Δγ) divides by zero.
        {"1\r\n1\r\n1", true, "1", "ошибка вычислений", "1"},
        {"0.2\r\n0.3", true, "1.2.3", "ошибка вычислений"},
        // A control rate of 0 (or none) has no effect to compare with: Z would run from 201 % to -1.9 %.
        {"1\r\n1\r\n1", true, "0", "Контрольная скорость коррозии I0: значение должно быть больше 0"},
        {"0.2\r\n0.3", true, "", "Контрольная скорость коррозии I0: значение должно быть больше 0"},
        {"0.2\r\n0.3", true, "1", "Полуширина доверительного интервала dI0: значение должно быть не меньше 0",
         "-0.1"},
    };
    for (const auto& c : cases) {
        TGost9514Page page;
        if (c.secondMode) {
            page.Click(kMode2);
            page.Enter(kControlRate, "1");
            page.Enter(kInhibitedMean, "");
        }
        // Earlier results stand whatever happens next.
        page.Enter(kMeasurements, "1\r\n2\r\n3");
        page.Click(kStart);
        const std::string before = page.Text(c.secondMode ? kInhibitedMean : kMean);
        page.TakeMessages();
        if (c.secondMode) {
            page.Enter(kControlRate, c.controlRate);
            page.Enter(kControlHalfWidth, c.controlHalfWidth);
        }
        Process(page, c.lines);
        const std::vector<std::string> expected =
            *c.message ? std::vector<std::string>{Ru(c.message)} : std::vector<std::string>{};
        EXPECT_EQ(page.Messages(), expected) << c.lines;
        EXPECT_EQ(page.Text(c.secondMode ? kInhibitedMean : kMean), before) << c.lines;
    }
}

TEST(Gost9514, ModesLayTheirPartsOutAndChooseTheirHelp) {
    TGost9514Page page;
    EXPECT_EQ(page.ItemIndex(kConfidence), 1);
    EXPECT_TRUE(page.Checked(kMode1));
    EXPECT_EQ(page.HelpTopic(), 5013);
    for (const char* name : {kResults1Panel, kMean, kInterval})
        EXPECT_TRUE(page.Component(name).Visible) << name;
    for (const char* name :
         {kControlPanel, kControlRate, kInhibitorPanel, kInhibitor, kResults2Panel, kEffectHigh})
        EXPECT_FALSE(page.Component(name).Visible) << name;
    EXPECT_FALSE(page.Accepts(kControlRate));

    page.Click(kMode2);
    EXPECT_FALSE(page.Checked(kMode1));
    EXPECT_EQ(page.HelpTopic(), 5004);
    for (const char* name : {kResults1Panel, kMean, kInterval})
        EXPECT_FALSE(page.Component(name).Visible) << name;
    for (const char* name :
         {kControlPanel, kControlRate, kInhibitorPanel, kInhibitor, kResults2Panel, kEffectHigh})
        EXPECT_TRUE(page.Component(name).Visible) << name;
    EXPECT_TRUE(page.Component(kRejected).Visible);

    page.Click(kMode1);
    EXPECT_EQ(page.HelpTopic(), 5013);
    EXPECT_FALSE(page.Component(kResults2Panel).Visible);
}

// The temperature and the time are only checked as numbers; the control rate (while shown) also for its
// range.
TEST(Gost9514, ChangeCheckMarksWhatIsNoNumber) {
    TGost9514Page page;
    page.Enter(kTemperature, "2x");
    EXPECT_TRUE(page.Component(kTemperature).Invalid);
    EXPECT_FALSE(page.Component(kTime).Invalid) << "an empty time is not given, not wrong";
    page.Enter(kTime, "24");
    page.Enter(kTemperature, "20,5");
    EXPECT_EQ(page.Text(kTemperature), "20.5");
    EXPECT_FALSE(page.Component(kTemperature).Invalid);
    EXPECT_FALSE(page.Component(kTime).Invalid);
    EXPECT_FALSE(page.Component(kControlRate).Invalid) << "hidden: not checked";
    page.Click(kMode2);
    page.Enter(kControlRate, "abc");
    EXPECT_TRUE(page.Component(kControlRate).Invalid);
    EXPECT_FALSE(page.Component(kControlHalfWidth).Invalid) << "empty reads as 0";
    // Out of their ranges too, with the reason at hand.
    page.Enter(kControlRate, "0");
    EXPECT_TRUE(page.Component(kControlRate).Invalid);
    EXPECT_FALSE(page.Component(kControlRate).RangeError.empty());
    page.Enter(kControlHalfWidth, "-0.2");
    EXPECT_TRUE(page.Component(kControlHalfWidth).Invalid);
    page.Enter(kControlRate, "1.3");
    page.Enter(kControlHalfWidth, "0.2");
    EXPECT_FALSE(page.Component(kControlRate).Invalid);
    EXPECT_FALSE(page.Component(kControlHalfWidth).Invalid);
    // A run writes the control rate: the empty record fields stay unmarked.
    page.Click(kMode1);
    page.Enter(kTemperature, "");
    Process(page, "1\r\n2");
    EXPECT_FALSE(page.Component(kTemperature).Invalid);
    EXPECT_TRUE(page.Messages().empty());
}

TEST(Gost9514, ClearEmptiesTheMeasurementsAndFocusesThem) {
    TGost9514Page page;
    page.Enter(kMeasurements, "1\r\n2");
    page.Click(kClear);
    EXPECT_EQ(page.Text(kMeasurements), "");
    EXPECT_EQ(page.Focused(), kMeasurements);
}

} // namespace
} // namespace zc
