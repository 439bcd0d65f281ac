#pragma once
// The engine's value: Number (double), Integer (32-bit), Int64, String (code page 1251) or Empty.
#include <cstdint>
#include <string>

namespace zc {

struct TZtValue {
    enum class TKind : std::uint8_t { Empty, Number, Integer, Int64, String };

    TKind Kind = TKind::Empty;
    double Number = 0;
    std::int64_t Int = 0; // Integer and Int64
    std::string Str;

    static TZtValue FromNumber(double v) {
        TZtValue r;
        r.Kind = TKind::Number;
        r.Number = v;
        return r;
    }
    static TZtValue FromInteger(std::int32_t v) {
        TZtValue r;
        r.Kind = TKind::Integer;
        r.Int = v;
        return r;
    }
    static TZtValue FromInt64(std::int64_t v) {
        TZtValue r;
        r.Kind = TKind::Int64;
        r.Int = v;
        return r;
    }
    static TZtValue FromString(std::string v) {
        TZtValue r;
        r.Kind = TKind::String;
        r.Str = std::move(v);
        return r;
    }

    bool IsString() const { return Kind == TKind::String; }
    bool IsEmpty() const { return Kind == TKind::Empty; }
    bool IsInteger() const { return Kind == TKind::Integer || Kind == TKind::Int64; }
    // The numeric value in extended precision; Empty counts as 0. Not for Strings.
    long double AsExtended() const {
        switch (Kind) {
        case TKind::Number:
            return Number;
        case TKind::Integer:
        case TKind::Int64:
            return static_cast<long double>(Int);
        default:
            return 0;
        }
    }
};

} // namespace zc
