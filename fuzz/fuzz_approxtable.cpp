// Fuzz target: the approximation page's table file, loaded as its load button does, then fitted and
// continued as the user would. Whatever the file holds, the page answers with results or messages.
#include "app/PageModel.h"
#include "math/PolynomPage.h"
#include "common/Errors.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zc::TPolynomPage page;
    page.UserAction(
        [&] { page.LoadTableBytes(std::string_view(reinterpret_cast<const char*>(data), size)); });
    page.Click(zc::polynom::kFit);
    page.Click(zc::polynom::kExtrapolate);
    // The grid never grows past its rows, whatever the file held.
    if (page.Component(zc::polynom::kPoints).Cells.size() != zc::polynom::kPointRows + 1) std::abort();
    return 0;
}
