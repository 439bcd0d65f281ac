// Fuzz target: the options file reader. Whatever it reads must save and read back to the same pairs.
#include "app/ZeltaCalcOptions.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zc::TZeltaCalcOptions opt;
    opt.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    zc::TZeltaCalcOptions again;
    if (!again.LoadFromBytes(opt.SaveToBytes()) || again.Count() != opt.Count()) std::abort();
    for (int i = 0; i < opt.Count(); ++i)
        if (again.Item(i).Name != opt.Item(i).Name || again.Item(i).Value != opt.Item(i).Value) std::abort();
    return 0;
}
