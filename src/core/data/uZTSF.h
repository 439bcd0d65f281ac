#pragma once
// The tagged stream: a 16-byte header ("ZTSF", flags) and items of key, type code and a
// length-prefixed value; a value can be a nested block of items. Readers look values up by key.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zc {

enum TZTSType : std::uint8_t {
    ztsEnd = 0,
    ztsByte = 1,
    ztsFlagByte = 2,
    ztsInteger = 4,
    ztsDouble = 7,
    ztsString = 9,
    ztsFont = 19,
    ztsPen = 20,
    ztsBrush = 21,
    ztsRecord = 32,
    ztsList = 33,
};

constexpr std::uint8_t kZTSWideKeys = 0x80; // flags: keys take two bytes

struct TZTSFont {
    std::int32_t Size = 0, Color = 0;
    std::uint8_t Style = 0, Charset = 0; // style bits: 0 bold, 1 italic, 2 underline, 3 strike-out
    std::string Name;
};
struct TZTSPen {
    std::int32_t Color = 0;
    std::uint8_t Mode = 0, Style = 0;
    std::int32_t Width = 0;
};
struct TZTSBrush {
    std::int32_t Color = 0;
    std::uint8_t Style = 0;
};

class TZTSWriter {
public:
    enum class TKind { TopLevel, Record, List };
    // A top-level writer starts with the header and an end item.
    explicit TZTSWriter(std::uint8_t flags, TKind kind = TKind::TopLevel);

    void WriteByte(std::uint16_t key, std::uint8_t value);
    void WriteFlagByte(std::uint16_t key, std::uint8_t value);
    void WriteInteger(std::uint16_t key, std::int32_t value);
    void WriteDouble(std::uint16_t key, double value);
    void WriteString(std::uint16_t key, std::string_view text);
    void WriteFont(std::uint16_t key, const TZTSFont& font);
    void WritePen(std::uint16_t key, const TZTSPen& pen);
    void WriteBrush(std::uint16_t key, const TZTSBrush& brush);
    std::unique_ptr<TZTSWriter> NewRecord() const;
    std::unique_ptr<TZTSWriter> NewList() const;
    void WriteBlock(std::uint16_t key, const TZTSWriter& nested);
    void WriteItem(std::uint16_t key, std::uint8_t type, std::string_view value);

    const std::string& Bytes() const { return buf_; }

private:
    void PutKey(std::string& out, std::uint16_t key) const;
    std::string buf_;
    std::size_t end_ = 0; // where the next item goes: the start of the current end item
    std::uint8_t flags_;
    TKind kind_;
};

class TZTSReader;

struct TZTSTag {
    std::uint16_t Key = 0;
    std::uint8_t Type = 0;
    std::uint32_t Length = 0;
    std::size_t ValuePos = 0; // in the stream's bytes
    std::string_view Value;   // the value's bytes (a view into the reader's data)
    std::string AsString() const { return std::string(Value); }
};

class TZTSReader {
public:
    // Reads the items of a whole stream; throws EDataError when it does not start with "ZTSF".
    static std::unique_ptr<TZTSReader> Open(std::shared_ptr<const std::string> data);
    static std::unique_ptr<TZTSReader> Open(std::string data) {
        return Open(std::make_shared<const std::string>(std::move(data)));
    }

    int Count() const { return static_cast<int>(tags_.size()); }
    const TZTSTag& Tags(int index) const { return tags_.at(static_cast<std::size_t>(index)); }
    const TZTSTag* FindTag(std::uint16_t key);
    std::uint8_t GetByte(std::uint16_t key, std::uint8_t def);
    std::uint8_t GetFlagByte(std::uint16_t key, std::uint8_t def);
    std::int32_t GetInteger(std::uint16_t key, std::int32_t def);
    double GetDouble(std::uint16_t key, double def);
    std::string GetString(std::uint16_t key, std::string_view def);
    void GetFont(std::uint16_t key, TZTSFont& font);
    void GetPen(std::uint16_t key, TZTSPen& pen);
    void GetBrush(std::uint16_t key, TZTSBrush& brush);
    // A reader over a nested block's items, or none when the key is absent.
    std::unique_ptr<TZTSReader> OpenBlock(std::uint16_t key);
    std::unique_ptr<TZTSReader> OpenBlock(const TZTSTag& tag) const;
    std::uint8_t Flags() const { return flags_; }

    // The items between `begin` and `end` of the data (tests and tools).
    TZTSReader(std::shared_ptr<const std::string> data, std::size_t begin, std::size_t end,
               std::uint8_t flags);

private:
    std::shared_ptr<const std::string> data_;
    std::uint8_t flags_;
    std::vector<TZTSTag> tags_;
    const TZTSTag* last_ = nullptr;
};

// A readable listing: one line per item (key, type, length, value), nested blocks indented.
std::string DumpZTSF(const std::string& bytes);

} // namespace zc
