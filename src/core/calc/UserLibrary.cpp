#include "calc/UserLibrary.h"

#include "common/Errors.h"
#include "common/Files.h"
#include "common/Text1251.h"
#include "data/uZTSF.h"

#include <memory>

namespace zc {
namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kMaxLibraryBytes = std::size_t{64} << 20;

constexpr std::uint16_t kKeyName = 10, kKeyBody = 11, kKeyDescription = 12, kKeyParams = 13;
constexpr std::uint16_t kKeyParam = 2;

// How a sequence of items ends. The stream reader quietly stops at damage; the library has to know
// whether a record was read whole before it trusts it.
struct TSequenceEnd {
    bool Whole = false;        // closed by an end item exactly at the end of its bytes
    std::size_t Stop = 0;      // where reading stopped: the end item, or the first item not whole
    bool StopHeader = false;   // the stopping item's key, type and length could be read
    std::uint8_t StopType = 0; // then its type code
    std::size_t StopValue = 0; // and where its value starts
};

TSequenceEnd WalkSequence(std::string_view d, std::size_t begin, std::size_t end, std::size_t keySize) {
    TSequenceEnd r;
    std::size_t pos = begin;
    for (;;) {
        r.Stop = pos;
        if (end - pos < keySize + 1) return r;
        const auto typeByte = static_cast<unsigned char>(d[pos + keySize]);
        std::size_t p = pos + keySize + 1;
        const std::size_t lenSize = (typeByte >> 6) + 1u;
        if (end - p < lenSize) return r;
        std::size_t len = 0;
        for (std::size_t i = lenSize; i-- > 0;) len = len << 8 | static_cast<unsigned char>(d[p + i]);
        p += lenSize;
        r.StopHeader = true;
        r.StopType = typeByte & 0x3F;
        r.StopValue = p;
        if (r.StopType == ztsEnd) {
            r.Whole = p == end;
            return r;
        }
        if (end - p < len) return r;
        pos = p + len;
        r.StopHeader = false;
    }
}

bool IsBlock(std::uint8_t type) {
    return type == ztsRecord || type == ztsList;
}

class TLibraryReader {
public:
    TLibraryReader(TZtFuncList& list, std::shared_ptr<const std::string> data, TZtLibraryLoad& result)
        : list_(list), data_(std::move(data)), result_(result) {}

    void Read() {
        std::unique_ptr<TZTSReader> root;
        try {
            root = TZTSReader::Open(data_);
        } catch (const EDataError&) {
            result_.Problems.push_back(Ru("файл не является библиотекой функций (нет заголовка ZTSF)"));
            return;
        }
        flags_ = root->Flags();
        keySize_ = (flags_ & kZTSWideKeys) ? 2 : 1;
        for (int i = 0; i < root->Count(); ++i) ReadFunction(*root, root->Tags(i));

        const TSequenceEnd end = WalkSequence(*data_, kHeaderSize, data_->size(), keySize_);
        if (end.Whole) return;
        std::string problem = Ru("файл повреждён или оборван с байта ") + std::to_string(end.Stop);
        // A record cut off by the end of the file: name the function when its name survived.
        if (end.StopHeader && IsBlock(end.StopType) && end.StopValue < data_->size()) {
            TZTSReader cut(data_, end.StopValue, data_->size(), flags_);
            const TZTSTag* name = cut.FindTag(kKeyName);
            if (name && name->Type == ztsString)
                problem += Ru(": функция ") + name->AsString() + Ru(" не прочитана");
        }
        result_.Problems.push_back(problem);
    }

private:
    bool Whole(const TZTSTag& block) const {
        return WalkSequence(*data_, block.ValuePos, block.ValuePos + block.Length, keySize_).Whole;
    }

    // A function is read whole or not at all: a part of it missing would change what its calls compute.
    void ReadFunction(const TZTSReader& root, const TZTSTag& item) {
        const std::string number = Ru("запись ") + std::to_string(item.Key);
        if (!IsBlock(item.Type)) {
            result_.Problems.push_back(number + Ru(": это не запись функции"));
            return;
        }
        auto record = root.OpenBlock(item);
        const TZTSTag* nameTag = record->FindTag(kKeyName);
        const std::string name = nameTag && nameTag->Type == ztsString ? nameTag->AsString() : std::string();
        const std::string label = name.empty() ? number : number + Ru(" (функция ") + name + ")";
        auto fail = [&](const char* why) { result_.Problems.push_back(label + ": " + Ru(why)); };

        if (!Whole(item)) return fail("запись повреждена");
        if (name.empty()) return fail("нет имени функции");
        const TZTSTag* body = record->FindTag(kKeyBody);
        if (body && body->Type != ztsString) return fail("тело функции не читается");
        const TZTSTag* description = record->FindTag(kKeyDescription);
        if (description && description->Type != ztsString) return fail("описание не читается");

        auto info = std::make_unique<TZtFuncInfo>();
        info->Kind = 1;
        info->Name = name;
        if (body) info->Body = body->AsString();
        if (description) info->Description = description->AsString();
        // Parameters: a list block as this program writes them; a record block reads the same.
        if (const TZTSTag* params = record->FindTag(kKeyParams)) {
            if (!IsBlock(params->Type) || !Whole(*params)) return fail("список параметров повреждён");
            auto list = record->OpenBlock(*params);
            for (int i = 0; i < list->Count(); ++i) {
                const TZTSTag& p = list->Tags(i);
                if (p.Type != ztsString) return fail("список параметров повреждён");
                info->Params.push_back(p.AsString());
            }
        }

        if (const TZtFuncInfo* taken = list_.Find(name))
            return fail(taken->Kind == 0 ? "имя совпадает с системной функцией"
                                         : "функция с таким именем уже загружена");
        if (list_.Add(std::move(info))) ++result_.Loaded;
    }

    TZtFuncList& list_;
    std::shared_ptr<const std::string> data_;
    TZtLibraryLoad& result_;
    std::uint8_t flags_ = 0;
    std::size_t keySize_ = 2;
};

} // namespace

std::string TZtLibraryLoad::ReportText(std::string_view fileName) const {
    if (Problems.empty()) return {};
    std::string text = Ru("Библиотека функций ") + std::string(fileName) +
                       Ru(" прочитана не полностью, загружено функций: ") + std::to_string(Loaded) + ".";
    for (const std::string& p : Problems) text += "\n" + p;
    return text;
}

TZtLibraryLoad LoadUserFunctions(TZtFuncList& list, std::string_view bytes) {
    TZtLibraryLoad result;
    TLibraryReader(list, std::make_shared<const std::string>(bytes), result).Read();
    return result;
}

std::string SaveUserFunctions(const TZtFuncList& list) {
    TZTSWriter w(kZTSWideKeys);
    std::uint16_t number = 1;
    for (int i = 0; i < list.Count(); ++i) {
        const TZtFuncInfo& f = list.Item(i);
        if (f.Kind != 1) continue;
        auto record = w.NewRecord();
        record->WriteString(kKeyName, f.Name);
        record->WriteString(kKeyBody, f.Body);
        record->WriteString(kKeyDescription, f.Description);
        auto params = record->NewList();
        for (const std::string& p : f.Params) params->WriteString(kKeyParam, p);
        record->WriteBlock(kKeyParams, *params);
        w.WriteBlock(number++, *record);
    }
    return w.Bytes();
}

std::string DefaultLibraryPath() {
    return SettingsFilePath("z_calc.fns");
}

TZtLibraryLoad TZtUserLibrary::Load(TZtFuncList& list) {
    damagedOriginal_.reset();
    unreadable_.clear();
    std::optional<std::string> bytes;
    try {
        bytes = ReadWholeFile(path_, kMaxLibraryBytes);
    } catch (const EZeltaError& e) {
        // Whatever the file holds was not read: it is never replaced by what was.
        unreadable_ = e.what();
        throw EZeltaError(Ru("Библиотеку функций не удалось прочитать: ") + unreadable_ +
                          Ru(".\nФункции этого сеанса не будут записаны в неё."));
    }
    if (!bytes) {
        TZtLibraryLoad missing;
        missing.Found = false;
        return missing;
    }
    TZtLibraryLoad result = LoadUserFunctions(list, *bytes);
    if (result.Damaged()) damagedOriginal_ = std::move(*bytes);
    return result;
}

void TZtUserLibrary::MergeOthers(TZtFuncList& list) const {
    // What another writer put in the file since it was read is kept: a function this list does not
    // have, unless it was deleted here.
    std::optional<std::string> current;
    try {
        current = ReadWholeFile(path_, kMaxLibraryBytes);
    } catch (const EZeltaError& e) {
        // A file that can no longer be read is not replaced unread.
        throw EZeltaError(
            Ru("Библиотеку функций не удалось перечитать перед сохранением, она не перезаписана: ") +
            e.what());
    }
    if (!current) return;
    TZtFuncList theirs(false);
    LoadUserFunctions(theirs, *current);
    for (int i = 0; i < theirs.Count(); ++i) {
        const TZtFuncInfo& f = theirs.Item(i);
        if (f.Kind != 1 || list.Find(f.Name) || deleted_.count(UpperCase1251(f.Name))) continue;
        if (TZtFuncInfo* added = list.AddUser(f.Name)) {
            added->Body = f.Body;
            added->Params = f.Params;
            added->Description = f.Description;
        }
    }
}

void TZtUserLibrary::NoteDeleted(std::string_view name) {
    deleted_.insert(UpperCase1251(name));
}

void TZtUserLibrary::Save(TZtFuncList& list) {
    if (!unreadable_.empty())
        throw EZeltaError(Ru("Библиотека функций ") + Utf8To1251(path_) +
                          Ru(" не была прочитана при запуске и не перезаписывается: ") + unreadable_ +
                          Ru(".\nИзменение действует до конца сеанса."));
    MergeOthers(list);
    const std::string bytes = SaveUserFunctions(list);
    if (damagedOriginal_) {
        WriteFileAtomically(BackupPath(), *damagedOriginal_);
        damagedOriginal_.reset();
    }
    WriteFileAtomically(path_, bytes);
}

} // namespace zc
