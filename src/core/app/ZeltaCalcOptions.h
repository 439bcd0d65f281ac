#pragma once
// The options file z_calc.opt: an ordered list of name/value pairs of text (at most 255 bytes each).
// Pairs the program does not know are kept in place and written back unchanged.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

struct TZeltaCalcOption {
    std::string Name;
    std::string Value;
};

class TZeltaCalcOptions {
public:
    void Clear() { items_.clear(); }
    const TZeltaCalcOption* Find(std::string_view name) const;
    std::string Get(std::string_view name) const; // empty when absent
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    void Set(std::string_view name, std::string_view value);
    int Count() const { return static_cast<int>(items_.size()); }
    const TZeltaCalcOption& Item(int i) const { return items_.at(static_cast<std::size_t>(i)); }

    // Reads the file format. Damaged or cut-short data keeps the pairs read whole before the damage;
    // returns false in that case.
    bool LoadFromBytes(std::span<const unsigned char> data);
    bool LoadFromBytes(std::string_view data) {
        return LoadFromBytes(
            std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(data.data()), data.size()));
    }
    std::string SaveToBytes() const;

    // Reads a file; false when it does not exist (the first start). A damaged file loads what it can
    // and is kept as `path`.bak before the first save over it; a file that cannot be read at all (a
    // folder, too large, no permission) loads nothing and is never saved over. Either is told in
    // LoadProblem.
    bool LoadFromFile(const std::string& path);
    // Writes the file safely: the previous file survives any failure. Throws EZeltaError, also for a
    // file that could not be read at its load.
    void SaveToFile(const std::string& path);
    // What was wrong with the file at its load (Russian), empty when it was read whole.
    const std::string& LoadProblem() const { return problem_; }

    // Booleans: true for any text except exactly "false"; written "true"/"false".
    static bool ToBool(std::string_view value) { return value != "false"; }
    static const char* FromBool(bool value) { return value ? "true" : "false"; }

private:
    std::vector<TZeltaCalcOption> items_;
    std::string problem_;
    std::optional<std::string> damagedOriginal_; // kept as .bak before the first save
    bool unreadable_ = false;                    // the file is left as it is
};

// The options file's place: beside the program when writable, otherwise the user's config folder.
std::string DefaultOptionsPath();

} // namespace zc
