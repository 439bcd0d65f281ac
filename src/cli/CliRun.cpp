// zcalc run: a calculation page driven from the command line, through the same page model the desktop
// program shows.
#include "CliCommon.h"

#include "app/PageModel.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "pages/PageRegistry.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <memory>

namespace zc::cli {
namespace {

// The usage text of run and molweight, printed with the tool list after it on --help and on every
// usage error.
const char* kRunUsage = "Использование:\n"
                        "  zcalc run ИНСТРУМЕНТ [ИМЯ=ЗНАЧЕНИЕ | ИМЯ=@ФАЙЛ | press=КНОПКА]...\n"
                        "      открывает страницу в исходном состоянии (без файла настроек), вводит\n"
                        "      значения в поля по порядку, как пользователь (список - номер элемента\n"
                        "      с нуля; @ФАЙЛ - текст файла UTF-8: многострочное поле получает все\n"
                        "      строки, остальные - первую; @- - стандартный ввод), нажимает кнопки и\n"
                        "      печатает поля страницы строками ИМЯ=текст (перевод строки - \\n), затем\n"
                        "      сообщения страницы строками message=текст. Если файл не загрузился\n"
                        "      или не записался, следующие аргументы не выполняются, код выхода 1.\n"
                        "  zcalc molweight ФОРМУЛА\n"
                        "      то же, что zcalc run molweight edEnterF=ФОРМУЛА.\n";

const char* kListUsage = "  zcalc run --list\n"
                         "      перечисляет инструменты.\n"
                         "  zcalc run ИНСТРУМЕНТ --help\n"
                         "      перечисляет поля инструмента: имя, вид, назначение, подпись.\n";

// A tool's notes (UTF-8, lines apart by "\n"), each line indented.
std::string NotesText(std::string_view notes, std::size_t indent) {
    std::string out;
    // SplitTextLines splits the notes into lines; each line gets the same indent and is converted
    // by Ru.
    for (std::string_view line : SplitTextLines(notes)) out += std::string(indent, ' ') + Ru(line) + "\n";
    return out;
}

// The tools of the page list, each with its description and notes under it.
std::string ToolList() {
    std::string out;
    for (const TPageInfo& page : PageList()) {
        // Pages with no Tool name cannot be run from the command line and are left out.
        if (page.Tool.empty()) continue;
        std::string name(page.Tool);
        // The name is padded to at least 10 characters, so the description starts at column 13 (2
        // + 10 + 1), the same indent NotesText gives the notes.
        name.resize(std::max<std::size_t>(name.size(), 10), ' ');
        out += "  " + name + " " + Ru(page.Description) + "\n";
        out += NotesText(page.Notes, 13);
    }
    return out;
}

std::string RunUsage() {
    return Ru(kRunUsage) + Ru("Инструменты:\n") + ToolList();
}

std::string ToolHelp(const TPageInfo& info, const TPageModel& page) {
    std::string out = std::string(info.Tool) + ": " + Ru(info.Description) + "\n";
    out += NotesText(info.Notes, 2);
    for (const TPageComponent& c : page.Components()) {
        std::string line = "  " + c.Name;
        // Pads to the column, but always adds at least one space. Example: "  edA" (5 characters)
        // is padded to 16; a 20-character line gets just one space.
        auto column = [&line](std::size_t at) { line.resize(std::max(line.size() + 1, at), ' '); };
        column(16);
        line += KindName(c.Kind);
        column(24);
        line += RoleName(c.Role);
        std::string caption = PlainCaption(c.Label);
        // Symbol and unit follow the label, separated by commas.
        for (const std::string* part : {&c.Symbol, &c.Unit})
            if (!part->empty()) caption += (caption.empty() ? "" : ", ") + PlainCaption(*part);
        // A file action shows its argument as "ARG=ФАЙЛ", the form in which ParseStep accepts it.
        if (c.Kind == TComponentKind::FileAction && !c.Request.Argument.empty())
            caption += (caption.empty() ? "" : "; ") + c.Request.Argument + Ru("=ФАЙЛ");
        // The caption column is added only when there is text for it; trailing padding is trimmed
        // afterwards.
        if (!caption.empty()) {
            column(32);
            line += caption;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
        // A list's items, each with the number that chooses it.
        if (IsListKind(c.Kind))
            for (std::size_t i = 0; i < c.Items.size(); ++i)
                out += std::string(34, ' ') + std::to_string(i) + " " + c.Items[i] + "\n";
    }
    return out;
}

// One argument: a text entered, a list item chosen, a button pressed, a file loaded into a grid or
// named to a file action.
struct TStep {
    // Enter, Select, Press and Load use Name as a component name. File uses the file action's
    // component name and keeps the path in Value.
    enum TKind { Enter, Select, Press, Load, File } Kind = Enter;
    std::string Name;
    std::string Value;
    // Used only by Select; the number of the list item, counted from zero.
    int Index = 0;
};

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR, LF and CRLF each become the two characters "\n", so "a\r\nb\rc" gives "a\nb\nc" and
        // every field stays on one output line.
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string FileText(const std::string& path) {
    // "-" reads standard input. Files are read with a limit of 64 << 20 bytes, and when
    // ReadWholeFile yields nothing this is reported as a file not found.
    if (path == "-") return DocumentText(ReadInput("-"));
    auto bytes = ReadWholeFile(path, std::size_t{64} << 20);
    if (!bytes) throw EZeltaError(Ru("файл не найден: ") + Utf8To1251(path));
    return DocumentText(*bytes);
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // CRLF goes only between lines, so there is no line end after the last one.
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

// Checks happen in this order: press, then file-action arguments, then component names. An
// argument that names a file action is therefore never looked up as a field.
TStep ParseStep(const TPageModel& page, const std::string& arg) {
    const std::size_t eq = arg.find('=');
    // "=value" with an empty name is rejected as well as an argument with no '='.
    if (eq == std::string::npos || eq == 0) throw EUsage(Ru("неверный аргумент: ") + Utf8To1251(arg));
    TStep step;
    const std::string name = Utf8To1251(arg.substr(0, eq));
    const std::string value = arg.substr(eq + 1);
    if (name == "press") {
        step.Kind = TStep::Press;
        step.Name = Utf8To1251(value);
        const TPageComponent* c = page.Find(step.Name);
        // Only buttons and radio buttons can be pressed.
        if (!c || (c->Kind != TComponentKind::Button && c->Kind != TComponentKind::RadioButton))
            throw EUsage(Ru("нет такой кнопки: ") + step.Name);
        return step;
    }
    step.Name = name;
    // A file action is named by its argument ("report=FILE").
    for (const TPageComponent& action : page.Components()) {
        // The action is found by its Request.Argument, not by its component name.
        if (action.Kind != TComponentKind::FileAction || action.Request.Argument != name) continue;
        if (value.empty()) throw EUsage(Ru("не указан файл: ") + name);
        step.Kind = TStep::File;
        step.Name = action.Name;
        step.Value = value;
        return step;
    }
    const TPageComponent* c = page.Find(name);
    if (!c) throw EUsage(Ru("нет такого поля: ") + name);
    if (c->Kind == TComponentKind::Grid) {
        if (!c->OnLoadFile) throw EUsage(Ru("таблица не загружается из файла: ") + name);
        // A grid takes only "@path" with a non-empty path; standard input ("@-") is not accepted.
        if (value.size() < 2 || value[0] != '@' || value == "@-")
            throw EUsage(Ru("таблица загружается из файла: ") + name + Ru("=@ФАЙЛ"));
        step.Kind = TStep::Load;
        step.Value = value.substr(1);
        // Read by the page's own load when its turn comes; missing, it stops the run before that.
        if (!std::ifstream(step.Value)) throw EZeltaError(Ru("файл не найден: ") + Utf8To1251(step.Value));
        return step;
    }
    if (c->Role != TComponentRole::Input) throw EUsage(Ru("поле не для ввода: ") + name);
    if (IsListKind(c->Kind)) {
        step.Kind = TStep::Select;
        // The whole text must be a non-negative int: "2x" fails because ptr stops early, and "-1"
        // parses but fails on Index < 0.
        auto r = std::from_chars(value.data(), value.data() + value.size(), step.Index);
        // The range is checked when the list is reached: an earlier choice may refill it.
        if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size() || step.Index < 0)
            throw EUsage(Ru("неверный номер элемента списка ") + name + ": " + Utf8To1251(value));
        return step;
    }
    if (!value.empty() && value[0] == '@') {
        // A memo receives all lines joined with CRLF, any other field only the first line, and an
        // empty file gives "".
        const std::vector<std::string> lines = SplitLines(FileText(value.substr(1)));
        step.Value = c->Kind == TComponentKind::Memo ? JoinLines(lines) : lines.empty() ? "" : lines[0];
    } else {
        // A plain value is converted from UTF-8 to 1251, while a file's text is already converted
        // by DocumentText.
        step.Value = Utf8To1251(value);
    }
    return step;
}

int RunOnPage(const TPageInfo& tool, TPageModel* page, const std::vector<std::string>& args,
              const std::vector<TStep>* given) {
    // --help is handled only when it is the only argument.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        Out(ToolHelp(tool, *page));
        return 0;
    }
    // The file a file action saves or opens: the one its argument named.
    std::string pendingFile;
    // The asker answers with pendingFile, which the File step sets just before ClickFileAction.
    page->SetFileAsker(
        [&pendingFile](const TFileRequest&) -> std::optional<std::string> { return pendingFile; });
    // Every argument is checked, and every file read, before the page sees any of them.
    std::vector<TStep> steps;
    // Given steps come first, before the ones parsed from args.
    if (given) steps = *given;
    for (const std::string& arg : args) steps.push_back(ParseStep(*page, arg));

    // The page is activated once, after all arguments are parsed, so a usage error leaves it
    // untouched.
    page->UserAction([page] { page->PageActivated(); });
    // A load or save that fails ends the run there: what follows would work on what is not there, and
    // its own complaint would hide the failure's.
    bool failed = false;
    for (const TStep& step : steps) {
        // Availability is checked when the step's turn comes, because earlier steps may enable or
        // disable fields.
        if (!page->Accepts(step.Name)) throw EUsage(Ru("поле сейчас недоступно: ") + step.Name);
        switch (step.Kind) {
        case TStep::Enter:
            page->Enter(step.Name, step.Value);
            break;
        case TStep::Select:
            // The upper bound is checked only now, against the list's current items.
            if (step.Index >= static_cast<int>(page->Component(step.Name).Items.size()))
                throw EUsage(Ru("неверный номер элемента списка ") + step.Name + ": " +
                             std::to_string(step.Index));
            page->Select(step.Name, step.Index);
            break;
        case TStep::Press:
            page->Click(step.Name);
            break;
        case TStep::Load:
            failed = !page->LoadGridFile(step.Name, step.Value);
            break;
        case TStep::File:
            pendingFile = step.Value;
            failed = !page->ClickFileAction(step.Name);
            break;
        }
        // After a failed load or file action the remaining steps are skipped, but the fields and
        // messages are still printed.
        if (failed) break;
    }

    std::string out;
    for (const TPageComponent& c : page->Components()) {
        // Components with the Other role are not printed; every other component is printed as
        // Name=shown text.
        if (c.Role == TComponentRole::Other) continue;
        out += c.Name + "=" + Escaped(page->ShownText(c.Name)) + "\n";
    }
    for (const std::string& message : page->Messages()) out += "message=" + Escaped(message) + "\n";
    Out(out);
    return failed ? 1 : 0;
}

int RunTool(const TPageInfo& tool, const std::vector<std::string>& args, const std::vector<TStep>* given) {
    // Tools use the locale's separator; there is no --sep here.
    TScopedDecimalSeparator sep(LocaleDecimalSeparator());
    // A default context: the page starts in its initial state, as the usage says.
    std::unique_ptr<TPageModel> page = tool.Make(TPageContext{});
    return RunOnPage(tool, page.get(), args, given);
}

const TPageInfo& Tool(const std::string& name) {
    const TPageInfo* tool = FindTool(name);
    // A tool without a Make function is rejected like an unknown one.
    if (!tool || !tool->Make) throw EUsage(Ru("неизвестный инструмент: ") + Utf8To1251(name));
    return *tool;
}

// Usage errors of these commands explain the commands themselves.
int WithRunUsage(const std::function<int()>& body) {
    // Only EUsage is caught: its message and the full usage go to standard error with exit status
    // 2. Any other exception passes on to the caller.
    try {
        return body();
    } catch (const EUsage& e) {
        Err("zcalc: " + std::string(e.what()) + "\n");
        Err(RunUsage());
        return 2;
    }
}

} // namespace

int RunRun(const std::vector<std::string>& args) {
    return WithRunUsage([&] {
        if (args.empty()) throw EUsage(Ru("не указан инструмент"));
        // "help", "--help" and "-h" are accepted only as the first argument.
        if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
            Out(RunUsage() + Ru("Справка по инструментам:\n") + Ru(kListUsage));
            return 0;
        }
        if (args[0] == "--list") {
            // --list takes no further arguments and prints one tab-separated line per tool.
            if (args.size() > 1) throw EUsage(Ru("лишний аргумент: ") + Utf8To1251(args[1]));
            for (const TPageInfo& page : PageList())
                if (!page.Tool.empty()) Out(std::string(page.Tool) + "\t" + Ru(page.Description) + "\n");
            return 0;
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        return RunTool(Tool(args[0]), rest, nullptr);
    });
}

int RunPageArgs(const TPageInfo& tool, TPageModel& page, const std::vector<std::string>& args) {
    // Runs on a page the caller already built, with the same usage-error handling.
    return WithRunUsage([&] { return RunOnPage(tool, &page, args, nullptr); });
}

int RunMolWeight(const std::vector<std::string>& args) {
    return WithRunUsage([&] {
        // Exactly one argument is required.
        if (args.size() != 1) throw EUsage(Ru("нужна одна формула"));
        // The formula is taken as it is written, even when it starts with "@".
        TStep step;
        // The step bypasses ParseStep, so a leading "@" is not taken as a file name.
        step.Name = "edEnterF";
        step.Value = Utf8To1251(args[0]);
        const std::vector<TStep> steps{step};
        // No arguments: the single prepared step is the only one.
        return RunTool(Tool("molweight"), {}, &steps);
    });
}

} // namespace zc::cli
