#pragma once
// A dataset in a QTableView: the grid of the approximation, depth, coupon and sample pages. Columns are
// the dataset's visible fields with their display labels ("|" or a line break makes a title of two
// lines) and widths; a cell typed into is posted to its record at the page's event boundary, and the
// dataset's changes come back row by row, so a table of thousands of records stays quick.
#include "widgets/PageBinding.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

namespace zc {

class TZeltaMemoryData;
struct TDataChange;

class TDataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The model keeps what it needs of the binding and the dataset: it may outlive either.
    TDataGridModel(TPageBinding& binding, TZeltaMemoryData& data, QObject* parent = nullptr);
    ~TDataGridModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The field shown in a column.
    int FieldOf(int column) const { return columns_.at(static_cast<std::size_t>(column)); }
    // The width of a column in characters as the field declares it (0: the view's own).
    int DisplayWidth(int column) const;
    // Whether the page lets the user type into the grid now (the fields' own read-only marks apart).
    void SetEditable(bool editable);
    bool Editable() const { return editable_; }
    // Fields shown but not typed into, by name: the page writes them. Painted as read-only.
    void SetReadOnlyFields(const std::vector<std::string>& names);
    // A spare row after the last record, shown while the grid is editable: a text typed into it appends
    // a record. It is the view's, never the dataset's.
    void SetAppendRow(bool append);
    bool IsSpareRow(int row) const { return HasSpareRow() && row == rows_; }
    // The number of the dataset's rows shown (the spare row apart).
    int RecordRows() const { return rows_; }

private:
    void Changed(const TDataChange& change);
    void Reload();
    bool HasSpareRow() const;
    // Shows or hides the spare row as the state now asks, after a change of `had`.
    void SpareRowChanged(bool had);
    bool FieldReadOnly(int field) const;

    QPointer<TPageBinding> binding_;
    std::weak_ptr<const void> lifetime_; // the page model's
    TZeltaMemoryData* data_;             // null once the dataset is gone
    bool editable_ = false;
    bool appendRow_ = false;
    bool appending_ = false; // a record typed into the spare row is being posted
    std::vector<int> readOnlyFields_;
    int observer_ = 0;
    std::vector<int> columns_; // field indices of the visible fields
    int rows_ = 0;
};

} // namespace zc
