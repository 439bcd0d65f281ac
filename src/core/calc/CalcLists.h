#pragma once
// The engine's names: variables (with the page's units and descriptions) and functions.
#include "common/ZtValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zc {

struct TZtVarInfo {
    TZtValue Value;
    std::string Name;              // as first written
    bool IsAssigned = false;       // stands on the left of ":=": an output
    void* OutputControl = nullptr; // the page's display of the value; the engine never reads it
    unsigned ListGeneration = 0;   // the list's generation this entry belongs to (internal)
};

struct TZtVarOtherInfo {
    std::string Name;
    std::string Measure;     // unit text typed by the user
    std::string Description; // shown as a hint
};

// Variables sorted by upper-case name (case-insensitive lookups), plus the page's per-variable
// units and descriptions in insertion order.
class TZtVarList {
public:
    TZtVarInfo& FindOrAdd(std::string_view name);
    TZtVarInfo* Find(std::string_view name) const;
    int Count() const { return static_cast<int>(live_.size()); }
    TZtVarInfo& Item(int i) const; // in name order
    void Clear();                  // variables only; units and descriptions stay
    void CopyValuesFrom(const TZtVarList& other);

    TZtVarOtherInfo& FindOrAddOther(std::string_view name);
    TZtVarOtherInfo* FindOther(std::string_view name) const;
    int OtherCount() const { return static_cast<int>(others_.size()); }
    TZtVarOtherInfo& OtherItem(int i) const { return *others_[i]; }
    void ClearOthers();

    // Changes whenever variables are removed, so cached references can be checked.
    unsigned Generation() const { return generation_; }
    // Changes when entries are freed: a reference kept from an earlier generation of the same epoch
    // still points to an entry of this list and may be brought back with Revive.
    unsigned Epoch() const { return epoch_; }
    // FindOrAdd for an entry this list handed out before, without looking its name up.
    TZtVarInfo& Revive(TZtVarInfo& entry, std::string_view name);

private:
    // Cleared entries stay allocated and come back to life when their name is added again, so a
    // recompute that rebuilds the same variables does not allocate them anew.
    std::vector<std::unique_ptr<TZtVarInfo>> items_; // every entry, live or not
    std::unordered_map<std::string, TZtVarInfo*> index_;
    std::vector<TZtVarInfo*> live_; // insertion order
    mutable std::vector<TZtVarInfo*> sorted_;
    mutable bool sortedValid_ = true;
    std::vector<std::unique_ptr<TZtVarOtherInfo>> others_;
    std::unordered_map<std::string, TZtVarOtherInfo*> otherIndex_;
    unsigned generation_ = 1;
    unsigned epoch_ = 0;
};

enum class TZtNodeClass : std::uint8_t { StdFunc, UserFunc };

// The built-in functions, in registration order.
enum class TZtBuiltIn : std::uint8_t {
    Cos,
    Sin,
    Tan,
    ArcCos,
    ArcSin,
    ArcTan,
    Ln,
    Lg,
    Log,
    Exp,
    Int,
    Frac,
    Round,
    Trunc,
    Abs,
    If,
    Len,
    Pos,
    Copy,
    Upper,
    None
};

struct TZtFuncInfo {
    std::uint8_t Kind = 0; // 0 built-in, 1 user function of the library, 2 shared function
    std::string SharedId;
    std::string Name;
    std::string Description;    // user function: the comment; built-in: a fixed text when no key
    std::string DescriptionKey; // built-in: the dictionary key of the description
    std::string Body;
    TZtNodeClass NodeClass = TZtNodeClass::StdFunc;
    std::vector<std::string> Params; // a leading "$" marks a string parameter
    bool IsCommon = false;
    bool ReturnsString = false;
    TZtBuiltIn BuiltIn = TZtBuiltIn::None; // which built-in a Kind 0 descriptor is
};

// The text shown for a function: the dictionary text of a built-in, the saved comment of a user one.
std::string FuncDescription(const TZtFuncInfo& info);
// Parameter names from "A;B;C".
std::vector<std::string> SplitParams(std::string_view params);

// Functions in registration order; names unique case-insensitively, the first registration wins.
// A function's name is not changed once it is in a list (remove it and add it anew).
class TZtFuncList {
public:
    TZtFuncList(); // with the built-in functions
    explicit TZtFuncList(bool withBuiltIns);
    TZtFuncList(const TZtFuncList&) = delete;
    TZtFuncList& operator=(const TZtFuncList&) = delete;

    bool Add(std::unique_ptr<TZtFuncInfo> info); // false (and discarded) when the name exists
    TZtFuncInfo* AddUser(std::string_view name);
    TZtFuncInfo* AddShared(std::string_view sharedId, std::string_view name);
    const TZtFuncInfo* Find(std::string_view name) const;
    TZtFuncInfo* FindUser(std::string_view name); // a user or shared function, never a built-in
    bool Remove(std::string_view name);           // built-ins cannot be removed
    int Count() const { return static_cast<int>(builtIns_.size() + users_.size()); }
    const TZtFuncInfo& Item(int i) const;
    void CopyUserFunctions(const TZtFuncList& from);
    // Makes the user functions of `from` visible here without copying them, for an engine that
    // lives only while `from` stays unchanged (a user function call).
    void LinkUserFunctions(const TZtFuncList& from) {
        linked_ = from.users_.empty() && from.linked_ ? from.linked_ : &from;
    }
    void ClearUserFunctions();

private:
    const TZtFuncInfo* FindOwnUser(std::string_view upperName) const;

    std::vector<const TZtFuncInfo*> builtIns_;
    std::vector<std::unique_ptr<TZtFuncInfo>> users_;
    std::unordered_map<std::string, TZtFuncInfo*> userIndex_; // by upper-case name
    const TZtFuncList* linked_ = nullptr;
};

// The twenty built-in functions, in registration order.
const std::vector<TZtFuncInfo>& BuiltInFunctions();
// The built-in of this name (any case), or null.
const TZtFuncInfo* FindBuiltIn(std::string_view name);

} // namespace zc
