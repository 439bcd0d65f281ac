// A recompute that reuses the previous pass's work must give exactly what a fresh one gives.
#include "CalcTestUtil.h"
#include "common/Numbers.h"

#include <gtest/gtest.h>

#include <random>

namespace zc {
namespace {

struct TSnapshot {
    std::vector<std::string> lines;
    std::string result, error;
    int errorLine = 0;
    std::vector<std::string> vars; // name, value and output flag of every variable, in list order

    bool operator==(const TSnapshot&) const = default;
};

void PrintTo(const TSnapshot& s, std::ostream* os) {
    for (const auto& l : s.lines) *os << Cp1251ToUtf8(l) << "\n";
    *os << "result=" << Cp1251ToUtf8(s.result) << " error=" << Cp1251ToUtf8(s.error) << "@" << s.errorLine
        << "\n";
    for (const auto& v : s.vars) *os << Cp1251ToUtf8(v) << "\n";
}

TSnapshot Snap(TZtCalculator& engine, TZtMultiCalc& multi, std::vector<std::string> lines,
               const TZtVarList& inputs) {
    TSnapshot s;
    TZtCalcOutcome out = multi.Recompute(lines, inputs);
    s.lines = lines;
    s.result = out.ResultText;
    s.error = out.ErrorText;
    s.errorLine = out.ErrorLine;
    for (int i = 0; i < engine.Variables.Count(); ++i) {
        const TZtVarInfo& v = engine.Variables.Item(i);
        s.vars.push_back(v.Name + "=" + ValueToText(v.Value) + (v.IsAssigned ? " out" : ""));
    }
    return s;
}

// Runs a document through one long-lived engine (reusing) and a fresh engine each time.
struct TPair {
    TZtCalculator kept;
    TZtMultiCalc keptMulti{kept};
    TZtVarList inputs;

    void Check(const std::vector<std::string>& utf8Lines, std::uint8_t base = 2) {
        std::vector<std::string> lines;
        for (const auto& l : utf8Lines) lines.push_back(Utf8To1251(l));
        kept.NumberBase = base;
        TZtCalculator fresh;
        fresh.NumberBase = base;
        fresh.Functions.CopyUserFunctions(kept.Functions);
        TZtMultiCalc freshMulti(fresh);
        TSnapshot a = Snap(kept, keptMulti, lines, inputs);
        TSnapshot b = Snap(fresh, freshMulti, lines, inputs);
        ASSERT_EQ(a, b);
        // The written-back document, once more, as the editor hands it over after the write-back.
        ASSERT_EQ(Snap(kept, keptMulti, a.lines, inputs), Snap(fresh, freshMulti, a.lines, inputs));
    }
};

TEST(Reuse, EditsGiveTheSameAsAFreshPass) {
    TScopedDecimalSeparator sep(',');
    TPair p;
    std::vector<std::string> doc{"a := 1",
                                 "b := a*2 =",
                                 "A =",
                                 "c := b + \\",
                                 "  a =",
                                 "// комментарий",
                                 "d := IF(b>1;'да';'нет') =",
                                 "e := b =",
                                 "e := e+1 =",
                                 "b := 10",
                                 "b ="};
    p.Check(doc);
    doc[0] = "a := 5"; // a changed value: later results change, trees stay
    p.Check(doc);
    doc.insert(doc.begin() + 2, "x := 7 ="); // inserted line shifts the rest
    p.Check(doc);
    doc.erase(doc.begin() + 1); // deleted line
    p.Check(doc);
    doc[2] = "a ="; // the first spelling of a name decides how it is listed
    p.Check(doc);
    doc.push_back("b ="); // a duplicate line
    p.Check(doc);
    doc[3] = "c := b + "; // a continuation taken apart
    p.Check(doc);
    doc[1] = "x := 1/0 ="; // an evaluation error
    p.Check(doc);
    doc[1] = "x := (1 ="; // a parse error
    p.Check(doc);
    doc[1] = ":= 3"; // a name error stops the pass
    p.Check(doc);
    doc[1] = "x := 3";
    p.Check(doc);
    p.Check(doc, 3); // another number base parses anew
    p.Check(doc, 2);
    {
        TScopedDecimalSeparator dot('.');
        p.Check(doc); // another separator formats anew
    }
    p.inputs.FindOrAdd("q").Value = TZtValue::FromNumber(4);
    doc.push_back("q*2 =");
    p.Check(doc);
}

TEST(Reuse, FunctionChangesParseAnew) {
    TScopedDecimalSeparator sep('.');
    TPair p;
    const std::vector<std::string> doc{"F(2) =", "G =", "F(3)+G ="};
    p.Check(doc); // F and G are variables: syntax error
    test::AddUserFunction(p.kept, "F", "X", "x*10");
    p.Check(doc);
    test::AddUserFunction(p.kept, "G", "", "7");
    p.Check(doc);
    p.kept.Functions.Remove("F");
    test::AddUserFunction(p.kept, "F", "X;Y", "x+y");
    p.Check(doc);                               // now F wants two arguments
    p.kept.Functions.FindUser("G")->Body = "8"; // a body edit needs no new parse, only evaluation
    p.Check(doc);
}

TEST(Reuse, RandomEditSequences) {
    TScopedDecimalSeparator sep(',');
    std::mt19937 rng(12345);
    const std::vector<std::string> pool{"a := 1",        "b := a+1 =",     "c := b*a = / м",
                                        "a := c - 1",    "d := 'x' + a =", "e := ROUND(c/3;2) =",
                                        "// примечание", "f := e + \\",    "  2 =",
                                        "g := LN(0) =",  "h := (1",        "",
                                        "a =",           "B := b =",       "k := d ="};
    TPair p;
    std::vector<std::string> doc;
    for (int step = 0; step < 400; ++step) {
        const int action = static_cast<int>(rng() % 4);
        const std::string line = pool[rng() % pool.size()];
        if (action == 0 || doc.empty()) {
            doc.insert(doc.begin() + static_cast<long>(doc.empty() ? 0 : rng() % (doc.size() + 1)), line);
        } else if (action == 1) {
            doc.erase(doc.begin() + static_cast<long>(rng() % doc.size()));
        } else {
            doc[rng() % doc.size()] = line;
        }
        p.Check(doc);
        if (HasFatalFailure()) {
            ADD_FAILURE() << "at step " << step;
            return;
        }
    }
}

} // namespace
} // namespace zc
