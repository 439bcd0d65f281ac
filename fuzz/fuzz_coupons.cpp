// Fuzz target: the coupon page's table file, loaded as cv_table=@FILE does, then computed. Whatever
// the file holds, the page answers with rates or messages, and a file it refuses leaves no record.
#include "app/PageModel.h"
#include "corrosion/CouponsPage.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zc::TCorrViewPage page;
    page.Enter(zc::coupons::kArea, "12.5");
    page.Enter(zc::coupons::kInstalled, "01.03.2023");
    page.Enter(zc::coupons::kRemoved, "15.09.2023");
    page.UserAction(
        [&] { page.LoadTableBytes(std::string_view(reinterpret_cast<const char*>(data), size)); });
    const bool refused = !page.Messages().empty();
    if (refused && page.Table().RecordCount() != 0) std::abort();
    if (page.Table().RecordCount() > zc::coupons::kMaxFileCoupons) std::abort();
    page.Click(zc::coupons::kCalculate);
    (void)page.GridText(zc::coupons::kTable);
    return 0;
}
