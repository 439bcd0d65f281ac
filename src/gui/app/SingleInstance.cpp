#include "app/SingleInstance.h"

#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>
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
    holds_ = true;
    notifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TSingleInstance::Accept);
    return true;
}

void TSingleInstance::Accept() {
    while (true) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) return;
        // Only this user's own starts are heard.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
            ::close(client);
            continue;
        }
        // A short message: the arguments, each ended by a zero byte, within one second in all; a
        // caller that stalls is dropped, so the window never waits on it.
        std::string message;
        char buffer[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        bool whole = false;
        while (message.size() < 65536) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got == 0) whole = true;
            if (got <= 0) break;
            message.append(buffer, static_cast<std::size_t>(got));
        }
        // The caller is told it was heard, so it ends; one that hears nothing starts a copy of its own.
        if (whole) {
            const char ack = 1;
            [[maybe_unused]] const ssize_t n = ::write(client, &ack, 1);
        }
        ::close(client);
        if (!whole) continue;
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
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // Everything within two seconds: a copy that is hung must not hang this start too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    auto wait = [&](short events) {
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd, events, 0};
            const int r = ::poll(&p, 1, static_cast<int>(left.count()));
            if (r > 0) return true;
            if (r == 0 || errno != EINTR) return false;
        }
    };
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 ||
              ((errno == EAGAIN || errno == EINPROGRESS) && wait(POLLOUT));
    std::string message;
    for (const QString& a : arguments) message += a.toStdString() + '\0';
    const char* p = message.data();
    std::size_t left = message.size();
    while (ok && left > 0) {
        const ssize_t put = ::send(fd, p, left, MSG_NOSIGNAL);
        if (put < 0 && (errno == EINTR || errno == EAGAIN)) {
            ok = errno == EINTR || wait(POLLOUT);
            continue;
        }
        if (put <= 0) {
            ok = false;
            break;
        }
        p += put;
        left -= static_cast<std::size_t>(put);
    }
    // The running copy answers once it has the whole message.
    char ack = 0;
    ok = ok && ::shutdown(fd, SHUT_WR) == 0 && wait(POLLIN) && ::read(fd, &ack, 1) == 1 && ack == 1;
    ::close(fd);
    return ok;
}

} // namespace zc
