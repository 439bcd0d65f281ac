#pragma once
#include "calc/MultiCalc.h"
#include "calc/uCalc.h"
#include "common/Text1251.h"

#include <string>
#include <string_view>

namespace zc::test {

// Parses and evaluates one expression; the answer is UTF-8: "=<value>" (a String as "='text'"),
// "!<error text>", or "(none)" when the text holds nothing to calculate.
inline std::string Calc(TZtCalculator& calc, std::string_view utf8) {
    TZtTreePtr tree;
    if (!calc.Parse(Utf8To1251(utf8), nullptr, tree))
        return calc.ErrorText.empty() ? "(none)" : "!" + Cp1251ToUtf8(calc.ErrorText);
    TZtValue v;
    if (!calc.EvaluateTree(*tree, v)) return "!" + Cp1251ToUtf8(calc.ErrorText);
    std::string text = Cp1251ToUtf8(calc.FormatValue(v));
    return v.IsString() ? "='" + text + "'" : "=" + text;
}

inline std::string Calc(std::string_view utf8, std::uint8_t base = 2, std::uint8_t angle = 1) {
    TZtCalculator calc;
    calc.NumberBase = base;
    calc.AngleUnit = angle;
    return Calc(calc, utf8);
}

// Adds a user function with the given parameters ("A;B") and body.
inline void AddUserFunction(TZtCalculator& calc, std::string_view name, std::string_view params,
                            std::string_view body) {
    TZtFuncInfo* f = calc.Functions.AddUser(name);
    if (!f) return;
    f->Params = SplitParams(params);
    f->Body = Utf8To1251(body);
}

} // namespace zc::test
