#include "app/ZeltaCalcOptions.h"

#include "common/Files.h"

namespace zc {
namespace {
constexpr std::size_t kMaxText = 255;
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
    std::optional<std::string> bytes = ReadWholeFile(path, std::size_t{64} << 20);
    if (!bytes) {
        Clear();
        return false;
    }
    LoadFromBytes(std::string_view(*bytes));
    return true;
}

void TZeltaCalcOptions::SaveToFile(const std::string& path) const {
    WriteFileAtomically(path, SaveToBytes());
}

std::string DefaultOptionsPath() {
    return SettingsFilePath("z_calc.opt");
}

} // namespace zc
