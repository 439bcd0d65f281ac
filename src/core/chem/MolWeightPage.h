#pragma once
// The chemistry page's tab "Свойства вещества": a formula typed in edEnterF, its molecular weight in
// edMolWeight, the first error in the red label lbMolError.
#include "app/PageModel.h"

namespace zc {

// The page's components, by the names the window, the options file and zcalc run know them by.
namespace molweight {
inline constexpr char kFormulaCaption[] = "lbEnterF";
inline constexpr char kFormula[] = "edEnterF";
inline constexpr char kWeightCaption[] = "lbMolWeight";
inline constexpr char kWeight[] = "edMolWeight"; // result
inline constexpr char kError[] = "lbMolError";   // status
} // namespace molweight

class TMolWeightPage : public TPageModel {
public:
    TMolWeightPage();

    // Weighs the formula after every change of it.
    void edEnterFChange();
    // The page "Химия" became the active page: the formula edit takes the focus.
    void PageActivated() override;
};

} // namespace zc
