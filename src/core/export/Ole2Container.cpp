/*
 * Builds a version-3 compound document in memory without copying the big streams. Callers add runs
 * of 512-byte sectors, either by pointer or by handing over a string the container keeps, and each
 * run is chained in the FAT as it is added. Pieces then sizes the FAT and DIFAT to cover every
 * sector including their own, fills in the header fields that point at them, and returns the file
 * as a list of views ready for writing. TPS_PropertyList builds the bytes of a property-set
 * stream, and MakeXlsContainer adds the workbook, the two property streams and a four-entry
 * directory, in that order. Any memory passed to AddSectors, and the container itself, must
 * outlive the views Pieces returns.
 */
#include "export/Ole2Container.h"

#include "common/Errors.h"
#include "common/Files.h"
#include "common/Text1251.h"

#include <algorithm>

namespace zc {
namespace {

// Low byte first, so 0xFFFE goes out as FE FF.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// Overwrites four bytes that must already exist in out, as they do in the zeroed 512-byte header
// the constructor makes.
void Set32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Rounds up to whole sectors and to at least 4096, the mini stream cutoff the header sets, so no
// stream falls into the mini stream: 100 becomes 4096 and 5000 becomes 5120.
std::size_t PaddedStreamSize(std::size_t size) {
    const std::size_t rounded = (size + kOleSector - 1) / kOleSector * kOleSector;
    return std::max<std::size_t>(rounded, 4096);
}

// The 64-bit dividend keeps a + b - 1 from wrapping for counts near the 32-bit limit.
std::uint32_t CeilDiv(std::uint64_t a, std::uint64_t b) {
    return static_cast<std::uint32_t>((a + b - 1) / b);
}

constexpr std::uint32_t kFatPerSector = kOleSector / 4;       // 128
constexpr std::uint32_t kHeaderDifat = 109;                   // FAT sector numbers in the header
constexpr std::uint32_t kDifatPerSector = kOleSector / 4 - 1; // 127 and the next DIFAT sector
constexpr std::uint64_t kMaxSectors = 0xFFFFFFFAull;          // the highest regular sector number
const char* const kSummaryFmtid = "F29F85E0-4FF9-1068-AB91-08002B27B3D9";
const char* const kDocSummaryFmtid = "D5CDD502-2E9C-101B-9397-08002B2CF9AE";
const char* const kWorkbookClassId = "00020820-0000-0000-C000-000000000046";

} // namespace

TOleGuid OleGuid(std::string_view text) {
    // Data1 (4 bytes), Data2 and Data3 (2 bytes each) little-endian, then 8 bytes as written.
    std::string hex;
    for (char c : text)
        if (c != '-') hex += c;
    // Once the hyphens are dropped, exactly 32 hex digits must remain.
    if (hex.size() != 32) throw EZeltaError("OleGuid: " + std::string(text));
    auto byteAt = [&](std::size_t i) {
        return static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    };
    TOleGuid g{};
    // Example: "00112233-4455-6677-8899-AABBCCDDEEFF" yields 33 22 11 00 55 44 77 66 88 99 AA BB
    // CC DD EE FF.
    const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < 16; ++i) g[i] = byteAt(static_cast<std::size_t>(order[i]));
    return g;
}

std::string OleDirEntryBytes(const TOleDirEntry& entry) {
    // Up to 31 characters plus the zero that follows fit the 64-byte name field exactly.
    if (entry.Name.size() > 31) throw EZeltaError("OleDirEntryBytes: " + entry.Name);
    std::string out;
    out.reserve(128);
    // Each byte becomes one 16-bit unit with a zero high byte; the resize then pads with zeros,
    // which also supplies the terminator.
    for (char c : entry.Name) Put16(out, static_cast<unsigned char>(c));
    out.resize(64, '\0');
    // The name length in bytes counts the terminator: "WorkBook" gives (8 + 1) * 2 = 18.
    Put16(out, static_cast<std::uint32_t>((entry.Name.size() + 1) * 2));
    out += static_cast<char>(entry.Type);
    out += static_cast<char>(1); // black
    Put32(out, entry.Left);
    Put32(out, entry.Right);
    Put32(out, entry.Child);
    out.append(reinterpret_cast<const char*>(entry.ClassId.data()), entry.ClassId.size());
    Put32(out, 0);        // state bits
    out.append(16, '\0'); // creation and modification times
    Put32(out, entry.StartSector);
    Put32(out, entry.Size);
    Put32(out, 0);
    return out;
}

TOle2Container::TOle2Container() {
    // Starts as a zeroed sector; the FAT count, DIFAT fields and the 109 header FAT slots written
    // here are placeholders that Pieces overwrites.
    header_.assign(kOleSector, '\0');
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::copy(signature, signature + 8, header_.begin());
    auto set16 = [&](std::size_t at, std::uint32_t v) {
        header_[at] = static_cast<char>(v & 0xFF);
        header_[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    set16(24, 0x003E); // minor version
    set16(26, 3);      // major version: 512-byte sectors
    set16(28, 0xFFFE); // little-endian
    set16(30, 9);      // sector shift
    set16(32, 6);      // mini sector shift
    // The first directory sector stays end-of-chain until SetFirstDirSector replaces it.
    Set32(header_, 48, kOleEndOfChain);
    Set32(header_, 56, 4096); // mini stream cutoff
    Set32(header_, 60, kOleEndOfChain);
    Set32(header_, 68, kOleEndOfChain);
    for (std::size_t i = 0; i < kHeaderDifat; ++i) Set32(header_, 76 + 4 * i, kOleFreeSect);
}

std::uint32_t TOle2Container::AddSectors(const char* memory, std::size_t count) {
    // Checked before anything changes, so a throw leaves the sector list and FAT as they were.
    if (sectors_.size() + count > kMaxSectors)
        throw EZeltaError(Ru("файл слишком велик для составного документа"));
    const auto first = static_cast<std::uint32_t>(sectors_.size());
    for (std::size_t i = 0; i < count; ++i) {
        sectors_.push_back(memory + i * kOleSector);
        // Each sector's FAT entry names the next one and the last ends the chain: three sectors
        // added at 10 get 11, 12 and end-of-chain.
        fat_.Entries.push_back(i + 1 < count ? first + static_cast<std::uint32_t>(i) + 1 : kOleEndOfChain);
    }
    return first;
}

std::uint32_t TOle2Container::AddStream(std::string stream) {
    // A deque keeps earlier strings in place as it grows, so pointers already in sectors_ stay
    // valid.
    owned_.push_back(std::move(stream));
    const std::string& kept = owned_.back();
    // Bytes past the last whole sector are not added, hence the multiple-of-512 rule.
    return AddSectors(kept.data(), kept.size() / kOleSector);
}

void TOle2Container::SetFirstDirSector(std::uint32_t sector) {
    Set32(header_, 48, sector);
}

std::vector<std::string_view> TOle2Container::Pieces() {
    // The FAT must also hold an entry for each FAT and DIFAT sector: grow both until they fit.
    const std::uint64_t n = sectors_.size();
    std::uint32_t fatCount = 0, difatCount = 0;
    // New FAT or DIFAT sectors can push the FAT past another 128-entry boundary, so the counts are
    // recomputed until they stop changing: 1017 sectors need 8 FAT sectors by themselves, 1025
    // entries then need 9, and 1026 still need 9.
    while (true) {
        const std::uint32_t fats = CeilDiv(n + fatCount + difatCount, kFatPerSector);
        // The header lists 109 FAT sectors and each DIFAT sector 127 more, so 110 FAT sectors need
        // one DIFAT sector.
        const std::uint32_t difats = fats > kHeaderDifat ? CeilDiv(fats - kHeaderDifat, kDifatPerSector) : 0;
        if (fats == fatCount && difats == difatCount) break;
        fatCount = fats;
        difatCount = difats;
    }
    // Checked on the final counts, since the loop alone does not bound them.
    if (n + fatCount + difatCount > kMaxSectors)
        throw EZeltaError(Ru("файл слишком велик для составного документа"));
    const auto firstFat = static_cast<std::uint32_t>(n);
    const std::uint32_t firstDifat = firstFat + fatCount;

    // Rebuilt on every call, so Pieces, Bytes and WriteTo may each run more than once and include
    // sectors added in between.
    tail_.clear();
    tail_.reserve((static_cast<std::size_t>(fatCount) + difatCount) * kOleSector);
    // FAT layout: the data sectors' chains, then a marker for each FAT and DIFAT sector at the
    // numbers they take after the data, then free entries up to the end of the last FAT sector.
    for (std::uint32_t e : fat_.Entries) Put32(tail_, e);
    for (std::uint32_t i = 0; i < fatCount; ++i) Put32(tail_, kOleFatSect);
    for (std::uint32_t i = 0; i < difatCount; ++i) Put32(tail_, kOleDifSect);
    tail_.resize(static_cast<std::size_t>(fatCount) * kOleSector, '\xFF'); // free entries

    Set32(header_, 44, fatCount);
    // Header slots past the FAT count are marked free.
    for (std::uint32_t i = 0; i < kHeaderDifat; ++i)
        Set32(header_, 76 + 4 * i, i < fatCount ? firstFat + i : kOleFreeSect);
    Set32(header_, 68, difatCount ? firstDifat : kOleEndOfChain);
    Set32(header_, 72, difatCount);
    // DIFAT entries continue after the 109 the header holds; each DIFAT sector ends with the
    // number of the next one, or end-of-chain on the last.
    std::uint32_t listed = std::min(fatCount, kHeaderDifat);
    for (std::uint32_t d = 0; d < difatCount; ++d) {
        for (std::uint32_t i = 0; i < kDifatPerSector; ++i, ++listed)
            Put32(tail_, listed < fatCount ? firstFat + listed : kOleFreeSect);
        Put32(tail_, d + 1 < difatCount ? firstDifat + d + 1 : kOleEndOfChain);
    }

    std::vector<std::string_view> pieces;
    pieces.emplace_back(header_);
    // Sectors that lie one after the other in memory go out as one piece.
    for (std::size_t i = 0; i < sectors_.size();) {
        std::size_t j = i + 1;
        while (j < sectors_.size() && sectors_[j] == sectors_[j - 1] + kOleSector) ++j;
        pieces.emplace_back(sectors_[i], (j - i) * kOleSector);
        i = j;
    }
    // FAT sectors, then DIFAT sectors, come last, matching firstFat = n and firstDifat = firstFat
    // + fatCount.
    pieces.emplace_back(tail_);
    return pieces;
}

std::string TOle2Container::Bytes() {
    std::string out;
    // Copies every piece into one string; WriteTo avoids this copy by handing the views straight
    // to the file writer.
    for (std::string_view piece : Pieces()) out.append(piece);
    return out;
}

void TOle2Container::WriteTo(const std::string& fileName) {
    const std::vector<std::string_view> pieces = Pieces();
    WriteFileAtomically(fileName, pieces);
}

void TPS_PropertyList::SetCodePage(int codePage) {
    std::string data;
    // Property 1 with type code 2, holding the code page in four bytes: 1251 goes out as E3 04 00
    // 00.
    Put32(data, static_cast<std::uint32_t>(codePage));
    AddProperty(1, 2, std::move(data));
}

void TPS_PropertyList::AddProperty(std::uint32_t id, std::uint32_t type, std::string data) {
    // Pads to a multiple of 4: a 7-byte counted text becomes 8.
    data.resize((data.size() + 3) / 4 * 4, '\0');
    properties_.push_back({id, type, std::move(data)});
}

void TPS_PropertyList::AddText(std::uint32_t id, const std::string& text) {
    AddProperty(id, 30, PropertyText(text));
}

std::string PropertyText(const std::string& text) {
    std::string out;
    // Example: "ab" becomes 03 00 00 00 61 62 00.
    Put32(out, static_cast<std::uint32_t>(text.size() + 1));
    out += text;
    out += '\0';
    return out;
}

std::string TPS_PropertyList::WriteTo() const {
    std::string out;
    // Stream header: byte-order mark, a zero word, a fixed version word, a 16-byte zero class id
    // and a section count of 1, then that section's FMTID and offset.
    Put16(out, 0xFFFE);
    Put16(out, 0);
    Put32(out, 0x00020105);
    out.append(16, '\0');
    Put32(out, 1);
    out.append(reinterpret_cast<const char*>(fmtid_.data()), fmtid_.size());
    // The section starts right after this header: 2 + 2 + 4 + 16 + 4 + 16 + 4 = 48 bytes.
    Put32(out, 48);

    const auto count = static_cast<std::uint32_t>(properties_.size());
    // Section size covers its own size and count fields, an id/offset pair per property, and each
    // property's 4-byte type plus padded data: two properties with 4 and 8 data bytes give 8 + 16
    // + 8 + 12 = 44.
    std::uint32_t size = 8 + 8 * count;
    for (const TProperty& p : properties_) size += 4 + static_cast<std::uint32_t>(p.Data.size());
    Put32(out, size);
    Put32(out, count);
    // Offsets count from the section start, so with two properties the first sits at 24.
    std::uint32_t offset = 8 + 8 * count;
    for (const TProperty& p : properties_) {
        Put32(out, p.Id);
        Put32(out, offset);
        offset += 4 + static_cast<std::uint32_t>(p.Data.size());
    }
    for (const TProperty& p : properties_) {
        Put32(out, p.Type);
        out += p.Data;
    }
    // Padded like every stream here, so it never needs the mini stream.
    out.resize(PaddedStreamSize(out.size()), '\0');
    return out;
}

TOle2Container MakeXlsContainer(std::string& workbook, const std::vector<std::string>& sheetNames,
                                const std::string& author, bool russian) {
    // Leaves room for the padding, so the padded size still fits the 32-bit Size of the directory
    // entry.
    if (workbook.size() > 0xFFFFFFFFull - kOleSector)
        throw EZeltaError(Ru("книга слишком велика для файла Excel 97-2003"));
    // Padded in place because the container points straight into workbook rather than copying it.
    workbook.resize(PaddedStreamSize(workbook.size()), '\0');
    TOle2Container container;
    // The container is fresh, so the workbook's chain starts at sector 0, the StartSector its
    // directory entry uses.
    container.AddSectors(workbook.data(), workbook.size() / kOleSector);

    TPS_PropertyList set(OleGuid(kSummaryFmtid));
    set.SetCodePage(1251);
    set.SetAuthor(author);
    set.SetLastAuthor(author);
    set.SetAppName("Microsoft Excel");
    set.SetCreateTime();
    set.SetSaveTime();
    std::string summary = set.WriteTo();
    const auto summarySize = static_cast<std::uint32_t>(summary.size());
    const std::uint32_t summaryStart = container.AddStream(std::move(summary));

    // The same list is reused for the second stream: Clear drops the properties and SetFmtid
    // switches the set.
    set.Clear();
    set.SetFmtid(OleGuid(kDocSummaryFmtid));
    set.SetCodePage(1251);
    set.SetCompany(author);
    std::string version;
    Put32(version, 0x000A0A41);
    set.AddProperty(23, 3, version);
    for (std::uint32_t id : {11u, 16u, 19u, 22u}) set.AddProperty(id, 11, std::string(4, '\0'));
    std::string titles;
    // A vector of counted texts: the sheet count, then each name.
    Put32(titles, static_cast<std::uint32_t>(sheetNames.size()));
    for (const std::string& name : sheetNames) titles += PropertyText(name);
    set.AddProperty(13, 0x101E, std::move(titles));
    std::string headings;
    // Two pairs of type code and value: the heading text, then the number of sheets under it.
    Put32(headings, 2);
    Put32(headings, 30);
    headings += PropertyText(russian ? Ru("Листы") : std::string("Pages"));
    Put32(headings, 3);
    Put32(headings, static_cast<std::uint32_t>(sheetNames.size()));
    headings.append(2, '\0');
    set.AddProperty(12, 0x100C, std::move(headings));
    std::string docSummary = set.WriteTo();
    const auto docSummarySize = static_cast<std::uint32_t>(docSummary.size());
    const std::uint32_t docSummaryStart = container.AddStream(std::move(docSummary));

    // The four entries form a tree: the root's child is entry 2, whose left and right are entries
    // 1 and 3, so the order in which they are concatenated below fixes these numbers.
    TOleDirEntry root{"Root Entry", 5};
    root.Child = 2;
    root.StartSector = kOleFreeSect; // no mini stream
    root.ClassId = OleGuid(kWorkbookClassId);
    TOleDirEntry book{"WorkBook", 2};
    book.StartSector = 0;
    book.Size = static_cast<std::uint32_t>(workbook.size());
    TOleDirEntry info{"\005SummaryInformation", 2};
    info.Left = 1;
    info.Right = 3;
    info.StartSector = summaryStart;
    info.Size = summarySize;
    TOleDirEntry docInfo{"\005DocumentSummaryInformation", 2};
    docInfo.StartSector = docSummaryStart;
    docInfo.Size = docSummarySize;
    // Four 128-byte entries make exactly one sector; its number becomes the directory's start.
    container.SetFirstDirSector(container.AddStream(OleDirEntryBytes(root) + OleDirEntryBytes(book) +
                                                    OleDirEntryBytes(info) + OleDirEntryBytes(docInfo)));
    return container;
}

} // namespace zc
