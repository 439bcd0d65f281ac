// The in-memory dataset as the controls see it: the filtered view and its rows, the grids' random
// access, notices to bound controls, and filling from a source dataset.
#include "data/ZeltaMemoryData.h"

#include "data/ZeltaMemoryDataInternal.h"

#include <algorithm>
#include <cstring>

namespace zc {

// ---- The visible records ----
// Without a filter every record is visible and row == record index. With one, visible_ lists the
// accepted record indices in order; posts and deletes update it for the one record they touch.

int TZeltaMemoryData::ViewCount() const {
    return FilterApplies() ? static_cast<int>(visible_.size()) : RecordCount();
}

int TZeltaMemoryData::RowOfRecord(int index) const {
    if (index < 0 || index >= RecordCount()) return -1;
    if (!FilterApplies()) return index;
    const auto it = std::lower_bound(visible_.begin(), visible_.end(), index);
    return it != visible_.end() && *it == index ? static_cast<int>(it - visible_.begin()) : -1;
}

int TZeltaMemoryData::RecordOfRow(int row) const {
    return FilterApplies() ? visible_[static_cast<std::size_t>(row)] : row;
}

// The first visible record after `index`, or -1.
int TZeltaMemoryData::NextVisible(int index) const {
    if (!FilterApplies()) {
        const int next = std::max(index + 1, 0);
        return next < RecordCount() ? next : -1;
    }
    const auto it = std::upper_bound(visible_.begin(), visible_.end(), index);
    return it != visible_.end() ? *it : -1;
}

// The last visible record before `index`, or -1.
int TZeltaMemoryData::PriorVisible(int index) const {
    if (!FilterApplies()) return std::min(index - 1, RecordCount() - 1);
    const auto it = std::lower_bound(visible_.begin(), visible_.end(), index);
    return it != visible_.begin() ? *(it - 1) : -1;
}

void TZeltaMemoryData::ReportError(const std::exception& error) const {
    if (!OnErrorReport) return;
    try {
        OnErrorReport(error);
    } catch (...) {
        // the reporter is the last resort; nothing is left to tell
    }
}

// The filter sees the record in a buffer of its own, calculated fields included. An error inside the
// handlers is reported and the record counts as accepted.
bool TZeltaMemoryData::Accepts(int index) {
    if (!FilterApplies()) return true;
    try {
        ReadRecord(work_, index);
        TPresentScope scope(*this, TDataSetState::Filter, ViewOf(work_), index, false);
        return onFilterRecord_(*this);
    } catch (const std::exception& e) {
        ReportError(e);
        return true;
    }
}

void TZeltaMemoryData::RebuildView() {
    visible_.clear();
    if (!FilterApplies()) return;
    struct TFlag {
        bool& flag;
        ~TFlag() { flag = false; }
    } flag{rebuilding_};
    rebuilding_ = true;
    std::vector<int> accepted;
    accepted.reserve(records_.size());
    for (int i = 0; i < RecordCount(); ++i)
        if (Accepts(i)) accepted.push_back(i);
    visible_ = std::move(accepted);
}

void TZeltaMemoryData::ViewInserted(int index) {
    if (!FilterApplies()) return;
    const bool accepted = Accepts(index);
    auto it = std::lower_bound(visible_.begin(), visible_.end(), index);
    for (auto j = it; j != visible_.end(); ++j) ++*j;
    if (accepted) visible_.insert(it, index);
}

void TZeltaMemoryData::ViewDeleted(int index) {
    if (!FilterApplies()) return;
    auto it = std::lower_bound(visible_.begin(), visible_.end(), index);
    if (it != visible_.end() && *it == index) it = visible_.erase(it);
    for (; it != visible_.end(); ++it) --*it;
}

void TZeltaMemoryData::ViewChanged(int index) {
    if (!FilterApplies()) return;
    const bool accepted = Accepts(index);
    const auto it = std::lower_bound(visible_.begin(), visible_.end(), index);
    const bool present = it != visible_.end() && *it == index;
    if (accepted && !present)
        visible_.insert(it, index);
    else if (!accepted && present)
        visible_.erase(it);
}

void TZeltaMemoryData::ApplyFilterChange() {
    RebuildView();
    ++version_;
    const bool applies = FilterApplies();
    if (applies) {
        if (BeforeScroll) BeforeScroll(*this);
        cur_ = -1;
    }
    Resync();
    if (applies) bof_ = true;
    NotifyKind(TDataChange::TKind::DataSetChanged);
    NotifyKind(TDataChange::TKind::Scrolled, CurrentRow());
    if (applies && AfterScroll) AfterScroll(*this);
}

void TZeltaMemoryData::SetFiltered(bool value) {
    if (value == filtered_) return;
    if (Active()) CheckBrowseMode();
    const bool applied = FilterApplies();
    filtered_ = value;
    if (Active() && applied != FilterApplies()) ApplyFilterChange();
}

void TZeltaMemoryData::SetOnFilterRecord(TFilterEvent handler) {
    if (Active()) CheckBrowseMode();
    const bool applied = FilterApplies();
    onFilterRecord_ = std::move(handler);
    if (Active() && (applied || FilterApplies())) ApplyFilterChange();
}

void TZeltaMemoryData::Refresh() {
    CheckActive();
    CheckBrowseMode();
    RebuildView();
    ++version_;
    Resync();
    NotifyKind(TDataChange::TKind::DataSetChanged);
    NotifyKind(TDataChange::TKind::Scrolled, CurrentRow());
}

// ---- Rows for grids ----

int TZeltaMemoryData::CurrentRow() const {
    if (!Active() || state_ == TDataSetState::Insert) return -1;
    return RowOfRecord(cur_);
}

void TZeltaMemoryData::SetCurrentRow(int row) {
    CheckActive();
    if (row < 0 || row >= ViewCount()) throw EDatabaseError("No data found");
    // The row is the one the caller saw: posting a pending record may shift it, so follow the record.
    const TBookmark target = records_[static_cast<std::size_t>(RecordOfRow(row))].Id;
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) {
        CheckBrowseMode();
        row = -1;
        for (int r = 0; r < ViewCount() && row < 0; ++r)
            if (records_[static_cast<std::size_t>(RecordOfRow(r))].Id == target) row = r;
        if (row < 0) throw EDatabaseError("No data found");
    }
    if (BeforeScroll) BeforeScroll(*this);
    const int before = cur_;
    cur_ = RecordOfRow(row);
    bof_ = eof_ = false;
    LoadCurrent();
    if (cur_ != before) NotifyKind(TDataChange::TKind::Scrolled, row);
    if (AfterScroll) AfterScroll(*this);
}

// The buffer a grid reads a row from. Without calculated fields that is the stored record itself;
// with them the last row read is kept until anything changes, as a grid asks for a row's cells one
// after another.
TZeltaMemoryData::TView TZeltaMemoryData::RowView(int row) {
    if (!Active() || row < 0 || row >= ViewCount()) throw EDatabaseError("No data found");
    const int index = RecordOfRow(row);
    if (state_ == TDataSetState::Edit && index == cur_) return ViewOf(active_);
    if (calcSize_ == 0) {
        TRecord& r = records_[static_cast<std::size_t>(index)];
        return {r.Data.get(), r.Memos.data()};
    }
    if (rowBufferRecord_ != index || rowBufferVersion_ != version_) {
        rowBufferRecord_ = -1;
        try {
            ReadRecord(rowBuffer_, index);
        } catch (const std::exception& e) {
            ReportError(e); // the row shows what the handler computed before it failed
        }
        rowBufferRecord_ = index;
        rowBufferVersion_ = version_;
    }
    return ViewOf(rowBuffer_);
}

TFieldValue TZeltaMemoryData::RowValue(int row, int field) {
    const TField& f = Fields(field);
    const TView view = RowView(row);
    TPresentScope scope(*this, state_, view, RecordOfRow(row), true);
    return f.Value();
}

bool TZeltaMemoryData::RowIsNull(int row, int field) {
    const TField& f = Fields(field);
    const TView view = RowView(row);
    TPresentScope scope(*this, state_, view, RecordOfRow(row), true);
    return f.IsNull();
}

std::string TZeltaMemoryData::RowText(int row, int field) {
    const TField& f = Fields(field);
    if (!Active() || row < 0 || row >= ViewCount()) return {};
    const TView view = RowView(row);
    TPresentScope scope(*this, state_, view, RecordOfRow(row), true);
    try {
        return f.DisplayText();
    } catch (const std::exception& e) {
        ReportError(e);
        return {};
    }
}

// ---- Notices to bound controls ----

int TZeltaMemoryData::AttachObserver(TObserver observer) {
    const int id = nextObserverId_++;
    observers_.push_back({id, std::make_shared<TObserver>(std::move(observer))});
    return id;
}

void TZeltaMemoryData::DetachObserver(int id) {
    std::erase_if(observers_, [id](const TObserverEntry& e) { return e.Id == id; });
}

void TZeltaMemoryData::Notify(const TDataChange& change) {
    if (observers_.empty() || disableCount_ > 0) return;
    // Observers may attach or detach others while being told. The list stays in id order, so walk it
    // by id: one detached meanwhile is not found, one attached meanwhile waits for the next notice, and
    // the shared function survives an observer that detaches itself.
    const int limit = nextObserverId_;
    int last = 0;
    for (;;) {
        const auto it = std::upper_bound(observers_.begin(), observers_.end(), last,
                                         [](int id, const TObserverEntry& e) { return id < e.Id; });
        if (it == observers_.end() || it->Id >= limit) break;
        last = it->Id;
        const std::shared_ptr<TObserver> fn = it->Fn;
        (*fn)(change);
    }
}

void TZeltaMemoryData::NotifyKind(TDataChange::TKind kind, int row, int field) {
    if (observers_.empty() || disableCount_ > 0) return;
    Notify(TDataChange{kind, row, field, state_});
}

// A record that was at oldRow (-1: not visible) is now at newRow (-1: not visible).
void TZeltaMemoryData::NotifyRows(int oldRow, int newRow) {
    using K = TDataChange::TKind;
    if (oldRow < 0 && newRow < 0) return;
    if (oldRow < 0)
        NotifyKind(K::RowInserted, newRow);
    else if (newRow < 0)
        NotifyKind(K::RowRemoved, oldRow);
    else
        NotifyKind(K::RowChanged, newRow);
}

void TZeltaMemoryData::DisableControls() {
    if (disableCount_++ == 0) disableState_ = state_;
}

void TZeltaMemoryData::EnableControls() {
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    if (state_ != disableState_) NotifyKind(TDataChange::TKind::StateChanged);
    NotifyKind(TDataChange::TKind::DataSetChanged);
}

// ---- Filling from a source dataset ----

void TZeltaMemoryData::SetSrcDataSet(TZeltaMemoryData* source) {
    if (source == this) return;
    if (src_) src_->DetachObserver(srcObserver_);
    src_ = source;
    srcObserver_ = 0;
    srcCopied_ = false;
    if (!src_) return;
    srcWasActive_ = srcSeenActive_ = src_->Active();
    srcObserver_ = src_->AttachObserver([this](const TDataChange& change) { SourceChanged(change); });
}

void TZeltaMemoryData::SourceChanged(const TDataChange& change) {
    if (change.Kind == TDataChange::TKind::Destroying) {
        src_ = nullptr;
        srcObserver_ = 0;
        return;
    }
    const bool active = src_->Active();
    const bool activated = active && !srcSeenActive_;
    srcSeenActive_ = active;
    if (activated && Active() && !srcWasActive_ && !srcCopied_) CopyFromSource();
}

void TZeltaMemoryData::CopyFromSource() {
    if (copying_ || !src_ || !src_->Active()) return;
    struct TGuard {
        bool& flag;
        ~TGuard() { flag = false; }
    } guard{copying_};
    copying_ = true;
    TZeltaMemoryData& src = *src_;

    Close();
    OnCalcFields = src.OnCalcFields;
    ClearFields();
    for (int i = 0; i < src.FieldCount(); ++i) {
        const TField& from = src.Fields(i);
        if (from.DataType() == TFieldType::Unknown) continue; // nothing can hold it
        TFieldDef def;
        def.Name = from.FieldName();
        def.DataType = from.DataType();
        def.Size = from.Size();
        def.Kind = from.FieldKind();
        AddField(std::move(def));
    }
    for (const auto& to : fields_) {
        const TField* from = src.FindField(to->FieldName());
        if (!from) continue;
        to->OnGetText = from->OnGetText;
        to->OnSetText = from->OnSetText;
        to->OnChange = from->OnChange;
        to->OnValidate = from->OnValidate;
        to->SetDisplayLabel(from->DisplayLabel());
    }
    Open();

    const int recNo = src.RecNo();
    {
        struct TControlsOff {
            TZeltaMemoryData& a;
            TZeltaMemoryData& b;
            ~TControlsOff() {
                b.EnableControls();
                a.EnableControls();
            }
        } off{*this, src};
        DisableControls();
        src.DisableControls();
        src.First();
        // One record per source record; a filtered source reaches its end early and gives only the
        // records its filter shows.
        const int count = src.RecordCount();
        for (int i = 0; i < count && !src.Eof(); ++i) {
            Append();
            for (int k = 0; k < src.FieldCount() && k < FieldCount(); ++k)
                if (!src.Fields(k).IsCalculated()) Fields(k).SetValue(src.Fields(k).Value());
            Post();
            src.Next();
        }
        src.SetRecNo(recNo);
    }
    First();
    srcCopied_ = true;
}

} // namespace zc
