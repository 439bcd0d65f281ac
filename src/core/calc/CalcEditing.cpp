/*
 * Editing helpers for calculator lines. They split a formula line into continuation lines that end
 * in "\", change the decimal separators of pasted text, and build and check function headers. They
 * also turn a function's description into coloured text runs. Both splitters keep a line's comment
 * on the first piece, and the header text is shared by the caret position and the coloured runs.
 */
#include "calc/CalcEditing.h"

#include "calc/MultiCalc.h"
#include "calc/uCalc.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"

namespace zc {
namespace {

bool IsDigitChar(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsLatinLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
// Letters of a name as the automatic split sees them: Latin, "_" and the Cyrillic letters.
bool IsSplitLetter(unsigned char c) {
    return IsLatinLetter(c) || c == '_' || c >= 0xC0;
}

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// Cuts the line at the column and keeps the head with a "\" appended. The tail goes in as the next
// line, so "a+b" cut at column 1 becomes "a\" and "+b". The call fails when the column is at or
// past the end of the line, or when it points at a "\".
bool SplitCalcLine(std::vector<std::string>& lines, int line, int column) {
    if (line < 0 || line >= static_cast<int>(lines.size()) || column < 0) return false;
    std::string& text = lines[line];
    const auto col = static_cast<std::size_t>(column);
    if (col >= text.size() || text[col] == '\\') return false;
    std::string rest = text.substr(col);
    text.resize(col);
    text += '\\';
    lines.insert(lines.begin() + line + 1, std::move(rest));
    return true;
}

std::vector<std::string> AutoSplitLine(std::string_view whole) {
    // Only the formula is cut. A comment counts only on the first line of a continued line (later lines
    // are read as formula text), so it goes there, behind the "\".
    const std::size_t cs = FindCommentStart(whole);
    const std::string_view line = whole.substr(0, cs);
    const std::string_view comment = cs == std::string_view::npos ? std::string_view() : whole.substr(cs);
    std::vector<std::string> out;
    std::string acc;
    std::size_t i = 0;
    // Names (a letter followed by letters and digits) and numbers are taken whole, and any other
    // character is taken alone. This way no line break falls inside a token.
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        std::size_t len = 1;
        if (IsSplitLetter(c)) {
            while (i + len < line.size()) {
                const auto n = static_cast<unsigned char>(line[i + len]);
                if (!IsSplitLetter(n) && !IsDigitChar(n)) break;
                ++len;
            }
        } else if (IsDigitChar(c) || c == ',' || c == '.') {
            len = DecimalNumberLength(line.substr(i));
        }
        const std::string_view piece = line.substr(i, len);
        // A new line starts once adding the token would pass AutoSplitWidth. The line that is
        // closed gets the continuation "\".
        if (acc.size() + piece.size() > AutoSplitWidth) {
            out.push_back(acc + "\\");
            acc.clear();
        }
        acc += piece;
        i += len;
    }
    if (!acc.empty()) out.push_back(std::move(acc));
    // With one line the comment rejoins the formula exactly where it was cut off. With more lines
    // it follows the first line's "\" after a space.
    if (!comment.empty()) {
        if (out.empty())
            out.emplace_back(comment);
        else if (out.size() == 1)
            out[0] += comment;
        else
            out[0].append(" ").append(comment);
    }
    return out;
}

// Every "," and "." becomes sep. Blanks after a number or name are held back and dropped when the
// same token continues, so "1 000.5" with sep "," gives "1000,5". Digits after a name are also
// joined, but a letter after a number keeps the blank, so "2 x" stays as it is.
std::string NormalizePastedText(std::string_view text, char sep) {
    std::string out;
    out.reserve(text.size());
    std::string pending;
    bool inNumber = false, inIdent = false;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ',' || c == '.') {
            out += pending;
            pending.clear();
            out += sep;
            inNumber = inIdent = false;
        } else if (IsBlank(c)) {
            if (inNumber || inIdent)
                pending += ch;
            else
                out += ch;
        } else if (IsLatinLetter(c) || c == '_') {
            if (!inIdent) out += pending;
            out += ch;
            inNumber = false;
            inIdent = true;
            pending.clear();
        } else if (IsDigitChar(c)) {
            if (!inNumber && !inIdent) out += pending;
            out += ch;
            if (!inIdent) inNumber = true;
            pending.clear();
        } else {
            out += pending;
            pending.clear();
            out += ch;
            inNumber = inIdent = false;
        }
    }
    return out;
}

// For example, "F" with parameters A and B gives "F(A;B)". Without parameters there are no
// parentheses.
std::string FunctionHeader(std::string_view name, const std::vector<std::string>& params) {
    std::string text(name);
    if (params.empty()) return text;
    text += '(';
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i) text += ';';
        text += params[i];
    }
    text += ')';
    return text;
}

std::string FunctionCallText(const TZtFuncInfo& info, std::size_t* caret) {
    // The caret lands just after "(" when there are parameters, otherwise after the name.
    if (caret) *caret = info.Name.size() + (info.Params.empty() ? 0 : 1);
    return FunctionHeader(info.Name, info.Params);
}

// Returns an empty string for a valid name, otherwise the message text. The name is upper-cased
// first, so letters are Latin, "_" and the capital Cyrillic letters of code page 1251. The last
// message has the offending character appended.
std::string CheckFunctionName(std::string_view name) {
    const std::string upper = UpperCase1251(name);
    if (upper.empty()) return TextByKey("dzcalc156");
    if (upper.find(' ') != std::string::npos) return TextByKey("dzcalc157");
    auto letter = [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || c == '_' || (c >= 0xC0 && c <= 0xDF);
    };
    if (!letter(static_cast<unsigned char>(upper[0]))) return TextByKey("dzcalc158");
    for (std::size_t i = 1; i < upper.size(); ++i) {
        const auto c = static_cast<unsigned char>(upper[i]);
        if (!letter(c) && !IsDigitChar(c)) return TextByKey("dzcalc159") + upper[i];
    }
    return {};
}

// Adjacent characters of the same style share one run, but an italic or line-break run is never
// extended. For "F(A;$S)" the output is F green bold, the punctuation blue, A black and S red. The
// "$" itself is not written, and the description follows as a separate run with a line break.
std::vector<TFuncInfoRun> FunctionInfoRuns(const TZtFuncInfo& info) {
    constexpr std::uint32_t kBlue = 0xFF0000, kGreen = 0x008000, kRed = 0x0000FF, kBlack = 0;
    std::vector<TFuncInfoRun> runs;
    auto put = [&runs](char c, std::uint32_t color, bool bold) {
        if (!runs.empty() && runs.back().Color == color && runs.back().Bold == bold && !runs.back().Italic &&
            !runs.back().LineBreak) {
            runs.back().Text += c;
            return;
        }
        runs.push_back({std::string(1, c), color, bold, false, false});
    };
    runs.push_back({Ru(info.ReturnsString ? "строка " : "число "), kBlue, false, true, false});
    std::uint32_t color = kGreen;
    bool bold = true;
    for (const char c : FunctionHeader(info.Name, info.Params)) {
        if (c == '$') {
            color = kRed;
        } else if (c == '(' || c == ')' || c == ';') {
            put(c, kBlue, false);
            color = kBlack;
            bold = false;
        } else {
            put(c, color, bold);
        }
    }
    runs.push_back({FuncDescription(info), kBlack, false, false, true});
    return runs;
}

} // namespace zc
