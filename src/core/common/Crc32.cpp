/*
 * Builds the 256-entry CRC table at compile time and folds bytes into a running state with one
 * table lookup per byte. The state stays inverted between calls, so Add may be called on
 * consecutive pieces before Value.
 */
#include "common/Crc32.h"

#include <array>

namespace zc {
namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

} // namespace

void TCrc32::Add(const unsigned char* data, std::size_t size) {
    std::uint32_t c = state_;
    for (std::size_t i = 0; i < size; ++i) c = kTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    state_ = c;
}

} // namespace zc
