#pragma once
// The formula editor's highlighter without the editor: the token scanner of one line, the text
// styles it draws with, the four marked variables, the gutter's line numbers and the editor's
// forward search. The GUI maps the styles to its own formats and asks the scanner for each line.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

class TZtCalculator;

// Token kinds; the numbers are part of the highlighter's interface.
enum class TSynCalcTokenKind : std::uint8_t {
    Comment = 0, // a remark, or a character the engine ignores
    Space = 1,
    String = 2,
    Symbol = 3,
    Identifier = 4,
    Number = 5,
    EndOfLine = 6, // no text, no style
    ReservedWord = 7,
    FunctionName = 8,
    Variable1 = 9, // marked variables 1 to 4
    Variable2 = 10,
    Variable3 = 11,
    Variable4 = 12
};

// A named text style. Colours are 0x00BBGGRR values; none means the editor's default.
struct TSynCalcAttribute {
    std::string Name;
    std::optional<std::uint32_t> Foreground;
    std::optional<std::uint32_t> Background;
    bool Bold = false;
};

// Categories the editor asks a default style for.
enum class TSynAttributeCategory : std::uint8_t { Comment, Identifier, Keyword, String, Whitespace, Symbol };

struct TSynCalcToken {
    int Start = 0; // byte offset in the line
    int Length = 0;
    TSynCalcTokenKind Kind = TSynCalcTokenKind::EndOfLine;
    bool operator==(const TSynCalcToken&) const = default;
};

// What a click on a variable's label did to the marks.
struct TSynMarkChange {
    int Slot = 0;          // 1 to 4; 0 when the caption held no name
    bool Marked = false;   // false: the name was marked before and is now cleared
    bool Replaced = false; // all four slots were taken and slot 1 was overwritten
};

class TSynCalcSyn {
public:
    static constexpr std::string_view LanguageName = "ZeltaCalc";
    static constexpr int MarkSlots = 4;

    TSynCalcSyn();

    // The page's engine, for the names of its functions; none: no word is a function name.
    const TZtCalculator* Engine = nullptr;
    // 0 binary, 1 octal, 2 decimal, 3 hexadecimal; any other value reads as decimal.
    std::uint8_t NumberBase = 2;
    // Upper-case names; slot k is drawn with the style of marked variable k+1. Empty: free.
    std::array<std::string, MarkSlots> MarkedNames;
    // The styles in their order of creation: Comment, Space, Number, String, Symbol, Text,
    // Reserved Word, Value, then the four marked variables.
    std::vector<TSynCalcAttribute> Attributes;

    // A click on a variable label (caption "NAME = ..." or a bare name): unmarks a marked name,
    // otherwise marks it in the first free slot, or in slot 1 when none is free.
    TSynMarkChange ToggleMark(std::string_view caption);
    // The slot (1 to 4) holding a name, in any letter case; 0 when it is not marked.
    int MarkSlotOf(std::string_view name) const;
    const TSynCalcAttribute& MarkAttribute(int slot) const; // slot 1 to 4

    // The style a kind is drawn with; null for the end of the line.
    const TSynCalcAttribute* KindAttribute(TSynCalcTokenKind kind) const;
    // Null for keywords and strings, which have no default.
    const TSynCalcAttribute* DefaultAttribute(TSynAttributeCategory category) const;
    static bool IsIdentChar(char c);

    // Scanning: SetLine reads the first token, Next the following one. Nothing is carried from
    // one line to the next, so lines may be scanned in any order.
    void SetLine(std::string_view line);
    void Next();
    bool AtEndOfLine() const { return kind_ == TSynCalcTokenKind::EndOfLine; }
    std::string_view Token() const { return std::string_view(line_).substr(start_, run_ - start_); }
    TSynCalcTokenKind TokenKind() const { return kind_; }
    int TokenStart() const { return static_cast<int>(start_); }
    const TSynCalcAttribute* TokenAttribute() const { return KindAttribute(kind_); }

    // Every token of a line up to its end (the end itself not included).
    std::vector<TSynCalcToken> ScanLine(std::string_view line);

private:
    unsigned char At(std::size_t i) const { return i < line_.size() ? line_[i] : 0; }
    void ScanBlanks();
    void ScanString();
    void ScanNumber();
    void ScanWord();
    void ScanSymbolOrComment();
    TSynCalcTokenKind ClassifyWord();

    std::string line_; // up to its first byte 0, which ends a line
    std::size_t start_ = 0;
    std::size_t run_ = 0;
    TSynCalcTokenKind kind_ = TSynCalcTokenKind::EndOfLine;
    std::string upper_; // scratch for the upper-case text of a word
};

// Settings of the formula editor.
constexpr int CalcMemoFontSize = 10;
constexpr int CalcMemoGutterDigits = 3;
constexpr int CalcMemoGutterFontSize = 10;
constexpr std::uint32_t CalcMemoGutterFontColor = 0x00C0C0C0;
constexpr std::uint32_t CalcMemoGutterColor = 0x00F8F8F8;

// The gutter text of line `lineNumber` (1-based) below `previousLine`: the number, or empty when
// the line above holds a "\" (a continuation line has no number of its own).
std::string GutterLineNumber(int lineNumber, std::string_view previousLine);

struct TZtTextMatch {
    int Line = 0;   // 0-based
    int Column = 0; // byte offset in the line
    int Length = 0;
    bool operator==(const TZtTextMatch&) const = default;
};

// The first match of `what` at or after (line, column), searching forward to the last line
// without wrapping. Case-insensitive unless `matchCase` (code page 1251 letters). With
// `wholeWord` a match must not cut a word: letters (Latin and Cyrillic), digits and "_" make words.
std::optional<TZtTextMatch> FindNextMatch(const std::vector<std::string>& lines, int line, int column,
                                          std::string_view what, bool wholeWord, bool matchCase);

} // namespace zc
