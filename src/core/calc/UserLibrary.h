#pragma once
// The user function library z_calc.fns: a tagged stream with two-byte keys whose top level holds one
// record per library function (keys 1, 2, 3, … in list order) with the name (10), the body (11), the
// description (12) and the parameters (13: a list of strings, each under key 2).
#include "calc/CalcLists.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zc {

struct TZtLibraryLoad {
    bool Found = true;                 // false: the file does not exist (nothing was read)
    int Loaded = 0;                    // functions added to the list
    std::vector<std::string> Problems; // what could not be read, one line each, in Russian

    bool Damaged() const { return !Problems.empty(); }
    // The message for a library that was not read whole; empty when it was.
    std::string ReportText(std::string_view fileName) const;
};

// Adds the library functions of `bytes` to `list` as Kind 1 functions, in file order. Damaged data
// adds every function that can be read whole and names the rest in the result; a function whose name
// is already in the list (a built-in or an earlier function) is left out and named too.
TZtLibraryLoad LoadUserFunctions(TZtFuncList& list, std::string_view bytes);
// The library bytes of the list's Kind 1 functions, in list order.
std::string SaveUserFunctions(const TZtFuncList& list);

// z_calc.fns in the program's settings folder.
std::string DefaultLibraryPath();

// The library file of one list: loaded once, rewritten whole on every change.
class TZtUserLibrary {
public:
    explicit TZtUserLibrary(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }
    std::string BackupPath() const { return path_ + ".bak"; }

    // Adds the file's functions to `list`. A missing file adds nothing; a file that exists but cannot
    // be read (no permission, a folder, too large) throws EZeltaError, and is then never rewritten.
    TZtLibraryLoad Load(TZtFuncList& list);
    // Rewrites the file safely from the list's library functions. When the file was damaged at its
    // load, the first rewrite keeps that original as BackupPath() beforehand, so nothing that could
    // not be read is lost. Throws EZeltaError (the file is then unchanged), also for a file that
    // could not be read at its load. Functions another copy of the program wrote to the file since it
    // was read are kept: they join `list` before it is written.
    void Save(TZtFuncList& list);
    // A function deleted from the list: a copy of it still in the file is not brought back.
    void NoteDeleted(std::string_view name);

private:
    std::string path_;
    std::optional<std::string> damagedOriginal_; // kept until the first rewrite
    std::string unreadable_; // why the file could not be read at its load; it is left as it is
    std::unordered_set<std::string> deleted_; // upper-case names deleted from the list

    void MergeOthers(TZtFuncList& list) const;
};

} // namespace zc
