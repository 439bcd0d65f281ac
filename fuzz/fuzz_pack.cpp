// Fuzz target: the resource pack's directory and its resources through the LZW decoder. The first
// byte chooses whether the input is a whole pack image or a bare stored resource (length and code
// stream), which reaches the decoder with far less to get past.
#include "common/Errors.h"
#include "data/ZeltaPack.h"
#include "data/uLZW.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        try {
            zc::TZeltaPack pack = zc::TZeltaPack::FromBytes(bytes);
            for (int i = 0; i < pack.Count(); ++i) {
                auto whole = pack.OpenRes(pack.Items(i)->Name);
                std::size_t streamed = 0;
                const bool ok = pack.OpenResTo(pack.Items(i)->Name,
                                               [&](const unsigned char*, std::size_t n) { streamed += n; });
                // Both ways of reading agree.
                if (ok != whole.has_value() || (ok && streamed != whole->size())) std::abort();
            }
        } catch (const zc::EDataError&) {
        }
    } else {
        const auto stored = std::span<const unsigned char>(
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        // The whole-buffer decoder and the streaming one must agree, in success and in failure.
        std::string streamed;
        bool streamOk = true;
        try {
            zc::UnpackResourceTo(stored, [&](const unsigned char* p, std::size_t n) {
                streamed.append(reinterpret_cast<const char*>(p), n);
            });
        } catch (const zc::EDataError&) {
            streamOk = false;
        }
        try {
            const std::string out = zc::UnpackResource(stored);
            if (!streamOk || streamed != out) std::abort();
            // What decodes must encode and decode back to itself.
            const std::string again = zc::PackResource(out);
            if (zc::UnpackResource(std::span<const unsigned char>(
                    reinterpret_cast<const unsigned char*>(again.data()), again.size())) != out)
                std::abort();
        } catch (const zc::EDataError&) {
            if (streamOk) std::abort();
        }
    }
    return 0;
}
