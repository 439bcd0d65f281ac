/*
 * Keeps one process-wide log writer behind an atomic pointer, which TScopedLog swaps and restores,
 * so Log() always reaches the current writer. Each TLogWriter method takes the writer's own mutex,
 * and Write opens, appends to and closes the file for every line.
 */
#include "common/Log.h"

#include <atomic>
#include <cstdio>

namespace zc {
namespace {
TLogWriter gDefaultLog;
std::atomic<TLogWriter*> gLog{&gDefaultLog};
} // namespace

TLogWriter& Log() {
    return *gLog.load();
}
TScopedLog::TScopedLog(TLogWriter& writer) : saved_(gLog.exchange(&writer)) {}
TScopedLog::~TScopedLog() {
    gLog.store(saved_);
}

void TLogWriter::SetFileName(std::string fileName) {
    std::lock_guard<std::mutex> g(lock_);
    fileName_ = std::move(fileName);
}

std::string TLogWriter::FileName() const {
    std::lock_guard<std::mutex> g(lock_);
    return fileName_;
}

int TLogWriter::Indent() const {
    std::lock_guard<std::mutex> g(lock_);
    return indent_;
}

std::string TLogWriter::FormatLine(int indent, std::string_view message) {
    const std::size_t room = MaxLineBytes - 2;
    // The indent is clamped to between 0 and room, and the message is cut to what remains, so a
    // line never exceeds MaxLineBytes: an indent of 4 leaves 994 bytes for the message.
    std::string line(std::min<std::size_t>(static_cast<std::size_t>(std::max(indent, 0)), room), ' ');
    line.append(message.substr(0, room - line.size()));
    line += "\r\n";
    return line;
}

void TLogWriter::Write(std::string_view message) {
    std::lock_guard<std::mutex> g(lock_);
    if (fileName_.empty()) return;
    std::string line = FormatLine(indent_, message);
    // A file that cannot be opened drops the line silently.
    if (std::FILE* f = std::fopen(fileName_.c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    }
}

void TLogWriter::IncIndent() {
    std::lock_guard<std::mutex> g(lock_);
    indent_ += 2;
}

void TLogWriter::DecIndent() {
    std::lock_guard<std::mutex> g(lock_);
    if (indent_ >= 2) indent_ -= 2;
}

bool TLogWriter::Enabled() const {
    std::lock_guard<std::mutex> g(lock_);
    return !fileName_.empty();
}

void TLogWriter::Enter(std::string_view message) {
    // The message is written at the old depth; the indent grows only for the lines after it.
    Write(message);
    std::lock_guard<std::mutex> g(lock_);
    indent_ += 2;
}

void TLogWriter::Leave(std::string_view message) {
    {
        std::lock_guard<std::mutex> g(lock_);
        // Unindenting first puts the closing message at the same depth as its Enter message, and
        // the indent never goes below 0.
        if (indent_ >= 2) indent_ -= 2;
    }
    Write(message);
}

} // namespace zc
