#include "data/uLZW.h"

#include "common/Errors.h"
#include "common/Text1251.h"

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace zc {
namespace {

constexpr std::uint32_t kFirstFree = 258;
constexpr std::uint32_t kDictSize = 4096;

// Bits into bytes, most significant bit first; the last byte is padded with zeros.
class TBitsWriter {
public:
    void Write(std::uint32_t code, int width) {
        acc_ = (acc_ << width) | code;
        bits_ += width;
        while (bits_ >= 8) {
            bits_ -= 8;
            out_ += static_cast<char>((acc_ >> bits_) & 0xFF);
        }
    }
    std::string Finish() {
        if (bits_ > 0) out_ += static_cast<char>((acc_ << (8 - bits_)) & 0xFF);
        bits_ = 0;
        return std::move(out_);
    }

private:
    std::uint64_t acc_ = 0;
    int bits_ = 0;
    std::string out_;
};

// Encoder widths: the encoder adds each entry one code before the decoder does.
int EncoderWidth(std::uint32_t next) {
    return next <= 511 ? 9 : next <= 1023 ? 10 : next <= 2047 ? 11 : 12;
}
int DecoderWidth(std::uint32_t next) {
    return next <= 510 ? 9 : next <= 1022 ? 10 : next <= 2046 ? 11 : 12;
}
// The next code at which the decoder's width grows (never, past 12 bits).
std::uint32_t WidthLimit(std::uint32_t next) {
    return next <= 510 ? 511 : next <= 1022 ? 1023 : next <= 2046 ? 2047 : 0xFFFFFFFFu;
}

// The encoder's dictionary: (code of w, next byte) -> code of wc, in an open-addressed table whose
// entries are invalidated at once by a generation stamp on every reset.
class TEncoderDict {
public:
    TEncoderDict() : slots_(kSlots) {}
    void Reset() {
        ++generation_;
        next = kFirstFree;
    }
    // The code of w followed by b, or -1.
    int Find(std::uint32_t w, unsigned char b) const {
        const std::uint32_t key = (w << 8) | b;
        for (std::uint32_t i = Hash(key);; i = (i + 1) & (kSlots - 1)) {
            const TSlot& s = slots_[i];
            if (s.generation != generation_) return -1;
            if (s.key == key) return s.code;
        }
    }
    void Add(std::uint32_t w, unsigned char b) {
        const std::uint32_t key = (w << 8) | b;
        std::uint32_t i = Hash(key);
        while (slots_[i].generation == generation_) i = (i + 1) & (kSlots - 1);
        slots_[i] = {key, static_cast<int>(next), generation_};
        ++next;
    }
    std::uint32_t next = kFirstFree;

private:
    struct TSlot {
        std::uint32_t key = 0;
        int code = 0;
        std::uint32_t generation = 0;
    };
    static constexpr std::uint32_t kSlots = 16384; // at most 4096 live entries: the table stays sparse
    static std::uint32_t Hash(std::uint32_t key) { return (key * 2654435761u) >> 18; }
    std::vector<TSlot> slots_;
    std::uint32_t generation_ = 1;
};

} // namespace

std::string TLzwPack::Pack(std::string_view data) {
    TEncoderDict dict;
    TBitsWriter out;
    dict.Reset();
    out.Write(kLzwClear, EncoderWidth(dict.next));
    int w = -1; // code of the current string; -1 while it is empty
    for (unsigned char b : data) {
        if (w < 0) {
            w = b;
            continue;
        }
        const int wc = dict.Find(static_cast<std::uint32_t>(w), b);
        if (wc >= 0) {
            w = wc;
            continue;
        }
        out.Write(static_cast<std::uint32_t>(w), EncoderWidth(dict.next));
        dict.Add(static_cast<std::uint32_t>(w), b);
        w = b;
        if (dict.next == 4094) {
            out.Write(kLzwClear, EncoderWidth(dict.next));
            dict.Reset();
        }
    }
    if (w >= 0) out.Write(static_cast<std::uint32_t>(w), EncoderWidth(dict.next));
    out.Write(kLzwEnd, EncoderWidth(dict.next));
    return out.Finish();
}

std::uint64_t TLzwPack::MaxUnpackedSize(std::size_t codeBytes) {
    // Every code is at least 9 bits wide and no dictionary string is longer than the dictionary.
    return (static_cast<std::uint64_t>(codeBytes) * 8 / 9 + 1) * (kDictSize + 1);
}

namespace {

// The decoder. A dictionary string from 258 on is the previous code's string followed by the first
// byte that came out next, so it already stands whole in the output: an entry is where its bytes stand
// and how many there are, and decoding copies earlier output instead of walking chains. The one string
// that never stood in the output (the first one added when a stream does not begin with Clear) is kept
// aside. Codes 0-255 are their own byte; an empty entry has length 0.
//
// Output goes to a window: either the caller's whole buffer, or (streaming) a buffer that is handed to
// a sink and emptied at every Clear, since no string after a Clear refers to anything before it.
class TDecoder {
public:
    using TSink = std::function<void(const unsigned char*, std::size_t)>;

    TDecoder(std::span<const unsigned char> codes, std::size_t n) : codes_(codes), n_(n) {}

    TLzwPack::TResult Run(std::span<unsigned char> out) {
        window_ = out.data();
        capacity_ = out.size();
        return Decode();
    }

    TLzwPack::TResult Run(const TSink& sink) {
        sink_ = &sink;
        own_.resize(kFlushAt + 65536);
        window_ = own_.data();
        capacity_ = own_.size();
        const auto result = Decode();
        Flush();
        return result;
    }

private:
    static constexpr std::uint32_t kAside = 0xFFFFFFFFu;
    static constexpr std::size_t kFlushAt = std::size_t{1} << 20; // window handed on in pieces of ~1 MiB

    // Room for `len` more bytes (and a 16-byte overrun) at window position `at`, when streaming.
    void Reserve(std::size_t at, std::size_t len) {
        if (!sink_ || at + len + 16 <= capacity_) return;
        own_.resize(std::max(own_.size() * 2, at + len + 16 + 65536));
        window_ = own_.data();
        capacity_ = own_.size();
    }
    // Hands what the window holds to the sink and starts it anew at the current position.
    void Flush() {
        if (!sink_) return;
        const std::size_t end = std::min(produced_, n_);
        if (end > base_) (*sink_)(window_, end - base_);
        base_ = produced_;
    }
    std::size_t Writable() const { return std::min(capacity_, n_ > base_ ? n_ - base_ : 0); }

    // Writes entry c at window position `at`, dropping the bytes past the end of the output.
    void CopyEntry(std::uint32_t c, std::size_t at) {
        const std::size_t len = length_[c];
        const std::size_t writable = Writable();
        if (len == 0 || at >= writable) return;
        const std::size_t fit = std::min(len, writable - at);
        if (c < 256) {
            window_[at] = static_cast<unsigned char>(c);
        } else if (pos_[c] == kAside) {
            std::memcpy(window_ + at, aside_, fit);
        } else {
            std::memmove(window_ + at, window_ + pos_[c], fit);
        }
    }
    unsigned char FirstByte(std::uint32_t c) const {
        if (length_[c] == 0) return 0;
        if (c < 256) return static_cast<unsigned char>(c);
        return pos_[c] == kAside ? aside_[0] : window_[pos_[c]];
    }

    TLzwPack::TResult Decode();

    std::span<const unsigned char> codes_;
    const std::size_t n_;
    const TSink* sink_ = nullptr;
    std::vector<unsigned char> own_;
    unsigned char* window_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t base_ = 0; // output position of window_[0]
    std::size_t produced_ = 0;
    std::array<std::uint32_t, kDictSize> pos_{}; // window positions
    std::array<std::uint32_t, kDictSize> length_{};
    unsigned char aside_[2] = {0, 0};
};

TLzwPack::TResult TDecoder::Decode() {
    for (std::uint32_t c = 0; c < 256; ++c) length_[c] = 1;
    std::uint32_t next = kFirstFree;
    auto reset = [&] {
        std::fill(length_.begin() + 256, length_.end(), 0u);
        next = kFirstFree;
    };
    reset();

    // Bit reader. The buffer is refilled a byte at a time near the end of the data and eight bytes at
    // a time elsewhere.
    const std::uint64_t totalBits = static_cast<std::uint64_t>(codes_.size()) * 8;
    const unsigned char* const bytes = codes_.data();
    const std::size_t byteCount = codes_.size();
    std::uint64_t bitPos = 0, buffer = 0;
    std::size_t bytePos = 0;
    int buffered = 0;
    int width = DecoderWidth(next);
    std::uint32_t widthLimit = WidthLimit(next);
    auto read = [&]() __attribute__((always_inline)) {
        if (buffered < width) {
            if (bytePos + 8 <= byteCount) {
                // Take as many whole bytes as fit beside the bits still buffered.
                const int take = (64 - buffered) / 8;
                std::uint64_t chunk;
                std::memcpy(&chunk, bytes + bytePos, 8);
                chunk = __builtin_bswap64(chunk); // the stream is most significant byte first
                buffer = take == 8 ? chunk : (buffer << (8 * take)) | (chunk >> (8 * (8 - take)));
                bytePos += static_cast<std::size_t>(take);
                buffered += 8 * take;
            } else {
                while (buffered < width) {
                    buffer = (buffer << 8) | (bytePos < byteCount ? bytes[bytePos] : 0u);
                    ++bytePos;
                    buffered += 8;
                }
            }
        }
        buffered -= width;
        bitPos += static_cast<std::uint64_t>(width);
        return static_cast<std::uint32_t>((buffer >> buffered) & ((1u << width) - 1));
    };

    std::uint32_t p = 0;
    bool pInOutput = false; // whether p's string was just written (false before the first code)
    std::size_t pStart = 0; // window position of p's string
    // Only whole codes are read: a code cut off by the end of the data is damage, not a code.
    while (produced_ < n_ && bitPos + static_cast<std::uint64_t>(width) <= totalBits) {
        std::uint32_t c = read();
        if (c == kLzwEnd) break;
        if (c == kLzwClear) {
            reset();
            width = DecoderWidth(next);
            widthLimit = WidthLimit(next);
            // Nothing after a Clear refers to what came before it: a full window can go.
            if (produced_ - base_ >= kFlushAt) Flush();
            if (bitPos + static_cast<std::uint64_t>(width) > totalBits) break;
            c = read();
            if (c == kLzwEnd) break;
            const std::size_t at = produced_ - base_;
            Reserve(at, length_[c]);
            CopyEntry(c, at);
            produced_ += length_[c];
            pStart = at;
            p = c;
            pInOutput = true;
            continue;
        }
        if (next >= kDictSize) return TLzwPack::TResult::Overflow;
        const std::size_t start = produced_ - base_;
        const std::uint32_t pLen = length_[p];
        if (c < next) {
            const std::uint32_t len = length_[c];
            Reserve(start, len);
            if (c < 256 && start < capacity_) {
                window_[start] = static_cast<unsigned char>(c);
            } else if (start + 16 <= capacity_ && len <= 16 && pos_[c] != kAside) {
                // Copy 16 bytes in one go: the bytes past this string are written again later, and
                // none past the output's end is ever handed on.
                std::uint64_t a, b;
                std::memcpy(&a, window_ + pos_[c], 8);
                std::memcpy(&b, window_ + pos_[c] + 8, 8);
                std::memcpy(window_ + start, &a, 8);
                std::memcpy(window_ + start + 8, &b, 8);
            } else {
                CopyEntry(c, start);
            }
            produced_ += len;
            // The new string: p's string, then the first byte of c's, which follows it in the output.
            length_[next] = pLen + 1;
            if (pLen == 0) {
                pos_[next] = static_cast<std::uint32_t>(start);
            } else if (pInOutput) {
                pos_[next] = static_cast<std::uint32_t>(pStart);
            } else {
                aside_[0] = FirstByte(p);
                aside_[1] = FirstByte(c);
                pos_[next] = kAside;
            }
        } else {
            // c is the string being defined: p's string followed by its own first byte.
            Reserve(start, pLen + 1);
            const unsigned char f = FirstByte(p);
            CopyEntry(p, start);
            if (start + pLen < Writable()) window_[start + pLen] = f;
            length_[next] = pLen + 1;
            pos_[next] = static_cast<std::uint32_t>(start);
            produced_ += pLen + 1;
        }
        ++next;
        if (next == widthLimit) {
            width = DecoderWidth(next);
            widthLimit = WidthLimit(next);
        }
        p = c;
        pStart = start;
        pInOutput = true;
    }
    return produced_ >= n_ ? TLzwPack::TResult::Ok : TLzwPack::TResult::Truncated;
}

} // namespace

TLzwPack::TResult TLzwPack::Unpack(std::span<const unsigned char> codes, std::span<unsigned char> out) {
    return TDecoder(codes, out.size()).Run(out);
}

TLzwPack::TResult TLzwPack::Unpack(std::span<const unsigned char> codes, std::size_t n,
                                   const std::function<void(const unsigned char*, std::size_t)>& sink) {
    return TDecoder(codes, n).Run(sink);
}

namespace {

// The unpacked length of a stored resource, checked against what its code stream can hold.
std::size_t StoredLength(std::span<const unsigned char> stored) {
    if (stored.size() < 4) throw EDataError(Ru("упакованный ресурс короче поля своей длины"));
    const std::int32_t n = static_cast<std::int32_t>(stored[0] | stored[1] << 8 | stored[2] << 16 |
                                                     static_cast<std::uint32_t>(stored[3]) << 24);
    if (n < 0) throw EDataError(Ru("у упакованного ресурса отрицательная длина"));
    if (static_cast<std::uint64_t>(n) > kLzwMaxUnpacked ||
        static_cast<std::uint64_t>(n) > TLzwPack::MaxUnpackedSize(stored.size() - 4))
        throw EDataError(Ru("упакованный ресурс заявляет больше байтов, чем может содержать"));
    return static_cast<std::size_t>(n);
}

void Check(TLzwPack::TResult result) {
    if (result == TLzwPack::TResult::Truncated)
        throw EDataError(Ru("упакованный ресурс обрывается раньше, чем кончаются его байты"));
    if (result == TLzwPack::TResult::Overflow)
        throw EDataError(Ru("упакованный ресурс переполняет словарь кодов"));
}

} // namespace

std::pair<std::unique_ptr<unsigned char[]>, std::size_t>
UnpackResourceRaw(std::span<const unsigned char> stored) {
    const std::size_t size = StoredLength(stored);
    std::unique_ptr<unsigned char[]> out(new unsigned char[size == 0 ? 1 : size]);
    Check(TLzwPack::Unpack(stored.subspan(4), std::span<unsigned char>(out.get(), size)));
    return {std::move(out), size};
}

void UnpackResourceTo(std::span<const unsigned char> stored,
                      const std::function<void(const unsigned char*, std::size_t)>& sink) {
    const std::size_t size = StoredLength(stored);
    Check(TLzwPack::Unpack(stored.subspan(4), size, sink));
}

std::string PackResource(std::string_view data) {
    std::string out(4, '\0');
    const auto size = static_cast<std::uint32_t>(data.size());
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    out += TLzwPack::Pack(data);
    return out;
}

std::string UnpackResource(std::span<const unsigned char> stored) {
    auto raw = UnpackResourceRaw(stored);
    return std::string(reinterpret_cast<const char*>(raw.first.get()), raw.second);
}

} // namespace zc
