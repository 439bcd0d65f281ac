#pragma once
// The values an entry may take as its physics allows, and the message that refuses one outside: shared
// by the decimal entries of every page (TPageComponent::Range) and by the table pages' cells.
#include <optional>
#include <string>
#include <string_view>

namespace zc {

// A lower and an upper bound, each with the bound itself allowed or not; either may be absent.
struct TValueRange {
    std::optional<long double> Low;
    std::optional<long double> High;
    bool LowOpen = false;  // the lower bound itself is outside (a length above 0)
    bool HighOpen = false; // the upper bound itself is outside
    // The dictionary key of the page's own words for the entry, said in place of its caption when a
    // value is refused ("Неверный ввод рабочего давления: значение должно быть больше 0").
    std::string NameKey;

    bool Bounded() const { return Low.has_value() || High.has_value(); }
    bool Contains(long double value) const;
};

TValueRange AtLeast(long double low);                   // low ≤ v
TValueRange Above(long double low);                     // low < v
TValueRange AtMost(long double high);                   // v ≤ high
TValueRange Between(long double low, long double high); // low ≤ v ≤ high
TValueRange Named(TValueRange range, std::string nameKey);

// What the range asks for, as the messages say it: "значение должно быть не меньше 0", "… от 0 до 1".
std::string RangeRequirement(const TValueRange& range);
// The refusal of a value outside the range: the entry's caption (or the text of the range's NameKey),
// ": " and the requirement.
std::string OutOfRangeMessage(std::string_view caption, const TValueRange& range);

} // namespace zc
