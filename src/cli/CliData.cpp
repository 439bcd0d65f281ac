// zcalc pack, dump and convert: the program's data files by hand.
#include "CliCommon.h"

#include "app/ZeltaCalcOptions.h"
#include "calc/UserLibrary.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "data/ZeltaCVSTable.h"
#include "data/ZeltaPack.h"
#include "data/uZTSF.h"
#include "units/MagnitudePage.h"
#include "units/Magnitudes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace zc::cli {
namespace {

std::string ReadFileArg(const std::string& path) {
    // Files are read up to 1 << 30 bytes. A result with no value is reported as not found, naming
    // the path converted from UTF-8.
    auto data = ReadWholeFile(path, std::size_t{1} << 30);
    if (!data) throw EZeltaError(Ru("файл не найден: ") + Utf8To1251(path));
    return *data;
}

std::string BaseName(const std::string& path) {
    // With no '/', rfind gives npos and npos + 1 wraps to 0, so a bare name comes back whole;
    // "dir/a.txt" gives "a.txt".
    return path.substr(path.rfind('/') + 1);
}

int PackList(const std::string& file) {
    TZeltaPack pack(file);
    // Exists is checked first, so a missing file is told as not found rather than as a directory
    // problem.
    if (!pack.Exists()) throw EZeltaError(Ru("файл не найден: ") + Utf8To1251(file));
    std::string out;
    for (int i = 0; i < pack.Count(); ++i) {
        const TZeltaPackRes& r = *pack.Items(i);
        out += r.Name + "\t" + std::to_string(r.Size) + "\t" + std::to_string(r.PackSize) + "\n";
    }
    Out(out);
    // The entries that could be read are listed; a damaged directory is still an error.
    if (!pack.DirectoryProblem().empty()) throw EDataError(Utf8To1251(file) + ": " + pack.DirectoryProblem());
    return 0;
}

int PackExtract(const std::string& file, const std::string& name) {
    TZeltaPack pack(file);
    if (!pack.Exists()) throw EZeltaError(Ru("файл не найден: ") + Utf8To1251(file));
    // why receives the decoder's reason when the resource cannot be read. The flush below puts
    // anything already buffered in stdout ahead of the raw write calls.
    std::string why;
    // Streamed: the bytes go out as they are decoded; a damaged resource ends with a message and status 1.
    std::fflush(stdout);
    bool writeFailed = false;
    const bool ok = pack.OpenResTo(
        Utf8To1251(name),
        [&](const unsigned char* p, std::size_t n) {
            // Large pieces straight to the output, without a copy through the C library's buffer.
            while (n > 0 && !writeFailed) {
                // write may put fewer bytes than asked, so p and n advance by what it wrote until
                // the piece is out. An interrupted call (EINTR) is retried; any other error stops
                // output for the rest of the stream.
                const ssize_t put = ::write(STDOUT_FILENO, p, n);
                if (put < 0) {
                    if (errno == EINTR) continue;
                    writeFailed = true;
                    break;
                }
                p += put;
                n -= static_cast<std::size_t>(put);
            }
        },
        &why);
    // A failed write is reported ahead of a decoding failure, even when OpenResTo also returned
    // false.
    if (writeFailed) throw EZeltaError(Ru("не удаётся записать в стандартный вывод"));
    if (!ok) {
        // A second lookup with FindRes tells a name that is absent from one that is present but
        // unreadable.
        Err("zcalc: " + Ru("ресурс ") + Utf8To1251(name) +
            (pack.FindRes(Utf8To1251(name)) ? Ru(" не читается: ") + why
                                            : Ru(" не найден в ") + Utf8To1251(file)) +
            "\n");
        return 1;
    }
    return 0;
}

int PackBuild(const std::string& file, const std::vector<std::string>& inputs) {
    std::vector<std::pair<std::string, std::string>> resources;
    // Each resource is named by its input's last path component, so "a/x.txt" and "b/x.txt" give
    // two resources of the same name. Every input is read before the pack is written, so an
    // unreadable input throws before anything is written to file.
    for (const auto& in : inputs) resources.emplace_back(Utf8To1251(BaseName(in)), ReadFileArg(in));
    WriteFileAtomically(file, BuildPack(resources));
    return 0;
}

int DumpOpt(const std::string& file) {
    TZeltaCalcOptions opt;
    // The pairs that were read are printed even when LoadFromBytes returns false; the damage then
    // adds a message on stderr and status 1.
    const bool whole = opt.LoadFromBytes(std::string_view(ReadFileArg(file)));
    std::string out;
    for (int i = 0; i < opt.Count(); ++i) out += opt.Item(i).Name + "=" + opt.Item(i).Value + "\n";
    Out(out);
    if (!whole) {
        Err(Ru("zcalc: файл настроек повреждён; показаны пары, прочитанные до повреждения\n"));
        return 1;
    }
    return 0;
}

int DumpTable(const std::string& file) {
    TZeltaCVSTable table;
    const bool whole = table.LoadFromBytes(ReadFileArg(file));
    // CellText below runs with '.' set as the decimal separator by sep.
    TScopedDecimalSeparator sep('.');
    std::string out = "types: " + table.ColumnTypes() + "\nrows: " + std::to_string(table.Count()) + "\n";
    for (int r = 0; r < table.Count(); ++r) {
        const TZeltaCVSLine& row = table.Lines(r);
        for (std::size_t k = 0; k < row.Size(); ++k) {
            if (k) out += '\t';
            out += CellText(row.GetValue(k));
        }
        out += "\n";
    }
    Out(out);
    if (!whole) {
        Err(Ru("zcalc: таблица обрывается; показаны строки, прочитанные целиком\n"));
        return 1;
    }
    return 0;
}

// "label: value"; the lines of a value after its first are indented.
std::string Field(std::string_view label, std::string_view value) {
    // Example: label "body" with value "a\nb" gives "body: a\n  b\n".
    std::string out(label);
    out += ':';
    bool first = true;
    for (std::string_view line : SplitTextLines(value)) {
        out += first ? " " : "\n  ";
        out += line;
        first = false;
    }
    return out + "\n";
}

// The functions as the calculator page would load them, one block each.
int DumpFns(const std::string& file) {
    TZtFuncList functions;
    const TZtLibraryLoad load = LoadUserFunctions(functions, ReadFileArg(file));
    std::string out;
    for (int i = 0; i < functions.Count(); ++i) {
        const TZtFuncInfo& f = functions.Item(i);
        // Entries of kind 0 are skipped; each other entry becomes one block, and a blank line
        // separates blocks.
        if (f.Kind == 0) continue;
        std::string params;
        for (const std::string& p : f.Params) params += (params.empty() ? "" : ";") + p;
        if (!out.empty()) out += "\n";
        out += Field("name", f.Name) + Field("params", params) + Field("kind", std::to_string(f.Kind));
        // shared id is printed for every kind other than 1, and for kind 1 only when it is set.
        if (f.Kind != 1 || !f.SharedId.empty()) out += Field("shared id", f.SharedId);
        out += Field("common", f.IsCommon ? "true" : "false") + Field("description", f.Description) +
               Field("body", f.Body);
    }
    Out(out);
    // A damaged library still prints the functions read, then the loader's report on stderr and
    // status 1.
    if (load.Damaged()) {
        Err("zcalc: " + load.ReportText(Utf8To1251(file)) + "\n");
        return 1;
    }
    return 0;
}

std::string Dotted(std::string s) {
    // Only commas become dots; used for ToBase and FromBase in the --list output.
    for (char& c : s)
        if (c == ',') c = '.';
    return s;
}

int Convert(const std::vector<std::string>& args) {
    std::string packPath = DefaultPackPath();
    std::vector<std::string> rest;
    bool list = false;
    // --pack and --list may come anywhere, and a later --pack replaces an earlier one. The other
    // arguments are kept in order as the value and the unit.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--pack") {
            if (i + 1 >= args.size()) throw EUsage(Ru("не задан файл для --pack"));
            packPath = args[++i];
        } else if (args[i] == "--list") {
            list = true;
        } else {
            rest.push_back(args[i]);
        }
    }
    TMagnitudeList catalogue;
    std::string problem;
    catalogue.LoadFromPack(packPath, &problem);
    // A pack problem is an error even when some magnitudes were read; an empty catalogue with no
    // problem is reported on its own.
    if (!problem.empty()) throw EDataError(Utf8To1251(packPath) + ": " + problem);
    if (catalogue.Count() == 0)
        throw EZeltaError(Ru("каталог единиц пуст или не найден: ") + Utf8To1251(packPath));
    if (list) {
        if (!rest.empty()) throw EUsage(Ru("--list не принимает других аргументов"));
        std::string out;
        // One tab-separated line per unit: group, magnitude name, RusName, IntName as plain text,
        // Factor with '.', and ToBase and FromBase with commas made dots.
        for (const TMagnitude& m : catalogue.Items)
            for (const TMagLine& l : m.Lines)
                out += Cp1251ToUtf8(catalogue.Groups[m.Group]) + "\t" + Cp1251ToUtf8(m.Name) + "\t" +
                       MarkupPlainText(l.RusName) + "\t" + MarkupPlainText(l.IntName) + "\t" +
                       FloatToStrGeneral(l.Factor, '.') + "\t" + Cp1251ToUtf8(Dotted(l.ToBase)) + "\t" +
                       Cp1251ToUtf8(Dotted(l.FromBase)) + "\n";
        // The text is already UTF-8 here, so it is written directly rather than through Out.
        std::fwrite(out.data(), 1, out.size(), stdout);
        return 0;
    }
    if (rest.size() != 2) throw EUsage(Ru("ожидается: zcalc convert ЗНАЧЕНИЕ ЕДИНИЦА"));
    // Only the value goes to code page 1251. The unit stays UTF-8 because it is compared directly
    // with MarkupPlainText results, which the --list output writes as UTF-8.
    const std::string value = Utf8To1251(rest[0]), unit = rest[1];
    // The first unit of that designation in catalogue order; others of the same designation (in
    // other magnitudes) are named in a note.
    std::vector<std::pair<int, int>> matches;
    for (int mi = 0; mi < catalogue.Count(); ++mi) {
        const TMagnitude& m = catalogue.Items[mi];
        // The break keeps at most one match per magnitude. A unit found in magnitudes 3 and 7
        // gives two matches, and the result comes from magnitude 3.
        for (int li = 0; li < static_cast<int>(m.Lines.size()); ++li) {
            const TMagLine& l = m.Lines[li];
            if (MarkupPlainText(l.IntName) == unit || MarkupPlainText(l.RusName) == unit) {
                matches.emplace_back(mi, li);
                break;
            }
        }
    }
    if (!matches.empty()) {
        const TMagnitude& m = catalogue.Items[matches[0].first];
        // Typed into the unit's edit of the conversion page and read back from all its edits.
        TMagnitudePage page(catalogue);
        page.ShowMagnitude(matches[0].first);
        const std::string source = TMagnitudePage::UnitEditName(matches[0].second);
        page.Enter(source, value);
        // The page takes an empty text as 0 and a lone "-" as the start of a number; here both are
        // no number.
        if (page.Component(source).Invalid || TrimBlanks(value).empty() || TrimBlanks(value) == "-")
            throw EUsage(Ru("не число: ") + value);
        std::string out;
        for (int j = 0; j < static_cast<int>(m.Lines.size()); ++j)
            out += MarkupPlainText(m.Lines[j].IntName) + "\t" +
                   Cp1251ToUtf8(page.Text(TMagnitudePage::UnitEditName(j))) + "\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        // The result goes to stdout. Other magnitudes with the same designation are only noted on
        // stderr, and the status stays 0.
        if (matches.size() > 1) {
            std::string note = Ru("zcalc: величина \"") + m.Name + Ru("\"; единица ") + Utf8To1251(unit) +
                               Ru(" есть также в: ");
            for (std::size_t i = 1; i < matches.size(); ++i)
                note += (i > 1 ? ", " : "") + catalogue.Items[matches[i].first].Name;
            Err(note + "\n");
        }
        return 0;
    }
    // Unknown: offer the designations that contain it or that it contains, ignoring case.
    std::vector<std::string> close;
    // Matching ignores case and works by containment either way. A want of "MM" offers "mm"
    // (equal), "mm2" (contains it) and "m" (contained in it), each plain text once, and at most 20
    // are listed.
    const std::string want = UpperCase1251(Utf8To1251(unit));
    for (const TMagnitude& m : catalogue.Items)
        for (const TMagLine& l : m.Lines)
            for (const std::string* d : {&l.IntName, &l.RusName}) {
                const std::string plain = MarkupPlainText(*d);
                const std::string up = UpperCase1251(Utf8To1251(plain));
                if (!want.empty() && !up.empty() &&
                    (up.find(want) != std::string::npos || want.find(up) != std::string::npos) &&
                    std::find(close.begin(), close.end(), plain) == close.end())
                    close.push_back(plain);
            }
    std::string message = Ru("zcalc: неизвестная единица: ") + Utf8To1251(unit) + "\n";
    if (!close.empty()) {
        message += Ru("похожие: ");
        for (std::size_t i = 0; i < close.size() && i < 20; ++i)
            message += (i ? ", " : "") + Utf8To1251(close[i]);
        message += "\n";
    }
    Err(message);
    // An unknown unit is status 1, not a usage error.
    return 1;
}

} // namespace

// Argument counts select the subcommand. build needs only the pack path, so "build out.pak" with
// no inputs writes a pack with no resources.
int RunPack(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "list") return PackList(args[1]);
    if (args.size() == 3 && args[0] == "extract") return PackExtract(args[1], args[2]);
    if (args.size() >= 2 && args[0] == "build")
        return PackBuild(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    throw EUsage(Ru("ожидается: zcalc pack list|extract|build ..."));
}

int RunDump(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "opt") return DumpOpt(args[1]);
    // ztsf has no damage status: the dump is printed and the status is 0 unless DumpZTSF throws.
    if (args.size() == 2 && args[0] == "ztsf") {
        Out(DumpZTSF(ReadFileArg(args[1])));
        return 0;
    }
    if (args.size() == 2 && args[0] == "table") return DumpTable(args[1]);
    if (args.size() == 2 && args[0] == "fns") return DumpFns(args[1]);
    throw EUsage(Ru("ожидается: zcalc dump opt|ztsf|table|fns ФАЙЛ"));
}

int RunConvert(const std::vector<std::string>& args) {
    return Convert(args);
}

} // namespace zc::cli
