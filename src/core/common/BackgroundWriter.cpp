/*
 * Writes one file on a worker thread and keeps only the newest posted bytes. Post replaces any
 * bytes not yet taken. Run takes them under the mutex and writes with the lock released, and Flush
 * waits on done_ until nothing is pending or being written.
 */
#include "common/BackgroundWriter.h"

#include "common/Errors.h"
#include "common/Files.h"

namespace zc {

TBackgroundWriter::TBackgroundWriter(std::string path) : path_(std::move(path)) {
    thread_ = std::thread([this] { Run(); });
}

// Run returns only when nothing is pending, so bytes posted before destruction are still written
// before the join.
TBackgroundWriter::~TBackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void TBackgroundWriter::Post(std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(bytes);
    }
    wake_.notify_all();
}

std::string TBackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !pending_ && !writing_; });
    return lastError_;
}

int TBackgroundWriter::Failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

std::string TBackgroundWriter::LastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

void TBackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || pending_; });
        if (!pending_) return; // stopped with nothing left to write
        std::string bytes = std::move(*pending_);
        // Clearing pending_ lets Post queue newer bytes while this write runs.
        pending_.reset();
        writing_ = true;
        lock.unlock();
        std::string error;
        try {
            WriteFileAtomically(path_, bytes);
        } catch (const EZeltaError& e) {
            error = e.what();
        }
        lock.lock();
        writing_ = false;
        // Only EZeltaError is caught. A successful write clears lastError_, while failures_ keeps
        // the running count.
        lastError_ = error;
        if (!error.empty()) ++failures_;
        done_.notify_all();
    }
}

} // namespace zc
