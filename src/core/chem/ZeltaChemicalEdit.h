#pragma once
// The formula edit's behaviour without its window: the caret that walks the caret map, the keys that
// change the formula, the mouse placing the caret, and the horizontal scrolling that keeps the caret
// in view.
#include "chem/ZeltaChemical.h"

namespace zc {

class TChemFEditor {
public:
    explicit TChemFEditor(std::shared_ptr<const TChemFontMetrics> metrics);

    TChemFContainer& Container() { return container_; }
    const TChemFContainer& Container() const { return container_; }
    const std::string& Text() const { return container_.Data(); }
    // Replaces the whole formula; the caret stays where it was when the new formula is long enough.
    void SetText(std::string_view text);
    void SetMetrics(std::shared_ptr<const TChemFontMetrics> metrics);

    int CaretIndex() const { return caret_; }
    const TCursorPosInfo& Caret() const { return container_.Carets()[caret_]; }

    // Caret moves; each returns whether the caret moved.
    bool KeyLeft();
    bool KeyRight();
    bool KeyHome();
    bool KeyEnd();
    // Up arrow: starts a superscript, as typing "\" does.
    bool KeyUp() { return TypeChar('\\'); }
    // Edits; each returns whether the formula changed.
    bool KeyBackspace();
    bool KeyDelete();
    // A typed character (code page 1251); characters outside the formula key set are ignored.
    bool TypeChar(unsigned char c);
    // A click at pixel column `x` of the image as shown (the frame and scrolling already taken off).
    void ClickAt(int x);

    // Scroll offset of the image inside a view `viewWidth` pixels wide (the control's width), moved
    // just enough to show the caret.
    int ScrollOffset() const { return scroll_; }
    int UpdateScroll(int viewWidth);

private:
    // The caret index at the end of `prefix` as it renders on its own.
    int CaretAfter(std::string_view prefix) const;
    void Clamp();

    TChemFContainer container_;
    int caret_ = 0;
    int scroll_ = 0;
};

} // namespace zc
