// The compound document around the workbook stream: sector layout, FAT and DIFAT, directory and
// the two property sets.
#include "export/Ole2Container.h"
#include "BiffRecords.h"
#include "TestFiles.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"
#include "export/uXLS.h"

#include <gtest/gtest.h>

#include <map>

namespace zc {
namespace {

using test::Le16;
using test::Le32;

// Compound-file FAT markers: free sector, end of chain, sector holding the FAT, sector holding the
// DIFAT.
constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFat = 0xFFFFFFFD, kDif = 0xFFFFFFFC;

std::string Sector(const std::string& file, std::uint32_t n) {
    // Sector n follows the 512-byte header, so it starts at 512 + 512·n.
    return file.substr(512 + static_cast<std::size_t>(n) * 512, 512);
}

// The FAT as a reader finds it: through the header's DIFAT array and any DIFAT sectors.
std::vector<std::uint32_t> ReadFat(const std::string& file) {
    std::vector<std::uint32_t> fatSectors;
    // Offset 44 holds the FAT sector count; 109 sector numbers start at 76, and any further ones
    // sit in DIFAT sectors, chained from offset 68.
    const std::uint32_t count = Le32(file, 44);
    for (std::uint32_t i = 0; i < 109 && fatSectors.size() < count; ++i)
        fatSectors.push_back(Le32(file, 76 + 4 * i));
    for (std::uint32_t d = Le32(file, 68); d != kEnd && fatSectors.size() < count;) {
        const std::string sector = Sector(file, d);
        // A DIFAT sector holds 127 FAT sector numbers, and its last four bytes, at 508, point to
        // the next DIFAT sector.
        for (std::size_t i = 0; i < 127 && fatSectors.size() < count; ++i)
            fatSectors.push_back(Le32(sector, 4 * i));
        d = Le32(sector, 508);
    }
    std::vector<std::uint32_t> fat;
    for (std::uint32_t s : fatSectors) {
        const std::string sector = Sector(file, s);
        // Each 512-byte FAT sector holds 128 four-byte entries.
        for (std::size_t i = 0; i < 128; ++i) fat.push_back(Le32(sector, 4 * i));
    }
    return fat;
}

struct TProp {
    std::uint32_t Type = 0;
    // Because Data runs to the next value's offset, it includes any padding after the value.
    std::string Data; // up to the next value
};

// A property-set stream: the FMTID and the properties by id, in order of their offsets.
std::pair<std::string, std::vector<std::pair<std::uint32_t, TProp>>>
ReadPropertySet(const std::string& stream) {
    // Fixed property-set header fields: a byte-order mark, the value at offset 4, exactly one
    // section, and that section at offset 48.
    EXPECT_EQ(Le16(stream, 0), 0xFFFEu);
    EXPECT_EQ(Le32(stream, 4), 0x00020105u);
    EXPECT_EQ(Le32(stream, 24), 1u);
    EXPECT_EQ(Le32(stream, 44), 48u);
    const std::string section = stream.substr(48);
    const std::uint32_t size = Le32(section, 0);
    const std::uint32_t count = Le32(section, 4);
    std::vector<std::pair<std::uint32_t, TProp>> props;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = Le32(section, 12 + 8 * i);
        // The last property runs to the section's size, read from the section's first word.
        const std::uint32_t next = i + 1 < count ? Le32(section, 20 + 8 * i) : size;
        // The table of (id, offset) pairs starts at section offset 8; each value begins with a
        // four-byte type.
        props.push_back({Le32(section, 8 + 8 * i),
                         {Le32(section, offset), section.substr(offset + 4, next - offset - 4)}});
    }
    // The section's FMTID sits at stream offset 28.
    return {stream.substr(28, 16), props};
}

std::string Le32Bytes(std::uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

TEST(Ole2Container, SmallWorkbookLayout) {
    std::string workbook(100, 'w');
    // The 100-byte workbook comes back padded to 4096 bytes, which is the mini-stream cutoff
    // stored at offset 56, so no mini stream is used (start 60 is end of chain, count 64 is zero).
    TOle2Container container = MakeXlsContainer(workbook, {"1"}, Ru("неизвестно"), true);
    const std::string file = container.Bytes();
    // Workbook 8 + two property sets of 8 each + directory 1 + FAT 1 = 26 sectors, plus the
    // header: 27 × 512 = 13824.
    ASSERT_EQ(file.size(), 13824u); // 26 sectors and the header
    EXPECT_EQ(workbook.size(), 4096u);
    EXPECT_EQ(file.substr(0, 8), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    EXPECT_EQ(file.substr(8, 16), std::string(16, '\0'));
    // Minor version 0x3E, major version 3, byte-order mark FFFE, sector shift 9 (512 bytes), mini
    // sector shift 6.
    EXPECT_EQ(file.substr(24, 10), std::string("\x3E\x00\x03\x00\xFE\xFF\x09\x00\x06\x00", 10));
    EXPECT_EQ(file.substr(34, 10), std::string(10, '\0'));
    EXPECT_EQ(Le32(file, 44), 1u);  // FAT sectors
    EXPECT_EQ(Le32(file, 48), 24u); // directory
    EXPECT_EQ(Le32(file, 52), 0u);
    EXPECT_EQ(Le32(file, 56), 4096u);
    EXPECT_EQ(Le32(file, 60), kEnd);
    EXPECT_EQ(Le32(file, 64), 0u);
    EXPECT_EQ(Le32(file, 68), kEnd);
    EXPECT_EQ(Le32(file, 72), 0u);
    // The only FAT sector is the last sector, 25, after the directory at 24.
    EXPECT_EQ(Le32(file, 76), 25u);
    for (std::size_t i = 1; i < 109; ++i) ASSERT_EQ(Le32(file, 76 + 4 * i), kFree);
    EXPECT_EQ(file.substr(512, 100), std::string(100, 'w'));
    EXPECT_EQ(file.substr(612, 3996), std::string(3996, '\0'));

    const std::vector<std::uint32_t> fat = ReadFat(file);
    ASSERT_EQ(fat.size(), 128u);
    // Three eight-sector chains, 0–7, 8–15 and 16–23, each ending at its eighth sector.
    for (std::uint32_t s = 0; s < 24; ++s) EXPECT_EQ(fat[s], s % 8 == 7 ? kEnd : s + 1) << s;
    EXPECT_EQ(fat[24], kEnd);
    EXPECT_EQ(fat[25], kFat);
    for (std::size_t s = 26; s < 128; ++s) ASSERT_EQ(fat[s], kFree);

    const std::string dir = Sector(file, 24);
    struct TEntry {
        std::string name;
        std::uint32_t type, left, right, child, start, size;
    };
    // Entry 0 is the root (type 5); the others are streams (type 2). SummaryInformation is the
    // root of the sibling tree, with WorkBook on its left and DocumentSummaryInformation on its
    // right; the streams start at sectors 0, 8 and 16.
    const TEntry entries[] = {{"Root Entry", 5, kFree, kFree, 2, kFree, 0},
                              {"WorkBook", 2, kFree, kFree, kFree, 0, 4096},
                              {"\005SummaryInformation", 2, 1, 3, kFree, 8, 4096},
                              {"\005DocumentSummaryInformation", 2, kFree, kFree, kFree, 16, 4096}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string e = dir.substr(128 * i, 128);
        std::string name;
        // Names are UTF-16LE; these are ASCII, so each byte is followed by a zero.
        for (char c : entries[i].name) name += std::string{c, '\0'};
        EXPECT_EQ(e.substr(0, 64), name + std::string(64 - name.size(), '\0'));
        // The name length is in bytes and includes the terminating zero character.
        EXPECT_EQ(Le16(e, 64), (entries[i].name.size() + 1) * 2);
        EXPECT_EQ(static_cast<std::uint8_t>(e[66]), entries[i].type);
        EXPECT_EQ(e[67], 1);
        EXPECT_EQ(Le32(e, 68), entries[i].left);
        EXPECT_EQ(Le32(e, 72), entries[i].right);
        EXPECT_EQ(Le32(e, 76), entries[i].child);
        // Only the root entry carries a class id; the streams have sixteen zero bytes.
        EXPECT_EQ(e.substr(80, 16),
                  i == 0 ? std::string("\x20\x08\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16)
                         : std::string(16, '\0'));
        EXPECT_EQ(e.substr(96, 20), std::string(20, '\0'));
        EXPECT_EQ(Le32(e, 116), entries[i].start);
        EXPECT_EQ(Le32(e, 120), entries[i].size);
        EXPECT_EQ(Le32(e, 124), 0u);
    }
    // Entry 2's name begins with the character 5 itself, stored as 05 00.
    EXPECT_EQ(dir.substr(256, 2), std::string("\x05\x00", 2));
}

TEST(Ole2Container, PropertySetsHoldTheAuthorAndTheSheets) {
    for (bool russian : {true, false}) {
        SCOPED_TRACE(russian);
        // 5000 bytes are padded to 5120, ten sectors, so the summary set starts at sector 10 and
        // the document set at 18.
        std::string workbook(5000, 'w');
        TOle2Container container = MakeXlsContainer(workbook, {Ru("Пробы"), "B"}, Ru("неизвестно"), russian);
        const std::string file = container.Bytes();
        ASSERT_EQ(workbook.size(), 5120u);
        ASSERT_EQ(file.size(), 512u * (1 + 10 + 8 + 8 + 1 + 1));

        const auto [summaryId, summary] = ReadPropertySet(file.substr(512 + 10 * 512, 4096));
        EXPECT_EQ(summaryId,
                  std::string("\xE0\x85\x9F\xF2\xF9\x4F\x68\x10\xAB\x91\x08\x00\x2B\x27\xB3\xD9", 16));
        // A type-30 string: a count of 11 (ten code page 1251 bytes plus the terminator), then the
        // text, then one more zero to reach twelve bytes.
        const std::string author = Le32Bytes(11) + Ru("неизвестно") + std::string(2, '\0');
        const std::vector<std::pair<std::uint32_t, TProp>> expectSummary = {
            {1, {2, Le32Bytes(1251)}},
            {4, {30, author}},
            {8, {30, author}},
            {18, {30, Le32Bytes(16) + "Microsoft Excel" + std::string(1, '\0')}},
            {12, {64, std::string(8, '\0')}},
            {13, {64, std::string(8, '\0')}}};
        ASSERT_EQ(summary.size(), expectSummary.size());
        for (std::size_t i = 0; i < summary.size(); ++i) {
            EXPECT_EQ(summary[i].first, expectSummary[i].first) << i;
            EXPECT_EQ(summary[i].second.Type, expectSummary[i].second.Type) << i;
            EXPECT_EQ(summary[i].second.Data, expectSummary[i].second.Data) << i;
        }
        // Section size: 8 + 6 pairs × 8 + code page 8 + author 20 + 20 + application 24 + two
        // times of 12 = 152.
        EXPECT_EQ(Le32(file, 512 + 10 * 512 + 48), 8u + 8 * 6 + 8 + 20 + 20 + 24 + 12 + 12);

        const auto [docId, doc] = ReadPropertySet(file.substr(512 + 18 * 512, 4096));
        EXPECT_EQ(docId, std::string("\x02\xD5\xCD\xD5\x9C\x2E\x1B\x10\x93\x97\x08\x00\x2B\x2C\xF9\xAE", 16));
        std::vector<std::uint32_t> ids;
        for (const auto& [id, p] : doc) ids.push_back(id);
        // Every property id in the document set, in the order of their offsets.
        EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 15, 23, 11, 16, 19, 22, 13, 12}));
        EXPECT_EQ(doc[1].second.Data, author);
        EXPECT_EQ(doc[2].second.Type, 3u);
        // Only the type-3 value's bytes are compared, without interpreting them.
        EXPECT_EQ(doc[2].second.Data, Le32Bytes(0x000A0A41));
        for (std::size_t i = 3; i < 7; ++i) {
            EXPECT_EQ(doc[i].second.Type, 11u);
            EXPECT_EQ(doc[i].second.Data, Le32Bytes(0));
        }
        EXPECT_EQ(doc[7].second.Type, 0x101Eu);
        // A vector of strings: the count 2, then each string's length (with its terminator), its
        // bytes and the terminator, with no padding between elements.
        EXPECT_EQ(doc[7].second.Data, Le32Bytes(2) + Le32Bytes(6) + Ru("Пробы") + std::string(1, '\0') +
                                          Le32Bytes(2) + "B" + std::string(1, '\0'));
        EXPECT_EQ(doc[8].second.Type, 0x100Cu);
        // A vector of variants: count 2, then a heading string in the book's language and a type-3
        // value of 2, the sheet count, and finally two zeros that pad 26 bytes to 28.
        EXPECT_EQ(doc[8].second.Data, Le32Bytes(2) + Le32Bytes(30) + Le32Bytes(6) +
                                          (russian ? Ru("Листы") : "Pages") + std::string(1, '\0') +
                                          Le32Bytes(3) + Le32Bytes(2) + std::string(2, '\0'));
    }
}

TEST(Ole2Container, FatSectorsGrowWithTheFileAndPastTheHeaderGoIntoDifatSectors) {
    struct TCase {
        std::uint32_t sectors, fatSectors, difatSectors;
    };
    // The FAT must also cover its own sectors: 127 + 1 fits in 128 entries, 128 + 2 needs two
    // sectors, 13843 + 109 fills 109 × 128 exactly, and 13844 needs 110 FAT sectors, one more than
    // the header's 109 slots, so one DIFAT sector.
    const TCase cases[] = {{2, 1, 0},       {127, 1, 0},     {128, 2, 0},    {255, 3, 0},
                           {13843, 109, 0}, {13844, 110, 1}, {30000, 237, 2}};
    const std::string memory(30000 * 512, '\x5A');
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sectors);
        TOle2Container container;
        // The sectors are added starting at sector 0, and the one-sector stream after them becomes
        // the directory.
        EXPECT_EQ(container.AddSectors(memory.data(), c.sectors - 1), 0u);
        EXPECT_EQ(container.AddStream(std::string(512, 'd')), c.sectors - 1);
        container.SetFirstDirSector(c.sectors - 1);
        const std::string file = container.Bytes();
        ASSERT_EQ(file.size(), 512u * (1 + c.sectors + c.fatSectors + c.difatSectors));
        EXPECT_EQ(Le32(file, 44), c.fatSectors);
        EXPECT_EQ(Le32(file, 72), c.difatSectors);
        // The DIFAT sectors come after the data and the FAT sectors.
        EXPECT_EQ(Le32(file, 68), c.difatSectors ? c.sectors + c.fatSectors : kEnd);
        const std::vector<std::uint32_t> fat = ReadFat(file);
        ASSERT_EQ(fat.size(), 128u * c.fatSectors);
        // The stream's chain, the directory sector, then the FAT's and the DIFAT's own sectors.
        for (std::uint32_t s = 0; s + 1 < c.sectors - 1; ++s) ASSERT_EQ(fat[s], s + 1);
        EXPECT_EQ(fat[c.sectors - 2], kEnd);
        EXPECT_EQ(fat[c.sectors - 1], kEnd);
        for (std::uint32_t s = 0; s < c.fatSectors; ++s) ASSERT_EQ(fat[c.sectors + s], kFat);
        for (std::uint32_t s = 0; s < c.difatSectors; ++s) ASSERT_EQ(fat[c.sectors + c.fatSectors + s], kDif);
        for (std::size_t s = c.sectors + c.fatSectors + c.difatSectors; s < fat.size(); ++s)
            ASSERT_EQ(fat[s], kFree);
        // Every FAT sector is listed once, in order.
        std::vector<std::uint32_t> listed;
        for (std::uint32_t i = 0; i < 109; ++i)
            if (Le32(file, 76 + 4 * i) != kFree) listed.push_back(Le32(file, 76 + 4 * i));
        for (std::uint32_t d = 0; d < c.difatSectors; ++d) {
            const std::string sector = Sector(file, c.sectors + c.fatSectors + d);
            for (std::size_t i = 0; i < 127; ++i)
                if (Le32(sector, 4 * i) != kFree) listed.push_back(Le32(sector, 4 * i));
            // The last word of each DIFAT sector links to the next one, and the last sector ends
            // the chain.
            EXPECT_EQ(Le32(sector, 508), d + 1 < c.difatSectors ? c.sectors + c.fatSectors + d + 1 : kEnd);
        }
        ASSERT_EQ(listed.size(), c.fatSectors);
        for (std::uint32_t i = 0; i < c.fatSectors; ++i) EXPECT_EQ(listed[i], c.sectors + i);
        // The first data sector holds the caller's bytes unchanged.
        EXPECT_EQ(file.substr(512, 512), std::string(512, '\x5A'));
    }
}

TEST(Ole2Container, PropertiesArePaddedToFourBytes) {
    TPS_PropertyList set(OleGuid("F29F85E0-4FF9-1068-AB91-08002B27B3D9"));
    set.SetCodePage(1251);
    // A type-30 value is a four-byte count that includes the terminator, then the text and its
    // zero, padded to a multiple of four: 4 + 4 = 8 needs nothing, while 4 + 5 = 9 becomes 12.
    set.AddProperty(2, 30, PropertyText("abc"));  // 4 + 3 + 1: already whole words
    set.AddProperty(3, 30, PropertyText("abcd")); // 9 bytes: three added
    set.AddProperty(5, 3, "");
    // SetCodePage adds a property of its own, so the set holds four properties, and that one comes
    // first.
    ASSERT_EQ(set.Properties().size(), 4u);
    // 1251 = 0x04E3, little-endian in four bytes.
    EXPECT_EQ(set.Properties()[0].Data, std::string("\xE3\x04\x00\x00", 4));
    EXPECT_EQ(set.Properties()[1].Data, Le32Bytes(4) + "abc" + std::string(1, '\0'));
    EXPECT_EQ(set.Properties()[2].Data, Le32Bytes(5) + "abcd" + std::string(4, '\0'));
    EXPECT_EQ(set.Properties()[3].Data, "");
    const std::string stream = set.WriteTo();
    EXPECT_EQ(stream.size(), 4096u);
    // 8 + 4 pairs × 8, then each value with its four-byte type: 8, 12, 16 and 4.
    EXPECT_EQ(Le32(stream, 48), 8u + 8 * 4 + 8 + 12 + 16 + 4);
    set.Clear();
    EXPECT_TRUE(set.Properties().empty());
    // Many sheets' names make a set longer than 4096 bytes: the stream and its entry grow with it.
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back("Sheet number " + std::to_string(i));
    std::string workbook(10, 'w');
    TOle2Container container = MakeXlsContainer(workbook, names, "a", false);
    const std::string file = container.Bytes();
    const std::string dir = Sector(file, Le32(file, 48));
    // Entry 3 is DocumentSummaryInformation; its size at entry offset 120 is a whole number of
    // sectors.
    const std::uint32_t size = Le32(dir, 3 * 128 + 120);
    EXPECT_GT(size, 4096u);
    EXPECT_EQ(size % 512, 0u);
    // The section's size, read at offset 48 of the stream starting at the entry's first sector
    // (offset 116), must fit within the stream.
    const std::uint32_t sectionSize = Le32(file, 512 + 512 * Le32(dir, 3 * 128 + 116) + 48);
    EXPECT_LE(48 + sectionSize, size);
}

TEST(Ole2Container, TheBookWritesTheHeadingInTheDictionarysLanguage) {
    test::TTempDir dir;
    TXlsBook book;
    book.AddSheet("1");
    // With no dictionary loaded here, the heading string is the Russian one.
    book.SaveToFile(dir.File("ru.xls"));
    EXPECT_NE(test::ReadFile(dir.File("ru.xls")).find(Ru("Листы") + std::string(1, '\0')), std::string::npos);

    const std::vector<std::pair<std::string, std::string>> keys = {{"dzsNeizvestno", "unknown"}};
    const std::string resource = BuildDictResource("en", &keys, nullptr);
    TmlDict english;
    english.LoadFromBytes({reinterpret_cast<const unsigned char*>(resource.data()), resource.size()});
    // The English dictionary stays in effect only while scoped lives, so the second save takes its
    // heading and its author text from it.
    TScopedDict scoped(english);
    book.SaveToFile(dir.File("en.xls"));
    const std::string file = test::ReadFile(dir.File("en.xls"));
    EXPECT_NE(file.find(std::string("Pages") + std::string(1, '\0')), std::string::npos);
    // The author "unknown" is stored with a count of 8: seven letters and the terminator.
    EXPECT_NE(file.find(Le32Bytes(8) + "unknown"), std::string::npos);
    EXPECT_EQ(file.find(Ru("Листы")), std::string::npos);
}

} // namespace
} // namespace zc
