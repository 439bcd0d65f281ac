#include "app/SessionEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace zc {
namespace {

int gSignalPipe[2] = {-1, -1};
std::function<void()> gSaveAtExit;

void OnSignal(int) {
    const int saved = errno; // the interrupted code may be about to read it
    const char byte = 1;
    // Only what is safe in a signal handler: one write; a full pipe already has a quit pending.
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

void RunSaveAtExit() {
    std::function<void()> save = std::move(gSaveAtExit);
    gSaveAtExit = nullptr;
    if (save) save();
}

} // namespace

void QuitOnTerminationSignals(std::function<void()> quit) {
    if (gSignalPipe[0] >= 0) return;
    if (::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [quit = std::move(quit)] {
        char buffer[16];
        while (::read(gSignalPipe[0], buffer, sizeof buffer) > 0) {
        }
        quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
}

void SaveAtExit(std::function<void()> save) {
    static const bool registered = std::atexit(RunSaveAtExit) == 0;
    (void)registered;
    gSaveAtExit = std::move(save);
}

void DisarmSaveAtExit() {
    gSaveAtExit = nullptr;
}

} // namespace zc
