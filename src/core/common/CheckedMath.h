#pragma once
// Floating-point faults as errors: every helper throws EZeroDivide, EInvalidOp or EOverflow instead of
// letting an infinity or NaN through. `operation` names what failed, for the message.
#include <string>

namespace zc {

long double CheckFinite(long double result, const std::string& operation);
// The value as a double; a magnitude past the double range overflows (tiny values become 0).
double ToDoubleChecked(long double value, const std::string& operation);
long double CheckedDiv(long double a, long double b, const std::string& operation);
long double CheckedLn(long double x, const std::string& operation);
long double CheckedLog10(long double x, const std::string& operation);
long double CheckedExp(long double x, const std::string& operation);
long double CheckedSqrt(long double x, const std::string& operation);
long double CheckedPow(long double base, long double exponent, const std::string& operation);

// The Russian words for each fault, used in messages.
std::string ZeroDivideText();
std::string InvalidOpText();
std::string OverflowText();

} // namespace zc
