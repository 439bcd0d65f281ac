#pragma once
// The compound document (structured storage, version 3, 512-byte sectors) that holds a spreadsheet
// file's workbook stream and its two document-property streams. Every stream is one contiguous chain
// of regular sectors and at least 4096 bytes long, so no mini stream is ever needed; the FAT (and,
// for files past 109 FAT sectors, the DIFAT sectors that list it) follows the last stream.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

constexpr std::uint32_t kOleFreeSect = 0xFFFFFFFF;
constexpr std::uint32_t kOleEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kOleFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kOleDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kOleNoStream = 0xFFFFFFFF;
constexpr std::size_t kOleSector = 512;

// The FAT entries, one per sector, in sector order.
class TXLS_Fat {
public:
    std::vector<std::uint32_t> Entries;
};

using TOleGuid = std::array<std::uint8_t, 16>;
// A GUID from its usual text form without braces, e.g. "F29F85E0-4FF9-1068-AB91-08002B27B3D9".
TOleGuid OleGuid(std::string_view text);

// One directory entry; the name is code page 1251, one 16-bit unit per byte (at most 31 bytes).
struct TOleDirEntry {
    std::string Name;
    std::uint8_t Type = 2; // 5 root storage, 2 stream
    std::uint32_t Left = kOleNoStream, Right = kOleNoStream, Child = kOleNoStream;
    TOleGuid ClassId{};
    std::uint32_t StartSector = kOleEndOfChain;
    std::uint32_t Size = 0;
};
// The 128 bytes of a directory entry.
std::string OleDirEntryBytes(const TOleDirEntry& entry);

class TOle2Container {
public:
    TOle2Container();
    TOle2Container(const TOle2Container&) = delete;
    TOle2Container& operator=(const TOle2Container&) = delete;
    TOle2Container(TOle2Container&&) = default; // the kept streams stay where they are
    TOle2Container& operator=(TOle2Container&&) = default;

    // Appends `count` sectors of 512 bytes at `memory` (which must stay alive until the file is
    // written) as one chain; returns the number of the first.
    std::uint32_t AddSectors(const char* memory, std::size_t count);
    // Keeps `stream` (its length a multiple of 512) and adds its sectors.
    std::uint32_t AddStream(std::string stream);
    void SetFirstDirSector(std::uint32_t sector);

    // The whole file: the header, the sectors in order, then the FAT and DIFAT sectors. The pieces
    // point into the container and the memory given to AddSectors.
    std::vector<std::string_view> Pieces();
    std::string Bytes();
    // Writes the file through a temporary file renamed over the old one.
    void WriteTo(const std::string& fileName);

    std::uint32_t SectorCount() const { return static_cast<std::uint32_t>(sectors_.size()); }
    const TXLS_Fat& Fat() const { return fat_; }

private:
    std::string header_;
    std::vector<const char*> sectors_;
    TXLS_Fat fat_;
    std::deque<std::string> owned_;
    std::string tail_; // FAT and DIFAT sectors, built by Pieces
};

// One property set and the stream that holds it.
class TPS_PropertyList {
public:
    struct TProperty {
        std::uint32_t Id = 0;
        std::uint32_t Type = 0;
        std::string Data; // padded with zeros to a multiple of 4 bytes
    };

    explicit TPS_PropertyList(const TOleGuid& fmtid) : fmtid_(fmtid) {}
    void SetCodePage(int codePage);
    void SetAuthor(const std::string& text) { AddText(4, text); }
    void SetLastAuthor(const std::string& text) { AddText(8, text); }
    void SetAppName(const std::string& text) { AddText(18, text); }
    void SetCompany(const std::string& text) { AddText(15, text); }
    void SetCreateTime() { AddProperty(12, 64, std::string(8, '\0')); }
    void SetSaveTime() { AddProperty(13, 64, std::string(8, '\0')); }
    void AddProperty(std::uint32_t id, std::uint32_t type, std::string data);
    void Clear() { properties_.clear(); }
    void SetFmtid(const TOleGuid& fmtid) { fmtid_ = fmtid; }
    const std::vector<TProperty>& Properties() const { return properties_; }
    // The stream, filled with zeros to a multiple of 512 bytes and at least 4096.
    std::string WriteTo() const;

private:
    void AddText(std::uint32_t id, const std::string& text);
    TOleGuid fmtid_;
    std::vector<TProperty> properties_;
};

// A counted text as the property sets keep it: 4-byte length + 1, the characters and a zero byte.
std::string PropertyText(const std::string& text);

// The compound document of a spreadsheet file around `workbook` (padded here with zeros to a
// multiple of 512 bytes and at least 4096; it must stay alive until the container is written):
// "WorkBook", "\005SummaryInformation" and "\005DocumentSummaryInformation" with the author text
// and the sheets' names. `russian` chooses the heading "Листы" over "Pages".
TOle2Container MakeXlsContainer(std::string& workbook, const std::vector<std::string>& sheetNames,
                                const std::string& author, bool russian);

} // namespace zc
