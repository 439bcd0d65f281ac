// Fuzz target: the typed-table loader, the catalogue built from it, and the cell conversions.
#include "common/Errors.h"
#include "data/ZeltaCVSTable.h"
#include "units/Magnitudes.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A table whose rows take no bytes loads up to a million empty rows by design (the tests cover
    // it); here such inputs would only slow the search down.
    if (size >= 1 && size >= 1u + data[0] + 4u) {
        bool takesBytes = false;
        for (std::size_t i = 1; i <= data[0]; ++i)
            takesBytes |= data[i] == 'F' || data[i] == 'I' || data[i] == 'S';
        const std::uint8_t* c = data + 1 + data[0];
        const std::int32_t count =
            static_cast<std::int32_t>(c[0] | c[1] << 8 | c[2] << 16 | static_cast<std::uint32_t>(c[3]) << 24);
        if (!takesBytes && count > 10000) return 0;
    }
    zc::TZeltaCVSTable table;
    table.LoadFromBytes(std::span<const unsigned char>(data, size));
    for (int r = 0; r < table.Count() && r < 64; ++r)
        for (std::size_t k = 0; k < table.Lines(r).Size(); ++k) {
            zc::CellText(table.Lines(r).GetValue(k));
            try {
                zc::CellNumber(table.Lines(r).GetValue(k));
            } catch (const zc::EConvertError&) {
            }
        }
    // The loader's own limits are checked above; the catalogue is built from tables of a sane size
    // so that the fuzzer spends its time on the bytes, not on a million empty rows.
    if (table.Count() > 2000) return 0;
    zc::TMagnitudeList catalogue;
    catalogue.BuildFrom(table);
    for (int m = 0; m < catalogue.Count() && m < 8; ++m)
        for (int l = 0; l < static_cast<int>(catalogue.Items[m].Lines.size()) && l < 4; ++l)
            zc::ConvertUnits(catalogue.Items[m], l, "1,5");
    return 0;
}
