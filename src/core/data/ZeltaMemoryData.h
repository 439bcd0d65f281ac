#pragma once
// The in-memory dataset: a table of typed records with a current-record cursor, the store behind the
// editable grids of the approximation, depth, coupon and sample pages.
//
// Records live in one list; each record's stored fields sit in one data block, each field as a
// null-flag byte (0 = null) followed by its value bytes; memo texts are held apart. The cursor moves
// over the records the filter accepts. Field values are read and written through the field objects
// (`TField`), which read from the record the dataset currently presents: the current record, the edit
// buffer in edit or insert state, or the record being calculated or filtered inside those handlers.
//
// A grid binds through an observer (AttachObserver) and reads any visible row without moving the
// cursor (RowCount, RowValue, RowText). A table model over it:
//   rowCount()       RowCount(); columns: the fields whose Visible() is set, mapped to their field
//                    indices; headers DisplayName() (a "|" splits a two-level title).
//   data()           RowText(row, field) for display and edit roles (it returns "" for a row that is
//                    gone, so a view asking during a removal gets nothing stale).
//   setData()        SetCurrentRow(row); Edit(); Fields(f).SetText(text); Post() — on an error, Cancel()
//                    and show the message.
//   observer         DataSetChanged: reset the model. RowInserted/RowRemoved: the change has happened
//                    at that row — keep a cached row count and update it between begin/end of the
//                    insert or removal. RowChanged: the row's cells. FieldChanged: one cell (row -1: the
//                    record being inserted, not a visible row yet). Scrolled: the current row.
//                    StateChanged: the state (e.g. to show an edit mark). Destroying: drop the pointer.
// Single-threaded: the user interface's thread only.
#include "common/Errors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace zc {

// Errors of the dataset and its fields ("Dataset not in edit or insert mode", "No data found", ...).
class EDatabaseError : public EZeltaError {
public:
    using EZeltaError::EZeltaError;
};

// Raised when an error handler chose to abort: the operation stops, and whoever shows errors shows
// nothing for it.
class EAbort : public EZeltaError {
public:
    EAbort() : EZeltaError("Operation aborted") {}
};

enum class TFieldType {
    Unknown,
    String,
    SmallInt,
    Integer,
    Word,
    Boolean,
    Float,
    Date,
    Time,
    DateTime,
    Memo
};
enum class TFieldKind { Data, Calculated };
enum class TDataSetState { Inactive, Browse, Edit, Insert, CalcFields, Filter };
// What an error event decides: pass the error on, stop silently (EAbort), or try the operation again.
enum class TDataAction { Fail, Abort, Retry };

// A value read from or written to a field: null, a flag, an integer, a number (dates and times as a
// day count, see below) or a text.
using TFieldValue = std::variant<std::monostate, bool, std::int32_t, double, std::string>;

// Dates and times are a day count with its fraction, day 0 being 1899-12-30 (so 1.5 is 1899-12-31
// 12:00). Years 1 to 9999: EncodeDate throws EConvertError for a day that does not exist, the others
// for a value outside those years.
double EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, double& result);
void DecodeDate(double dateTime, int& year, int& month, int& day);
// Milliseconds since midnight of the day's fraction, rounded to the millisecond.
int TimeOfDayMs(double dateTime);
// "01.03.2004", "9:05:00", "01.03.2004 9:05:00" (the time left out when it is midnight).
std::string DateToStr(double date);
std::string TimeToStr(double time);
std::string DateTimeToStr(double dateTime);

class TZeltaMemoryData;

// How a field is declared: the attributes a page sets in its form.
struct TFieldDef {
    std::string Name;
    TFieldType DataType = TFieldType::Unknown;
    int Size = 0; // strings: the most characters kept (0: 20); ignored for other types
    TFieldKind Kind = TFieldKind::Data;
    std::string DisplayLabel; // grid title; empty: the name
    int DisplayWidth = 0;     // in characters; 0: the type's usual width
    bool ReadOnly = false;
    bool Visible = true;
    bool Required = false; // a post with this field null fails with "Field '%s' must have a value"
};

// One field of the dataset. Created by TZeltaMemoryData::AddField, owned by the dataset, kept while it
// is closed and reopened.
class TField {
public:
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const std::string& FieldName() const { return def_.Name; }
    TFieldType DataType() const { return def_.DataType; }
    int Size() const { return def_.Size; }
    TFieldKind FieldKind() const { return def_.Kind; }
    bool IsCalculated() const { return def_.Kind == TFieldKind::Calculated; }
    int Index() const { return index_; }
    TZeltaMemoryData& DataSet() const { return *ds_; }

    // Attributes that may change at any time.
    const std::string& DisplayLabel() const { return def_.DisplayLabel; }
    void SetDisplayLabel(std::string label) { def_.DisplayLabel = std::move(label); }
    // The label, or the name when there is no label: the field's name in every message.
    const std::string& DisplayName() const {
        return def_.DisplayLabel.empty() ? def_.Name : def_.DisplayLabel;
    }
    int DisplayWidth() const { return def_.DisplayWidth; }
    void SetDisplayWidth(int width) { def_.DisplayWidth = width; }
    bool ReadOnly() const { return def_.ReadOnly; }
    void SetReadOnly(bool value) { def_.ReadOnly = value; }
    bool Visible() const { return def_.Visible; }
    void SetVisible(bool value) { def_.Visible = value; }
    bool Required() const { return def_.Required; }
    void SetRequired(bool value) { def_.Required = value; }
    const TFieldDef& Def() const { return def_; }

    // Handlers. OnGetText receives an empty text to fill (displayText: for showing rather than for
    // editing); OnSetText replaces the conversion of SetText; OnValidate sees the new value through the
    // field's getters and refuses it by throwing; OnChange follows a stored change.
    std::function<void(const TField& field, std::string& text, bool displayText)> OnGetText;
    std::function<void(TField& field, const std::string& text)> OnSetText;
    std::function<void(TField& field)> OnValidate;
    std::function<void(TField& field)> OnChange;

    // Reading (a null reads as 0, false, "" or day 0; an empty string is null).
    bool IsNull() const;
    double AsFloat() const;
    std::int32_t AsInteger() const;
    bool AsBoolean() const;
    std::string AsString() const;
    double AsDateTime() const;
    TFieldValue Value() const;
    // The text for a grid cell, and the text to edit: numbers in the general form with the current
    // decimal separator, booleans "True"/"False", dates as DateToStr; OnGetText when assigned.
    std::string DisplayText() const { return GetText(true); }
    std::string Text() const { return GetText(false); }

    // Writing: only in edit or insert state (calculated fields also inside OnCalcFields and
    // OnFilterRecord), never to a read-only field there; a value the type cannot hold throws before
    // anything is stored.
    void SetAsFloat(double value);
    void SetAsInteger(std::int32_t value);
    void SetAsBoolean(bool value);
    // From text: an empty text clears the field; a number takes "," or "." as its decimal sign; a
    // string is cut to Size characters. A text that does not fit throws EConvertError naming the field.
    void SetAsString(const std::string& value);
    void SetAsDateTime(double value);
    void SetValue(const TFieldValue& value);
    void Clear();
    // Typed text: OnSetText when assigned, otherwise SetAsString.
    void SetText(const std::string& text);

private:
    friend class TZeltaMemoryData;
    TField(TZeltaMemoryData* ds, TFieldDef def, int index) : ds_(ds), def_(std::move(def)), index_(index) {}

    std::string GetText(bool displayText) const;
    const unsigned char* Slot() const; // flag byte and value of the presented record, or null
    const std::string* Memo() const;
    [[noreturn]] void AccessError(const char* type) const;
    [[noreturn]] void ConvertError(const std::string& text, const char* what) const;
    void WriteBytes(const void* value, std::size_t size);
    void SetStoredString(const std::string& value);

    TZeltaMemoryData* ds_;
    TFieldDef def_;
    int index_;
    int offset_ = -1;    // of the flag byte in a record buffer; -1 for memos
    int valueSize_ = 0;  // value bytes after the flag
    int memoIndex_ = -1; // memos: which of the record's texts
    // While OnValidate runs: the proposed value that the getters show.
    const unsigned char* proposed_ = nullptr;
    const std::string* proposedMemo_ = nullptr;
};

// A notice to the bound controls. Rows are visible rows (the filter applied), 0-based.
struct TDataChange {
    enum class TKind {
        DataSetChanged, // everything may differ: open, close, clear, filter, records reloaded
        RowInserted,    // a new record is now row Row
        RowRemoved,     // the record that was row Row is gone
        RowChanged,     // row Row shows other values (posted, cancelled, edit started)
        FieldChanged,   // field Field of row Row changed in the edit buffer (Row -1: a new record)
        Scrolled,       // the current row is now Row (-1: none)
        StateChanged,   // the state is now State
        Destroying      // the dataset is being destroyed
    };
    TKind Kind;
    int Row = -1;
    int Field = -1;
    TDataSetState State = TDataSetState::Inactive;
};

class TZeltaMemoryData {
public:
    using TBookmark = std::uint32_t; // a record's ID; 0: none
    using TNotifyEvent = std::function<void(TZeltaMemoryData& dataSet)>;
    using TErrorEvent =
        std::function<void(TZeltaMemoryData& dataSet, const EDatabaseError& error, TDataAction& action)>;
    // Accepts (true) or rejects the record presented in the filter buffer.
    using TFilterEvent = std::function<bool(TZeltaMemoryData& dataSet)>;
    using TObserver = std::function<void(const TDataChange& change)>;

    TZeltaMemoryData();
    ~TZeltaMemoryData();
    TZeltaMemoryData(const TZeltaMemoryData&) = delete;
    TZeltaMemoryData& operator=(const TZeltaMemoryData&) = delete;

    // --- Fields (declared while closed) ---
    TField& AddField(TFieldDef def);
    TField& AddField(std::string name, TFieldType type, int size = 0, TFieldKind kind = TFieldKind::Data);
    void ClearFields();
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
    TField* FindField(const std::string& name) const;   // case-insensitive; null when absent
    TField& FieldByName(const std::string& name) const; // "Field '%s' not found"

    // --- Opening and closing ---
    // Open checks the fields ("Field '%s' is of an unknown type"), lays out the record and puts the
    // cursor before the first (absent) record; then copies SrcDataSet when one is set and active.
    void Open();
    // Frees every record and resets the record IDs; an unposted record is dropped.
    void Close();
    bool Active() const { return state_ != TDataSetState::Inactive; }
    void SetActive(bool value) { value ? Open() : Close(); }
    TDataSetState State() const { return state_; }

    // --- Moving (each first posts or cancels a pending edit, see CheckBrowseMode) ---
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance); // the number of records actually moved, signed
    // Bof after First or a Prior that could not move; Eof after Last or a Next that could not move; both
    // when no record is visible.
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const { return ViewCount() == 0; }

    // --- Editing ---
    void Append();          // a new record, posted at the end
    void Insert();          // a new record, posted before the current one (at 0 when there is none)
    void Edit();            // edit the current record (with no visible record: Insert)
    void Post();            // store the edit buffer; does nothing in browse state
    void Cancel();          // drop the edit buffer
    void Delete();          // delete the current record (in insert state: Cancel)
    void CheckBrowseMode(); // in edit or insert state: Post when modified, otherwise Cancel
    bool Modified() const { return modified_; }

    // --- Counting and numbering ---
    int RecordCount() const { return static_cast<int>(records_.size()); } // the filter not applied
    // The display number of the current record (1-based among the accepted records); -1 in insert
    // state or when the table is empty; 1 when no record is current in a non-empty table. Inside
    // OnCalcFields and OnFilterRecord: the number of the record being processed (-1 for a new one).
    int RecNo() const;
    // 1 <= n <= RecordCount: makes the n-th stored record current (counted without the filter; a
    // record the filter rejects gives way to the next accepted one); any other n is ignored.
    void SetRecNo(int n);
    // On an open dataset: leaves edit or insert state, frees all records, resets the record IDs and
    // tells the controls; keeps the fields. On a closed dataset: nothing.
    void ClearRecords();
    int Capacity() const { return static_cast<int>(records_.capacity()); }
    void SetCapacity(int capacity);

    // --- Bookmarks (record IDs) ---
    TBookmark GetBookmark() const; // 0 when no stored record is current
    // Nothing happens for a deleted record or one the filter rejects.
    void GotoBookmark(TBookmark bookmark);
    // Open and not above the last issued ID (a deleted record's bookmark stays valid by this rule).
    bool BookmarkValid(TBookmark bookmark) const;
    static int CompareBookmarks(TBookmark a, TBookmark b); // -1, 0, 1; a missing (0) one first

    // --- Filtering ---
    // The filter applies when Filtered is set and OnFilterRecord is assigned. Changing either on an
    // open dataset leaves edit state, re-filters, moves to the first record when the filter applies,
    // and tells the controls. The filter is evaluated when records are posted or deleted and on
    // Refresh; a filter that reads outside state needs Refresh when that state changes.
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool value);
    const TFilterEvent& OnFilterRecord() const { return onFilterRecord_; }
    void SetOnFilterRecord(TFilterEvent handler);
    // Re-filters, re-reads the current record and tells the controls that everything changed.
    void Refresh();

    // --- Copying from another dataset ---
    // Copied (fields with their labels and handlers, OnCalcFields, all records) when this dataset opens
    // while the source is active, and once when the source becomes active while this one is open
    // unless it was active when assigned or a copy has run. Assigning the dataset itself is ignored.
    // The copy replaces this dataset's field objects: references to the old ones are invalid after it.
    TZeltaMemoryData* SrcDataSet() const { return src_; }
    void SetSrcDataSet(TZeltaMemoryData* source);

    // --- Bound controls ---
    // Nested; while disabled no notice goes out; the last EnableControls sends StateChanged when the
    // state differs and one DataSetChanged.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    // Returns an id for DetachObserver (never 0). Attaching and detaching during a notice is safe.
    int AttachObserver(TObserver observer);
    void DetachObserver(int id);

    // --- Random access for grids (the cursor does not move) ---
    int RowCount() const { return ViewCount(); }
    int CurrentRow() const; // the current record's row; -1 in insert state or with none
    // Checked move: "No data found" for a row outside 0..RowCount()-1.
    void SetCurrentRow(int row);
    // A visible row's field: calculated fields computed for that row (an error inside OnCalcFields is
    // reported, not thrown); the row being edited shows its edit buffer. "No data found" for a row
    // outside the view; RowText gives "" for it instead.
    TFieldValue RowValue(int row, int field);
    bool RowIsNull(int row, int field);
    std::string RowText(int row, int field);

    // --- Events ---
    TNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit, BeforePost, AfterPost;
    TNotifyEvent BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    // Fills the calculated fields of the presented record (state CalcFields) whenever a record is read
    // into a buffer: on every move, for every grid row, before filtering, and on each change of a data
    // field in edit state while AutoCalcFields is set. The calculated fields start null each time.
    TNotifyEvent OnCalcFields;
    // Fills a new record's fields in insert state; what it sets does not count as a modification.
    TNotifyEvent OnNewRecord;
    // Raised when the storing step of Post, Edit or Delete fails with an EDatabaseError.
    TErrorEvent OnPostError, OnEditError, OnDeleteError;
    // Told of an error raised inside OnFilterRecord (the record then counts as accepted) or inside
    // OnCalcFields while a grid reads a row. Unassigned: the error is swallowed.
    std::function<void(const std::exception& error)> OnErrorReport;

    bool AutoCalcFields() const { return autoCalcFields_; }
    void SetAutoCalcFields(bool value) { autoCalcFields_ = value; }

private:
    friend class TField;

    struct TRecord {
        TBookmark Id = 0;
        std::unique_ptr<unsigned char[]> Data; // the stored fields, one block
        std::vector<std::string> Memos;
    };
    // A working copy of a record: stored fields, calculated fields, memos.
    struct TBuffer {
        std::vector<unsigned char> Bytes;
        std::vector<std::string> Memos;
    };
    // What the field getters read.
    struct TView {
        unsigned char* Bytes = nullptr;
        std::string* Memos = nullptr;
    };
    class TPresentScope; // presents another buffer (and state) to the field getters for a while

    static TView ViewOf(TBuffer& buffer) { return {buffer.Bytes.data(), buffer.Memos.data()}; }

    // Fields and layout (ZeltaMemoryDataFields.cpp).
    void CheckInactive() const;
    void Layout();
    void CheckWrite(const TField& field) const;
    void StoreField(TField& field, const void* value, std::size_t size);
    void StoreMemo(TField& field, std::string text);
    void AfterFieldWrite(TField& field);

    // Cursor and editing (ZeltaMemoryData.cpp).
    void CheckActive() const;
    void ResetBuffer(TBuffer& buffer) const;
    void ReadRecord(TBuffer& buffer, int index);
    void CalculateFields(TBuffer& buffer, int index);
    void LoadCurrent();
    void Resync();
    void PlaceAfterDelete(int index);
    void InternalPost();
    void InternalDelete();
    void BeginNew(bool append);
    template <class TOperation> void CheckOperation(TOperation&& operation, const TErrorEvent& onError);
    void FreeRecords();

    // Filter, rows, controls, copying (ZeltaMemoryDataView.cpp).
    bool FilterApplies() const { return filtered_ && onFilterRecord_; }
    int ViewCount() const;
    int RowOfRecord(int index) const;
    int RecordOfRow(int row) const;
    bool Accepts(int index);
    void RebuildView();
    void ApplyFilterChange();
    void ViewInserted(int index);
    void ViewDeleted(int index);
    void ViewChanged(int index);
    int NextVisible(int index) const;
    int PriorVisible(int index) const;
    void ReportError(const std::exception& error) const;
    TView RowView(int row);
    void Notify(const TDataChange& change);
    void NotifyKind(TDataChange::TKind kind, int row = -1, int field = -1);
    void NotifyRows(int oldRow, int newRow);
    void SourceChanged(const TDataChange& change);
    void CopyFromSource();

    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<TRecord> records_;
    TDataSetState state_ = TDataSetState::Inactive;
    int cur_ = -1; // -1 before the first record, RecordCount() after the last
    bool bof_ = true, eof_ = true, modified_ = false, autoCalcFields_ = true;
    TBookmark lastId_ = 0;

    int dataSize_ = 0, calcSize_ = 0, memoCount_ = 0;
    bool hasRequired_ = false;
    TBuffer active_;           // the current record, or the edit buffer
    TBuffer work_;             // the record being filtered
    TBuffer rowBuffer_;        // the last grid row read with calculated fields
    int rowBufferRecord_ = -1; // its record index, valid while rowBufferVersion_ == version_
    std::uint64_t rowBufferVersion_ = 0, version_ = 1;
    TView view_;              // what the field getters read now
    int viewRecord_ = -1;     // the record index presented in view_ (-1: a new one)
    bool readingRow_ = false; // a grid read: no field may be written

    bool filtered_ = false;
    TFilterEvent onFilterRecord_;
    std::vector<int> visible_; // record indices the filter accepts, while it applies
    bool rebuilding_ = false;

    struct TObserverEntry {
        int Id;
        std::shared_ptr<TObserver> Fn; // shared: a notice keeps it alive while it runs
    };
    std::vector<TObserverEntry> observers_;
    int nextObserverId_ = 1;
    int disableCount_ = 0;
    TDataSetState disableState_ = TDataSetState::Inactive;

    TZeltaMemoryData* src_ = nullptr;
    int srcObserver_ = 0;
    bool srcWasActive_ = false, srcSeenActive_ = false, srcCopied_ = false, copying_ = false;
};

} // namespace zc
