#pragma once
// The checked arithmetic of the approximation code on its fast path: a result that is finite comes
// straight back, and only a fault goes to the common helpers, which raise the error. The sums of a
// fit check every step, so the test itself has to cost next to nothing.
#include "common/CheckedMath.h"

#include <cfloat>
#include <cmath>

namespace zc::zm {

inline bool IsFinite(long double v) {
    return std::fabs(v) <= LDBL_MAX; // false for NaN too
}

inline long double Fin(long double v, const char* op) {
    if (IsFinite(v)) [[likely]]
        return v;
    return CheckFinite(v, op);
}

inline long double Div(long double a, long double b, const char* op) {
    if (b != 0) [[likely]] {
        const long double r = a / b;
        if (IsFinite(r)) return r;
    }
    return CheckedDiv(a, b, op);
}

inline long double Ln(long double x, const char* op) {
    if (x > 0 && x <= LDBL_MAX) [[likely]]
        return std::log(x);
    return CheckedLn(x, op);
}

inline long double Log10(long double x, const char* op) {
    if (x > 0 && x <= LDBL_MAX) [[likely]]
        return std::log10(x);
    return CheckedLog10(x, op);
}

inline long double Exp(long double x, const char* op) {
    const long double r = std::exp(x);
    if (IsFinite(r)) [[likely]]
        return r;
    return CheckedExp(x, op);
}

} // namespace zc::zm
