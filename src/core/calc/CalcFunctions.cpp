// Built-in and user function calls, and the evaluation of a formula of X for the unit pages.
#include "calc/uCalc.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zc {
namespace {

// Quarter turn shared by both conversions: each unit is scaled by its count per π/2 (100 for unit
// 0, 90 for unit 2).
constexpr long double kPi = 3.1415926535897932385L;

// Converts an angle in the page's unit to radians: unit 0 counts 100 per quarter turn, unit 2
// counts 90, and any other unit is taken as radians already. Example: 90 in unit 2 gives 90/90·π/2
// = π/2.
long double ToRadians(long double v, std::uint8_t unit) {
    switch (unit) {
    case 0:
        return v / 100 * kPi / 2;
    case 2:
        return v / 90 * kPi / 2;
    default:
        return v;
    }
}

// Inverse of ToRadians for results of the arc functions. Example: asin(1) = π/2 in unit 0 gives
// (π/2)/(π/2)·100 = 100.
long double FromRadians(long double r, std::uint8_t unit) {
    switch (unit) {
    case 0:
        return r / (kPi / 2) * 100;
    case 2:
        return r / (kPi / 2) * 90;
    default:
        return r;
    }
}

// Type error naming the function as it was written in the formula.
std::string ParamTypeText(const std::string& name) {
    return FormatText(Ru("Неверный тип параметра функции \"%s\""), name);
}

// Removes the last name of the call stack on every way out of a call.
class TCallFrame {
public:
    // The name is pushed when the frame is built and popped by the destructor, so every return
    // path, early failures included, leaves the root's call stack as it found it.
    TCallFrame(std::vector<std::string>& stack, const std::string& name) : stack_(stack) {
        stack_.push_back(name);
    }
    ~TCallFrame() { stack_.pop_back(); }
    TCallFrame(const TCallFrame&) = delete;
    TCallFrame& operator=(const TCallFrame&) = delete;

private:
    std::vector<std::string>& stack_;
};

} // namespace

// The first argument is always evaluated; further arguments are evaluated only by the functions
// that use them. The string functions come before the number check, so only they accept a string
// first argument.
bool TZtStdFuncNode::Evaluate(TZtValue& value) {
    TZtDepthGuard depth(*Calculator);
    if (depth.Refused()) return Fail(depth.RefusalText());
    TZtValue v;
    if (!Children[0] || !Children[0]->Evaluate(v)) return false;
    using F = TZtBuiltIn;
    const F fn = Info->BuiltIn;
    const std::string& asWritten = Text;

    // A missing argument node counts as a failed evaluation.
    auto evalSlot = [&](int k, TZtValue& out) { return Children[k] && Children[k]->Evaluate(out); };
    auto number = [&](long double r) {
        value = TZtValue::FromNumber(ToDoubleChecked(r, asWritten));
        return true;
    };

    // A string condition is read as a number after trimming and normalising separators, so "0" is
    // false and "2,5" is true; any other string is a type error. Only the chosen branch is
    // evaluated, so errors in the other branch never surface.
    if (fn == F::If) {
        bool truth;
        if (v.IsString()) {
            long double n = 0;
            if (!TryStrToFloat(NormalizeSeparators(TrimBlanks(v.Str), DecimalSeparator()), DecimalSeparator(),
                               n))
                return Fail(ParamTypeText(asWritten));
            truth = n != 0;
        } else {
            truth = v.AsExtended() != 0;
        }
        return evalSlot(truth ? 1 : 2, value);
    }
    if (fn == F::Len) {
        // Counts the bytes of the value's text, so a number counts the length of its text form;
        // "abc" gives 3.
        value = TZtValue::FromInteger(static_cast<std::int32_t>(ValueToText(v).size()));
        return true;
    }
    if (fn == F::Pos) {
        TZtValue s;
        if (!evalSlot(1, s)) return false;
        const std::string sub = ValueToText(v), str = ValueToText(s);
        // The position is 1-based with 0 for "not found". An empty substring gives 0, where find
        // would report position 0. Example: POS("b";"abc") gives 2.
        std::size_t p = sub.empty() ? std::string::npos : str.find(sub);
        value = TZtValue::FromInteger(p == std::string::npos ? 0 : static_cast<std::int32_t>(p + 1));
        return true;
    }
    if (fn == F::Copy) {
        TZtValue pos, len;
        if (!evalSlot(1, pos) || !evalSlot(2, len)) return false;
        if (pos.IsString() || len.IsString()) return Fail(ParamTypeText(asWritten));
        const std::string s = ValueToText(v);
        // Integer arguments are used as they are; other numbers are truncated. A start below 1
        // becomes 1, and a count of zero or less, or a start past the end, gives "". Example:
        // COPY("abcdef";3;2) gives "cd", COPY("abc";0;2) gives "ab".
        std::int64_t start = pos.IsInteger() ? pos.Int : TruncToInt64(pos.AsExtended(), asWritten);
        std::int64_t count = len.IsInteger() ? len.Int : TruncToInt64(len.AsExtended(), asWritten);
        if (start < 1) start = 1;
        std::string out;
        if (count > 0 && start <= static_cast<std::int64_t>(s.size()))
            out = s.substr(
                static_cast<std::size_t>(start - 1),
                static_cast<std::size_t>(std::min<std::int64_t>(count, static_cast<std::int64_t>(s.size()))));
        value = TZtValue::FromString(std::move(out));
        return true;
    }
    if (fn == F::Upper) {
        value = TZtValue::FromString(UpperCase1251(ValueToText(v)));
        return true;
    }
    // Every function below needs a number as its first argument.
    if (v.IsString()) return Fail(ParamTypeText(asWritten));

    const long double x = v.AsExtended();
    const std::uint8_t unit = Calculator->AngleUnit;
    if (fn == F::Abs) return number(std::fabs(x));
    if (fn == F::Cos) return number(std::cos(ToRadians(x, unit)));
    if (fn == F::Sin) return number(std::sin(ToRadians(x, unit)));
    if (fn == F::Tan) {
        const long double a = ToRadians(x, unit);
        const long double c = std::cos(a);
        if (c == 0) return Fail(TextByKey("dzsOshibka_pri_vich"));
        return number(CheckedDiv(std::sin(a), c, asWritten));
    }
    if (fn == F::ArcCos || fn == F::ArcSin) {
        // The domain is checked before the call, and the result is turned from radians into the
        // page's angle unit.
        if (x < -1 || x > 1)
            return Fail(TextByKey(fn == F::ArcCos ? "dzsArgument_arccos" : "dzsArgument_arcsin"));
        return number(FromRadians(fn == F::ArcCos ? std::acos(x) : std::asin(x), unit));
    }
    if (fn == F::ArcTan) return number(FromRadians(std::atan(x), unit));
    if (fn == F::Exp) return number(CheckedExp(x, asWritten));
    // INT and FRAC keep the sign: for -2.7 they give -2 and -0.7.
    if (fn == F::Int) return number(std::trunc(x));
    if (fn == F::Frac) return number(x - std::trunc(x));
    if (fn == F::Trunc) {
        value = TZtValue::FromInt64(v.IsInteger() ? v.Int : TruncToInt64(x, asWritten));
        return true;
    }
    // DIG is truncated and clamped to ±5000, q = 10^DIG is built by repeated steps, and x·q is
    // rounded half to even and then divided by q. Example: ROUND(2.5;0) gives 2, ROUND(3.5;0)
    // gives 4.
    if (fn == F::Round) {
        TZtValue dig;
        if (!evalSlot(1, dig)) return false;
        if (dig.IsString()) return Fail(Ru("Неверный тип параметра функции ROUND"));
        // Past 5000 digits the scale has long overflowed or vanished either way.
        std::int64_t n = dig.IsInteger() ? dig.Int : TruncToInt64(dig.AsExtended(), asWritten);
        n = std::clamp<std::int64_t>(n, -5000, 5000);
        long double q = 1;
        // Only one of the two loops runs, chosen by the sign of n; for n = 0, q stays 1.
        for (std::int64_t k = 0; k < n; ++k) q *= 10;
        for (std::int64_t k = 0; k > n; --k) q /= 10;
        CheckFinite(q, asWritten);
        const std::int64_t r = RoundHalfEven(CheckFinite(x * q, asWritten), asWritten);
        return number(CheckedDiv(static_cast<long double>(r), q, asWritten));
    }
    if (fn == F::Ln) {
        if (x <= 0) return Fail(TextByKey("dzsArgument_ln_men"));
        return number(std::log(x));
    }
    if (fn == F::Lg) {
        if (x <= 0) return Fail(TextByKey("dzsArgument_lg_men"));
        return number(std::log10(x));
    }
    // LOG(N;X): the first argument (v) is the base and the second is X. The checks run in the
    // order X > 0, N ≠ 1, N > 0. Example: LOG(2;8) gives ln 8 / ln 2 = 3.
    if (fn == F::Log) {
        TZtValue xv;
        if (!evalSlot(1, xv)) return false;
        if (xv.IsString()) return Fail(ParamTypeText(asWritten));
        const long double arg = xv.AsExtended();
        if (arg <= 0) return Fail(TextByKey("dzsArgument_X_funk"));
        if (x == 1) return Fail(TextByKey("dzsArgument_N_funk"));
        if (x <= 0) return Fail(TextByKey("dzsArgument_log_me"));
        return number(CheckedDiv(std::log(arg), std::log(x), asWritten));
    }
    // Reached for a descriptor whose BuiltIn matches no branch above, such as None.
    return Fail(TextByKey("dzsVizov_abstraktn"));
}

// A call is refused when its name is already on the root's call stack (compared without regard to
// case), or when it has more arguments than the function has parameters. With fewer arguments, the
// trailing parameters are simply not set.
bool TZtUserFuncNode::Evaluate(TZtValue& value) {
    TZtDepthGuard depth(*Calculator);
    if (depth.Refused()) return Fail(depth.RefusalText());
    TZtCalculator& root = Calculator->Root();
    for (const std::string& name : root.CallStack)
        if (SameText1251(name, Text)) return Fail(TextByKey("dzsRekursivnii_viz") + Text);
    const TZtFuncInfo* info = Calculator->Functions.Find(Text);
    if (!info || info->Params.size() < Children.size()) return Fail(Text + TextByKey("dzs__nevernoe_opre"));

    // The arguments are evaluated before the call is entered: f(f(2)) is a nested call, not a
    // recursive one.
    std::vector<TZtValue> args(Children.size());
    for (std::size_t i = 0; i < Children.size(); ++i)
        if (!Children[i] || !Children[i]->Evaluate(args[i])) return false;

    // The body runs in a fresh engine. It shares the root, the number base and the angle unit,
    // sees the caller's user functions through a link, and its only variables are the parameters,
    // so the caller's variables are invisible to the body.
    TZtCalculator temp;
    temp.RootCalculator = &root;
    temp.NumberBase = Calculator->NumberBase;
    temp.AngleUnit = Calculator->AngleUnit;
    temp.Functions.LinkUserFunctions(Calculator->Functions);
    TCallFrame frame(root.CallStack, Text);
    for (std::size_t i = 0; i < args.size(); ++i)
        temp.Variables.FindOrAdd(info->Params[i]).Value = std::move(args[i]);
    const std::string body = info->Body;
    TZtTreePtr tree;
    // The body is parsed anew on each call.
    bool ok = temp.Parse(body, LineRecord, tree);
    if (ok) ok = tree->Evaluate(value);
    // A failure with no message of its own is reported as a wrong definition; otherwise the inner
    // message and line are copied to the calling engine.
    if (!ok) {
        if (temp.ErrorText.empty()) return Fail(Text + TextByKey("dzs__nevernoe_opre")); // empty body
        Calculator->ErrorText = temp.ErrorText;
        Calculator->ErrorLine = temp.ErrorLine;
        return false;
    }
    return true;
}

// Any parse or evaluation failure yields 0. X is assigned after parsing and before evaluating the
// tree.
TZtValue EvaluateWithX(std::string_view expression, double x) {
    TZtCalculator calc;
    TZtTreePtr tree;
    TZtValue result = TZtValue::FromNumber(0);
    if (!calc.Parse(expression, nullptr, tree)) return result;
    calc.Variables.FindOrAdd("X").Value = TZtValue::FromNumber(x);
    TZtValue v;
    if (calc.EvaluateTree(*tree, v)) result = v;
    return result;
}

} // namespace zc
