#pragma once
// Chemical formulas as the formula controls keep and show them: the internal form (a "\" marker before
// every charge), the layout of element counts as subscripts and charges as superscripts, and the caret
// map that the formula edit moves along. No drawing here: the caller supplies the font measurements and
// paints the glyphs the layout places.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

// Which code page 1251 bytes count as subscript characters and which the formula edit accepts.
class TChemCharSet {
public:
    // The digits and the Cyrillic letter ranges named by the dictionary texts dzsA..dzsJA and
    // dzsA1..dzsJA1, read from the current interface dictionary.
    static TChemCharSet FromDictionary();
    // The digits and the given letter ranges (a range whose first byte is 0 is empty).
    TChemCharSet(unsigned char lowFirst, unsigned char lowLast, unsigned char upFirst, unsigned char upLast);

    bool IsSubscript(unsigned char c) const { return subscript_[c]; }
    // Keys the formula edit takes: the subscript set, "(", ")", "*", "+", "-", "\" and Latin letters.
    bool IsFormulaKey(unsigned char c) const;

private:
    std::array<bool, 256> subscript_{};
};

// Converts text as typed to the internal form: a "\" before every "+" and "-", a dangling "\" dropped
// before a character that cannot stand in a superscript, runs of "\" reduced to one. Converting an
// internal form again leaves it unchanged.
std::string ChemInternalForm(std::string_view text, const TChemCharSet& chars);

// Font measurements in device-independent pixels. "Small" is the size of sub- and superscripts.
class TChemFontMetrics {
public:
    virtual ~TChemFontMetrics() = default;
    virtual int CharWidth(unsigned char c, bool small) const = 0;
    // Height of "O" (the font's line height).
    virtual int TextHeight(bool small) const = 0;
};

enum TChemLevel { clNormal = 0, clSuper = 1, clSub = 2 };

// One caret place: the 1-based text position where an insertion would go, its level and pixel column.
struct TCursorPosInfo {
    int TextPos = 1;
    int Level = clNormal;
    int X = 0;
    bool operator==(const TCursorPosInfo&) const = default;
};
using TCursorPosInfoList = std::vector<TCursorPosInfo>;

struct TChemLevelBox {
    int Top = 0, Bottom = 0;
};

// A character placed by the layout; "*" is placed as the middle dot (byte 0xB7).
struct TChemGlyph {
    unsigned char Char = 0;
    int Level = clNormal;
    int X = 0, Top = 0;
    bool Small = false;
};

struct TChemLayout {
    std::vector<TChemGlyph> Glyphs;
    std::array<TChemLevelBox, 3> Levels{};
    TCursorPosInfoList Carets{TCursorPosInfo{}};
    int Width = 1, Height = 0; // the rendered image
};

// Lays out a formula in internal form.
TChemLayout LayoutChemFormula(std::string_view data, const TChemFontMetrics& metrics,
                              const TChemCharSet& chars);

// The formula and its current rendering, shared by the formula edit and the formula label.
class TChemFContainer {
public:
    using TChangeEvent = std::function<void(TChemFContainer& sender)>;

    explicit TChemFContainer(std::shared_ptr<const TChemFontMetrics> metrics);

    // Stores `text` in internal form, renders it and raises OnChange.
    void SetText(std::string_view text);
    const std::string& Data() const { return data_; }
    // A change of font: new measurements and a new rendering (OnChange is not raised).
    void SetMetrics(std::shared_ptr<const TChemFontMetrics> metrics);
    const std::shared_ptr<const TChemFontMetrics>& Metrics() const { return metrics_; }

    const TChemLayout& Layout() const { return layout_; }
    const TCursorPosInfoList& Carets() const { return layout_.Carets; }

    TChangeEvent OnChange;

private:
    void Render();

    std::shared_ptr<const TChemFontMetrics> metrics_;
    std::string data_;
    TChemLayout layout_;
};

} // namespace zc
