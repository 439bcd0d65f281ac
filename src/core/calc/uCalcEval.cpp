// Evaluation of literals, operators and variables; writing values as text; the engine's errors.
#include "calc/MultiCalc.h"
#include "calc/uCalc.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <climits>
#include <cmath>

namespace zc {

TZtNode::TZtNode(TZtCalculator* calculator, std::string text, TZtMultiCalcValue* lineRecord)
    : Text(std::move(text)), Calculator(calculator), LineRecord(lineRecord) {}

// Reports the message with the node's own line and always returns false, so an evaluator can end
// with `return Fail(...)`.
bool TZtNode::Fail(const std::string& message) {
    Calculator->SetErrorAt(message, LineRecord);
    return false;
}

// A node of the base class evaluates to 0 and reports an error; every node the parser builds
// overrides this.
bool TZtNode::Evaluate(TZtValue& value) {
    value = TZtValue::FromNumber(0);
    return Fail(TextByKey("dzsVizov_abstraktn"));
}

std::string TooDeepText() {
    return Ru("слишком глубокая вложенность вычислений");
}

// When both limits are exceeded at once, the depth message wins over the step-budget message.
std::string TZtDepthGuard::RefusalText() const {
    return root_.EvaluationDepth > MaxEvaluationDepth ? TooDeepText() : Ru("слишком долгое вычисление");
}

std::string ValueToDecimalText(const TZtValue& value) {
    return FloatToStrGeneral(value.AsExtended());
}

std::string ValueToText(const TZtValue& value) {
    return value.IsString() ? value.Str : ValueToDecimalText(value);
}

namespace {

// Integer kinds (and Empty, which counts as 0) stay integers while the result fits.
TZtValue IntegerResult(std::int64_t r, bool bothInteger32) {
    // Example: two Integer operands 2147483647 + 1 give 2147483648, which is past INT32_MAX, so
    // the result becomes Int64. An Int64 operand keeps the result Int64 even when it would fit 32
    // bits.
    if (bothInteger32 && r >= INT32_MIN && r <= INT32_MAX)
        return TZtValue::FromInteger(static_cast<std::int32_t>(r));
    return TZtValue::FromInt64(r);
}

bool IsInt32Kind(const TZtValue& v) {
    return v.Kind == TZtValue::TKind::Integer || v.IsEmpty();
}
bool IsIntKind(const TZtValue& v) {
    return v.IsInteger() || v.IsEmpty();
}

TZtValue Arithmetic(char op, const TZtValue& a, const TZtValue& b, const std::string& opText) {
    if (IsIntKind(a) && IsIntKind(b)) {
        std::int64_t r = 0;
        bool overflow = op == '+'   ? __builtin_add_overflow(a.Int, b.Int, &r)
                        : op == '-' ? __builtin_sub_overflow(a.Int, b.Int, &r)
                                    : __builtin_mul_overflow(a.Int, b.Int, &r);
        if (!overflow) return IntegerResult(r, IsInt32Kind(a) && IsInt32Kind(b));
        // Past the 64-bit range the result continues as a floating-point number.
    }
    long double x = a.AsExtended(), y = b.AsExtended();
    long double r = op == '+' ? x + y : op == '-' ? x - y : x * y;
    return TZtValue::FromNumber(ToDoubleChecked(r, opText));
}

// Low 32 bits, as a signed integer, of the value truncated toward zero.
std::int32_t Low32(const TZtValue& v, const std::string& opText) {
    // Example: 4294967297 (2^32 + 1) gives 1, and 3.9 gives 3. A Number goes through TruncToInt64,
    // which is given the operator text.
    std::int64_t i = v.IsInteger() ? v.Int : TruncToInt64(v.AsExtended(), opText);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(i)));
}

} // namespace

bool TZtValueNode::Evaluate(TZtValue& value) {
    // A numeric literal always becomes a Number, even one written in a non-decimal base, so
    // literals never start integer arithmetic.
    if (IsString)
        value = TZtValue::FromString(StringValue);
    else
        value = TZtValue::FromNumber(ToDoubleChecked(NumberValue, Text));
    return true;
}

// A higher value binds tighter. AND shares level 4 with DIV and MOD, and OR and XOR share level 2
// with `+` and `-`. The parser's OperatorPriority must give the same levels, because the parser
// compares its result with this one.
int TZtOperationNode::Priority() const {
    switch (Op) {
    case TZtOp::Pow:
        return 5;
    case TZtOp::IntDiv:
    case TZtOp::Mod:
    case TZtOp::And:
        return 4;
    case TZtOp::Mul:
    case TZtOp::Div:
        return 3;
    case TZtOp::Add:
    case TZtOp::Sub:
    case TZtOp::Or:
    case TZtOp::Xor:
        return 2;
    case TZtOp::None:
        return 0;
    default:
        return 1;
    }
}
int TZtUnarNode::Priority() const {
    // Prefix `+` and `-` get level 2 and NOT gets 0, which decides how much of the following chain
    // they take in (see the parser).
    return OperatorPriority(Text);
}

bool TZtOperationNode::Evaluate(TZtValue& value) {
    if (!Children[0] || !Children[1]) return Fail(TextByKey("dzsOshibka_v_derev"));
    // The guard counts one step even when it then refuses, so every attempted operation uses up
    // budget.
    TZtDepthGuard depth(*Calculator);
    if (depth.Refused()) return Fail(depth.RefusalText());
    TZtValue a, b;
    // The left side is evaluated before the right, and both are evaluated even for AND and OR. The
    // first failure ends the evaluation without a further message.
    if (!Children[0]->Evaluate(a) || !Children[1]->Evaluate(b)) return false;
    // When either side is a string, a number on the other side is turned into its decimal text. So
    // 'a' + 5 gives "a5", and 1 = '1' holds.
    const bool strings = a.IsString() || b.IsString();
    if (strings) {
        if (!a.IsString()) a = TZtValue::FromString(ValueToDecimalText(a));
        if (!b.IsString()) b = TZtValue::FromString(ValueToDecimalText(b));
    }
    const std::string& op = Text;
    switch (Op) {
    case TZtOp::Eq:
    case TZtOp::Lt:
    case TZtOp::Gt:
    case TZtOp::Ne:
    case TZtOp::Le:
    case TZtOp::Ge: {
        int c;
        if (strings) {
            // String comparison is bytewise, so '10' < '9' holds.
            c = a.Str.compare(b.Str);
        } else {
            long double x = a.AsExtended(), y = b.AsExtended();
            c = x < y ? -1 : x > y ? 1 : 0;
        }
        bool holds = Op == TZtOp::Eq   ? c == 0
                     : Op == TZtOp::Lt ? c < 0
                     : Op == TZtOp::Gt ? c > 0
                     : Op == TZtOp::Ne ? c != 0
                     : Op == TZtOp::Le ? c <= 0
                                       : c >= 0;
        value = TZtValue::FromNumber(holds ? 1 : 0);
        return true;
    }
    case TZtOp::Add:
        if (strings) {
            value = TZtValue::FromString(a.Str + b.Str);
            return true;
        }
        break;
    default:
        break;
    }
    // Only the comparisons and `+` accept strings; any other operator with a string operand is an
    // error.
    if (strings) return Fail(FormatText(Ru("Операция \"%s\" не допустима для строковых значений"), op));
    switch (Op) {
    case TZtOp::Pow: {
        // Power is computed in double as exp(y·ln|x|). 0^0 is an error, and 0 to any other power
        // gives 0.
        const double x = static_cast<double>(a.AsExtended()), y = static_cast<double>(b.AsExtended());
        if (x == 0) {
            if (y == 0) return Fail(TextByKey("dzsNeopredelennost"));
            value = TZtValue::FromNumber(0);
            return true;
        }
        // A negative base needs an integer exponent. For example, (-2)^3 gives |x|^3 = 8, and
        // because 3/2 is not whole the sign is flipped to -8. (-2)^0.5 is refused.
        if (x < 0 && y != std::trunc(y)) return Fail(TextByKey("dzsOtricatelnoe_ch"));
        long double r =
            std::exp(static_cast<long double>(y) * std::log(std::fabs(static_cast<long double>(x))));
        if (x < 0 && y / 2 != std::trunc(y / 2)) r = -r;
        // Also catches a long double result that is finite but overflows when narrowed to double.
        if (!std::isfinite(r) || std::isinf(static_cast<double>(r))) return Fail(Ru("Ошибка вычислений"));
        value = TZtValue::FromNumber(static_cast<double>(r));
        return true;
    }
    case TZtOp::Add:
    case TZtOp::Sub:
    case TZtOp::Mul:
        // For these three operators Text is a single character, so op[0] is `+`, `-` or `*`.
        value = Arithmetic(op[0], a, b, op);
        return true;
    case TZtOp::Div:
        // Division always gives a Number, so 7/2 = 3.5. The zero test is done on the extended
        // value, so both 0 and 0.0 are caught.
        if (b.AsExtended() == 0) return Fail(TextByKey("dzsDelenie_na_nol"));
        value = TZtValue::FromNumber(ToDoubleChecked(a.AsExtended() / b.AsExtended(), op));
        return true;
    case TZtOp::And:
    case TZtOp::Or:
    case TZtOp::Xor:
    case TZtOp::IntDiv:
    case TZtOp::Mod: {
        // Both operands are reduced to their low 32 bits first. For example, 7 div 2 = 3, and -7
        // mod 2 = -1, because C++ division truncates toward zero.
        const std::int32_t x = Low32(a, op), y = Low32(b, op);
        if (Op == TZtOp::And) {
            value = TZtValue::FromInteger(x & y);
        } else if (Op == TZtOp::Or) {
            value = TZtValue::FromInteger(x | y);
        } else if (Op == TZtOp::Xor) {
            value = TZtValue::FromInteger(x ^ y);
        } else {
            if (y == 0) return Fail(TextByKey("dzsDelenie_na_nol"));
            // INT32_MIN div -1 does not fit 32 bits and is thrown as an overflow, while the
            // matching mod gives 0 without dividing.
            if (x == INT32_MIN && y == -1) {
                if (Op == TZtOp::IntDiv) throw EOverflow(OverflowText(), op);
                value = TZtValue::FromInteger(0);
            } else {
                value = TZtValue::FromInteger(Op == TZtOp::IntDiv ? x / y : x % y);
            }
        }
        return true;
    }
    default:
        return Fail(FormatText(TextByKey("dzsNevernoe_poloje2"), op));
    }
}

bool TZtUnarNode::Evaluate(TZtValue& value) {
    // The parser puts a prefix operator's operand in slot 1; slot 0 is checked first.
    TZtNode* operand = Children[0] ? Children[0] : Children[1];
    if (!operand) return Fail(TextByKey("dzsOshibka_v_derev"));
    TZtDepthGuard depth(*Calculator);
    if (depth.Refused()) return Fail(depth.RefusalText());
    TZtValue v;
    if (!operand->Evaluate(v)) return false;
    if (v.IsString()) return Fail(Ru("Унарная операция для строкового значения"));
    if (Text == "+") {
        value = v;
    } else if (Text == "-") {
        if (v.Kind == TZtValue::TKind::Number)
            value = TZtValue::FromNumber(-v.Number);
        else
            value = Arithmetic('-', TZtValue::FromInteger(0), v, Text);
    } else {
        // The only other prefix operator is NOT, a bitwise complement of the low 32 bits: NOT 0 =
        // -1 and NOT 1 = -2.
        value = TZtValue::FromInteger(~Low32(v, Text));
    }
    return true;
}

bool TZtVarNode::Evaluate(TZtValue& value) {
    const TZtVarList& vars = Calculator->Variables;
    const TZtVarInfo* var;
    // Within the same epoch, the cached entry pointer is still valid. If the entry's generation is
    // not the list's current one, the variable is not defined in this pass and the name is
    // reported as an error. A new epoch forces a fresh search.
    if (cached_ && cachedEpoch_ == vars.Epoch()) {
        var = cached_->ListGeneration == vars.Generation() ? cached_ : nullptr;
    } else {
        var = cached_ = vars.Find(Text);
        cachedEpoch_ = vars.Epoch();
    }
    if (!var) return Fail(FormatText(TextByKey("dzsPeremennaja_"), Text));
    value = var->Value;
    return true;
}

TZtCalculator::TZtCalculator() = default;
TZtCalculator::~TZtCalculator() = default;

void TZtCalculator::SetError(const std::string& message, int line) {
    ErrorText = TextByKey("dzsStroka_") + std::to_string(line) + ") " + message;
    ErrorLine = line;
}

void TZtCalculator::SetErrorAt(const std::string& message, const TZtMultiCalcValue* lineRecord) {
    SetError(message, lineRecord ? lineRecord->LineNumber : 0);
}

// Math faults thrown by the checked helpers become ordinary errors. The operation text is quoted
// after the message, and the root node's line is used.
bool TZtCalculator::EvaluateTree(TZtTree& tree, TZtValue& value) {
    try {
        return tree.Evaluate(value);
    } catch (const EMathError& e) {
        std::string message = e.what();
        if (!e.Operation.empty()) message += Ru(" при вычислении \"") + e.Operation + "\"";
        SetErrorAt(message, tree.Root->LineRecord);
        return false;
    }
}

// In a non-decimal base, the 64-bit pattern is written with the base's digits, and a Number is
// truncated toward zero first. For example, 10 in binary uses shift 1 and mask 1 and gives "1010".
// -1 in hexadecimal gives "FFFFFFFFFFFFFFFF", because negatives are shown as two's complement.
std::string TZtCalculator::FormatValue(const TZtValue& value) const {
    if (value.IsString()) return value.Str;
    if (NumberBase == 2) return ValueToDecimalText(value);
    std::int64_t i = value.IsInteger() ? value.Int : 0;
    if (value.Kind == TZtValue::TKind::Number) {
        if (!std::isfinite(value.Number) || std::fabs(value.Number) >= 9223372036854775808.0)
            throw EInvalidOp(Ru("число вне допустимого диапазона выбранной системы исчисления"), "");
        i = static_cast<std::int64_t>(value.Number);
    }
    // The shift is the number of bits per digit. The decimal entry 0 is never used, because
    // decimal returned above.
    static const int shifts[] = {1, 3, 0, 4};
    const int shift = shifts[NumberBase & 3];
    const std::uint64_t mask = (1u << shift) - 1;
    std::uint64_t u = static_cast<std::uint64_t>(i);
    if (u == 0) return "0";
    std::string digits;
    while (u != 0) {
        digits.insert(digits.begin(), "0123456789ABCDEF"[u & mask]);
        u >>= shift;
    }
    return digits;
}

} // namespace zc
