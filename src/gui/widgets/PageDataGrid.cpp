/*
 * Presents a TZeltaMemoryData dataset to a Qt table view as a flat table. Columns are the indices
 * of the visible fields, and rows are the dataset's rows plus an optional spare row at index
 * rows_. The model subscribes to the dataset's change notices in its constructor and turns each
 * one into the matching Qt reset, insert, remove or dataChanged signal, so the view follows the
 * dataset row by row. Edits from the view run inside the page model's UserAction: a spare-row edit
 * appends a record, any other edit changes an existing one. The dataset's own notices then bring
 * the result back to the view.
 */
#include "widgets/PageDataGrid.h"

#include "data/ZeltaMemoryData.h"
#include "widgets/QtText.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>

namespace zc {

TDataGridModel::TDataGridModel(TPageBinding& binding, TZeltaMemoryData& data, QObject* parent)
    : QAbstractTableModel(parent), binding_(&binding), lifetime_(binding.Model().Lifetime()), data_(&data) {
    // The handle kept in observer_ is what the destructor detaches with; it is zeroed once the
    // dataset announces its destruction.
    observer_ = data.AttachObserver([this](const TDataChange& change) { Changed(change); });
    Reload();
}

TDataGridModel::~TDataGridModel() {
    // data_ is null after a Destroying notice, so a dataset that is gone is never called here.
    if (data_) data_->DetachObserver(observer_);
}

// Rebuilds everything under one model reset. A dataset that is not active shows its columns but no
// rows, and a gone dataset shows neither.
void TDataGridModel::Reload() {
    beginResetModel();
    columns_.clear();
    rows_ = 0;
    if (data_) {
        for (int f = 0; f < data_->FieldCount(); ++f)
            if (data_->Fields(f).Visible()) columns_.push_back(f);
        rows_ = data_->Active() ? data_->RowCount() : 0;
    }
    endResetModel();
}

bool TDataGridModel::HasSpareRow() const {
    // The spare row exists only while a live, active dataset is shown, appending is allowed and
    // the page lets the user edit; all four must hold at once.
    return data_ && data_->Active() && appendRow_ && editable_;
}

// The spare row sits at index rows_, after the last record, so inserting or removing it there
// moves no record.
void TDataGridModel::SpareRowChanged(bool had) {
    const bool has = HasSpareRow();
    if (has == had) return;
    if (has) {
        beginInsertRows({}, rows_, rows_);
        endInsertRows();
    } else {
        beginRemoveRows({}, rows_, rows_);
        endRemoveRows();
    }
}

void TDataGridModel::SetEditable(bool editable) {
    // The state is read before the flag changes, so SpareRowChanged can tell whether the spare row
    // appears, goes or stays.
    const bool had = HasSpareRow();
    editable_ = editable;
    SpareRowChanged(had);
}

void TDataGridModel::SetAppendRow(bool append) {
    const bool had = HasSpareRow();
    appendRow_ = append;
    SpareRowChanged(had);
}

// Names the dataset does not know are dropped, and with no dataset the list stays empty. Names are
// stored as field indices so they compare with FieldOf.
void TDataGridModel::SetReadOnlyFields(const std::vector<std::string>& names) {
    readOnlyFields_.clear();
    if (!data_) return;
    for (const std::string& name : names)
        if (const TField* field = data_->FindField(name)) readOnlyFields_.push_back(field->Index());
}

bool TDataGridModel::FieldReadOnly(int field) const {
    return std::find(readOnlyFields_.begin(), readOnlyFields_.end(), field) != readOnlyFields_.end();
}

void TDataGridModel::Changed(const TDataChange& change) {
    using TKind = TDataChange::TKind;
    // rows_ must follow the dataset's row count exactly, because Qt checks each begin/end pair
    // against rowCount.
    switch (change.Kind) {
    case TKind::DataSetChanged:
        Reload();
        break;
    case TKind::RowInserted:
        // Example: with 5 records the spare row is row 5, and appending from it makes the dataset
        // report RowInserted at row 5. A new row 6 is inserted as the next spare row, row 5 is
        // repainted as a record, and rows 5 and 6 get new headers ("6" and "*").
        if (appending_ && change.Row == rows_ && HasSpareRow()) {
            // The spare row the user typed into becomes the record, and a new spare row follows it: the
            // current cell stays on the record, where the next mass is typed.
            beginInsertRows({}, rows_ + 1, rows_ + 1);
            ++rows_;
            endInsertRows();
            if (!columns_.empty()) emit dataChanged(index(rows_ - 1, 0), index(rows_ - 1, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, rows_ - 1, rows_);
            break;
        }
        // Any other insertion shifts the rows below it, the spare row included.
        beginInsertRows({}, change.Row, change.Row);
        ++rows_;
        endInsertRows();
        break;
    case TKind::RowRemoved:
        beginRemoveRows({}, change.Row, change.Row);
        --rows_;
        endRemoveRows();
        break;
    case TKind::RowChanged:
        if (change.Row >= 0 && change.Row < rows_ && !columns_.empty())
            emit dataChanged(index(change.Row, 0), index(change.Row, columnCount() - 1));
        break;
    case TKind::FieldChanged:
        if (change.Row >= 0 && change.Row < rows_) {
            // A calculated field may follow the changed one: the whole row is read again.
            emit dataChanged(index(change.Row, 0), index(change.Row, columnCount() - 1));
        }
        break;
    case TKind::Destroying:
        // The dataset is forgotten before Reload, which leaves an empty table and keeps the
        // destructor from detaching from a dataset that no longer exists.
        data_ = nullptr;
        observer_ = 0;
        Reload();
        break;
    // Scrolling and state changes alter no shown text, so nothing is signalled.
    case TKind::Scrolled:
    case TKind::StateChanged:
        break;
    }
}

int TDataGridModel::rowCount(const QModelIndex& parent) const {
    // The spare row is counted on top of rows_, never in it.
    return parent.isValid() ? 0 : rows_ + (HasSpareRow() ? 1 : 0);
}

int TDataGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

int TDataGridModel::DisplayWidth(int column) const {
    return data_ ? data_->Fields(FieldOf(column)).DisplayWidth() : 0;
}

namespace {

bool IsNumber(TFieldType type) {
    switch (type) {
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word:
    case TFieldType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

QVariant TDataGridModel::data(const QModelIndex& index, int role) const {
    // row == rows_ passes this test, so the spare row still gets the read-only background below;
    // it shows no text.
    if (!data_ || !index.isValid() || index.row() > rows_) return {};
    const int field = FieldOf(index.column());
    // What only the page writes is grey, as a read-only column of a data grid is.
    if (role == Qt::BackgroundRole && FieldReadOnly(field))
        return QApplication::palette().color(QPalette::Button);
    if (index.row() == rows_) return {};
    // Display and edit share the dataset's text, so an editor opens with exactly what the cell
    // shows.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return Qs(data_->RowText(index.row(), field));
    // Numeric fields are right-aligned and all others left-aligned, each centred vertically.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::AlignVCenter | (IsNumber(data_->Fields(field).DataType()) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

bool TDataGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Nothing is written once the binding is deleted or the page model's lifetime has expired.
    if (!data_ || !index.isValid() || role != Qt::EditRole || !binding_ || lifetime_.expired()) return false;
    TZeltaMemoryData& data = *data_;
    const int row = index.row();
    const int field = FieldOf(index.column());
    const std::string text = FromQs(value.toString());
    bool posted = false;
    if (IsSpareRow(row)) {
        // Nothing typed adds no record.
        if (text.find_first_not_of(' ') == std::string::npos) return false;
        // appending_ is set before Append, so the RowInserted notice raised during the append
        // takes the spare-row branch of Changed. It is cleared again after the action, or when the
        // action throws.
        appending_ = true;
        binding_->Model().UserAction([&] {
            try {
                data.Append();
                data.Fields(field).SetText(text);
                data.Post();
                posted = true;
            } catch (...) {
                appending_ = false;
                if (data.State() == TDataSetState::Edit || data.State() == TDataSetState::Insert)
                    data.Cancel();
                throw;
            }
        });
        appending_ = false;
        // posted is true only if Post finished.
        return posted;
    }
    // At the page's boundary: a text the field cannot take is told, and the record stays as it was.
    binding_->Model().UserAction([&] {
        try {
            data.SetCurrentRow(row);
            // Selecting the row first makes Edit act on it. An unchanged text starts no edit,
            // posts nothing and returns false.
            if (data.RowText(row, field) == text) return;
            data.Edit();
            data.Fields(field).SetText(text);
            data.Post();
            posted = true;
        } catch (...) {
            if (data.State() == TDataSetState::Edit || data.State() == TDataSetState::Insert) data.Cancel();
            throw;
        }
    });
    return posted;
}

Qt::ItemFlags TDataGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!data_ || !index.isValid()) return f;
    const TField& field = data_->Fields(FieldOf(index.column()));
    // A cell is editable only if the page allows editing, the field is neither read-only nor
    // calculated, and the page did not list it in readOnlyFields_.
    if (editable_ && !field.ReadOnly() && !field.IsCalculated() && !FieldReadOnly(field.Index()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    // Rows are numbered from 1, and the spare row's header is an asterisk.
    if (orientation == Qt::Vertical) return IsSpareRow(section) ? QVariant(QStringLiteral("*")) : section + 1;
    if (!data_ || section < 0 || section >= columnCount()) return {};
    QString title = Qs(data_->Fields(FieldOf(section)).DisplayName());
    // A display name "Mass|g" becomes the two-line title "Mass" over "g".
    title.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return title;
}

} // namespace zc
