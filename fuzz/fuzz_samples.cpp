// Fuzz target: the sample tab's CSV file, loaded as DBGridEh1=@FILE does, shown and saved as a
// spreadsheet in memory. Whatever the file holds, the page answers with a table or a message, and a file
// it refuses leaves the table as it was.
#include "app/PageModel.h"
#include "water/SamplesPage.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zc::TSolCsvPage page;
    page.UserAction([&] { page.LoadSamplesBytes("h\n1;2;a;b;50\n"); });
    const std::string before = page.GridText(zc::samples::kGrid);
    page.UserAction(
        [&] { page.LoadSamplesBytes(std::string_view(reinterpret_cast<const char*>(data), size)); });
    const bool refused = !page.Messages().empty();
    if (refused && page.GridText(zc::samples::kGrid) != before) std::abort();
    if (page.Samples().RecordCount() > zc::samples::kMaxFileSamples) std::abort();
    (void)page.GridText(zc::samples::kGrid);
    return 0;
}
