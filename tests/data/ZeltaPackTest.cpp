// The resource pack: header and directory layout, lookups by name, damaged packs and files.
#include "data/ZeltaPack.h"
#include "TestFiles.h"
#include "common/Crc32.h"
#include "common/Errors.h"
#include "common/Text1251.h"
#include "data/uLZW.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zc {
namespace {

using test::ReadFile;
using test::TTempDir;
using test::WriteFile;

namespace fs = std::filesystem;
using namespace std::string_literals;
using TResources = std::vector<std::pair<std::string, std::string>>;

std::string Int32(std::int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::int32_t Int32At(const std::string& s, std::size_t at) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(s[at + i]);
    return static_cast<std::int32_t>(u);
}

void PutInt32At(std::string& s, std::size_t at, std::int32_t v) {
    s.replace(at, 4, Int32(v));
}

std::string Header(std::int32_t dirOffset, std::int32_t count) {
    return "ZeltaPak" + Int32(dirOffset) + Int32(count) + std::string(16, '\0');
}

// One 120-byte directory entry: the name in 96 bytes, Position, Size, PackSize, 12 reserved bytes.
// A directory entry; with `data`, its reserved bytes carry the check value as the builder writes it.
std::string Entry(std::string name, std::int32_t position, std::int32_t size, std::int32_t packSize,
                  const std::string* data = nullptr) {
    name.resize(96, '\0');
    const std::string reserved =
        data ? "ZCRC" + Int32(static_cast<std::int32_t>(Crc32(*data))) + std::string(4, '\0')
             : std::string(12, '\0');
    return name + Int32(position) + Int32(size) + Int32(packSize) + reserved;
}

// "abab" as stored: N = 4, then Clear, 'a', 'b', 258, End in nine-bit codes.
const std::string kStoredAbab = "\x04\x00\x00\x00\x80\x18\x4C\x50\x28\x08"s;

// A pack whose directory comes before the data: the reader goes by the offsets only.
std::string DirectoryFirst(const TResources& resources) {
    const auto count = static_cast<std::int32_t>(resources.size());
    std::string directory, data;
    std::int32_t position = 32 + 120 * count;
    for (const auto& [name, bytes] : resources) {
        const std::string stored = PackResource(bytes);
        directory += Entry(name, position, static_cast<std::int32_t>(bytes.size()),
                           static_cast<std::int32_t>(stored.size()));
        data += stored;
        position += static_cast<std::int32_t>(stored.size());
    }
    return Header(32, count) + directory + data;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The image is built by hand: a 32-byte header and one 120-byte entry put the data at 152, and the
// 10 stored bytes of kStoredAbab bring the total to 162.
TEST(ZeltaPack, ReadsAHandMadePack) {
    const std::string image = Header(32, 1) + Entry("abab.txt", 152, 4, 10) + kStoredAbab;
    ASSERT_EQ(image.size(), 162u);
    TZeltaPack pack = TZeltaPack::FromBytes(image);
    ASSERT_EQ(pack.Count(), 1);
    EXPECT_EQ(pack.Items(0)->Name, "abab.txt");
    EXPECT_EQ(pack.Items(0)->Position, 152);
    EXPECT_EQ(pack.Items(0)->Size, 4);
    EXPECT_EQ(pack.Items(0)->PackSize, 10);
    // Indices outside 0..Count()-1 give a null pointer on both sides, not an exception.
    EXPECT_EQ(pack.Items(-1), nullptr);
    EXPECT_EQ(pack.Items(1), nullptr);
    EXPECT_EQ(pack.OpenRes("abab.txt"), "abab");
    EXPECT_EQ(pack.OpenRes("other"), std::nullopt);
}

// BuildPack puts the data first, starting at 32, and the directory last, and gives each entry a
// check value; the expected entries are rebuilt with Entry(..., &data) to match byte for byte.
TEST(ZeltaPack, BuildPackLayout) {
    const std::string first = "hello, pack", second;
    const std::string s1 = PackResource(first), s2 = PackResource(second);
    const std::string image = BuildPack({{"envf.dat", first}, {"b", second}});

    EXPECT_EQ(image.substr(0, 8), "ZeltaPak");
    const auto dirOffset = static_cast<std::size_t>(Int32At(image, 8));
    // With data first, the directory starts right after both stored resources, here at 32 +
    // s1.size() + s2.size().
    EXPECT_EQ(dirOffset, 32 + s1.size() + s2.size());
    EXPECT_EQ(Int32At(image, 12), 2);
    EXPECT_EQ(image.substr(16, 16), std::string(16, '\0'));
    EXPECT_EQ(image.substr(32, s1.size()), s1);
    EXPECT_EQ(image.substr(32 + s1.size(), s2.size()), s2);
    // Two entries of 120 bytes each close the image, so nothing may follow the directory.
    ASSERT_EQ(image.size(), dirOffset + 240);
    EXPECT_EQ(image.substr(dirOffset, 120), Entry("envf.dat", 32, static_cast<std::int32_t>(first.size()),
                                                  static_cast<std::int32_t>(s1.size()), &first));
    EXPECT_EQ(image.substr(dirOffset + 120, 120), Entry("b", static_cast<std::int32_t>(32 + s1.size()), 0,
                                                        static_cast<std::int32_t>(s2.size()), &second));
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u); // the check value of the polynomial

    // An empty pack is the header alone.
    EXPECT_EQ(BuildPack({}), Header(32, 0));
    // A pack with no entries still parses, and every lookup in it misses.
    TZeltaPack empty = TZeltaPack::FromBytes(BuildPack({}));
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.OpenRes("envf.dat"), std::nullopt);
}

// Since 7 and 256 have no common factor, i * 7 % 256 runs through all 256 byte values in each
// block of 256, so every byte value is stored; the empty resource and the Cyrillic name cover the
// other edge cases.
TEST(ZeltaPack, RoundTripInBothLayouts) {
    std::string binary;
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>(i * 7 % 256);
    const TResources resources = {
        {"envf.dat", "units"}, {"steel.dat", binary}, {"vd.rtf", ""}, {Ru("Отчёт.rtf"), "{\\rtf1 ...}"}};
    for (const std::string& image : {BuildPack(resources), DirectoryFirst(resources)}) {
        TZeltaPack pack = TZeltaPack::FromBytes(image);
        ASSERT_EQ(pack.Count(), static_cast<int>(resources.size()));
        for (int i = 0; i < pack.Count(); ++i) {
            // Items keeps the order the resources were given in, in both layouts.
            EXPECT_EQ(pack.Items(i)->Name, resources[i].first);
            EXPECT_EQ(pack.OpenRes(resources[i].first), resources[i].second) << i;
        }
    }
}

// Lookups compare the name byte for byte: no case folding, no trimming, no prefix match, and of
// two equal names the earlier entry is found.
TEST(ZeltaPack, NamesAreExactAndTheFirstOfTwinsWins) {
    const std::string name96(96, 'n');
    const TResources resources = {{"envf.dat", "first"},
                                  {"envf.dat", "second"},
                                  {name96, "long"},
                                  {Ru("Сталь"), "upper"},
                                  {Ru("сталь"), "lower"}};
    TZeltaPack pack = TZeltaPack::FromBytes(BuildPack(resources));
    EXPECT_EQ(pack.OpenRes("envf.dat"), "first");
    // FindRes hands back the same entry object as Items, not a copy.
    EXPECT_EQ(pack.FindRes("envf.dat"), pack.Items(0));
    EXPECT_EQ(pack.Items(2)->Name, name96); // all 96 bytes, no terminator
    EXPECT_EQ(pack.OpenRes(name96), "long");
    EXPECT_EQ(pack.OpenRes(Ru("Сталь")), "upper");
    EXPECT_EQ(pack.OpenRes(Ru("сталь")), "lower");
    for (const char* missing : {"ENVF.DAT", "Envf.dat", "envf.dat ", "envf", ""})
        EXPECT_EQ(pack.OpenRes(missing), std::nullopt) << missing;
    // A 95-byte prefix of a 96-byte name does not match, because the match is exact and not by
    // prefix.
    EXPECT_EQ(pack.OpenRes(name96.substr(0, 95)), std::nullopt);

    // A name has only 96 bytes of room, so BuildPack refuses 97 bytes with an error instead of
    // cutting the name short.
    EXPECT_THROW(BuildPack({{std::string(97, 'n'), "x"}}), EDataError);

    // The name ends at its first zero byte; what follows in the field does not count.
    std::string entry = Entry("abab.txt", 152, 4, 10);
    // Byte 8 of the field stays zero after "abab.txt", and only bytes 9 to 13 become "trash", so
    // the name must end at that first zero.
    entry.replace(9, 5, "trash");
    TZeltaPack trailing = TZeltaPack::FromBytes(Header(32, 1) + entry + kStoredAbab);
    EXPECT_EQ(trailing.Items(0)->Name, "abab.txt");
    EXPECT_EQ(trailing.OpenRes("abab.txt"), "abab");
}

// The first 8 bytes must be exactly "ZeltaPak"; the test expects a shorter input, a change in case
// or a different 32-byte header to throw EDataError with the format message.
TEST(ZeltaPack, WrongMagicIsTheFormatError) {
    const std::string valid = BuildPack({{"a", "x"}});
    for (const std::string& image : {""s, "Zelta"s, "ZeltaPa"s, "ZeltaPaK"s + valid.substr(8),
                                     "zeltaPak"s + valid.substr(8), "ZTSF"s + std::string(28, '\0')}) {
        try {
            TZeltaPack::FromBytes(image);
            ADD_FAILURE() << "accepted " << image.size() << " bytes";
        } catch (const EDataError& e) {
            EXPECT_EQ(e.what(), Ru("Неверный формат файла"));
        }
    }
}

// Each case corrupts one field of entry "a" only; the test expects that entry to give nullopt with
// a non-empty error, while entry "b" still opens.
TEST(ZeltaPack, DamagedEntriesGiveNothing) {
    const TResources resources = {{"a", "the first resource"}, {"b", "the second resource"}};
    const std::string image = BuildPack(resources);
    // The header stores the directory offset at byte 8, and in a BuildPack image the first entry
    // begins there.
    const auto dir = static_cast<std::size_t>(Int32At(image, 8));
    // Within an entry, Position sits at 96, Size at 100, PackSize at 104 and the reserved bytes at
    // 108.
    const std::int32_t packSize = Int32At(image, dir + 104);
    const auto size = static_cast<std::int32_t>(image.size());
    struct TCase {
        const char* name;
        std::size_t field; // offset in the first entry
        std::int32_t value;
    };
    // The last case puts Position + PackSize one byte past the end, so the range is only just out
    // of bounds.
    const std::vector<TCase> cases = {
        {"PackSize 3", 104, 3},
        {"PackSize 0", 104, 0},
        {"PackSize negative", 104, -1},
        {"PackSize past the end", 104, size},
        {"Position negative", 96, -1},
        {"Position at the end", 96, size},
        {"Position far past the end", 96, INT32_MAX},
        {"Position with PackSize running past the end", 96, size - packSize + 1},
    };
    for (const TCase& c : cases) {
        std::string damaged = image;
        PutInt32At(damaged, dir + c.field, c.value);
        TZeltaPack pack = TZeltaPack::FromBytes(damaged);
        std::string error;
        EXPECT_EQ(pack.OpenRes("a", &error), std::nullopt) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(pack.OpenRes("b"), resources[1].second) << c.name;
    }

    // The stored length N decides: a huge or negative one is refused, the directory's Size is not used.
    for (const std::int32_t n : {-1, INT32_MIN, INT32_MAX, static_cast<std::int32_t>(kLzwMaxUnpacked) + 1}) {
        // At offset 32 BuildPack stores the first resource's data, whose first four bytes are its
        // unpacked length N.
        std::string damaged = image;
        PutInt32At(damaged, 32, n);
        EXPECT_EQ(TZeltaPack::FromBytes(damaged).OpenRes("a"), std::nullopt) << n;
    }
    std::string otherSize = image;
    // Offset 100 is the directory's Size field; setting it to 999 changes nothing, since the
    // length comes from N.
    PutInt32At(otherSize, dir + 100, 999);
    EXPECT_EQ(TZeltaPack::FromBytes(otherSize).OpenRes("a"), resources[0].second);
    // A stored length cut shorter decodes into fewer bytes than were packed: the check value tells;
    // a pack without check values gives those bytes, as it always did.
    std::string shorterN = image;
    // "the first resource" is 18 bytes, so N = 9 stops the decoding early and yields only "the
    // first", which the check value then rejects.
    PutInt32At(shorterN, 32, 9);
    std::string error;
    EXPECT_EQ(TZeltaPack::FromBytes(shorterN).OpenRes("a", &error), std::nullopt);
    // The error comes back in CP1251, so it is converted to UTF-8 before the compare.
    EXPECT_EQ(Cp1251ToUtf8(error), "контрольная сумма не сходится: ресурс повреждён");
    // Zeroing the 12 reserved bytes removes the check value, and then the 9 decoded bytes are
    // handed back unchecked.
    shorterN.replace(dir + 108, 12, std::string(12, '\0'));
    EXPECT_EQ(TZeltaPack::FromBytes(shorterN).OpenRes("a"), resources[0].second.substr(0, 9));
}

// Every single-bit change in the coded stream must give either the exact text or nothing, and at
// least one change must be refused.
TEST(ZeltaPack, AFlippedBitGivesTheExactDataOrNothing) {
    // A bit flipped in a packed table once decoded into other numbers without a word.
    const std::string data = "1.2345e6\tMPa\tкгс/см2\t98066.5\t0.000145037738\tpsi\t6894.75729";
    const std::string image = BuildPack({{"envf.dat", data}});
    const std::size_t stored = PackResource(data).size();
    int refused = 0;
    // The loop starts at 36 to skip the 4-byte N and runs to the last stored byte, 32 + stored -
    // 1.
    for (std::size_t byte = 32 + 4; byte < 32 + stored; ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            std::string damaged = image;
            damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << bit));
            const auto got = TZeltaPack::FromBytes(damaged).OpenRes("envf.dat");
            EXPECT_TRUE(!got || *got == data) << "byte " << byte << " bit " << bit;
            refused += !got;
        }
    EXPECT_GT(refused, 0);
}

// The test expects only complete 120-byte entries that lie inside the image to be kept, and every
// other directory defect to be reported by DirectoryProblem.
TEST(ZeltaPack, ADirectoryPastTheEndKeepsTheWholeEntries) {
    const TResources resources = {{"a", "the first resource"}, {"b", "the second resource"}};
    const std::string image = BuildPack(resources);
    const std::int32_t dir = Int32At(image, 8);
    struct TCase {
        const char* name;
        std::string image;
        int count;
    };
    // Each call patches a fresh copy of the intact image, so the cases stay independent.
    auto patched = [&](std::size_t at, std::int32_t v) {
        std::string s = image;
        PutInt32At(s, at, v);
        return s;
    };
    const std::vector<TCase> cases = {
        {"count larger than the entries", patched(12, 5), 2},
        {"count at its largest", patched(12, INT32_MAX), 2},
        {"negative count", patched(12, -1), 0},
        {"second entry cut", image.substr(0, image.size() - 60), 1},
        {"second entry one byte short", image.substr(0, image.size() - 1), 1},
        {"directory offset at the end", patched(8, static_cast<std::int32_t>(image.size())), 0},
        {"directory offset past the end", patched(8, static_cast<std::int32_t>(image.size()) + 100), 0},
        {"directory offset far past the end", patched(8, INT32_MAX), 0},
        {"negative directory offset", patched(8, -120), 0},
        {"header cut short", image.substr(0, 20), 0},
        {"directory offset inside the data", patched(8, dir - 1), 2},
    };
    // An intact pack reports no problem, which is the baseline for the loop below.
    EXPECT_EQ(TZeltaPack::FromBytes(image).DirectoryProblem(), "");
    for (const TCase& c : cases) {
        TZeltaPack pack = TZeltaPack::FromBytes(c.image);
        EXPECT_EQ(pack.Count(), c.count) << c.name;
        // Every damage the directory shows is told (an offset inside the data reads as entries).
        EXPECT_EQ(pack.DirectoryProblem().empty(), std::string(c.name) == "directory offset inside the data")
            << c.name;
        // Only images that keep at least the bytes up to the start of the second entry are
        // checked, so the data of "a" is still present; a shifted directory may miss "a" but must
        // never return wrong bytes.
        if (c.count >= 1 && c.image.size() >= image.size() - 60) {
            const auto got = pack.OpenRes("a");
            EXPECT_TRUE(!got || *got == resources[0].second) << c.name;
        }
    }
    // Cutting 60 bytes removes half of the last entry: "a" stays whole and readable, while "b" is
    // dropped.
    TZeltaPack cut = TZeltaPack::FromBytes(image.substr(0, image.size() - 60));
    EXPECT_EQ(cut.OpenRes("a"), resources[0].second);
    EXPECT_EQ(cut.OpenRes("b"), std::nullopt);
}

// Each prefix of each layout is opened, from empty to the whole image, so truncation is tried at
// every byte.
TEST(ZeltaPack, EveryPrefixGivesTheExactDataOrNothing) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "row " + std::to_string(i * i) + "; ";
    const TResources resources = {{"envf.dat", text}, {"small", "abc"}, {"empty", ""}};
    for (const std::string& image : {BuildPack(resources), DirectoryFirst(resources)}) {
        for (std::size_t len = 0; len <= image.size(); ++len) {
            const std::string prefix = image.substr(0, len);
            std::optional<TZeltaPack> pack;
            try {
                pack.emplace(TZeltaPack::FromBytes(prefix));
            } catch (const EDataError&) {
                // Only a prefix too short to hold the 8-byte magic may throw; any longer prefix
                // must parse, whatever damage it has.
                EXPECT_LT(len, 8u);
                continue;
            }
            // A cut image can never show more entries than were written.
            EXPECT_LE(pack->Count(), 3) << len;
            for (const auto& [name, data] : resources) {
                const auto got = pack->OpenRes(name);
                EXPECT_TRUE(!got || *got == data) << name << " at " << len;
                // Only the untruncated image must give every resource, including the empty one.
                if (len == image.size()) {
                    EXPECT_TRUE(got) << name;
                }
            }
        }
    }
}

// The file-backed constructor is checked for a missing file, a valid pack, a folder and a file
// that is not a pack.
TEST(ZeltaPack, Files) {
    TTempDir dir;
    const std::string path = dir.File("z_calc.dat");

    // A missing file does not throw: Exists is false, Count is 0, lookups miss and the path is
    // still reported.
    TZeltaPack missing(path);
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(missing.Count(), 0);
    EXPECT_EQ(missing.FileName(), path);
    EXPECT_EQ(missing.OpenRes("envf.dat"), std::nullopt);

    WriteFile(path, BuildPack({{"envf.dat", "units"}}));
    TZeltaPack present(path);
    EXPECT_TRUE(present.Exists());
    EXPECT_EQ(present.Count(), 1);
    EXPECT_EQ(present.OpenRes("envf.dat"), "units");

    // A folder in the pack's place cannot be read.
    fs::create_directory(dir.File("folder.dat"));
    // A folder at the path is expected to throw EZeltaError instead of reading as an empty pack.
    EXPECT_THROW(TZeltaPack(dir.File("folder.dat")), EZeltaError);

    // This text is longer than the 8-byte magic, so it fails on the wrong magic and not because it
    // is too short.
    WriteFile(path, "not a pack at all, but long enough to hold a header");
    try {
        TZeltaPack bad(path);
        ADD_FAILURE() << "a file that is not a pack was accepted";
    } catch (const EDataError& e) {
        EXPECT_EQ(e.what(), Ru("Неверный формат файла"));
    }
}

} // namespace
} // namespace zc
