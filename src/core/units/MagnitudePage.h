#pragma once
// The page "Переводы единиц": the magnitudes in a tree by group with a search box above it, and the
// chosen magnitude as a table of its units, one decimal edit per unit. A number typed into any unit's
// edit rewrites all the others; the first unit's text is kept in the options under the magnitude's
// key, so each magnitude comes back with its last value.
//
// Components: edFindMagItem (search text), sbFindMagNext (find next), MagTree (the tree items, the
// selected one as the list's index) and the unit edits edUnit0 … edUnit<n-1>, as many as the largest
// magnitude has units; the edits past the shown magnitude's units are hidden.
#include "app/PageModel.h"
#include "app/ZeltaCalcOptions.h"
#include "units/Magnitudes.h"

#include <functional>
#include <string>
#include <vector>

namespace zc {

class TMagnitudePage : public TPageModel {
public:
    // The page over `catalogue`; `options` keeps each magnitude's last value (none: nothing is kept).
    explicit TMagnitudePage(TMagnitudeList catalogue, TZeltaCalcOptions* options = nullptr);

    const TMagnitudeList& Catalogue() const { return catalogue_; }
    const std::vector<TMagnitudeList::TTreeItem>& Tree() const { return tree_; }
    static std::string UnitEditName(int line);
    // The unit edits the page has (the most units of any magnitude).
    int UnitEditCount() const { return editCount_; }

    // The shown magnitude (-1: none), its title and its number of units.
    int Current() const { return current_; }
    const std::string& Title() const { return title_; }
    int LineCount() const;
    // The tree item of a magnitude, or -1.
    int TreeItemOf(int magnitude) const;

    // Builds the table for the magnitude (-1 clears it) and brings back its last value.
    void ShowMagnitude(int index);
    // The tree item becomes the selected one (mouse, keyboard or Find); a magnitude item shows its
    // magnitude. Selecting the selected item again changes nothing. The focus stays where it is.
    void SelectTreeItem(int item);
    int SelectedItem() const { return ItemIndex("MagTree"); }

    // The search: from the item after `start` (-1: from the top) the first caption beginning with the
    // search text, else the first containing it further in; the item found is selected. Returns it, or
    // -1 when nothing matches (the selection stays).
    int Find(int start);
    // Find next (the button and Ctrl+L): the next item after the selected one whose caption contains
    // the search text, round to the top after the last.
    int FindNext();
    void edFindMagItemChange();
    void sbFindMagNextClick();
    // The conversion after a change of the unit edit `line`.
    void UnitEditChange(int line);

    // The window's hooks: the table was rebuilt for another magnitude (before the value comes back),
    // and the selected tree item changed.
    std::function<void()> OnMagnitudeShown;
    std::function<void(int item)> OnTreeSelect;

private:
    void MagTreeChange();
    void StoreValue();

    TMagnitudeList catalogue_;
    std::vector<TMagnitudeList::TTreeItem> tree_;
    TZeltaCalcOptions* options_;
    int editCount_ = 0;
    int current_ = -1;
    std::string title_;
};

} // namespace zc
