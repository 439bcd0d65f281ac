#pragma once
// The program's log: lines of indentation (two spaces per open section), message and CR LF appended
// to a file under a lock. Silent while no file name is set.
#include <mutex>
#include <string>
#include <string_view>

namespace zc {

class TLogWriter {
public:
    static constexpr std::size_t MaxLineBytes = 1000; // indent, message and line end together

    void SetFileName(std::string fileName);
    std::string FileName() const;
    void Write(std::string_view message);
    void Enter(std::string_view message); // writes the message, then indents
    void Leave(std::string_view message); // unindents, then writes the message
    int Indent() const;
    void IncIndent(); // two more spaces for the lines that follow
    void DecIndent();
    bool Enabled() const; // a file name is set: callers may skip building messages otherwise
    // The line as it is written: indent, message cut to fit, CR LF.
    static std::string FormatLine(int indent, std::string_view message);

private:
    mutable std::mutex lock_;
    std::string fileName_;
    int indent_ = 0;
};

// The process-wide log; a test may install its own writer for the lifetime of a scope.
TLogWriter& Log();
class TScopedLog {
public:
    explicit TScopedLog(TLogWriter& writer);
    ~TScopedLog();
    TScopedLog(const TScopedLog&) = delete;
    TScopedLog& operator=(const TScopedLog&) = delete;

private:
    TLogWriter* saved_;
};

// Writes "message" on entry and leaves the section on exit.
class TLogSection {
public:
    explicit TLogSection(std::string message) : message_(std::move(message)) { Log().Enter(message_); }
    ~TLogSection() { Log().Leave(message_); }
    TLogSection(const TLogSection&) = delete;
    TLogSection& operator=(const TLogSection&) = delete;

private:
    std::string message_;
};

} // namespace zc
