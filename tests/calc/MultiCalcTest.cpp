// Documents of formula lines: comments, continuations, assignments, result markers and the write-back.
#include "CalcTestUtil.h"
#include "common/Numbers.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

// Converts UTF-8 literals to code page 1251, the encoding every document line is held in, so the
// tests can be written in readable text.
std::vector<std::string> Lines(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    for (const char* l : utf8) out.push_back(Utf8To1251(l));
    return out;
}

// Converts lines back to UTF-8 so that results can be compared with readable literals and shown
// readably when a check fails.
std::vector<std::string> Utf8(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(Cp1251ToUtf8(l));
    return out;
}

// One page: the engine, its multi-calc, the inputs and the lines all outlive a single Run, so a
// later Run reuses the same engine and the variables it has gathered.
struct TDoc {
    TZtCalculator engine;
    // Members are built in the order they are declared, so engine must stay above multi, which is
    // handed engine when it is built.
    TZtMultiCalc multi{engine};
    TZtVarList inputs;
    std::vector<std::string> lines;
    TZtCalcOutcome outcome;

    // Sets the number base and angle unit on the engine before the recompute, because Recompute
    // reads them; the outcome is kept for Error and Result.
    TDoc& Run(std::initializer_list<const char*> utf8, std::uint8_t base = 2) {
        lines = Lines(utf8);
        engine.NumberBase = base;
        engine.AngleUnit = 1;
        outcome = multi.Recompute(lines, inputs);
        return *this;
    }
    std::vector<std::string> Text() const { return Utf8(lines); }
    std::string Error() const { return Cp1251ToUtf8(outcome.ErrorText); }
    std::string Result() const { return Cp1251ToUtf8(outcome.ResultText); }
};

using V = std::vector<std::string>;

TEST(MultiCalc, WriteBackKeepsUnitsAndComments) {
    TScopedDecimalSeparator sep('.');
    TDoc d;
    // Each line ending in "=" gets its old result replaced by the new one followed by a blank,
    // while text after "//" is kept; "=" and "//" inside quotes are part of the string.
    d.Run({"2+3 =", "2+3 = / кг", "2*3 = / ", "a := 1", "b := 2", "a+b = 3 // a=1",
           "c := 'it''s // x' = // note", "s := 'a=b' =", "x := 10 = 99 / м/с // скорость"});
    const V expected{"2+3 =5 ",
                     "2+3 =5 / кг",
                     "2*3 =6 / ", // blanks typed behind a unit's "/" stay while the unit is typed
                     "a := 1",
                     "b := 2",
                     "a+b =3 // a=1",
                     "c := 'it''s // x' ='it''s // x' // note",
                     "s := 'a=b' ='a=b' ",
                     "x := 10 =10 // скорость"};
    EXPECT_EQ(d.Text(), expected);
    EXPECT_EQ(d.Error(), "");
    EXPECT_EQ(d.Result(), "10");
    // A second pass leaves everything as it is.
    std::vector<std::string> again = d.lines;
    d.multi.Recompute(again, d.inputs);
    EXPECT_EQ(again, d.lines);
}

TEST(MultiCalc, AssignmentsFeedLaterLines) {
    TScopedDecimalSeparator sep(',');
    TDoc d;
    d.inputs.FindOrAdd("x").Value = TZtValue::FromNumber(7);
    d.inputs.FindOrAdd("later").Value = TZtValue::FromNumber(100);
    // Lines run in order: y sees the input x = 7 before "x := 1" replaces it, and u sees the input
    // later = 100 until "later := 5" runs; z is 1 * 2,5 = 2,5.
    d.Run({"y := x =", "x := 1", "z := x*2,5 =", "x := 2", "w := x =", "u := later =", "later := 5",
           "t := later ="});
    EXPECT_EQ(d.Text(), (V{"y := x =7 ", "x := 1", "z := x*2,5 =2,5 ", "x := 2", "w := x =2 ",
                           "u := later =100 ", "later := 5", "t := later =5 "}));
    EXPECT_TRUE(d.engine.Variables.Find("z")->IsAssigned);
    EXPECT_FALSE(d.engine.Variables.Find("t")->IsAssigned == false);
}

TEST(MultiCalc, LinesWithoutAnythingToCalculate) {
    TDoc d;
    // "x :=" still creates x as assigned with an empty value, and Result is 5 from the last line
    // even though that line has no "=".
    d.Run({"", "   ", "// только комментарий", "x :=", "y := () =", "z := 5 // пять"});
    EXPECT_EQ(d.Error(), "");
    EXPECT_EQ(d.Text()[4], "y := () ="); // no tree: nothing is written back
    ASSERT_NE(d.engine.Variables.Find("x"), nullptr);
    EXPECT_TRUE(d.engine.Variables.Find("x")->IsAssigned);
    EXPECT_TRUE(d.engine.Variables.Find("x")->Value.IsEmpty());
    EXPECT_EQ(d.Result(), "5");
}

TEST(MultiCalc, ParseErrorsStopEvaluation) {
    TDoc d;
    d.Run({"a := 1 =", "b := a <= 2 =", "c := (1", "d := 2 ="});
    EXPECT_EQ(d.Error(), "(Строка 2) требуется идентификатор либо значение"); // "<=" cut at its "="
    EXPECT_EQ(d.outcome.ErrorLine, 2);
    EXPECT_TRUE(d.outcome.ParseFailed);
    EXPECT_EQ(d.Text()[0], "a := 1 ="); // nothing evaluated, nothing written
    EXPECT_EQ(d.Result(), "");
    EXPECT_EQ(d.multi.Count(), 4);
    // Inside brackets a comparison works.
    d.Run({"a := 1", "IF((a<=2);10;20) ="});
    EXPECT_EQ(d.Text()[1], "IF((a<=2);10;20) =10 ");
}

TEST(MultiCalc, NameErrorsStopThePass) {
    TDoc d;
    // The pass stops at a bad name, so Count is the number of items read up to and including it: 2
    // here, and 1 when the first line is bad.
    d.Run({"x := 1", " := 5", "y := 2"});
    EXPECT_EQ(d.Error(), "Ожидается имя переменной");
    EXPECT_EQ(d.outcome.ErrorLine, 2);
    EXPECT_EQ(d.multi.Count(), 2);
    d.Run({"1x := 5", "y := 2"});
    EXPECT_EQ(d.Error(), "Не допустимое имя переменной");
    EXPECT_EQ(d.multi.Count(), 1);
    d.Run({"длина := 5"});
    EXPECT_EQ(d.Error(), "Не допустимое имя переменной");
}

TEST(MultiCalc, EvaluationErrorsLeaveOtherLinesEvaluated) {
    TScopedDecimalSeparator sep('.');
    TDoc d;
    // The first failure gives the outcome's text and line, but every line is still evaluated; the
    // failed lines keep their old text, and ErrorCount counts both of them.
    d.Run({"a := 2 =", "b := 1/0 = 5", "c := EXP(1000) =", "d := a*3 ="});
    EXPECT_EQ(d.Error(), "(Строка 2) Деление на ноль");
    EXPECT_EQ(d.outcome.ErrorLine, 2);
    EXPECT_EQ(d.Result(), ""); // cleared at the first failure
    EXPECT_EQ(d.Text(), (V{"a := 2 =2 ", "b := 1/0 = 5", "c := EXP(1000) =", "d := a*3 =6 "}));
    // Item takes a zero-based index, so Item(2) is the third line, and its own error text names
    // "Строка 3".
    EXPECT_EQ(Cp1251ToUtf8(d.multi.Item(2).ErrorText), "(Строка 3) переполнение при вычислении \"EXP\"");
    EXPECT_EQ(d.engine.ErrorCount, 2);
}

TEST(MultiCalc, Continuations) {
    TDoc d;
    // A trailing "\" joins a line to the next, even with a comment after it, so nine lines make
    // five items and the result goes on the last line of each item.
    d.Run({"x := 1 + \\", "  2 + \\", "3 =", "y := x*2 =", "z := 5 = \\", "7", "w := (1 \\ // c",
           "+ 1) =", "q := 4"});
    const V expected{"x := 1 + \\", "  2 + \\",        "3 =6 ",    "y := x*2 =12 ", "z := 5 = \\",
                     "7",           "w := (1 \\ // c", "+ 1) =2 ", "q := 4"};
    EXPECT_EQ(d.Text(), expected);
    EXPECT_EQ(d.multi.Count(), 5);
    EXPECT_EQ(d.multi.Item(1).LineNumber, 4);

    // Blanks typed behind a unit's "/" on the last line of a continued line stay, as on a single line.
    TDoc unit;
    unit.Run({"x := 1 + \\", "2 = / ", "y := 1 + \\", "2 = / kPa  "});
    EXPECT_EQ(unit.Text(), (V{"x := 1 + \\", "2 =3 / ", "y := 1 + \\", "2 =3 / kPa  "}));
    std::vector<std::string> again = unit.lines;
    unit.multi.Recompute(again, unit.inputs);
    EXPECT_EQ(again, unit.lines);
}

TEST(MultiCalc, NumberBaseInWriteBack) {
    TDoc d;
    // In base 3 numbers are read and written in hexadecimal: 0FF is 255, and 255 + 1 = 256 is
    // written as 100.
    d.Run({"x := 0FF =", "x+1 =", "'a' ="}, 3);
    EXPECT_EQ(d.Text(), (V{"x := 0FF =FF ", "x+1 =100 ", "'a' ='a' "}));
    EXPECT_EQ(d.Result(), "a");
    EXPECT_TRUE(d.outcome.ResultIsString);
    d.Run({"1e30 ="}, 3); // a hexadecimal number
    EXPECT_EQ(d.Text(), (V{"1e30 =1E30 "}));
    // The ".5" is refused while the lines are parsed, so, as with any parse error, the valid first
    // line is not written back either.
    d.Run({"1e30 =", ".5 ="}, 3); // a point has no place in the base
    EXPECT_EQ(d.Text(), (V{"1e30 =", ".5 ="}));
    EXPECT_EQ(d.Error(), "(Строка 2) значение \".5\" некорректно в данной системе исчисления");
}

TEST(MultiCalc, ValueOutsideTheBaseRangeFailsItsLine) {
    TDoc d;
    d.engine.NumberBase = 2;
    // The lines are parsed in base 2 and evaluated in base 3, so only evaluation meets the range
    // check: 1e30 is out of range there.
    d.lines = Lines({"x := 10^30", "x =", "1 ="});
    d.multi.ParseLines(d.lines);
    d.engine.NumberBase = 3;
    d.multi.EvaluateAll(d.inputs, &d.lines);
    EXPECT_EQ(Cp1251ToUtf8(d.multi.Outcome.ErrorText),
              "(Строка 1) число вне допустимого диапазона выбранной системы исчисления");
    EXPECT_EQ(Cp1251ToUtf8(d.multi.Item(1).ErrorText),
              "(Строка 2) число вне допустимого диапазона выбранной системы исчисления");
    EXPECT_EQ(d.Text()[1], "x =");
    EXPECT_EQ(d.engine.Variables.Find("x")->Value.AsExtended(), 1e30); // computed, only not shown
    EXPECT_EQ(d.Text()[2], "1 =1 ");
}

TEST(MultiCalc, OutputControlsReceiveValues) {
    TScopedDecimalSeparator sep(',');
    TDoc d;
    d.lines = Lines({"r := 1,5*2", "s := 'x'"});
    d.multi.ParseLines(d.lines);
    // dummy only gives each variable a non-null OutputControl, so that OnOutput is called for it.
    int dummy = 0;
    d.engine.Variables.Find("r")->OutputControl = &dummy;
    d.engine.Variables.Find("s")->OutputControl = &dummy;
    std::vector<std::string> shown;
    // OnOutput gets each marked variable in line order, with its value as text in the current
    // separator, and strings are given without quotes.
    d.multi.OnOutput = [&](TZtVarInfo& v, const std::string& text) { shown.push_back(v.Name + "=" + text); };
    d.multi.EvaluateAll(d.inputs, nullptr);
    EXPECT_EQ(shown, (V{"r=3", "s=x"}));
}

TEST(MultiCalc, EditorNormalisation) {
    struct {
        const char* in;
        char sep;
        const char* out;
    } cases[] = {
        {"x := 1.5 + 2,5", ',', "x := 1,5 + 2,5"},
        {"x := 1.5 + 2,5", '.', "x := 1.5 + 2.5"},
        {"s := 'a.b,c' + 1.5 // c.d, e", ',', "s := 'a.b,c' + 1,5 // c.d, e"},
        {"a;=5", '.', "a:=5"},
        {"a;;=5", '.', "a;:=5"},
        {"'x;=y' ;= 1", '.', "'x;=y' := 1"},
        {"IF(a;b;c)", ',', "IF(a;b;c)"},
    };
    // Decimal separators outside quotes and comments become the given one, and a ";" just before
    // "=" becomes ":", while other semicolons stay.
    for (const auto& c : cases) EXPECT_EQ(NormalizeCalcLine(c.in, c.sep), c.out) << c.in;
}

} // namespace
} // namespace zc

namespace zc {
namespace {

TEST(MultiCalc, ARecomputeHasABudgetOfSteps) {
    // Each function calls the next twice: F0 makes 2^24 calls, far past the budget, and stops with a
    // line error instead of freezing the page.
    TDoc d;
    // F24 returns x and each Fi returns twice F(i+1), so Fi(x) is 2^(24-i)·x and F0 means 2^24
    // calls.
    for (int i = 0; i < 24; ++i)
        test::AddUserFunction(d.engine, "F" + std::to_string(i), "X",
                              "F" + std::to_string(i + 1) + "(x)+F" + std::to_string(i + 1) + "(x)");
    test::AddUserFunction(d.engine, "F24", "X", "x");
    d.Run({"a := 1 =", "b := F0(a) =", "c := 2 ="});
    EXPECT_EQ(d.Error(), "(Строка 2) слишком долгое вычисление");
    // After the step budget runs out, the depth and call stack are back at zero, so the next
    // recompute starts clean.
    EXPECT_EQ(d.engine.EvaluationDepth, 0);
    EXPECT_TRUE(d.engine.CallStack.empty());
    // The budget is the recompute's: the next one starts afresh, and a real document is far within it.
    d.Run({"b := F14(1) ="});
    EXPECT_EQ(d.Error(), "");
    // F14(1) = 2^(24-14) = 1024, and its roughly two thousand calls stay within a fresh budget.
    EXPECT_EQ(d.Result(), "1024");
}

} // namespace
} // namespace zc
