/*
 * Writes and reads ZTSF, a tagged binary format: a 16-byte header ("ZTSF", a flags byte, eleven
 * zero bytes) followed by a sequence of items. Each item is a key of one or two bytes (two when
 * the kZTSWideKeys flag is set), a type byte whose top two bits give the width of the
 * little-endian length field, then the length and the value. TZTSWriter appends items to a buffer
 * that always ends in a terminator; a nested record or list is a separate writer whose finished
 * buffer becomes the value of one item in its parent. TZTSReader splits a range of a shared byte
 * string into tags once, at construction; its getters search those tags, and OpenBlock builds a
 * child reader over one tag's value range in the same string. DumpZTSF renders a whole file as
 * indented text.
 */
#include "data/uZTSF.h"

#include "common/Errors.h"
#include "common/Numbers.h"
#include "common/Text1251.h"

#include <cstring>

namespace zc {
namespace {

// Little-endian, like every multi-byte number in the format; used for integers and for the 4-byte
// fields of fonts, pens and brushes.
void Put32(std::string& out, std::uint32_t u) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Little-endian integer of `n` bytes at `p`; bytes past `avail` read as 0.
std::uint64_t GetLE(std::string_view v, std::size_t n) {
    std::uint64_t u = 0;
    // Walks the bytes from the last one down, so the first byte ends up lowest. Only min(n, size)
    // bytes are read: two bytes 0x34 0x12 asked for as four give 0x1234.
    for (std::size_t i = std::min(n, v.size()); i-- > 0;) u = (u << 8) | static_cast<unsigned char>(v[i]);
    return u;
}

constexpr std::size_t kHeader = 16;

} // namespace

TZTSWriter::TZTSWriter(std::uint8_t flags, TKind kind) : flags_(flags), kind_(kind) {
    // Only a top-level writer gets the header. Record and list writers start with an empty buffer,
    // because their bytes become an item value inside another writer.
    if (kind_ == TKind::TopLevel) {
        buf_ = "ZTSF";
        buf_ += static_cast<char>(flags_);
        buf_.append(11, '\0');
        // end_ marks where the terminator starts, so the next item overwrites it.
        end_ = buf_.size();
        // Terminator: a zero key, a zero type byte and a one-byte zero length.
        PutKey(buf_, 0);
        buf_ += '\0';
        buf_ += '\0';
    }
}

void TZTSWriter::PutKey(std::string& out, std::uint16_t key) const {
    out += static_cast<char>(key & 0xFF);
    if (flags_ & kZTSWideKeys) out += static_cast<char>(key >> 8);
}

void TZTSWriter::WriteItem(std::uint16_t key, std::uint8_t type, std::string_view value) {
    std::string item;
    PutKey(item, key);
    const std::size_t len = value.size();
    // The length field takes the fewest bytes that hold the length. For example, 300 bytes gives
    // size 2, so the type byte becomes type + 64; the reader splits it back with >> 6 and & 0x3F,
    // which only works for types below 64.
    const int size = len < 256 ? 1 : len < 65536 ? 2 : len < 16777216 ? 3 : 4;
    item += static_cast<char>(type + 64 * (size - 1));
    for (int i = 0; i < size; ++i) item += static_cast<char>((len >> (8 * i)) & 0xFF);
    item += value;
    // Cuts off the previous terminator, appends the item and writes a new terminator after it, so
    // the buffer is a complete sequence after every call.
    buf_.resize(end_);
    buf_ += item;
    end_ = buf_.size();
    PutKey(buf_, 0);
    buf_ += '\0';
    buf_ += '\0';
}

void TZTSWriter::WriteByte(std::uint16_t key, std::uint8_t v) {
    WriteItem(key, ztsByte, std::string(1, static_cast<char>(v)));
}
void TZTSWriter::WriteFlagByte(std::uint16_t key, std::uint8_t v) {
    WriteItem(key, ztsFlagByte, std::string(1, static_cast<char>(v)));
}
void TZTSWriter::WriteInteger(std::uint16_t key, std::int32_t v) {
    std::string s;
    Put32(s, static_cast<std::uint32_t>(v));
    WriteItem(key, ztsInteger, s);
}
void TZTSWriter::WriteDouble(std::uint16_t key, double v) {
    std::uint64_t u;
    // The double's raw bits, stored little-endian; GetDouble reverses this.
    std::memcpy(&u, &v, sizeof v);
    std::string s;
    for (int i = 0; i < 8; ++i) s += static_cast<char>((u >> (8 * i)) & 0xFF);
    WriteItem(key, ztsDouble, s);
}
void TZTSWriter::WriteString(std::uint16_t key, std::string_view text) {
    WriteItem(key, ztsString, text);
}
void TZTSWriter::WriteFont(std::uint16_t key, const TZTSFont& f) {
    // Value layout: Size and Color as 4 bytes each, then Style, Charset and the name bytes to the
    // end of the value. GetFont reads the same offsets.
    std::string s;
    Put32(s, static_cast<std::uint32_t>(f.Size));
    Put32(s, static_cast<std::uint32_t>(f.Color));
    s += static_cast<char>(f.Style);
    s += static_cast<char>(f.Charset);
    s += f.Name;
    WriteItem(key, ztsFont, s);
}
void TZTSWriter::WritePen(std::uint16_t key, const TZTSPen& p) {
    std::string s;
    Put32(s, static_cast<std::uint32_t>(p.Color));
    s += static_cast<char>(p.Mode);
    s += static_cast<char>(p.Style);
    Put32(s, static_cast<std::uint32_t>(p.Width));
    WriteItem(key, ztsPen, s);
}
void TZTSWriter::WriteBrush(std::uint16_t key, const TZTSBrush& b) {
    std::string s;
    Put32(s, static_cast<std::uint32_t>(b.Color));
    s += static_cast<char>(b.Style);
    WriteItem(key, ztsBrush, s);
}
std::unique_ptr<TZTSWriter> TZTSWriter::NewRecord() const {
    return std::make_unique<TZTSWriter>(flags_, TKind::Record);
}
std::unique_ptr<TZTSWriter> TZTSWriter::NewList() const {
    return std::make_unique<TZTSWriter>(flags_, TKind::List);
}
void TZTSWriter::WriteBlock(std::uint16_t key, const TZTSWriter& nested) {
    // The nested writer's whole buffer, terminator included, becomes the value; the type byte
    // records whether it was made as a list or a record.
    WriteItem(key, nested.kind_ == TKind::List ? ztsList : ztsRecord, nested.buf_);
}

TZTSReader::TZTSReader(std::shared_ptr<const std::string> data, std::size_t begin, std::size_t end,
                       std::uint8_t flags)
    : data_(std::move(data)), flags_(flags) {
    const std::string& d = *data_;
    end = std::min(end, d.size());
    const std::size_t keySize = (flags_ & kZTSWideKeys) ? 2 : 1;
    std::size_t pos = begin;
    // Parsing stops at the terminator, or at the first item whose key, type, length field or value
    // would run past end; the items before that point stay.
    while (pos < end) {
        if (end - pos < keySize + 1) break;
        TZTSTag t;
        t.Key = static_cast<std::uint16_t>(GetLE(std::string_view(d).substr(pos, keySize), keySize));
        const auto typeByte = static_cast<unsigned char>(d[pos + keySize]);
        pos += keySize + 1;
        t.Type = typeByte & 0x3F;
        // For example, type byte 0x43 gives type 3 with a 2-byte length field.
        const std::size_t lenSize = (typeByte >> 6) + 1u;
        if (end - pos < lenSize) break;
        t.Length = static_cast<std::uint32_t>(GetLE(std::string_view(d).substr(pos, lenSize), lenSize));
        pos += lenSize;
        if (t.Type == ztsEnd) break;
        if (end - pos < t.Length) break; // an item cut off by the end of the data ends the sequence
        t.ValuePos = pos;
        t.Value = std::string_view(d).substr(pos, t.Length);
        // Zero-length items are dropped, so every kept tag has at least one value byte, which the
        // byte getters and the dump read at Value[0]. As a result, an empty string written with
        // WriteString reads back as the default.
        if (t.Length != 0) tags_.push_back(t);
        pos += t.Length;
    }
}

std::unique_ptr<TZTSReader> TZTSReader::Open(std::shared_ptr<const std::string> data) {
    // The whole 16-byte header must be present, but only its first five bytes are looked at.
    if (data->size() < kHeader || data->compare(0, 4, "ZTSF") != 0)
        throw EDataError(Ru("файл не в формате ZTSF (нет заголовка \"ZTSF\")"));
    const auto flags = static_cast<std::uint8_t>((*data)[4]);
    const std::size_t size = data->size();
    return std::make_unique<TZTSReader>(std::move(data), kHeader, size, flags);
}

const TZTSTag* TZTSReader::FindTag(std::uint16_t key) {
    // A linear search that returns the first tag with the key, so of duplicate keys only the first
    // is ever seen. The result is also kept in last_; it stays valid because tags_ is not changed
    // after construction.
    for (const auto& t : tags_)
        if (t.Key == key) return last_ = &t;
    return last_ = nullptr;
}

std::uint8_t TZTSReader::GetByte(std::uint16_t key, std::uint8_t def) {
    const TZTSTag* t = FindTag(key);
    if (!t) return def;
    // A missing key gives the default, but a key present with another type gives 0, not the
    // default.
    return t->Type == ztsByte ? static_cast<std::uint8_t>(t->Value[0]) : 0;
}
std::uint8_t TZTSReader::GetFlagByte(std::uint16_t key, std::uint8_t def) {
    const TZTSTag* t = FindTag(key);
    if (!t) return def;
    return t->Type == ztsFlagByte ? static_cast<std::uint8_t>(t->Value[0]) : 0;
}
std::int32_t TZTSReader::GetInteger(std::uint16_t key, std::int32_t def) {
    const TZTSTag* t = FindTag(key);
    if (!t) return def;
    // A value shorter than four bytes leaves the high bytes zero.
    return t->Type == ztsInteger ? static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(t->Value, 4)))
                                 : 0;
}
double TZTSReader::GetDouble(std::uint16_t key, double def) {
    const TZTSTag* t = FindTag(key);
    if (!t) return def;
    if (t->Type != ztsDouble) return 0;
    std::uint64_t u = GetLE(t->Value, 8);
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}
std::string TZTSReader::GetString(std::uint16_t key, std::string_view def) {
    const TZTSTag* t = FindTag(key);
    if (!t) return std::string(def);
    return t->Type == ztsString ? t->AsString() : std::string();
}
void TZTSReader::GetFont(std::uint16_t key, TZTSFont& f) {
    const TZTSTag* t = FindTag(key);
    // The type is not checked here. A missing tag leaves f as it was; fields past the end of a
    // short value read as 0, and Name keeps its old value unless the value is longer than 10
    // bytes.
    if (!t) return;
    std::string_view v = t->Value;
    f.Size = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(v, 4)));
    f.Color = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(GetLE(v.substr(std::min<std::size_t>(4, v.size())), 4)));
    f.Style = v.size() > 8 ? static_cast<std::uint8_t>(v[8]) : 0;
    f.Charset = v.size() > 9 ? static_cast<std::uint8_t>(v[9]) : 0;
    if (v.size() > 10) f.Name = std::string(v.substr(10));
}
void TZTSReader::GetPen(std::uint16_t key, TZTSPen& p) {
    const TZTSTag* t = FindTag(key);
    if (!t) return;
    std::string_view v = t->Value;
    // Layout: Color as 4 bytes, then Mode, Style, and Width as 4 bytes from offset 6.
    p.Color = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(v, 4)));
    p.Mode = v.size() > 4 ? static_cast<std::uint8_t>(v[4]) : 0;
    p.Style = v.size() > 5 ? static_cast<std::uint8_t>(v[5]) : 0;
    p.Width = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(GetLE(v.substr(std::min<std::size_t>(6, v.size())), 4)));
}
void TZTSReader::GetBrush(std::uint16_t key, TZTSBrush& b) {
    const TZTSTag* t = FindTag(key);
    if (!t) return;
    std::string_view v = t->Value;
    b.Color = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(v, 4)));
    b.Style = v.size() > 4 ? static_cast<std::uint8_t>(v[4]) : 0;
}

std::unique_ptr<TZTSReader> TZTSReader::OpenBlock(std::uint16_t key) {
    // Null when the key is missing; the tag's type is not checked.
    const TZTSTag* t = FindTag(key);
    return t ? OpenBlock(*t) : nullptr;
}

std::unique_ptr<TZTSReader> TZTSReader::OpenBlock(const TZTSTag& tag) const {
    // The child reader shares data_ and the flags and parses only the tag's value range, which has
    // no header of its own.
    return std::make_unique<TZTSReader>(data_, tag.ValuePos, tag.ValuePos + tag.Length, flags_);
}

namespace {

std::string TypeName(std::uint8_t type) {
    switch (type) {
    case ztsByte:
        return "byte";
    case ztsFlagByte:
        return "flag";
    case ztsInteger:
        return "integer";
    case ztsDouble:
        return "double";
    case ztsString:
        return "string";
    case ztsFont:
        return "font";
    case ztsPen:
        return "pen";
    case ztsBrush:
        return "brush";
    case ztsRecord:
        return "record";
    case ztsList:
        return "list";
    default:
        return "type" + std::to_string(type);
    }
}

std::string Hex(std::string_view v) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // At most the first 64 bytes are shown, followed by " ..." when there are more.
    for (std::size_t i = 0; i < v.size() && i < 64; ++i) {
        if (i) out += ' ';
        out += digits[static_cast<unsigned char>(v[i]) >> 4];
        out += digits[static_cast<unsigned char>(v[i]) & 15];
    }
    if (v.size() > 64) out += " ...";
    return out;
}

void DumpReader(const TZTSReader& r, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    for (int i = 0; i < r.Count(); ++i) {
        const TZTSTag& t = r.Tags(i);
        out +=
            indent + std::to_string(t.Key) + " " + TypeName(t.Type) + " [" + std::to_string(t.Length) + "]";
        std::string_view v = t.Value;
        switch (t.Type) {
        case ztsByte:
        case ztsFlagByte:
            out += " = " + std::to_string(static_cast<unsigned char>(v[0]));
            break;
        case ztsInteger:
            out += " = " + std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(v, 4))));
            break;
        case ztsDouble: {
            std::uint64_t u = GetLE(v, 8);
            double d;
            std::memcpy(&d, &u, sizeof d);
            out += " = " + FloatToStrGeneral(d, '.');
            break;
        }
        case ztsString:
            out += " = \"" + std::string(v) + "\"";
            break;
        case ztsRecord:
        case ztsList:
            out += "\n";
            // Nesting deeper than 32 levels is printed as a marker instead of being walked.
            if (depth < 32)
                DumpReader(*r.OpenBlock(t), depth + 1, out);
            else
                out += indent + "  ... (nested too deep)\n";
            // Skips the newline after the switch: the block's line already ended, and the child
            // wrote its own lines.
            continue;
        default:
            out += " = " + Hex(v);
            break;
        }
        out += "\n";
    }
}

} // namespace

std::string DumpZTSF(const std::string& bytes) {
    auto reader = TZTSReader::Open(bytes);
    // The dump starts with the header's flags byte and whether keys are one or two bytes.
    std::string out = "flags " + std::to_string(reader->Flags()) +
                      ((reader->Flags() & kZTSWideKeys) ? " (two-byte keys)\n" : " (one-byte keys)\n");
    DumpReader(*reader, 0, out);
    return out;
}

} // namespace zc
