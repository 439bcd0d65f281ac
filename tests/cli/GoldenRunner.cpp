// zc_golden: runs the cases of golden files through zcalc and reports every case that gives other
// output, errors or exit status than its file expects, with a diff. With --update (or ZC_GOLDEN_UPDATE=1
// in the environment) it writes what the cases gave into their files instead, for review.
//
//   zc_golden [--zcalc PROGRAM] [--update] [--case NAME] FILE.golden...
#include "GoldenFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace zc::golden;
namespace fs = std::filesystem;

constexpr std::string_view kGoldenDir = "@GOLDEN@";

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

std::string ReadFd(int fd) {
    std::string bytes;
    char buf[65536];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error(std::string("read: ") + std::strerror(errno));
        bytes.append(buf, static_cast<size_t>(n));
    }
    return bytes;
}

// An unnamed temporary file, already removed from its folder.
int TempFd() {
    FILE* f = std::tmpfile();
    if (!f) throw std::runtime_error(std::string("tmpfile: ") + std::strerror(errno));
    const int fd = ::dup(::fileno(f));
    std::fclose(f);
    return fd;
}

struct TRun {
    TOutcome outcome;
    int signal = 0; // the signal that ended zcalc, if one did
};

// Runs the program with the input on its standard input; the outputs go through files, so no pipe
// can fill up while the other is waited on.
TRun Run(const std::string& program, const std::vector<std::string>& args, const std::string& input) {
    const int in = TempFd(), out = TempFd(), err = TempFd();
    if (::write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("cannot write the case's input");
    ::lseek(in, 0, SEEK_SET);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(program.c_str(), argv.data());
        const std::string message = "cannot start " + program + ": " + std::strerror(errno) + "\n";
        [[maybe_unused]] ssize_t n = ::write(2, message.data(), message.size());
        ::_exit(127);
    }
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0)
        if (errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    TRun run;
    run.outcome.out = ReadFd(out);
    run.outcome.err = ReadFd(err);
    if (WIFEXITED(wstatus))
        run.outcome.status = WEXITSTATUS(wstatus);
    else
        run.signal = WTERMSIG(wstatus);
    ::close(in);
    ::close(out);
    ::close(err);
    return run;
}

// The lines of a unified diff of two texts as the golden file shows them ("- " expected, "+ " got),
// with three lines of context round each change.
std::vector<std::string> Diff(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> a = RenderBlock(expected), b = RenderBlock(actual);
    const size_t n = a.size(), m = b.size();
    std::vector<std::string> script; // every line of both, marked
    if (n * m > 4'000'000) {
        for (const std::string& line : a) script.push_back("- " + line);
        for (const std::string& line : b) script.push_back("+ " + line);
    } else {
        // Longest common subsequence, from the ends, so the walk below goes forwards.
        std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        size_t i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && a[i] == b[j]) {
                script.push_back("  " + a[i++]);
                ++j;
            } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
                script.push_back("- " + a[i++]);
            } else {
                script.push_back("+ " + b[j++]);
            }
        }
    }
    std::vector<bool> shown(script.size(), false);
    for (size_t k = 0; k < script.size(); ++k) {
        if (script[k][0] == ' ') continue;
        for (size_t c = (k >= 3 ? k - 3 : 0); c < std::min(script.size(), k + 4); ++c) shown[c] = true;
    }
    std::vector<std::string> lines;
    for (size_t k = 0; k < script.size(); ++k) {
        if (shown[k])
            lines.push_back(script[k]);
        else if (k == 0 || shown[k - 1])
            lines.push_back("  ...");
    }
    return lines;
}

void Report(std::ostream& os, const char* what, const std::string& expected, const std::string& actual) {
    if (expected == actual) return;
    os << "  " << what << " (- expected, + got):\n";
    for (const std::string& line : Diff(expected, actual)) os << "    " << line << "\n";
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes the new expectations of the cases into their file. Cases of one file may be updated by
// several runners at once (ctest -j), so the folder is locked while the file is read and replaced.
void WriteOutcomes(const fs::path& path, const std::map<std::string, TOutcome>& outcomes) {
    const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0 || ::flock(dir, LOCK_EX) != 0)
        throw std::runtime_error("cannot lock " + path.parent_path().string());
    const std::string old = ReadFile(path);
    const std::string text = UpdateGolden(old, outcomes);
    if (text != old) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        std::string temp = path.string() + ".XXXXXX";
        const int fd = ::mkstemp(temp.data());
        const bool written = fd >= 0 &&
                             ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                             ::fchmod(fd, st.st_mode & 07777) == 0 && ::close(fd) == 0;
        if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
            ::unlink(temp.c_str());
            throw std::runtime_error("cannot write " + path.string());
        }
    }
    ::close(dir);
}

struct TOptions {
    std::string zcalc = ZC_ZCALC;
    bool update = false;
    std::string only;
    std::vector<fs::path> files;
};

// Runs the cases of one file; returns how many failed.
int RunFile(const TOptions& options, const fs::path& path) {
    const std::string shown = path.string();
    std::vector<TCase> cases;
    try {
        cases = ParseGolden(ReadFile(path));
    } catch (const EGoldenFormat& e) {
        throw std::runtime_error(shown + ": " + e.what());
    }
    const std::string dir = fs::absolute(path).lexically_normal().parent_path().string();
    int failed = 0, run = 0;
    std::map<std::string, TOutcome> updates;
    for (const TCase& c : cases) {
        if (!options.only.empty() && c.name != options.only) continue;
        ++run;
        std::vector<std::string> args;
        for (const std::string& a : c.args) args.push_back(ReplaceAll(a, kGoldenDir, dir));
        const TRun got = Run(options.zcalc, args, c.input);
        TOutcome expected = c.expected;
        expected.out = ReplaceAll(expected.out, kGoldenDir, dir);
        expected.err = ReplaceAll(expected.err, kGoldenDir, dir);
        if (got.signal == 0 && got.outcome == expected) continue;
        // What the case gave, as its file would say it.
        TOutcome actual = got.outcome;
        actual.out = ReplaceAll(actual.out, dir, kGoldenDir);
        actual.err = ReplaceAll(actual.err, dir, kGoldenDir);
        if (options.update && got.signal == 0) {
            updates[c.name] = actual;
            std::cout << shown << ":" << c.line << ": updated " << c.name << "\n";
            continue;
        }
        ++failed;
        std::cout << shown << ":" << c.line << ": FAIL " << c.name << "\n";
        Report(std::cout, "standard output", c.expected.out, actual.out);
        Report(std::cout, "standard error", c.expected.err, actual.err);
        if (got.signal != 0)
            std::cout << "  zcalc was killed by signal " << got.signal << "\n";
        else if (expected.status != actual.status)
            std::cout << "  exit status: expected " << expected.status << ", got " << actual.status << "\n";
    }
    if (!options.only.empty() && run == 0)
        throw std::runtime_error(shown + ": no case named " + options.only);
    if (!updates.empty()) WriteOutcomes(path, updates);
    if (failed != 0) std::cout << shown << ": " << failed << " of " << run << " cases failed\n";
    return failed;
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (const char* u = std::getenv("ZC_GOLDEN_UPDATE"); u && *u && std::string(u) != "0")
        options.update = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--update") {
            options.update = true;
        } else if (arg == "--zcalc" && i + 1 < argc) {
            options.zcalc = argv[++i];
        } else if (arg == "--case" && i + 1 < argc) {
            options.only = argv[++i];
        } else if (arg.starts_with("-")) {
            std::cerr << "usage: zc_golden [--zcalc PROGRAM] [--update] [--case NAME] FILE.golden...\n";
            return 2;
        } else {
            options.files.emplace_back(arg);
        }
    }
    if (options.files.empty()) {
        std::cerr << "zc_golden: no golden file given\n";
        return 2;
    }
    int failed = 0;
    try {
        for (const fs::path& file : options.files) failed += RunFile(options, file);
    } catch (const std::exception& e) {
        std::cerr << "zc_golden: " << e.what() << "\n";
        return 2;
    }
    return failed == 0 ? 0 : 1;
}
