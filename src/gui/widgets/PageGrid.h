#pragma once
// Grids of the calculation pages: a QTableView bound to a grid component. A text grid shows its
// title rows as the column titles (one line per title row) and its title column as the row titles; the
// user's edits of a cell go to the page model at its event boundary.
#include "widgets/PageBinding.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <memory>

namespace zc {

class TTextGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TTextGridModel(TPageBinding& binding, std::string name, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Takes the component's cells and state: changed cells are told, a changed shape resets the view.
    // What the view asks for later comes from this copy, so the grid may outlive the page model.
    void Sync();

private:
    QPointer<TPageBinding> binding_;
    std::weak_ptr<const void> lifetime_;
    std::string name_;
    std::vector<std::vector<std::string>> shown_; // the cells as the view has them
    int rows_ = 0;
    int columns_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    bool editable_ = false;
};

// Whether the user may type into a grid component's cells now.
bool GridEditable(const TPageComponent& c);

std::unique_ptr<TWidgetAdapter> MakeGridAdapter();

} // namespace zc
