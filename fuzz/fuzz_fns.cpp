// Fuzz target: the user function library reader. Whatever it loads must save, load back whole to the
// same functions, and save again to the same bytes.
#include "calc/UserLibrary.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zc::TZtFuncList first;
    const zc::TZtLibraryLoad load =
        zc::LoadUserFunctions(first, std::string_view(reinterpret_cast<const char*>(data), size));
    (void)load.ReportText("z_calc.fns");
    const std::string saved = zc::SaveUserFunctions(first);

    zc::TZtFuncList again;
    const zc::TZtLibraryLoad reload = zc::LoadUserFunctions(again, saved);
    if (reload.Damaged() || reload.Loaded != load.Loaded || again.Count() != first.Count()) std::abort();
    for (int i = 0; i < first.Count(); ++i) {
        const zc::TZtFuncInfo& a = first.Item(i);
        const zc::TZtFuncInfo& b = again.Item(i);
        if (a.Kind != b.Kind || a.Name != b.Name || a.Body != b.Body || a.Description != b.Description ||
            a.Params != b.Params)
            std::abort();
    }
    if (zc::SaveUserFunctions(again) != saved) std::abort();
    return 0;
}
