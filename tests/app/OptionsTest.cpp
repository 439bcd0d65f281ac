// The options file: its byte layout, pairs the program does not know, damaged files and safe saving.
#include "TestFiles.h"
#include "app/ZeltaCalcOptions.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zc {
namespace {

using test::ReadFile;
using test::TTempDir;
using test::WriteFile;

namespace fs = std::filesystem;
using namespace std::string_literals;

// Sorting makes the listing independent of directory order, so a check can demand that exactly the
// options file is present and that no temporary file is left.
std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Three pairs as the program writes them: count, then length-prefixed name and value.
// clang-format off
const std::string kThreePairs = "\x03\x00\x00\x00"                 // three pairs
                                "\x06" "HotKey"      "\x02" "67"     // name, value
                                "\x0B" "Polinom.Old" "\x00"          // a pair the program does not know
                                "\x07" "sv_k1_1"     "\x03" "1,5"s;
// clang-format on
// Where each of its pairs ends.
const std::vector<std::size_t> kPairEnds = {14, 27, 39};

// The count is four little-endian bytes, and each text carries a one-byte length. HotKey's pair
// takes 1+6+1+2 = 10 bytes and ends at 14, Polinom.Old's takes 13 and ends at 27, and sv_k1_1's
// takes 12 and ends at 39, which gives kPairEnds.
TEST(Options, ReadsTheHandMadeLayout) {
    ASSERT_EQ(kThreePairs.size(), 39u);
    TZeltaCalcOptions o;
    EXPECT_TRUE(o.LoadFromBytes(kThreePairs));
    ASSERT_EQ(o.Count(), 3);
    EXPECT_EQ(o.Item(0).Name, "HotKey");
    EXPECT_EQ(o.Item(0).Value, "67");
    EXPECT_EQ(o.Item(1).Name, "Polinom.Old");
    EXPECT_EQ(o.Item(1).Value, "");
    EXPECT_EQ(o.Item(2).Name, "sv_k1_1");
    EXPECT_EQ(o.Item(2).Value, "1,5");
    EXPECT_TRUE(o.Has("Polinom.Old"));
    EXPECT_FALSE(o.Has("hotkey")); // names are compared exactly
    EXPECT_EQ(o.Get("missing"), "");
    // Get gives empty text for a missing name, just as for an empty value, so only Find's null
    // tells the two apart.
    EXPECT_EQ(o.Find("missing"), nullptr);
}

// Set appends new names in call order, so these three calls reproduce the hand-made bytes exactly.
TEST(Options, WritesTheLayoutAndRoundTripsByteForByte) {
    TZeltaCalcOptions o;
    o.Set("HotKey", "67");
    o.Set("Polinom.Old", "");
    o.Set("sv_k1_1", "1,5");
    EXPECT_EQ(o.SaveToBytes(), kThreePairs);

    // Every byte value, Cyrillic text and the longest texts survive a load and a save unchanged.
    std::string all;
    // The loop stops at 254, so the value holds 255 bytes, the most a one-byte length can carry.
    for (int b = 0; b < 255; ++b) all += static_cast<char>(b);
    TZeltaCalcOptions big;
    big.Set(std::string(255, 'N'), all);
    // A name of high bytes and a value that starts with a zero byte show that lengths are prefixes
    // and not terminators.
    big.Set("\xC4\xE0\xE2\xEB\xE5\xED\xE8\xE5", std::string("\0\xFF", 2));
    const std::string bytes = big.SaveToBytes();
    TZeltaCalcOptions back;
    EXPECT_TRUE(back.LoadFromBytes(bytes));
    EXPECT_EQ(back.SaveToBytes(), bytes);
    EXPECT_EQ(back.Get(std::string(255, 'N')), all);

    // An empty set is just a zero count in four bytes, and loading it succeeds with no pairs.
    TZeltaCalcOptions empty;
    EXPECT_EQ(empty.SaveToBytes(), std::string(4, '\0'));
    EXPECT_TRUE(empty.LoadFromBytes(std::string(4, '\0')));
    EXPECT_EQ(empty.Count(), 0);
}

// Set on a name already present replaces its value in place, while a new name goes to the end.
// Pairs the program never sets keep their positions between the known ones.
TEST(Options, UnknownPairsKeepTheirPlaces) {
    TZeltaCalcOptions o;
    o.Set("Calc_ViewGutter", "true");
    o.Set("Unknown.A", "a");
    o.Set("HotKey", "67");
    o.Set("Unknown.B", "b");
    TZeltaCalcOptions loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(o.SaveToBytes()));

    // The program sets its own keys, in its own order, and a new one.
    loaded.Set("HotKey", "68");
    loaded.Set("Calc_ViewGutter", "false");
    loaded.Set("Compact", "true");
    loaded.Set("hotkey", "x"); // another name: case matters

    // Saving and loading once more checks the order as it is stored, not just as it is held.
    TZeltaCalcOptions again;
    ASSERT_TRUE(again.LoadFromBytes(loaded.SaveToBytes()));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Calc_ViewGutter", "false"}, {"Unknown.A", "a"},  {"HotKey", "68"},
        {"Unknown.B", "b"},           {"Compact", "true"}, {"hotkey", "x"}};
    ASSERT_EQ(again.Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < again.Count(); ++i) {
        EXPECT_EQ(again.Item(i).Name, expected[i].first) << i;
        EXPECT_EQ(again.Item(i).Value, expected[i].second) << i;
    }
}

// ToBool is false only for exactly "false". A capital letter, a space, "0" or empty text all give
// true, and FromBool writes the lowercase words.
TEST(Options, OnlyExactFalseIsFalse) {
    struct TCase {
        const char* text;
        bool value;
    };
    for (const TCase& c : std::vector<TCase>{{"false", false},
                                             {"False", true},
                                             {"FALSE", true},
                                             {"false ", true},
                                             {" false", true},
                                             {"0", true},
                                             {"", true},
                                             {"true", true},
                                             {"no", true}})
        EXPECT_EQ(TZeltaCalcOptions::ToBool(c.text), c.value) << '"' << c.text << '"';
    EXPECT_STREQ(TZeltaCalcOptions::FromBool(true), "true");
    EXPECT_STREQ(TZeltaCalcOptions::FromBool(false), "false");
}

// Set keeps all 300 characters, and only SaveToBytes cuts, because a length must fit in one byte.
TEST(Options, LongTextsAreCutWhenSavedNotWhenSet) {
    std::string value;
    for (int i = 0; i < 300; ++i) value += static_cast<char>('a' + i % 26);
    TZeltaCalcOptions o;
    o.Set("Polinom.Data1", value);
    EXPECT_EQ(o.Get("Polinom.Data1"), value);

    const std::string bytes = o.SaveToBytes();
    // 4 count bytes, 1 length byte plus the 13 of "Polinom.Data1", and 1 length byte plus the 255
    // kept value bytes: 274.
    ASSERT_EQ(bytes.size(), 4u + 1 + 13 + 1 + 255);
    // Offset 18 is the value's length byte, holding the cut length of 255.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4 + 1 + 13]), 255);
    TZeltaCalcOptions back;
    EXPECT_TRUE(back.LoadFromBytes(bytes));
    EXPECT_EQ(back.Get("Polinom.Data1"), value.substr(0, 255));

    // A name is cut the same way.
    TZeltaCalcOptions named;
    named.Set(std::string(256, 'k'), "v");
    // Loading into the same object replaces what it held before, so only the one pair remains.
    ASSERT_TRUE(back.LoadFromBytes(named.SaveToBytes()));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Item(0).Name, std::string(255, 'k'));
    EXPECT_EQ(back.Item(0).Value, "v");
}

// Every cut length from 0 to 38 fails and keeps only the pairs whose end in kPairEnds is no later
// than the cut. A length of 26 keeps HotKey alone, since the second pair ends at 27, while 27
// keeps two.
TEST(Options, CutShortDataKeepsTheWholePairsBeforeTheCut) {
    const std::vector<std::string> names = {"HotKey", "Polinom.Old", "sv_k1_1"};
    for (std::size_t len = 0; len < kThreePairs.size(); ++len) {
        TZeltaCalcOptions o;
        o.Set("stale", "x");
        EXPECT_FALSE(o.LoadFromBytes(std::string_view(kThreePairs).substr(0, len))) << len;
        std::size_t whole = 0;
        while (whole < kPairEnds.size() && kPairEnds[whole] <= len) ++whole;
        ASSERT_EQ(o.Count(), static_cast<int>(whole)) << len;
        for (std::size_t i = 0; i < whole; ++i) EXPECT_EQ(o.Item(static_cast<int>(i)).Name, names[i]) << len;
        // A pair set before the load is gone even when nothing could be read, so a load always
        // clears first.
        EXPECT_FALSE(o.Has("stale")) << len;
    }
}

TEST(Options, CountsThatDoNotMatchTheData) {
    TZeltaCalcOptions o;
    // More pairs announced than present: the present ones stay.
    std::string huge = kThreePairs;
    // The count becomes 0x7FFFFFFF, the largest int. Reading fails after the three pairs present,
    // and those are kept.
    huge.replace(0, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    EXPECT_FALSE(o.LoadFromBytes(huge));
    EXPECT_EQ(o.Count(), 3);

    // A negative count reads nothing.
    for (const char* count : {"\xFF\xFF\xFF\xFF", "\x00\x00\x00\x80"}) {
        // Both -1 and the lowest int read as negative counts, so no pair is read and the stale one
        // is cleared.
        std::string negative = kThreePairs;
        negative.replace(0, 4, std::string(count, 4));
        o.Set("stale", "x");
        // Only the count is checked here, not the result.
        o.LoadFromBytes(negative);
        EXPECT_EQ(o.Count(), 0);
    }

    // Fewer pairs announced than present: the rest is ignored.
    std::string fewer = kThreePairs;
    // With a count of 1 only HotKey is read, the trailing bytes are ignored, and the load
    // succeeds.
    fewer[0] = 1;
    EXPECT_TRUE(o.LoadFromBytes(fewer));
    ASSERT_EQ(o.Count(), 1);
    EXPECT_EQ(o.Item(0).Name, "HotKey");
}

TEST(Options, FileRoundTripAndMissingFile) {
    TTempDir dir;
    const std::string path = (dir.Path() / "z_calc.opt").string();
    TZeltaCalcOptions o;
    o.Set("stale", "x");
    // A missing file gives false, which marks a first start, and still clears what was held.
    EXPECT_FALSE(o.LoadFromFile(path));
    EXPECT_EQ(o.Count(), 0);

    o.Set("HotKey", "67");
    o.Set("Polinom.Old", "");
    o.Set("sv_k1_1", "1,5");
    o.SaveToFile(path);
    EXPECT_EQ(ReadFile(path), kThreePairs);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"z_calc.opt"}); // no temporary left behind

    TZeltaCalcOptions back;
    EXPECT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.SaveToBytes(), kThreePairs);

    // A damaged file still counts as present and gives what it holds whole.
    WriteFile(path, kThreePairs.substr(0, kThreePairs.size() - 1));
    // A file one byte short still loads as present, holding the two pairs that end before the cut.
    EXPECT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.Count(), 2);
}

// The damage is reported through LoadProblem, which names the backup. The first save after that
// copies the damaged bytes to the .bak file, so the pairs beyond the damage stay on disk.
TEST(Options, ADamagedFileIsKeptAsBakBeforeItsFirstRewrite) {
    TTempDir dir;
    const std::string path = (dir.Path() / "z_calc.opt").string();
    const std::string damaged = kThreePairs.substr(0, kThreePairs.size() - 1);
    WriteFile(path, damaged);
    TZeltaCalcOptions o;
    EXPECT_TRUE(o.LoadFromFile(path));
    EXPECT_NE(o.LoadProblem().find(Ru("повреждён")), std::string::npos);
    EXPECT_NE(o.LoadProblem().find("z_calc.opt.bak"), std::string::npos);
    o.Set("HotKey", "70");
    o.SaveToFile(path);
    EXPECT_EQ(ReadFile(path + ".bak"), damaged); // the pairs after the damage are not lost
    // Only before the first rewrite: the next save leaves the backup as it is.
    WriteFile(path + ".bak", "mine");
    // A later save leaves the .bak file as it stands.
    o.SaveToFile(path);
    EXPECT_EQ(ReadFile(path + ".bak"), "mine");
    TZeltaCalcOptions whole;
    EXPECT_TRUE(whole.LoadFromFile(path));
    // A file that loads whole reports an empty problem text.
    EXPECT_EQ(whole.LoadProblem(), "");
}

// A folder at the path, and a 65 MiB file, both load as present yet empty, with a problem text
// saying they will not be overwritten. Saving then throws, and neither is changed.
TEST(Options, AFileThatCannotBeReadIsNeverSavedOver) {
    TTempDir dir;
    // A folder of that name, and a file far larger than an options file is.
    const fs::path folder = dir.Path() / "a" / "z_calc.opt";
    fs::create_directories(folder);
    const fs::path huge = dir.Path() / "z_calc.opt";
    { std::ofstream out(huge, std::ios::binary); }
    // 65 << 20 bytes is 65 MiB; resizing writes no data.
    fs::resize_file(huge, std::uintmax_t{65} << 20); // sparse: nothing is written
    for (const fs::path& path : {folder, huge}) {
        TZeltaCalcOptions o;
        EXPECT_TRUE(o.LoadFromFile(path.string())) << path; // present: not a first start
        EXPECT_EQ(o.Count(), 0);
        EXPECT_NE(o.LoadProblem().find(Ru("не перезапишет")), std::string::npos) << path;
        o.Set("HotKey", "70");
        EXPECT_THROW(o.SaveToFile(path.string()), EZeltaError) << path;
    }
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::file_size(huge), std::uintmax_t{65} << 20);
}

TEST(Options, SavingReplacesTheFileAndKeepsItsPermissions) {
    TTempDir dir;
    const fs::path path = dir.Path() / "z_calc.opt";
    WriteFile(path, "old contents that are longer than the new ones");
    ::chmod(path.c_str(), 0600);
    TZeltaCalcOptions o;
    o.Set("HotKey", "67");
    // The shorter new content fully replaces the longer old text, so the replacement does not just
    // overwrite the file's start.
    o.SaveToFile(path.string());
    EXPECT_EQ(ReadFile(path), o.SaveToBytes());
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The replacement carries the old file's 0600 mode, and the listing shows no leftover
    // temporary.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"z_calc.opt"});
}

TEST(Options, AFailedSaveLeavesTheOldFile) {
    TTempDir dir;
    TZeltaCalcOptions o;
    o.Set("HotKey", "68");

    // The path names a folder: nothing can replace it.
    const fs::path folder = dir.Path() / "z_calc.opt";
    fs::create_directory(folder);
    WriteFile(folder / "inside", "keep");
    // A folder cannot be replaced, so the save throws, leaves the folder and its content intact
    // and leaves no temporary beside it.
    EXPECT_THROW(o.SaveToFile(folder.string()), EZeltaError);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(ReadFile(folder / "inside"), "keep");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"z_calc.opt"});

    // A folder that does not exist.
    EXPECT_THROW(o.SaveToFile((dir.Path() / "no such folder" / "z_calc.opt").string()), EZeltaError);
}

TEST(Options, AFailedSaveInAReadOnlyFolderLeavesTheOldFile) {
    // The superuser ignores mode bits, so the save would not fail and the test is skipped.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TTempDir dir;
    const fs::path sub = dir.Path() / "ro";
    fs::create_directory(sub);
    const fs::path path = sub / "z_calc.opt";
    WriteFile(path, kThreePairs);
    // A folder with mode 0555 allows no new entry in it, so the save throws before touching the
    // file.
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    TZeltaCalcOptions o;
    o.Set("HotKey", "68");
    EXPECT_THROW(o.SaveToFile(path.string()), EZeltaError);
    ::chmod(sub.c_str(), 0755);
    // The old bytes are intact and no temporary was left, checked after write permission is given
    // back.
    EXPECT_EQ(ReadFile(path), kThreePairs);
    EXPECT_EQ(Entries(sub), std::vector<std::string>{"z_calc.opt"});
}

} // namespace
} // namespace zc

namespace zc {
namespace {

// Only files named after the options path plus ".tmp-" and six characters are removed, and only
// when old enough. A five-minute-old file counts as old and a just-written one does not. An
// eight-character tail or another base name is kept however old, and the result counts the
// removals: 2.
TEST(Options, TemporariesOfKilledSavesGoAtTheNextStart) {
    TTempDir dir;
    const std::string path = (dir.Path() / "z_calc.opt").string();
    WriteFile(path, "x");
    const std::vector<std::string> stale = {"z_calc.opt.tmp-abc123", "z_calc.opt.tmp-ZZZZZZ"};
    for (const std::string& name : stale) WriteFile(dir.Path() / name, "half a save");
    // A save under way right now (another copy's), and files that only look alike, stay.
    WriteFile(dir.Path() / "z_calc.opt.tmp-fresh1", "being written");
    WriteFile(dir.Path() / "z_calc.opt.tmp-toolong1", "not ours");
    WriteFile(dir.Path() / "z_calc.fns.tmp-abc123", "another file's");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const char* name : {"z_calc.opt.tmp-abc123", "z_calc.opt.tmp-ZZZZZZ", "z_calc.opt.tmp-toolong1"})
        fs::last_write_time(dir.Path() / name, old);
    EXPECT_EQ(RemoveStaleTemporaries(path), 2);
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
    for (const char* name :
         {"z_calc.opt", "z_calc.opt.tmp-fresh1", "z_calc.opt.tmp-toolong1", "z_calc.fns.tmp-abc123"})
        EXPECT_TRUE(fs::exists(dir.Path() / name)) << name;
}

} // namespace
} // namespace zc

namespace zc {
namespace {

TEST(Options, ASaveKeepsWhatAnotherCopyWroteMeanwhile) {
    TTempDir dir;
    const std::string path = (dir.Path() / "z_calc.opt").string();
    TZeltaCalcOptions start;
    start.Set("HotKey", "67");
    start.SaveToFile(path);
    // Both copies load before either saves, as two running programs would.
    TZeltaCalcOptions first, second;
    ASSERT_TRUE(first.LoadFromFile(path));
    ASSERT_TRUE(second.LoadFromFile(path));
    second.Set("HotKey", "70");
    second.Set("edEnterF", "H2O");
    second.SaveToFile(path);
    first.Set("HotKey", "68");
    first.Set("Compact", "true");
    // The first copy saves after the file changed under it, so its save takes in what is on disk
    // when it runs. Its own values win, and keys only the other copy wrote survive.
    first.SaveToFile(path);
    TZeltaCalcOptions back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.Get("HotKey"), "68");    // the saving copy's own value wins
    EXPECT_EQ(back.Get("edEnterF"), "H2O"); // the other's new key is kept
    EXPECT_EQ(back.Get("Compact"), "true");
}

} // namespace
} // namespace zc
