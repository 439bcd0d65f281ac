#pragma once
// Writes one file on a thread of its own, so that a slow disk never holds up typing. The newest bytes
// posted win: bytes not yet written when newer ones arrive are dropped. Every write goes through
// WriteFileAtomically, so the file on disk is always one whole version.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zc {

class TBackgroundWriter {
public:
    explicit TBackgroundWriter(std::string path);
    // Writes what is still pending, then stops.
    ~TBackgroundWriter();
    TBackgroundWriter(const TBackgroundWriter&) = delete;
    TBackgroundWriter& operator=(const TBackgroundWriter&) = delete;

    const std::string& Path() const { return path_; }
    void Post(std::string bytes);
    // Waits until everything posted is written; the error of the last write, empty when it succeeded.
    std::string Flush();
    // Counts the writes that failed; the message of the newest failure.
    int Failures() const;
    std::string LastError() const;

private:
    void Run();

    const std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<std::string> pending_;
    bool writing_ = false;
    bool stop_ = false;
    int failures_ = 0;
    std::string lastError_;
    std::thread thread_;
};

} // namespace zc
