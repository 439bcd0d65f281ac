#pragma once
// CRC-32 (the polynomial of zip and PNG, reflected, 0xEDB88320), computed piece by piece.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zc {

class TCrc32 {
public:
    void Add(const unsigned char* data, std::size_t size);
    void Add(std::string_view data) { Add(reinterpret_cast<const unsigned char*>(data.data()), data.size()); }
    std::uint32_t Value() const { return ~state_; }

private:
    std::uint32_t state_ = 0xFFFFFFFFu;
};

inline std::uint32_t Crc32(std::string_view data) {
    TCrc32 crc;
    crc.Add(data);
    return crc.Value();
}

} // namespace zc
