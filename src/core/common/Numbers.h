#pragma once
// Number text conversions shared by the whole program. They never depend on the C locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace zc {

// The process-wide decimal separator ("." unless the program sets another, e.g. from the locale).
char DecimalSeparator();
void SetDecimalSeparator(char sep);

// Sets the separator for the lifetime of the object and restores the previous one afterwards.
class TScopedDecimalSeparator {
public:
    explicit TScopedDecimalSeparator(char sep) : saved_(DecimalSeparator()) { SetDecimalSeparator(sep); }
    ~TScopedDecimalSeparator() { SetDecimalSeparator(saved_); }
    TScopedDecimalSeparator(const TScopedDecimalSeparator&) = delete;
    TScopedDecimalSeparator& operator=(const TScopedDecimalSeparator&) = delete;

private:
    char saved_;
};

// General form: at most 15 significant digits, trailing zeros dropped; fixed notation for at most
// 15 integer digits and a magnitude of at least 0.00001, otherwise "1E20" / "1,5E-7".
std::string FloatToStrGeneral(long double value, char sep);
// The same with `precision` significant digits (1 to 18); fixed notation for at most `precision`
// integer digits.
std::string FloatToStrGeneral(long double value, char sep, int precision);
inline std::string FloatToStrGeneral(long double value) {
    return FloatToStrGeneral(value, DecimalSeparator());
}

// Strict conversion: blanks around, optional sign, digits with at most one separator `sep`, optional
// exponent with at least one digit. Throws EConvertError on anything else or on overflow.
long double StrToFloat(std::string_view text, char sep);
inline long double StrToFloat(std::string_view text) {
    return StrToFloat(text, DecimalSeparator());
}
bool TryStrToFloat(std::string_view text, char sep, long double& value);

// Fixed-point text with the given decimals, shortest width, first "." replaced by ",". A value whose
// fixed text would hold more than 15 significant digits is given in the general form instead (with ",").
std::string FmtFixed(long double value, int decimals);
inline std::string FmtFixed2(long double v) {
    return FmtFixed(v, 2);
}
inline std::string FmtFixed4(long double v) {
    return FmtFixed(v, 4);
}
inline std::string FmtFixed5(long double v) {
    return FmtFixed(v, 5);
}

// The first "," and the first "." become the decimal sign, leading blanks go, empty text is 0;
// any other text that is not a number throws EConvertError.
double StrToFloatLoose(std::string_view text);
// A decimal edit's value: the trimmed text "-" alone counts as 0, otherwise StrToFloatLoose.
double EditNumber(std::string_view text);

// Text with the first "," and the first "." replaced by `sep` (the engine's and editors' rule).
std::string NormalizeSeparators(std::string_view text, char sep);

// A decimal integer with blanks around allowed; false (and `out` untouched) for anything else.
bool TryStrToInt(std::string_view text, int& out);

// Rounding to the nearest integer, ties to the even neighbour; EInvalidOp outside the 64-bit range.
std::int64_t RoundHalfEven(long double value, const std::string& operation);
// A value rounded to 3 decimals, ties to the even neighbour, judged on the stored double itself; past
// 1e15 (no thousandths left to round) the value is returned as it is.
double RoundThousandths(double value);
// Truncation toward zero; EInvalidOp outside the 64-bit range.
std::int64_t TruncToInt64(long double value, const std::string& operation);

} // namespace zc
