/*
 * Reads and writes a resource pack: an eight-byte magic, a 32-byte header holding the directory
 * offset and entry count, the packed resources, then a directory of fixed-size entries. A pack
 * comes from a mapped file or from bytes it keeps itself, and either way ReadDirectory parses the
 * directory once: it throws on a wrong magic, but a damaged header or directory is only logged and
 * recorded, and the entries that fit are kept. OpenResTo looks an entry up by name, checks that
 * its bytes lie inside the image, streams the unpacked bytes to a sink while summing a CRC-32, and
 * compares that sum when the entry carries one; OpenRes gathers those bytes into a string.
 * BuildPack writes the same layout, with a CRC in every entry.
 */
#include "data/ZeltaPack.h"

#include "common/Crc32.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/Log.h"
#include "common/MultiLang.h"
#include "common/Text1251.h"
#include "data/uLZW.h"

#include <cstdio>
#include <cstring>
#include <span>

namespace zc {
namespace {

// Only bytes 8 to 15 are read, the directory offset and then the entry count; BuildPack leaves the
// rest zero.
constexpr std::size_t kHeaderSize = 32;
// Each entry is a NUL-padded name in 96 bytes, then position, unpacked size and packed size at 96,
// 100 and 104, the tag at 108, its CRC at 112, and four zero bytes.
constexpr std::size_t kEntrySize = 120;
constexpr std::size_t kNameSize = 96;
// Marks a directory entry whose reserved bytes hold the CRC-32 of the unpacked resource.
constexpr std::string_view kCrcTag = "ZCRC";
constexpr char kMagic[] = "ZeltaPak";

std::int32_t ReadInt32(std::string_view s, std::size_t pos) {
    std::uint32_t u = 0;
    // Little-endian, and callers keep pos + 4 within the image: bytes 01 02 00 00 give 513.
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(s[pos + i]);
    return static_cast<std::int32_t>(u);
}

void PutInt32(std::string& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

void LogStep(std::string_view step, std::string_view message) {
    Log().Write("ZeltaPack." + std::string(step) + ": " + std::string(message));
}

std::string Hex8(std::int32_t v) {
    char buf[16];
    // Negative values print as their unsigned bits, so -1 shows as FFFFFFFF.
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(v));
    return buf;
}

} // namespace

TZeltaPack::TZeltaPack(const std::string& fileName) : fileName_(fileName) {
    file_ = std::make_unique<TMappedFile>(fileName);
    if (!file_->Exists()) return; // no pack: every resource is missing
    exists_ = true;
    image_ = file_->Bytes();
    ReadDirectory();
}

TZeltaPack TZeltaPack::FromBytes(std::string bytes, std::string name) {
    TZeltaPack pack;
    pack.fileName_ = std::move(name);
    pack.owned_ = std::move(bytes);
    pack.image_ = pack.owned_;
    pack.exists_ = true;
    // Throws when the bytes do not start with the magic, as the file constructor does.
    pack.ReadDirectory();
    return pack;
}

void TZeltaPack::ReadDirectory() {
    if (image_.size() < 8 || std::memcmp(image_.data(), kMagic, 8) != 0) {
        const std::string text = TextByKey("dzsNevernii_format");
        LogStep("GenError", text);
        throw EDataError(text);
    }
    // From here on, damage is not thrown: directoryProblem_ records it, it is logged, and only the
    // entries that fit are kept.
    if (image_.size() < kHeaderSize) {
        directoryProblem_ = Ru("заголовок пакета оборван, ресурсов нет");
        LogStep("GenError", directoryProblem_);
        return;
    }
    const std::int32_t dirOffset = ReadInt32(image_, 8);
    const std::int32_t count = ReadInt32(image_, 12);
    if (dirOffset < 0 || count < 0) {
        directoryProblem_ = Ru("отрицательное смещение или число записей оглавления, ресурсов нет");
        LogStep("GenError", directoryProblem_);
        return;
    }
    const std::size_t room =
        static_cast<std::size_t>(dirOffset) <= image_.size() ? image_.size() - dirOffset : 0;
    // For a 1000-byte image with the directory at 700 and 5 entries claimed, room is 300 and only
    // 2 entries are read.
    std::size_t usable = std::min<std::size_t>(static_cast<std::size_t>(count), room / kEntrySize);
    if (usable < static_cast<std::size_t>(count)) {
        directoryProblem_ = Ru("оглавление пакета выходит за конец файла: прочитано записей ") +
                            std::to_string(usable) + Ru(" из ") + std::to_string(count);
        LogStep("GenError", directoryProblem_);
    }
    entries_.reserve(usable);
    for (std::size_t i = 0; i < usable; ++i) {
        const std::size_t at = static_cast<std::size_t>(dirOffset) + i * kEntrySize;
        TZeltaPackRes r;
        std::string_view name(image_.data() + at, kNameSize);
        // The name ends at its first NUL; a 96-byte name with none is kept whole.
        r.Name = std::string(name.substr(0, name.find('\0')));
        r.Position = ReadInt32(image_, at + 96);
        r.Size = ReadInt32(image_, at + 100);
        r.PackSize = ReadInt32(image_, at + 104);
        // The entry's reserved bytes may carry the check value of the unpacked bytes.
        if (image_.compare(at + 108, 4, kCrcTag) == 0) {
            r.HasCrc = true;
            r.Crc = static_cast<std::uint32_t>(ReadInt32(image_, at + 112));
        }
        entries_.push_back(std::move(r));
    }
}

const TZeltaPackRes* TZeltaPack::Items(int index) const {
    return index >= 0 && index < Count() ? &entries_[index] : nullptr;
}

const TZeltaPackRes* TZeltaPack::FindRes(std::string_view name) const {
    // Linear search; with duplicate names the first entry wins.
    for (const auto& e : entries_)
        if (e.Name == name) return &e;
    return nullptr;
}

bool TZeltaPack::OpenResTo(std::string_view name,
                           const std::function<void(const unsigned char*, std::size_t)>& sink,
                           std::string* error) const {
    LogStep("OpenRes(1)", "ResName: " + std::string(name));
    const TZeltaPackRes* res = FindRes(name);
    auto fail = [&](const std::string& why) {
        LogStep("OpenRes(1)", std::string(name) + ": " + why);
        if (error) *error = why;
        return false;
    };
    if (!res) {
        if (error) *error = Ru("ресурса нет в пакете");
        return false;
    }
    Log().Write("  Res.Position: " + Hex8(res->Position));
    Log().Write("  Res.PackSize: " + std::to_string(res->PackSize));
    Log().Write("  Res.Size: " + std::to_string(res->Size));
    // Checked by subtraction so that no sum can overflow: with a 1000-byte image, position 900 and
    // packed size 200 leave 100 bytes and fail.
    if (res->PackSize < 4 || res->Position < 0 || static_cast<std::size_t>(res->Position) > image_.size() ||
        image_.size() - static_cast<std::size_t>(res->Position) < static_cast<std::size_t>(res->PackSize))
        return fail(Ru("байты ресурса лежат за пределами файла"));
    LogStep("OpenRes(1)", "Before Unpack");
    TCrc32 crc;
    try {
        UnpackResourceTo(std::span<const unsigned char>(
                             reinterpret_cast<const unsigned char*>(image_.data()) + res->Position,
                             static_cast<std::size_t>(res->PackSize)),
                         [&](const unsigned char* p, std::size_t n) {
                             // The sink has already received every byte by the time the CRC is
                             // compared, so a caller streaming elsewhere must drop its output on
                             // failure.
                             crc.Add(p, n);
                             sink(p, n);
                         });
    } catch (const EDataError& e) {
        // Only EDataError is turned into false; any other exception from unpacking or from the
        // sink propagates.
        return fail(e.what());
    }
    LogStep("OpenRes(1)", "After Unpack");
    // A resource that decodes into other bytes than were packed is damaged, not data.
    if (res->HasCrc && crc.Value() != res->Crc)
        return fail(Ru("контрольная сумма не сходится: ресурс повреждён"));
    return true;
}

std::optional<std::string> TZeltaPack::OpenRes(std::string_view name, std::string* error) const {
    std::string data;
    // Reserves only for sizes from 1 to 2^28 - 1, so a damaged size field cannot force a huge
    // allocation.
    if (const TZeltaPackRes* res = FindRes(name); res && res->Size > 0 && res->Size < (1 << 28))
        data.reserve(static_cast<std::size_t>(res->Size));
    if (!OpenResTo(
            name,
            [&](const unsigned char* p, std::size_t n) { data.append(reinterpret_cast<const char*>(p), n); },
            error))
        return std::nullopt;
    return data;
}

std::string BuildPack(const std::vector<std::pair<std::string, std::string>>& resources) {
    std::string out(kMagic, 8);
    out.append(kHeaderSize - 8, '\0');
    std::string directory;
    for (const auto& [name, data] : resources) {
        if (name.size() > kNameSize) throw EDataError(Ru("имя ресурса длиннее 96 байт: ") + name);
        const std::string stored = PackResource(data);
        // Offsets and sizes must fit the signed 32-bit fields the reader takes.
        if (out.size() + stored.size() > 0x7FFFFFFF || data.size() > 0x7FFFFFFF)
            throw EDataError(Ru("пакет превысил бы 2 ГиБ"));
        std::string entry(name);
        entry.resize(kNameSize, '\0');
        // The position is where the packed bytes start: the first resource lands at 32, right
        // after the header.
        PutInt32(entry, static_cast<std::int32_t>(out.size()));
        PutInt32(entry, static_cast<std::int32_t>(data.size()));
        PutInt32(entry, static_cast<std::int32_t>(stored.size()));
        entry += kCrcTag;
        PutInt32(entry, static_cast<std::int32_t>(Crc32(data)));
        entry.append(4, '\0');
        directory += entry;
        out += stored;
    }
    const auto dirOffset = static_cast<std::int32_t>(out.size());
    out += directory;
    std::string header;
    PutInt32(header, dirOffset);
    PutInt32(header, static_cast<std::int32_t>(resources.size()));
    // The header's placeholder zeros at 8 to 15 are overwritten once the directory offset is
    // known.
    out.replace(8, 8, header);
    return out;
}

std::string DefaultPackPath() {
    return FindDataFile("z_calc.dat");
}

} // namespace zc
