#include "chem/MolWeight.h"

#include "chem/ChemElements.h"
#include "common/CheckedMath.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"

#include <cmath>
#include <cstdint>

namespace zc {
namespace {

enum class TNesting { Bracket, Hydrate };

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsUpperLatin(char c) {
    return c >= 'A' && c <= 'Z';
}

// Decimal digits only, as a 32-bit integer.
bool ParseInt32(std::string_view digits, std::int32_t& value) {
    if (digits.empty()) return false;
    std::int64_t v = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
        if (v > INT32_MAX) return false;
    }
    value = static_cast<std::int32_t>(v);
    return true;
}

std::size_t SkipDigits(std::string_view s, std::size_t pos) {
    while (pos < s.size() && IsDigit(s[pos])) ++pos;
    return pos;
}

// Deletes each "\" marker with the charge digits and signs that follow it.
std::string RemoveCharges(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        while (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-' || IsDigit(text[i + 1]))) ++i;
    }
    return out;
}

std::string CoefficientError(std::string_view what) {
    return TextByKey("dzcalc155") + std::string(what);
}

bool Overflowed(double value, std::string& error) {
    if (std::isfinite(value)) return false;
    error = OverflowText();
    return true;
}

// One level of the formula: a part with its leading coefficient, up to the first "*" at this level,
// then the hydrate parts weighed one level deeper. The text has no charges and its brackets match, so
// what the whole formula needed once (charges removed, brackets checked and closed) holds for every
// bracketed group and hydrate part as well.
double Weigh(std::string_view f, std::string& error, int depth, TNesting nesting) {
    if (depth > kMolWeightMaxNesting) {
        error = nesting == TNesting::Bracket ? Ru("слишком глубокая вложенность скобок")
                                             : Ru("слишком много частей формулы, разделённых \"*\"");
        return 0;
    }
    std::size_t pos = SkipDigits(f, 0);
    std::int32_t coefficient = 1;
    if (pos > 0 && !ParseInt32(f.substr(0, pos), coefficient)) {
        // Name what the coefficient belongs to: the part up to the first "*" (or the digits alone).
        std::string_view part = f.substr(pos);
        part = part.substr(0, part.find('*'));
        error = CoefficientError(part.empty() ? f.substr(0, pos) : part);
        return 0;
    }

    double sum = 0;
    while (pos < f.size()) {
        const char c = f[pos];
        if (c == '*') {
            const double own = sum * coefficient;
            if (Overflowed(own, error)) return sum;
            const double total = own + Weigh(f.substr(pos + 1), error, depth + 1, TNesting::Hydrate);
            if (error.empty()) Overflowed(total, error);
            return total;
        }
        if (c == '(') {
            std::size_t close = pos + 1;
            for (int level = 1; close < f.size(); ++close) {
                if (f[close] == '(') {
                    ++level;
                } else if (f[close] == ')' && --level == 0) {
                    break;
                }
            }
            const std::string_view inner = f.substr(pos + 1, close - pos - 1);
            const double weight = Weigh(inner, error, depth + 1, TNesting::Bracket);
            if (!error.empty()) return sum;
            const std::size_t digits = close + 1;
            pos = SkipDigits(f, digits);
            std::int32_t multiplier = 1;
            if (pos > digits && !ParseInt32(f.substr(digits, pos - digits), multiplier)) {
                error = CoefficientError("(" + std::string(inner) + ")");
                return sum;
            }
            sum += multiplier * weight;
            if (Overflowed(sum, error)) return sum;
            continue;
        }
        // A token runs to the next "(", "*", or upper-case letter that would start another symbol.
        std::string token;
        while (pos < f.size()) {
            const char t = f[pos];
            if (t == '(' || t == '*' || (IsUpperLatin(t) && !token.empty())) break;
            if (t != '\\') token += t;
            ++pos;
        }
        if (token.empty() || !IsUpperLatin(token[0])) continue; // lower-case and other text is skipped
        const std::size_t split = token.find_first_of("*0123456789");
        const std::string symbol = token.substr(0, split);
        const int index = ElementIndex(symbol);
        if (index < 0) {
            error = TextByKey("dzcalc154") + symbol;
            return sum;
        }
        std::int32_t count = 1;
        if (split != std::string::npos && !ParseInt32(std::string_view(token).substr(split), count)) {
            error = CoefficientError(symbol);
            return sum;
        }
        sum += count * ElementAt(index).Weight;
    }
    const double total = sum * coefficient;
    if (Overflowed(total, error)) return sum;
    return total;
}

} // namespace

double MolWeight(std::string_view formula, std::string& error) {
    error.clear();
    std::string f = RemoveCharges(formula);
    // A ")" without its "(" is an error; unclosed brackets close at the end.
    int open = 0;
    for (char c : f) {
        if (c == '(') {
            ++open;
        } else if (c == ')' && --open < 0) {
            error = TextByKey("dzcalc153");
            return 0;
        }
    }
    f.append(static_cast<std::size_t>(open), ')');
    return Weigh(f, error, 0, TNesting::Bracket);
}

std::array<TIonWeight, 7> WaterIonWeights() {
    std::array<TIonWeight, 7> ions = {{{"Fe", 3, 0, 0},
                                       {"Ca", 2, 0, 0},
                                       {"Mg", 2, 0, 0},
                                       {"Cl", 1, 0, 0},
                                       {"HCO3", 1, 0, 0},
                                       {"CO3", 2, 0, 0},
                                       {"SO4", 2, 0, 0}}};
    for (TIonWeight& ion : ions) {
        std::string error;
        ion.Molar = MolWeight(ion.Formula, error);
        ion.Equivalent = ion.Molar / ion.Charge;
    }
    return ions;
}

} // namespace zc
