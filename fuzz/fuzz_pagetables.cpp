// Fuzz target: the file of the pages' kept tables, read at start. Whatever it holds, the pages get
// their tables or a problem text, and what they then keep reads back without a problem.
#include "pages/PageTables.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zc::TPageSet pages({});
    (void)zc::ApplyKeptTables(pages, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string kept = zc::KeptTablesText(pages);
    zc::TPageSet next({});
    if (!zc::ApplyKeptTables(next, kept).empty()) std::abort();
    if (zc::KeptTablesText(next) != kept) std::abort();
    return 0;
}
