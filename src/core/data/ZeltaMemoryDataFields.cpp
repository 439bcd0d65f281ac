// Field objects of the in-memory dataset: declaration, record layout, the write path, typed reading
// and writing.
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "data/ZeltaMemoryData.h"
#include "data/ZeltaMemoryDataInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace zc {
using namespace memdata;
namespace {

// Time fields store milliseconds since midnight, and AsDateTime divides by this to get a fraction
// of a day, so 43200000 ms reads back as 0.5.
constexpr double kMsPerDay = 86400000.0;
// AddField rejects a String size outside 1..kMaxStringSize.
constexpr int kMaxStringSize = 8192;

// Value bytes after the null flag; memos are held apart (0); -1: nothing can hold the type.
int ValueSize(const TFieldDef& def) {
    switch (def.DataType) {
    case TFieldType::String:
        // One extra byte keeps room for the zero terminator AsString relies on: a Size 20 string
        // takes 21 value bytes, 22 in the record with its flag.
        return def.Size + 1;
    case TFieldType::SmallInt:
    case TFieldType::Word:
    case TFieldType::Boolean:
        // Boolean shares the two-byte width and is stored as a uint16 holding 0 or 1.
        return 2;
    case TFieldType::Integer:
    case TFieldType::Date:
    case TFieldType::Time:
        return 4;
    case TFieldType::Float:
    case TFieldType::DateTime:
        return 8;
    case TFieldType::Memo:
        // Memo text lives in the view's Memos array, reached through memoIndex_, so it takes no
        // bytes in the record.
        return 0;
    case TFieldType::Unknown:
        break;
    }
    return -1;
}

// AddField uses this only when the definition has no positive width; 6 fits "-32768", 11 fits
// "-2147483648", 5 fits "65535" and "False".
int DefaultDisplayWidth(const TFieldDef& def) {
    switch (def.DataType) {
    case TFieldType::String:
        return def.Size;
    case TFieldType::SmallInt:
        return 6;
    case TFieldType::Integer:
        return 11;
    case TFieldType::Word:
        return 5;
    case TFieldType::Boolean:
        return 5;
    case TFieldType::DateTime:
        return 18;
    default:
        return 10;
    }
}

// Values sit right after one-byte flags at packed offsets, so they are copied out with memcpy
// instead of read through a T pointer that need not be aligned.
template <class T> T Load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool IsDateKind(TFieldType t) {
    return t == TFieldType::Date || t == TFieldType::Time || t == TFieldType::DateTime;
}

bool IsTextKind(TFieldType t) {
    return t == TFieldType::String || t == TFieldType::Memo;
}

// SetAsString uses this so that blank text clears a non-text field instead of failing to parse.
bool IsBlank(std::string_view text) {
    return TrimBlanks(text).empty();
}

} // namespace

// ---- Declaring fields and laying out the record ----

void TZeltaMemoryData::CheckInactive() const {
    // Field declaration and Layout change offsets, so they are refused while the dataset is open.
    if (Active()) throw EDatabaseError("Cannot perform this operation on an open dataset");
}

TField& TZeltaMemoryData::AddField(TFieldDef def) {
    CheckInactive();
    if (def.Name.empty()) throw EDatabaseError("Field name missing");
    if (FindField(def.Name)) throw EDatabaseError("Duplicate field name '" + def.Name + "'");
    if (def.DataType == TFieldType::String) {
        // A String with no size gets 20; other types have Size forced to 0, since only String
        // takes its width from Size.
        if (def.Size == 0) def.Size = 20;
        if (def.Size < 1 || def.Size > kMaxStringSize)
            throw EDatabaseError("Field '" + def.Name + "' has an invalid size " + std::to_string(def.Size));
    } else {
        def.Size = 0;
    }
    // Calculated fields get byte slots in the buffer tail, and memos have none, so the combination
    // is refused here.
    if (def.DataType == TFieldType::Memo && def.Kind == TFieldKind::Calculated)
        throw EDatabaseError("Field '" + def.Name + "': a memo cannot be calculated");
    if (def.DisplayWidth <= 0) def.DisplayWidth = DefaultDisplayWidth(def);
    // The index is the count before the push, so indices run from 0 in order of addition;
    // unique_ptr keeps each TField at a fixed address, so returned references stay valid as the
    // vector grows, until ClearFields.
    fields_.push_back(std::unique_ptr<TField>(new TField(this, std::move(def), FieldCount())));
    return *fields_.back();
}

// Builds a definition and passes it through the same checks and defaults as the main overload.
TField& TZeltaMemoryData::AddField(std::string name, TFieldType type, int size, TFieldKind kind) {
    TFieldDef def;
    def.Name = std::move(name);
    def.DataType = type;
    def.Size = size;
    def.Kind = kind;
    return AddField(std::move(def));
}

void TZeltaMemoryData::ClearFields() {
    // Destroys every TField, so references from AddField or FieldByName must not be used
    // afterwards.
    CheckInactive();
    fields_.clear();
}

TField* TZeltaMemoryData::FindField(const std::string& name) const {
    // Names are compared with SameText1251, the same test AddField uses to refuse duplicates, so
    // at most one field can match.
    for (const auto& f : fields_)
        if (SameText1251(f->FieldName(), name)) return f.get();
    return nullptr;
}

TField& TZeltaMemoryData::FieldByName(const std::string& name) const {
    if (TField* f = FindField(name)) return *f;
    // Unlike FindField, a missing name throws instead of returning null.
    throw EDatabaseError("Field '" + name + "' not found");
}

// Stored fields first, in field order, each a flag byte and its value; then the calculated ones, which
// only working buffers carry.
void TZeltaMemoryData::Layout() {
    // Every type is checked before any member changes, so a failure leaves the previous layout
    // intact.
    for (const auto& f : fields_)
        if (ValueSize(f->def_) < 0)
            throw EDatabaseError("Field '" + f->DisplayName() + "' is of an unknown type");
    dataSize_ = calcSize_ = memoCount_ = 0;
    hasRequired_ = false;
    for (const auto& f : fields_) {
        f->valueSize_ = ValueSize(f->def_);
        f->offset_ = -1;
        f->memoIndex_ = -1;
        if (f->DataType() == TFieldType::Memo) {
            // Memos are numbered in field order and take no record bytes.
            f->memoIndex_ = memoCount_++;
        } else if (!f->IsCalculated()) {
            // Example: Integer A, String(10) B, calculated Float C, Memo D gives A offset 0 (5
            // bytes), B offset 5 (12 bytes), dataSize_ 17, D memo 0, and C offset 17 with
            // calcSize_ 9.
            f->offset_ = dataSize_;
            dataSize_ += 1 + f->valueSize_;
        }
        // Only stored fields count, memos included; calculated fields never make hasRequired_
        // true.
        if (f->Required() && !f->IsCalculated()) hasRequired_ = true;
    }
    for (const auto& f : fields_) {
        if (!f->IsCalculated()) continue;
        // Calculated slots follow the whole stored part, so stored offsets stay the same with or
        // without the calculated tail.
        f->offset_ = dataSize_ + calcSize_;
        calcSize_ += 1 + f->valueSize_;
    }
}

// ---- Writing through the dataset ----

void TZeltaMemoryData::CheckWrite(const TField& field) const {
    // CalcFields and Filter states allow writing calculated fields only, while Edit and Insert
    // allow any field.
    const bool calculating = state_ == TDataSetState::CalcFields || state_ == TDataSetState::Filter;
    const bool editing = state_ == TDataSetState::Edit || state_ == TDataSetState::Insert;
    // readingRow_ blocks every write, whatever the state.
    if (readingRow_ || !(editing || (calculating && field.IsCalculated())))
        throw EDatabaseError("Dataset not in edit or insert mode");
    // ReadOnly is enforced only outside the calculating states, so a calculation handler can fill
    // read-only calculated fields.
    if (field.ReadOnly() && !calculating)
        throw EDatabaseError("Field '" + field.DisplayName() + "' cannot be modified");
}

void TZeltaMemoryData::StoreField(TField& field, const void* value, std::size_t size) {
    CheckWrite(field);
    const std::size_t n = static_cast<std::size_t>(field.valueSize_);
    if (field.OnValidate) {
        // The proposed slot has the record's shape (flag, then zeroed value bytes), so getters
        // called inside OnValidate read the new value through Slot().
        std::vector<unsigned char> slot(1 + n, 0);
        if (value) {
            slot[0] = 1;
            std::memcpy(slot.data() + 1, value, size);
        }
        // The destructor clears proposed_ even when the handler throws, so a rejected value leaves
        // the field reading its stored bytes.
        struct TReset {
            TField& f;
            ~TReset() { f.proposed_ = nullptr; }
        } reset{field};
        field.proposed_ = slot.data();
        field.OnValidate(field);
        field.proposed_ = nullptr;
        CheckWrite(field); // the handler may have left edit state
    }
    // Writes into the current working buffer at the field's offset; calculated fields land in its
    // tail.
    unsigned char* dst = view_.Bytes + field.offset_;
    if (value) {
        dst[0] = 1;
        std::memcpy(dst + 1, value, size);
        // Zeroing the rest drops old bytes and gives a String its terminator when size is below
        // the value width.
        std::memset(dst + 1 + size, 0, n - size);
    } else {
        // Null is an all-zero slot: flag 0 and every value byte 0.
        std::memset(dst, 0, 1 + n);
    }
    AfterFieldWrite(field);
}

// The text is taken by value so proposedMemo_ can point at this copy during validation before it
// is moved into the memo slot.
void TZeltaMemoryData::StoreMemo(TField& field, std::string text) {
    CheckWrite(field);
    if (field.OnValidate) {
        struct TReset {
            TField& f;
            ~TReset() { f.proposedMemo_ = nullptr; }
        } reset{field};
        field.proposedMemo_ = &text;
        field.OnValidate(field);
        field.proposedMemo_ = nullptr;
        CheckWrite(field);
    }
    view_.Memos[field.memoIndex_] = std::move(text);
    AfterFieldWrite(field);
}

void TZeltaMemoryData::AfterFieldWrite(TField& field) {
    // Writes from CalcFields or Filter handlers return here: no version bump, no modified flag, no
    // recalculation, no notifications.
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return; // inside a handler
    ++version_;
    if (!field.IsCalculated()) {
        modified_ = true;
        // Only stored fields trigger recalculation, so calculated writes cannot recurse into
        // CalculateFields; in Insert state -1 is passed in place of cur_.
        if (autoCalcFields_) CalculateFields(active_, state_ == TDataSetState::Insert ? -1 : cur_);
    }
    if (!observers_.empty()) NotifyKind(TDataChange::TKind::FieldChanged, CurrentRow(), field.Index());
    // OnChange runs last, after recalculation and observer notification have seen the new value.
    if (field.OnChange) field.OnChange(field);
}

// ---- TField: reading ----

const unsigned char* TField::Slot() const {
    // A value under validation wins over the buffer; null comes back when there is no buffer or no
    // byte slot, as for a memo.
    if (proposed_) return proposed_;
    if (!ds_->view_.Bytes || offset_ < 0) return nullptr;
    return ds_->view_.Bytes + offset_;
}

const std::string* TField::Memo() const {
    if (proposedMemo_) return proposedMemo_;
    if (!ds_->view_.Memos || memoIndex_ < 0) return nullptr;
    return ds_->view_.Memos + memoIndex_;
}

// A memo is null when it has no slot or is empty.
bool TField::IsNull() const {
    if (DataType() == TFieldType::Memo) {
        const std::string* m = Memo();
        return !m || m->empty();
    }
    const unsigned char* s = Slot();
    if (!s || s[0] == 0) return true;
    // A String whose first character is zero is also null, matching SetStoredString, which writes
    // null for empty text.
    return DataType() == TFieldType::String && s[1] == 0;
}

void TField::AccessError(const char* type) const {
    throw EDatabaseError("Cannot access field '" + DisplayName() + "' as type " + type);
}

void TField::ConvertError(const std::string& text, const char* what) const {
    // Builds the message from the offending text, a Russian description and the field's display
    // name, and passes the text to EConvertError as well.
    throw EConvertError(
        "'" + text + Ru("' не является ") + Ru(what) + Ru(" для поля '") + DisplayName() + "'", text);
}

double TField::AsFloat() const {
    // Boolean is refused before the null check, so even a null Boolean throws here.
    if (DataType() == TFieldType::Boolean) AccessError("Float");
    if (IsNull()) return 0;
    const unsigned char* s = Slot();
    switch (DataType()) {
    case TFieldType::Float:
        return Load<double>(s + 1);
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word:
        // Integer kinds go through AsInteger, and date kinds through AsDateTime, so a Time reads
        // as a fraction of a day.
        return AsInteger();
    case TFieldType::Date:
    case TFieldType::Time:
    case TFieldType::DateTime:
        return AsDateTime();
    case TFieldType::String:
    case TFieldType::Memo: {
        const std::string text = AsString();
        double v = 0;
        if (!ParseFloat(text, v)) ConvertError(text, "правильным числом");
        return v;
    }
    default:
        AccessError("Float");
    }
}

std::int32_t TField::AsInteger() const {
    // Booleans and date kinds cannot be read as integers, even when null.
    if (DataType() == TFieldType::Boolean || IsDateKind(DataType())) AccessError("Integer");
    if (IsNull()) return 0;
    const unsigned char* s = Slot();
    switch (DataType()) {
    case TFieldType::SmallInt:
        return Load<std::int16_t>(s + 1);
    case TFieldType::Word:
        return Load<std::uint16_t>(s + 1);
    case TFieldType::Integer:
        return Load<std::int32_t>(s + 1);
    case TFieldType::Float: {
        const double v = Load<double>(s + 1);
        // The half-unit margins pass exactly the values that round into int32: 2147483647.4 gives
        // 2147483647, 2147483647.5 throws; NaN fails both comparisons and throws too.
        if (!(v > -2147483648.5 && v < 2147483647.5)) ConvertError(FloatToStrGeneral(v), "целым числом");
        return static_cast<std::int32_t>(std::nearbyint(v)); // ties to even
    }
    case TFieldType::String:
    case TFieldType::Memo: {
        const std::string text = AsString();
        std::int32_t v = 0;
        if (!ParseInteger(text, v)) ConvertError(text, "правильным целым числом");
        return v;
    }
    default:
        AccessError("Integer");
    }
}

bool TField::AsBoolean() const {
    // Only Boolean and text fields convert to bool; numbers are refused.
    if (DataType() != TFieldType::Boolean && !IsTextKind(DataType())) AccessError("Boolean");
    if (IsNull()) return false;
    switch (DataType()) {
    case TFieldType::Boolean:
        return Load<std::uint16_t>(Slot() + 1) != 0;
    case TFieldType::String:
    case TFieldType::Memo: {
        const std::string text = AsString();
        bool v = false;
        if (!ParseBoolean(text, v)) ConvertError(text, "логическим значением");
        return v;
    }
    default:
        AccessError("Boolean");
    }
}

double TField::AsDateTime() const {
    if (!IsDateKind(DataType()) && DataType() != TFieldType::Float && !IsTextKind(DataType()))
        AccessError("DateTime");
    if (IsNull()) return 0;
    const unsigned char* s = Slot();
    switch (DataType()) {
    case TFieldType::Date:
        // A Date holds a whole day number, returned as a double with no time part.
        return Load<std::int32_t>(s + 1);
    case TFieldType::Time:
        return Load<std::int32_t>(s + 1) / kMsPerDay;
    case TFieldType::DateTime:
    case TFieldType::Float:
        // Float fields are taken as date-time values as they stand.
        return Load<double>(s + 1);
    case TFieldType::String:
    case TFieldType::Memo: {
        const std::string text = AsString();
        double v = 0;
        if (!ParseDateTimeText(text, TFieldType::DateTime, v))
            ConvertError(text, "правильными датой и временем");
        return v;
    }
    default:
        AccessError("DateTime");
    }
}

// A null field of any type reads as an empty string.
std::string TField::AsString() const {
    if (IsNull()) return {};
    switch (DataType()) {
    case TFieldType::String:
        // Reads up to the terminator the extra value byte guarantees.
        return reinterpret_cast<const char*>(Slot() + 1);
    case TFieldType::Memo:
        return *Memo();
    case TFieldType::Float:
        return FloatToStrGeneral(AsFloat());
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word:
        return std::to_string(AsInteger());
    case TFieldType::Boolean:
        // Uses the same words SetAsBoolean writes into text fields, so the round trip through text
        // holds.
        return AsBoolean() ? "True" : "False";
    case TFieldType::Date:
        return DateToStr(AsDateTime());
    case TFieldType::Time:
        return TimeToStr(AsDateTime());
    case TFieldType::DateTime:
        return DateTimeToStr(AsDateTime());
    case TFieldType::Unknown:
        break;
    }
    return {};
}

TFieldValue TField::Value() const {
    // Null maps to monostate; Word values fit the int32 alternative unchanged.
    if (IsNull()) return std::monostate{};
    switch (DataType()) {
    case TFieldType::String:
    case TFieldType::Memo:
        return AsString();
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word:
        return AsInteger();
    case TFieldType::Boolean:
        return AsBoolean();
    case TFieldType::Float:
        return AsFloat();
    case TFieldType::Date:
    case TFieldType::Time:
    case TFieldType::DateTime:
        return AsDateTime();
    case TFieldType::Unknown:
        break;
    }
    return std::monostate{};
}

std::string TField::GetText(bool displayText) const {
    // OnGetText receives an empty string to fill and replaces the conversion entirely; displayText
    // is only passed on to it.
    if (!OnGetText) return AsString();
    std::string text;
    OnGetText(*this, text, displayText);
    return text;
}

// ---- TField: writing ----

void TField::WriteBytes(const void* value, std::size_t size) {
    ds_->StoreField(*this, value, size);
}

void TField::SetStoredString(const std::string& value) {
    // Cut at the size and at an embedded zero, as the zero-terminated store keeps it.
    std::size_t n = std::min(value.size(), static_cast<std::size_t>(Size()));
    // Example: with Size 5, "abcdefg" stores "abcde" and "ab\0cd" stores "ab".
    const std::size_t zero = value.find('\0');
    if (zero < n) n = zero;
    if (n == 0)
        WriteBytes(nullptr, 0); // an empty text is null
    else
        WriteBytes(value.data(), n);
}

void TField::SetAsFloat(double value) {
    switch (DataType()) {
    case TFieldType::Float:
        // Infinities and NaN are refused before being stored in a Float field.
        if (!std::isfinite(value)) ConvertError(FloatToStrGeneral(value), "правильным числом");
        WriteBytes(&value, sizeof value);
        return;
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word:
        // The same margins as in AsInteger; the narrower type ranges are checked in SetAsInteger,
        // so 40000.0 passes here but fails for a SmallInt.
        if (!(value > -2147483648.5 && value < 2147483647.5))
            ConvertError(FloatToStrGeneral(value), "целым числом в допустимых пределах");
        SetAsInteger(static_cast<std::int32_t>(std::nearbyint(value)));
        return;
    case TFieldType::Date:
    case TFieldType::Time:
    case TFieldType::DateTime:
        SetAsDateTime(value);
        return;
    case TFieldType::String:
    case TFieldType::Memo:
        SetAsString(FloatToStrGeneral(value));
        return;
    default:
        AccessError("Float");
    }
}

void TField::SetAsInteger(std::int32_t value) {
    switch (DataType()) {
    case TFieldType::SmallInt: {
        // Out-of-range values throw rather than wrap on narrowing.
        if (value < -32768 || value > 32767)
            ConvertError(std::to_string(value), "целым числом от -32768 до 32767");
        const auto v = static_cast<std::int16_t>(value);
        WriteBytes(&v, sizeof v);
        return;
    }
    case TFieldType::Word: {
        if (value < 0 || value > 65535) ConvertError(std::to_string(value), "целым числом от 0 до 65535");
        const auto v = static_cast<std::uint16_t>(value);
        WriteBytes(&v, sizeof v);
        return;
    }
    case TFieldType::Integer:
        WriteBytes(&value, sizeof value);
        return;
    case TFieldType::Float:
        // Every int32 is exact as a double, so nothing is lost on the way to a Float field.
        SetAsFloat(value);
        return;
    case TFieldType::String:
    case TFieldType::Memo:
        SetAsString(std::to_string(value));
        return;
    default:
        AccessError("Integer");
    }
}

void TField::SetAsBoolean(bool value) {
    switch (DataType()) {
    case TFieldType::Boolean: {
        const std::uint16_t v = value ? 1 : 0;
        WriteBytes(&v, sizeof v);
        return;
    }
    case TFieldType::String:
    case TFieldType::Memo:
        SetAsString(value ? "True" : "False");
        return;
    default:
        AccessError("Boolean");
    }
}

void TField::SetAsDateTime(double value) {
    switch (DataType()) {
    case TFieldType::Date: {
        if (!ValidDay(value)) ConvertError(FloatToStrGeneral(value), "правильной датой");
        // trunc drops the time of day and rounds toward zero: 45000.75 stores 45000.
        const auto day = static_cast<std::int32_t>(std::trunc(value));
        WriteBytes(&day, sizeof day);
        return;
    }
    case TFieldType::Time: {
        if (!ValidDay(value)) ConvertError(FloatToStrGeneral(value), "правильным временем");
        const std::int32_t ms = TimeOfDayMs(value);
        WriteBytes(&ms, sizeof ms);
        return;
    }
    case TFieldType::DateTime:
        if (!ValidDay(value)) ConvertError(FloatToStrGeneral(value), "правильными датой и временем");
        // A DateTime keeps the full day and fraction as given.
        WriteBytes(&value, sizeof value);
        return;
    case TFieldType::Float:
        SetAsFloat(value);
        return;
    case TFieldType::String:
    case TFieldType::Memo:
        SetAsString(DateTimeToStr(value));
        return;
    default:
        AccessError("DateTime");
    }
}

void TField::SetAsString(const std::string& value) {
    const TFieldType type = DataType();
    // Text kinds return before the blank check, so blank text goes to them as text; empty text in
    // a String field ends up null.
    if (type == TFieldType::String) return SetStoredString(value);
    if (type == TFieldType::Memo) return ds_->StoreMemo(*this, value);
    // Blank text clears a number or date field instead of raising a parse error.
    if (IsBlank(value)) return Clear();
    switch (type) {
    case TFieldType::Float: {
        double v = 0;
        if (!ParseFloat(value, v)) ConvertError(value, "правильным числом");
        return SetAsFloat(v);
    }
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word: {
        std::int32_t v = 0;
        if (!ParseInteger(value, v)) ConvertError(value, "правильным целым числом");
        return SetAsInteger(v);
    }
    case TFieldType::Boolean: {
        bool v = false;
        if (!ParseBoolean(value, v)) ConvertError(value, "логическим значением");
        return SetAsBoolean(v);
    }
    case TFieldType::Date:
    case TFieldType::Time:
    case TFieldType::DateTime: {
        double v = 0;
        // The field type goes to the parser, so Date, Time and DateTime text are each parsed for
        // their own kind.
        if (!ParseDateTimeText(value, type, v))
            ConvertError(value, type == TFieldType::Date   ? "правильной датой"
                                : type == TFieldType::Time ? "правильным временем"
                                                           : "правильными датой и временем");
        return SetAsDateTime(v);
    }
    default:
        AccessError("String");
    }
}

void TField::SetValue(const TFieldValue& value) {
    // Each alternative goes to its matching setter, so an int32 given to a Date field reaches
    // SetAsInteger and throws an access error.
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                Clear();
            else if constexpr (std::is_same_v<T, bool>)
                SetAsBoolean(v);
            else if constexpr (std::is_same_v<T, std::int32_t>)
                SetAsInteger(v);
            else if constexpr (std::is_same_v<T, double>)
                SetAsFloat(v);
            else
                SetAsString(v);
        },
        value);
}

void TField::Clear() {
    // A memo is cleared by storing empty text, which IsNull reports as null.
    if (DataType() == TFieldType::Memo)
        ds_->StoreMemo(*this, std::string());
    else
        WriteBytes(nullptr, 0);
}

void TField::SetText(const std::string& text) {
    // OnSetText replaces the conversion completely, so the handler must write the value itself if
    // it wants one stored.
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetAsString(text);
}

} // namespace zc
