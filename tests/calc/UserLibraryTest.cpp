// The user function library file: its byte layout, both block types of the parameter list, round trips,
// damaged and cut-short files, names already taken, and the backup of a damaged file.
#include "calc/UserLibrary.h"
#include "TestFiles.h"
#include "calc/CalcTestUtil.h"
#include "common/Errors.h"
#include "common/Text1251.h"
#include "data/uZTSF.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace zc {
namespace {

using test::ReadFile;
using test::TTempDir;
using test::WriteFile;

namespace fs = std::filesystem;
using namespace std::string_literals;

// The header is sixteen bytes, which is why every offset below starts at 16 and the first record
// lies right behind it.
const std::string kHeader = "ZTSF\x80"s + std::string(11, '\0');
const std::string kEnd = "\0\0\0\0"s; // key 0 in two bytes, type 0, length 0

// One item laid out by hand: two-byte key, type byte, one-byte length (values under 256 bytes here).
std::string Item(std::uint16_t key, std::uint8_t type, const std::string& value) {
    // The key is written low byte first, followed by the type byte and the length byte, and then
    // the value bytes.
    return std::string{static_cast<char>(key & 0xFF), static_cast<char>(key >> 8), static_cast<char>(type),
                       static_cast<char>(value.size())} +
           value;
}
std::string Str(std::uint16_t key, std::string_view utf8) {
    // Texts are stored in code page 1251 with the string item type, so names and bodies given in
    // UTF-8 are converted first.
    return Item(key, ztsString, Utf8To1251(utf8));
}
std::string Block(std::uint16_t key, std::uint8_t type, const std::string& items) {
    // The end marker sits inside the block's value, so the block's length counts those four bytes
    // too.
    return Item(key, type, items + kEnd);
}
// A function record: key 10 name, 11 body, 12 an empty description, 13 the parameter block whose
// items all use key 2; paramsType lets a case write that block with another type. Worked:
// Function(1, "F", "1", {}) is 4 + 5 + 5 + 4 + 8 + 4 = 30 bytes.
std::string Function(std::uint16_t key, std::string_view name, std::string_view body,
                     const std::vector<std::string>& params, std::uint8_t paramsType = ztsList) {
    std::string list;
    for (const std::string& p : params) list += Str(2, p);
    return Block(key, ztsRecord, Str(10, name) + Str(11, body) + Str(12, "") + Block(13, paramsType, list));
}
std::string Library(const std::string& records) {
    // A whole file: the header, the records, then the top-level end marker.
    return kHeader + records + kEnd;
}

// The library functions of a list, as "NAME(P1;P2)" in list order (UTF-8).
std::vector<std::string> Signatures(const TZtFuncList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) {
        const TZtFuncInfo& f = list.Item(i);
        // Entries of Kind 0 are skipped, so only library functions appear and the entries a fresh
        // list already holds never show.
        if (f.Kind == 0) continue;
        std::string s = Cp1251ToUtf8(f.Name) + "(";
        for (std::size_t k = 0; k < f.Params.size(); ++k) s += (k ? ";" : "") + Cp1251ToUtf8(f.Params[k]);
        out.push_back(s + ")");
    }
    return out;
}
std::vector<std::string> ProblemsUtf8(const TZtLibraryLoad& load) {
    std::vector<std::string> out;
    // Problems come back in code page 1251; converting them lets the expectations be written as
    // readable text.
    for (const std::string& p : load.Problems) out.push_back(Cp1251ToUtf8(p));
    return out;
}

TEST(UserLibrary, ReadsTheFileLayoutAndWritesItBackByteForByte) {
    // F(A) = a+1 with an empty description, every byte written out.
    const std::string file = kHeader + "\x01\x00\x20\x21" // record 1, 33 bytes
                                       "\x0A\x00\x09\x01" // name
                                       "F"
                                       "\x0B\x00\x09\x03" // body
                                       "a+1"
                                       "\x0C\x00\x09\x00" // description, empty
                                       "\x0D\x00\x21\x09" // parameters: a list block
                                       "\x02\x00\x09\x01"
                                       "A"
                                       "\x00\x00\x00\x00"   // end of the list
                                       "\x00\x00\x00\x00"   // end of the record
                                       "\x00\x00\x00\x00"s; // end of the file
    TZtFuncList list;
    TZtLibraryLoad load = LoadUserFunctions(list, file);
    EXPECT_FALSE(load.Damaged());
    EXPECT_EQ(load.Loaded, 1);
    // A fresh list already holds 20 entries, so the one loaded function is the 21st, at index 20.
    ASSERT_EQ(list.Count(), 21);
    const TZtFuncInfo& f = list.Item(20);
    EXPECT_EQ(f.Kind, 1);
    EXPECT_EQ(f.NodeClass, TZtNodeClass::UserFunc);
    EXPECT_EQ(f.Name, "F");
    EXPECT_EQ(f.Body, "a+1");
    EXPECT_EQ(f.Description, "");
    EXPECT_EQ(f.Params, std::vector<std::string>{"A"});
    // Saving the loaded list must return the same bytes, so nothing is lost or reordered in the
    // round trip.
    EXPECT_EQ(SaveUserFunctions(list), file);

    // Parameters in a record block read the same and are written back as a list.
    std::string older = file;
    // The offset walks the layout: 16 header bytes, 4 for the record item's head, 5 for the name
    // item, 7 for the body, 4 for the empty description and 2 for the parameter item's key,
    // landing on its type byte at 38; \x20 is the type the record item itself uses.
    ASSERT_EQ(older[16 + 4 + 5 + 7 + 4 + 2], '\x21');
    older[16 + 4 + 5 + 7 + 4 + 2] = '\x20';
    TZtFuncList fromOlder;
    load = LoadUserFunctions(fromOlder, older);
    EXPECT_FALSE(load.Damaged());
    EXPECT_EQ(Signatures(fromOlder), std::vector<std::string>{"F(A)"});
    // A record-typed parameter block reads fine, but saving writes it as a list again, so the
    // output equals the original file, not the altered one.
    EXPECT_EQ(SaveUserFunctions(fromOlder), file);

    // Without user functions the file is the header and an empty top level.
    EXPECT_EQ(SaveUserFunctions(TZtFuncList()), kHeader + kEnd);
}

TEST(UserLibrary, WrittenLibraryReadsBackWholeAndSavesTheSameBytes) {
    TZtCalculator calc;
    test::AddUserFunction(calc, "Diff", "A;B", "a-b");
    test::AddUserFunction(calc, Utf8To1251("Площадь"), Utf8To1251("$Имя;X"), "x*x");
    test::AddUserFunction(calc, "Long", "", std::string(300, '1')); // 2-byte length fields
    calc.Functions.FindUser("Diff")->Description = Utf8To1251("разность\r\nдвух чисел");
    // The shared function is not saved, so the top level below holds four records, not five.
    calc.Functions.AddShared("id-7", "Shared")->Body = "1"; // kept elsewhere, never written
    test::AddUserFunction(calc, "Last", "Q", "q/2");

    const std::string bytes = SaveUserFunctions(calc.Functions);
    auto root = TZTSReader::Open(bytes);
    EXPECT_EQ(root->Flags(), kZTSWideKeys);
    ASSERT_EQ(root->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        // Records are keyed 1 to 4 in list order, the shared function taking no key.
        EXPECT_EQ(root->Tags(i).Key, i + 1);
        EXPECT_EQ(root->Tags(i).Type, ztsRecord);
    }
    EXPECT_EQ(root->OpenBlock(4)->GetString(10, ""), "Last");
    // The first record's parameters, key 13, are written as a list block.
    EXPECT_EQ(root->OpenBlock(1)->FindTag(13)->Type, ztsList);

    TZtCalculator loaded;
    const TZtLibraryLoad load = LoadUserFunctions(loaded.Functions, bytes);
    EXPECT_FALSE(load.Damaged());
    EXPECT_EQ(load.Loaded, 4);
    EXPECT_EQ(Signatures(loaded.Functions),
              (std::vector<std::string>{"Diff(A;B)", "Площадь($Имя;X)", "Long()", "Last(Q)"}));
    for (const char* name : {"Diff", "Long", "Last"}) {
        const TZtFuncInfo* a = calc.Functions.FindUser(name);
        const TZtFuncInfo* b = loaded.Functions.FindUser(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->Body, a->Body) << name;
        EXPECT_EQ(b->Description, a->Description) << name;
    }
    // Saving what was loaded reproduces the first save exactly, including the two-byte lengths of
    // the long body and the description's line break.
    EXPECT_EQ(SaveUserFunctions(loaded.Functions), bytes);

    // The parameters keep their order: the calls compute as before the round trip.
    EXPECT_EQ(test::Calc(loaded, "DIFF(5;2)"), "=3");
    EXPECT_EQ(test::Calc(loaded, "last(diff(9;1))"), "=4");
}

TEST(UserLibrary, DamagedLibrariesLoadWhatReadsAndNameTheRest) {
    const std::string good = Function(1, "F", "x+1", {"X"});
    struct TCase {
        const char* what;
        std::string bytes;
        std::vector<std::string> loaded;
        std::vector<std::string> problems;
    };
    // Traces: record keys do not tell functions apart, so two records keyed 1 both load; unknown
    // keys are ignored; "bytes after the end" reports 16 + good.size(), where the top-level end
    // marker starts, not where the stray bytes begin; after a record missing its own end, the next
    // record G still loads; built-in names clash in any case, and "f" clashes with the earlier
    // "F".
    const std::vector<TCase> cases{
        {"an empty library", kHeader + kEnd, {}, {}},
        {"a record block as a list block", Library(Block(1, ztsList, Str(10, "F"))), {"F()"}, {}},
        {"keys of a record it does not know",
         Library(Block(1, ztsRecord, Str(10, "F") + Str(14, "?"))),
         {"F()"},
         {}},
        {"the same record key twice",
         Library(Function(1, "F", "1", {}) + Function(1, "G", "2", {})),
         {"F()", "G()"},
         {}},
        {"one-byte keys",
         "ZTSF\x00"s + std::string(11, '\0') +
             "\x01\x20\x11\x0A\x09\x01"
             "F"
             "\x0D\x21\x07\x02\x09\x01"
             "A"
             "\x00\x00\x00"
             "\x00\x00\x00"
             "\x00\x00\x00"s,
         {"F(A)"},
         {}},
        {"an empty file", "", {}, {"файл не является библиотекой функций (нет заголовка ZTSF)"}},
        {"another format",
         "PK\x03\x04"s + std::string(40, 'x'),
         {},
         {"файл не является библиотекой функций (нет заголовка ZTSF)"}},
        {"the header alone", kHeader, {}, {"файл повреждён или оборван с байта 16"}},
        {"bytes after the end",
         Library(good) + "xyz",
         {"F(X)"},
         {"файл повреждён или оборван с байта " + std::to_string(16 + good.size())}},
        {"an item that is not a record",
         Library(Str(1, "F") + Function(2, "G", "1", {})),
         {"G()"},
         {"запись 1: это не запись функции"}},
        {"no name", Library(Block(1, ztsRecord, Str(11, "x"))), {}, {"запись 1: нет имени функции"}},
        {"a name that is not a string",
         Library(Block(1, ztsRecord, Item(10, ztsInteger, "\1\0\0\0"s))),
         {},
         {"запись 1: нет имени функции"}},
        {"a body that is not a string",
         Library(Block(1, ztsRecord, Str(10, "F") + Item(11, ztsByte, "1"))),
         {},
         {"запись 1 (функция F): тело функции не читается"}},
        {"a description that is not a string",
         Library(Block(1, ztsRecord, Str(10, "F") + Item(12, ztsDouble, std::string(8, '\0')))),
         {},
         {"запись 1 (функция F): описание не читается"}},
        {"a parameter that is not a string",
         Library(Block(1, ztsRecord,
                       Str(10, "F") + Block(13, ztsList, Str(2, "A") + Item(2, ztsInteger, "\1\0\0\0"s)))),
         {},
         {"запись 1 (функция F): список параметров повреждён"}},
        {"parameters that are not a block",
         Library(Block(1, ztsRecord, Str(10, "F") + Str(13, "A"))),
         {},
         {"запись 1 (функция F): список параметров повреждён"}},
        {"a parameter list without its end",
         Library(Block(1, ztsRecord, Str(10, "F") + Item(13, ztsList, Str(2, "A")))),
         {},
         {"запись 1 (функция F): список параметров повреждён"}},
        {"a record without its end",
         Library(Item(1, ztsRecord, Str(10, "F") + Str(11, "x")) + Function(2, "G", "1", {})),
         {"G()"},
         {"запись 1 (функция F): запись повреждена"}},
        {"built-in names in any case",
         Library(Function(1, "sin", "x", {"X"}) + Function(2, "IF", "1", {}) + good),
         {"F(X)"},
         {"запись 1 (функция sin): имя совпадает с системной функцией",
          "запись 2 (функция IF): имя совпадает с системной функцией"}},
        {"a name taken by an earlier function",
         Library(good + Function(2, "f", "2", {"A", "B"}) + Function(3, "G", "3", {})),
         {"F(X)", "G()"},
         {"запись 2 (функция f): функция с таким именем уже загружена"}},
    };
    // Each case loads into a fresh list, and Loaded must equal the number of functions that
    // actually appear.
    for (const TCase& c : cases) {
        TZtFuncList list;
        const TZtLibraryLoad load = LoadUserFunctions(list, c.bytes);
        EXPECT_EQ(Signatures(list), c.loaded) << c.what;
        EXPECT_EQ(load.Loaded, static_cast<int>(c.loaded.size())) << c.what;
        EXPECT_EQ(ProblemsUtf8(load), c.problems) << c.what;
    }
}

TEST(UserLibrary, ReportNamesTheFileAndEveryProblem) {
    TZtFuncList list;
    const TZtLibraryLoad whole = LoadUserFunctions(list, Library(Function(1, "F", "1", {})));
    // A load with no problems reports nothing at all.
    EXPECT_EQ(whole.ReportText("z_calc.fns"), "");

    // The list from the first load is reused, so F is already in it: G loads, F is rejected as a
    // duplicate, and the "?" after the end is reported at 16 + 30 + 30 = 76, both records being 30
    // bytes.
    const TZtLibraryLoad damaged =
        LoadUserFunctions(list, Library(Function(1, "G", "1", {}) + Function(2, "F", "2", {})) + "?");
    // The report opens with the file name and the count loaded, then gives each problem on its own
    // line in the order found.
    EXPECT_EQ(Cp1251ToUtf8(damaged.ReportText(Utf8To1251("Мои функции.fns"))),
              "Библиотека функций Мои функции.fns прочитана не полностью, загружено функций: 1.\n"
              "запись 2 (функция F): функция с таким именем уже загружена\n"
              "файл повреждён или оборван с байта 76");
}

// A file cut anywhere loads the functions before the cut; the function cut through is named once its
// name has been read.
TEST(UserLibrary, CutFileKeepsTheFunctionsBeforeTheCut) {
    const std::vector<std::string> records{Function(1, "One", "1", {"A"}), Function(2, "Two", "2", {}),
                                           Function(3, "Three", "3", {"A", "B"})};
    const std::vector<std::string> names{"One", "Two", "Three"};
    std::string full = kHeader;
    // starts holds each record's offset in the full file, and endItem is where the top-level end
    // marker begins.
    std::vector<std::size_t> starts;
    for (const std::string& r : records) {
        starts.push_back(full.size());
        full += r;
    }
    const std::size_t endItem = full.size();
    full += kEnd;

    // Every cut from the bare header up to the whole file is tried, one byte longer each time.
    for (std::size_t len = kHeader.size(); len <= full.size(); ++len) {
        TZtFuncList list;
        const TZtLibraryLoad load = LoadUserFunctions(list, full.substr(0, len));
        std::size_t whole = 0;
        while (whole < records.size() && starts[whole] + records[whole].size() <= len) ++whole;
        // whole counts the records lying entirely before the cut; exactly those must load.
        ASSERT_EQ(load.Loaded, static_cast<int>(whole)) << len;
        if (len == full.size()) {
            EXPECT_FALSE(load.Damaged());
            continue;
        }
        // The offset named is the start of the first incomplete record, or the end marker when all
        // records are whole but it is cut. Worked: "One" starts at 16, and its record head and
        // name head take 8 bytes plus 3 for the name, so cuts of 27 bytes or more also name One.
        std::string expected = "файл повреждён или оборван с байта " +
                               std::to_string(whole < records.size() ? starts[whole] : endItem);
        // A record's name item ends 4 + 4 + name bytes after the record's start.
        if (whole < records.size() && len >= starts[whole] + 8 + names[whole].size())
            expected += ": функция " + names[whole] + " не прочитана";
        EXPECT_EQ(ProblemsUtf8(load), std::vector<std::string>{expected}) << len;
    }
}

TEST(UserLibrary, DamagedFileIsKeptAsBackupBeforeItsFirstRewrite) {
    TTempDir dir;
    const std::string path = dir.File("z_calc.fns"), backup = dir.File("z_calc.fns.bak");

    // A first start: no file, nothing to keep.
    {
        // The backup lies beside the library, under its name with ".bak" appended.
        TZtUserLibrary library(path);
        EXPECT_EQ(library.BackupPath(), backup);
        TZtFuncList list;
        // Found is false when no file exists yet.
        EXPECT_FALSE(library.Load(list).Found);
        list.AddUser("F")->Body = "1";
        library.Save(list);
        EXPECT_EQ(ReadFile(path), SaveUserFunctions(list));
        // Nothing existed before the first save, so there is nothing to keep.
        EXPECT_FALSE(fs::exists(backup));
    }
    // A whole file is rewritten without a backup.
    {
        TZtUserLibrary library(path);
        TZtFuncList list;
        const TZtLibraryLoad load = library.Load(list);
        EXPECT_TRUE(load.Found);
        EXPECT_FALSE(load.Damaged());
        library.Save(list);
        EXPECT_FALSE(fs::exists(backup));
    }
    // A damaged file: loading alone writes nothing; the first save keeps the original, later ones
    // leave the backup alone.
    const std::string damaged = Library(Function(1, "G", "2", {}) + Function(2, "sin", "3", {})) + "rest";
    // Two kinds of damage: a readable library with a built-in name and stray bytes after its end,
    // and text that is no library at all.
    for (const std::string& original : {damaged, "not a library"s}) {
        WriteFile(path, original);
        fs::remove(backup);
        TZtUserLibrary library(path);
        TZtFuncList list;
        // Loading notes the damage but writes nothing.
        EXPECT_TRUE(library.Load(list).Damaged());
        EXPECT_FALSE(fs::exists(backup));
        list.AddUser("H")->Body = "4";
        library.Save(list);
        // The first save keeps the damaged bytes unchanged in the backup before the library is
        // rewritten.
        EXPECT_EQ(ReadFile(backup), original);
        EXPECT_EQ(ReadFile(path), SaveUserFunctions(list));
        fs::remove(backup);
        list.Remove("H");
        library.Save(list);
        EXPECT_FALSE(fs::exists(backup));
        EXPECT_EQ(ReadFile(path), SaveUserFunctions(list));
    }
    // When the original cannot be kept, the file is not rewritten either.
    {
        WriteFile(path, damaged);
        fs::remove(backup);
        // A folder with content at the backup path makes keeping the original impossible, so Save
        // must throw and leave the damaged file as it was.
        fs::create_directory(backup);
        fs::create_directory(backup + "/inside");
        TZtUserLibrary library(path);
        TZtFuncList list;
        library.Load(list);
        EXPECT_THROW(library.Save(list), EZeltaError);
        EXPECT_EQ(ReadFile(path), damaged);
    }
}

TEST(UserLibrary, AFileThatCannotBeReadIsNeverRewritten) {
    TTempDir dir;
    // A folder of that name, and a file past the size a library may have (sparse: nothing written).
    const std::string folder = dir.File("a/z_calc.fns"), huge = dir.File("z_calc.fns");
    // A directory in the place of the library file makes reading fail.
    fs::create_directories(fs::path(folder) / "inside");
    { std::ofstream(huge, std::ios::binary); }
    // 200 << 20 is 200 × 2^20 = 209,715,200 bytes; resize_file extends the empty file without
    // writing data.
    fs::resize_file(huge, std::uintmax_t{200} << 20);
    // Each path must fail to load with the read error, and a later save must refuse with the
    // no-rewrite error instead of replacing what could not be read.
    for (const std::string& path : {folder, huge}) {
        TZtUserLibrary library(path);
        TZtFuncList list;
        try {
            library.Load(list);
            ADD_FAILURE() << "read " << path;
        } catch (const EZeltaError& e) {
            EXPECT_NE(std::string(e.what()).find(Ru("не удалось прочитать")), std::string::npos) << e.what();
        }
        list.AddUser("F")->Body = "1"; // a function saved later in the session
        try {
            library.Save(list);
            ADD_FAILURE() << "rewrote " << path;
        } catch (const EZeltaError& e) {
            EXPECT_NE(std::string(e.what()).find(Ru("не перезаписывается")), std::string::npos) << e.what();
        }
    }
    // Both are left untouched: the folder keeps its content and the big file its size.
    EXPECT_TRUE(fs::is_directory(fs::path(folder) / "inside"));
    EXPECT_EQ(fs::file_size(huge), std::uintmax_t{200} << 20);
}

TEST(UserLibrary, TwoCopiesNeverLoseEachOthersFunctions) {
    TTempDir dir;
    const std::string path = dir.File("z_calc.fns");
    {
        TZtUserLibrary library(path);
        TZtFuncList list;
        library.Load(list);
        list.AddUser("F")->Body = "1";
        library.Save(list);
    }
    // Two library objects on one file, each loaded while the file held only F.
    TZtUserLibrary one(path), two(path);
    TZtFuncList oneList, twoList;
    one.Load(oneList);
    two.Load(twoList);
    twoList.AddUser("G")->Body = "2";
    // G reaches the file first, while the other copy's list still lacks it.
    two.Save(twoList);
    oneList.AddUser("H")->Body = "3";
    one.Save(oneList);              // G, saved by the other copy meanwhile, stays
    EXPECT_TRUE(oneList.Find("G")); // and shows in this copy's list too
    TZtFuncList back;
    // A separate reader confirms that the file holds all three functions.
    TZtUserLibrary(path).Load(back);
    for (const char* name : {"F", "G", "H"}) EXPECT_TRUE(back.Find(name)) << name;

    // A function deleted here is not brought back from the file.
    oneList.Remove("F");
    // The deletion is noted as well as removed from the list; after the save, F is gone from the
    // file while G stays.
    one.NoteDeleted("F");
    one.Save(oneList);
    TZtFuncList after;
    TZtUserLibrary(path).Load(after);
    EXPECT_FALSE(after.Find("F"));
    EXPECT_TRUE(after.Find("G"));
}

} // namespace
} // namespace zc
