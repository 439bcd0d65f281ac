// Fuzz target: the dictionary resource reader and its lookups.
#include "common/Errors.h"
#include "common/MultiLang.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zc::TmlDict dict;
    try {
        dict.LoadFromBytes(std::span<const unsigned char>(data, size));
    } catch (const zc::EDataError&) {
        // A dictionary the reader refuses is not probed further.
        return 0;
    }
    // Up to the first twelve input bytes serve as a lookup key, so the lookups use keys taken from
    // the fuzzed data itself.
    const std::string probe(reinterpret_cast<const char*>(data), size < 12 ? size : 12);
    dict.TextByKey(probe);
    dict.TextByKey("dzsStroka_");
    dict.TranslateText(probe + "\r\n");
    return 0;
}
