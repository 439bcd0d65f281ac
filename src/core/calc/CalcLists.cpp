/*
 * Keeps the engine's name tables, all of them keyed by the upper-cased name. Variable entries are
 * owned by the list and are never freed by an ordinary Clear: Clear only advances a generation,
 * and FindOrAdd brings the old object back, reset, when its name returns. Item sorts the live
 * entries lazily. The units and descriptions sit in a separate table that Clear leaves alone. A
 * function list combines the static built-in table, its own user functions and an optional linked
 * list that is searched after its own.
 */
#include "calc/CalcLists.h"

#include "common/MultiLang.h"
#include "common/Text1251.h"

#include <algorithm>

namespace zc {

// A name already indexed goes through Revive. A live entry keeps the spelling it was first written
// with, while a stale one takes the new spelling. Only a new name allocates an entry.
TZtVarInfo& TZtVarList::FindOrAdd(std::string_view name) {
    std::string key = UpperCase1251(name);
    auto it = index_.find(key);
    TZtVarInfo* p;
    if (it != index_.end()) {
        return Revive(*it->second, name);
    } else {
        auto info = std::make_unique<TZtVarInfo>();
        info->Name = std::string(name);
        p = info.get();
        items_.push_back(std::move(info));
        index_.emplace(std::move(key), p);
    }
    p->ListGeneration = generation_;
    live_.push_back(p);
    sortedValid_ = false;
    return *p;
}

// An entry of the current generation is returned unchanged. A stale one has every field reset
// (value, IsAssigned, OutputControl) and rejoins the live list. The entry must belong to this list
// in the current epoch.
TZtVarInfo& TZtVarList::Revive(TZtVarInfo& entry, std::string_view name) {
    if (entry.ListGeneration == generation_) return entry;
    entry = TZtVarInfo{};
    entry.Name = std::string(name);
    entry.ListGeneration = generation_;
    live_.push_back(&entry);
    sortedValid_ = false;
    return entry;
}

// Entries left over from earlier generations are invisible here, though they stay indexed.
TZtVarInfo* TZtVarList::Find(std::string_view name) const {
    auto it = index_.find(UpperCase1251(name));
    return it == index_.end() || it->second->ListGeneration != generation_ ? nullptr : it->second;
}

// The sorted copy is rebuilt only after the live set has changed. i must lie in 0..Count()-1; it
// is not checked.
TZtVarInfo& TZtVarList::Item(int i) const {
    if (!sortedValid_) {
        sorted_ = live_;
        // Upper-cased bytes, then byte order; equal upper-case names cannot occur.
        std::sort(sorted_.begin(), sorted_.end(), [](const TZtVarInfo* a, const TZtVarInfo* b) {
            return CompareText1251(a->Name, b->Name) < 0;
        });
        sortedValid_ = true;
    }
    return *sorted_[i];
}

// Entries are freed only when the total outgrows the last generation's live count. Example: 10
// live and 300 total gives 300 > 4·10+256 = 296, so everything is dropped.
void TZtVarList::Clear() {
    // Keep the entries for reuse unless most of them have gone unused for a while.
    if (items_.size() > 4 * live_.size() + 256) {
        items_.clear();
        index_.clear();
        // A new epoch tells holders of old references that Revive may no longer be used with them.
        ++epoch_;
    }
    live_.clear();
    sorted_.clear();
    // An empty live list needs no sort.
    sortedValid_ = true;
    // Advancing the generation makes every entry stale for Find in a single step.
    ++generation_;
}

// Only names live in both lists receive a value; names found only in `other` are not created.
void TZtVarList::CopyValuesFrom(const TZtVarList& other) {
    for (const TZtVarInfo* v : other.live_)
        if (TZtVarInfo* mine = Find(v->Name)) mine->Value = v->Value;
}

// The first spelling is kept; these records survive Clear and end only with ClearOthers.
TZtVarOtherInfo& TZtVarList::FindOrAddOther(std::string_view name) {
    std::string key = UpperCase1251(name);
    auto it = otherIndex_.find(key);
    if (it != otherIndex_.end()) return *it->second;
    auto info = std::make_unique<TZtVarOtherInfo>();
    info->Name = std::string(name);
    TZtVarOtherInfo* p = info.get();
    others_.push_back(std::move(info));
    otherIndex_.emplace(std::move(key), p);
    return *p;
}

TZtVarOtherInfo* TZtVarList::FindOther(std::string_view name) const {
    auto it = otherIndex_.find(UpperCase1251(name));
    return it == otherIndex_.end() ? nullptr : it->second;
}

void TZtVarList::ClearOthers() {
    others_.clear();
    otherIndex_.clear();
}

// Every ";" separates a name, so empty names survive. Example: "N;X" gives {"N","X"}, "A;;B" gives
// three names with an empty middle one, and "" gives none.
std::vector<std::string> SplitParams(std::string_view params) {
    std::vector<std::string> out;
    if (params.empty()) return out;
    std::size_t start = 0;
    while (true) {
        std::size_t p = params.find(';', start);
        out.emplace_back(
            params.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

const std::vector<TZtFuncInfo>& BuiltInFunctions() {
    // Built once on the first call; static local initialisation runs only once.
    static const std::vector<TZtFuncInfo> table = [] {
        struct TDef {
            const char* name;
            const char* params;
            const char* key;
            const char* fixedText; // UTF-8
            bool returnsString;
        };
        const TDef defs[] = {
            {"COS", "X", "dzsKosinus", nullptr, false},
            {"SIN", "X", "dzsSinus", nullptr, false},
            {"TAN", "X", "dzsTangens", nullptr, false},
            {"ARCCOS", "X", "dzsObratnii_kosinu", nullptr, false},
            {"ARCSIN", "X", "dzsObratnii_sinus", nullptr, false},
            {"ARCTAN", "X", "dzsObratnii_tangen", nullptr, false},
            {"LN", "X", "dzsVichislenie_nat", nullptr, false},
            {"LG", "X", "dzsVichislenie_des", nullptr, false},
            {"LOG", "N;X", "dzsVichislenie_log", nullptr, false},
            {"EXP", "X", "dzsEksponenta", nullptr, false},
            {"INT", "X", "dzsCelaja_chast", nullptr, false},
            {"FRAC", "X", "dzsDrobnaja_chast", nullptr, false},
            {"ROUND", "X;DIG", "dzsOkruglenie", nullptr, false},
            {"TRUNC", "X", "dzsOtbros_drobnoi_", nullptr, false},
            {"ABS", "X", "dzsModul_chisla", nullptr, false},
            {"IF", "EXPR;V1;V2", "dzsEsli_EXPR_ne_ra", nullptr, false},
            {"LEN", "$STR", nullptr, "Длина строки", false},
            {"POS", "$SUBSTR;$STR", nullptr, "Позиция подстроки в строке. Если не найдено, то 0", false},
            {"COPY", "$STR;POS;LEN", nullptr, "Выделить подстроку с символа POS длиной LEN", true},
            {"UPPER", "$STR", nullptr, "Привести символы строки к верхнему регистру", true},
        };
        std::vector<TZtFuncInfo> t;
        for (const auto& d : defs) {
            TZtFuncInfo f;
            f.Kind = 0;
            f.Name = d.name;
            f.Params = SplitParams(d.params);
            if (d.key) f.DescriptionKey = d.key;
            if (d.fixedText) f.Description = Ru(d.fixedText);
            f.ReturnsString = d.returnsString;
            f.NodeClass = TZtNodeClass::StdFunc;
            // The descriptor's BuiltIn is its table position, so the order of defs must follow
            // TZtBuiltIn (COS is 0 and Cos, UPPER is 19 and Upper).
            f.BuiltIn = static_cast<TZtBuiltIn>(t.size());
            t.push_back(std::move(f));
        }
        return t;
    }();
    return table;
}

const TZtFuncInfo* FindBuiltIn(std::string_view name) {
    // Keys are the table's names, which are already upper case, so queries are upper-cased before
    // lookup.
    static const std::unordered_map<std::string, const TZtFuncInfo*> index = [] {
        std::unordered_map<std::string, const TZtFuncInfo*> m;
        for (const auto& f : BuiltInFunctions()) m.emplace(f.Name, &f);
        return m;
    }();
    // Skips the upper-casing for names too long to match.
    if (name.size() > 6) return nullptr; // no built-in name is longer
    auto it = index.find(UpperCase1251(name));
    return it == index.end() ? nullptr : it->second;
}

std::string FuncDescription(const TZtFuncInfo& info) {
    // Only a built-in with a dictionary key is translated; every other function shows its stored
    // text.
    if (info.Kind == 0 && !info.DescriptionKey.empty()) return TextByKey(info.DescriptionKey);
    return info.Description;
}

TZtFuncList::TZtFuncList() : TZtFuncList(true) {}

// A list made without built-ins neither finds nor counts them.
TZtFuncList::TZtFuncList(bool withBuiltIns) {
    if (withBuiltIns)
        for (const auto& f : BuiltInFunctions()) builtIns_.push_back(&f);
}

// The name must be new across built-ins, own user functions and linked lists alike; a rejected
// descriptor is destroyed with its unique_ptr. Kind 0 maps to StdFunc and any other kind to
// UserFunc.
bool TZtFuncList::Add(std::unique_ptr<TZtFuncInfo> info) {
    if (!info || Find(info->Name)) return false;
    info->NodeClass = info->Kind == 0 ? TZtNodeClass::StdFunc : TZtNodeClass::UserFunc;
    userIndex_.emplace(UpperCase1251(info->Name), info.get());
    users_.push_back(std::move(info));
    return true;
}

TZtFuncInfo* TZtFuncList::AddUser(std::string_view name) {
    auto f = std::make_unique<TZtFuncInfo>();
    f->Kind = 1;
    f->Name = std::string(name);
    TZtFuncInfo* p = f.get();
    return Add(std::move(f)) ? p : nullptr;
}

TZtFuncInfo* TZtFuncList::AddShared(std::string_view sharedId, std::string_view name) {
    auto f = std::make_unique<TZtFuncInfo>();
    f->Kind = 2;
    f->SharedId = std::string(sharedId);
    f->Name = std::string(name);
    TZtFuncInfo* p = f.get();
    return Add(std::move(f)) ? p : nullptr;
}

// upperName must already be upper-cased; an empty list skips the key copy.
const TZtFuncInfo* TZtFuncList::FindOwnUser(std::string_view upperName) const {
    if (users_.empty()) return nullptr;
    auto it = userIndex_.find(std::string(upperName));
    return it == userIndex_.end() ? nullptr : it->second;
}

// Built-ins are searched first, so Add refuses a user function named like one (e.g. SIN). Then
// come this list's user functions, then each linked list in turn.
const TZtFuncInfo* TZtFuncList::Find(std::string_view name) const {
    if (!builtIns_.empty())
        if (const TZtFuncInfo* b = FindBuiltIn(name)) return b;
    if (users_.empty() && !linked_) return nullptr;
    const std::string up = UpperCase1251(name);
    for (const TZtFuncList* list = this; list; list = list->linked_)
        if (const TZtFuncInfo* f = list->FindOwnUser(up)) return f;
    return nullptr;
}

// Searches only this list's own user functions, not the linked ones.
TZtFuncInfo* TZtFuncList::FindUser(std::string_view name) {
    return const_cast<TZtFuncInfo*>(FindOwnUser(UpperCase1251(name)));
}

// A linear scan on upper-cased names keeps the vector and the index in step; built-ins never sit
// in users_, so they give false.
bool TZtFuncList::Remove(std::string_view name) {
    const std::string up = UpperCase1251(name);
    for (auto it = users_.begin(); it != users_.end(); ++it)
        if (UpperCase1251((*it)->Name) == up) {
            userIndex_.erase(up);
            users_.erase(it);
            return true;
        }
    return false;
}

// Built-ins come first, then user functions in registration order; i is not range-checked.
const TZtFuncInfo& TZtFuncList::Item(int i) const {
    if (i < static_cast<int>(builtIns_.size())) return *builtIns_[i];
    return *users_[i - builtIns_.size()];
}

// Names already present here are skipped, because Add refuses them.
void TZtFuncList::CopyUserFunctions(const TZtFuncList& from) {
    for (const auto& u : from.users_)
        if (u->Kind != 0) Add(std::make_unique<TZtFuncInfo>(*u));
}

void TZtFuncList::ClearUserFunctions() {
    users_.clear();
    userIndex_.clear();
}

} // namespace zc
