#pragma once
// A table whose first columns stay in place while the rest scroll sideways: a second view of the same
// model and selection lies over them. It only shows; a click in it moves the table's own cursor there
// (scrolled back to the start, so the cell lies right under the click), and all typing goes to the
// table itself.
#include <QTableView>

namespace zc {

class TFrozenColumnsView : public QTableView {
    Q_OBJECT
public:
    TFrozenColumnsView(int frozen, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QTableView* Frozen() const { return frozen_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

private:
    // The columns past the frozen ones hidden in the overlay, the frozen ones as wide as in the table.
    void SyncColumns();
    void PlaceFrozen();
    int FrozenWidth() const;

    QTableView* frozen_;
    int count_;
};

} // namespace zc
