// Code page 1251 text, checked floating-point helpers and the log writer.
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/Log.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zc {
namespace {

// ---- Code page 1251 -------------------------------------------------------------------------------

TEST(Text1251, RussianTextRoundTrip) {
    // The sentence mixes both letter cases, Ё and ё, №, dashes, guillemets, € and ± with °, all of
    // which must fit the code page. A character outside it would come back as "?" and break the
    // equality below.
    const std::string utf8 = "Съешь же ещё этих мягких французских булок, ЁЖИК! № 5 — «цена» 10 € ±2°";
    const std::string cp = Utf8To1251(utf8);
    // Going to the code page and back must give the same UTF-8, so the two converters are inverse
    // on any text the code page can hold.
    EXPECT_EQ(Cp1251ToUtf8(cp), utf8);
    // One byte per character in the code page.
    EXPECT_EQ(Utf8To1251("Ёё№€Ая"), "\xA8\xB8\xB9\x88\xC0\xFF");
    // The same six bytes decoded the other way; a table entry that is wrong in only one direction
    // fails one of these two lines.
    EXPECT_EQ(Cp1251ToUtf8("\xA8\xB8\xB9\x88\xC0\xFF"), "Ёё№€Ая");
}

// Each byte is taken to UTF-8 and back. A byte missing from either direction shows up as a
// mismatch naming that byte's number.
TEST(Text1251, EveryDefinedByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        // This byte decodes to U+FFFD, as the known-code-points test shows. Encoding U+FFFD gives
        // "?", so its round trip would end in "?" rather than the byte itself.
        if (b == 0x98) continue; // the one byte the code page leaves undefined
        // The string is built with a length so that byte 0 gives a one-character string, not the
        // empty string a literal would give.
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8To1251(Cp1251ToUtf8(one)), one) << "byte " << b;
    }
}

TEST(Text1251, KnownCodePoints) {
    struct TCase {
        unsigned char byte;
        const char* utf8;
    };
    // Every pair is checked in both directions. Most of the entries lie outside the plain А–я
    // block, where single-direction table errors are likeliest.
    const std::vector<TCase> cases = {
        {0x80, "Ђ"}, {0x88, "€"}, {0x8A, "Љ"}, {0x96, "–"}, {0x97, "—"}, {0x99, "™"}, {0xA0, "\u00A0"},
        {0xA5, "Ґ"}, {0xA8, "Ё"}, {0xAB, "«"}, {0xB0, "°"}, {0xB2, "І"}, {0xB4, "ґ"}, {0xB8, "ё"},
        {0xB9, "№"}, {0xBB, "»"}, {0xC0, "А"}, {0xDF, "Я"}, {0xE0, "а"}, {0xFF, "я"},
    };
    for (const auto& c : cases) {
        // The byte is printed as int so the failure message shows a number instead of a raw,
        // possibly unprintable, character.
        EXPECT_EQ(Cp1251ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << "byte " << int(c.byte);
        EXPECT_EQ(Utf8To1251(c.utf8), std::string(1, static_cast<char>(c.byte))) << c.utf8;
    }
    // The undefined byte is not dropped: it becomes the replacement character, so one input byte
    // still yields one output character.
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "\uFFFD");
}

TEST(Text1251, UnmappableAndMalformedBecomeQuestionMark) {
    struct TCase {
        const char* input;
        const char* expected;
    };
    // "\xD0\x41" gives "?A": a byte that is not a continuation is read afresh after the bad lead.
    // The cut three-byte form "\xE2\x82" gives two marks, one for the lead and one for its lone
    // continuation.
    const std::vector<TCase> cases = {
        {"a日b", "a?b"},                       // outside the code page
        {"😀", "?"},                            // four-byte sequence
        {"\uFFFD", "?"},    {"x\x80y", "x?y"}, // stray continuation byte
        {"\xD0", "?"},                         // cut at the end
        {"\xD0\x41", "?A"},                    // lead byte followed by "A" instead of a continuation
        {"\xE2\x82", "??"}, {"Ж\xFF", "\xC6?"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8To1251(c.input), c.expected) << "input " << c.input;
}

// Over-long forms must not smuggle in the ASCII character they disguise ("\xC0\xAF" as "/",
// "\xC0\x80" as a NUL byte).
TEST(Text1251, OverlongFormsAreMalformed) {
    // Each input is an over-long encoding, from two to four bytes long.
    for (const char* input : {"\xC0\xAF", "\xC1\x81", "\xE0\x80\xAF", "\xF0\x80\x80\xAF", "\xC0\x80"}) {
        const std::string out = Utf8To1251(input);
        // The check only demands that the output be nothing but "?". It does not fix how many
        // marks appear, so it holds whether marks are per byte or per sequence.
        EXPECT_EQ(out.find_first_not_of('?'), std::string::npos)
            << "over-long input gave bytes other than '?': " << testing::PrintToString(out);
        // An over-long form must leave a visible mark rather than vanish from the text.
        EXPECT_FALSE(out.empty());
    }
}

TEST(Text1251, CaseConversion) {
    // Ru turns the UTF-8 literal into the code page bytes the case functions work on. The lists
    // also hold the other Cyrillic alphabets' letters and Latin letters.
    const std::string lower = Ru("абвгдеёжзийклмнопрстуфхцчшщъыьэюя ђѓљњќћџўјґєїіѕ abcxyz");
    const std::string upper = Ru("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ЂЃЉЊЌЋЏЎЈҐЄЇІЅ ABCXYZ");
    EXPECT_EQ(UpperCase1251(lower), upper);
    EXPECT_EQ(LowerCase1251(upper), lower);
    // Applying a conversion to text already in that case must change nothing.
    EXPECT_EQ(UpperCase1251(upper), upper);
    EXPECT_EQ(LowerCase1251(lower), lower);
    // Characters without case stay as they are.
    const std::string other = Ru("0123456789 _-+*/ №€«»°±µ§©™");
    EXPECT_EQ(UpperCase1251(other), other);
    EXPECT_EQ(LowerCase1251(other), other);
    // The single-byte forms take and return byte values as integers; 0xA8 and 0xB8 are the Ё/ё
    // pair from the round-trip test.
    EXPECT_EQ(UpCase1251(0xB8), 0xA8);
    EXPECT_EQ(LowCase1251(0xA8), 0xB8);
}

TEST(Text1251, CompareTextIgnoresCase) {
    struct TCase {
        const char* a;
        const char* b;
        int sign;
    };
    // {"abc", "abcd", -1} means a proper prefix sorts first. Case is ignored only for equality of
    // letters, not for the Latin-before-Cyrillic order.
    const std::vector<TCase> cases = {
        {"абв", "АБВ", 0}, {"Ёжик", "ёЖИК", 0}, {"Sin", "SIN", 0},   {"", "", 0},
        {"a", "b", -1},    {"B", "a", 1},       {"abc", "abcd", -1}, {"abcd", "ABC", 1},
        {"а", "Б", -1},    {"Я", "а", 1},       {"z", "а", -1}, // Latin sorts before Cyrillic
        {"x1", "X2", -1},
    };
    for (const auto& c : cases) {
        const int r = CompareText1251(Ru(c.a), Ru(c.b));
        // Only the sign is compared, since the size of the result is not fixed: a result of 37
        // folds to 1, and -5 folds to -1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        // SameText1251 must agree with CompareText1251 returning zero, so the two cannot drift
        // apart.
        EXPECT_EQ(SameText1251(Ru(c.a), Ru(c.b)), c.sign == 0);
    }
}

TEST(Text1251, TrimRemovesSpacesAndControlCharacters) {
    struct TCase {
        std::string input, both, left, right;
    };
    // Tab, CR, LF, \x01, \x1f and NUL are all stripped like spaces. An all-blank or empty input
    // trims to empty on every side.
    const std::vector<TCase> cases = {
        {"  abc  ", "abc", "abc  ", "  abc"},
        {"\t\r\n a b \r\n", "a b", "a b \r\n", "\t\r\n a b"},
        {std::string("\x01x\x1f", 3), "x", "x\x1f", "\x01x"},
        {std::string("\0y\0", 3), "y", std::string("y\0", 2), std::string("\0y", 2)},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {"\xA0z\xA0", "\xA0z\xA0", "\xA0z\xA0", "\xA0z\xA0"}, // no-break space is a character
    };
    for (const auto& c : cases) {
        // PrintToString escapes the control bytes so the trace stays readable.
        SCOPED_TRACE(testing::PrintToString(c.input));
        EXPECT_EQ(TrimBlanks(c.input), c.both);
        EXPECT_EQ(TrimLeftBlanks(c.input), c.left);
        EXPECT_EQ(TrimRightBlanks(c.input), c.right);
    }
}

// ---- Checked math ---------------------------------------------------------------------------------

enum class TFault { ZeroDivide, InvalidOp, Overflow };

// The names match the strings RaisedFault returns, so a failing case prints both the expected and
// the raised class.
const char* FaultName(TFault f) {
    switch (f) {
    case TFault::ZeroDivide:
        return "EZeroDivide";
    case TFault::InvalidOp:
        return "EInvalidOp";
    case TFault::Overflow:
        return "EOverflow";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

// Runs `call` and reports which fault it raised, checking the operation name on the way.
std::string RaisedFault(const std::function<void()>& call, const std::string& operation) {
    // When the call throws nothing, the result is "nothing"; an EMathError of some other kind
    // gives "EMathError". Either way the test fails with a readable name instead of an escaping
    // exception.
    try {
        call();
    } catch (const EMathError& e) {
        // The operation name is checked on every caught error, whatever its kind.
        EXPECT_EQ(e.Operation, operation);
        if (dynamic_cast<const EZeroDivide*>(&e)) {
            // Each fault kind must carry exactly its shared message text, not just the right
            // class.
            EXPECT_EQ(e.what(), ZeroDivideText());
            return "EZeroDivide";
        }
        if (dynamic_cast<const EInvalidOp*>(&e)) {
            EXPECT_EQ(e.what(), InvalidOpText());
            return "EInvalidOp";
        }
        if (dynamic_cast<const EOverflow*>(&e)) {
            EXPECT_EQ(e.what(), OverflowText());
            return "EOverflow";
        }
        return "EMathError";
    }
    return "nothing";
}

TEST(CheckedMath, EachFaultRaisesItsOwnError) {
    // NaN and infinity are long double values, captured by value into the lambdas that need them.
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    struct TCase {
        const char* what;
        std::function<void()> call;
        TFault fault;
    };
    // The cases fix which fault wins. 0/0 and NaN/0 are invalid while 1/0 divides by zero; ln(0)
    // divides by zero while ln(-1) is invalid. A negative base is refused with a fractional
    // exponent, yet (-2)^3 passes below.
    const std::vector<TCase> cases = {
        {"1/0", [] { CheckedDiv(1, 0, "op"); }, TFault::ZeroDivide},
        {"-1/0", [] { CheckedDiv(-1, 0, "op"); }, TFault::ZeroDivide},
        {"0/0", [] { CheckedDiv(0, 0, "op"); }, TFault::InvalidOp},
        {"NaN/0", [=] { CheckedDiv(nan, 0, "op"); }, TFault::InvalidOp},
        {"huge/tiny", [] { CheckedDiv(1e4000L, 1e-4000L, "op"); }, TFault::Overflow},
        {"exp(100000)", [] { CheckedExp(100000, "op"); }, TFault::Overflow},
        {"exp(NaN)", [=] { CheckedExp(nan, "op"); }, TFault::InvalidOp},
        {"ln(-1)", [] { CheckedLn(-1, "op"); }, TFault::InvalidOp},
        {"ln(0)", [] { CheckedLn(0, "op"); }, TFault::ZeroDivide},
        {"ln(NaN)", [=] { CheckedLn(nan, "op"); }, TFault::InvalidOp},
        {"log10(-5)", [] { CheckedLog10(-5, "op"); }, TFault::InvalidOp},
        {"log10(0)", [] { CheckedLog10(0, "op"); }, TFault::ZeroDivide},
        {"sqrt(-1)", [] { CheckedSqrt(-1, "op"); }, TFault::InvalidOp},
        {"sqrt(NaN)", [=] { CheckedSqrt(nan, "op"); }, TFault::InvalidOp},
        {"0^-1", [] { CheckedPow(0, -1, "op"); }, TFault::ZeroDivide},
        {"(-8)^(1/3)", [] { CheckedPow(-8, 1.0L / 3, "op"); }, TFault::InvalidOp},
        {"10^5000", [] { CheckedPow(10, 5000, "op"); }, TFault::Overflow},
        {"double(1e400)", [] { ToDoubleChecked(1e400L, "op"); }, TFault::Overflow},
        {"double(-1e400)", [] { ToDoubleChecked(-1e400L, "op"); }, TFault::Overflow},
        {"double(inf)", [=] { ToDoubleChecked(inf, "op"); }, TFault::Overflow},
        {"finite(NaN)", [=] { CheckFinite(nan, "op"); }, TFault::InvalidOp},
        {"finite(-inf)", [=] { CheckFinite(-inf, "op"); }, TFault::Overflow},
    };
    for (const auto& c : cases) EXPECT_EQ(RaisedFault(c.call, "op"), FaultName(c.fault)) << c.what;
}

TEST(CheckedMath, OperationNameTravelsWithTheError) {
    try {
        ToDoubleChecked(1e400L, "x*y");
        FAIL() << "no error";
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Operation, "x*y");
        // The message is read through the base class, as a generic handler would see it, and must
        // still be the overflow text.
        const EZeltaError& base = e; // shown by the common error box
        EXPECT_EQ(std::string(base.what()), OverflowText());
    }
    // The texts are code page strings, so they are compared against Ru-converted literals.
    EXPECT_EQ(ZeroDivideText(), Ru("деление на ноль"));
    EXPECT_EQ(InvalidOpText(), Ru("недопустимая операция"));
    EXPECT_EQ(OverflowText(), Ru("переполнение"));
}

TEST(CheckedMath, ValidArgumentsGiveTheirResults) {
    EXPECT_EQ(CheckedDiv(1, 4, "op"), 0.25L);
    // exp(-100000) underflows to zero without a fault, unlike exp(100000).
    EXPECT_EQ(CheckedExp(-100000, "op"), 0.0L); // underflow is zero, not a fault
    EXPECT_EQ(CheckedLn(1, "op"), 0.0L);
    // log10(1000) is compared within 1e-15 after narrowing to double, not exactly.
    EXPECT_NEAR(static_cast<double>(CheckedLog10(1000, "op")), 3.0, 1e-15);
    EXPECT_EQ(CheckedSqrt(0, "op"), 0.0L);
    EXPECT_EQ(CheckedPow(-2, 3, "op"), -8.0L);
    // 0^0 gives 1 without a fault, unlike 0^-1.
    EXPECT_EQ(CheckedPow(0, 0, "op"), 1.0L);
    // A magnitude below the double range becomes 0, while 1e400 above it is an overflow.
    EXPECT_EQ(ToDoubleChecked(1e-400L, "op"), 0.0);
    // DBL_MAX itself and its negative are the largest magnitudes that convert without a fault.
    EXPECT_EQ(ToDoubleChecked(static_cast<long double>(DBL_MAX), "op"), DBL_MAX);
    EXPECT_EQ(ToDoubleChecked(-static_cast<long double>(DBL_MAX), "op"), -DBL_MAX);
}

// ---- Log --------------------------------------------------------------------------------------------

class LogTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "zc_log_XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so it needs the string's writable buffer. ASSERT
        // stops the test if no folder could be made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = (dir_ / "z_calc.log").string();
    }
    void TearDown() override {
        // The error_code form keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string ReadLog() const {
        // Binary mode keeps each "\r\n" as two bytes in the text compared.
        std::ifstream in(file_, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::filesystem::path dir_;
    std::string file_;
};

TEST_F(LogTest, SilentWithoutAFileName) {
    TLogWriter log;
    EXPECT_EQ(log.FileName(), "");
    log.Write("lost");
    log.Enter("lost too");
    // Writes and sections before a file name is set create no file at all.
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
    // Nothing is kept back to be written once a file is named; the indent is still counted.
    log.SetFileName(file_);
    log.Write("kept");
    // The two leading spaces come from the earlier Enter, which raised the indent even with no
    // file.
    EXPECT_EQ(ReadLog(), "  kept\r\n");
}

TEST_F(LogTest, SectionsIndentByTwoSpaces) {
    {
        // The old line must still head the log at the end, so the writer appends.
        std::ofstream(file_, std::ios::binary) << "old\r\n"; // appended to, never replaced
    }
    TLogWriter log;
    log.SetFileName(file_);
    log.Write("start");
    log.Enter("load");
    log.Write("pack");
    log.Enter("table");
    // Each Enter adds two spaces: two sections give 4.
    EXPECT_EQ(log.Indent(), 4);
    log.Write(Ru("строка"));
    log.Leave("table done");
    log.Leave("load done");
    log.Write("end");
    EXPECT_EQ(log.Indent(), 0);
    // Enter writes its title at the current indent and then indents; Leave outdents and then
    // writes. So "table" and "table done" both sit at 2 spaces.
    EXPECT_EQ(ReadLog(), "old\r\nstart\r\nload\r\n  pack\r\n  table\r\n    " + Ru("строка") +
                             "\r\n  table done\r\nload done\r\nend\r\n");
}

TEST(LogLine, AtMostOneThousandBytesIncludingIndentAndLineEnd) {
    struct TCase {
        int indent;
        std::size_t messageLength;
        std::size_t expectedMessageBytes;
    };
    // A line holds at most 1000 bytes with "\r\n". Indent 0 leaves 998 message bytes and indent 4
    // leaves 994. Indent 997 leaves 1, and 998 or more leaves none. A negative indent counts as 0,
    // and INT_MAX must not overflow the arithmetic.
    const std::vector<TCase> cases = {
        {0, 0, 0},      {0, 998, 998}, {0, 999, 998}, {0, 5000, 998},   {4, 994, 994},    {4, 995, 994},
        {4, 1000, 994}, {997, 10, 1},  {998, 10, 0},  {1000000, 10, 0}, {INT_MAX, 10, 0}, {-6, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("indent " + std::to_string(c.indent) + ", message " + std::to_string(c.messageLength));
        std::string message;
        // The letters cycle a–z, so a cut at the wrong offset changes the compared text.
        for (std::size_t i = 0; i < c.messageLength; ++i) message += static_cast<char>('a' + i % 26);
        const std::string line = TLogWriter::FormatLine(c.indent, message);
        // The first non-space marks the indent's end. With an empty message it is the "\r" of the
        // line end.
        const std::size_t spaces = line.find_first_not_of(' ');
        // The expected indent is clamped to 0..998, as the writer must do, so 1000000 expects 998
        // spaces.
        const std::size_t indent = std::min<std::size_t>(std::max(c.indent, 0), 998);
        ASSERT_EQ(spaces, indent);
        // For indent 4 and a 1000-byte message: 4 + 994 + 2 = 1000 bytes.
        ASSERT_EQ(line.size(), indent + c.expectedMessageBytes + 2);
        EXPECT_LE(line.size(), TLogWriter::MaxLineBytes);
        EXPECT_EQ(line.substr(indent, line.size() - indent - 2), message.substr(0, c.expectedMessageBytes));
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
    }
}

TEST_F(LogTest, LongMessageAndDeepIndentAreCutInTheFile) {
    TLogWriter log;
    log.SetFileName(file_);
    log.Enter("x");
    log.Write(std::string(3000, 'm'));
    // One Enter gives 2 spaces, leaving 1000 - 2 - 2 = 996 of the 3000 bytes.
    std::string expected = "x\r\n  " + std::string(996, 'm') + "\r\n";
    EXPECT_EQ(ReadLog(), expected);

    // 600 sections would mean 1200 spaces, past the 998 a line can take.
    for (int i = 0; i < 600; ++i) log.Enter(""); // an indent far past the line limit
    // The file is removed so the read shows only the next line, which must appear in a new file
    // under the same name.
    std::filesystem::remove(file_);
    log.Write("deep");
    // At the clamped indent no room is left, so the whole message is dropped: 998 spaces plus
    // "\r\n".
    EXPECT_EQ(ReadLog(), std::string(998, ' ') + "\r\n");
}

TEST_F(LogTest, ScopedLogReplacesAndRestoresTheProcessLog) {
    TLogWriter& original = Log();
    TLogWriter mine;
    mine.SetFileName(file_);
    {
        // While it lives, Log() returns the given writer; the previous writer comes back when it
        // is destroyed.
        TScopedLog scoped(mine);
        EXPECT_EQ(&Log(), &mine);
        // The section writes its title on entry and again on exit. It is destroyed before the
        // scoped log, so both lines reach the test's writer.
        TLogSection section("ZeltaPack.Open");
        Log().Write("ZeltaPack.Read");
    }
    EXPECT_EQ(&Log(), &original);
    // The section's exit must return the writer's indent to 0.
    EXPECT_EQ(mine.Indent(), 0);
    EXPECT_EQ(ReadLog(), "ZeltaPack.Open\r\n  ZeltaPack.Read\r\nZeltaPack.Open\r\n");
}

TEST_F(LogTest, LinesFromSeveralThreadsStayWhole) {
    TLogWriter log;
    log.SetFileName(file_);
    // 4 threads write 100 lines each, and every line is 201 bytes.
    const int threads = 4, lines = 100;
    const std::string body(200, 'q');
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            for (int i = 0; i < lines; ++i) log.Write(std::to_string(t) + body);
        });
    for (auto& th : pool) th.join();
    const std::string text = ReadLog();
    std::size_t pos = 0;
    int count = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(pos, end - pos);
        // A line torn by another thread's write shows up as a wrong length or as a missing line
        // end.
        ASSERT_EQ(line.size(), body.size() + 1) << "line " << count;
        EXPECT_EQ(line.substr(1), body);
        pos = end + 2;
        ++count;
    }
    // The count catches lines lost between threads.
    EXPECT_EQ(count, threads * lines);
}

} // namespace
} // namespace zc

namespace zc {
namespace {

TEST(ExceptionText, EveryMessageIsRussian) {
    // A data error's own text passes through unchanged.
    EXPECT_EQ(ExceptionText(EDataError(Ru("Неверный формат файла"))), Ru("Неверный формат файла"));
    EXPECT_EQ(ExceptionText(std::bad_alloc()),
              Ru("Недостаточно памяти для этого действия; программа продолжает работу."));
    // Other standard exceptions get a fixed prefix followed by their own what() text.
    EXPECT_EQ(ExceptionText(std::out_of_range("vector")), Ru("Внутренняя ошибка программы: ") + "vector");
}

} // namespace
} // namespace zc

namespace zc {
namespace {

TEST(FileErrors, ToldInRussianWithThePathAsTheUserWroteIt) {
    // The Cyrillic folder name checks that the path reaches the message as written.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zc_файлы_ошибки";
    std::filesystem::create_directories(dir / "Папка");
    const std::string folder = (dir / "Папка").string();
    try {
        ReadWholeFile(folder, 1000);
        ADD_FAILURE() << "a folder read as a file";
    } catch (const EZeltaError& e) {
        // what() is in the code page, so it is converted back to UTF-8 before being compared with
        // the path.
        EXPECT_EQ(Cp1251ToUtf8(e.what()), "не удаётся прочитать файл " + folder + ": это папка, а не файл");
    }
    try {
        WriteFileAtomically((dir / "нет" / "z_calc.opt").string(), "x");
        ADD_FAILURE() << "written into a missing folder";
    } catch (const EZeltaError& e) {
        // Only a substring is checked, since the message also holds the path.
        EXPECT_NE(Cp1251ToUtf8(e.what()).find("нет такого файла или папки"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Cp1251ToUtf8(SystemErrorText(ENOSPC)), "нет места на диске");
    EXPECT_EQ(Cp1251ToUtf8(SystemErrorText(EACCES)), "нет прав доступа");
    // An error number without its own text is named by its number.
    EXPECT_EQ(Cp1251ToUtf8(SystemErrorText(12345)), "системная ошибка 12345");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace zc

namespace zc {
namespace {

// A save writes where the user means: through a symbolic link (or a chain of them) into the linked
// file, the link kept; never over a folder, a device or a pipe.
TEST(AtomicWrite, FollowsLinksAndRefusesWhatIsNoFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "zc_atomic_links";
    // Clears anything left from an earlier run, so the links can be created anew.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    WriteFileAtomically((dir / "data" / "table.csv").string(), "old");
    // The file's mode is checked after the replacement, to show the new content keeps it.
    fs::permissions(dir / "data" / "table.csv", fs::perms(0600));
    // A relative link target is resolved from the link's own folder.
    fs::create_symlink("data/table.csv", dir / "link.csv");
    // link2.csv → link.csv → data/table.csv: a chain of two links.
    fs::create_symlink("link.csv", dir / "link2.csv");
    // The link points at a file that does not exist yet; the write must create it and keep the
    // link.
    fs::create_symlink(dir / "data" / "new.csv", dir / "dangling.csv");
    WriteFileAtomically((dir / "link2.csv").string(), "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.csv"));
    EXPECT_EQ(*ReadWholeFile((dir / "data" / "table.csv").string(), 100), "new");
    // Only the permission bits are compared, and they must still be 0600.
    EXPECT_EQ(fs::status(dir / "data" / "table.csv").permissions() & fs::perms::all, fs::perms(0600));
    WriteFileAtomically((dir / "dangling.csv").string(), "created");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.csv"));
    EXPECT_EQ(*ReadWholeFile((dir / "data" / "new.csv").string(), 100), "created");

    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    // A loop of links must end in an error, not endless following.
    EXPECT_THROW(WriteFileAtomically((dir / "loop1").string(), "x"), EZeltaError);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", dir / "device");
    // /dev/null is tried both through a link and directly.
    for (const fs::path& what : {dir / "data", dir / "pipe", dir / "device", fs::path("/dev/null")}) {
        try {
            WriteFileAtomically(what.string(), "x");
            ADD_FAILURE() << what << " replaced";
        } catch (const EZeltaError& e) {
            EXPECT_NE(Cp1251ToUtf8(e.what()).find("это не обычный файл"), std::string::npos) << e.what();
        }
    }
    // The refused writes must leave each target in place with its kind unchanged.
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_directory(dir / "data"));
    fs::remove_all(dir);
}

TEST(Text1251, RestoreUtf8LineKeepsWhatTheChangeLeft) {
    struct Case {
        const char* original; // UTF-8
        const char* after;    // UTF-8 of the code page 1251 text after the change
        const char* want;
    } cases[] = {
        {"x = // ü 😀", "x =5 // ? ?", "x =5 // ü 😀"},               // a result written, the comment kept
        {"a := 1.5 // 中文", "a := 1,5 // ??", "a := 1,5 // 中文"}, // a separator changed
        {"// ü", "// ü", "// ü"},                                   // nothing changed
        {"ü", "", ""},                                              // everything went
        {"😀😀", "x??", "x😀😀"},                                       // written in front
    };
    // The first argument is the original UTF-8, the second its code page form, and the third the
    // changed code page line. A "?" still in place gets its original character back; the trailing
    // "😀😀" after the inserted "x" come back this way.
    for (const Case& c : cases) {
        const std::string before = Utf8To1251(c.original);
        EXPECT_EQ(RestoreUtf8Line(c.original, before, Utf8To1251(c.after)), c.want) << c.original;
    }
    // A line that was not taken one byte a character comes back as the code page has it.
    EXPECT_EQ(RestoreUtf8Line("ab", "abc", "abd"), "abd");
}

} // namespace
} // namespace zc
