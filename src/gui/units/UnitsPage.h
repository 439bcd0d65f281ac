#pragma once
// The page "Переводы единиц": the magnitude tree with its search box on the left, the shown
// magnitude's table of units in a scroll box on the right.
#include "app/ZeltaCalcOptions.h"
#include "units/MagnitudePage.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zc {

class TChDecEdit;
class TPageBinding;

class TUnitsPage : public QWidget {
    Q_OBJECT
public:
    // The widgets of `model`, which outlives them; the tree's width is kept in `options`.
    TUnitsPage(TMagnitudePage& model, TZeltaCalcOptions* options, QWidget* parent = nullptr);
    // A page with a model of its own over `catalogue`; each magnitude's last value is kept in `options`.
    TUnitsPage(TMagnitudeList catalogue, TZeltaCalcOptions* options, QWidget* parent = nullptr);
    ~TUnitsPage() override;

    TMagnitudePage& Model() { return model_; }
    QTreeWidget* Tree() const { return tree_; }
    QLineEdit* FindEdit() const { return find_; }
    QScrollArea* ScrollBox() const { return scroll_; }
    QWidget* Table() const { return table_; }
    TChDecEdit* UnitEdit(int line) const;
    // The tree item of the model's item index.
    QTreeWidgetItem* TreeItem(int item) const;
    // The tree's width beside the table (the splitter's), kept in the options.
    int TreeWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Init();
    void BuildWidgets();
    // Lays the table out anew for the shown magnitude.
    void Rebuild();
    void ShowTreeSelection(int item);

    std::unique_ptr<TMagnitudePage> own_;
    TMagnitudePage& model_;
    TZeltaCalcOptions* options_ = nullptr;
    TPageBinding* binding_ = nullptr;
    QSplitter* splitter_ = nullptr;
    bool widthApplied_ = false;
    QLineEdit* find_ = nullptr;
    QToolButton* findNext_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* table_ = nullptr;
    std::vector<QTreeWidgetItem*> treeItems_; // by the model's item index
    std::vector<TChDecEdit*> edits_;
    std::vector<QWidget*> shown_; // the labels and rules of the shown magnitude
    bool syncing_ = false;        // the tree follows the model: its signals are not the user's
};

} // namespace zc
