#pragma once
// The resource pack z_calc.dat: named resources, each compressed on its own with the LZW codec.
#include "common/Files.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zc {

struct TZeltaPackRes {
    std::string Name; // code page 1251, up to 96 bytes
    std::int32_t Position = 0;
    std::int32_t PackSize = 0;
    std::int32_t Size = 0;
    bool HasCrc = false;   // the pack keeps a check value of the unpacked bytes (older packs do not)
    std::uint32_t Crc = 0; // CRC-32 of the unpacked bytes
};

class TZeltaPack {
public:
    // Opens the pack file for reading. A missing file gives a pack without resources; a file that is
    // not a pack throws EDataError with the program's "wrong file format" text.
    explicit TZeltaPack(const std::string& fileName);
    // A pack image already in memory (tests, tools).
    static TZeltaPack FromBytes(std::string bytes, std::string name = "<memory>");

    int Count() const { return static_cast<int>(entries_.size()); }
    const TZeltaPackRes* Items(int index) const;
    const TZeltaPackRes* FindRes(std::string_view name) const; // the first of that name, exact bytes
    // The unpacked bytes of the resource, or nothing when it is missing or damaged (logged; `error`
    // then tells which). A resource with a check value that the unpacked bytes do not match is damaged.
    std::optional<std::string> OpenRes(std::string_view name, std::string* error = nullptr) const;
    // The same, handed to a sink piece by piece (for large resources); false when missing or damaged.
    // On damage the sink may have received part of the bytes.
    bool OpenResTo(std::string_view name, const std::function<void(const unsigned char*, std::size_t)>& sink,
                   std::string* error = nullptr) const;
    bool Exists() const { return exists_; }
    // What was wrong with the pack's directory (Russian); empty when it was read whole. The entries
    // that could be read stay usable.
    const std::string& DirectoryProblem() const { return directoryProblem_; }
    const std::string& FileName() const { return fileName_; }

private:
    TZeltaPack() = default;
    void ReadDirectory();

    std::string fileName_;
    std::unique_ptr<TMappedFile> file_; // the file, when read from one
    std::string owned_;                 // the image, when given in memory
    std::string_view image_;            // the whole pack
    bool exists_ = false;
    std::vector<TZeltaPackRes> entries_;
    std::string directoryProblem_;
};

// The bytes of a new pack holding the given resources, in order. Throws EDataError for a name longer
// than 96 bytes or a pack that would pass 2 GiB.
std::string BuildPack(const std::vector<std::pair<std::string, std::string>>& resources);

// The pack file beside the program, or in the installed data folder.
std::string DefaultPackPath();

} // namespace zc
