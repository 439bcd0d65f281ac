#include "common/Numbers.h"

#include "common/Errors.h"
#include "common/Text1251.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zc {
namespace {

std::atomic<char> gDecimalSeparator{'.'};

// A finite non-zero value as decimal digits d1 d2 ... with value = 0.d1d2... * 10^exponent.
struct TDecimal {
    bool negative = false;
    std::string digits; // no leading zeros; empty means zero
    int exponent = 0;
};

// 18 significant digits (all an 80-bit value holds), as the platform's conversions take them before
// rounding to what is shown.
TDecimal ToDecimal(long double v) {
    TDecimal d;
    if (v == 0) return d;
    d.negative = std::signbit(v);
    char buf[64];
    const long double mag = std::fabs(v);
    const double asDouble = static_cast<double>(mag);
    // Most values are doubles: their digits come from the fast double conversion, with the same
    // exact rounding as the extended one.
    auto res = static_cast<long double>(asDouble) == mag
                   ? std::to_chars(buf, buf + sizeof buf, asDouble, std::chars_format::scientific, 17)
                   : std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, 17);
    std::string_view s(buf, res.ptr - buf);
    std::size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (c != '.') d.digits += c;
    int exp10 = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exp10);
    d.exponent = exp10 + 1;
    return d;
}

// Keeps `keep` digits, rounding half away from zero; may carry into a new leading digit.
void RoundDigits(TDecimal& d, int keep) {
    if (d.digits.empty()) return;
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

bool IsSpace(char c) {
    return c == ' ';
}

std::string ConvertErrorText(std::string_view text) {
    return "'" + std::string(text) + Ru("' не является правильным числом");
}

} // namespace

// The longest text taken for a number, blanks included.
constexpr std::size_t kLongestNumberText = 4096;

char DecimalSeparator() {
    return gDecimalSeparator.load(std::memory_order_relaxed);
}
void SetDecimalSeparator(char sep) {
    gDecimalSeparator.store(sep, std::memory_order_relaxed);
}

std::string FloatToStrGeneral(long double value, char sep) {
    return FloatToStrGeneral(value, sep, 15);
}

std::string FloatToStrGeneral(long double value, char sep, int precision) {
    precision = std::clamp(precision, 1, 18);
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    TDecimal d;
    const double asDouble = static_cast<double>(value);
    if (value != 0 && static_cast<long double>(asDouble) == value) {
        // A double (every engine value is one): its exact value rounded to the significant digits.
        // The shortest text that reads back as the double is that rounding whenever it has no more
        // digits than asked: it lies within half a unit in the last place of the double, closer than
        // half a unit of the precision's last digit (a normal double holds more than 15 digits; a
        // subnormal one fewer). It is far quicker to find, and tables of thousands of values are
        // written through here.
        char buf[64];
        const bool normal = std::fabs(asDouble) >= DBL_MIN;
        auto res =
            normal ? std::to_chars(buf, buf + sizeof buf, std::fabs(asDouble), std::chars_format::scientific)
                   : std::to_chars_result{buf, std::errc()};
        std::string_view sv(buf, static_cast<std::size_t>(res.ptr - buf));
        if (!normal || static_cast<int>(sv.find('e')) - (sv.size() > 1 && sv[1] == '.' ? 1 : 0) > precision) {
            res = std::to_chars(buf, buf + sizeof buf, std::fabs(asDouble), std::chars_format::scientific,
                                precision - 1);
            sv = std::string_view(buf, static_cast<std::size_t>(res.ptr - buf));
        }
        const std::size_t e = sv.find('e');
        d.negative = std::signbit(asDouble);
        for (char c : sv.substr(0, e))
            if (c != '.') d.digits += c;
        while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
        int exp10 = 0;
        std::from_chars(sv.data() + e + (sv[e + 1] == '+' ? 2 : 1), sv.data() + sv.size(), exp10);
        d.exponent = exp10 + 1;
    } else {
        d = ToDecimal(value);
        RoundDigits(d, precision);
    }
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent <= precision && d.exponent >= -4) {
        if (d.exponent <= 0) {
            out += '0';
            out += sep;
            out.append(-d.exponent, '0');
            out += d.digits;
        } else if (n <= d.exponent) {
            out += d.digits;
            out.append(d.exponent - n, '0');
        } else {
            out.append(d.digits, 0, d.exponent);
            out += sep;
            out.append(d.digits, d.exponent);
        }
    } else {
        out += d.digits[0];
        if (n > 1) {
            out += sep;
            out.append(d.digits, 1);
        }
        out += 'E';
        out += std::to_string(d.exponent - 1);
    }
    return out;
}

bool TryStrToFloat(std::string_view text, char sep, long double& value) {
    // No number anyone writes is this long; a field of megabytes of digits is refused at once instead of
    // being copied and converted digit by digit.
    if (text.size() > kLongestNumberText) return false;
    std::size_t i = 0, n = text.size();
    while (i < n && IsSpace(text[i])) ++i;
    std::string norm;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') norm += '-';
        ++i;
    }
    int mantissaDigits = 0, firstSignificant = 0, intDigits = 0;
    bool seenSignificant = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        if (text[i] != '0' && !seenSignificant) {
            seenSignificant = true;
            firstSignificant = intDigits;
        }
        norm += text[i++];
        ++mantissaDigits;
        ++intDigits;
    }
    int fracLeadingZeros = 0;
    if (i < n && text[i] == sep) {
        norm += '.';
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            if (text[i] == '0' && !seenSignificant) ++fracLeadingZeros;
            if (text[i] != '0') seenSignificant = true;
            norm += text[i++];
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return false;
    long long exp10 = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negExp = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negExp = text[i++] == '-';
        int expDigits = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            if (exp10 < 100000) exp10 = exp10 * 10 + (text[i] - '0');
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) return false;
        if (negExp) exp10 = -exp10;
        norm += 'e';
        norm += std::to_string(exp10);
    }
    while (i < n && IsSpace(text[i])) ++i;
    if (i != n) return false;
    if (!seenSignificant) {
        value = 0;
        return true;
    }
    // Up to 19 significant digits and a small power of ten convert exactly in extended precision with
    // a single rounding, which is what the full conversion gives too.
    {
        std::uint64_t mantissa = 0;
        int digits = 0, fracDigits = 0;
        bool afterPoint = false, fits = true;
        for (char c : norm) {
            if (c == '.') {
                afterPoint = true;
                continue;
            }
            if (c == 'e') break;
            if (c < '0' || c > '9') continue;
            if (afterPoint) ++fracDigits;
            if (mantissa == 0 && c == '0') continue;
            if (++digits > 19) {
                fits = false;
                break;
            }
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
        }
        const long long e10 = exp10 - fracDigits;
        if (fits && e10 >= -27 && e10 <= 27) {
            static const long double kPow10[28] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                                   1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                                   1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                                   1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
            long double m = static_cast<long double>(mantissa);
            long double r = e10 >= 0 ? m * kPow10[e10] : m / kPow10[-e10];
            value = norm[0] == '-' ? -r : r;
            return true;
        }
    }
    long double v = 0;
    auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Magnitude of the first significant digit decides between underflow (0) and overflow.
        long long magnitude = exp10 + (intDigits > 0 ? intDigits - firstSignificant : -fracLeadingZeros);
        if (magnitude < 0) {
            value = 0;
            return true;
        }
        return false;
    }
    if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) return false;
    value = v;
    return true;
}

long double StrToFloat(std::string_view text, char sep) {
    long double v = 0;
    if (!TryStrToFloat(text, sep, v)) throw EConvertError(ConvertErrorText(text), std::string(text));
    return v;
}

std::string FmtFixed(long double value, int decimals) {
    if (!std::isfinite(value)) return FloatToStrGeneral(value, '.');
    TDecimal d = ToDecimal(value);
    RoundDigits(d, d.exponent + decimals);
    // Past 15 significant digits a double has no more to tell: the fixed text would show noise (or
    // hundreds of digits), so such a value is shown in the general form.
    if (!d.digits.empty() && d.exponent + decimals > 15) return FloatToStrGeneral(value, ',');
    std::string out;
    if (!d.digits.empty() && d.negative) out += '-';
    const int n = static_cast<int>(d.digits.size());
    // Integer part.
    if (d.digits.empty() || d.exponent <= 0) {
        out += '0';
    } else {
        for (int k = 0; k < d.exponent; ++k) out += k < n ? d.digits[k] : '0';
    }
    if (decimals > 0) {
        out += ',';
        for (int k = 0; k < decimals; ++k) {
            int idx = d.exponent + k;
            out += (!d.digits.empty() && idx >= 0 && idx < n) ? d.digits[idx] : '0';
        }
    }
    return out;
}

std::string NormalizeSeparators(std::string_view text, char sep) {
    std::string s(text);
    std::size_t p = s.find(',');
    if (p != std::string::npos) s[p] = sep;
    p = s.find('.');
    if (p != std::string::npos) s[p] = sep;
    return s;
}

double StrToFloatLoose(std::string_view text) {
    std::string_view trimmed = text;
    while (!trimmed.empty() && static_cast<unsigned char>(trimmed.front()) <= ' ') trimmed.remove_prefix(1);
    if (trimmed.empty()) return 0;
    // The first "," becomes the decimal point (the first "." is one already); a number's text fits the
    // buffer, so tables of numbers are read without a copy on the heap for each.
    char buffer[64];
    std::string longer;
    std::string_view s;
    if (trimmed.size() <= sizeof buffer) {
        std::copy(trimmed.begin(), trimmed.end(), buffer);
        if (const std::size_t comma = trimmed.find(','); comma != std::string_view::npos) buffer[comma] = '.';
        s = std::string_view(buffer, trimmed.size());
    } else if (trimmed.size() <= kLongestNumberText) {
        longer = NormalizeSeparators(trimmed, '.');
        s = longer;
    } else {
        throw EConvertError(ConvertErrorText(text.substr(0, 64)), std::string(text.substr(0, 64)));
    }
    long double v = 0;
    if (!TryStrToFloat(s, '.', v) || std::fabs(v) > 1.7976931348623157e308L)
        throw EConvertError(ConvertErrorText(text), std::string(text));
    return static_cast<double>(v);
}

double EditNumber(std::string_view text) {
    if (TrimBlanks(text) == "-") return 0;
    return StrToFloatLoose(text);
}

bool TryStrToInt(std::string_view text, int& out) {
    const std::string t = TrimBlanks(text);
    if (t.empty()) return false;
    int v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    out = v;
    return true;
}

std::int64_t RoundHalfEven(long double value, const std::string& operation) {
    if (!std::isfinite(value)) throw EInvalidOp(Ru("недопустимая операция"), operation);
    long double r = std::nearbyint(value); // the default rounding mode rounds ties to even
    if (r >= 9223372036854775808.0L || r < -9223372036854775808.0L)
        throw EInvalidOp(Ru("недопустимая операция"), operation);
    return static_cast<std::int64_t>(r);
}

double RoundThousandths(double value) {
    // A double times 1000 is exact in the extended type: the tie test sees the stored value itself.
    const long double scaled = static_cast<long double>(value) * 1000;
    if (!(std::fabs(scaled) < 1e18L)) return value;
    return static_cast<double>(RoundHalfEven(scaled, "RoundTo")) / 1000.0;
}

std::int64_t TruncToInt64(long double value, const std::string& operation) {
    if (!std::isfinite(value)) throw EInvalidOp(Ru("недопустимая операция"), operation);
    long double t = std::trunc(value);
    if (t >= 9223372036854775808.0L || t < -9223372036854775808.0L)
        throw EInvalidOp(Ru("недопустимая операция"), operation);
    return static_cast<std::int64_t>(t);
}

} // namespace zc
