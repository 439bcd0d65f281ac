// The in-memory dataset: opening and closing, the cursor, editing and posting, numbering, bookmarks.
#include "data/ZeltaMemoryData.h"

#include "data/ZeltaMemoryDataInternal.h"

#include <algorithm>
#include <cstring>

namespace zc {

TZeltaMemoryData::TZeltaMemoryData() = default;

// Detaches from the source first so the source stops calling into this object, then sends
// Destroying to a copy of the observer list, so an observer that detaches itself during the notice
// does not disturb the loop.
TZeltaMemoryData::~TZeltaMemoryData() {
    if (src_) src_->DetachObserver(srcObserver_);
    const std::vector<TObserverEntry> snapshot = observers_;
    TDataChange change{TDataChange::TKind::Destroying};
    for (const TObserverEntry& e : snapshot) {
        try {
            (*e.Fn)(change);
        } catch (...) {
            // a control that fails while the dataset goes away cannot be helped
        }
    }
}

void TZeltaMemoryData::CheckActive() const {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

// Runs the operation until it succeeds. On an EDatabaseError the handler picks the action, which
// is Fail when no handler is assigned: Fail rethrows the original error, Abort throws EAbort, and
// Retry runs the operation again. Any other exception passes straight through.
template <class TOperation>
void TZeltaMemoryData::CheckOperation(TOperation&& operation, const TErrorEvent& onError) {
    for (;;) {
        try {
            operation();
            return;
        } catch (const EDatabaseError& e) {
            TDataAction action = TDataAction::Fail;
            if (onError) onError(*this, e, action);
            if (action == TDataAction::Fail) throw;
            if (action == TDataAction::Abort) throw EAbort();
        }
    }
}

// ---- Opening and closing ----

void TZeltaMemoryData::Open() {
    if (Active()) return;
    if (BeforeOpen) BeforeOpen(*this);
    // Layout sets dataSize_, calcSize_ and memoCount_; each buffer then gets the stored plus
    // calculated bytes, all zero so every field reads null, and one text per memo.
    Layout();
    for (TBuffer* b : {&active_, &work_, &rowBuffer_}) {
        b->Bytes.assign(static_cast<std::size_t>(dataSize_ + calcSize_), 0);
        b->Memos.assign(static_cast<std::size_t>(memoCount_), std::string());
    }
    FreeRecords();
    state_ = TDataSetState::Browse;
    modified_ = false;
    // The view is taken only after the buffers were reallocated, because it points into active_'s
    // storage.
    view_ = ViewOf(active_);
    viewRecord_ = -1;
    ++version_;
    NotifyKind(TDataChange::TKind::StateChanged);
    NotifyKind(TDataChange::TKind::DataSetChanged);
    if (AfterOpen) AfterOpen(*this);
    // The source's records are copied only after AfterOpen has run.
    if (src_ && src_->Active()) CopyFromSource();
}

void TZeltaMemoryData::Close() {
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    FreeRecords();
    state_ = TDataSetState::Inactive;
    modified_ = false;
    view_ = TView();
    viewRecord_ = -1;
    // view_ was already reset above, so no view is left pointing into the storage freed here.
    active_ = work_ = rowBuffer_ = TBuffer();
    ++version_;
    NotifyKind(TDataChange::TKind::StateChanged);
    NotifyKind(TDataChange::TKind::DataSetChanged);
    if (AfterClose) AfterClose(*this);
}

void TZeltaMemoryData::FreeRecords() {
    records_.clear();
    visible_.clear();
    // With lastId_ back at 0, new records take IDs again from 1.
    lastId_ = 0;
    cur_ = -1;
    bof_ = eof_ = true;
}

// ---- Buffers ----

void TZeltaMemoryData::ResetBuffer(TBuffer& buffer) const {
    std::fill(buffer.Bytes.begin(), buffer.Bytes.end(), static_cast<unsigned char>(0));
    for (std::string& m : buffer.Memos) m.clear();
}

// A stored record copied into a buffer, its calculated fields computed afresh.
void TZeltaMemoryData::ReadRecord(TBuffer& buffer, int index) {
    const TRecord& r = records_[static_cast<std::size_t>(index)];
    // Only the stored part is copied; the calculated part is rebuilt by CalculateFields.
    if (dataSize_ > 0) std::memcpy(buffer.Bytes.data(), r.Data.get(), static_cast<std::size_t>(dataSize_));
    for (std::size_t k = 0; k < buffer.Memos.size(); ++k) buffer.Memos[k] = r.Memos[k];
    CalculateFields(buffer, index);
}

void TZeltaMemoryData::CalculateFields(TBuffer& buffer, int index) {
    if (calcSize_ == 0) return;
    // Zeroing sets every calculated field's flag byte to 0, so each one starts null before
    // OnCalcFields runs.
    std::memset(buffer.Bytes.data() + dataSize_, 0, static_cast<std::size_t>(calcSize_));
    if (!OnCalcFields) return;
    // Presents this buffer to the field getters in CalcFields state for the given record (-1: a
    // new one) until the handler returns.
    TPresentScope scope(*this, TDataSetState::CalcFields, ViewOf(buffer), index, false);
    OnCalcFields(*this);
}

void TZeltaMemoryData::LoadCurrent() {
    // Outside the stored range (before the first record, or past the last while an append is
    // pending) the buffer is cleared, so every field reads null.
    if (cur_ >= 0 && cur_ < RecordCount())
        ReadRecord(active_, cur_);
    else
        ResetBuffer(active_);
}

// Puts the cursor on a visible record: the current one when it still is, else the next, else the
// prior; none when nothing is visible. Re-reads it.
void TZeltaMemoryData::Resync() {
    if (ViewCount() == 0) {
        cur_ = -1;
        bof_ = eof_ = true;
    } else {
        if (RowOfRecord(cur_) < 0) {
            const int next = NextVisible(cur_);
            // After an append is cancelled, cur_ equals RecordCount(): NextVisible finds nothing
            // and PriorVisible gives the last visible record.
            cur_ = next >= 0 ? next : PriorVisible(cur_);
        }
        bof_ = eof_ = false;
    }
    LoadCurrent();
}

// ---- Moving ----

void TZeltaMemoryData::First() {
    CheckActive();
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    // Scrolled goes out only when the cursor actually changed; BeforeScroll and AfterScroll run
    // either way.
    const int before = cur_;
    cur_ = NextVisible(-1);
    bof_ = true;
    eof_ = cur_ < 0;
    LoadCurrent();
    if (cur_ != before) NotifyKind(TDataChange::TKind::Scrolled, CurrentRow());
    if (AfterScroll) AfterScroll(*this);
}

void TZeltaMemoryData::Last() {
    CheckActive();
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    const int before = cur_;
    // Searches backward from one past the last stored record.
    cur_ = PriorVisible(RecordCount());
    eof_ = true;
    bof_ = cur_ < 0;
    LoadCurrent();
    if (cur_ != before) NotifyKind(TDataChange::TKind::Scrolled, CurrentRow());
    if (AfterScroll) AfterScroll(*this);
}

int TZeltaMemoryData::MoveBy(int distance) {
    CheckActive();
    CheckBrowseMode();
    if (distance == 0) return 0;
    if (BeforeScroll) BeforeScroll(*this);
    const int n = ViewCount();
    int moved = 0;
    if (n == 0) {
        bof_ = eof_ = true;
    } else {
        int row = CurrentRow();
        // With no current row, a move starts just outside the end it leaves: from -1 so Next lands
        // on row 0, or from n so Prior lands on row n-1.
        if (row < 0) row = distance > 0 ? -1 : n;
        // Rows are counted in long arithmetic: a distance near the int limits must not wrap.
        const long long target = static_cast<long long>(row) + distance;
        int to = 0;
        if (distance > 0) {
            bof_ = false;
            // With n=5, row 3 and distance 4: the target is 7, so Eof is set, to is 4 and the
            // result is 1.
            eof_ = target > n - 1;
            to = static_cast<int>(std::min<long long>(target, n - 1));
        } else {
            eof_ = false;
            bof_ = target < 0;
            to = static_cast<int>(std::max<long long>(target, 0));
        }
        moved = to - row;
        if (to != CurrentRow()) {
            cur_ = RecordOfRow(to);
            LoadCurrent();
            NotifyKind(TDataChange::TKind::Scrolled, to);
        }
    }
    if (AfterScroll) AfterScroll(*this);
    return moved;
}

// ---- Editing ----

void TZeltaMemoryData::CheckBrowseMode() {
    CheckActive();
    // A Post here can throw, for example on a required field; the dataset then stays in edit or
    // insert state and the caller's move does not happen.
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
    if (modified_)
        Post();
    else
        Cancel();
}

void TZeltaMemoryData::BeginNew(bool append) {
    CheckActive();
    CheckBrowseMode();
    if (BeforeInsert) BeforeInsert(*this);
    if (BeforeScroll) BeforeScroll(*this);
    const int before = cur_;
    // The cursor marks where Post will store the record: before the current one, or past the last.
    cur_ = append ? RecordCount() : std::max(cur_, 0);
    ResetBuffer(active_);
    state_ = TDataSetState::Insert;
    ++version_;
    try {
        CalculateFields(active_, -1);
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        state_ = TDataSetState::Browse;
        cur_ = before;
        Resync();
        throw;
    }
    // Reset after OnNewRecord, so the defaults it set do not count as a modification.
    modified_ = false;
    NotifyKind(TDataChange::TKind::StateChanged);
    // Row -1: the record being inserted has no visible row until it is posted.
    NotifyKind(TDataChange::TKind::Scrolled, -1);
    if (AfterInsert) AfterInsert(*this);
    if (AfterScroll) AfterScroll(*this);
}

void TZeltaMemoryData::Append() {
    BeginNew(true);
}

void TZeltaMemoryData::Insert() {
    BeginNew(false);
}

void TZeltaMemoryData::Edit() {
    CheckActive();
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) return;
    // An empty view turns Edit into Insert.
    if (ViewCount() == 0) return Insert();
    if (BeforeEdit) BeforeEdit(*this);
    CheckOperation(
        [this] {
            if (cur_ < 0 || cur_ >= RecordCount()) throw EDatabaseError("No data found");
            // The edit buffer starts as a fresh copy of the stored record.
            ReadRecord(active_, cur_);
        },
        OnEditError);
    state_ = TDataSetState::Edit;
    modified_ = false;
    ++version_;
    NotifyKind(TDataChange::TKind::StateChanged);
    NotifyKind(TDataChange::TKind::RowChanged, CurrentRow());
    if (AfterEdit) AfterEdit(*this);
}

void TZeltaMemoryData::InternalPost() {
    // Calculated fields are excluded because they are recomputed on every read and never stored.
    if (hasRequired_)
        for (const auto& f : fields_)
            if (f->Required() && !f->IsCalculated() && f->IsNull())
                throw EDatabaseError("Field '" + f->DisplayName() + "' must have a value");
    const auto dataBytes = static_cast<std::size_t>(dataSize_);
    if (state_ == TDataSetState::Insert) {
        TRecord r;
        r.Id = lastId_ + 1;
        // At least one byte is allocated, so Data is never null even with no stored fields; the
        // memcpy below fills every stored byte.
        r.Data = std::make_unique_for_overwrite<unsigned char[]>(std::max<std::size_t>(dataBytes, 1));
        if (dataBytes > 0) std::memcpy(r.Data.get(), active_.Bytes.data(), dataBytes);
        r.Memos = active_.Memos;
        // The clamp turns a cursor past the end into an append at RecordCount().
        const int at = std::clamp(cur_, 0, RecordCount());
        records_.insert(records_.begin() + at, std::move(r));
        lastId_ = records_[static_cast<std::size_t>(at)].Id;
        cur_ = at;
        ViewInserted(at);
    } else {
        TRecord& r = records_.at(static_cast<std::size_t>(cur_));
        if (dataBytes > 0) std::memcpy(r.Data.get(), active_.Bytes.data(), dataBytes);
        for (std::size_t k = 0; k < r.Memos.size(); ++k) r.Memos[k] = active_.Memos[k];
        ViewChanged(cur_);
    }
}

void TZeltaMemoryData::Post() {
    CheckActive();
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
    if (BeforePost) BeforePost(*this);
    // BeforePost may have called Cancel; if so, nothing is stored.
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return; // the handler cancelled
    const int oldRow = CurrentRow();                                              // -1 when inserting
    // When storing fails, the state stays Edit or Insert and the error propagates without any
    // notice.
    CheckOperation([this] { InternalPost(); }, OnPostError);
    state_ = TDataSetState::Browse;
    modified_ = false;
    ++version_;
    // Taken before Resync, which may move the cursor away from a record the filter rejects; it is
    // -1 in that case.
    const int newRow = RowOfRecord(cur_);
    Resync();
    NotifyKind(TDataChange::TKind::StateChanged);
    NotifyRows(oldRow, newRow);
    NotifyKind(TDataChange::TKind::Scrolled, CurrentRow());
    if (AfterPost) AfterPost(*this);
}

void TZeltaMemoryData::Cancel() {
    CheckActive();
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert) return;
    if (BeforeCancel) BeforeCancel(*this);
    const bool editing = state_ == TDataSetState::Edit;
    state_ = TDataSetState::Browse;
    modified_ = false;
    ++version_;
    Resync(); // after an insert: back to the record that was current, or the last one after an append
    NotifyKind(TDataChange::TKind::StateChanged);
    if (editing) NotifyKind(TDataChange::TKind::RowChanged, CurrentRow());
    NotifyKind(TDataChange::TKind::Scrolled, CurrentRow());
    if (AfterCancel) AfterCancel(*this);
}

void TZeltaMemoryData::InternalDelete() {
    if (cur_ < 0 || cur_ >= RecordCount()) throw EDatabaseError("No data found");
    const int index = cur_;
    records_.erase(records_.begin() + index);
    ViewDeleted(index);
    // IDs are reset only when the table becomes empty; otherwise a deleted record's ID is never
    // issued again.
    if (records_.empty()) lastId_ = 0;
    PlaceAfterDelete(index);
}

// The cursor stays at the index (now the following record) or goes to the new last one; with the
// filter it moves back to an accepted record.
void TZeltaMemoryData::PlaceAfterDelete(int index) {
    // Deleting index 4 of 5 records leaves 4, so cur_ becomes min(4, 3) = 3; with the filter, the
    // cursor walks back to an accepted record, or to -1 when there is none.
    cur_ = std::min(index, RecordCount() - 1);
    if (FilterApplies())
        while (cur_ >= 0 && RowOfRecord(cur_) < 0) --cur_;
}

void TZeltaMemoryData::Delete() {
    CheckActive();
    // In insert state, deleting means dropping the unposted record.
    if (state_ == TDataSetState::Insert) return Cancel();
    if (ViewCount() == 0) throw EDatabaseError("Cannot perform this operation on an empty dataset");
    if (BeforeDelete) BeforeDelete(*this);
    if (BeforeScroll) BeforeScroll(*this);
    // In edit state, the record being edited is deleted and its buffer is dropped without a Post.
    const bool editing = state_ == TDataSetState::Edit;
    const int oldRow = CurrentRow();
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    state_ = TDataSetState::Browse;
    modified_ = false;
    ++version_;
    Resync();
    if (editing) NotifyKind(TDataChange::TKind::StateChanged);
    NotifyRows(oldRow, -1);
    NotifyKind(TDataChange::TKind::Scrolled, CurrentRow());
    if (AfterDelete) AfterDelete(*this);
    if (AfterScroll) AfterScroll(*this);
}

// ---- Counting and numbering ----

int TZeltaMemoryData::RecNo() const {
    if (state_ == TDataSetState::CalcFields || state_ == TDataSetState::Filter) {
        // While the view is being rebuilt, row numbers are not settled, so -1 is returned.
        if (viewRecord_ < 0 || rebuilding_) return -1;
        const int row = RowOfRecord(viewRecord_);
        return row < 0 ? -1 : row + 1;
    }
    if (!Active() || state_ == TDataSetState::Insert || records_.empty()) return -1;
    if (cur_ < 0) return 1;
    const int row = RowOfRecord(cur_);
    return row < 0 ? -1 : row + 1;
}

void TZeltaMemoryData::SetRecNo(int n) {
    if (!Active() || n < 1 || n > RecordCount()) return;
    CheckBrowseMode();
    // Checked again because the Post or Cancel run by CheckBrowseMode calls handlers that may
    // change the records.
    if (n > RecordCount()) return;
    if (BeforeScroll) BeforeScroll(*this);
    const int before = cur_;
    // A stored index, not a row; Resync moves on to the next accepted record when the filter
    // rejects this one.
    cur_ = n - 1;
    Resync();
    if (cur_ != before) NotifyKind(TDataChange::TKind::Scrolled, CurrentRow());
    if (AfterScroll) AfterScroll(*this);
}

void TZeltaMemoryData::ClearRecords() {
    if (!Active()) return;
    CheckBrowseMode();
    FreeRecords();
    ++version_;
    Resync();
    NotifyKind(TDataChange::TKind::DataSetChanged);
}

void TZeltaMemoryData::SetCapacity(int capacity) {
    if (capacity < RecordCount())
        throw EDatabaseError("List capacity out of bounds (" + std::to_string(capacity) + ")");
    const auto wanted = static_cast<std::size_t>(capacity);
    // Growing only reserves. Shrinking moves the records into a vector reserved for the smaller
    // size and swaps it in, because reserve never lowers capacity; each record's data block moves
    // with its pointer, not by copying.
    if (wanted >= records_.capacity()) {
        records_.reserve(wanted);
        return;
    }
    std::vector<TRecord> smaller;
    smaller.reserve(wanted);
    std::move(records_.begin(), records_.end(), std::back_inserter(smaller));
    records_.swap(smaller);
}

// ---- Bookmarks ----

TZeltaMemoryData::TBookmark TZeltaMemoryData::GetBookmark() const {
    if (!Active() || state_ == TDataSetState::Insert || cur_ < 0 || cur_ >= RecordCount()) return 0;
    return records_[static_cast<std::size_t>(cur_)].Id;
}

void TZeltaMemoryData::GotoBookmark(TBookmark bookmark) {
    CheckActive();
    CheckBrowseMode();
    // CheckBrowseMode has already run, so even a call with bookmark 0 ends a pending edit.
    if (bookmark == 0) return;
    // A linear search by ID; a record's index changes as records before it are inserted or
    // deleted.
    const auto it = std::find_if(records_.begin(), records_.end(),
                                 [bookmark](const TRecord& r) { return r.Id == bookmark; });
    if (it == records_.end()) return; // deleted
    const int index = static_cast<int>(it - records_.begin());
    if (RowOfRecord(index) < 0) return; // hidden by the filter
    if (BeforeScroll) BeforeScroll(*this);
    const int before = cur_;
    cur_ = index;
    bof_ = eof_ = false;
    LoadCurrent();
    if (cur_ != before) NotifyKind(TDataChange::TKind::Scrolled, CurrentRow());
    if (AfterScroll) AfterScroll(*this);
}

bool TZeltaMemoryData::BookmarkValid(TBookmark bookmark) const {
    // Only an upper bound: after ClearRecords, Close or deleting the last record, lastId_ is 0 and
    // every earlier bookmark becomes invalid.
    return Active() && bookmark != 0 && bookmark <= lastId_;
}

int TZeltaMemoryData::CompareBookmarks(TBookmark a, TBookmark b) {
    if (a == b) return 0;
    if (a == 0) return -1;
    if (b == 0) return 1;
    // IDs only grow between resets, so this orders records by when they were stored.
    return a < b ? -1 : 1;
}

} // namespace zc
