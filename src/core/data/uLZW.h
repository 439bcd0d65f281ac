#pragma once
// The LZW codec of the resource pack and the image writer: the TIFF variant with codes 0-255 for
// bytes, 256 Clear, 257 End, 9- to 12-bit codes packed most significant bit first.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zc {

constexpr std::uint32_t kLzwClear = 256;
constexpr std::uint32_t kLzwEnd = 257;
// Unpacked resources larger than this are refused before anything is allocated.
constexpr std::size_t kLzwMaxUnpacked = std::size_t{256} << 20;

class TLzwPack {
public:
    // The code stream of `data`: Clear, the codes, End; the last byte padded with zero bits.
    static std::string Pack(std::string_view data);

    enum class TResult { Ok, Truncated, Overflow };
    // Decodes `codes` into exactly `out.size()` bytes; bytes past them are dropped. Truncated: the bits
    // ran out before `out` was filled. Overflow: the stream would grow the dictionary past 4096
    // entries. Nothing outside `codes` and `out` is ever touched.
    static TResult Unpack(std::span<const unsigned char> codes, std::span<unsigned char> out);
    // The same, handing the bytes to `sink` piece by piece as they are decoded: memory stays small
    // however large the output. The sink receives exactly `n` bytes in all when the result is Ok.
    static TResult Unpack(std::span<const unsigned char> codes, std::size_t n,
                          const std::function<void(const unsigned char*, std::size_t)>& sink);

    // The most bytes a code stream of this many bytes can decode to (a bound, not an estimate).
    static std::uint64_t MaxUnpackedSize(std::size_t codeBytes);
};

// A pack resource: the 4-byte unpacked length N, then the code stream.
std::string PackResource(std::string_view data);
// Unpacks a pack resource; throws EDataError when it is damaged or N exceeds kLzwMaxUnpacked or what
// the code stream could produce.
std::string UnpackResource(std::span<const unsigned char> stored);
// The same into a buffer that is not cleared first: the bytes and their count.
std::pair<std::unique_ptr<unsigned char[]>, std::size_t>
UnpackResourceRaw(std::span<const unsigned char> stored);
// The same, streamed to a sink; throws EDataError as UnpackResource does (the sink may have received
// part of the bytes by then).
void UnpackResourceTo(std::span<const unsigned char> stored,
                      const std::function<void(const unsigned char*, std::size_t)>& sink);

} // namespace zc
