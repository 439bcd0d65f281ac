/*
 * Scans one formula line into highlighter tokens and maps each token kind to a style; it also
 * keeps the mark slots, numbers the gutter and searches forward through text. SetLine stores the
 * line and reads its first token, and each Next starts where the previous token stopped. The first
 * character picks the scanner, so the order of tests in Next settles overlaps: a digit, "," or "."
 * goes to the number scanner before the word test is tried. Words are checked against the engine's
 * functions and against MarkedNames, which ToggleMark fills, so a change to either shows only when
 * the line is scanned again.
 */
#include "calc/SynHighZeltaCalc.h"

#include "calc/uCalc.h"
#include "common/Text1251.h"

#include <algorithm>

namespace zc {
namespace {

using K = TSynCalcTokenKind;

// Indexes into TSynCalcSyn::Attributes, in their order of creation.
enum : std::uint8_t { aComment, aSpace, aNumber, aString, aSymbol, aText, aReserved, aValue, aVariable1 };
// Only EndOfLine (kind 6) maps to this; KindAttribute turns it into null.
constexpr std::uint8_t kNoAttribute = 0xFF;

// Kind number -> attribute index.
constexpr std::array<std::uint8_t, 13> kKindAttribute = {
    aComment,  aSpace, aString,    aSymbol,        aText,          aNumber,       kNoAttribute,
    aReserved, aValue, aVariable1, aVariable1 + 1, aVariable1 + 2, aVariable1 + 3};

// One background per mark slot, read by the constructor as kMarkBackgrounds[k] for k below
// MarkSlots, so its size must not fall below MarkSlots.
constexpr std::array<std::uint32_t, 4> kMarkBackgrounds = {0x006666FF, 0x00FFFF66, 0x0066FF66, 0x0066FFFF};

bool IsLatinLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Blanks after the first one; a tab only ever starts a blank token.
bool IsFollowingBlank(unsigned char c) {
    // Leaves out 0, tab (9), "\n" (10) and "\r" (13). Next gives "\n" and "\r" tokens of their
    // own, and a tab starts a new token, so two spaces then a tab scan as two Space tokens.
    return (c >= 1 && c <= 8) || c == 11 || c == 12 || (c >= 14 && c <= 32);
}

bool IsWordStart(unsigned char c) {
    // Digits, quotes, brackets, "," and "." and most operators are missing from this set. Bytes
    // such as "!" or "#" that fall in it but are not identifier characters become one-byte Comment
    // tokens in ScanWord.
    return (c >= '!' && c <= '&') || (c >= '?' && c <= ']') || (c >= '_' && c <= '~') || c >= 127;
}

bool IsReservedWord(std::string_view upper) {
    static constexpr std::string_view kWords[] = {"NOT", "OR", "AND", "XOR", "MOD", "DIV", "PI"};
    return std::find(std::begin(kWords), std::end(kWords), upper) != std::end(kWords);
}

// Digits of the binary, octal and hexadecimal bases.
bool FitsBase(unsigned char c, std::uint8_t base) {
    // Only bases 0, 1 and 3 reach here, since ScanNumber sends 2 and higher values to its decimal
    // scan, so the default case serves only hexadecimal.
    switch (base) {
    case 0:
        return c == '0' || c == '1';
    case 1:
        return c >= '0' && c <= '7';
    default:
        return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    }
}

// A letter or digit of any script in the code page, or "_": what a whole word is made of.
bool IsWordChar(unsigned char c) {
    if (c < 0x80) return IsLatinLetter(c) || IsDigit(c) || c == '_';
    // Above 0x80 a byte counts as a letter when its code page 1251 upper and lower forms differ,
    // so high punctuation and symbols do not join words.
    return UpCase1251(c) != LowCase1251(c);
}

} // namespace

TSynCalcSyn::TSynCalcSyn() {
    // This order must match the aComment to aValue indexes; the mark styles are appended from
    // aVariable1 onward, one per slot.
    Attributes = {
        {"Comment", 0x00808080, std::nullopt, false},        {"Space", std::nullopt, std::nullopt, false},
        {"Number", 0x00FF0000, std::nullopt, false},         {"String", 0x000000FF, std::nullopt, false},
        {"Symbol", 0x00008000, std::nullopt, false},         {"Text", 0x00000000, std::nullopt, false},
        {"Reserved Word", std::nullopt, std::nullopt, true}, {"Value", 0x00800080, std::nullopt, true},
    };
    for (int k = 0; k < MarkSlots; ++k)
        Attributes.push_back(
            {"ZeltaCalc variable " + std::to_string(k + 1), 0x00008000, kMarkBackgrounds[k], true});
}

TSynMarkChange TSynCalcSyn::ToggleMark(std::string_view caption) {
    // Takes the text before the first space, upper-cased: "x = 5" gives "X". A caption that starts
    // with a space, or is empty, yields no name and Slot 0.
    const std::string name = UpperCase1251(caption.substr(0, caption.find(' ')));
    if (name.empty()) return {};
    if (int slot = MarkSlotOf(name)) {
        MarkedNames[slot - 1].clear();
        return {slot, false, false};
    }
    for (int k = 0; k < MarkSlots; ++k)
        if (MarkedNames[k].empty()) {
            MarkedNames[k] = name;
            return {k + 1, true, false};
        }
    // Every slot is taken, so slot 1 loses its name and Replaced is set.
    MarkedNames[0] = name;
    return {1, true, true};
}

int TSynCalcSyn::MarkSlotOf(std::string_view name) const {
    if (name.empty()) return 0;
    const std::string upper = UpperCase1251(name);
    for (int k = 0; k < MarkSlots; ++k)
        if (MarkedNames[k] == upper) return k + 1;
    return 0;
}

const TSynCalcAttribute& TSynCalcSyn::MarkAttribute(int slot) const {
    // Out-of-range slots are clamped, so 0 draws as slot 1 and 7 draws as slot 4.
    return Attributes[aVariable1 + std::clamp(slot, 1, MarkSlots) - 1];
}

const TSynCalcAttribute* TSynCalcSyn::KindAttribute(TSynCalcTokenKind kind) const {
    const auto k = static_cast<std::size_t>(kind);
    // Unknown kind numbers and EndOfLine both give null.
    if (k >= kKindAttribute.size() || kKindAttribute[k] == kNoAttribute) return nullptr;
    return &Attributes[kKindAttribute[k]];
}

const TSynCalcAttribute* TSynCalcSyn::DefaultAttribute(TSynAttributeCategory category) const {
    switch (category) {
    case TSynAttributeCategory::Comment:
        return &Attributes[aComment];
    case TSynAttributeCategory::Identifier:
        return &Attributes[aText];
    case TSynAttributeCategory::Whitespace:
        return &Attributes[aSpace];
    case TSynAttributeCategory::Symbol:
        return &Attributes[aSymbol];
    default:
        return nullptr;
    }
}

bool TSynCalcSyn::IsIdentChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return IsLatinLetter(u) || IsDigit(u) || u == '_';
}

void TSynCalcSyn::SetLine(std::string_view line) {
    // Text after a byte 0 is dropped. Reading the first token at once makes AtEndOfLine true
    // immediately for an empty line.
    line_.assign(line.substr(0, line.find('\0')));
    run_ = 0;
    Next();
}

void TSynCalcSyn::Next() {
    start_ = run_;
    const unsigned char c = At(run_);
    // At returns 0 past the end, so this also covers running off the line.
    if (c == 0) {
        kind_ = K::EndOfLine;
    } else if (c == '\n') {
        ++run_;
        kind_ = K::Space;
    } else if (c == '\r') {
        // "\r\n" makes one Space token two bytes long; a lone "\r" makes one byte long.
        run_ += At(run_ + 1) == '\n' ? 2 : 1;
        kind_ = K::Space;
    } else if (c <= ' ') {
        ScanBlanks();
    } else if (c == '\'') {
        ScanString();
    } else if (c == ',' || c == '.' || IsDigit(c)) {
        ScanNumber();
    } else if (IsWordStart(c)) {
        ScanWord();
    } else {
        ScanSymbolOrComment();
    }
}

std::vector<TSynCalcToken> TSynCalcSyn::ScanLine(std::string_view line) {
    std::vector<TSynCalcToken> tokens;
    // The EndOfLine token that ends the loop is not stored.
    for (SetLine(line); !AtEndOfLine(); Next())
        tokens.push_back({TokenStart(), static_cast<int>(run_ - start_), kind_});
    return tokens;
}

void TSynCalcSyn::ScanBlanks() {
    ++run_;
    while (IsFollowingBlank(At(run_))) ++run_;
    kind_ = K::Space;
}

// Runs to the closing quote; a doubled quote stays inside. Unterminated: to the end of the line.
void TSynCalcSyn::ScanString() {
    // Skips the opening quote. For 'it''s' a doubled quote moves run_ past both bytes, and a
    // single quote is taken with the token and ends it.
    ++run_;
    while (run_ < line_.size()) {
        if (line_[run_] == '\'') {
            if (At(run_ + 1) != '\'') {
                ++run_;
                break;
            }
            ++run_;
        }
        ++run_;
    }
    kind_ = K::String;
}

void TSynCalcSyn::ScanNumber() {
    const unsigned char first = At(run_);
    ++run_;
    // Bases 0, 1 and 3 take a run of base digits only; base 2 and any value above 3 use the
    // decimal scan below.
    if (NumberBase != 2 && NumberBase <= 3) {
        // A leading "," or "." is no base digit and becomes a one-byte Symbol. A hexadecimal value
        // that starts with a letter never gets here, because Next sends it to ScanWord.
        if (!FitsBase(first, NumberBase)) {
            kind_ = K::Symbol;
            return;
        }
        while (FitsBase(At(run_), NumberBase)) ++run_;
        kind_ = K::Number;
        return;
    }
    // Decimal: the set of characters that may follow changes with each one taken, so one
    // separator and one exponent with an optional sign belong to a number.
    enum : unsigned { sep = 1, digits = 2, exp = 4, sign = 8 };
    // Traced on "1.5e-3": "1" allows sep, digits and exp, and "." removes sep. "e" removes exp and
    // allows a sign, "-" removes the sign again, and then "3" and the end (group 0) close the
    // token. A sign is accepted only right after the exponent.
    unsigned allowed = IsDigit(first) ? sep | digits | exp : digits | exp;
    for (;;) {
        const unsigned char c = At(run_);
        unsigned group = 0;
        if (c == ',' || c == '.')
            group = sep;
        else if (IsDigit(c))
            group = digits;
        else if (c == 'E' || c == 'e')
            group = exp;
        else if (c == '+' || c == '-')
            group = sign;
        // A character outside the four groups has group 0, which never matches, so it always ends
        // the number.
        if (!(allowed & group)) break;
        ++run_;
        if (group == sep)
            allowed &= ~sep;
        else if (group == exp)
            allowed = (allowed & ~exp) | sign;
        else
            allowed &= ~sign;
    }
    kind_ = K::Number;
}

// A name, or a single character the engine ignores, drawn like a remark.
void TSynCalcSyn::ScanWord() {
    // Single bytes such as "#", and each byte of 0x80 or above, are not identifier characters and
    // stand alone.
    if (!IsIdentChar(static_cast<char>(At(run_)))) {
        ++run_;
        kind_ = K::Comment;
        return;
    }
    while (IsIdentChar(static_cast<char>(At(run_)))) ++run_;
    kind_ = ClassifyWord();
}

TSynCalcTokenKind TSynCalcSyn::ClassifyWord() {
    upper_.assign(line_, start_, run_ - start_);
    for (char& c : upper_) c = static_cast<char>(UpCase1251(static_cast<unsigned char>(c)));
    // Function names win over marks, and marks over reserved words, so a marked name that is also
    // a function draws as a function.
    if (Engine && Engine->Functions.Find(upper_)) return K::FunctionName;
    for (int k = 0; k < MarkSlots; ++k)
        if (MarkedNames[k] == upper_) return static_cast<K>(static_cast<int>(K::Variable1) + k);
    return IsReservedWord(upper_) ? K::ReservedWord : K::Identifier;
}

void TSynCalcSyn::ScanSymbolOrComment() {
    // "//" takes the rest of the line as one Comment token; a single "/" is a Symbol.
    if (At(run_) == '/' && At(run_ + 1) == '/') {
        run_ = line_.size();
        kind_ = K::Comment;
        return;
    }
    ++run_;
    kind_ = K::Symbol;
}

std::string GutterLineNumber(int lineNumber, std::string_view previousLine) {
    if (lineNumber > 1 && previousLine.find('\\') != std::string_view::npos) return {};
    return std::to_string(lineNumber);
}

std::optional<TZtTextMatch> FindNextMatch(const std::vector<std::string>& lines, int line, int column,
                                          std::string_view what, bool wholeWord, bool matchCase) {
    // An empty pattern finds nothing; front() and back() below need at least one byte.
    if (what.empty()) return std::nullopt;
    const std::string pattern = matchCase ? std::string(what) : UpperCase1251(what);
    const bool wordAtStart = IsWordChar(static_cast<unsigned char>(pattern.front()));
    const bool wordAtEnd = IsWordChar(static_cast<unsigned char>(pattern.back()));
    // Negative positions count as 0. The column applies only to the first line searched, because
    // the loop resets from to 0.
    std::size_t from = static_cast<std::size_t>(std::max(column, 0));
    for (std::size_t i = static_cast<std::size_t>(std::max(line, 0)); i < lines.size(); ++i, from = 0) {
        const std::string& original = lines[i];
        // A line shorter than the start position, including an empty one, is skipped.
        if (from >= original.size()) continue;
        const std::string text = matchCase ? std::string() : UpperCase1251(original);
        const std::string& hay = matchCase ? original : text;
        // A rejected candidate is retried one byte later. A whole-word search for "ab" in "aab ab"
        // rejects column 1, where "a" comes before it, and returns column 4.
        for (std::size_t at = hay.find(pattern, from); at != std::string::npos;
             at = hay.find(pattern, at + 1)) {
            // Only a pattern edge that is itself a word character is checked, so "+x" may directly
            // follow a letter.
            if (wholeWord) {
                const std::size_t end = at + pattern.size();
                // A match edge that is a word character must not continue a word outside it.
                if (wordAtStart && at > 0 && IsWordChar(static_cast<unsigned char>(hay[at - 1]))) continue;
                if (wordAtEnd && end < hay.size() && IsWordChar(static_cast<unsigned char>(hay[end])))
                    continue;
            }
            return TZtTextMatch{static_cast<int>(i), static_cast<int>(at), static_cast<int>(pattern.size())};
        }
    }
    return std::nullopt;
}

} // namespace zc
