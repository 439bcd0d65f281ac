// Number text conversions: general form, strict and loose parsing, fixed-point results, rounding.
#include "common/Numbers.h"
#include "common/Errors.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace zc {
namespace {

// The expected text is written with "," and checked under both separators.
std::string WithSeparator(std::string text, char sep) {
    for (char& c : text)
        if (c == ',') c = sep;
    return text;
}

// All the digits of an extended value, for failure messages.
std::string Exact(long double v) {
    std::ostringstream out;
    out << std::setprecision(21) << v;
    return out.str();
}

struct TGeneralCase {
    long double value;
    const char* expected;
};

TEST(FloatToStrGeneral, FifteenDigitsFixedOrScientific) {
    const double pointOne = 0.1, pointTwo = 0.2; // kept apart so the sum is computed in double
    const std::vector<TGeneralCase> cases = {
        {0.0L, "0"},
        {-0.0L, "0"},
        {1.0L, "1"},
        {-1.5L, "-1,5"},
        {100.0L, "100"},
        {pointOne + pointTwo, "0,3"}, // 0.30000000000000004 shows its 15 digits only
        {0.1L, "0,1"},
        {1.0L / 3, "0,333333333333333"},
        {2.0L / 3, "0,666666666666667"},
        {-2.0L / 3, "-0,666666666666667"},
        {123456789012345.6L, "123456789012346"},
        {999999999999999.0L, "999999999999999"}, // 15 integer digits: still fixed
        {999999999999999.9L, "1E15"},            // rounding carries into a sixteenth digit
        {1e15L, "1E15"},
        {-1e15L, "-1E15"},
        {1234567890123456.0L, "1,23456789012346E15"},
        {1e20L, "1E20"},
        {1.5e100L, "1,5E100"},
        {static_cast<long double>(DBL_MAX), "1,79769313486232E308"},
        {1e-5L, "0,00001"}, // the smallest magnitude still shown fixed
        {0.000012345L, "0,000012345"},
        {9.999999999999999e-6L, "0,00001"}, // rounds up into the fixed range
        {1e-6L, "1E-6"},
        {1.5e-7L, "1,5E-7"},
        {-1.5e-7L, "-1,5E-7"},
        {1.23456789012345678e-20L, "1,23456789012346E-20"},
        {1e4000L, "1E4000"}, // extended range
    };
    for (char sep : {',', '.'}) {
        for (const auto& c : cases)
            EXPECT_EQ(FloatToStrGeneral(c.value, sep), WithSeparator(c.expected, sep))
                << "value " << Exact(c.value) << ", separator '" << sep << "'";
    }
}

TEST(FloatToStrGeneral, FewerSignificantDigits) {
    const struct {
        long double value;
        int precision;
        const char* expected;
    } cases[] = {
        {0.000283234567, 6, "0.000283235"},
        {0.01L, 6, "0.01"},
        {2.0L / 3, 6, "0.666667"},
        {123456.4, 6, "123456"},
        {1234567.0, 6, "1.23457E6"}, // seven integer digits: past the precision
        {999999.7, 6, "1E6"},        // rounding carries into a seventh digit
        {3.2e-6, 6, "3.2E-6"},
        {-0.5, 1, "-0.5"},
        {0.123456789012345678L, 18, "0.123456789012345678"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrGeneral(c.value, '.', c.precision), c.expected) << Exact(c.value);
}

// The significant digits and the power of ten of a number's text, trailing zeros dropped: "-0.0125"
// and "-1.25E-2" both give ("125", -2), the exponent of the first digit.
std::pair<std::string, int> DigitsOf(std::string text) {
    int exponent = 0;
    if (const std::size_t e = text.find_first_of("Ee"); e != std::string::npos) {
        exponent = std::stoi(text.substr(e + 1));
        text.resize(e);
    }
    std::string digits;
    int pointAt = -1, first = -1;
    for (char c : text) {
        if (c == '.') {
            pointAt = static_cast<int>(digits.size());
        } else if (c >= '0' && c <= '9') {
            if (first < 0 && c == '0') {
                digits += c;
                continue;
            }
            if (first < 0) first = static_cast<int>(digits.size());
            digits += c;
        }
    }
    if (pointAt < 0) pointAt = static_cast<int>(digits.size());
    std::string significant = digits.substr(static_cast<std::size_t>(first));
    while (!significant.empty() && significant.back() == '0') significant.pop_back();
    return {significant, exponent + pointAt - first - 1};
}

// The digits are the exact value of the double rounded to the precision, however they are found:
// checked against the C library's exact conversion over doubles of every size.
TEST(FloatToStrGeneral, DigitsAreTheExactValueRounded) {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::vector<double> values = {0.1,
                                  0.3,
                                  1.0 / 3,
                                  2.0 / 3,
                                  9.5,
                                  0.15,
                                  1e15,
                                  999999999999999.5,
                                  123456789012345678.0,
                                  5e-324,
                                  1.7976931348623157e308,
                                  0.1 + 0.2,
                                  1.005,
                                  2.675};
    for (int i = 0; i < 20000; ++i) {
        double v = 0;
        const std::uint64_t bits = next();
        if (i % 2 == 0) {
            std::memcpy(&v, &bits, sizeof v);
        } else {
            // Decimal-looking values, as tables hold them.
            v = static_cast<double>(bits % 100000000) / std::pow(10.0, static_cast<int>(bits >> 40) % 12);
        }
        if (std::isfinite(v) && v != 0) values.push_back(v);
    }
    for (double v : values)
        for (int precision : {6, 8, 15}) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
            EXPECT_EQ(DigitsOf(FloatToStrGeneral(v, '.', precision)), DigitsOf(buf))
                << buf << " " << precision;
        }
}

TEST(FloatToStrGeneral, DefaultOverloadUsesProcessSeparator) {
    {
        TScopedDecimalSeparator sep(',');
        EXPECT_EQ(FloatToStrGeneral(2.5L), "2,5");
        EXPECT_EQ(FloatToStrGeneral(2.5e-9L), "2,5E-9");
    }
    TScopedDecimalSeparator sep('.');
    EXPECT_EQ(FloatToStrGeneral(2.5L), "2.5");
}

TEST(FloatToStrGeneral, NonFiniteValuesAreNamed) {
    EXPECT_EQ(FloatToStrGeneral(std::numeric_limits<long double>::infinity(), '.'), "INF");
    EXPECT_EQ(FloatToStrGeneral(-std::numeric_limits<long double>::infinity(), '.'), "-INF");
    EXPECT_EQ(FloatToStrGeneral(std::numeric_limits<long double>::quiet_NaN(), '.'), "NAN");
}

TEST(DecimalSeparator, ScopedOverrideRestoresThePreviousOne) {
    const char original = DecimalSeparator();
    {
        TScopedDecimalSeparator outer(',');
        EXPECT_EQ(DecimalSeparator(), ',');
        {
            TScopedDecimalSeparator inner('.');
            EXPECT_EQ(DecimalSeparator(), '.');
        }
        EXPECT_EQ(DecimalSeparator(), ',');
    }
    EXPECT_EQ(DecimalSeparator(), original);
}

struct TParseCase {
    const char* text;
    char sep;
    bool ok;
    long double value;
};

TEST(StrToFloat, StrictGrammar) {
    const std::vector<TParseCase> cases = {
        {"1.5", '.', true, 1.5L},
        {"1,5", ',', true, 1.5L},
        {"  1.5  ", '.', true, 1.5L},
        {"+2", '.', true, 2.0L},
        {"-2.25", '.', true, -2.25L},
        {".5", '.', true, 0.5L},
        {"5.", '.', true, 5.0L},
        {"0.1", '.', true, 0.1L},
        {"1e3", '.', true, 1000.0L},
        {"1E+3", '.', true, 1000.0L},
        {"-1,5e-3", ',', true, -0.0015L},
        {"0000000000000000000000000000001", '.', true, 1.0L},
        {"1e400", '.', true, 1e400L},  // fits the extended range
        {"1e-99999", '.', true, 0.0L}, // underflow is zero, not an error
        {"0e99999", '.', true, 0.0L},
        {"", '.', false, 0},
        {"   ", '.', false, 0},
        {".", '.', false, 0},
        {"-", '.', false, 0},
        {"+", '.', false, 0},
        {"1e", '.', false, 0},
        {"1e+", '.', false, 0},
        {"e5", '.', false, 0},
        {"1,2,3", ',', false, 0},
        {"1..5", '.', false, 0},
        {"1.5", ',', false, 0}, // the other separator is not a decimal sign here
        {"1,5", '.', false, 0},
        {"abc", '.', false, 0},
        {"1 5", '.', false, 0},
        {"--1", '.', false, 0},
        {"1.5x", '.', false, 0},
        {"0x10", '.', false, 0},
        {"inf", '.', false, 0},
        {"nan", '.', false, 0},
        {"1e99999", '.', false, 0}, // overflow
        {"-1e99999", '.', false, 0},
        {"1.2e4932", '.', false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text [") + c.text + "] separator '" + c.sep + "'");
        long double v = -7;
        EXPECT_EQ(TryStrToFloat(c.text, c.sep, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
            EXPECT_EQ(StrToFloat(c.text, c.sep), c.value);
        } else {
            EXPECT_THROW(StrToFloat(c.text, c.sep), EConvertError);
        }
    }
    // A text longer than any number is refused without being converted; a long one still reads.
    long double v = 0;
    EXPECT_TRUE(TryStrToFloat(std::string(4000, '0') + "1", '.', v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(TryStrToFloat(std::string(5000, '9'), '.', v));
    EXPECT_THROW(StrToFloatLoose(std::string(5000, '9')), EConvertError);
}

TEST(StrToFloat, ErrorCarriesTheOffendingText) {
    try {
        StrToFloat("12a", '.');
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Text, "12a");
        EXPECT_NE(std::string(e.what()).find("'12a'"), std::string::npos) << e.what();
    }
}

TEST(StrToFloat, DefaultOverloadUsesProcessSeparator) {
    TScopedDecimalSeparator sep(',');
    EXPECT_EQ(StrToFloat("2,5"), 2.5L);
    EXPECT_THROW(StrToFloat("2.5"), EConvertError);
}

struct TFixedCase {
    double value; // the pages pass doubles: the rounding cases depend on the double's exact value
    int decimals;
    const char* expected;
};

TEST(FmtFixed, ShortestFixedTextWithComma) {
    const std::vector<TFixedCase> cases = {
        {0.0, 2, "0,00"},
        {2.5, 2, "2,50"},
        {-1.5, 4, "-1,5000"},
        {1.0, 5, "1,00000"},
        {0.125, 2, "0,13"}, // exact tie: away from zero
        {-0.125, 2, "-0,13"},
        {0.005, 2, "0,01"},
        {2.675, 2, "2,67"}, // the double lies just below the tie
        {0.999, 2, "1,00"},
        {9.99995, 4, "10,0000"}, // carry into a new integer digit
        {99.995, 2, "100,00"},   // double 99.9950000000000045...
        {0.006, 2, "0,01"},      // first shown digit appears only by rounding
        {0.0009, 2, "0,00"},
        {1e-300L, 5, "0,00000"},
        {0.00001, 5, "0,00001"},
        {1234.56789, 4, "1234,5679"},
        {-1234.56789, 2, "-1234,57"},
        {99999999999.99, 4, "99999999999,9900"}, // 15 significant digits: still fixed
        // Past 15 significant digits a double shows noise: the general form, with a comma.
        {123456789012.3456, 4, "123456789012,346"},
        {123456789012345.67, 2, "123456789012346"},
        {9007199254740992.0, 2, "9,00719925474099E15"},
        {1e17, 4, "1E17"},
        {-2.5e300, 4, "-2,5E300"},
        {99999999999.99999, 4, "100000000000"}, // the rounding adds the sixteenth digit
        // A value that rounds to zero shows no sign.
        {-0.004, 2, "0,00"},
        {-0.00004, 4, "0,0000"},
        {-0.000004, 5, "0,00000"},
        {-0.0, 2, "0,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FmtFixed(c.value, c.decimals), c.expected)
            << "value " << static_cast<double>(c.value) << ", decimals " << c.decimals;
}

TEST(FmtFixed, NamedVariantsAndSeparatorIndependence) {
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep);
        EXPECT_EQ(FmtFixed2(3.14159), "3,14");
        EXPECT_EQ(FmtFixed4(3.14159), "3,1416");
        EXPECT_EQ(FmtFixed5(3.14159), "3,14159");
        EXPECT_EQ(FmtFixed4(-2.0 / 3), "-0,6667");
    }
}

// Non-finite values never reach a shown result, but if one does it is named, not garbled.
TEST(FmtFixed, NonFiniteValuesAreNamed) {
    EXPECT_EQ(FmtFixed2(std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(FmtFixed4(-std::numeric_limits<long double>::infinity()), "-INF");
    EXPECT_EQ(FmtFixed5(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

struct TLooseCase {
    const char* text;
    double value;
};

TEST(StrToFloatLoose, AcceptsEitherSeparatorAndLeadingBlanks) {
    const std::vector<TLooseCase> cases = {
        {"1,5", 1.5}, {"1.5", 1.5},     {" 2.5", 2.5},    {"\t 2,5", 2.5}, {"2.5 ", 2.5}, {"", 0.0},
        {"   ", 0.0}, {"-3,25", -3.25}, {"1,5e2", 150.0}, {"1e-2", 0.01},  {"0,1", 0.1},  {",5", 0.5},
    };
    for (char sep : {'.', ','}) {
        TScopedDecimalSeparator scoped(sep); // the process separator plays no part
        for (const auto& c : cases) EXPECT_EQ(StrToFloatLoose(c.text), c.value) << "[" << c.text << "]";
    }
}

TEST(StrToFloatLoose, RejectsTextThatIsNotANumber) {
    for (const char* text : {"abc", "1,2,3", "1.2.3", "1,5.3", "1 5", "-", "1e", "5 kg"}) {
        SCOPED_TRACE(std::string("[") + text + "]");
        try {
            StrToFloatLoose(text);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Text, text);
        }
    }
    EXPECT_THROW(StrToFloatLoose("1e400"), EZeltaError); // past the double range
}

TEST(EditNumber, LoneMinusCountsAsZero) {
    EXPECT_EQ(EditNumber("-"), 0.0);
    EXPECT_EQ(EditNumber(" - "), 0.0);
    EXPECT_EQ(EditNumber(""), 0.0);
    EXPECT_EQ(EditNumber("-1,5"), -1.5);
    EXPECT_EQ(EditNumber(" 7.25"), 7.25);
    EXPECT_THROW(EditNumber("--"), EConvertError);
    EXPECT_THROW(EditNumber("- 1"), EConvertError);
    EXPECT_THROW(EditNumber("1.2.3"), EConvertError);
}

TEST(NormalizeSeparators, FirstCommaAndFirstPointOnly) {
    struct TCase {
        const char* text;
        char sep;
        const char* expected;
    };
    const std::vector<TCase> cases = {
        {"1,5", '.', "1.5"},     {"1.5", ',', "1,5"},     {"1,5", ',', "1,5"},
        {"15", '.', "15"},       {"1,2,3", '.', "1.2,3"}, {"1.2.3", ',', "1,2.3"},
        {"1.5,3", '.', "1.5.3"}, {"1,5.3", ',', "1,5,3"}, {"", '.', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeSeparators(c.text, c.sep), c.expected) << c.text << " with '" << c.sep << "'";
}

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    struct TCase {
        long double value;
        std::int64_t expected;
    };
    const std::vector<TCase> cases = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {3.5L, 4},
        {-0.5L, 0},
        {-1.5L, -2},
        {-2.5L, -2},
        {-3.5L, -4},
        {2.4999L, 2},
        {2.5001L, 3},
        {-2.6L, -3},
        {7.0L, 7},
        {9223372036854775807.0L, kMax},
        {9223372036854775806.5L, 9223372036854775806},
        {4503599627370497.5L, 4503599627370498}, // ties a double cannot hold
        {9007199254740993.5L, 9007199254740994},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value, "ROUND"), c.expected) << Exact(c.value);
}

// -2^63 is the smallest 64-bit integer; the second value is a tie whose even neighbour is -2^63.
TEST(RoundHalfEven, LowerBoundIsInRange) {
    for (long double v : {-9223372036854775808.0L, -9223372036854775807.5L}) {
        try {
            EXPECT_EQ(RoundHalfEven(v, "ROUND"), kMin) << Exact(v);
        } catch (const EMathError& e) {
            ADD_FAILURE() << "value " << Exact(v) << " threw: " << Cp1251ToUtf8(e.what());
        }
    }
}

TEST(RoundHalfEven, OutsideTheInt64RangeIsAnInvalidOperation) {
    for (long double v :
         {9223372036854775807.5L, 9223372036854775808.0L, -9223372036854775809.0L, 1e19L, -1e30L,
          std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::quiet_NaN()}) {
        try {
            RoundHalfEven(v, "ROUND");
            ADD_FAILURE() << "no error for " << Exact(v);
        } catch (const EInvalidOp& e) {
            EXPECT_EQ(e.Operation, "ROUND");
        }
    }
}

TEST(TruncToInt64, TowardZeroWithinTheInt64Range) {
    struct TCase {
        long double value;
        std::int64_t expected;
    };
    const std::vector<TCase> cases = {
        {2.9L, 2},
        {-2.9L, -2},
        {0.99L, 0},
        {-0.99L, 0},
        {9223372036854775807.5L, kMax},
        {-9223372036854775808.0L, kMin},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncToInt64(c.value, "TRUNC"), c.expected) << Exact(c.value);

    for (long double v :
         {9223372036854775808.0L, -9223372036854775809.0L, 1e25L,
          std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::quiet_NaN()}) {
        try {
            TruncToInt64(v, "TRUNC");
            ADD_FAILURE() << "no error for " << Exact(v);
        } catch (const EInvalidOp& e) {
            EXPECT_EQ(e.Operation, "TRUNC");
        }
    }
}

} // namespace
} // namespace zc

namespace zc {
namespace {

// Below the normal range the shortest digits that read back are not the 15-digit rounding.
TEST(FloatToStrGeneral, SubnormalValuesAreRoundedFromTheirExactValue) {
    EXPECT_EQ(FloatToStrGeneral(5e-324, '.'), "4.94065645841247E-324");
    EXPECT_EQ(FloatToStrGeneral(1e-310, '.'), "9.99999999999997E-311");
    EXPECT_EQ(FloatToStrGeneral(-1e-310, ','), "-9,99999999999997E-311");
}

} // namespace
} // namespace zc
