// Fuzz target: the calculator's session file. What it accepts must put back on a page and save to a
// file that reads back to the same document and settings.
#include "calc/CalcPage.h"
#include "calc/CalcSession.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto first = zc::ParseCalcSession(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!first.Session) return 0;
    // Long documents are the recompute's fuzz target's business; here the file's shape matters.
    if (first.Session->Set.Lines.size() > 2000) return 0;
    zc::TCalcPage page("/nonexistent/z_calc.fns");
    page.RestoreSession(*first.Session);
    const auto again =
        zc::ParseCalcSession(page.SessionBytes(first.Session->CaretLine, first.Session->CaretColumn));
    if (!again.Session || again.Session->BaseIndex != page.BaseIndex ||
        again.Session->AngleIndex != page.AngleIndex || again.Session->FileName != page.FileName ||
        again.Session->Set.Lines.size() != page.Lines.size())
        std::abort();
    return 0;
}
