#pragma once
// Files: whole-file reads, safe writes, and where the program's files live.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zc {

// The system's reason for a failure (an errno value), in Russian (code page 1251).
std::string SystemErrorText(int error);
// The file's bytes; nothing when it does not exist. Throws EZeltaError when it exists but cannot be
// read or is larger than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes);
// True when `path` names an existing file (not a folder).
bool FileExists(const std::string& path);
// Writes through a temporary file in the same folder, flushed to disk and renamed over the old file,
// so a crash or a full disk never leaves a damaged or missing file. Throws EZeltaError on failure
// (the old file is then untouched). A symbolic link is followed: the file it points to is written and
// the link stays; a path that names a folder, a device or a pipe is refused.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
// The same for a file made of several pieces, written one after the other (nothing is copied).
void WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces);

// Removes what saves of `path` killed before their rename left beside it (`path`.tmp-XXXXXX) that are
// at least `minAgeSeconds` old (a younger one may be a save under way). Returns how many.
int RemoveStaleTemporaries(const std::string& path, int minAgeSeconds = 60);

// A file's bytes mapped read-only into memory (nothing is copied). Empty when the file does not
// exist; throws EZeltaError when it exists but cannot be mapped.
class TMappedFile {
public:
    explicit TMappedFile(const std::string& path);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    TMappedFile(TMappedFile&& other) noexcept;
    TMappedFile& operator=(TMappedFile&& other) noexcept;
    bool Exists() const { return exists_; }
    std::string_view Bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool exists_ = false;
};

// The folder of the running program, with a trailing "/".
std::string ProgramDir();
// A data file of the program: in $ZELTACALC_DATA_DIR when set; else beside the program, else in the
// installed data folder; the first candidate when neither exists.
std::string FindDataFile(const std::string& name);
// Where the program keeps a settings file: in $ZELTACALC_SETTINGS_DIR when set; else beside the
// program when that folder is writable, otherwise $XDG_CONFIG_HOME/zeltacalc/ (default
// ~/.config/zeltacalc/), created when needed.
std::string SettingsFilePath(const std::string& name);

} // namespace zc
