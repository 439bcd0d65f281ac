// Fuzz target: the depth tab's table file, loaded as emd=@FILE does, then estimated and saved back.
// Whatever the file holds, the page answers with results or messages, a file it refuses leaves the
// table as it was, and what it saves loads back to the same table.
#include "app/PageModel.h"
#include "corrosion/MaxDepthPage.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zc::TMGRFrame page;
    page.UserAction([&] { page.LoadTableBytes("1;10;9.5\n"); });
    page.UserAction(
        [&] { page.LoadTableBytes(std::string_view(reinterpret_cast<const char*>(data), size)); });
    const bool refused = !page.Messages().empty();
    if (refused && page.TableBytes() != "1;10;9.5\r\n") std::abort();
    if (page.Table().RecordCount() > zc::maxdepth::kMaxFileRecords) std::abort();
    page.Click(zc::maxdepth::kCalculate);
    (void)page.GridText(zc::maxdepth::kTable);
    if (refused) return 0;
    // Saved and loaded again, the table is the same (values to 15 digits, as the file keeps them).
    const std::string saved = page.TableBytes();
    zc::TMGRFrame again;
    again.UserAction([&] { again.LoadTableBytes(saved); });
    if (!again.Messages().empty() || again.TableBytes() != saved) std::abort();
    return 0;
}
