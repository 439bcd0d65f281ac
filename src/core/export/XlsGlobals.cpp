// The workbook globals: fonts, number formats, cell formats and styles, palette, the sheet list and
// the shared strings. Each of the passes over the cells fills in one index of every cell.
#include "common/MultiLang.h"
#include "common/Text1251.h"
#include "export/XlsBiff.h"

#include <unordered_map>

namespace zc::xls {
namespace {

constexpr int kMaxFonts = 510 - 4;         // FONT records a workbook may hold, less the four defaults
constexpr int kMaxCellFormats = 4050 - 21; // XF records, less the 21 style and default formats
// The most text bytes per SST or CONTINUE record; with the SST's 8 bytes of counts, the first
// record holds at most 8200 data bytes, within kMaxRecordData.
constexpr std::size_t kSstChunk = 8192;

// Folds v into seed; shifting seed both ways spreads the bits of earlier fields across the result.
std::size_t HashMix(std::size_t seed, std::size_t v) {
    return seed ^ (v + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

struct TFontHash {
    std::size_t operator()(const TXlsFont& f) const {
        std::size_t h = std::hash<std::string>()(f.Name);
        h = HashMix(h, static_cast<std::size_t>(f.Size));
        h = HashMix(h, static_cast<std::size_t>(f.Charset));
        h = HashMix(h, f.Color);
        // The four style flags pack into four bits: bold with underline gives 5.
        return HashMix(h, (f.Bold ? 1u : 0u) | (f.Italic ? 2u : 0u) | (f.Underline ? 4u : 0u) |
                              (f.StrikeOut ? 8u : 0u));
    }
};

struct TXfHash {
    // Hashes the same fifteen fields SameXf compares, so formats that differ only in IsStyle hash
    // alike.
    std::size_t operator()(const TXLS_XF_Info& x) const {
        std::size_t h = 0;
        for (int v : {x.FontIndex, x.FormatIndex, x.FillColor, x.HorzAlign, x.VertAlign, x.Rotation,
                      x.BorderLeft, x.BorderRight, x.BorderTop, x.BorderBottom, x.WrapText ? 1 : 0})
            h = HashMix(h, static_cast<std::size_t>(v));
        for (TXlsColor c : {x.BorderLeftColor, x.BorderRightColor, x.BorderTopColor, x.BorderBottomColor})
            h = HashMix(h, c);
        return h;
    }
};

// Equal as cell formats: everything but IsStyle.
bool SameXf(const TXLS_XF_Info& a, const TXLS_XF_Info& b) {
    return a.FontIndex == b.FontIndex && a.FormatIndex == b.FormatIndex && a.FillColor == b.FillColor &&
           a.HorzAlign == b.HorzAlign && a.VertAlign == b.VertAlign && a.Rotation == b.Rotation &&
           a.BorderLeft == b.BorderLeft && a.BorderRight == b.BorderRight && a.BorderTop == b.BorderTop &&
           a.BorderBottom == b.BorderBottom && a.WrapText == b.WrapText &&
           a.BorderLeftColor == b.BorderLeftColor && a.BorderRightColor == b.BorderRightColor &&
           a.BorderTopColor == b.BorderTopColor && a.BorderBottomColor == b.BorderBottomColor;
}

// Visits sheets in order, then each sheet's columns, then each column's cells; every pass uses
// this order, so each pass numbers values in the order they are first met.
template <class F> void ForEachCell(TXlsBook& book, F&& f) {
    for (int s = 0; s < book.SheetCount(); ++s) {
        const TXlsSheet& sheet = book.Sheets(s);
        for (const auto& column : sheet.Columns())
            for (std::size_t i = 0; i < column->CellCount(); ++i) f(sheet, column->Cell(i));
    }
}

// Font colours go by the format's fixed colours and the palette; black, system colours and colours
// the palette lacks are automatic.
int FontColorIndex(TXlsColor color, const TXLSPalette& palette) {
    // Bits above the low 24 give 0 at once; the six listed colours have fixed indices, e.g.
    // 0xFF0000 gives 4, and a palette answer of 1 is written as 0.
    if (color >> 24) return 0;
    switch (color) {
    case 0x000000:
        return 0;
    case 0xFFFFFF:
        return 1;
    case 0x0000FF:
        return 2;
    case 0xFF0000:
        return 4;
    case 0x00FFFF:
        return 5;
    case 0xFF00FF:
        return 6;
    default: {
        const int index = palette.IndexOf(color);
        return index == 1 ? 0 : index;
    }
    }
}

void WriteFont(TBiffWriter& w, const TXlsFont& f, const TXLSPalette& palette) {
    w.Begin(0x31);
    // Height in twentieths of a point: size 10 gives 200, the height of the default fonts.
    w.U16(static_cast<std::uint32_t>(f.Size * 20));
    w.U16((f.Bold ? 0x01u : 0u) | (f.Italic ? 0x02u : 0u) | (f.Underline ? 0x04u : 0u) |
          (f.StrikeOut ? 0x08u : 0u));
    w.U16(static_cast<std::uint32_t>(FontColorIndex(f.Color, palette)));
    // Weight 700 when bold, 400 otherwise; the underline byte repeats the underline bit.
    w.U16(f.Bold ? 700 : 400);
    w.U16(0);
    w.U8(f.Underline ? 1 : 0);
    w.U8(0);   // family
    w.U8(204); // charset
    w.U8(0);
    // ShortText throws past 255 characters, but WriteFonts has already limited names to 31.
    w.ShortText(f.Name);
    w.End();
}

// Written four times by WriteFonts to fill font indices 0 to 3.
void WriteDefaultFont(TBiffWriter& w) {
    w.Begin(0x31);
    w.U16(200);
    w.U16(0);
    w.U16(0x7FFF);
    w.U16(400);
    w.U16(0);
    w.U8(0);
    w.U8(0);
    w.U8(204);
    w.U8(0);
    w.ShortText("Arial Cyr");
    w.End();
}

void WriteFonts(TXlsBook& book, TBiffWriter& w, std::int64_t total) {
    book.ProgressText(TextByKey("dzsSHrifti"));
    for (int i = 0; i < 4; ++i) WriteDefaultFont(w);
    std::vector<const TXlsFont*> fonts;
    // Maps each font to its position in fonts, which keeps pointers to the map's keys in
    // first-seen order; those pointers stay valid because unordered_map nodes do not move on
    // rehash.
    std::unordered_map<TXlsFont, int, TFontHash> known;
    const TXlsFont* last = nullptr;
    int lastIndex = 0;
    TPassProgress progress(book, total);
    ForEachCell(book, [&](const TXlsSheet& sheet, TXlsCell& cell) {
        // Neighbouring cells often share a font, so the lookup is skipped when the font equals the
        // previous cell's.
        if (!last || !(cell.Font == *last)) {
            auto [it, added] = known.emplace(cell.Font, static_cast<int>(fonts.size()));
            if (added) {
                const TXlsFont& f = cell.Font;
                // Each distinct font is checked once, when first seen; later cells with an equal
                // font are not checked again.
                if (f.Name.empty() || f.Name.size() > 31)
                    throw EXlsError(Ru("Имя шрифта должно содержать от 1 до 31 символа (") +
                                    CellPlace(sheet, cell) + ")");
                if (f.Size < 1 || f.Size > 409)
                    throw EXlsError(Ru("Размер шрифта вне пределов Excel, от 1 до 409 (") +
                                    CellPlace(sheet, cell) + ")");
                // Throws on the 507th distinct font: 506 plus the four defaults is the most
                // allowed.
                if (fonts.size() >= static_cast<std::size_t>(kMaxFonts))
                    throw EXlsError(Ru("Слишком много разных шрифтов для файла Excel (") +
                                    CellPlace(sheet, cell) + ")");
                fonts.push_back(&it->first);
            }
            last = &it->first;
            lastIndex = it->second;
        }
        // The first distinct font becomes 5, the second 6.
        cell.Format.FontIndex = lastIndex + 5; // the format has no font 4
        progress.Step();
    });
    const TXlsFont fallback;
    // With no cells at all, one default-constructed font is still written; fallback lives until
    // the loop below ends.
    if (fonts.empty()) fonts.push_back(&fallback);
    for (const TXlsFont* f : fonts) WriteFont(w, *f, book.Palette);
}

void WriteFormat(TBiffWriter& w, int index, const std::string& text) {
    w.Begin(0x41E);
    w.U16(static_cast<std::uint32_t>(index));
    w.LongText(text);
    w.End();
}

void WriteFormats(TXlsBook& book, TBiffWriter& w, std::int64_t total) {
    book.ProgressText(TextByKey("dzsFormati"));
    const std::pair<int, const char*> builtIn[] = {
        {5, "#,##0\"р.\";\\-#,##0\"р.\""},
        {6, "#,##0\"р.\";[Red]\\-#,##0\"р.\""},
        {7, "#,##0.00\"р.\";\\-#,##0.00\"р.\""},
        {8, "#,##0.00\"р.\";[Red]\\-#,##0.00\"р.\""},
        {42, "_-* #,##0\"р.\"_-;\\-* #,##0\"р.\"_-;_-* \"-\"\"р.\"_-;_-@_-"},
        {41, "_-* #,##0_р_._-;\\-* #,##0_р_._-;_-* \"-\"_р_._-;_-@_-"},
        {44, "_-* #,##0.00\"р.\"_-;\\-* #,##0.00\"р.\"_-;_-* \"-\"??\"р.\"_-;_-@_-"},
        {43, "_-* #,##0.00_р_._-;\\-* #,##0.00_р_._-;_-* \"-\"??_р_._-;_-@_-"},
        {164, "[$-FC19]dddd\\ d\\ mmmm\\ yyyy\\ \"г.\""}};
    // The built-in number formats go out under their fixed indices, each text passed through Ru
    // first.
    for (const auto& [index, text] : builtIn) WriteFormat(w, index, Ru(text));

    std::vector<std::string> custom;
    TPassProgress progress(book, total);
    ForEachCell(book, [&](const TXlsSheet& sheet, TXlsCell& cell) {
        // Dates get format 14 and fixed-decimal floats with no decimals get format 1; any other
        // cell keeps its own index, which must fit 16 bits.
        if (cell.Kind == xckDate) {
            cell.Format.FormatIndex = 14;
        } else if (cell.Kind == xckFloat && cell.FixedDecimals) {
            if (cell.Decimals <= 0) {
                cell.Format.FormatIndex = 1;
            } else {
                // More decimals than the format shows are shown as its most.
                const std::string text =
                    "0." +
                    std::string(static_cast<std::size_t>(std::min(cell.Decimals, kXlsMaxDecimals)), '0');
                // A linear search is enough: there is at most one text per decimal count up to
                // kXlsMaxDecimals.
                std::size_t pos = 0;
                while (pos < custom.size() && custom[pos] != text) ++pos;
                if (pos == custom.size()) custom.push_back(text);
                // Custom formats number from 173 in first-seen order: 2 decimals seen first gives
                // "0.00" at 173, then 3 decimals gives "0.000" at 174.
                cell.Format.FormatIndex = 173 + static_cast<int>(pos);
            }
        } else if (cell.Format.FormatIndex < 0 || cell.Format.FormatIndex > 0xFFFF) {
            throw EXlsError(Ru("Номер формата числа вне пределов Excel (") + CellPlace(sheet, cell) + ")");
        }
        progress.Step();
    });
    // Written after the pass, so they follow the built-in formats.
    for (std::size_t i = 0; i < custom.size(); ++i) WriteFormat(w, 173 + static_cast<int>(i), custom[i]);
}

// A style XF: font and format indices, then fixed type, alignment and attribute bytes; attributes
// is 0 for the first style and 0xF4 for the others.
void WriteStyleXf(TBiffWriter& w, int font, int format, int attributes) {
    w.Begin(0xE0);
    w.U16(static_cast<std::uint32_t>(font));
    w.U16(static_cast<std::uint32_t>(format));
    w.U16(0xFFF5);
    w.U8(0x20);
    w.U8(0);
    w.U8(0);
    w.U8(static_cast<std::uint32_t>(attributes));
    w.Zeros(8);
    w.U16(0x20C0);
    w.End();
}

int BorderColorIndex(int style, TXlsColor color, const TXLSPalette& palette) {
    // A side without a line gets colour 0; colour value 0 gives 64, any other colour its palette
    // index.
    if (style == 0) return 0;
    return color == 0 ? 64 : palette.IndexOf(color);
}

// Runs only when a format is first seen, so the message names the first cell using it; FillColor
// -1 means no fill, and Rotation 255 is allowed besides 0 to 180.
void CheckXf(const TXlsSheet& sheet, const TXlsCell& cell) {
    const TXLS_XF_Info& x = cell.Format;
    auto bad = [&](const char* what) { throw EXlsError(Ru(what) + " (" + CellPlace(sheet, cell) + ")"); };
    if (x.FillColor < -1 || x.FillColor > 64) bad("Цвет заливки ячейки вне палитры Excel");
    if (x.HorzAlign < 0 || x.HorzAlign > 7) bad("Неверное горизонтальное выравнивание ячейки");
    if (x.VertAlign < 0 || x.VertAlign > 4) bad("Неверное вертикальное выравнивание ячейки");
    if (x.Rotation < 0 || (x.Rotation > 180 && x.Rotation != 255)) bad("Неверный поворот текста ячейки");
    for (int style : {x.BorderLeft, x.BorderRight, x.BorderTop, x.BorderBottom})
        if (style < 0 || style > 13) bad("Неверный тип линии границы ячейки");
}

void WriteCellXf(TBiffWriter& w, const TXLS_XF_Info& x, const TXlsBook& book) {
    const TXLSPalette& palette = book.Palette;
    const bool fill = x.FillColor >= 0;
    const bool border = x.BorderLeft || x.BorderRight || x.BorderTop || x.BorderBottom;
    w.Begin(0xE0);
    w.U16(static_cast<std::uint32_t>(x.FontIndex));
    w.U16(static_cast<std::uint32_t>(x.FormatIndex));
    w.U16(0x0001);
    // Horizontal alignment in the low bits, wrap as 8, vertical times 16: horizontal 2, vertical 1
    // and wrap give 2 + 8 + 16 = 26.
    w.U8(static_cast<std::uint32_t>(x.HorzAlign + 16 * x.VertAlign + (x.WrapText ? 8 : 0)));
    w.U8(static_cast<std::uint32_t>(x.Rotation));
    w.U8(0);
    // The attribute byte gains 0x10 with a fill and 0x08 with any border.
    w.U8((fill ? 0x30u : 0x20u) + (border ? 0x08u : 0u));
    // Four 4-bit line styles, left lowest, then right, top and bottom: left 1 and bottom 2 give
    // 0x2001.
    w.U16(static_cast<std::uint32_t>(x.BorderLeft + x.BorderRight * 16 + x.BorderTop * 256 +
                                     x.BorderBottom * 4096));
    // Two 7-bit colour indices per word, the second multiplied by 128.
    w.U16(static_cast<std::uint32_t>(BorderColorIndex(x.BorderLeft, x.BorderLeftColor, palette) +
                                     BorderColorIndex(x.BorderRight, x.BorderRightColor, palette) * 128));
    w.U16(static_cast<std::uint32_t>(BorderColorIndex(x.BorderTop, x.BorderTopColor, palette) +
                                     BorderColorIndex(x.BorderBottom, x.BorderBottomColor, palette) * 128));
    // The fill colour is added to 0x2000, so FillColor 10 gives 0x200A; without a fill, a solid
    // background uses colour 1, and otherwise the same word as the style XFs.
    if (fill) {
        w.U16(0x0400);
        w.U16(static_cast<std::uint32_t>(x.FillColor + 0x2000));
    } else if (book.SolidBackground) {
        w.U16(0x0400);
        w.U16(1 + 0x2000);
    } else {
        w.U16(0);
        w.U16(0x20C0);
    }
    w.End();
}

void WriteXfs(TXlsBook& book, TBiffWriter& w, std::int64_t total) {
    book.ProgressText(TextByKey("dzsStili_i_spisok_"));
    // Fifteen style XFs take indices 0 to 14; indices 1 to 4 use fonts 1 and 2, the rest font 0.
    const int styleFonts[15] = {0, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 15; ++i) WriteStyleXf(w, styleFonts[i], 0, i == 0 ? 0 : 0xF4);

    // The default cell format.
    w.Begin(0xE0);
    w.U16(0);
    w.U16(0);
    w.U16(0x0001);
    w.U8(0x20);
    w.Zeros(3);
    w.Zeros(6);
    // Index 15; with a solid background its fill is the palette index of BackgroundColor.
    if (book.SolidBackground) {
        w.U16(0x0400);
        w.U16(static_cast<std::uint32_t>(book.Palette.IndexOf(book.BackgroundColor) + 0x2000));
    } else {
        w.U16(0);
        w.U16(0x20C0);
    }
    w.End();

    // Five more style XFs on font 1 take indices 16 to 20, so 21 XFs precede the cells' own,
    // matching the offset below and kMaxCellFormats.
    for (int format : {44, 42, 9, 43, 41}) {
        w.Begin(0xE0);
        w.U16(1);
        w.U16(static_cast<std::uint32_t>(format));
        w.U16(0xFFF5);
        w.U8(0x20);
        w.U8(0);
        w.U8(0);
        w.U8(0xF8);
        w.Zeros(8);
        w.U16(0x20C0);
        w.End();
    }

    std::vector<const TXLS_XF_Info*> formats;
    std::unordered_map<TXLS_XF_Info, int, TXfHash> known;
    const TXLS_XF_Info* last = nullptr;
    int lastIndex = 0;
    TPassProgress progress(book, total);
    ForEachCell(book, [&](const TXlsSheet& sheet, TXlsCell& cell) {
        // As in the font pass, neighbouring cells with the same format skip the hash lookup.
        if (!last || !SameXf(cell.Format, *last)) {
            TXLS_XF_Info key = cell.Format;
            key.IsStyle = false; // compared without it
            auto [it, added] = known.emplace(key, static_cast<int>(formats.size()));
            if (added) {
                // Checked on first sight only; the limit throws on the 4030th distinct format.
                CheckXf(sheet, cell);
                if (formats.size() >= static_cast<std::size_t>(kMaxCellFormats))
                    throw EXlsError(Ru("Слишком много разных форматов ячеек для файла Excel (") +
                                    CellPlace(sheet, cell) + ")");
                formats.push_back(&it->first);
            }
            last = &it->first;
            lastIndex = it->second;
        }
        // The first distinct format becomes XF 21.
        cell.XFIndex = lastIndex + 21;
        progress.Step();
    });
    // Written in first-seen order, so each record's position matches the XFIndex the cells got.
    for (const TXLS_XF_Info* x : formats) WriteCellXf(w, *x, book);

    // Each STYLE record pairs a style XF index, with 0x8000 set, with a built-in style number,
    // followed by a 0xFF byte.
    const std::pair<int, int> styles[] = {{16, 4}, {17, 7}, {0, 0}, {18, 5}, {19, 3}, {20, 6}};
    for (const auto& [xf, builtIn] : styles) {
        w.Begin(0x293);
        w.U16(static_cast<std::uint32_t>(xf) | 0x8000);
        w.U8(static_cast<std::uint32_t>(builtIn));
        w.U8(0xFF);
        w.End();
    }
}

// The unique texts in long form, gathered into chunks of at most 8192 bytes: the first goes out as
// the SST record, every further one as a CONTINUE record. A text longer than a chunk is split, its
// continuation starting with the option byte again.
void WriteSst(TXlsBook& book, TBiffWriter& w, std::int64_t total) {
    book.ProgressText(TextByKey("dzsSpisok_strok"));
    // Equal texts are found through an open-addressing table of string numbers with their hashes:
    // a table sheet holds hundreds of thousands of short texts, many of them alike.
    // The unique texts are copied together, so comparing with them stays within a small block of memory.
    std::string pool;
    // pool holds the unique texts back to back; text i runs from starts[i] to starts[i + 1], so
    // starts has one more entry than there are texts.
    std::vector<std::size_t> starts{0};
    const auto text = [&](std::size_t i) {
        return std::string_view(pool).substr(starts[i], starts[i + 1] - starts[i]);
    };
    std::vector<std::size_t> hashes;
    std::vector<std::uint32_t> slots(1024, 0); // string number + 1; 0 = empty
    // The table size stays a power of two, so masking with size - 1 wraps the probe.
    std::size_t mask = slots.size() - 1;
    std::uint32_t cellCount = 0;
    TPassProgress progress(book, total);
    ForEachCell(book, [&](const TXlsSheet& sheet, TXlsCell& cell) {
        // Reset for every cell; only non-blank text cells get an index, and the others keep -1.
        cell.SSTIndex = -1;
        if (cell.Kind == xckText && !cell.IsBlank()) {
            // Bytes count as characters here, one byte per code page 1251 character.
            if (cell.Text.size() > static_cast<std::size_t>(kXlsMaxText))
                throw EXlsError(Ru("Текст ячейки длиннее 32767 символов (") + CellPlace(sheet, cell) + ")");
            const std::size_t hash = std::hash<std::string_view>()(cell.Text);
            std::size_t at = hash & mask;
            // Linear probing stops at an empty slot or at a text with the same hash and bytes;
            // comparing the hashes first skips most text comparisons.
            while (slots[at] != 0 && (hashes[slots[at] - 1] != hash || text(slots[at] - 1) != cell.Text))
                at = (at + 1) & mask;
            if (slots[at] == 0) {
                pool += cell.Text;
                starts.push_back(pool.size());
                hashes.push_back(hash);
                slots[at] = static_cast<std::uint32_t>(hashes.size());
                // Keeping the table at most half full guarantees an empty slot, so every probe
                // ends; the 513th unique text grows 1024 slots to 2048. The rebuild uses the
                // stored hashes and hashes no text again.
                if (hashes.size() * 2 > slots.size()) {
                    slots.assign(slots.size() * 2, 0);
                    mask = slots.size() - 1;
                    for (std::uint32_t i = 0; i < hashes.size(); ++i) {
                        std::size_t free = hashes[i] & mask;
                        while (slots[free] != 0) free = (free + 1) & mask;
                        slots[free] = i + 1;
                    }
                }
                cell.SSTIndex = static_cast<int>(hashes.size() - 1);
            } else {
                cell.SSTIndex = static_cast<int>(slots[at] - 1);
            }
            // Counts every text cell, repeats included, for the SST header; hashes.size() is the
            // unique count.
            ++cellCount;
        }
        progress.Step();
    });

    TBiffWriter chunk;
    bool first = true;
    // Sends the gathered chunk as one record; an empty chunk sends nothing, so a workbook without
    // text gets no SST at all.
    auto flush = [&] {
        if (chunk.Data.empty()) return;
        if (first) {
            w.Begin(0xFC);
            w.U32(cellCount);
            w.U32(static_cast<std::uint32_t>(hashes.size()));
        } else {
            w.Begin(0x3C);
        }
        w.Bytes(chunk.Data);
        w.End();
        chunk.Data.clear();
        first = false;
    };
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        std::string_view s = text(i);
        // The long form takes a 2-byte count, the option byte and two bytes per character, so a
        // 100-character text takes 203 bytes.
        const std::size_t size = 3 + 2 * s.size();
        // A text that would cross the limit starts a new record, so only a text larger than a
        // whole chunk is ever split.
        if (chunk.Pos() + size > kSstChunk) flush();
        if (size <= kSstChunk) {
            chunk.LongText(s);
            continue;
        }
        // The chunk is empty here, because the flush above always fires for a text larger than a
        // chunk. After the count and option byte, 4094 characters fit; each continuation takes its
        // option byte and up to 4095. A 10000-character text therefore splits as 4094, 4095 and
        // 1811.
        chunk.U16(static_cast<std::uint32_t>(s.size()));
        chunk.U8(1);
        std::size_t fit = (kSstChunk - 3) / 2;
        while (true) {
            chunk.Chars(s.substr(0, fit));
            s.remove_prefix(std::min(fit, s.size()));
            if (s.empty()) break;
            flush();
            chunk.U8(1);
            fit = (kSstChunk - 1) / 2;
        }
    }
    // Sends the last, partly filled chunk.
    flush();
}

} // namespace

// Grows Data once, then writes each character's UTF-16 unit from Char1251ToUnicode, low byte
// first.
void TBiffWriter::Chars(std::string_view text) {
    const std::size_t at = Data.size();
    Data.resize(at + 2 * text.size());
    char* out = Data.data() + at;
    for (char c : text) {
        const char16_t u = Char1251ToUnicode(static_cast<unsigned char>(c));
        *out++ = static_cast<char>(u & 0xFF);
        *out++ = static_cast<char>(u >> 8);
    }
}

void TBiffWriter::ShortText(std::string_view text) {
    // 255 is the most an 8-bit count holds.
    if (text.size() > 255) throw EXlsError("BIFF short text too long");
    U8(static_cast<std::uint32_t>(text.size()));
    U8(1);
    Chars(text);
}

void TBiffWriter::LongText(std::string_view text) {
    // 0xFFFF is the most a 16-bit count holds; cell texts are held to kXlsMaxText before they
    // reach the SST.
    if (text.size() > 0xFFFF) throw EXlsError("BIFF text too long");
    U16(static_cast<std::uint32_t>(text.size()));
    U8(1);
    Chars(text);
}

std::string CellPlace(const TXlsSheet& sheet, const TXlsCell& cell) {
    // Row and Col count from 0, so the first cell reads row 1, column 1.
    return Ru("лист \"") + sheet.Name + Ru("\", строка ") + std::to_string(cell.Row + 1) + Ru(", столбец ") +
           std::to_string(cell.Col + 1);
}

void WriteBof(TBiffWriter& w, std::uint16_t type) {
    w.Begin(0x809);
    // 0x0600 is the BIFF8 version; type tells which substream follows, 5 for the globals.
    w.U16(0x0600);
    w.U16(type);
    w.U16(6301);
    w.U16(1997);
    w.U32(0x000080C9);
    w.U32(0x00000206);
    w.End();
}

std::int64_t CellTotal(const TXlsBook& book) {
    std::int64_t total = 0;
    // The step count of each pass; every pass visits every cell, text or not.
    for (int s = 0; s < book.SheetCount(); ++s)
        total += static_cast<std::int64_t>(book.Sheets(s).CellCount());
    return total;
}

TGlobals WriteGlobals(TXlsBook& book, TBiffWriter& w) {
    const std::int64_t total = CellTotal(book);

    WriteBof(w, 5);
    w.Record16(0xE1, 1200);
    w.Record16(0xC1, 0);
    w.Empty(0xE2);
    w.Begin(0x5C);
    w.U16(4);
    w.U8(0);
    w.Bytes("vorn");
    w.Bytes(std::string(105, ' '));
    w.End();
    w.Record16(0x42, 1200);
    w.Record16(0x161, 0);
    w.Empty(0x1C0);
    w.Begin(0x13D);
    // One 16-bit entry per sheet, numbered from 1.
    for (int i = 1; i <= book.SheetCount(); ++i) w.U16(static_cast<std::uint32_t>(i));
    w.End();
    w.Record16(0x9C, 14);
    for (std::uint16_t type : {0x19, 0x12, 0x13, 0x1AF, 0x1BC}) w.Record16(type, 0);
    w.Begin(0x3D);
    for (std::uint32_t v : {480, 60, 13260, 10365, 0x0038, 0, 0, 1, 600}) w.U16(v);
    w.End();
    w.Record16(0x40, 0);
    w.Record16(0x8D, 0);
    w.Record16(0x22, 0);
    w.Record16(0x0E, 1);
    w.Record16(0x1B7, 0);
    w.Record16(0xDA, 0);

    // Order matters: WriteXfs groups cells by their whole format, FontIndex and FormatIndex
    // included, so the font and format passes must have set those first.
    WriteFonts(book, w, total);
    WriteFormats(book, w, total);
    WriteXfs(book, w, total);

    w.Record16(0x160, 0);
    w.Begin(0x92);
    w.U16(56);
    // Palette entries 8 to 63, 56 colours, each as its low three bytes, lowest first, then a zero
    // byte.
    for (int i = 8; i < 64; ++i) {
        const TXlsColor c = book.Palette.Color(i);
        w.U8(c & 0xFF);
        w.U8((c >> 8) & 0xFF);
        w.U8((c >> 16) & 0xFF);
        w.U8(0);
    }
    w.End();

    TGlobals globals;
    for (int s = 0; s < book.SheetCount(); ++s) {
        // One record per sheet in sheet order; the position field is written as 0, and its offset
        // in w.Data goes into BoundSheetPos so it can be set once the sheet's place is known.
        w.Begin(0x85);
        globals.BoundSheetPos.push_back(w.Pos());
        w.U32(0);
        w.U8(0);
        w.U8(0);
        w.ShortText(book.Sheets(s).Name);
        w.End();
    }
    w.Begin(0x8C);
    w.U16(7);
    w.U16(7);
    w.End();
    w.Begin(0x1C1);
    w.Bytes(std::string_view("\xC1\x01\x00\x00\x54\x8D\x01\x00", 8));
    w.End();

    // The shared strings come last, just before the EOF that closes the globals.
    WriteSst(book, w, total);
    w.Empty(0x0A);
    return globals;
}

} // namespace zc::xls
