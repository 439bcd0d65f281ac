// The expression language: tokens, priorities, value kinds, errors and the built-in functions.
#include "CalcTestUtil.h"
#include "common/Errors.h"
#include "common/Numbers.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

using test::Calc;

// Pairs an expression with the answer Calc must give: "=value", "='text'", "!message" or "(none)".
struct TCase {
    const char* expr;
    const char* expected;
};

// Runs every case with the same number base and angle unit. A failure names its expression.
void RunTable(const std::vector<TCase>& cases, std::uint8_t base, std::uint8_t angle) {
    for (const auto& c : cases) EXPECT_EQ(Calc(c.expr, base, angle), c.expected) << "expression: " << c.expr;
}

TEST(Engine, PrioritiesAndPrefixOperators) {
    TScopedDecimalSeparator sep('.');
    RunTable(
        {
            {"2^3^2", "=64"},     {"-2^2", "=-4"},      {"2*(-3)", "=-6"},   {"1+2*3", "=7"},
            {"(1+2)*3", "=9"},    {"2*7 DIV 2", "=6"}, // DIV binds tighter than "*"
            {"10-4-3", "=3"},                          // left grouping
            {"12/3/2", "=2"},     {"-2+5", "=3"},      // (-2)+5
            {"NOT 1 = 1", "=-2"},                      // NOT (1=1)
            {"NOT 0", "=-1"},     {"1 < 2", "=1"},      {"2 <> 2", "=0"},    {"3 >= 3", "=1"},
            {"1+1 = 2", "=1"},    {"0^(-1)", "=0"},     {"(-2)^3", "=-8"},   {"2^0.5", "=1.4142135623731"},
            {"7 DIV 2", "=3"},    {"-7 MOD 2", "=-1"},  {"5.9 AND 3", "=1"}, {"6 OR 3", "=7"},
            {"6 xor 3", "=5"},    {"5 м + 2 кг", "=7"},
        },
        2, 1);
}

// A minus is accepted only where an operand may start, so "2*-3" is refused while "2*(-3)" works.
// A tab inside an expression is a syntax error, although a tab alone is nothing to calculate. A
// bracket holding only Cyrillic words gives "*" no operand, as the cases in NothingToCalculate
// also show. A 19-digit number is over the 18-digit limit.
TEST(Engine, ParseErrors) {
    TScopedDecimalSeparator sep('.');
    RunTable(
        {
            {"2*-3", "!(Строка 0) неверное положение унарной операции \"-\""},
            {"0^-1", "!(Строка 0) неверное положение унарной операции \"-\""},
            {"2+", "!(Строка 0) требуется идентификатор либо значение"},
            {"2**3", "!(Строка 0) неверное положение \"*\""},
            {"--3", "!(Строка 0) неверное положение \"-\""},
            {"-", "!(Строка 0) неверное положение \"\""},
            {"1+;", "!(Строка 0) Неверное положение символа \";\""},
            {"1 2", "!(Строка 0) ошибка синтаксиса"},
            {"(1;2)", "!(Строка 0) ошибка синтаксиса"},
            {"'abc", "!(Строка 0) Не закрыта кавычка"},
            {"(1", "!(Строка 0) неверная расстановка скобок"},
            {"1)", "!(Строка 0) неверная расстановка скобок"},
            {"SIN 1", "!(Строка 0) требуется скобка после \"SIN\""},
            {"SIN(1;2)", "!(Строка 0) требуется \")\""},
            {"LOG(2)", "!(Строка 0) требуется \";\""},
            {"1\t+1", "!(Строка 0) ошибка синтаксиса"},
            {"x*(коэффициент)", "!(Строка 0) требуется идентификатор либо значение"},
            {"1234567890123456789", "!(Строка 0) число превышает максимально возможные 18 знаков"},
            {"1e", "!(Строка 0) неверная запись числа \"1e\""},
            {"1.2.3", "!(Строка 0) ошибка синтаксиса"},
        },
        2, 1);
}

// Each of these texts fails to parse with an empty ErrorText, which Calc reports as "(none)". This
// includes an empty function call and a sum with empty brackets.
TEST(Engine, NothingToCalculate) {
    for (const char* text : {"", "   ", "\t", "()", "SIN()", "1+()", "(коэффициент запаса)"})
        EXPECT_EQ(Calc(text), "(none)") << text;
}

// A huge power gives a general calculation error, while multiplying or dividing past the range
// names the operator. 1e19 is outside the integer range, so AND refuses it. -2147483648 DIV -1
// fails already at the parse, because of the minus after DIV. Written with brackets, that integer
// minimum divided by -1 overflows DIV, while MOD gives 0.
TEST(Engine, EvaluationErrorsAndFaults) {
    TScopedDecimalSeparator sep('.');
    RunTable(
        {
            {"1/0", "!(Строка 0) Деление на ноль"},
            {"1 DIV 0", "!(Строка 0) Деление на ноль"},
            {"1 MOD 0", "!(Строка 0) Деление на ноль"},
            {"0^0", "!(Строка 0) неопределенность 0 в степени 0"},
            {"(-8)^(1/3)", "!(Строка 0) отрицательное число в дробной степени"},
            {"10^400", "!(Строка 0) Ошибка вычислений"},
            {"'ab'*2", "!(Строка 0) Операция \"*\" не допустима для строковых значений"},
            {"-'ab'", "!(Строка 0) Унарная операция для строкового значения"},
            {"EXP(1000)", "!(Строка 0) переполнение при вычислении \"EXP\""},
            {"1e308*10", "!(Строка 0) переполнение при вычислении \"*\""},
            {"1e300/1e-300", "!(Строка 0) переполнение при вычислении \"/\""},
            {"1e19 AND 1", "!(Строка 0) недопустимая операция при вычислении \"AND\""},
            {"-2147483648 DIV -1", "!(Строка 0) неверное положение унарной операции \"-\""},
            {"(-2147483647-1) DIV (-1)", "!(Строка 0) переполнение при вычислении \"DIV\""},
            {"(-2147483647-1) MOD (-1)", "=0"},
            {"TRUNC(1e30)", "!(Строка 0) недопустимая операция при вычислении \"TRUNC\""},
            {"ROUND(1e300;2)", "!(Строка 0) недопустимая операция при вычислении \"ROUND\""},
            {"unknown_var", "=0"}, // registered by the parse, so it exists with no value
        },
        2, 1);
}

// A doubled quote inside a string stands for one quote. Adding a number to a string joins them as
// text, with the number in its displayed form. String comparison goes by bytes, so 'b' > 'B'. LEN
// of 12.5 counts the four characters of "12.5". POS and COPY count from 1, and POS gives 0 when
// nothing is found. COPY treats start 0 as 1 and cuts a count that runs past the end. A parameter
// error quotes the name as it was typed. IF accepts a string that reads as a number.
TEST(Engine, StringsAndKinds) {
    TScopedDecimalSeparator sep('.');
    RunTable(
        {
            {"'it''s'", "='it's'"},
            {"'ab'+1", "='ab1'"},
            {"1.5+'x'", "='1.5x'"},
            {"'abc'<'abd'", "=1"},
            {"'b'>'B'", "=1"}, // bytes, case-sensitive
            {"'a;b)'", "='a;b)'"},
            {"LEN('a;b)')", "=4"},
            {"LEN(12.5)", "=4"},
            {"POS('b';'abc')", "=2"},
            {"POS('z';'abc')", "=0"},
            {"COPY('abcdef';2;3)", "='bcd'"},
            {"COPY('abcdef';0;2)", "='ab'"},
            {"COPY('abcdef';5;10)", "='ef'"},
            {"COPY('abc';'1';2)", "!(Строка 0) Неверный тип параметра функции \"COPY\""},
            {"UPPER('абвё')", "='АБВЁ'"},
            {"SIN('a')", "!(Строка 0) Неверный тип параметра функции \"SIN\""},
            {"sin('a')", "!(Строка 0) Неверный тип параметра функции \"sin\""},
            {"IF('1';2;3)", "=2"},
            {"IF('x';2;3)", "!(Строка 0) Неверный тип параметра функции \"IF\""},
        },
        2, 1);
}

TEST(Engine, BuiltInFunctions) {
    TScopedDecimalSeparator sep('.');
    const std::uint8_t grads = 0, radians = 1, degrees = 2;
    RunTable({{"COS(60)", "=0.5"},
              {"ARCSIN(1)", "=90"},
              {"ARCCOS(0.5)", "=60"},
              {"ARCTAN(1)", "=45"},
              {"SIN(30)", "=0.5"}},
             2, degrees);
    EXPECT_EQ(Calc("ARCSIN(1)", 2, grads), "=100");
    EXPECT_EQ(Calc("SIN(100)", 2, grads), "=1");
    EXPECT_EQ(Calc("ARCSIN(1)", 2, radians), "=1.5707963267949");
    EXPECT_NE(Calc("TAN(90)", 2, degrees).substr(0, 1), "!"); // cos of the converted angle is not exactly 0
    RunTable(
        {
            {"ARCCOS(1.0000001)", "!(Строка 0) аргумент arccos вне допустимых пределах"},
            {"ARCSIN(-2)", "!(Строка 0) аргумент arcsin вне допустимых пределах"},
            {"LN(0)", "!(Строка 0) аргумент ln меньше или равен нулю"},
            {"LG(-1)", "!(Строка 0) аргумент lg меньше или равен нулю"},
            {"LOG(1;5)", "!(Строка 0) аргумент N функции log равен единице"},
            {"LOG(2;0)", "!(Строка 0) аргумент X функции log меньше или равен нулю"},
            {"LOG(1;0)", "!(Строка 0) аргумент X функции log меньше или равен нулю"},
            {"LOG(-2;4)", "!(Строка 0) аргумент log меньше или равен нулю"},
            {"LOG(2;'a')", "!(Строка 0) Неверный тип параметра функции \"LOG\""},
            {"LOG(2;8)", "=3"},
            {"LN(EXP(2))", "=2"},
            {"LG(1000)", "=3"},
            {"EXP(1)", "=2.71828182845905"},
            {"INT(-2.7)", "=-2"},
            {"FRAC(-2.5)", "=-0.5"},
            {"TRUNC(2.9)", "=2"},
            {"ABS(-3.5)", "=3.5"},
            {"ROUND(2.5;0)", "=2"},
            {"ROUND(3.5;0)", "=4"},
            {"ROUND(567.8;-2)", "=600"},
            {"ROUND(2.675;2)", "=2.67"},
            {"ROUND(1;'a')", "!(Строка 0) Неверный тип параметра функции ROUND"},
            {"IF(0;1/0;5)", "=5"},
            {"IF(1<2;'да';'нет')", "='да'"},
            {"PI", "=3.14159265358979"},
            {"pi*2", "=6.28318530717958"},
        },
        2, radians);
}

// The base indices are 0 binary, 1 octal, 2 decimal and 3 hexadecimal. A hexadecimal number must
// start with a digit. -1 is shown as its 64-bit two's complement. The digit 2 is refused in
// binary. PI is not an integer, so it cannot be written in hexadecimal, and the error quotes its
// decimal form. Strings are not affected by the base.
TEST(Engine, NumberBases) {
    const std::uint8_t bin = 0, oct = 1, hex = 3;
    EXPECT_EQ(Calc("0FF", hex), "=FF");
    EXPECT_EQ(Calc("0FF+1", hex), "=100");
    EXPECT_EQ(Calc("FF", hex), "=0"); // a variable
    EXPECT_EQ(Calc("-1", hex), "=FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Calc("101+1", bin), "=110");
    EXPECT_EQ(Calc("12", bin), "!(Строка 0) значение \"12\" некорректно в данной системе исчисления");
    EXPECT_EQ(Calc("17+1", oct), "=20");
    EXPECT_EQ(Calc("0", hex), "=0");
    EXPECT_EQ(Calc("PI", hex),
              "!(Строка 0) значение \"3.14159265358979\" некорректно в данной системе исчисления");
    EXPECT_EQ(Calc("'a'", hex), "='a'");
    // A value outside the 64-bit range cannot be written in these bases.
    TZtCalculator calc;
    calc.NumberBase = hex;
    // FormatValue throws EInvalidOp for a value beyond the 64-bit range, rather than returning an
    // error.
    EXPECT_THROW(calc.FormatValue(TZtValue::FromNumber(1e30)), EInvalidOp);
}

// Input takes either '.' or ',' as the decimal point, whichever separator is set. Output uses the
// current one. Very large and very small values use an upper-case E. 0.1+0.2 shows 0,3 because of
// the 15-digit rounding. "1,2,3" is an invalid number under both separators, while "1.2.3" is a
// syntax error (see ParseErrors).
TEST(Engine, DecimalSeparatorAndTextForm) {
    for (char s : {'.', ','}) {
        TScopedDecimalSeparator sep(s);
        const std::string d(1, s);
        EXPECT_EQ(Calc("1.5+1"), "=2" + d + "5");
        EXPECT_EQ(Calc("1,5+1"), "=2" + d + "5");
        EXPECT_EQ(Calc("PI"), "=3" + d + "14159265358979");
        EXPECT_EQ(Calc("1e20"), "=1E20");
        EXPECT_EQ(Calc("1.5e-7"), "=1" + d + "5E-7");
        EXPECT_EQ(Calc("0.1+0.2"), "=0" + d + "3");
        EXPECT_EQ(Calc("LEN(12.5)"), "=4");
        EXPECT_EQ(Calc("1,2,3"), "!(Строка 0) неверная запись числа \"1,2,3\"");
    }
}

TEST(Engine, VariablesAreSortedAndCaseInsensitive) {
    TZtCalculator calc;
    TZtTreePtr tree;
    // The parse registers each variable once, ignoring case. The first spelling is kept ("Alpha",
    // not "ALPHA"), and the list is sorted without regard to case.
    ASSERT_TRUE(calc.Parse("zeta + Alpha*beta + ALPHA", nullptr, tree));
    ASSERT_EQ(calc.Variables.Count(), 3);
    EXPECT_EQ(calc.Variables.Item(0).Name, "Alpha");
    EXPECT_EQ(calc.Variables.Item(1).Name, "beta");
    EXPECT_EQ(calc.Variables.Item(2).Name, "zeta");
    calc.Variables.FindOrAdd("ALPHA").Value = TZtValue::FromNumber(2);
    calc.Variables.FindOrAdd("Beta").Value = TZtValue::FromNumber(3);
    TZtValue v;
    // Lookups in another case reach the same entries. zeta has no value, so 0 + 2*3 + 2 = 8.
    ASSERT_TRUE(calc.EvaluateTree(*tree, v));
    EXPECT_EQ(v.AsExtended(), 8);
}

TEST(Engine, UserFunctions) {
    TScopedDecimalSeparator sep('.');
    TZtCalculator calc;
    calc.NumberBase = 2;
    calc.AngleUnit = 2;
    // Parameters match the body without regard to case (X against x). AngleUnit 2 makes DEG(30) a
    // sine in degrees.
    test::AddUserFunction(calc, "SQR", "X", "x*x");
    test::AddUserFunction(calc, "HYP", "A;B", "(SQR(a)+SQR(b))^0.5");
    test::AddUserFunction(calc, "SELF", "X", "self(x)+1");
    test::AddUserFunction(calc, "PING", "X", "pong(x)");
    test::AddUserFunction(calc, "PONG", "X", "ping(x)");
    test::AddUserFunction(calc, "FIVE", "", "2+3");
    test::AddUserFunction(calc, "ONLYX", "X", "x+y");
    test::AddUserFunction(calc, "DEG", "X", "SIN(x)");
    test::AddUserFunction(calc, "EMPTY", "X", "");
    test::AddUserFunction(calc, "BAD", "X", "x+");
    test::AddUserFunction(calc, "SIN", "X", "42"); // a built-in's name: discarded
    EXPECT_EQ(Calc(calc, "SQR(3)"), "=9");
    EXPECT_EQ(Calc(calc, "sqr(SQR(2))"), "=16"); // nested, not recursive
    EXPECT_EQ(Calc(calc, "HYP(3;4)"), "=5");
    EXPECT_EQ(Calc(calc, "FIVE*2"), "=10");
    // y is not a parameter of ONLYX, so the body sees it as 0 and ONLYX(1) = 1+0.
    EXPECT_EQ(Calc(calc, "ONLYX(1)"), "=1");  // the body sees only its parameters
    EXPECT_EQ(Calc(calc, "DEG(30)"), "=0.5"); // the caller's angle unit
    EXPECT_EQ(Calc(calc, "SIN(90)"), "=1");
    // Recursion, direct or through another function, is refused when the call runs. The message
    // uses the name as it is written in the body that makes the call. After every failure,
    // CallStack and EvaluationDepth are back to empty and zero.
    EXPECT_EQ(Calc(calc, "Self(1)"), "!(Строка 0) рекурсивный вызов функции self");
    EXPECT_EQ(Calc(calc, "PING(1)"), "!(Строка 0) рекурсивный вызов функции ping");
    EXPECT_EQ(Calc(calc, "EMPTY(1)"), "!(Строка 0) EMPTY: неверное определение функции");
    EXPECT_EQ(Calc(calc, "BAD(1)"), "!(Строка 0) требуется идентификатор либо значение");
    EXPECT_EQ(Calc(calc, "SQR(1/0)"), "!(Строка 0) Деление на ноль");
    EXPECT_TRUE(calc.CallStack.empty());
    EXPECT_EQ(Calc(calc, "SQR(4)"), "=16"); // a failed argument leaves the next call sound
    EXPECT_EQ(Calc(calc, "SQR(EXP(1000))"), "!(Строка 0) переполнение при вычислении \"EXP\"");
    EXPECT_TRUE(calc.CallStack.empty());
    EXPECT_EQ(calc.EvaluationDepth, 0);
    // A removed function fails with its definition error.
    TZtTreePtr tree;
    // The tree is parsed while SQR exists. Removing SQR afterwards still makes this tree fail at
    // evaluation with SQR's definition error.
    ASSERT_TRUE(calc.Parse("SQR(2)", nullptr, tree));
    calc.Functions.Remove("SQR");
    TZtValue v;
    EXPECT_FALSE(calc.EvaluateTree(*tree, v));
    EXPECT_EQ(Cp1251ToUtf8(calc.ErrorText), "(Строка 0) SQR: неверное определение функции");
}

TEST(Engine, HostileInputEndsWithAnError) {
    // 100000 nested brackets end with a nesting error. The chain of about 500000 "+1" terms is
    // checked only by the start of its message.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_EQ(Calc(deep), "!(Строка 0) слишком глубокая вложенность скобок");
    std::string chain = "1";
    while (chain.size() < 1000000) chain += "+1";
    EXPECT_EQ(Calc(chain).rfind("!(Строка 0) выражение слишком длинное", 0), 0u);
    std::string nested;
    for (int i = 0; i < 150; ++i) nested += "SIN(";
    nested += "0" + std::string(150, ')');
    // 150 nested SIN calls stay within the limits and evaluate to SIN(0) = 0.
    EXPECT_EQ(Calc(nested), "=0");
    // Many user functions calling each other in a chain stop at the evaluation limit.
    TZtCalculator calc;
    // Each F calls the next one, so the chain is deeper than the evaluation limit allows. F2100 is
    // never defined, and the limit stops the chain first.
    for (int i = 0; i < 2100; ++i)
        test::AddUserFunction(calc, "F" + std::to_string(i), "X", "F" + std::to_string(i + 1) + "(x)+1");
    EXPECT_EQ(Calc(calc, "F0(1)"), "!(Строка 0) слишком глубокая вложенность вычислений");
    EXPECT_EQ(calc.EvaluationDepth, 0);
    EXPECT_TRUE(calc.CallStack.empty());
}

TEST(Engine, EvaluateWithX) {
    // X is bound to the given number, and both '.' and ',' are accepted. 100*1.8+32 = 212. An
    // empty text, a parse error or an overflow each give 0 instead of an error.
    EXPECT_DOUBLE_EQ(EvaluateWithX("X*1.8+32", 100).AsExtended(), 212);
    EXPECT_DOUBLE_EQ(EvaluateWithX("x-273,15", 300).AsExtended(), 300 - 273.15);
    EXPECT_EQ(EvaluateWithX("", 1).AsExtended(), 0);
    EXPECT_EQ(EvaluateWithX("X+", 1).AsExtended(), 0);
    EXPECT_EQ(EvaluateWithX("EXP(X)", 1e6).AsExtended(), 0);
}

} // namespace
} // namespace zc
