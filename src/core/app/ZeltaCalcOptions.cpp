/*
 * Keeps an ordered list of name/value text pairs, with linear lookup, and a byte format for it: a
 * four-byte little-endian count, then each name and value as one length byte followed by that many
 * bytes. LoadFromFile records what went wrong with the file, and whether it may be written over,
 * in problem_, unreadable_ and damagedOriginal_. SaveToFile relies on that state from the last
 * load: it refuses an unreadable file, merges pairs another writer added, and saves a damaged
 * original as .bak before writing atomically.
 */
#include "app/ZeltaCalcOptions.h"

#include "common/Errors.h"
#include "common/Files.h"
#include "common/Text1251.h"

namespace zc {
namespace {
// One length byte can hold at most 255, so longer texts are cut to this on save.
constexpr std::size_t kMaxText = 255;
// An options file is a few kilobytes; one past this is not one.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
} // namespace

const TZeltaCalcOption* TZeltaCalcOptions::Find(std::string_view name) const {
    for (const auto& o : items_)
        if (o.Name == name) return &o;
    return nullptr;
}

std::string TZeltaCalcOptions::Get(std::string_view name) const {
    const TZeltaCalcOption* o = Find(name);
    return o ? o->Value : std::string();
}

// An existing name keeps its place in the list; a new name goes to the end.
void TZeltaCalcOptions::Set(std::string_view name, std::string_view value) {
    for (auto& o : items_)
        if (o.Name == name) {
            o.Value = std::string(value);
            return;
        }
    items_.push_back({std::string(name), std::string(value)});
}

bool TZeltaCalcOptions::LoadFromBytes(std::span<const unsigned char> data) {
    Clear();
    if (data.size() < 4) return false;
    const std::int32_t count = static_cast<std::int32_t>(data[0] | data[1] << 8 | data[2] << 16 |
                                                         static_cast<std::uint32_t>(data[3]) << 24);
    std::size_t pos = 4;
    auto text = [&](std::string& out) {
        if (pos >= data.size()) return false;
        const std::size_t len = data[pos];
        if (data.size() - pos - 1 < len) return false;
        out.assign(reinterpret_cast<const char*>(data.data() + pos + 1), len);
        pos += 1 + len;
        return true;
    };
    for (std::int32_t i = 0; i < count; ++i) {
        TZeltaCalcOption o;
        // A pair cut short stops the load with false. Pairs already added stay, and any bytes
        // after the counted pairs are ignored.
        if (!text(o.Name) || !text(o.Value)) return false;
        items_.push_back(std::move(o));
    }
    return true;
}

std::string TZeltaCalcOptions::SaveToBytes() const {
    std::string out;
    const auto count = static_cast<std::uint32_t>(items_.size());
    for (int i = 0; i < 4; ++i) out += static_cast<char>((count >> (8 * i)) & 0xFF);
    auto text = [&](const std::string& s) {
        // Cutting the text here keeps the length byte true, so LoadFromBytes reads the output
        // back.
        const std::size_t len = std::min(s.size(), kMaxText);
        out += static_cast<char>(len);
        out.append(s, 0, len);
    };
    for (const auto& o : items_) {
        text(o.Name);
        text(o.Value);
    }
    return out;
}

bool TZeltaCalcOptions::LoadFromFile(const std::string& path) {
    problem_.clear();
    damagedOriginal_.reset();
    unreadable_ = false;
    std::optional<std::string> bytes;
    try {
        bytes = ReadWholeFile(path, kMaxFileBytes);
    } catch (const EZeltaError& e) {
        Clear();
        unreadable_ = true;
        problem_ = Ru("Файл настроек не удалось прочитать: ") + e.what() +
                   Ru(".\nПрограмма работает с настройками по умолчанию и не перезапишет этот файл.");
        // The file exists, so this still returns true. unreadable_ then blocks every SaveToFile
        // until a later load succeeds.
        return true;
    }
    // No bytes means no file yet, which is the first start.
    if (!bytes) {
        Clear();
        return false;
    }
    // The pairs read before the damage stay loaded, and the raw bytes are kept for the .bak copy.
    if (!LoadFromBytes(std::string_view(*bytes))) {
        damagedOriginal_ = std::move(*bytes);
        problem_ = Ru("Файл настроек ") + Utf8To1251(path) + Ru(" повреждён: прочитано настроек: ") +
                   std::to_string(items_.size()) + Ru(".\nИсходный файл будет сохранён как ") +
                   Utf8To1251(path) + Ru(".bak.");
    }
    return true;
}

void TZeltaCalcOptions::SaveToFile(const std::string& path) {
    if (unreadable_)
        throw EZeltaError(Ru("файл настроек ") + Utf8To1251(path) +
                          Ru(" не был прочитан при запуске и не перезаписывается"));
    // Keys another writer put in the file since it was read are kept (the pairs this list has win).
    try {
        if (const std::optional<std::string> current = ReadWholeFile(path, kMaxFileBytes)) {
            TZeltaCalcOptions theirs;
            // The load result is ignored on purpose: a damaged current file still gives the pairs
            // it holds whole.
            theirs.LoadFromBytes(std::string_view(*current));
            // Names this list already has are skipped, so its values win; new names are appended
            // after its own.
            for (const TZeltaCalcOption& o : theirs.items_)
                if (!Find(o.Name)) items_.push_back(o);
        }
    } catch (const EZeltaError& e) {
        // A file that can no longer be read is not replaced unread.
        throw EZeltaError(Ru("файл настроек не удалось перечитать перед сохранением, он не перезаписан: ") +
                          e.what());
    }
    // What could not be read of a damaged file is kept before it is written over.
    if (damagedOriginal_) {
        // The reset means only the first save after a damaged load writes .bak, so later saves do
        // not replace it.
        WriteFileAtomically(path + ".bak", *damagedOriginal_);
        damagedOriginal_.reset();
    }
    WriteFileAtomically(path, SaveToBytes());
}

std::string DefaultOptionsPath() {
    return SettingsFilePath("z_calc.opt");
}

} // namespace zc
