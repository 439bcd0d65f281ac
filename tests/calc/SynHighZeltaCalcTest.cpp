// The formula editor's highlighter: token runs of lines, styles, marked variables, gutter numbers
// and the editor's forward search.
#include "calc/SynHighZeltaCalc.h"
#include "CalcTestUtil.h"

#include <gtest/gtest.h>

namespace zc {
namespace {

using K = TSynCalcTokenKind;

// Tokens as "kind[text]", text in UTF-8. The runs must tile the line from its start to its end
// (the first byte 0), and the token-by-token queries must agree with ScanLine.
std::string Runs(TSynCalcSyn& syn, std::string_view utf8) {
    // Indexed by the integer value of TSynCalcTokenKind, so this list must follow the order of the
    // kinds in that enumeration; a reordered kind would print under the wrong name.
    static const char* const kNames[] = {"com", "sp", "str", "sym", "id", "num", "eol",
                                         "res", "fn", "v1",  "v2",  "v3", "v4"};
    // The scanner works on code page 1251 bytes, so the UTF-8 test text is converted first and
    // each token is converted back for the printed run.
    const std::string line = Utf8To1251(utf8);
    // ScanLine returns the whole line's tokens at once; the loop below walks the same line token
    // by token, and each step must equal the entry at the same index.
    const std::vector<TSynCalcToken> tokens = syn.ScanLine(line);
    std::string out;
    // expectedStart is where the next token has to begin if the runs leave no gap and no overlap;
    // i counts the tokens walked so far.
    std::size_t expectedStart = 0, i = 0;
    for (syn.SetLine(line); !syn.AtEndOfLine(); syn.Next(), ++i) {
        EXPECT_EQ(static_cast<std::size_t>(syn.TokenStart()), expectedStart) << utf8;
        EXPECT_FALSE(syn.Token().empty()) << utf8;
        // A walk that yields more tokens than ScanLine returned fails here, and the index guard
        // below keeps the comparison inside the vector.
        EXPECT_LT(i, tokens.size()) << utf8;
        if (i < tokens.size()) {
            EXPECT_EQ(tokens[i], (TSynCalcToken{syn.TokenStart(), static_cast<int>(syn.Token().size()),
                                                syn.TokenKind()}));
        }
        // Advancing by the token's length is what makes the start check above prove that the runs
        // are contiguous.
        expectedStart += syn.Token().size();
        if (!out.empty()) out += ' ';
        out += kNames[static_cast<int>(syn.TokenKind())];
        out += '[' + Cp1251ToUtf8(syn.Token()) + ']';
    }
    EXPECT_EQ(i, tokens.size()) << utf8;
    // find returns npos when the line holds no byte 0, so min falls back to the full length; for
    // "ab\0cd" it gives 2, and the runs must end exactly there.
    EXPECT_EQ(expectedStart, std::min(line.size(), line.find('\0'))) << utf8;
    // Once the walk has reached the end of the line, no attribute is reported.
    EXPECT_EQ(syn.TokenAttribute(), nullptr);
    return out;
}

// base is the value put into NumberBase (the cases read 0 as binary, 1 as octal, 2 as decimal and
// 3 as hexadecimal), and runs is the expected output of Runs.
struct TRunCase {
    std::uint8_t base;
    const char* line;
    const char* runs;
};

// Each case sets NumberBase on the shared highlighter and leaves it set, so a later direct Runs
// call in the same test scans with the last case's base.
void CheckRuns(TSynCalcSyn& syn, std::initializer_list<TRunCase> cases) {
    for (const TRunCase& c : cases) {
        syn.NumberBase = c.base;
        EXPECT_EQ(Runs(syn, c.line), c.runs) << "base " << int(c.base) << ": " << c.line;
    }
}

TEST(SynCalcScanner, NumbersInEachBase) {
    TZtCalculator engine;
    TSynCalcSyn syn;
    syn.Engine = &engine;
    // Worked trace: in "1E+-2" the exponent letter and its sign join the number, but no digit
    // follows, so "1E+" ends there and "-" starts a symbol; in base 3 the same E is a digit, so
    // "0E+1" splits at the "+".
    CheckRuns(syn, {
                       // Decimal: one separator, one exponent with an optional sign.
                       {2, "1.5E-7+2,5e+3", "num[1.5E-7] sym[+] num[2,5e+3]"},
                       {2, "1.2.3", "num[1.2] num[.3]"},
                       {2, ",5,5", "num[,5] num[,5]"},
                       {2, ".5e2 1.E5", "num[.5e2] sp[ ] num[1.E5]"},
                       {2, "1e5e", "num[1e5] id[e]"},
                       {2, "1-2", "num[1] sym[-] num[2]"},
                       {2, "1E+-2", "num[1E+] sym[-] num[2]"},
                       {2, "1e", "num[1e]"},
                       // The exponent letter brings the sign back even after a separator that follows it.
                       {2, "3E.+5", "num[3E.+5]"},
                       {2, "12abc", "num[12] id[abc]"},
                       {2, "0FF", "num[0] id[FF]"},
                       // Hexadecimal: digits and A-F; a token starting with a letter is a word.
                       {3, "0FF FF 0ff", "num[0FF] sp[ ] id[FF] sp[ ] num[0ff]"},
                       {3, "1.5", "num[1] sym[.] num[5]"},
                       {3, "0E+1", "num[0E] sym[+] num[1]"},
                       {3, "9ag", "num[9a] id[g]"},
                       // Binary and octal: a first character outside the base is a symbol.
                       {0, "2", "sym[2]"},
                       {0, "1012", "num[101] sym[2]"},
                       {0, "1,0", "num[1] sym[,] num[0]"},
                       {1, "778 9", "num[77] sym[8] sp[ ] sym[9]"},
                       {1, ".7", "sym[.] num[7]"},
                       // A base the page never sets reads as decimal.
                       {7, "1.5", "num[1.5]"},
                   });
}

TEST(SynCalcScanner, StringsCommentsAndSymbols) {
    // No engine is set: strings, comments and symbols are told apart without one.
    TSynCalcSyn syn;
    // A doubled quote stays inside the string, so "'ab'' " has no closing quote and runs to the
    // line end, and "'''" is likewise one unclosed string.
    CheckRuns(syn, {
                       {2, "'it''s'", "str['it''s']"},
                       {2, "'abc", "str['abc]"},
                       {2, "'ab'' ", "str['ab'' ]"},
                       {2, "'''", "str[''']"},
                       {2, "''''", "str['''']"},
                       {2, "'a'+'b'", "str['a'] sym[+] str['b']"},
                       {2, "c := 'it''s // x' ='it''s // x' // note",
                        "id[c] sp[ ] sym[:] sym[=] sp[ ] str['it''s // x'] sp[ ] sym[=] str['it''s // x'] "
                        "sp[ ] com[// note]"},
                       {2, "a//b 'c'", "id[a] com[//b 'c']"},
                       {2, "a / /b", "id[a] sp[ ] sym[/] sp[ ] sym[/] id[b]"},
                       {2, "(a<=b)^-c;d*e>f",
                        "sym[(] id[a] sym[<] sym[=] id[b] sym[)] sym[^] sym[-] id[c] sym[;] id[d] sym[*] "
                        "id[e] sym[>] id[f]"},
                       // A result written back behind its marker, with a unit and a remark in Russian.
                       {2, "x := 10 =10 / м/с // скорость",
                        "id[x] sp[ ] sym[:] sym[=] sp[ ] num[10] sp[ ] sym[=] num[10] sp[ ] sym[/] sp[ ] "
                        "com[м] sym[/] com[с] "
                        "sp[ ] com[// скорость]"},
                   });
}

TEST(SynCalcScanner, WordsFunctionsAndIgnoredCharacters) {
    TZtCalculator engine;
    TSynCalcSyn syn;
    // Without an engine no name is looked up, so even a built-in function reads as a plain
    // identifier.
    CheckRuns(syn, {{2, "sin(x)", "id[sin] sym[(] id[x] sym[)]"}}); // no engine: no functions
    syn.Engine = &engine;
    // Function and reserved names match in any case but only as whole words: "sinus" and "pie"
    // stay identifiers although they begin with "sin" and "pi".
    CheckRuns(syn,
              {
                  {2, "sin(x)+SIN(X)+Sin",
                   "fn[sin] sym[(] id[x] sym[)] sym[+] fn[SIN] sym[(] id[X] sym[)] sym[+] fn[Sin]"},
                  {2, "sinus+arctan+If+upper", "id[sinus] sym[+] fn[arctan] sym[+] fn[If] sym[+] fn[upper]"},
                  {2, "pi*Pi*PI*pie", "res[pi] sym[*] res[Pi] sym[*] res[PI] sym[*] id[pie]"},
                  {2, "a and b Or not c xor d mod e div f",
                   "id[a] sp[ ] res[and] sp[ ] id[b] sp[ ] res[Or] sp[ ] res[not] sp[ ] id[c] sp[ ] res[xor] "
                   "sp[ ] id[d] "
                   "sp[ ] res[mod] sp[ ] id[e] sp[ ] res[div] sp[ ] id[f]"},
                  {2, "x_1+_y", "id[x_1] sym[+] id[_y]"},
                  // Characters the engine ignores look like remarks, one character at a time.
                  {2, "5 кг", "num[5] sp[ ] com[к] com[г]"},
                  {2, "a!b#c$d\"e%f&g?h@i`j{k|l}m~n",
                   "id[a] com[!] id[b] com[#] id[c] com[$] id[d] com[\"] id[e] com[%] "
                   "id[f] com[&] id[g] com[?] id[h] com[@] id[i] com[`] id[j] com[{] "
                   "id[k] com[|] id[l] com[}] id[m] com[~] id[n]"},
                  {2, "[a]x\\", "com[[] id[a] com[]] id[x] com[\\]"},
                  {2, "aбв1", "id[a] com[б] com[в] num[1]"},
                  {2, "\x7f", "com[\x7f]"},
              });

    // A function of the user library is a function name as soon as the engine knows it.
    EXPECT_EQ(Runs(syn, "myFn(2)+myfn2"), "id[myFn] sym[(] num[2] sym[)] sym[+] id[myfn2]");
    // The function is added upper-case and the line writes it mixed-case, yet "myFn" becomes a
    // function name; "myfn2" stays an identifier because only the whole word counts.
    test::AddUserFunction(engine, "MYFN", "A", "A*2");
    EXPECT_EQ(Runs(syn, "myFn(2)+myfn2"), "fn[myFn] sym[(] num[2] sym[)] sym[+] id[myfn2]");
    // Removing by the lower-case spelling takes the function away again, so the removal lookup
    // ignores case too.
    engine.Functions.Remove("myfn");
    EXPECT_EQ(Runs(syn, "myFn(2)"), "id[myFn] sym[(] num[2] sym[)]");
}

TEST(SynCalcScanner, BlanksAndLineEnds) {
    TSynCalcSyn syn;
    // Control bytes below 32 count as blanks; each line break (CR LF, LF or CR) is a blank run of
    // its own, with CR LF kept together.
    CheckRuns(syn,
              {
                  {2, "\t  x", "sp[\t  ] id[x]"},
                  {2, "  \t x", "sp[  ] sp[\t ] id[x]"}, // a tab starts a blank run but never continues one
                  {2, "\x01\x0b\x0c\x1f\x08 ", "sp[\x01\x0b\x0c\x1f\x08 ]"},
                  {2, "a\r\nb\nc\rd", "id[a] sp[\r\n] id[b] sp[\n] id[c] sp[\r] id[d]"},
                  {2, " \n\n", "sp[ ] sp[\n] sp[\n]"},
                  {2, "", ""},
              });
    // A byte 0 ends the line.
    EXPECT_EQ(Runs(syn, std::string_view("ab\0cd", 5)), "id[ab]");
}

TEST(SynCalcScanner, MarkedVariables) {
    TZtCalculator engine;
    TSynCalcSyn syn;
    syn.Engine = &engine;

    // caption is what ToggleMark receives; change holds the expected slot (1 to 4, or 0 when
    // nothing is marked), whether the name ends up marked and whether an occupied slot was
    // overwritten; names are the four slots afterwards.
    struct TStep {
        const char* caption;
        TSynMarkChange change;
        std::array<const char*, 4> names;
    };
    // The name is the caption's first word, stored upper-case: "a = 5" marks "A" and "c = " marks
    // "C"; an empty caption or one starting with a blank marks nothing and reports slot 0.
    const TStep steps[] = {
        {"a = 5", {1, true, false}, {"A", "", "", ""}},    {"B", {2, true, false}, {"A", "B", "", ""}},
        {"c = ", {3, true, false}, {"A", "B", "C", ""}},   {"d", {4, true, false}, {"A", "B", "C", "D"}},
        {"e = 1", {1, true, true}, {"E", "B", "C", "D"}},  // a fifth name replaces slot 1
        {"b = 2", {2, false, false}, {"E", "", "C", "D"}}, // clicking again unmarks
        {"f", {2, true, false}, {"E", "F", "C", "D"}},     // the first free slot
        {"", {0, false, false}, {"E", "F", "C", "D"}},     {" x", {0, false, false}, {"E", "F", "C", "D"}},
    };
    // The steps run in order on one highlighter, so each expectation depends on the slots the
    // earlier steps left.
    for (const TStep& s : steps) {
        const TSynMarkChange got = syn.ToggleMark(s.caption);
        EXPECT_EQ(got.Slot, s.change.Slot) << s.caption;
        EXPECT_EQ(got.Marked, s.change.Marked) << s.caption;
        EXPECT_EQ(got.Replaced, s.change.Replaced) << s.caption;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(syn.MarkedNames[k], s.names[k]) << s.caption << " slot " << k + 1;
    }
    // Lookup ignores case, as "c" finds the "C" in slot 3; "A" gives 0 because step five wrote "E"
    // over it.
    EXPECT_EQ(syn.MarkSlotOf("c"), 3);
    EXPECT_EQ(syn.MarkSlotOf("A"), 0);
    EXPECT_EQ(syn.MarkSlotOf(""), 0);

    // From the slots E, F, C, D: e is slot 1, F slot 2, d slot 4 and c slot 3, so each gets its
    // variable kind, while a, no longer marked, stays an identifier.
    EXPECT_EQ(Runs(syn, "e+F+d*c-a"), "v1[e] sym[+] v2[F] sym[+] v4[d] sym[*] v3[c] sym[-] id[a]");
    // Walking by hand, the third token of "x+c" is c; its attribute must be the very object
    // MarkAttribute(3) returns.
    syn.SetLine("x+c");
    syn.Next();
    syn.Next();
    ASSERT_EQ(syn.TokenKind(), K::Variable3);
    EXPECT_EQ(syn.TokenAttribute(), &syn.MarkAttribute(3));
    EXPECT_EQ(syn.TokenAttribute()->Background, 0x0066FF66u);

    // A function name stays a function name; a marked reserved word is drawn as marked.
    EXPECT_TRUE(syn.ToggleMark("sin").Replaced);
    // After "sin" was written over slot 1 the slots hold SIN, F, C, D; toggling f clears slot 2,
    // so "pi" takes that free slot.
    syn.ToggleMark("f");
    EXPECT_EQ(syn.ToggleMark("pi").Slot, 2);
    EXPECT_EQ(syn.MarkedNames[0], "SIN");
    EXPECT_EQ(syn.MarkedNames[1], "PI");
    // Marking does not override a function name, while the marked reserved word pi gets the slot 2
    // kind.
    EXPECT_EQ(Runs(syn, "sin(pi)"), "fn[sin] sym[(] v2[pi] sym[)]");
}

TEST(SynCalcScanner, StylesOfTokenKinds) {
    const TSynCalcSyn syn;
    using C = std::optional<std::uint32_t>;
    struct TStyle {
        K kind;
        const char* name;
        C fg, bg;
        bool bold;
    };
    // An empty optional means the attribute sets no colour of its own for that side.
    const TStyle styles[] = {
        {K::Comment, "Comment", 0x808080u, {}, false},
        {K::Space, "Space", {}, {}, false},
        {K::String, "String", 0x0000FFu, {}, false},
        {K::Symbol, "Symbol", 0x008000u, {}, false},
        {K::Identifier, "Text", 0x000000u, {}, false},
        {K::Number, "Number", 0xFF0000u, {}, false},
        {K::ReservedWord, "Reserved Word", {}, {}, true},
        {K::FunctionName, "Value", 0x800080u, {}, true},
        {K::Variable1, "ZeltaCalc variable 1", 0x008000u, 0x6666FFu, true},
        {K::Variable2, "ZeltaCalc variable 2", 0x008000u, 0xFFFF66u, true},
        {K::Variable3, "ZeltaCalc variable 3", 0x008000u, 0x66FF66u, true},
        {K::Variable4, "ZeltaCalc variable 4", 0x008000u, 0x66FFFFu, true},
    };
    for (const TStyle& s : styles) {
        const TSynCalcAttribute* a = syn.KindAttribute(s.kind);
        ASSERT_NE(a, nullptr) << s.name;
        EXPECT_EQ(a->Name, s.name);
        EXPECT_EQ(a->Foreground, s.fg) << s.name;
        EXPECT_EQ(a->Background, s.bg) << s.name;
        EXPECT_EQ(a->Bold, s.bold) << s.name;
    }
    // End of line has no attribute, which is also why Runs expects a null attribute after its
    // walk.
    EXPECT_EQ(syn.KindAttribute(K::EndOfLine), nullptr);

    // The Attributes list puts Number before String, unlike the order of kinds in the table above,
    // so the list order is checked separately.
    std::vector<std::string> order;
    for (const auto& a : syn.Attributes) order.push_back(a.Name);
    EXPECT_EQ(order, (std::vector<std::string>{"Comment", "Space", "Number", "String", "Symbol", "Text",
                                               "Reserved Word", "Value", "ZeltaCalc variable 1",
                                               "ZeltaCalc variable 2", "ZeltaCalc variable 3",
                                               "ZeltaCalc variable 4"}));

    using G = TSynAttributeCategory;
    // Only four categories map onto kind attributes; Keyword and String give none although the
    // ReservedWord and String kinds have attributes.
    EXPECT_EQ(syn.DefaultAttribute(G::Comment), syn.KindAttribute(K::Comment));
    EXPECT_EQ(syn.DefaultAttribute(G::Identifier), syn.KindAttribute(K::Identifier));
    EXPECT_EQ(syn.DefaultAttribute(G::Whitespace), syn.KindAttribute(K::Space));
    EXPECT_EQ(syn.DefaultAttribute(G::Symbol), syn.KindAttribute(K::Symbol));
    EXPECT_EQ(syn.DefaultAttribute(G::Keyword), nullptr);
    EXPECT_EQ(syn.DefaultAttribute(G::String), nullptr);
}

TEST(SynCalcGutter, LinesAfterABackslashHaveNoNumber) {
    const std::vector<std::string> lines = {
        "\\ a := 1 +\\", // the first line always has its number
        "  2 +  \\   ",  // trailing blanks after the backslash
        "  3",
        "s := 'c:\\t' =", // anywhere in the line, quoted or not
        "x",
        "",
        "y // a\\b",
        "z",
    };
    const std::vector<std::string> expected = {"1", "", "", "4", "", "6", "7", ""};
    // The first line is given an empty previous line, so it is always numbered.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(GutterLineNumber(static_cast<int>(i) + 1, i ? lines[i - 1] : ""), expected[i]) << i + 1;
    // The number is printed in full, with no grouping.
    EXPECT_EQ(GutterLineNumber(1000, "a"), "1000");
}

TEST(SynCalcFind, ForwardSearchWithWholeWordAndCase) {
    std::vector<std::string> lines;
    for (const char* l : {"Sum := a + summa", "SUM2 = sum", "сумма Сумма ёж", "x_sum; sum_x; (sum)"})
        lines.push_back(Utf8To1251(l));
    struct TCase {
        int line, column;
        const char* what;
        bool whole, matchCase;
        std::optional<TZtTextMatch> found;
    };
    using M = TZtTextMatch;
    // Each match is line, column and length. Traces: from 0:1 the "Sum" at column 0 lies behind
    // the caret, so "summa" at 11 comes next; whole-word rejects "summa" and moves on to "sum" at
    // 1:7; case-matching rejects "Sum" but keeps "summa"; a column past the line end continues on
    // the next line.
    const TCase cases[] = {
        {0, 0, "sum", false, false, M{0, 0, 3}},
        {0, 1, "sum", false, false, M{0, 11, 3}},
        {0, 1, "sum", true, false, M{1, 7, 3}},
        {0, 0, "sum", false, true, M{0, 11, 3}},
        {0, 0, "sum", true, true, M{1, 7, 3}},
        {1, 8, "sum", true, false, M{3, 15, 3}},    // "_" joins a word
        {3, 15, "sum", true, false, M{3, 15, 3}},   // a match at the caret itself
        {3, 16, "sum", false, false, std::nullopt}, // nothing below the caret; no wrap to the top
        {0, 100, "sum", false, false, M{1, 0, 3}},
        {-3, -3, "SUMMA", false, false, M{0, 11, 5}},
        // A word is judged by the text before the caret too.
        {0, 12, "umma", true, false, std::nullopt},
        {0, 12, "umma", false, false, M{0, 12, 4}},
        // Cyrillic letters have case and make words.
        {0, 0, "СУММА", false, false, M{2, 0, 5}},
        {0, 0, "Сумма", false, true, M{2, 6, 5}},
        {0, 0, "сум", true, false, std::nullopt},
        {0, 0, "ЁЖ", true, false, M{2, 12, 2}},
        // Only the edges that are word characters need a word boundary.
        {0, 0, "; sum", false, false, M{3, 5, 5}},
        {0, 0, "; sum", true, false, std::nullopt},
        {0, 0, "; sum_x", true, false, M{3, 5, 7}},
        {0, 0, "(sum", true, false, M{3, 14, 4}},
        {0, 0, "a +", true, false, M{0, 7, 3}},
        {0, 0, "", false, false, std::nullopt},
    };
    // For "; sum" as a whole word, the match at 3:5 is followed by "_", a word character, so it
    // fails at its end while its leading ";" needs no boundary.
    for (const TCase& c : cases) {
        const auto got = FindNextMatch(lines, c.line, c.column, Utf8To1251(c.what), c.whole, c.matchCase);
        EXPECT_EQ(got, c.found) << c.what << " from " << c.line << ":" << c.column << " whole " << c.whole
                                << " case " << c.matchCase;
    }
    // An empty document has nothing to find.
    EXPECT_EQ(FindNextMatch({}, 0, 0, "a", false, false), std::nullopt);
}

} // namespace
} // namespace zc
