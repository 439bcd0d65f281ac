// The CO2 corrosion tab: the worked examples, the input tests in their order, the zero mole fraction,
// the temperatures at which the model divides by zero, text that is no number, and the options.
#include "corrosion/DeWaardPage.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace zc {
namespace {

using namespace dewaard;

struct TDeWaardCase {
    const char* P;
    const char* t;
    const char* y;
    const char* U;
    const char* d;
    // Vcorr, V*corr, Vmass, Vreact, H, C as shown.
    std::array<const char*, 6> results;
};

// The first two are the worked examples (the second above 250 atm, where the fugacity uses 250); the
// rest were computed apart from the program in double precision.
const TDeWaardCase kCases[] = {
    {"10", "20", "0.1", "1", "0.1", {"1.8352", "0.8529", "4.0560", "3.3516", "0.0399", "0.0399"}},
    {"300", "60", "0.05", "1.5", "0.3", {"30.8288", "28.0553", "64.4128", "59.1285", "0.0143", "0.2144"}},
    {"45,5", "35", "0.02", "2.5", "0.159", {"3.0199", "1.6064", "7.0853", "5.2633", "0.0263", "0.0239"}},
    {"250", "5", "0.5", "0.3", "0.5", {"18.4961", "9.8142", "129.9848", "21.5647", "0.0633", "7.9104"}},
    {"80", "-10", "0.01", "0.5", "0.05", {"0.4213", "0.1347", "1.6514", "0.5656", "0.1058", "0.0846"}},
    // No CO2: the rates and the acid are 0, nothing divides by zero.
    {"10", "20", "0", "1", "0.1", {"0.0000", "0.0000", "0.0000", "0.0000", "0.0399", "0.0000"}},
};

const char* const kResults[] = {kCorrosionRate, kMaxRate, kMassTransferRate, kReactionRate, kHenry, kAcid};

void Fill(TDeWaardPage& page, const char* P, const char* t, const char* y, const char* U, const char* d) {
    page.Enter(kPressure, P);
    page.Enter(kTemperature, t);
    page.Enter(kMoleFraction, y);
    page.Enter(kVelocity, U);
    page.Enter(kDiameter, d);
}

std::array<std::string, 6> Shown(const TDeWaardPage& page) {
    std::array<std::string, 6> out;
    for (int i = 0; i < 6; ++i) out[i] = page.Text(kResults[i]);
    return out;
}

TEST(DeWaardPage, WorkedExamplesToTheShownDigit) {
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        for (const TDeWaardCase& c : kCases) {
            TDeWaardPage page;
            Fill(page, c.P, c.t, c.y, c.U, c.d);
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(page.Text(kResults[i]), c.results[i]) << c.P << " " << kResults[i];
            EXPECT_EQ(page.Text(kError), "");
            EXPECT_TRUE(page.Messages().empty());
        }
    }
}

TEST(DeWaardPage, RecordKeepsTheFugacityOfAtMost250Atm) {
    TVaardMilStruct r;
    r.P = 300;
    r.t = 60;
    r.y = 0.05;
    r.U = 1.5;
    r.d = 0.3;
    EXPECT_EQ(CalcVaardMil(r), "");
    EXPECT_NEAR(r.Fugacity, 0.5302, 5e-5);
    EXPECT_DOUBLE_EQ(r.T, 333.15);
    EXPECT_DOUBLE_EQ(r.PartialP, 15);
}

// The first failed test names its input and its range; every input out of range is marked; the
// results of the last good inputs stay.
TEST(DeWaardPage, InputTestsInOrderKeepThePreviousResults) {
    const std::string pressure = "Неверный ввод рабочего давления: значение должно быть больше 0";
    const std::string fraction = "Неверный ввод мольной доли СО2: значение должно быть от 0 до 1";
    const std::string velocity = "Неверный ввод скорости потока жидкости: значение должно быть больше 0";
    const std::string diameter = "Неверный ввод внутреннего диаметра трубы: значение должно быть больше 0";
    const struct {
        const char* P;
        const char* y;
        const char* U;
        const char* d;
        std::string message;
        std::vector<const char*> marked;
    } cases[] = {
        {"0", "-1", "0", "0", pressure, {kPressure, kMoleFraction, kVelocity, kDiameter}},
        {"-", "0.1", "1", "0.1", pressure, {kPressure}}, // a lone "-" reads as 0
        {"", "0.1", "1", "0.1", pressure, {kPressure}},
        {"10", "-0.1", "0", "0", fraction, {kMoleFraction, kVelocity, kDiameter}},
        {"10", "1.5", "1", "0.1", fraction, {kMoleFraction}}, // more CO2 than gas
        {"10", "0.1", "0", "0", velocity, {kVelocity, kDiameter}},
        {"10", "0.1", "-1", "0.1", velocity, {kVelocity}},
        {"10", "0.1", "1", "0", diameter, {kDiameter}},
    };
    for (const auto& c : cases) {
        TDeWaardPage page;
        Fill(page, "10", "20", "0.1", "1", "0.1");
        const auto before = Shown(page);
        Fill(page, c.P, "20", c.y, c.U, c.d);
        EXPECT_EQ(Cp1251ToUtf8(page.Text(kError)), c.message)
            << c.P << " " << c.y << " " << c.U << " " << c.d;
        for (const char* name : {kPressure, kTemperature, kMoleFraction, kVelocity, kDiameter})
            EXPECT_EQ(page.Component(name).Invalid,
                      std::find(c.marked.begin(), c.marked.end(), std::string_view(name)) != c.marked.end())
                << name << " for " << c.P << " " << c.y << " " << c.U << " " << c.d;
        EXPECT_EQ(Shown(page), before);
        // Mended, the message and the marks go and the results follow.
        Fill(page, "10", "20", "0.1", "1", "0.1");
        EXPECT_EQ(page.Text(kError), "");
        for (const char* name : c.marked) EXPECT_FALSE(page.Component(name).Invalid) << name;
    }
    // The model's own test of its record says the same.
    TVaardMilStruct r;
    r.P = 10;
    r.y = 1.5;
    r.U = 1;
    r.d = 0.1;
    EXPECT_EQ(Cp1251ToUtf8(CalcVaardMil(r)), fraction);
}

// −105 °C divides by zero in the viscosity, −273.15 °C in the Henry constant, −273 °C in the maximum
// rate; text that is no number cannot be read. Each is an error box; nothing infinite is shown and the
// previous results stay.
TEST(DeWaardPage, FaultsAndBadTextAreErrorsThatLeaveTheResults) {
    for (const char* t : {"-105", "-273.15", "-273", "1.2.3", "20x", "."}) {
        TDeWaardPage page;
        Fill(page, "10", "20", "0.1", "1", "0.1");
        const auto before = Shown(page);
        page.Enter(kDiameter, "0");
        page.Enter(kTemperature, t);
        page.Enter(kDiameter, "0.1");
        EXPECT_EQ(Shown(page), before) << t;
        EXPECT_EQ(page.Text(kError), "") << "no message of another input stays";
        ASSERT_FALSE(page.Messages().empty()) << t;
        EXPECT_FALSE(page.Messages()[0].empty());
    }
}

TEST(DeWaardPage, InputsPersistAndRestoredValuesRecompute) {
    TZeltaCalcOptions options;
    {
        TDeWaardPage page;
        Fill(page, "10", "20", "0,1", "1", "0.1");
        page.SaveOptions(options);
    }
    EXPECT_EQ(options.Get(kMoleFraction), "0.1");
    EXPECT_FALSE(options.Has(kCorrosionRate)) << "results are not kept";
    TDeWaardPage page;
    page.ApplyOptions(options);
    EXPECT_EQ(page.Text(kCorrosionRate), "1.8352");
    TDeWaardPage empty;
    empty.ApplyOptions(TZeltaCalcOptions());
    EXPECT_EQ(empty.Text(kCorrosionRate), "");
}

} // namespace
} // namespace zc
