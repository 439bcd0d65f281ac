/*
 * Adapts POSIX file calls to the program's needs and turns each failure into an EZeltaError whose
 * code page 1251 message SystemError builds from errno at the moment of failure. Reads go either
 * into a growing buffer (ReadWholeFile) or through a read-only mapping (TMappedFile). Saves go
 * through WriteFileAtomically: SaveTarget resolves links, then a temporary file is written beside
 * the target and renamed over it. RemoveStaleTemporaries clears temporaries left by interrupted
 * saves by matching the same name pattern. ProgramDir anchors both the data-file and the settings
 * lookups.
 */
#include "common/Files.h"

#include "common/Errors.h"
#include "common/Text1251.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZC_DATA_DIR
#define ZC_DATA_DIR "/usr/local/share/zeltacalc"
#endif

namespace zc {
namespace {

// "<what> <path>: <the system's reason>", in code page 1251; `what` is UTF-8 source text.
std::string SystemError(const char* what, const std::string& path) {
    // errno is copied first because the string conversions that follow may change it.
    const int error = errno;
    return Ru(what) + " " + Utf8To1251(path) + ": " + SystemErrorText(error);
}

bool IsWritableDir(const std::string& dir) {
    // Creating a file in a folder needs both write and search permission on it.
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

void MakeDirs(const std::string& dir) {
    // Tries each prefix that ends before a slash, then the whole path, and ignores failures such
    // as an existing folder; starting at 1 skips the empty prefix of an absolute path, so "/a/b"
    // tries "/a" and then "/a/b".
    for (std::size_t p = 1; p <= dir.size(); ++p)
        if (p == dir.size() || dir[p] == '/') ::mkdir(dir.substr(0, p).c_str(), 0755);
}

// The file a save of `path` writes: the end of its chain of symbolic links (a link saved to is kept and
// its target written; a dangling link's target is created), or `path` itself. Throws EZeltaError for a
// chain that never ends.
std::string SaveTarget(const std::string& path) {
    std::string target = path;
    // Each round follows one link; a name that is not a link, or does not exist, is returned,
    // which is how a dangling link's missing target comes back.
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        // After 40 links the chain is treated as endless and reported with the ELOOP reason.
        if (hops == 40) {
            errno = ELOOP;
            throw EZeltaError(SystemError("не удаётся сохранить файл", path));
        }
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        // A result that fills the whole buffer may have been cut short, so it is refused rather
        // than followed.
        if (n < 0 || static_cast<std::size_t>(n) >= link.size())
            throw EZeltaError(SystemError("не удаётся прочитать ссылку", target));
        link.resize(static_cast<std::size_t>(n));
        if (link.front() == '/') {
            target = link;
        } else {
            const std::size_t slash = target.rfind('/');
            // A relative link is resolved against the folder holding the link, not the working
            // folder: a link "a/b" that points to "c" becomes "a/c".
            target = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
    }
}

} // namespace

std::string SystemErrorText(int error) {
    switch (error) {
    case ENOENT:
        return Ru("нет такого файла или папки");
    case EACCES:
    case EPERM:
        return Ru("нет прав доступа");
    case ENOSPC:
        return Ru("нет места на диске");
    case EDQUOT:
        return Ru("исчерпана дисковая квота");
    case EROFS:
        return Ru("диск доступен только для чтения");
    case EISDIR:
        return Ru("это папка, а не файл");
    case ENOTDIR:
        return Ru("часть пути не является папкой");
    case ENAMETOOLONG:
        return Ru("слишком длинное имя файла");
    case EMFILE:
    case ENFILE:
        return Ru("открыто слишком много файлов");
    case EIO:
        return Ru("ошибка ввода-вывода");
    case EFBIG:
        return Ru("файл слишком велик");
    case ENOMEM:
        return Ru("недостаточно памяти");
    case EBUSY:
    case ETXTBSY:
        return Ru("файл занят");
    case ELOOP:
        return Ru("слишком много символических ссылок в пути");
    case EEXIST:
        return Ru("файл уже существует");
    case EXDEV:
        return Ru("файлы на разных дисках");
    case ENODEV:
    case ENXIO:
        return Ru("устройство недоступно");
    default:
        return Ru("системная ошибка ") + std::to_string(error);
    }
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw EZeltaError(SystemError("не удаётся открыть файл", path));
    }
    // Read straight into a buffer of the file's size; grow only if the file grows meanwhile (or has no
    // size, as a pipe).
    struct stat st;
    std::size_t expected =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
    if (expected > maxBytes) {
        ::close(fd);
        throw EZeltaError(Ru("файл слишком велик: ") + Utf8To1251(path));
    }
    // The spare byte lets the loop see end of file without a resize when the size was right: a
    // 10-byte file fills 10 of 11 bytes, then read returns 0.
    std::string data(expected + 1, '\0');
    std::size_t size = 0;
    while (true) {
        if (size == data.size()) {
            // The buffer grows to at most maxBytes+1, so filling that one extra byte is enough to
            // prove the file is too large.
            if (data.size() > maxBytes) {
                ::close(fd);
                throw EZeltaError(Ru("файл слишком велик: ") + Utf8To1251(path));
            }
            data.resize(std::min(maxBytes + 1, data.size() * 2 + 65536));
        }
        ssize_t got = ::read(fd, data.data() + size, data.size() - size);
        if (got < 0) {
            // A read interrupted by a signal is retried.
            if (errno == EINTR) continue;
            ::close(fd);
            throw EZeltaError(SystemError("не удаётся прочитать файл", path));
        }
        if (got == 0) break;
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    if (size > maxBytes) throw EZeltaError(Ru("файл слишком велик: ") + Utf8To1251(path));
    data.resize(size);
    return data;
}

bool FileExists(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to a file counts and a dangling link does not.
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    WriteFileAtomically(path, std::span<const std::string_view>(&bytes, 1));
}

void WriteFileAtomically(const std::string& requested, std::span<const std::string_view> pieces) {
    // A save through a link writes the linked file; a device, a pipe or a folder is never replaced.
    const std::string path = SaveTarget(requested);
    struct stat old;
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // A missing target is allowed and becomes a new file; an existing non-regular one is refused
    // before anything is created.
    if (exists && !S_ISREG(old.st_mode))
        throw EZeltaError(Ru("нельзя сохранить в ") + Utf8To1251(requested) +
                          Ru(": это не обычный файл (папка, устройство или канал)"));
    // The temporary sits in the target's folder so the final rename stays on one file system;
    // mkstemp fills the six X with a unique suffix, the pattern RemoveStaleTemporaries looks for.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) throw EZeltaError(SystemError("не удаётся создать временный файл рядом с", path));
    auto fail = [&](const char* what) {
        // The message is built before close and unlink so that errno still holds the write's
        // failure; the temporary is then removed, leaving only the old file.
        std::string message = SystemError(what, path);
        ::close(fd);
        ::unlink(tmp.c_str());
        throw EZeltaError(message);
    };
    for (std::string_view piece : pieces) {
        const char* p = piece.data();
        std::size_t left = piece.size();
        while (left > 0) {
            // write may accept only part of a piece, so the loop advances by what was taken until
            // the piece is done.
            ssize_t put = ::write(fd, p, left);
            if (put < 0) {
                if (errno == EINTR) continue;
                fail("не удаётся записать файл");
            }
            p += put;
            left -= static_cast<std::size_t>(put);
        }
    }
    // Keep the permissions of the file being replaced.
    ::fchmod(fd, exists ? old.st_mode & 07777 : 0644);
    // The data must reach the disk before the rename, or a crash just after it could leave the
    // name pointing at incomplete contents.
    if (::fsync(fd) != 0) fail("не удаётся записать на диск файл");
    if (::close(fd) != 0) {
        std::string message = SystemError("не удаётся закрыть файл", path);
        ::unlink(tmp.c_str());
        throw EZeltaError(message);
    }
    // rename replaces the target in one step, so a reader sees either the old file or the new one.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string message = SystemError("не удаётся заменить файл", path);
        ::unlink(tmp.c_str());
        throw EZeltaError(message);
    }
}

int RemoveStaleTemporaries(const std::string& path, int minAgeSeconds) {
    const std::size_t slash = path.rfind('/');
    // A file directly under the root keeps "/" as its folder, and a bare name uses the current
    // folder: "/x" gives "/" and "x" gives ".".
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        // The temporary name is the file's, ".tmp-" and six characters of mkstemp.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string full = dir + "/" + name;
        struct stat st;
        // lstat keeps links out, and files younger than minAgeSeconds are spared because they may
        // belong to a save in progress.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || now - st.st_mtime < minAgeSeconds)
            continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

TMappedFile::TMappedFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file leaves the object empty with Exists false; any other open failure throws.
        if (errno == ENOENT) return;
        throw EZeltaError(SystemError("не удаётся открыть файл", path));
    }
    exists_ = true;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EZeltaError(Ru("это не файл: ") + Utf8To1251(path));
    }
    size_ = static_cast<std::size_t>(st.st_size);
    // An empty file is not mapped, because mmap rejects a zero length, so Bytes stays an empty
    // view.
    if (size_ > 0) {
        // A private read-only mapping stays valid after the descriptor is closed below.
        data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data_ == MAP_FAILED) {
            data_ = nullptr;
            std::string message = SystemError("не удаётся прочитать файл", path);
            ::close(fd);
            throw EZeltaError(message);
        }
    }
    ::close(fd);
}

TMappedFile::~TMappedFile() {
    if (data_) ::munmap(data_, size_);
}

TMappedFile::TMappedFile(TMappedFile&& other) noexcept
    : data_(other.data_), size_(other.size_), exists_(other.exists_) {
    // The source keeps no mapping, so its destructor unmaps nothing; its exists_ is left as it
    // was.
    other.data_ = nullptr;
    other.size_ = 0;
}

TMappedFile& TMappedFile::operator=(TMappedFile&& other) noexcept {
    if (this != &other) {
        // The current mapping is released before the other one is taken over; a self-move changes
        // nothing.
        if (data_) ::munmap(data_, size_);
        data_ = other.data_;
        size_ = other.size_;
        exists_ = other.exists_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

std::string ProgramDir() {
    char buf[4096];
    // On Linux /proc/self/exe names the running executable; when it cannot be read, the working
    // folder "./" is used instead.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    std::string exe(buf, static_cast<std::size_t>(n));
    // Keeping everything up to the last slash keeps the trailing slash: "/opt/zc/bin/calc" gives
    // "/opt/zc/bin/".
    return exe.substr(0, exe.rfind('/') + 1);
}

std::string FindDataFile(const std::string& name) {
    if (const char* own = std::getenv("ZELTACALC_DATA_DIR"); own && *own)
        return std::string(own) + "/" + name;
    // A folder given in the environment is used without checking that the file is there; otherwise
    // the program's folder is tried before the installed one.
    const std::string beside = ProgramDir() + name;
    if (::access(beside.c_str(), F_OK) == 0) return beside;
    const std::string installed = std::string(ZC_DATA_DIR) + "/" + name;
    if (::access(installed.c_str(), F_OK) == 0) return installed;
    // When neither file exists, the path beside the program is returned, so a later open reports
    // that location.
    return beside;
}

std::string SettingsFilePath(const std::string& name) {
    // An explicit folder wins (tests, portable use).
    if (const char* own = std::getenv("ZELTACALC_SETTINGS_DIR"); own && *own) {
        MakeDirs(own);
        return std::string(own) + "/" + name;
    }
    const std::string dir = ProgramDir();
    // Settings stay beside the program whenever that folder may be written.
    if (IsWritableDir(dir)) return dir + name;
    // XDG_CONFIG_HOME counts only when it is absolute; after it come $HOME/.config and, last,
    // /tmp.
    std::string config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/')
        config = x;
    else if (const char* h = std::getenv("HOME"); h && *h)
        config = std::string(h) + "/.config";
    else
        config = "/tmp";
    const std::string folder = config + "/zeltacalc";
    // The folder is created on demand; a failure here shows up only when the file is written.
    MakeDirs(folder);
    return folder + "/" + name;
}

} // namespace zc
