/*
 * A QTableView with a second, child QTableView laid over its leftmost columns. Both show the same
 * model and selection model; the overlay hides every column from count_ on and copies the widths
 * of the others. PlaceFrozen keeps the overlay's widths, header height and geometry in step and is
 * called on resize, on geometry updates and on column changes. The two vertical scroll bars follow
 * each other so that rows stay aligned, and scrollTo pulls cells out from under the overlay.
 */
#include "widgets/FrozenColumnsView.h"

#include <QHeaderView>
#include <QScrollBar>

namespace zc {

TFrozenColumnsView::TFrozenColumnsView(int frozen, QWidget* parent)
    : QTableView(parent), frozen_(new QTableView(this)), count_(frozen) {
    // The overlay never takes focus or edits, so keys always reach the table.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->verticalHeader()->hide();
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen_->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // A line between the frozen columns and those that scroll.
    frozen_->setStyleSheet(
        QStringLiteral("QTableView { border: none; border-right: 1px solid palette(mid); }"));
    // Pixel scrolling on both views, so the vertical values are in the same units and scrollTo can
    // correct the horizontal value by pixels.
    setHorizontalScrollMode(ScrollPerPixel);
    frozen_->setVerticalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    // The table's viewport goes under the overlay, so the overlay covers the table's first
    // columns.
    viewport()->stackUnder(frozen_);
    // Each bar sets the other; setValue with the value already held emits nothing, so the pair
    // does not loop.
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < count_) {
            frozen_->setColumnWidth(column, size);
            PlaceFrozen();
        }
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int row, int, int size) { frozen_->setRowHeight(row, size); });
    // The overlay only shows: a click is the table's, at the same cell with the table scrolled back.
    connect(frozen_, &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
        // At 0 the table's own frozen columns lie right under the overlay, so the current cell is
        // where the click was.
        horizontalScrollBar()->setValue(0);
        setFocus(Qt::MouseFocusReason);
        setCurrentIndex(index);
    });
    connect(frozen_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (model() && (model()->flags(index) & Qt::ItemIsEditable)) edit(index);
    });
}

void TFrozenColumnsView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    frozen_->setModel(model);
    // With the same selection model, the current cell and the selection show in both views.
    frozen_->setSelectionModel(selectionModel());
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &TFrozenColumnsView::SyncColumns);
        connect(model, &QAbstractItemModel::columnsInserted, this, &TFrozenColumnsView::SyncColumns);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &TFrozenColumnsView::SyncColumns);
    }
    SyncColumns();
}

void TFrozenColumnsView::SyncColumns() {
    if (!model()) return;
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < model()->columnCount(); ++column) {
        frozen_->setColumnHidden(column, column >= count_);
        if (column < count_) frozen_->setColumnWidth(column, columnWidth(column));
    }
    PlaceFrozen();
}

int TFrozenColumnsView::FrozenWidth() const {
    int width = 0;
    for (int column = 0; model() && column < count_ && column < model()->columnCount(); ++column)
        width += columnWidth(column);
    return width;
}

void TFrozenColumnsView::PlaceFrozen() {
    // Widths follow the table's columns, whichever header the table has now.
    for (int column = 0; model() && column < count_ && column < model()->columnCount(); ++column)
        if (frozen_->columnWidth(column) != columnWidth(column))
            frozen_->setColumnWidth(column, columnWidth(column));
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Placed right of the vertical header and inside the frame, one pixel wider than the columns
    // for the border line, and tall enough for the header and the viewport.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), FrozenWidth() + 1,
                         viewport()->height() + horizontalHeader()->height());
    // Over a header the table was given after it.
    frozen_->raise();
}

void TFrozenColumnsView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceFrozen();
}

void TFrozenColumnsView::updateGeometries() {
    QTableView::updateGeometries();
    PlaceFrozen();
}

void TFrozenColumnsView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    // A cell of the scrolling columns that lies under the frozen ones comes out from under them.
    if (!index.isValid() || index.column() < count_) return;
    // visualRect is in viewport pixels; e.g. with a frozen width of 200 and a cell whose left edge
    // is at 150, hidden is 50 and the bar moves back 50, bringing the cell's edge to 200.
    const int hidden = FrozenWidth() - visualRect(index).left();
    if (hidden > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

} // namespace zc
