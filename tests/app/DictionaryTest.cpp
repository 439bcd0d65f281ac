// The text dictionary: resource layout, lookups, listeners, damaged resources, the compiled Russian
// dictionary and its text source.
#include "app/DictSource.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zc {
namespace {

using TEntries = std::vector<std::pair<std::string, std::string>>;

void PutInt32(std::string& out, std::int32_t v) {
    // Little-endian: 0x01020304 is written as 04 03 02 01. The unsigned cast makes -1 into four
    // 0xFF bytes.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// The resource header: language and the two presence fields.
std::string Header(std::string_view language, std::int32_t hasKeys, std::int32_t hasTexts) {
    // The language is copied as given and not padded, so a two-character language makes a 10-byte
    // header; that is the prefix length EveryPrefixLoadsOrIsRejected treats as a header alone.
    std::string out(language);
    PutInt32(out, hasKeys);
    PutInt32(out, hasTexts);
    return out;
}

// One node is 16 bytes in a block: left and right node indexes, -1 meaning none, then the offsets
// of the key and the value in the string pool.
struct TNodeFields {
    std::int32_t Left, Right, KeyOffset, ValueOffset;
};

// A block written field by field, so that a test can make any field lie.
std::string RawBlock(std::int32_t nodesSize, std::int32_t poolSize, std::int32_t root,
                     const std::vector<TNodeFields>& nodes, const std::string& pool) {
    // Block layout: nodes size in bytes, pool size, root index, the nodes, then the pool. Nothing
    // here checks that the sizes or links match the data.
    std::string out;
    PutInt32(out, nodesSize);
    PutInt32(out, poolSize);
    PutInt32(out, root);
    for (const auto& n : nodes) {
        PutInt32(out, n.Left);
        PutInt32(out, n.Right);
        PutInt32(out, n.KeyOffset);
        PutInt32(out, n.ValueOffset);
    }
    return out + pool;
}

struct TTreeNode {
    std::int32_t Left, Right;
    std::string Key, Value;
};

// A well-formed block over a tree given by hand (node order and links exactly as written).
std::string TreeBlock(const std::vector<TTreeNode>& tree, std::int32_t root) {
    std::vector<TNodeFields> nodes;
    std::string pool;
    for (const auto& t : tree) {
        // The key offset is the pool length before the key is appended, and the value offset comes
        // right after the key's terminating zero. Example: a first node "m"/"M" gets key 0 and
        // value 2 over the pool "m\0M\0".
        TNodeFields n{t.Left, t.Right, static_cast<std::int32_t>(pool.size()), 0};
        pool += t.Key;
        pool += '\0';
        n.ValueOffset = static_cast<std::int32_t>(pool.size());
        pool += t.Value;
        pool += '\0';
        nodes.push_back(n);
    }
    // The nodes size is in bytes: three nodes give 48.
    return RawBlock(static_cast<std::int32_t>(nodes.size() * 16), static_cast<std::int32_t>(pool.size()),
                    root, nodes, pool);
}

// Loads from a buffer of exactly the resource's size, so that a read past its end is a real overrun.
void Load(TmlDict& dict, const std::string& bytes) {
    std::vector<unsigned char> buffer(bytes.begin(), bytes.end());
    dict.LoadFromBytes(std::span<const unsigned char>(buffer.data(), buffer.size()));
}

// Mirrors the dictionary's conversion: each backslash followed by 'n' becomes CR LF, and any other
// backslash stays. "a\\nb" becomes "a\r\nb", while "n\\" and "a\\b" are unchanged.
std::string WithCrLf(std::string s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Runs `work` on its own thread; false when it has not finished in time (the thread is then left behind).
bool FinishesWithin(std::function<void()> work, std::chrono::seconds limit) {
    // The promise is shared so the detached thread can still set it after this function has
    // returned on a timeout.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([work = std::move(work), done] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(limit) == std::future_status::ready;
}

const TEntries& SampleKeys() {
    // The keys include prefixes of one another ("a", "ab", "abc"), an empty key, bytes above 0x7F
    // and both cases of a letter, so the tree search meets every kind of byte-order neighbour.
    static const TEntries entries = {
        {"dzcalc121", Ru("ошибка")},
        {"dzsIf", Ru("Если\\nто\\nиначе")},
        {"a", "short"},
        {"ab", "longer"},
        {"abc", "longest"},
        {"", "empty key"},
        {Ru("ключ"), Ru("значение")}, // bytes above 0x7F sort after ASCII
        {"Z", "upper"},
        {"z", "lower"},
    };
    return entries;
}

const TEntries& SampleTexts() {
    static const TEntries entries = {
        {"Line1\\nLine2", Ru("Строка1\\nСтрока2")},
        {"Hi", Ru("Привет")},
        {Ru("Файл"), "File"},
    };
    return entries;
}

std::string SampleResource() {
    return BuildDictResource("ru", &SampleKeys(), &SampleTexts());
}

// ---- Round trip and lookups -----------------------------------------------------------------------

TEST(Dictionary, BuiltResourceLoadsBack) {
    TmlDict dict;
    Load(dict, SampleResource());
    EXPECT_EQ(dict.Language(), "ru");
    EXPECT_TRUE(dict.HasKeyDictionary());
    EXPECT_TRUE(dict.HasTextDictionary());
    for (const auto& [key, value] : SampleKeys())
        EXPECT_EQ(dict.TextByKey(key), WithCrLf(value)) << "key [" << key << "]";
    // The absent keys are close neighbours in byte order: extensions, prefixes and one-character
    // changes of present keys. Each must come back as itself.
    for (const char* absent : {"aa", "abcd", "b", "dzcalc12", "dzcalc1210", "zz", "\x01"})
        EXPECT_EQ(dict.TextByKey(absent), absent);
}

TEST(Dictionary, ManyKeysAllFound) {
    TEntries entries;
    // Keys are "k" followed by multiples of 7. Each absent key uses 7i+1, never a multiple of 7,
    // so no absent key matches a present one.
    for (int i = 0; i < 2000; ++i) entries.emplace_back("k" + std::to_string(i * 7), "v" + std::to_string(i));
    TmlDict dict;
    Load(dict, BuildDictResource("ru", &entries, nullptr));
    for (const auto& [key, value] : entries) ASSERT_EQ(dict.TextByKey(key), value);
    for (int i = 0; i < 2000; ++i) {
        const std::string absent = "k" + std::to_string(i * 7 + 1);
        ASSERT_EQ(dict.TextByKey(absent), absent);
    }
}

TEST(Dictionary, LanguageIsTwoCharacters) {
    TEntries none;
    for (auto [given, expected] : std::vector<std::pair<std::string, std::string>>{
             {"en", "en"}, {"r", "r "}, {"", "  "}, {"rus", "ru"}}) {
        TmlDict dict;
        Load(dict, BuildDictResource(given, &none, nullptr));
        EXPECT_EQ(dict.Language(), expected) << given;
    }
}

TEST(Dictionary, LineBreakSequencesBecomeCrLf) {
    // Only a backslash directly followed by 'n' converts; a backslash before another character, or
    // at the end, stays as written.
    const TEntries keys = {{"two", "a\\nb"}, {"end", "x\\n"}, {"slash", "a\\b"}, {"lone", "n\\"}};
    TmlDict dict;
    Load(dict, BuildDictResource("ru", &keys, nullptr));
    EXPECT_EQ(dict.TextByKey("two"), "a\r\nb");
    EXPECT_EQ(dict.TextByKey("end"), "x\r\n");
    EXPECT_EQ(dict.TextByKey("slash"), "a\\b");
    EXPECT_EQ(dict.TextByKey("lone"), "n\\");
    // An absent key comes back as itself, its "\n" sequences converted as well.
    EXPECT_EQ(dict.TextByKey("no\\nsuch\\nkey"), "no\r\nsuch\r\nkey");
    TmlDict empty;
    EXPECT_EQ(empty.TextByKey("dzs\\nx"), "dzs\r\nx");
}

TEST(Dictionary, TranslateTextUsesOnlyTheTextDictionary) {
    TmlDict keysOnly;
    Load(keysOnly, BuildDictResource("ru", &SampleKeys(), nullptr));
    EXPECT_FALSE(keysOnly.HasTextDictionary());
    // A keys-only resource leaves every text untranslated, even one whose text form is in the key
    // dictionary.
    EXPECT_EQ(keysOnly.TranslateText("Line1\r\nLine2"), "Line1\r\nLine2");
    EXPECT_EQ(keysOnly.TranslateText("a"), "a"); // a key of the key dictionary is not a text

    TmlDict both;
    Load(both, SampleResource());
    EXPECT_EQ(both.TranslateText("Line1\r\nLine2"), Ru("Строка1\r\nСтрока2"));
    EXPECT_EQ(both.TranslateText("Hi"), Ru("Привет"));
    EXPECT_EQ(both.TranslateText(Ru("Файл")), "File");
    EXPECT_EQ(both.TranslateText("Other\r\ntext"), "Other\r\ntext");
    // Texts are looked up in their converted form, so a lone LF does not match an entry written
    // with "\\n".
    EXPECT_EQ(both.TranslateText("Line1\nLine2"), "Line1\nLine2"); // only CR LF stands for "\n"
    EXPECT_EQ(both.TextByKey("Hi"), "Hi");                         // and texts are not keys
}

TEST(Dictionary, AnyNonZeroPresenceFieldCountsAndAMissingBlockIsEmpty) {
    // The header of the shipped resource: both fields non-zero, only the key block follows.
    const std::string keyBlock = BuildDictBlock({{"dzcalc121", Ru("ошибка")}});
    TmlDict dict;
    // Ten header bytes and then one key block: both presence fields are non-zero but no text block
    // follows, so the text dictionary counts as present and is empty.
    Load(dict, std::string("\x72\x75\x6B\x6F\x01\x00\x40\x74\xF7\x0A", 10) + keyBlock);
    EXPECT_EQ(dict.Language(), "ru");
    EXPECT_TRUE(dict.HasKeyDictionary());
    EXPECT_TRUE(dict.HasTextDictionary());
    EXPECT_EQ(dict.TextByKey("dzcalc121"), Ru("ошибка"));
    EXPECT_EQ(dict.TranslateText("Hi\r\n"), "Hi\r\n");

    TmlDict noBlocks;
    // A presence field of -1 counts as present, and a block missing entirely after the header
    // loads as an empty dictionary.
    Load(noBlocks, Header("ru", -1, 0));
    EXPECT_TRUE(noBlocks.HasKeyDictionary());
    EXPECT_EQ(noBlocks.TextByKey("dzcalc121"), "dzcalc121");
}

TEST(Dictionary, EachLoadReplacesOrRemovesBothDictionaries) {
    TmlDict dict;
    Load(dict, SampleResource());
    // The second load has no key block, so it removes the key dictionary instead of keeping the
    // earlier one.
    Load(dict, BuildDictResource("en", nullptr, &SampleTexts()));
    EXPECT_FALSE(dict.HasKeyDictionary());
    EXPECT_EQ(dict.TextByKey("dzcalc121"), "dzcalc121");
    EXPECT_EQ(dict.TranslateText("Hi"), Ru("Привет"));
    EXPECT_EQ(dict.Language(), "en");

    const TEntries other = {{"dzcalc121", "replaced"}};
    Load(dict, BuildDictResource("ru", &other, nullptr));
    EXPECT_EQ(dict.TextByKey("dzcalc121"), "replaced");
    EXPECT_FALSE(dict.HasTextDictionary());
    EXPECT_EQ(dict.TranslateText("Hi"), "Hi");
}

TEST(Dictionary, KeysCompareAsUnsignedBytes) {
    // Root "m"; "Я" (0xDF) lies to its right and "A" to its left, as byte order wants.
    const std::string block =
        TreeBlock({{1, 2, "m", "M"}, {-1, -1, "A", "first"}, {-1, -1, Ru("Я"), "last"}}, 0);
    TmlDict dict;
    Load(dict, Header("ru", 1, 0) + block);
    EXPECT_EQ(dict.TextByKey("m"), "M");
    EXPECT_EQ(dict.TextByKey("A"), "first");
    EXPECT_EQ(dict.TextByKey(Ru("Я")), "last");
}

TEST(Dictionary, DuplicateKeyGivesTheFirstOccurrenceOnThePath) {
    // Equal keys may sit in either subtree; the one nearer the root is met first.
    const std::string block = TreeBlock(
        {{-1, 1, "b", "b1"}, {2, -1, "k", "k-upper"}, {-1, 3, "k", "k-lower"}, {-1, -1, "k", "k-lowest"}}, 0);
    TmlDict dict;
    Load(dict, Header("ru", 1, 0) + block);
    EXPECT_EQ(dict.TextByKey("k"), "k-upper");
    EXPECT_EQ(dict.TextByKey("b"), "b1");
}

TEST(Dictionary, DegenerateChainFindsItsDeepestKey) {
    std::vector<TTreeNode> chain;
    for (int i = 0; i < 50; ++i)
        chain.push_back({-1, i + 1 < 50 ? i + 1 : -1, "k" + std::string(1, static_cast<char>('0' + i)), "v"});
    chain.back().Value = "deepest";
    TmlDict dict;
    Load(dict, Header("ru", 1, 0) + TreeBlock(chain, 0));
    EXPECT_EQ(dict.TextByKey(chain.back().Key), "deepest");
}

TEST(Dictionary, CycleInTheTreeDoesNotHangALookup) {
    // Node 0 points right to itself; nodes 1 and 2 point at each other.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {TreeBlock({{-1, 0, "a", "A"}}, 0), "z"},
        {TreeBlock({{-1, 1, "m", "M"}, {0, -1, "t", "T"}}, 0), "p"},
        {TreeBlock({{0, 0, "m", "M"}}, 0), "b"},
    };
    for (const auto& [block, key] : cases) {
        // Shared pointers keep the dictionary and the answer alive for the detached thread even
        // after a timeout.
        auto dict = std::make_shared<TmlDict>();
        Load(*dict, Header("ru", 1, 0) + block);
        auto answer = std::make_shared<std::string>();
        ASSERT_TRUE(FinishesWithin([dict, key = key, answer] { *answer = dict->TextByKey(key); },
                                   std::chrono::seconds(10)))
            << "lookup of " << key << " does not end";
        EXPECT_EQ(*answer, key);
    }
}

// ---- Listeners --------------------------------------------------------------------------------------

TEST(Dictionary, ListenersAreCalledAfterEachLoadLastRegisteredFirst) {
    TmlDict dict;
    std::vector<std::string> calls;
    dict.AddListener([&] { calls.push_back("A"); });
    dict.AddListener([&] { calls.push_back("B:" + dict.TextByKey("dzcalc121")); }); // sees the new texts
    EXPECT_TRUE(calls.empty());

    Load(dict, SampleResource());
    // After a load, listeners run newest first and already see the new texts.
    EXPECT_EQ(calls, (std::vector<std::string>{"B:" + Ru("ошибка"), "A"}));

    calls.clear();
    // A listener added while a dictionary is loaded is called at once, and from then on it runs
    // first on later loads.
    dict.AddListener([&] { calls.push_back("C"); }); // a dictionary is loaded: called at once
    EXPECT_EQ(calls, std::vector<std::string>{"C"});

    calls.clear();
    const TEntries other = {{"dzcalc121", "x"}};
    Load(dict, BuildDictResource("ru", &other, nullptr));
    EXPECT_EQ(calls, (std::vector<std::string>{"C", "B:x", "A"}));

    calls.clear();
    // Fifteen bytes are the 10-byte header plus 5 bytes of a block: the load throws, and no
    // listener hears of it.
    EXPECT_THROW(Load(dict, SampleResource().substr(0, 15)), EDataError);
    EXPECT_TRUE(calls.empty()) << "a failed load must not notify";
}

TEST(Dictionary, ListenerIsNotCalledAtOnceWhileNoDictionaryIsLoaded) {
    TmlDict dict;
    // Both presence fields are zero, so no dictionary counts as loaded and AddListener does not
    // call the listener; the next load notifies it all the same.
    Load(dict, Header("ru", 0, 0));
    int calls = 0;
    dict.AddListener([&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Load(dict, Header("ru", 0, 0));
    EXPECT_EQ(calls, 1);
}

// ---- Damaged resources ------------------------------------------------------------------------------

// Loads `bytes` into `dict`: true when it loaded, false on EDataError; anything else fails the test.
bool LoadsOrRejects(TmlDict& dict, const std::string& bytes) {
    // Any exception other than EDataError fails the test but still returns false, so the loops
    // keep going.
    try {
        Load(dict, bytes);
        return true;
    } catch (const EDataError&) {
        return false;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected exception: " << e.what();
        return false;
    }
}

// Every key and text of the sample, looked up in whatever a damaged load left.
void LookUpEverything(const TmlDict& dict) {
    for (const auto& entry : SampleKeys()) (void)dict.TextByKey(entry.first);
    // Texts are converted with WithCrLf first, since that is the form TranslateText looks up.
    for (const auto& entry : SampleTexts()) (void)dict.TranslateText(WithCrLf(entry.first));
    (void)dict.TextByKey("absent");
}

TEST(DictionaryDamage, EveryPrefixLoadsOrIsRejected) {
    const std::string full = SampleResource();
    // The key block ends where the text block starts: the full size minus the size of the text
    // block built alone.
    const std::size_t keyBlockEnd = full.size() - BuildDictBlock(SampleTexts()).size();
    const TEntries previous = {{"dzcalc121", "previous"}};
    for (std::size_t n = 0; n <= full.size(); ++n) {
        SCOPED_TRACE("prefix of " + std::to_string(n) + " bytes");
        TmlDict dict;
        // An earlier "xx" dictionary is loaded first, so a rejected prefix can be seen to leave it
        // untouched.
        Load(dict, BuildDictResource("xx", &previous, nullptr));
        const bool loaded = LoadsOrRejects(dict, full.substr(0, n));
        // Only a cut exactly between blocks leaves whole blocks behind.
        EXPECT_EQ(loaded, n == 10 || n == keyBlockEnd || n == full.size());
        if (!loaded) {
            EXPECT_EQ(dict.Language(), "xx");
            EXPECT_EQ(dict.TextByKey("dzcalc121"), "previous");
            continue;
        }
        LookUpEverything(dict);
        EXPECT_EQ(dict.TextByKey("a"), n == 10 ? "a" : "short");
        EXPECT_EQ(dict.TranslateText("Hi"), n == full.size() ? Ru("Привет") : "Hi");
    }
}

TEST(DictionaryDamage, EveryCorruptedByteLoadsOrIsRejected) {
    const std::string full = SampleResource();
    for (std::size_t pos = 0; pos < full.size(); ++pos) {
        // The values cover zero and one, the nibble boundary, the signed-byte boundary and the top
        // of the byte range.
        for (unsigned char v : {0x00, 0x01, 0x0F, 0x10, 0x7F, 0x80, 0xFE, 0xFF}) {
            std::string bytes = full;
            bytes[pos] = static_cast<char>(v);
            auto dict = std::make_shared<TmlDict>();
            if (!LoadsOrRejects(*dict, bytes)) continue;
            // A damaged resource that still loads need not give the right texts, but every lookup
            // in it has to finish.
            ASSERT_TRUE(FinishesWithin([dict] { LookUpEverything(*dict); }, std::chrono::seconds(10)))
                << "byte " << pos << " set to " << int(v);
        }
    }
}

TEST(DictionaryDamage, LyingFieldsAreRejected) {
    // The pool holds key "k" at offset 0 and value "v" at offset 2.
    const std::string pool = std::string("k\0v\0", 4);
    const std::vector<TNodeFields> one = {{-1, -1, 0, 2}};
    struct TCase {
        const char* what;
        std::string block;
    };
    const std::vector<TCase> cases = {
        {"nodes size past the data", RawBlock(16 * 100, 4, 0, one, pool)},
        {"pool size past the data", RawBlock(16, 5000, 0, one, pool)},
        {"huge pool size", RawBlock(16, 0x7FFFFFFF, 0, one, pool)},
        {"huge nodes size", RawBlock(0x7FFFFFF0, 4, 0, one, pool)},
        {"negative nodes size", RawBlock(-16, 4, 0, one, pool)},
        {"negative pool size", RawBlock(16, -4, 0, one, pool)},
        {"nodes size not a whole node", RawBlock(17, 4, 0, one, pool + std::string(1, '\0'))},
        {"root past the nodes", RawBlock(16, 4, 1, one, pool)},
        {"root below -1", RawBlock(16, 4, -2, one, pool)},
        {"left link past the nodes", RawBlock(16, 4, 0, {{1, -1, 0, 2}}, pool)},
        {"right link past the nodes", RawBlock(16, 4, 0, {{-1, 7, 0, 2}}, pool)},
        {"link below -1", RawBlock(16, 4, 0, {{-2, -1, 0, 2}}, pool)},
        {"huge link", RawBlock(16, 4, 0, {{-1, 0x7FFFFFFF, 0, 2}}, pool)},
        {"key offset past the pool", RawBlock(16, 4, 0, {{-1, -1, 4, 2}}, pool)},
        {"negative value offset", RawBlock(16, 4, 0, {{-1, -1, 0, -1}}, pool)},
        {"pool without its final zero", RawBlock(16, 4, 0, one, std::string("k\0vv", 4))},
        {"header cut short", std::string("\x10\x00\x00", 3)},
    };
    for (const auto& c : cases) {
        TmlDict dict;
        EXPECT_THROW(Load(dict, Header("ru", 1, 0) + c.block), EDataError) << c.what;
        // The same lying block also has to be rejected when the header places it as the text
        // block.
        EXPECT_THROW(Load(dict, Header("ru", 0, 1) + c.block), EDataError) << c.what << " (text block)";
        // No load in this loop succeeded, so the fresh dictionary still has no key dictionary.
        EXPECT_FALSE(dict.HasKeyDictionary());
    }
    TmlDict dict;
    // Three bytes are shorter than the 10-byte header.
    EXPECT_THROW(Load(dict, "ru\x01"), EDataError); // resource header cut short
    EXPECT_THROW(Load(dict, ""), EDataError);
    // The well-formed version of the same block loads.
    Load(dict, Header("ru", 1, 0) + RawBlock(16, 4, 0, one, pool));
    EXPECT_EQ(dict.TextByKey("k"), "v");
}

TEST(DictionaryDamage, FailedLoadKeepsThePreviousDictionaries) {
    TmlDict dict;
    Load(dict, SampleResource());
    std::string damaged = SampleResource();
    // Removing the last byte cuts into the text block's pool, so only the second block is damaged;
    // the whole load still fails.
    damaged.resize(damaged.size() - 1); // the text block loses its last byte
    EXPECT_THROW(Load(dict, damaged), EDataError);
    EXPECT_EQ(dict.TextByKey("a"), "short");
    EXPECT_EQ(dict.TranslateText("Hi"), Ru("Привет"));
    EXPECT_EQ(dict.Language(), "ru");
}

// ---- The process-wide dictionary ----------------------------------------------------------------------

TEST(Dictionary, ScopedDictSwapsTheProcessDictionary) {
    TmlDict& original = Dict();
    TmlDict mine;
    const TEntries keys = {{"dzsStroka_", "Line "}};
    Load(mine, BuildDictResource("en", &keys, nullptr));
    {
        TScopedDict scoped(mine);
        // Within the scope, Dict() and the free TextByKey use `mine`, so the built-in-only key
        // "dzcalc121" comes back as itself.
        EXPECT_EQ(&Dict(), &mine);
        EXPECT_EQ(TextByKey("dzsStroka_"), "Line ");
        EXPECT_EQ(TextByKey("dzcalc121"), "dzcalc121");
    }
    EXPECT_EQ(&Dict(), &original);
    // After the scope the built-in dictionary answers again.
    EXPECT_EQ(TextByKey("dzsStroka_"), Ru("(Строка "));
}

TEST(BuiltInDictionary, KnownTexts) {
    // The built-in dictionary was loaded by the test main before any test ran.
    EXPECT_EQ(Dict().Language(), "ru");
    EXPECT_EQ(TextByKey("dzcalc121"), Ru("ошибка"));
    EXPECT_EQ(TextByKey("dzcalc152"), Ru("Ошибка ввода"));
    EXPECT_EQ(TextByKey("dzsStroka_"), Ru("(Строка ")); // the trailing blank is part of the text
    EXPECT_EQ(TextByKey("dzsNoSuchKey"), "dzsNoSuchKey");
    EXPECT_EQ(TranslateText(Ru("Калькулятор")), Ru("Калькулятор"));
}

TEST(BuiltInDictionary, IfDescriptionHasFourLines) {
    const std::string text = TextByKey("dzsEsli_EXPR_ne_ra");
    std::size_t breaks = 0;
    // Counts CR LF pairs, resuming 2 bytes after each one. Three pairs, with exactly three CR and
    // three LF bytes and no "\\n" left, mean four lines and no stray line ends.
    for (std::size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++breaks;
    EXPECT_EQ(breaks, 3u);
    EXPECT_EQ(text.find("\\n"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 3);
    EXPECT_TRUE(text.starts_with(Ru("Если EXPR не равно 0"))) << Cp1251ToUtf8(text);
    EXPECT_TRUE(text.ends_with("\r\ny := if(x<0;a+1;a+2)")) << Cp1251ToUtf8(text);
}

// Every entry of the source gives its text through the compiled dictionary.
TEST(BuiltInDictionary, MatchesItsSource) {
    const auto source =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "dict_ru.txt";
    std::ifstream in(source, std::ios::binary);
    if (!in) GTEST_SKIP() << "no source at " << source;
    std::stringstream ss;
    ss << in.rdbuf();
    const TEntries entries = ParseDictSource(ss.str());
    // More than 100 entries keeps an empty or truncated parse from passing as a match.
    ASSERT_GT(entries.size(), 100u);
    for (const auto& [key, value] : entries) EXPECT_EQ(TextByKey(key), WithCrLf(value)) << key;
}

// ---- Dictionary source ----------------------------------------------------------------------------

TEST(DictSource, EntriesEscapesAndBlanks) {
    // The source format is a key, a tab, then the value. Lines starting with '#' and blank lines
    // are skipped. "\\\\" becomes one backslash and "\\t" a tab, while "\\n" stays as written for
    // the load to convert. Blanks around the value, '#' inside it, a literal tab after the first
    // one, an empty value and a last line without a line end are all kept.
    const std::string src = "# comment\n"
                            "\n"
                            "dzsIf\tIf\\nthen\\nelse\n"
                            "slash\ta\\\\b\n"
                            "tab\tx\\ty\n"
                            "trail\t(Строка \n"
                            "lead\t  two\n"
                            "inner\tx\ty\n"
                            "quote\t\"q\" #not a comment\n"
                            "empty\t\n"
                            "last\tno line end";
    const TEntries expected = {
        {"dzsIf", "If\\nthen\\nelse"},     {"slash", "a\\b"}, {"tab", "x\ty"},
        {"trail", Ru("(Строка ")},         {"lead", "  two"}, {"inner", "x\ty"},
        {"quote", "\"q\" #not a comment"}, {"empty", ""},     {"last", "no line end"},
    };
    EXPECT_EQ(ParseDictSource(src), expected);
}

TEST(DictSource, CrLfLineEnds) {
    const TEntries expected = {{"a", "x "}, {"b", Ru("ё")}};
    // The CR of a CR LF line end is dropped, but the blank before it stays in the value.
    EXPECT_EQ(ParseDictSource("# c\r\n\r\na\tx \r\nb\tё\r\n"), expected);
}

TEST(DictSource, ErrorsNameTheLine) {
    struct TCase {
        const char* src;
        int line;
    };
    const std::vector<TCase> cases = {
        {"a\t1\n# c\n\nb\t2\na\t3\n", 5}, // repeated key
        {"a\t1\r\n\r\nb\t2\r\nno tab here\r\n", 4},
        {"a\t1\nb\tbad \\q escape\n", 2},
        {"a\tends with \\\n", 1}, // lone backslash
        {"\tno key\n", 1},
        {"bad key\tx\n", 1},
        {"# c\nключ\tx\n", 2}, // keys are ASCII
    };
    for (const auto& c : cases) {
        try {
            ParseDictSource(c.src);
            ADD_FAILURE() << "no error for " << testing::PrintToString(std::string(c.src));
        } catch (const EDataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("line " + std::to_string(c.line)), std::string::npos)
                << message << " for " << testing::PrintToString(std::string(c.src));
        }
    }
}

TEST(DictSource, SourceToResourceRoundTrip) {
    // The parser leaves "\\n" as written, and the load turns it into CR LF; the trailing blank of
    // "dzsStroka_" survives both steps.
    const TEntries entries = ParseDictSource("dzsIf\tIf\\nthen\ndzsStroka_\t(Строка \n");
    TmlDict dict;
    Load(dict, BuildDictResource("ru", &entries, nullptr));
    EXPECT_EQ(dict.TextByKey("dzsIf"), "If\r\nthen");
    EXPECT_EQ(dict.TextByKey("dzsStroka_"), Ru("(Строка "));
}

} // namespace
} // namespace zc
