/*
 * Edits a formula through a caret index into the container's caret list. Every edit copies the
 * internal-form text, changes it, and finds the new caret index with CaretAfter. It then stores
 * the text through SetText and clamps the index. Moves change only the index, and the scroll
 * offset changes only when UpdateScroll runs.
 */
#include "chem/ZeltaChemicalEdit.h"

#include <cstdlib>

namespace zc {

TChemFEditor::TChemFEditor(std::shared_ptr<const TChemFontMetrics> metrics)
    : container_(std::move(metrics)) {}

void TChemFEditor::SetText(std::string_view text) {
    container_.SetText(text);
    Clamp();
}

void TChemFEditor::SetMetrics(std::shared_ptr<const TChemFontMetrics> metrics) {
    container_.SetMetrics(std::move(metrics));
    Clamp();
}

// Carets always holds at least one entry, so last is never below 0 and Caret() indexes a valid
// entry.
void TChemFEditor::Clamp() {
    const int last = static_cast<int>(container_.Carets().size()) - 1;
    if (caret_ > last) caret_ = last;
    if (caret_ < 0) caret_ = 0;
}

// Caret indices do not map one to one onto text positions. So the prefix is laid out alone with
// the same metrics, and its last caret index is taken.
int TChemFEditor::CaretAfter(std::string_view prefix) const {
    TChemFContainer scratch(container_.Metrics());
    scratch.SetText(prefix);
    return static_cast<int>(scratch.Carets().size()) - 1;
}

bool TChemFEditor::KeyLeft() {
    if (caret_ <= 0) return false;
    --caret_;
    return true;
}

bool TChemFEditor::KeyRight() {
    if (caret_ >= static_cast<int>(container_.Carets().size()) - 1) return false;
    ++caret_;
    return true;
}

bool TChemFEditor::KeyHome() {
    const bool moved = caret_ != 0;
    caret_ = 0;
    return moved;
}

bool TChemFEditor::KeyEnd() {
    const int last = static_cast<int>(container_.Carets().size()) - 1;
    const bool moved = caret_ != last;
    caret_ = last;
    return moved;
}

// Example: data "H2O" with the caret at TextPos 3 removes the "2" at index 1 and leaves the caret
// at the end of "H".
bool TChemFEditor::KeyBackspace() {
    const int t = Caret().TextPos;
    if (t <= 1) return false;
    std::string text = container_.Data();
    caret_ = CaretAfter(std::string_view(text).substr(0, t - 2));
    text.erase(t - 2, 1);
    container_.SetText(text);
    Clamp();
    return true;
}

bool TChemFEditor::KeyDelete() {
    const int t = Caret().TextPos;
    std::string text = container_.Data();
    if (t < 1 || t > static_cast<int>(text.size())) return false;
    // A charge marker goes together with the sign or digit it raises.
    text.erase(t - 1, text[t - 1] == '\\' ? 2 : 1);
    container_.SetText(text);
    Clamp();
    return true;
}

bool TChemFEditor::TypeChar(unsigned char c) {
    if (!TChemCharSet::FromDictionary().IsFormulaKey(c)) return false;
    const int t = Caret().TextPos;
    std::string text = container_.Data();
    text.insert(text.begin() + (t - 1), static_cast<char>(c));
    // The caret goes to the end of the prefix up to and including the new byte, as that prefix
    // renders; a typed "+" renders as "\+", and the caret lands after the sign.
    caret_ = CaretAfter(std::string_view(text).substr(0, t));
    container_.SetText(text);
    Clamp();
    return true;
}

void TChemFEditor::ClickAt(int x) {
    const TCursorPosInfoList& carets = container_.Carets();
    const int target = x + scroll_;
    int best = 0;
    for (int i = 1; i < static_cast<int>(carets.size()); ++i)
        if (std::abs(carets[i].X - target) < std::abs(carets[best].X - target)) best = i;
    caret_ = best;
}

int TChemFEditor::UpdateScroll(int viewWidth) {
    const int x = Caret().X;
    // Example: view 100, scroll 0, caret at 130 gives scroll 34, leaving the caret 4 pixels inside
    // the right edge.
    if (x < scroll_)
        scroll_ = x;
    else if (x > scroll_ + viewWidth - 4)
        scroll_ = x - viewWidth + 4;
    return scroll_;
}

} // namespace zc
