/*
 * Shows the unit conversion page: a magnitude tree with a search box on the left and, on the
 * right, a scrolled table of the current magnitude's units, all driven by a TMagnitudePage model.
 * Construction builds the widgets once, binds them to the model and hooks two model callbacks.
 * Each shown magnitude rebuilds the table's labels and rules and repositions the fixed set of unit
 * edits. Selection flows both ways: a user's pick in the tree goes to the model, and the model's
 * choice is mirrored into the tree under the syncing_ guard. The tree's width is saved to the
 * options on every splitter move and restored on first show.
 */
#include "units/UnitsPage.h"

#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "data/ZeltaPack.h"
#include "units/UnitTableLayout.h"
#include "widgets/PageBinding.h"
#include "widgets/PaintedIcons.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"
#include "widgets/ZeltaChemicalNav.h"
#include "widgets/ZeltaChemicalPaint.h"
#include "widgets/ZeltaDialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zc {
namespace {

QFont ArialFont(int points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"), points);
    f.setBold(bold);
    return f;
}

// The measures the table's layout needs, in the designation font.
class TQtUnitMetrics : public TUnitTextMetrics {
public:
    // The probe label is never shown; it only measures markup captions, which plain font metrics
    // cannot size.
    explicit TQtUnitMetrics(QWidget* parent) : metrics_(ArialFont(9)), probe_(parent) {
        probe_.setFont(ArialFont(9));
        probe_.hide();
    }
    // The method is const, so it can only set the caption because the probe is mutable.
    int MarkupWidth(const std::string& markup) const override {
        probe_.SetCaption(markup);
        return probe_.MeasureWidth();
    }
    int TextWidth(const std::string& text) const override { return metrics_.horizontalAdvance(Qs(text)); }
    // The height is the font's line height, whatever the text.
    int TextHeight(const std::string&) const override { return metrics_.height(); }

private:
    QFontMetrics metrics_;
    mutable TZtUniLabel probe_;
};

// A filled child widget of the given colour and rectangle, used as a horizontal line. It is shown
// explicitly because it is created after its parent may already be visible.
QWidget* Rule(QWidget* parent, const QRect& place, const QColor& color) {
    auto* rule = new QWidget(parent);
    rule->setAutoFillBackground(true);
    QPalette p = rule->palette();
    p.setColor(QPalette::Window, color);
    rule->setPalette(p);
    rule->setGeometry(place);
    rule->show();
    return rule;
}

void SetTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

QRect Rect(const TUnitPlace& place) {
    return {place.Left, place.Top, place.Width, place.Height};
}

// Initial tree width, in pixels, used until a saved width is applied in showEvent.
constexpr int kDefaultTreeWidth = 262;
const char kTreeWidthKey[] = "MagTree.Width";

} // namespace

// The page owns the model here; model_ refers to *own_, so own_ must be initialised before model_,
// as the declaration order provides.
TUnitsPage::TUnitsPage(TMagnitudeList catalogue, TZeltaCalcOptions* options, QWidget* parent)
    : QWidget(parent), own_(std::make_unique<TMagnitudePage>(std::move(catalogue), options)), model_(*own_),
      options_(options) {
    Init();
}

TUnitsPage::TUnitsPage(TMagnitudePage& model, TZeltaCalcOptions* options, QWidget* parent)
    : QWidget(parent), model_(model), options_(options) {
    Init();
}

void TUnitsPage::Init() {
    // Widgets are made before the binding and before the callbacks, because both refer to them.
    BuildWidgets();
    // The tree is the page's own: its items are the model's tree, selected through SelectTreeItem.
    binding_ = new TPageBinding(this, model_, {"MagTree"});
    model_.OnMagnitudeShown = [this] { Rebuild(); };
    model_.OnTreeSelect = [this](int item) { ShowTreeSelection(item); };
    TEnterNavigator::Install(table_);
    // The model may have shown a magnitude before its widgets were made (the options of the last run).
    if (model_.Current() >= 0) Rebuild();
    if (model_.SelectedItem() >= 0) ShowTreeSelection(model_.SelectedItem());
}

TUnitsPage::~TUnitsPage() {
    // The model can outlive the page, so its callbacks are cleared to keep it from calling into a
    // destroyed page.
    model_.OnMagnitudeShown = nullptr;
    model_.OnTreeSelect = nullptr;
    // The binding goes before a model of the page's own.
    delete binding_;
    binding_ = nullptr;
}

void TUnitsPage::BuildWidgets() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    // The tree and the table share the page across a splitter: a long magnitude name can be given
    // the room it needs, and the width stays for the next run.
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("MagSplitter"));
    splitter_->setChildrenCollapsible(false);
    outer->addWidget(splitter_);

    auto* left = new QWidget(splitter_);
    left->setMinimumWidth(150);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(3);
    auto* findRow = new QHBoxLayout;
    findRow->setSpacing(2);
    find_ = new QLineEdit(left);
    find_->setObjectName(QStringLiteral("edFindMagItem"));
    find_->installEventFilter(this);
    findNext_ = new QToolButton(left);
    findNext_->setObjectName(QStringLiteral("sbFindMagNext"));
    findNext_->setAutoRaise(true);
    findNext_->setFocusPolicy(Qt::TabFocus);
    FrameFocus(findNext_);
    findNext_->setIcon(PaintedIcon(PaintMagnifier));
    findNext_->setToolTip(QRu("Найти дальше (Ctrl+L)"));
    findRow->addWidget(find_, 1);
    findRow->addWidget(findNext_);
    leftLayout->addLayout(findRow);

    auto* icon = new QLabel(left);
    icon->setObjectName(QStringLiteral("MagTreeIcon"));
    const QIcon ruler = PaintedIcon(PaintRuler);
    icon->setPixmap(ruler.pixmap(17, 17));
    icon->hide();

    tree_ = new QTreeWidget(left);
    tree_->setObjectName(QStringLiteral("MagTree"));
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setIconSize(QSize(17, 17));
    tree_->setUniformRowHeights(true);
    // Long magnitude names are shown whole: the tree scrolls sideways rather than cut them.
    tree_->setTextElideMode(Qt::ElideNone);
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    // Items with a negative Magnitude become top-level groups, and later items nest under the
    // latest group with the ruler icon. An item that comes before any group stays top-level,
    // without an icon. For example, [A(-1), m0, m1, B(-1), m2] gives A{m0, m1} and B{m2}.
    QTreeWidgetItem* group = nullptr;
    const auto& items = model_.Tree();
    for (std::size_t i = 0; i < items.size(); ++i) {
        QTreeWidgetItem* item = nullptr;
        if (items[i].Magnitude < 0 || !group) {
            item = new QTreeWidgetItem(tree_);
            if (items[i].Magnitude < 0) group = item;
        } else {
            item = new QTreeWidgetItem(group);
            item->setIcon(0, ruler);
        }
        item->setText(0, Qs(items[i].Caption));
        item->setToolTip(0, item->text(0));
        // The model's index is stored in the item and is also its position in treeItems_, so the
        // two directions of lookup agree.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        treeItems_.push_back(item);
    }
    tree_->expandAll();
    leftLayout->addWidget(tree_, 1);
    splitter_->addWidget(left);

    scroll_ = new QScrollArea(splitter_);
    scroll_->setObjectName(QStringLiteral("sbMagScrollBox"));
    // The table is sized by Rebuild from the computed layout, not by the scroll box, so a wide
    // table scrolls instead of squeezing.
    scroll_->setWidgetResizable(false);
    table_ = new QWidget(scroll_);
    table_->setObjectName(QStringLiteral("MagTable"));
    // The edits are made once, one per edit slot the model has; Rebuild only moves them.
    for (int i = 0; i < model_.UnitEditCount(); ++i) {
        auto* edit = new TChDecEdit(table_);
        edit->setObjectName(QString::fromStdString(TMagnitudePage::UnitEditName(i)));
        edit->setFont(ArialFont(9));
        edits_.push_back(edit);
    }
    scroll_->setWidget(table_);
    splitter_->addWidget(scroll_);
    // Only the table side takes extra width when the page grows.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kDefaultTreeWidth, 600});
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        if (options_) options_->Set(kTreeWidthKey, std::to_string(TreeWidth()));
    });

    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        // Changes made by ShowTreeSelection are not sent back to the model.
        if (syncing_ || !current) return;
        const int item = current->data(0, Qt::UserRole).toInt();
        model_.UserAction([this, item] { model_.SelectTreeItem(item); });
    });
}

int TUnitsPage::TreeWidth() const {
    // value(0) yields 0 if the splitter has no first pane.
    return splitter_->sizes().value(0);
}

void TUnitsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The options are read by the time the page is first shown.
    if (widthApplied_) return;
    widthApplied_ = true;
    int width = 0;
    // Only a parsable width from 150 (the left pane's minimum) to 4999 is applied; otherwise the
    // default stays.
    if (options_ && TryStrToInt(options_->Get(kTreeWidthKey), width) && width >= 150 && width < 5000) {
        const int total = splitter_->sizes().value(0) + splitter_->sizes().value(1);
        // The table gets the rest of the current total, but at least 100. For example, a total of
        // 862 and a saved 300 gives {300, 562}.
        splitter_->setSizes({width, std::max(total - width, 100)});
    }
}

// Out-of-range lines give nullptr, so callers test the result.
TChDecEdit* TUnitsPage::UnitEdit(int line) const {
    return line >= 0 && line < static_cast<int>(edits_.size()) ? edits_[static_cast<std::size_t>(line)]
                                                               : nullptr;
}

QTreeWidgetItem* TUnitsPage::TreeItem(int item) const {
    return item >= 0 && item < static_cast<int>(treeItems_.size())
               ? treeItems_[static_cast<std::size_t>(item)]
               : nullptr;
}

void TUnitsPage::ShowTreeSelection(int item) {
    QTreeWidgetItem* w = TreeItem(item);
    if (!w) return;
    syncing_ = true;
    // Ancestors are expanded so that setCurrentItem and scrollToItem can reach the item.
    for (QTreeWidgetItem* parent = w->parent(); parent; parent = parent->parent()) parent->setExpanded(true);
    tree_->setCurrentItem(w);
    tree_->scrollToItem(w);
    syncing_ = false;
}

void TUnitsPage::Rebuild() {
    // Repaints are held off while many children are deleted and created, then re-enabled on each
    // exit path.
    table_->setUpdatesEnabled(false);
    // Only the labels and rules from the last build are deleted; the edits in edits_ are kept.
    for (QWidget* w : shown_) delete w;
    shown_.clear();
    const int index = model_.Current();
    if (index < 0) {
        // With no current magnitude, the table collapses to nothing, and the scroll box shows no
        // content.
        table_->resize(0, 0);
        table_->setUpdatesEnabled(true);
        return;
    }
    using namespace unit_table;
    const TMagnitude& magnitude = model_.Catalogue().Items[static_cast<std::size_t>(index)];

    auto label = [this](const QString& text, const QFont& font, const QColor& color, int left, int top) {
        auto* l = new QLabel(text, table_);
        l->setFont(font);
        SetTextColor(l, color);
        l->adjustSize();
        l->move(left, top);
        l->show();
        shown_.push_back(l);
        return l;
    };
    label(Qs(model_.Title()), ArialFont(10, true), QColor(0x00, 0x80, 0x00), kTitleLeft, kTitleTop);
    label(Qs(TextByKey("dzcalc118")), ArialFont(10, true), Qt::black, kNameLeft, kHeaderTop);
    label(Qs(TextByKey("dzcalc119")), ArialFont(10, true), QColor(0x00, 0x00, 0xFF), kRusLeft, kHeaderTop);
    label(Qs(TextByKey("dzcalc120")), ArialFont(10, true), QColor(0x00, 0x00, 0x80), kIntLeft, kHeaderTop);
    shown_.push_back(Rule(table_, QRect(kRuleLeft, kHeaderRuleTop, kRuleWidth, kHeaderRuleHeight),
                          QColor(0x00, 0x77, 0x00)));

    const TQtUnitMetrics metrics(table_);
    // The layout gives one row per line of the magnitude, with the places of its name lines, its
    // two designations, its edit and its rule.
    const TUnitTableLayout layout = LayoutUnitTable(magnitude, metrics);
    auto uniLabel = [this](const std::string& caption, const QFont& font, const QColor& color,
                           const TUnitPlace& place) {
        auto* l = new TZtUniLabel(table_);
        l->setFont(font);
        SetTextColor(l, color);
        l->SetCaption(caption);
        l->setGeometry(Rect(place));
        l->show();
        shown_.push_back(l);
    };
    for (std::size_t i = 0; i < layout.Rows.size(); ++i) {
        const TUnitRowLayout& row = layout.Rows[i];
        const TMagLine& line = magnitude.Lines[i];
        for (std::size_t k = 0; k < row.NameLines.size(); ++k)
            uniLabel(row.NameLines[k], ArialFont(8), Qt::black, row.NamePlaces[k]);
        uniLabel(line.RusName, ArialFont(9), QColor(0x00, 0x00, 0xFF), row.Rus);
        uniLabel(line.IntName, ArialFont(9), QColor(0x00, 0x00, 0x80), row.Int);
        // Edit i takes the place of row i; an edit without a row keeps its last geometry.
        if (TChDecEdit* edit = UnitEdit(static_cast<int>(i))) edit->setGeometry(Rect(row.Edit));
        shown_.push_back(
            Rule(table_, QRect(kRuleLeft, row.RuleTop, kRuleWidth, 1), QColor(0xB0, 0xB0, 0xB0)));
    }
    table_->resize(layout.Width, layout.Height);
    // A new magnitude starts at the top of the table.
    scroll_->verticalScrollBar()->setValue(0);
    table_->setUpdatesEnabled(true);
}

bool TUnitsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == find_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+L is find next, on the Russian layout too (the key of "Д").
        if (key->modifiers().testFlag(Qt::ControlModifier) &&
            (key->key() == Qt::Key_L || key->key() == 0x0414)) {
            // Pressing the shortcut routes through the model, just as pressing the find-next
            // button would.
            model_.Click("sbFindMagNext");
            return true;
        }
        // The tree is moved through while the search text stays in the box.
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // A fresh event with the same key, modifiers, text, repeat flag and count is sent to
            // the tree. The filter returns true, so the search box does not also handle the key,
            // and focus stays in the box.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                           static_cast<ushort>(key->count()));
            QApplication::sendEvent(tree_, &copy);
            return true;
        }
        default:
            break;
        }
    }
    // All other keys and events are handled normally.
    return QWidget::eventFilter(watched, event);
}

} // namespace zc
