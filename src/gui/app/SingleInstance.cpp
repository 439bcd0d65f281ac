#include "app/SingleInstance.h"

#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace zc {
namespace {

// An abstract socket (no file to leave behind, gone with the process) named after the user and the
// folder as the system resolves it, so two spellings of one folder are one name.
sockaddr_un AddressOf(const std::string& settingsFolder, socklen_t& length) {
    std::string folder = settingsFolder;
    if (char* real = ::realpath(settingsFolder.c_str(), nullptr)) {
        folder = real;
        std::free(real);
    }
    char name[80];
    std::snprintf(name, sizeof name, "zeltacalc-%u-%016zx", static_cast<unsigned>(::getuid()),
                  std::hash<std::string>{}(folder));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    address.sun_path[0] = '\0';
    std::strncpy(address.sun_path + 1, name, sizeof address.sun_path - 2);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + std::strlen(name));
    return address;
}

} // namespace

TSingleInstance::TSingleInstance(QObject* parent) : QObject(parent) {}

TSingleInstance::~TSingleInstance() {
    if (listener_ >= 0) ::close(listener_);
}

bool TSingleInstance::Claim(const std::string& settingsFolder) {
    socklen_t length = 0;
    const sockaddr_un address = AddressOf(settingsFolder, length);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return true; // no sockets at all: nothing to guard with, the start goes on
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        const bool taken = errno == EADDRINUSE;
        ::close(fd);
        return !taken;
    }
    if (::listen(fd, 8) != 0) {
        ::close(fd);
        return true;
    }
    listener_ = fd;
    notifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TSingleInstance::Accept);
    return true;
}

void TSingleInstance::Accept() {
    while (true) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        // A short message: the arguments, each ended by a zero byte. A caller that stalls is dropped.
        timeval wait{1, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::string message;
        char buffer[4096];
        while (message.size() < 65536) {
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            message.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(client);
        QStringList arguments;
        for (std::size_t start = 0; start < message.size();) {
            const std::size_t end = message.find('\0', start);
            if (end == std::string::npos) break;
            arguments << QString::fromUtf8(message.data() + start, static_cast<qsizetype>(end - start));
            start = end + 1;
        }
        emit Called(arguments);
    }
}

bool TSingleInstance::SendToRunning(const std::string& settingsFolder, const QStringList& arguments) {
    socklen_t length = 0;
    const sockaddr_un address = AddressOf(settingsFolder, length);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return false;
    }
    std::string message;
    for (const QString& a : arguments) message += a.toStdString() + '\0';
    const char* p = message.data();
    std::size_t left = message.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t put = ::write(fd, p, left);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            ok = false;
            break;
        }
        p += put;
        left -= static_cast<std::size_t>(put);
    }
    ::close(fd);
    return ok;
}

} // namespace zc
