/*
 * Checks values against optional lower and upper bounds, each of which may include or exclude the
 * bound itself, and words the requirement and the refusal of a value from dictionary texts. The
 * builder helpers fill in the bounds, and Named adds the key whose text replaces the entry's
 * caption. Contains and the two message functions read the same fields, so a range is stated
 * exactly as it is tested.
 */
#include "app/ValueRange.h"

#include "common/MultiLang.h"
#include "common/Numbers.h"

namespace zc {

bool TValueRange::Contains(long double value) const {
    // A missing bound lets every value through on its side. The negated form also refuses NaN
    // whenever a bound is present, because any comparison with NaN is false.
    if (Low && (LowOpen ? !(value > *Low) : !(value >= *Low))) return false;
    if (High && (HighOpen ? !(value < *High) : !(value <= *High))) return false;
    return true;
}

TValueRange AtLeast(long double low) {
    TValueRange r;
    r.Low = low;
    return r;
}

TValueRange Above(long double low) {
    TValueRange r = AtLeast(low);
    r.LowOpen = true;
    return r;
}

TValueRange AtMost(long double high) {
    TValueRange r;
    r.High = high;
    return r;
}

TValueRange Between(long double low, long double high) {
    TValueRange r;
    r.Low = low;
    r.High = high;
    return r;
}

TValueRange Named(TValueRange range, std::string nameKey) {
    range.NameKey = std::move(nameKey);
    return range;
}

std::string RangeRequirement(const TValueRange& range) {
    // Bounds as the result fields show numbers: a decimal point, no trailing zeros.
    auto bound = [](long double v) { return FloatToStrGeneral(v, '.'); };
    std::string text = TextByKey("dzcalcRangeMust");
    // Only a range closed at both ends gets the "from … to" wording. Any open side falls through
    // to the joined form, so a range above 0 with an upper bound of 5 reads "above 0 and at most
    // 5".
    if (range.Low && range.High && !range.LowOpen && !range.HighOpen)
        return text + " " + TextByKey("dzcalcRangeFrom") + " " + bound(*range.Low) + " " +
               TextByKey("dzcalcRangeTo") + " " + bound(*range.High);
    if (range.Low)
        text += " " + TextByKey(range.LowOpen ? "dzcalcRangeAbove" : "dzcalcRangeAtLeast") + " " +
                bound(*range.Low);
    if (range.Low && range.High) text += " " + TextByKey("dzcalcRangeAnd");
    if (range.High)
        text += " " + TextByKey(range.HighOpen ? "dzcalcRangeBelow" : "dzcalcRangeAtMost") + " " +
                bound(*range.High);
    // With no bounds at all, only the bare "must" text comes back.
    return text;
}

std::string OutOfRangeMessage(std::string_view caption, const TValueRange& range) {
    // An empty NameKey means the caller's caption names the entry.
    const std::string who = range.NameKey.empty() ? std::string(caption) : TextByKey(range.NameKey);
    return who + ": " + RangeRequirement(range);
}

} // namespace zc
