/*
 * Turns each floating-point fault into a typed exception that carries the caller's operation name.
 * CheckFinite is the shared last step: it maps NaN to EInvalidOp and infinity to EOverflow. The
 * Checked helpers first reject the inputs whose kind of fault the result alone would not show.
 */
#include "common/CheckedMath.h"

#include "common/Errors.h"
#include "common/Text1251.h"

#include <cfloat>
#include <cmath>

namespace zc {

std::string ZeroDivideText() {
    return Ru("деление на ноль");
}
std::string InvalidOpText() {
    return Ru("недопустимая операция");
}
std::string OverflowText() {
    return Ru("переполнение");
}

long double CheckFinite(long double r, const std::string& op) {
    if (std::isnan(r)) throw EInvalidOp(InvalidOpText(), op);
    if (std::isinf(r)) throw EOverflow(OverflowText(), op);
    return r;
}

double ToDoubleChecked(long double v, const std::string& op) {
    CheckFinite(v, op);
    // A long double just past DBL_MAX may still round down to DBL_MAX when converted, so only a
    // conversion whose result is infinite throws.
    if (std::fabs(v) > static_cast<long double>(DBL_MAX)) {
        // Values that round to DBL_MAX still fit.
        double d = static_cast<double>(v);
        if (std::isinf(d)) throw EOverflow(OverflowText(), op);
        return d;
    }
    return static_cast<double>(v);
}

long double CheckedDiv(long double a, long double b, const std::string& op) {
    if (b == 0) {
        // 0/0 and NaN/0 are invalid operations, while any other numerator over zero is a division
        // by zero: 1/0 throws EZeroDivide and 0/0 throws EInvalidOp.
        if (a == 0 || std::isnan(a)) throw EInvalidOp(InvalidOpText(), op);
        throw EZeroDivide(ZeroDivideText(), op);
    }
    return CheckFinite(a / b, op);
}

long double CheckedLn(long double x, const std::string& op) {
    if (x == 0) throw EZeroDivide(ZeroDivideText(), op);
    if (x < 0 || std::isnan(x)) throw EInvalidOp(InvalidOpText(), op);
    return CheckFinite(std::log(x), op);
}

long double CheckedLog10(long double x, const std::string& op) {
    if (x == 0) throw EZeroDivide(ZeroDivideText(), op);
    if (x < 0 || std::isnan(x)) throw EInvalidOp(InvalidOpText(), op);
    return CheckFinite(std::log10(x), op);
}

long double CheckedExp(long double x, const std::string& op) {
    return CheckFinite(std::exp(x), op);
}

long double CheckedSqrt(long double x, const std::string& op) {
    if (x < 0 || std::isnan(x)) throw EInvalidOp(InvalidOpText(), op);
    return std::sqrt(x);
}

long double CheckedPow(long double base, long double exponent, const std::string& op) {
    // Zero to a negative power is reported as division by zero, and a negative base needs a whole
    // exponent: (-8)^2 passes, but (-8)^0.5 throws EInvalidOp.
    if (base == 0 && exponent < 0) throw EZeroDivide(ZeroDivideText(), op);
    if (base < 0 && exponent != std::trunc(exponent)) throw EInvalidOp(InvalidOpText(), op);
    return CheckFinite(std::pow(base, exponent), op);
}

} // namespace zc
