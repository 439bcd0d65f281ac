// Fuzz target: the tagged-stream reader, its typed getters, nested blocks and the dump.
#include "common/Errors.h"
#include "data/uZTSF.h"

#include <cstdint>
#include <string>

namespace {

void Walk(zc::TZTSReader& r, int depth) {
    for (int i = 0; i < r.Count(); ++i) {
        const zc::TZTSTag& t = r.Tags(i);
        r.GetByte(t.Key, 1);
        r.GetFlagByte(t.Key, 1);
        r.GetInteger(t.Key, 1);
        r.GetDouble(t.Key, 1);
        r.GetString(t.Key, "x");
        zc::TZTSFont font;
        zc::TZTSPen pen;
        zc::TZTSBrush brush;
        r.GetFont(t.Key, font);
        r.GetPen(t.Key, pen);
        r.GetBrush(t.Key, brush);
        if (depth < 16 && (t.Type == zc::ztsRecord || t.Type == zc::ztsList))
            Walk(*r.OpenBlock(t), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        auto reader = zc::TZTSReader::Open(bytes);
        Walk(*reader, 0);
        zc::DumpZTSF(bytes);
    } catch (const zc::EDataError&) {
        // Not a tagged stream: refused, as it should be.
    }
    return 0;
}
