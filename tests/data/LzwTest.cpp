// The LZW codec of the resource pack: the code stream bit by bit, round trips, dictionary resets and
// damaged or hostile code streams.
#include "common/Errors.h"
#include "data/uLZW.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <span>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace zc {
namespace {

using namespace std::string_literals;

std::span<const unsigned char> Bytes(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

std::string Unpack(const std::string& stored) {
    return UnpackResource(Bytes(stored));
}

// "0"/"1" characters (blanks ignored) into bytes, the last one padded with zero bits.
std::string BitsToBytes(std::string_view bits) {
    std::string out;
    int n = 0;
    unsigned acc = 0;
    for (char c : bits) {
        if (c == ' ') continue;
        acc = (acc << 1) | (c == '1');
        if (++n == 8) {
            out += static_cast<char>(acc);
            acc = 0;
            n = 0;
        }
    }
    if (n) out += static_cast<char>(acc << (8 - n));
    return out;
}

std::string BytesToBits(std::string_view bytes) {
    std::string bits;
    for (unsigned char b : bytes)
        for (int i = 7; i >= 0; --i) bits += (b >> i & 1) ? '1' : '0';
    return bits;
}

std::string Binary(std::uint32_t code, int width) {
    std::string s;
    for (int i = width - 1; i >= 0; --i) s += (code >> i & 1) ? '1' : '0';
    return s;
}

// The reader's view of code widths: 9 bits while its next free code is at most 510, 10 up to 1022, 11 up
// to 2046, then 12. Its next code grows with every code except Clear, End and the code right after a
// Clear.
int ReaderWidth(std::uint32_t next) {
    return next <= 510 ? 9 : next <= 1022 ? 10 : next <= 2046 ? 11 : 12;
}

struct TCode {
    std::uint32_t code;
    int width;
    bool operator==(const TCode&) const = default;
};

// Writes the codes with the widths the reader expects.
std::string CodeStream(const std::vector<std::uint32_t>& codes) {
    std::string bits;
    std::uint32_t next = 258;
    bool afterClear = false;
    for (std::uint32_t c : codes) {
        bits += Binary(c, ReaderWidth(next));
        if (c == kLzwClear) {
            next = 258;
            afterClear = true;
        } else if (c != kLzwEnd) {
            if (!afterClear) ++next;
            afterClear = false;
        }
    }
    return BitsToBytes(bits);
}

// Reads codes as the reader does, up to End or the end of the bits.
std::vector<TCode> ReadCodes(std::string_view stream) {
    const std::string bits = BytesToBits(stream);
    std::vector<TCode> codes;
    std::uint32_t next = 258;
    bool afterClear = false;
    std::size_t pos = 0;
    while (true) {
        const int width = ReaderWidth(next);
        if (pos + width > bits.size()) break;
        const auto c = static_cast<std::uint32_t>(std::stoul(bits.substr(pos, width), nullptr, 2));
        pos += width;
        codes.push_back({c, width});
        if (c == kLzwEnd) break;
        if (c == kLzwClear) {
            next = 258;
            afterClear = true;
        } else {
            if (!afterClear) ++next;
            afterClear = false;
        }
    }
    return codes;
}

std::string Stored(std::int32_t n, const std::string& codes) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<std::uint32_t>(n) >> (8 * i)) & 0xFF);
    return out + codes;
}

std::string RandomBytes(std::size_t size, unsigned alphabet, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(alphabet == 256 ? rng() & 0xFF : 'a' + rng() % alphabet);
    return s;
}

// Repetitive report-like text in code page 1251.
std::string SampleText(std::size_t size) {
    const std::vector<std::string> words = {"\xE4\xE0\xE2\xEB\xE5\xED\xE8\xE5 ",
                                            "\xF3\xF7\xE0\xF1\xF2\xEE\xEA ",
                                            "\xCC\xCF\xE0, ",
                                            "\xF2\xF0\xF3\xE1\xE0 ",
                                            "\xF1\xEA\xE2\xE0\xE6\xE8\xED\xE0 ",
                                            "\r\n",
                                            "0,35 ",
                                            "89 ",
                                            "1420 "};
    std::mt19937 rng(7);
    std::string s;
    while (s.size() < size) {
        s += words[rng() % words.size()];
        if (rng() % 5 == 0) s += std::to_string(rng() % 1000) + " ";
    }
    s.resize(size);
    return s;
}

// A byte sequence in which no two neighbouring bytes repeat an earlier pair: the encoder writes a
// code for every byte after the first.
std::string DistinctPairs(std::size_t size) {
    std::set<std::pair<int, int>> used;
    int outgoing[256] = {};
    std::string s(1, '\0');
    while (s.size() < size) {
        const int last = static_cast<unsigned char>(s.back());
        int c = 0;
        // Move only to bytes that still have a pair left, so the walk never gets stuck.
        while (c < 256 && (used.count({last, c}) || outgoing[c] == 256)) ++c;
        if (c == 256) break;
        used.insert({last, c});
        ++outgoing[last];
        s += static_cast<char>(c);
    }
    return s;
}

long PeakMemoryKb() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST(Lzw, TinyInputCodeStreamBitByBit) {
    // "abab": Clear, 'a', 'b', then "ab" (the first free code), End; nine bits each, most significant first.
    const std::string expected = BitsToBytes("100000000" // Clear 256
                                             "001100001" // 'a' 97; the encoder adds 258 = "ab"
                                             "001100010" // 'b' 98; adds 259 = "ba"
                                             "100000010" // 258 "ab"
                                             "100000001" // End 257
                                             "000");     // padding to the byte
    ASSERT_EQ(expected, "\x80\x18\x4C\x50\x28\x08"s);
    EXPECT_EQ(TLzwPack::Pack("abab"), expected);
    EXPECT_EQ(PackResource("abab"), "\x04\x00\x00\x00"s + expected);
    EXPECT_EQ(Unpack("\x04\x00\x00\x00"s + expected), "abab");
}

TEST(Lzw, SmallInputsGiveTheExpectedCodes) {
    struct TCase {
        std::string input;
        std::vector<std::uint32_t> codes;
    };
    const std::vector<TCase> cases = {
        {"", {256, 257}},
        {"x", {256, 'x', 257}},
        {"aaaa", {256, 'a', 258, 'a', 257}},         // 258 is read before the reader has it
        {"abababa", {256, 'a', 'b', 258, 260, 257}}, // 260 = "aba" likewise
        {"\xFF\x00\xFF\x00"s, {256, 255, 0, 258, 257}},
    };
    for (const TCase& c : cases) {
        const std::string codes = CodeStream(c.codes);
        EXPECT_EQ(TLzwPack::Pack(c.input), codes) << c.input;
        EXPECT_EQ(Unpack(Stored(static_cast<std::int32_t>(c.input.size()), codes)), c.input) << c.input;
    }
}

TEST(Lzw, RoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string allTwice;
    for (int i = 0; i < 40; ++i) allTwice += all;
    struct TCase {
        const char* name;
        std::string data;
    };
    const std::vector<TCase> cases = {
        {"empty", ""},
        {"one byte", "\x00"s},
        {"abababa", "abababa"},
        {"every byte value", all},
        {"every byte value, repeated", allTwice},
        {"random bytes", RandomBytes(200000, 256, 1)},
        {"random over four letters", RandomBytes(200000, 4, 2)},
        {"8 MB of zeros", std::string(8 << 20, '\0')},
        {"1 MB of text", SampleText(1 << 20)},
    };
    for (const TCase& c : cases) {
        const std::string stored = PackResource(c.data);
        ASSERT_GE(stored.size(), 4u) << c.name;
        const auto n = static_cast<std::uint32_t>(
            static_cast<unsigned char>(stored[0]) | static_cast<unsigned char>(stored[1]) << 8 |
            static_cast<unsigned char>(stored[2]) << 16 | static_cast<unsigned char>(stored[3]) << 24);
        EXPECT_EQ(n, c.data.size()) << c.name;
        EXPECT_EQ(BytesToBits(stored.substr(4, 2)).substr(0, 9), "100000000") << c.name; // Clear first
        EXPECT_TRUE(Unpack(stored) == c.data) << c.name;
    }
    // Text is what the pack holds: it must actually shrink.
    const std::string text = SampleText(1 << 20);
    EXPECT_LT(PackResource(text).size(), text.size() / 2);
}

TEST(Lzw, AFullDictionaryIsClearedWithATwelveBitClear) {
    const std::string text = SampleText(400000);
    const std::string codes = TLzwPack::Pack(text);
    const std::vector<TCode> read = ReadCodes(codes);
    int clears = 0;
    for (std::size_t i = 1; i < read.size(); ++i) {
        if (read[i].code != kLzwClear) continue;
        EXPECT_EQ(read[i].width, 12) << i;
        ASSERT_LT(i + 1, read.size());
        EXPECT_EQ(read[i + 1].width, 9) << i; // back to nine bits after the reset
        ++clears;
    }
    EXPECT_GE(clears, 2);
    EXPECT_EQ(read.back().code, kLzwEnd);
    EXPECT_TRUE(Unpack(Stored(static_cast<std::int32_t>(text.size()), codes)) == text);
}

TEST(Lzw, EndWrittenOneBitNarrowerStillUnpacksExactly) {
    // The encoder writes End with its own width; when its next code is 511, 1023 or 2047 that is one
    // bit narrower than the reader's. The reader has all N bytes by then and never needs the End.
    for (const std::size_t size : {254u, 766u, 1790u}) {
        const std::string data = DistinctPairs(size);
        ASSERT_EQ(data.size(), size);
        const std::string codes = TLzwPack::Pack(data);
        // Clear, a code for every byte, End; the encoder's width rises at 512, 1024 and 2048.
        std::size_t bits = 9;
        for (std::uint32_t next = 258; next < 258 + size; ++next)
            bits += next <= 511 ? 9 : next <= 1023 ? 10 : next <= 2047 ? 11 : 12;
        const std::uint32_t last = 258 + static_cast<std::uint32_t>(size) - 1;
        const int endWidth = last <= 511 ? 9 : last <= 1023 ? 10 : 11;
        bits += endWidth;
        EXPECT_EQ(codes.size(), (bits + 7) / 8) << size;
        EXPECT_EQ(BytesToBits(codes).substr(bits - endWidth, endWidth), Binary(kLzwEnd, endWidth)) << size;
        EXPECT_TRUE(Unpack(Stored(static_cast<std::int32_t>(size), codes)) == data) << size;
    }
    // At 511 the stream ends exactly on a byte: the reader's ten-bit End would need a bit that is not there.
    EXPECT_EQ(TLzwPack::Pack(DistinctPairs(254)).size(), 288u);
}

TEST(Lzw, HandMadeStreams) {
    struct TCase {
        const char* name;
        std::int32_t n;
        std::vector<std::uint32_t> codes;
        std::string expected;
    };
    const std::vector<TCase> cases = {
        {"Clear then End", 0, {256, 257}, ""},
        {"nothing at all", 0, {}, ""},
        {"no End: the bits run out after the last byte", 4, {256, 'a', 'b', 258}, "abab"},
        // Without a Clear the previous code starts as byte 0, so the first code already adds an entry.
        {"no Clear at the start", 4, {'a', 'b', 259, 257}, "abab"},
        {"no Clear: 258 is byte 0 and 'a'", 3, {'a', 258, 257}, "a\0a"s},
        {"Clear in the middle", 6, {256, 'a', 'b', 256, 'c', 'd', 258, 257}, "abcdcd"},
        {"fewer bytes asked for than coded", 3, {256, 'a', 'b', 258, 257}, "aba"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Unpack(Stored(c.n, CodeStream(c.codes))), c.expected) << c.name;
}

TEST(Lzw, DamagedStreamsAreRefused) {
    struct TCase {
        const char* name;
        std::string stored;
    };
    const std::string abab = CodeStream({256, 'a', 'b', 258, 257});
    const std::vector<TCase> cases = {
        {"shorter than the length field", "\x04\x00\x00"s},
        {"no bytes at all", ""},
        {"Clear then End for one byte", Stored(1, CodeStream({256, 257}))},
        {"codes end before N bytes", Stored(4, CodeStream({256, 'a', 'b'}))},
        // "b" is Clear, 'b', End in 27 bits; one byte of them leaves Clear cut after eight bits.
        {"a code cut by the end of the bits", "\x01\x00\x00\x00\x80"s},
        {"End before N bytes", Stored(5, abab)},
        {"negative N", Stored(-1, abab)},
        {"most negative N", Stored(INT32_MIN, abab)},
        {"N beyond what ten code bytes hold", Stored(200 << 20, std::string(10, '\x55'))},
    };
    for (const TCase& c : cases) EXPECT_THROW(Unpack(c.stored), EDataError) << c.name;
}

TEST(Lzw, ImpossibleSizesAreRefusedBeforeAllocating) {
    EXPECT_LT(TLzwPack::MaxUnpackedSize(10), std::uint64_t{200} << 20);
    // Ten code bytes cannot hold 200 MiB; 80 KB of codes could, but more than 256 MiB is never accepted.
    const std::string tooLarge[] = {
        Stored(200 << 20, std::string(10, '\0')),
        Stored(static_cast<std::int32_t>(kLzwMaxUnpacked + 1), std::string(80000, '\0'))};
    for (const std::string& stored : tooLarge) {
        const long before = PeakMemoryKb();
        EXPECT_THROW(Unpack(stored), EDataError);
        EXPECT_LT(PeakMemoryKb() - before, 64 * 1024) << "the output was allocated";
    }
}

TEST(Lzw, ADictionaryOverflowIsRefused) {
    // Without Clear every code adds an entry; 'a' repeated fills all 4096 and then one more is asked for.
    std::vector<std::uint32_t> codes = {256};
    for (int i = 0; i < 4000; ++i) codes.push_back('a');
    const std::string stream = CodeStream(codes);

    std::string out(10000, '\0');
    auto span = std::span<unsigned char>(reinterpret_cast<unsigned char*>(out.data()), out.size());
    EXPECT_EQ(TLzwPack::Unpack(Bytes(stream), span), TLzwPack::TResult::Overflow);
    EXPECT_THROW(Unpack(Stored(10000, stream)), EDataError);

    // The decoder stops as soon as it has its bytes, so a short resource over the same codes is fine.
    EXPECT_EQ(Unpack(Stored(100, stream)), std::string(100, 'a'));
}

TEST(Lzw, UnpackFillsExactlyTheGivenBuffer) {
    const std::string codes = TLzwPack::Pack("abcdefabcdef");
    std::string out(5, '#');
    auto span = std::span<unsigned char>(reinterpret_cast<unsigned char*>(out.data()), out.size());
    EXPECT_EQ(TLzwPack::Unpack(Bytes(codes), span), TLzwPack::TResult::Ok);
    EXPECT_EQ(out, "abcde");

    std::string longer(20, '#');
    auto longSpan = std::span<unsigned char>(reinterpret_cast<unsigned char*>(longer.data()), longer.size());
    EXPECT_EQ(TLzwPack::Unpack(Bytes(codes), longSpan), TLzwPack::TResult::Truncated);
    EXPECT_EQ(longer.substr(0, 12), "abcdefabcdef");
}

TEST(Lzw, EveryPrefixUnpacksExactlyOrFails) {
    const std::string data = RandomBytes(30000, 4, 3);
    const std::string stored = PackResource(data);
    bool reset = false;
    for (const TCode& c : ReadCodes(std::string_view(stored).substr(4)))
        if (c.code == kLzwClear && c.width == 12) reset = true;
    ASSERT_TRUE(reset) << "the data should fill the dictionary once";
    for (std::size_t len = 0; len <= stored.size(); ++len) {
        const std::string prefix = stored.substr(0, len);
        try {
            EXPECT_TRUE(Unpack(prefix) == data) << len;
        } catch (const EDataError&) {
            EXPECT_LT(len, stored.size());
        }
    }
}

} // namespace
} // namespace zc
