// Fuzz target: the formula-set reader. What it reads must save and read back to the same set.
#include "calc/FormulaSet.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto first = zc::ParseFormulaSet(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!first.Set) return 0;
    std::vector<std::string> lines;
    zc::TZtVarList inputs;
    zc::ApplyFormulaSet(*first.Set, lines, inputs);
    const std::string saved =
        zc::BuildFormulaSet(std::string_view(reinterpret_cast<const char*>(data), size), lines, inputs);
    const auto again = zc::ParseFormulaSet(saved);
    if (!again.Set || again.Set->Lines != first.Set->Lines) std::abort();
    return 0;
}
