/*
 * Binds a page's grid components to QTableView. A component with a dataset gets a TDataGridModel,
 * and any other gets a TTextGridModel over the component's cell matrix. TTextGridModel keeps its
 * own copy of the cells and maps view coordinates past the title rows and columns, which it shows
 * as header text instead. Its edits go to the page model by full matrix coordinates and come back
 * through Sync when the adapter's Show runs. The adapter's Connect builds the model, column
 * widths, remove action and corner title once; Show only refreshes contents and editability.
 */
#include "widgets/PageGrid.h"

#include "widgets/PageDataGrid.h"
#include "widgets/QtText.h"

#include "data/ZeltaMemoryData.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>

#include <algorithm>

namespace zc {

bool GridEditable(const TPageComponent& c) {
    // Only input components that are neither read-only nor disabled take typing.
    return c.Role == TComponentRole::Input && !c.ReadOnly && c.Enabled;
}

TTextGridModel::TTextGridModel(TPageBinding& binding, std::string name, QObject* parent)
    : QAbstractTableModel(parent), binding_(&binding), lifetime_(binding.Model().Lifetime()),
      name_(std::move(name)) {
    // Sync runs in the constructor, so the copy is filled before the view asks for anything.
    Sync();
}

int TTextGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TTextGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

namespace {

const std::string& CellOf(const std::vector<std::vector<std::string>>& cells, std::size_t row,
                          std::size_t col) {
    static const std::string kEmpty;
    // Rows may be ragged: any cell past its row's end, or past the last row, reads as an empty
    // string. That string is returned by reference to a static, so no temporary is handed out.
    if (row >= cells.size() || col >= cells[row].size()) return kEmpty;
    return cells[row][col];
}

} // namespace

QVariant TTextGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // View cell (0,0) is the first cell after the title rows and columns; with one of each it
    // shows Cells[1][1].
    return Qs(CellOf(shown_, static_cast<std::size_t>(index.row() + fixedRows_),
                     static_cast<std::size_t>(index.column() + fixedCols_)));
}

bool TTextGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !binding_ || lifetime_.expired()) return false;
    // The coordinates are those of the whole matrix, titles included. shown_ is left unchanged, so
    // the new text shows once Sync copies the component again.
    binding_->Model().EditCell(name_, index.row() + fixedRows_, index.column() + fixedCols_,
                               FromQs(value.toString()));
    return true;
}

Qt::ItemFlags TTextGridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TTextGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        // With no title rows, the columns keep Qt's default numbered headers.
        if (fixedRows_ <= 0) return QAbstractTableModel::headerData(section, orientation, role);
        QStringList lines;
        // Each title row gives one line of the header. Title rows "Mass" and "g" above a column
        // make the header "Mass" over "g".
        for (int r = 0; r < fixedRows_; ++r)
            lines << Qs(
                CellOf(shown_, static_cast<std::size_t>(r), static_cast<std::size_t>(section + fixedCols_)));
        return lines.join(QLatin1Char('\n'));
    }
    // Without a title column, rows are numbered from 1. With one, only column 0 of the row is
    // shown, even when there are more title columns.
    if (fixedCols_ <= 0) return section + 1;
    return Qs(CellOf(shown_, static_cast<std::size_t>(section + fixedRows_), 0));
}

void TTextGridModel::Sync() {
    // Once the page model is gone, the last copy is kept and the view goes on showing it.
    if (!binding_ || lifetime_.expired()) return;
    const TPageComponent& c = binding_->Model().Component(name_);
    editable_ = GridEditable(c);
    // Negative title counts are treated as none.
    const int fixedRows = std::max(c.FixedRows, 0);
    const int fixedCols = std::max(c.FixedCols, 0);
    std::size_t width = 0;
    for (const auto& row : c.Cells) width = std::max(width, row.size());
    // Example: 5 rows whose widest row has 4 cells, with one title row and one title column, give
    // a 4-by-3 view. Title counts larger than the matrix give 0, not a negative size.
    const int rows = std::max(0, static_cast<int>(c.Cells.size()) - fixedRows);
    const int columns = std::max(0, static_cast<int>(width) - fixedCols);
    // A changed shape or title count moves rows and columns, so it needs a full reset.
    if (rows != rows_ || columns != columns_ || fixedRows != fixedRows_ || fixedCols != fixedCols_) {
        beginResetModel();
        shown_ = c.Cells;
        rows_ = rows;
        columns_ = columns;
        fixedRows_ = fixedRows;
        fixedCols_ = fixedCols;
        endResetModel();
        return;
    }
    // Same shape and same cells signal nothing. Otherwise every cell and both headers are
    // repainted, because the title rows and column feed the headers.
    if (shown_ == c.Cells) return;
    shown_ = c.Cells;
    if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(columns_ - 1, 0));
    emit headerDataChanged(Qt::Vertical, 0, std::max(rows_ - 1, 0));
}

namespace {

// Ctrl+Delete, or the grid's context menu, removes the current record, as a data grid does.
void AddRemoveRecord(TPageBinding& binding, QTableView* view, TDataGridModel* model, TZeltaMemoryData& data) {
    auto* remove = new QAction(QRu("Удалить запись"), view);
    remove->setObjectName(QStringLiteral("RemoveRecord"));
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(remove);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The guard and the weak lifetime make the action do nothing once the binding or page model is
    // gone; the view may outlive both.
    const QPointer<TPageBinding> guard(&binding);
    const std::weak_ptr<const void> lifetime = binding.Model().Lifetime();
    QObject::connect(remove, &QAction::triggered, view, [guard, lifetime, view, model, &data] {
        if (!guard || lifetime.expired() || !model->Editable()) return;
        const int row = view->currentIndex().row();
        // The spare row and an empty selection are skipped, so only a dataset record is ever
        // deleted. The model learns of the removal through the dataset's RowRemoved notice.
        if (row < 0 || row >= model->RecordRows()) return;
        guard->Model().UserAction([&] {
            data.SetCurrentRow(row);
            data.Delete();
        });
    });
}

// The corner of a grid with a title row and a title column shows its cell ("№") as a string grid's
// corner does. Qt's corner button paints an empty header section; this paints one with the title.
class TCornerTitle : public QObject {
public:
    // The filter is a child of the corner button, so it is destroyed along with it.
    explicit TCornerTitle(QAbstractButton* corner) : QObject(corner) { corner->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* corner = static_cast<QAbstractButton*>(watched);
        QStylePainter painter(corner);
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        option.position = QStyleOptionHeader::OnlyOneSection;
        option.text = corner->text();
        option.textAlignment = Qt::AlignCenter;
        painter.drawControl(QStyle::CE_Header, option);
        // Returning true replaces the button's own painting with a header section that carries its
        // text.
        return true;
    }
};

void ShowCornerTitle(QTableView* view, const TPageComponent& c) {
    // Only a grid with both a title row and a title column, and text in its corner cell, gets a
    // titled corner.
    if (c.FixedRows <= 0 || c.FixedCols <= 0 || c.Cells.empty() || c.Cells[0].empty() ||
        c.Cells[0][0].empty())
        return;
    // The corner button is looked up as the view's direct QAbstractButton child; if there is none,
    // nothing is changed.
    auto* corner = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (!corner) return;
    corner->setText(Qs(c.Cells[0][0]));
    corner->setObjectName(QStringLiteral("CornerTitle"));
    new TCornerTitle(corner);
}

class TGridAdapter : public TWidgetAdapter {
public:
    bool Accepts(TComponentKind kind) const override { return kind == TComponentKind::Grid; }
    void Connect(TPageBinding& binding, const TPageComponent& c, QWidget* w) const override {
        auto* view = static_cast<QTableView*>(w);
        QAbstractTableModel* model = nullptr;
        if (c.Data) {
            // The model is a child of the view. Read-only fields, the spare row and editability
            // are all set before setModel, so the view sees the final row count at once.
            auto* data = new TDataGridModel(binding, *c.Data, view);
            data->SetReadOnlyFields(c.ReadOnlyFields);
            data->SetAppendRow(c.EditRows);
            data->SetEditable(GridEditable(c));
            // Only grids that let the user add rows also get the remove action.
            if (c.EditRows) AddRemoveRecord(binding, view, data, *c.Data);
            model = data;
            view->setModel(model);
            // The fields' widths are in characters, as the page declares them.
            const int character = view->fontMetrics().averageCharWidth();
            for (int k = 0; k < data->columnCount(); ++k)
                if (data->DisplayWidth(k) > 0) view->setColumnWidth(k, data->DisplayWidth(k) * character + 8);
            // Thousands of rows: every row as high as the first, none measured.
            view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        } else {
            model = new TTextGridModel(binding, c.Name, view);
            view->setModel(model);
            // The corner title is set here only, once; later Sync calls do not update it.
            ShowCornerTitle(view, c);
        }
        model->setObjectName(QStringLiteral("GridModel"));
        // Tab goes on to the page's next control; the arrows move between the cells.
        view->setTabKeyNavigation(false);
        // Titles may have several lines, so headers are centred and wrap.
        view->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
        // Typing into a cell starts editing it, as in a spreadsheet.
        view->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
    }
    void Show(TPageBinding&, const TPageComponent& c, QWidget* w) const override {
        auto* view = static_cast<QTableView*>(w);
        // Each Show copies a text grid's cells again, but only updates a data grid's editability;
        // a dataset's rows reach its grid through the dataset's own notices.
        if (auto* model = qobject_cast<TTextGridModel*>(view->model())) model->Sync();
        if (auto* model = qobject_cast<TDataGridModel*>(view->model())) model->SetEditable(GridEditable(c));
        // Whether the cells can be edited may have changed with the component's state.
        view->viewport()->update();
    }
};

} // namespace

std::unique_ptr<TWidgetAdapter> MakeGridAdapter() {
    return std::make_unique<TGridAdapter>();
}

} // namespace zc
