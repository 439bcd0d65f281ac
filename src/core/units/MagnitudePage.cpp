#include "units/MagnitudePage.h"

#include "common/Numbers.h"
#include "common/Text1251.h"

#include <algorithm>

namespace zc {

TMagnitudePage::TMagnitudePage(TMagnitudeList catalogue, TZeltaCalcOptions* options)
    : catalogue_(std::move(catalogue)), tree_(catalogue_.Tree()), options_(options) {
    TPageComponent& find = Add("edFindMagItem", TComponentKind::Edit, TComponentRole::Input);
    find.OnChange = [this] { edFindMagItemChange(); };

    TPageComponent& next = Add("sbFindMagNext", TComponentKind::Button, TComponentRole::Other);
    next.OnClick = [this] { sbFindMagNextClick(); };

    TPageComponent& magTree = Add("MagTree", TComponentKind::List, TComponentRole::Input);
    for (const auto& item : tree_) magTree.Items.push_back(item.Caption);
    magTree.OnChange = [this] { MagTreeChange(); };

    for (const TMagnitude& m : catalogue_.Items)
        editCount_ = std::max(editCount_, static_cast<int>(m.Lines.size()));
    for (int i = 0; i < editCount_; ++i) {
        TPageComponent& edit = Add(UnitEditName(i), TComponentKind::DecimalEdit, TComponentRole::Input);
        edit.Visible = false;
        // Both a typed point and a typed comma are the decimal sign here.
        edit.Typing = [](std::string_view typed) {
            std::string s(typed);
            for (char& c : s)
                if (c == '.' || c == ',') c = DecimalSeparator();
            return s;
        };
        edit.OnChange = [this, i] { UnitEditChange(i); };
    }
}

std::string TMagnitudePage::UnitEditName(int line) {
    return "edUnit" + std::to_string(line);
}

int TMagnitudePage::LineCount() const {
    return current_ < 0 ? 0
                        : static_cast<int>(catalogue_.Items[static_cast<std::size_t>(current_)].Lines.size());
}

int TMagnitudePage::TreeItemOf(int magnitude) const {
    for (std::size_t i = 0; i < tree_.size(); ++i)
        if (tree_[i].Magnitude == magnitude && magnitude >= 0) return static_cast<int>(i);
    return -1;
}

void TMagnitudePage::StoreValue() {
    if (options_ && current_ >= 0 && LineCount() > 0)
        options_->Set(catalogue_.Items[static_cast<std::size_t>(current_)].Key, Text(UnitEditName(0)));
}

void TMagnitudePage::ShowMagnitude(int index) {
    if (index < -1 || index >= catalogue_.Count()) index = -1;
    StoreValue();
    // The edits of the previous magnitude are emptied without converting anything.
    for (int i = 0; i < editCount_; ++i) {
        const std::string name = UnitEditName(i);
        {
            auto detached = DetachChange(name);
            SetText(name, "");
        }
        SetInvalid(name, false);
    }
    current_ = index;
    title_ = index < 0 ? std::string() : catalogue_.Items[static_cast<std::size_t>(index)].Name;
    const int lines = LineCount();
    for (int i = 0; i < editCount_; ++i) SetVisible(UnitEditName(i), i < lines);
    if (OnMagnitudeShown) OnMagnitudeShown();
    // The last value comes back into the first unit, and converts like a typed one.
    if (lines > 0 && options_)
        SetText(UnitEditName(0), options_->Get(catalogue_.Items[static_cast<std::size_t>(index)].Key));
}

void TMagnitudePage::SelectTreeItem(int item) {
    if (item < 0 || item >= static_cast<int>(tree_.size()) || item == SelectedItem()) return;
    SetItemIndex("MagTree", item);
    MagTreeChange();
}

void TMagnitudePage::MagTreeChange() {
    const int item = SelectedItem();
    if (OnTreeSelect) OnTreeSelect(item);
    if (item < 0) return;
    const int magnitude = tree_[static_cast<std::size_t>(item)].Magnitude;
    // A group item only takes the selection; the table keeps its magnitude.
    if (magnitude >= 0) ShowMagnitude(magnitude);
}

int TMagnitudePage::Find(int start) {
    const int found = FindTreeItem(tree_, start, Text("edFindMagItem"));
    if (found >= 0) SelectTreeItem(found);
    return found;
}

int TMagnitudePage::FindNext() {
    const int found = FindNextTreeItem(tree_, SelectedItem(), Text("edFindMagItem"));
    if (found >= 0) SelectTreeItem(found);
    return found;
}

void TMagnitudePage::edFindMagItemChange() {
    Find(-1);
}

void TMagnitudePage::sbFindMagNextClick() {
    // Every match in turn, in tree order, and round again: the first-at-the-start rule of the typed
    // search would skip the matches inside captions that lie between two others.
    FindNext();
}

void TMagnitudePage::UnitEditChange(int line) {
    if (line < 0 || line >= LineCount()) return;
    const std::string source = UnitEditName(line);
    const auto values =
        ConvertUnits(catalogue_.Items[static_cast<std::size_t>(current_)], line, Text(source));
    if (!values) {
        // Nothing converts; the edit is marked, except for a lone "-", which starts a negative number.
        SetInvalid(source, TrimBlanks(Text(source)) != "-");
        StoreValue();
        return;
    }
    for (int j = 0; j < LineCount(); ++j) {
        const std::string name = UnitEditName(j);
        SetInvalid(name, false);
        if (j == line) continue;
        auto detached = DetachChange(name);
        SetText(name, (*values)[static_cast<std::size_t>(j)]);
    }
    StoreValue();
}

} // namespace zc
