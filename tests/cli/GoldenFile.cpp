/*
 * Reads and writes golden files: plain-text cases, each a "=== NAME" header, one "$ zcalc ..."
 * line and optional stdin:, stdout:, stderr: and status: blocks, with blank lines and '#' comments
 * between them. Parse splits the text into lines and records, for every case, the line span of its
 * command and of each block it has. ParseGolden keeps only the cases. UpdateGolden uses the spans
 * to replace just the blocks whose expected output, error or status differs from a new outcome.
 * RenderLine and RenderBlock write content lines and ContentText and ReadContent read them back,
 * escaping with "~" where needed, so any byte string survives a write and a read; each format
 * error throws EGoldenFormat through Fail.
 */
#include "GoldenFile.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>

namespace zc::golden {
namespace {

// Written after a block's last content line when the bytes do not end in '\n'; ReadContent knows
// it only by exact equality and takes back the '\n' it had added after the previous line.
constexpr std::string_view kNoNewline = "\\ no newline at end";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The values index kBlockHeaders, and Parse finds a header's value by scanning that array, so the
// two must stay in the same order; this order is also the one UpdateGolden uses to place a new
// block, and BlockCount sizes TParsedCase::blocks.
enum EBlock { Input, Out, Err, Status, BlockCount };
constexpr std::string_view kBlockHeaders[] = {"stdin:", "stdout:", "stderr:", "status:"};

// Lines [begin, end) of the file.
struct TSpan {
    size_t begin = 0;
    size_t end = 0;
};

// command.end stays 0 until the "$" line is read, and a real command span always ends at 1 or
// more, so FinishCase and the check for a second command test it as "not seen yet"; an empty
// blocks[b] means the case has no such block.
struct TParsedCase {
    TCase c;
    TSpan command;
    std::optional<TSpan> blocks[BlockCount];
};

// lines hold the text split at '\n' without the newlines; finalNewline is false when the last line
// had none, so UpdateGolden can leave the text without one as well.
struct TParsedFile {
    std::vector<std::string> lines;
    bool finalNewline = true;
    std::vector<TParsedCase> cases;
};

// index counts from 0 as the parser does; the message counts from 1 as an editor does.
[[noreturn]] void Fail(size_t index, const std::string& message) {
    throw EGoldenFormat("line " + std::to_string(index + 1) + ": " + message);
}

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    // The lead byte tells the length and the first bits; 0xC0, 0xC1 and 0xF5 on never lead.
    const size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                       : c >= 0xE0 && c <= 0xEF ? 3
                       : c >= 0xF0 && c <= 0xF4 ? 4
                                                : 0;
    if (len == 0) return 0;
    // Keeps the value bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four, so a lead of 0xE4 starts cp at 0x04.
    unsigned cp = c & (0x7F >> len);
    // A sequence cut short by the end of the string counts as not well-formed.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Two-byte overlongs cannot get here, since 0xC0 and 0xC1 are refused as leads; three bytes E0
    // 80 80 decode to 0, below 0x800, and are refused.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    // Surrogates and values past 0x10FFFF (a lead of F4 followed by 90 or more) are refused as
    // well.
    if (overlong || surrogate || cp > 0x10FFFF) return 0;
    return len;
}

// A line is shown as it is unless it holds what an editor would hide or mangle: control characters
// other than a tab, bytes that are not UTF-8, or a byte-order mark.
bool NeedsEscapes(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // ASCII control bytes have a UTF-8 length of 1, so they must be caught here, before the
        // length check.
        if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
        const size_t len = Utf8Length(s, i);
        // The byte-order mark is well-formed UTF-8 of three bytes, yet it still forces escaping.
        if (len == 0 || s.substr(i, len) == kByteOrderMark) return true;
        i += len;
    }
    return false;
}

// The inverse of Unescape: a backslash, tab and CR are written by name, every other control byte,
// 0x7F, lone high byte and byte of the byte-order mark as \xHH in capitals, and the rest as it is.
// A '\n' never reaches here, because RenderBlock splits on it.
std::string Escape(std::string_view s) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t len = Utf8Length(s, i);
        // The byte-order mark falls through to the switch one byte at a time; its later bytes are
        // continuation bytes of length 0 and so come out as \xHH too.
        if (len > 1 && s.substr(i, len) != kByteOrderMark) {
            out += s.substr(i, len); // a letter outside ASCII stays readable
            i += len;
            continue;
        }
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            // This also takes each byte of a sequence that Utf8Length refused.
            if (c < 0x20 || c >= 0x7F) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// index is the line used in an error message; Escape's output always reads back to its input here.
std::string Unescape(std::string_view s, size_t index) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash that ends the text yields '\0' and so fails as an unknown escape.
        const char e = i + 1 < s.size() ? s[i + 1] : '\0';
        // Exactly two hex digits are required, in either case; "\x4" at the end of a line fails as
        // an unknown escape.
        if (e == 'x' && i + 3 < s.size() && HexDigit(s[i + 2]) >= 0 && HexDigit(s[i + 3]) >= 0) {
            out += static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
            // Together with the ++i below and the loop's own ++i, this steps past all four
            // characters of \xHH; a named escape steps past two.
            i += 2;
        } else if (e == '\\' || e == 't' || e == 'r') {
            out += e == 't' ? '\t' : e == 'r' ? '\r' : '\\';
        } else {
            Fail(index, "unknown escape in a '~' line (\\\\, \\t, \\r and \\xHH are known)");
        }
        ++i;
    }
    return out;
}

std::string RenderLine(std::string_view text) {
    const bool escaped = NeedsEscapes(text);
    std::string body = escaped ? Escape(text) : std::string(text);
    // A bare "|" is the empty line; ContentText accepts a marker with nothing after it. An empty
    // line never needs escapes.
    if (body.empty()) return "|";
    // A closing bar keeps trailing blanks in sight of the reader and out of reach of editors.
    const char last = body.back();
    // A body ending in '|' also gets a second bar, because ContentText drops one: "ends in a bar|"
    // becomes "| ends in a bar||" and reads back whole.
    if (last == ' ' || last == '\t' || last == '|') body += '|';
    // Only the marker and the space are read as format, so a body that starts with '|' or '~'
    // needs no escaping.
    return (escaped ? "~ " : "| ") + body;
}

// The arguments of a "$ zcalc ..." line, split as a POSIX shell splits words: blanks separate them,
// '...' keeps everything, "..." keeps everything but \" and \\, a backslash keeps the next character.
std::vector<std::string> SplitWords(std::string_view s, size_t index) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ' ' || c == '\t') {
            // A run of blanks yields no empty word; an empty word comes only from quotes such as
            // ''.
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        // Set before any quote is handled, so that '' or "" still yields an empty word.
        inWord = true;
        if (c == '\'') {
            const size_t close = s.find('\'', i + 1);
            if (close == std::string_view::npos) Fail(index, "a quote ' is not closed");
            word += s.substr(i + 1, close - i - 1);
            // The loop's ++i then steps past the closing quote.
            i = close;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= s.size()) Fail(index, "a quote \" is not closed");
                if (s[i] == '"') break;
                // Inside "..." a backslash before any other character stays as it is.
                if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) ++i;
                word += s[i];
            }
        } else if (c == '\\') {
            if (++i >= s.size()) Fail(index, "a backslash ends the line");
            word += s[i];
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

bool IsContentLine(std::string_view line) {
    // The '\\' case admits the no-newline marker into a block; ReadContent rejects any other line
    // that starts with a backslash.
    return !line.empty() && (line[0] == '|' || line[0] == '~' || line[0] == '\\');
}

std::string ContentText(std::string_view line, size_t index) {
    // "|x" fails, while a lone "|" or "~" is read as an empty line.
    if (line.size() > 1 && line[1] != ' ') Fail(index, std::string("a space comes after '") + line[0] + "'");
    std::string_view text = line.size() > 1 ? line.substr(2) : std::string_view();
    // Only one closing bar is dropped, undoing RenderLine; the bar goes before unescaping, and
    // Escape never turns a byte into a bar.
    if (!text.empty() && text.back() == '|') text.remove_suffix(1);
    return line[0] == '~' ? Unescape(text, index) : std::string(text);
}

// Reads the content lines from lines[first] on; returns the index past the last one.
size_t ReadContent(const std::vector<std::string>& lines, size_t first, std::string& bytes) {
    size_t i = first;
    bool ended = false;
    // A block ends at the first line that is not a content line: a blank line, a comment, a header
    // or a command.
    for (; i < lines.size() && IsContentLine(lines[i]); ++i) {
        if (ended) Fail(i, "nothing may follow \"" + std::string(kNoNewline) + "\" in a block");
        if (lines[i][0] == '\\') {
            if (lines[i] != kNoNewline)
                Fail(i, "the only line starting with '\\' is \"" + std::string(kNoNewline) + "\"");
            // Because the marker cannot be the first line, this call has added at least one '\n'
            // to bytes, and pop_back removes that newline.
            if (i == first) Fail(i, "\"" + std::string(kNoNewline) + "\" follows no line");
            bytes.pop_back();
            // Once the marker has been seen, any further content line in the same block fails.
            ended = true;
            continue;
        }
        bytes += ContentText(lines[i], i);
        bytes += '\n';
    }
    return i;
}

bool IsCaseName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

int ParseStatus(std::string_view text, size_t index) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // The three-digit limit keeps stoi from overflowing, and "-1" fails because '-' is not a
    // digit; " 2" after "status:" gives 2.
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        Fail(index, "the status is a number from 0 to 255");
    const int status = std::stoi(std::string(text));
    if (status > 255) Fail(index, "the status is a number from 0 to 255");
    return status;
}

// Runs at each new header and at the end of the text, so every case is checked once it is
// complete; c.line counts from 1, hence the -1 for Fail.
void FinishCase(const TParsedFile& file) {
    if (file.cases.empty()) return;
    const TParsedCase& last = file.cases.back();
    if (last.command.end == 0) Fail(last.c.line - 1, "case " + last.c.name + " has no \"$ zcalc ...\" line");
}

TParsedFile Parse(std::string_view text) {
    TParsedFile file;
    // "a\nb" gives lines "a" and "b" with finalNewline false; "a\n" gives only "a"; "\n" gives one
    // empty line.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            file.finalNewline = false;
            end = text.size();
        }
        file.lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < file.lines.size();) {
        const std::string& line = file.lines[i];
        // The CR check comes first, so it covers comments and content lines too.
        if (!line.empty() && line.back() == '\r')
            Fail(i, "the line ends in CR: golden files have LF line ends");
        if (line.empty() || line[0] == '#') {
            ++i;
            continue;
        }
        // The space is part of the header: "===x" falls through and fails as an unknown line.
        if (line.starts_with("=== ")) {
            FinishCase(file);
            const std::string name = line.substr(4);
            if (!IsCaseName(name)) Fail(i, "a case name is made of letters, digits, '_' and '-'");
            if (!names.insert(name).second) Fail(i, "a second case named " + name);
            file.cases.push_back({});
            file.cases.back().c.name = name;
            file.cases.back().c.line = static_cast<int>(i + 1);
            ++i;
            continue;
        }
        if (file.cases.empty()) Fail(i, "a case starts with \"=== NAME\"");
        TParsedCase& pc = file.cases.back();
        // SplitWords skips blanks after '$', so "$   zcalc\tdict" is accepted.
        if (line.starts_with("$")) {
            if (pc.command.end != 0) Fail(i, "a second \"$ zcalc\" line in case " + pc.c.name);
            std::vector<std::string> words = SplitWords(std::string_view(line).substr(1), i);
            if (words.empty() || words[0] != "zcalc") Fail(i, "the command is \"$ zcalc ARGUMENTS...\"");
            pc.c.args.assign(words.begin() + 1, words.end());
            // UpdateGolden places a new block of a case after this span when no earlier block
            // exists.
            pc.command = {i, i + 1};
            ++i;
            continue;
        }
        int block = 0;
        while (block < BlockCount && !line.starts_with(kBlockHeaders[block])) ++block;
        if (block == BlockCount) {
            // A content line reaches here only when no block is open, for example after a blank
            // line or a comment.
            if (IsContentLine(line)) Fail(i, "a content line outside a stdin:, stdout: or stderr: block");
            Fail(i, "not a comment, \"=== NAME\", \"$ zcalc\", stdin:, stdout:, stderr: or status:");
        }
        if (pc.blocks[block])
            Fail(i, "a second " + std::string(kBlockHeaders[block]) + " in case " + pc.c.name);
        size_t next = i + 1;
        // The status is a one-line block, so next stays at the line after the header.
        if (block == Status) {
            pc.c.expected.status =
                ParseStatus(std::string_view(line).substr(kBlockHeaders[Status].size()), i);
        } else {
            if (line != kBlockHeaders[block])
                Fail(i, "the block's lines go below " + std::string(kBlockHeaders[block]));
            std::string& bytes = block == Input ? pc.c.input
                                 : block == Out ? pc.c.expected.out
                                                : pc.c.expected.err;
            next = ReadContent(file.lines, next, bytes);
        }
        // The span covers the header and all its content lines, marker included, so UpdateGolden
        // replaces the block whole.
        pc.blocks[block] = TSpan{i, next};
        i = next;
    }
    FinishCase(file);
    return file;
}

// An exit status of 0 and empty output are the defaults and render as no lines, so an update back
// to a default removes the block.
std::vector<std::string> RenderExpectation(int block, const TOutcome& outcome) {
    if (block == Status) {
        if (outcome.status == 0) return {};
        return {std::string(kBlockHeaders[Status]) + " " + std::to_string(outcome.status)};
    }
    const std::string& bytes = block == Out ? outcome.out : outcome.err;
    if (bytes.empty()) return {};
    std::vector<std::string> lines{std::string(kBlockHeaders[block])};
    for (std::string& line : RenderBlock(bytes)) lines.push_back(std::move(line));
    return lines;
}

} // namespace

std::vector<std::string> RenderBlock(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty bytes give no lines; a final '\n' ends the loop with start at the end, so it adds no
    // empty line.
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(RenderLine(bytes.substr(start)));
            lines.emplace_back(kNoNewline);
            break;
        }
        lines.push_back(RenderLine(bytes.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

std::vector<TCase> ParseGolden(std::string_view text) {
    std::vector<TCase> cases;
    for (TParsedCase& pc : Parse(text).cases) cases.push_back(std::move(pc.c));
    return cases;
}

// Edits are gathered case by case, sorted by where they start, then applied in one forward copy of
// the lines.
std::string UpdateGolden(std::string_view text, const std::map<std::string, TOutcome>& outcomes) {
    const TParsedFile file = Parse(text);
    struct TEdit {
        TSpan span;
        std::vector<std::string> lines;
    };
    std::vector<TEdit> edits;
    for (const TParsedCase& pc : file.cases) {
        const auto found = outcomes.find(pc.c.name);
        // A case with no entry in outcomes is left untouched.
        if (found == outcomes.end()) continue;
        const TOutcome& now = found->second;
        // A new block goes after the last of the case's lines that come before it in the usual order
        // ($ zcalc, stdin, stdout, stderr, status).
        size_t after = pc.command.end;
        // The Input block never changes, but its span still moves the point where a later block
        // would be added.
        for (int block = Input; block < BlockCount; ++block) {
            const bool changed = (block == Out && now.out != pc.c.expected.out) ||
                                 (block == Err && now.err != pc.c.expected.err) ||
                                 (block == Status && now.status != pc.c.expected.status);
            const std::optional<TSpan>& old = pc.blocks[block];
            // A block that exists is replaced over its span; a new one is an empty span at after,
            // so it is inserted there.
            if (changed) edits.push_back({old ? *old : TSpan{after, after}, RenderExpectation(block, now)});
            // max, because the blocks of a case may stand in any order in the file; a status:
            // written before stdout: must not pull the place for a new block back.
            if (old) after = std::max(after, old->end);
        }
    }
    // stable_sort keeps edits that start on the same line in block order, so stdout, stderr and
    // status added at one point come out in that order.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const TEdit& a, const TEdit& b) { return a.span.begin < b.span.begin; });
    std::string out;
    size_t next = 0;
    const auto emit = [&](const std::string& line) {
        out += line;
        out += '\n';
    };
    for (const TEdit& edit : edits) {
        for (; next < edit.span.begin; ++next) emit(file.lines[next]);
        for (const std::string& line : edit.lines) emit(line);
        // max, because an insertion has an empty span and must not move next back over lines
        // already copied.
        next = std::max(next, edit.span.end);
    }
    for (; next < file.lines.size(); ++next) emit(file.lines[next]);
    // Takes back the '\n' emit added to the last line when the original text had none.
    if (!file.finalNewline && !out.empty()) out.pop_back();
    return out;
}

} // namespace zc::golden
