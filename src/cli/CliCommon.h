#pragma once
// Shared pieces of the zcalc commands: UTF-8 input and output, usage errors, the locale's separator.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zc {
class TPageModel;
struct TPageInfo;
} // namespace zc

namespace zc::cli {

// A command line that cannot be understood: exit status 2.
class EUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes code page 1251 text to standard output or error as UTF-8.
void Out(std::string_view cp1251);
void Err(std::string_view cp1251);
// Writes UTF-8 text to standard output as it is.
void OutUtf8(std::string_view utf8);
// True when the bytes are UTF-8 throughout.
bool IsUtf8(std::string_view bytes);
// Reads a file (or standard input for "-") as bytes; throws EZeltaError when it cannot.
std::string ReadInput(const std::string& path);
// A text file's bytes as code page 1251: UTF-8 (a leading byte-order mark dropped), or, when the bytes
// are not UTF-8 at all, code page 1251 as the program's own files are.
std::string DocumentText(std::string_view bytes);
// Splits text into lines as an editor does: "\n" or "\r\n" ends a line, a final line end adds none.
std::vector<std::string> SplitLines(std::string_view text);
// The decimal separator of the user's locale ("." when it cannot be told).
char LocaleDecimalSeparator();

int RunEval(const std::vector<std::string>& args);
int RunSet(const std::vector<std::string>& args);
int RunDict(const std::vector<std::string>& args);
int RunPack(const std::vector<std::string>& args);
int RunDump(const std::vector<std::string>& args);
int RunConvert(const std::vector<std::string>& args);
int RunRun(const std::vector<std::string>& args);
int RunMolWeight(const std::vector<std::string>& args);
// zcalc run's steps and printout on a page already made (usage errors told, status 2).
int RunPageArgs(const TPageInfo& tool, TPageModel& page, const std::vector<std::string>& args);

} // namespace zc::cli
