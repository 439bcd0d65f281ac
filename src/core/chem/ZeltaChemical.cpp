/*
 * Converts typed formula text to its internal form and lays that form out as glyphs, level bands
 * and a caret map. TChemCharSet decides which bytes are subscripts, and both ChemInternalForm and
 * LayoutChemFormula consult it. TChemFContainer runs the two in turn. It rebuilds the charset from
 * the current dictionary on each SetText, SetMetrics and construction, so a dictionary change
 * shows at the next of these.
 */
#include "chem/ZeltaChemical.h"

#include "common/MultiLang.h"

#include <algorithm>

namespace zc {

namespace {

constexpr unsigned char kMarker = '\\';
constexpr unsigned char kMiddleDot = 0xB7;

unsigned char FirstByte(const std::string& text) {
    // An empty dictionary text yields 0, which the constructor treats as an empty range.
    return text.empty() ? 0 : static_cast<unsigned char>(text[0]);
}

bool IsLatin(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

TChemCharSet::TChemCharSet(unsigned char lowFirst, unsigned char lowLast, unsigned char upFirst,
                           unsigned char upLast) {
    // int counters let a range end at byte 255 without wrapping. A range whose first byte exceeds
    // its last adds nothing.
    for (int c = '0'; c <= '9'; ++c) subscript_[c] = true;
    if (lowFirst != 0)
        for (int c = lowFirst; c <= lowLast; ++c) subscript_[c] = true;
    if (upFirst != 0)
        for (int c = upFirst; c <= upLast; ++c) subscript_[c] = true;
}

TChemCharSet TChemCharSet::FromDictionary() {
    const TmlDict& dict = Dict();
    return TChemCharSet(FirstByte(dict.TextByKey("dzsA")), FirstByte(dict.TextByKey("dzsJA")),
                        FirstByte(dict.TextByKey("dzsA1")), FirstByte(dict.TextByKey("dzsJA1")));
}

bool TChemCharSet::IsFormulaKey(unsigned char c) const {
    switch (c) {
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case kMarker:
        return true;
    default:
        return subscript_[c] || IsLatin(c);
    }
}

std::string ChemInternalForm(std::string_view text, const TChemCharSet& chars) {
    std::string result;
    result.reserve(text.size() + 4);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool sign = c == '+' || c == '-';
        // Example: typed "\+" copies the "\", then the sign adds another, giving "\\+"; the unique
        // step below leaves "\+", so a second conversion changes nothing.
        if (sign) result += static_cast<char>(kMarker);
        // A charge marker keeps only what can be raised after it.
        if (!sign && c != kMarker && !chars.IsSubscript(c) && !result.empty() &&
            static_cast<unsigned char>(result.back()) == kMarker)
            result.pop_back();
        result += ch;
    }
    // With this predicate, std::unique collapses only adjacent markers; other repeated bytes stay.
    auto dup = std::unique(result.begin(), result.end(), [](char a, char b) {
        return static_cast<unsigned char>(a) == kMarker && static_cast<unsigned char>(b) == kMarker;
    });
    result.erase(dup, result.end());
    return result;
}

TChemLayout LayoutChemFormula(std::string_view data, const TChemFontMetrics& metrics,
                              const TChemCharSet& chars) {
    TChemLayout out;
    const int hs = metrics.TextHeight(true);
    const int hn = metrics.TextHeight(false);
    // Example: hs 10 and hn 14 give h 20, a superscript band of 1–11, a subscript band of 9–19 and
    // a normal band of 3–17.
    const int h = 2 * hs;
    out.Height = h;
    out.Levels[clSuper] = {1, hs + 1};
    out.Levels[clSub] = {h - hs - 1, h - 1};
    out.Levels[clNormal] = {(h - hn) / 2, (h - hn) / 2 + hn};

    // Each level has its own pen column.
    std::array<int, 3> x{1, 1, 1};
    int level = clNormal;
    bool coefficient = true; // digits here are a coefficient, not a count
    out.Carets.assign(1, TCursorPosInfo{1, clNormal, 0});

    for (std::size_t k = 1; k <= data.size(); ++k) {
        const auto c = static_cast<unsigned char>(data[k - 1]);
        // p is the 1-based insertion position just after character k. switchTo records a caret
        // before it (p - 1), and draw records one after it.
        const int p = static_cast<int>(k) + 1;
        auto switchTo = [&](int n) {
            if (n == level) return;
            level = n;
            out.Carets.push_back({p - 1, n, x[n]});
        };
        auto draw = [&](unsigned char shown) {
            const bool small = level != clNormal;
            out.Glyphs.push_back({shown, level, x[level], out.Levels[level].Top, small});
            x[level] += metrics.CharWidth(shown, small);
            // Normal text moves all three pens together. A small glyph moves only its own pen, and
            // normal text resumes after the wider of the superscript and subscript.
            if (level == clNormal)
                x[clSuper] = x[clSub] = x[clNormal];
            else
                x[clNormal] = std::max(x[clSuper], x[clSub]); // a count and a charge share one column
            out.Carets.push_back({p, level, x[level]});
        };

        // Example: "SO4\-2". The "4" drops to a subscript, the marker raises the level, and "-"
        // and "2" are drawn as superscripts starting in the same column as the 4.
        if (c == '+' || c == '-') {
            switchTo(clSuper);
            draw(c);
        } else if (chars.IsSubscript(c)) {
            // Digits after a letter or ")" become subscripts. At the start or after "(" or "*"
            // they stay normal, and at a raised level they stay raised.
            if (level == clNormal && !coefficient) switchTo(clSub);
            draw(c);
        } else if (c == kMarker) {
            // The marker draws nothing; it only raises the level and records a caret at the
            // superscript pen.
            level = clSuper;
            out.Carets.push_back({p, clSuper, x[clSuper]});
        } else if (c == '(' || c == '*') {
            coefficient = true;
            switchTo(clNormal);
            draw(c == '*' ? kMiddleDot : c);
        } else if (c == ')' || c == '=' || IsLatin(c)) {
            coefficient = false;
            switchTo(clNormal);
            draw(c);
        }
    }
    out.Width = x[clNormal] + 1;
    return out;
}

TChemFContainer::TChemFContainer(std::shared_ptr<const TChemFontMetrics> metrics)
    : metrics_(std::move(metrics)) {
    // Lays out the empty formula, so Layout and Carets are filled before the first SetText.
    Render();
}

void TChemFContainer::SetText(std::string_view text) {
    const TChemCharSet chars = TChemCharSet::FromDictionary();
    data_ = ChemInternalForm(text, chars);
    // The layout is of the converted data, so caret TextPos values refer to the internal form.
    layout_ = LayoutChemFormula(data_, *metrics_, chars);
    if (OnChange) OnChange(*this);
}

void TChemFContainer::SetMetrics(std::shared_ptr<const TChemFontMetrics> metrics) {
    metrics_ = std::move(metrics);
    Render();
}

void TChemFContainer::Render() {
    layout_ = LayoutChemFormula(data_, *metrics_, TChemCharSet::FromDictionary());
}

} // namespace zc
