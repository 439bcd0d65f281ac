#pragma once
// The chemistry page's tab "Свойства вещества": a formula typed in edEnterF, its molecular weight in
// edMolWeight, the first error in the red label lbMolError.
#include "app/PageModel.h"

namespace zc {

class TMolWeightPage : public TPageModel {
public:
    TMolWeightPage();

    // Weighs the formula after every change of it.
    void edEnterFChange();
    // The page "Химия" became the active page: the formula edit takes the focus.
    void PageActivated() override;
};

} // namespace zc
