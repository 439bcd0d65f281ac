// zcalc run: a calculation page driven from the command line, through the same page model the desktop
// program shows.
#include "CliCommon.h"

#include "app/PageModel.h"
#include "chem/MolWeightPage.h"
#include "common/Errors.h"
#include "common/Files.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "pipeline/BatchPumpingPage.h"
#include "pipeline/HeatTransferPage.h"
#include "pipeline/PipeStrengthPage.h"

#include <charconv>
#include <functional>
#include <memory>

namespace zc::cli {
namespace {

const char* kRunUsage = "Использование:\n"
                        "  zcalc run ИНСТРУМЕНТ [ИМЯ=ЗНАЧЕНИЕ | ИМЯ=@ФАЙЛ | press=КНОПКА]...\n"
                        "      открывает страницу в исходном состоянии (без файла настроек), вводит\n"
                        "      значения в поля по порядку, как пользователь (список - номер элемента\n"
                        "      с нуля; @ФАЙЛ - текст файла UTF-8: многострочное поле получает все\n"
                        "      строки, остальные - первую; @- - стандартный ввод), нажимает кнопки и\n"
                        "      печатает поля страницы строками ИМЯ=текст (перевод строки - \\n), затем\n"
                        "      сообщения страницы строками message=текст.\n"
                        "  zcalc molweight ФОРМУЛА\n"
                        "      то же, что zcalc run molweight edEnterF=ФОРМУЛА.\n"
                        "Инструменты:\n"
                        "  molweight  молекулярный вес (страница \"Химия\", \"Свойства вещества\")\n"
                        "  heat       коэффициент теплопередачи (\"Расчеты для трубопроводов\")\n"
                        "  strength   расчет на прочность по РД 39-132-94; поле давления (fis_2_4) или\n"
                        "             стенки (fis_2_5), введенное последним, - исходное, другое -\n"
                        "             результат; марки сталей из z_calc.dat\n"
                        "  batch      последовательная перекачка нефтепродуктов\n";

struct TTool {
    const char* Name;
    std::function<std::unique_ptr<TPageModel>()> Make;
};

const TTool kTools[] = {
    {"molweight", [] { return std::make_unique<TMolWeightPage>(); }},
    {"heat", [] { return std::make_unique<THeatTransferPage>(); }},
    {"strength", [] { return std::make_unique<TPipeStrengthPage>(); }},
    {"batch", [] { return std::make_unique<TBatchPumpingPage>(); }},
};

// One argument: a text entered, a list item chosen or a button pressed.
struct TStep {
    enum TKind { Enter, Select, Press } Kind = Enter;
    std::string Name;
    std::string Value;
    int Index = 0;
};

std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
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
    if (path == "-") return DocumentText(ReadInput("-"));
    auto bytes = ReadWholeFile(path, std::size_t{64} << 20);
    if (!bytes) throw EZeltaError(Ru("файл не найден: ") + Utf8To1251(path));
    return DocumentText(*bytes);
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += "\r\n";
        text += lines[i];
    }
    return text;
}

TStep ParseStep(const TPageModel& page, const std::string& arg) {
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) throw EUsage(Ru("неверный аргумент: ") + Utf8To1251(arg));
    TStep step;
    const std::string name = Utf8To1251(arg.substr(0, eq));
    const std::string value = arg.substr(eq + 1);
    if (name == "press") {
        step.Kind = TStep::Press;
        step.Name = Utf8To1251(value);
        const TPageComponent* c = page.Find(step.Name);
        if (!c || c->Kind != TComponentKind::Button) throw EUsage(Ru("нет такой кнопки: ") + step.Name);
        return step;
    }
    step.Name = name;
    const TPageComponent* c = page.Find(name);
    if (!c) throw EUsage(Ru("нет такого поля: ") + name);
    if (c->Role != TComponentRole::Input) throw EUsage(Ru("поле не для ввода: ") + name);
    if (c->Kind == TComponentKind::List) {
        step.Kind = TStep::Select;
        auto r = std::from_chars(value.data(), value.data() + value.size(), step.Index);
        // The range is checked when the list is reached: an earlier choice may refill it.
        if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size() || step.Index < 0)
            throw EUsage(Ru("неверный номер элемента списка ") + name + ": " + Utf8To1251(value));
        return step;
    }
    if (!value.empty() && value[0] == '@') {
        const std::vector<std::string> lines = SplitLines(FileText(value.substr(1)));
        step.Value = c->Kind == TComponentKind::Memo ? JoinLines(lines) : lines.empty() ? "" : lines[0];
    } else {
        step.Value = Utf8To1251(value);
    }
    return step;
}

int RunTool(const TTool& tool, const std::vector<std::string>& args, const std::vector<TStep>* given) {
    TScopedDecimalSeparator sep(LocaleDecimalSeparator());
    std::unique_ptr<TPageModel> page = tool.Make();
    // Every argument is checked, and every file read, before the page sees any of them.
    std::vector<TStep> steps;
    if (given) steps = *given;
    for (const std::string& arg : args) steps.push_back(ParseStep(*page, arg));

    page->PageActivated();
    for (const TStep& step : steps) {
        if (!page->Accepts(step.Name)) throw EUsage(Ru("поле сейчас недоступно: ") + step.Name);
        switch (step.Kind) {
        case TStep::Enter:
            page->Enter(step.Name, step.Value);
            break;
        case TStep::Select:
            if (step.Index >= static_cast<int>(page->Component(step.Name).Items.size()))
                throw EUsage(Ru("неверный номер элемента списка ") + step.Name + ": " +
                             std::to_string(step.Index));
            page->Select(step.Name, step.Index);
            break;
        case TStep::Press:
            page->Click(step.Name);
            break;
        }
    }

    std::string out;
    for (const TPageComponent& c : page->Components()) {
        if (c.Role == TComponentRole::Other) continue;
        out += c.Name + "=" + Escaped(page->ShownText(c.Name)) + "\n";
    }
    for (const std::string& message : page->Messages()) out += "message=" + Escaped(message) + "\n";
    Out(out);
    return 0;
}

const TTool& FindTool(const std::string& name) {
    for (const TTool& tool : kTools)
        if (name == tool.Name) return tool;
    throw EUsage(Ru("неизвестный инструмент: ") + Utf8To1251(name));
}

// Usage errors of these commands explain the commands themselves.
int WithRunUsage(const std::function<int()>& body) {
    try {
        return body();
    } catch (const EUsage& e) {
        Err("zcalc: " + std::string(e.what()) + "\n");
        Err(Ru(kRunUsage));
        return 2;
    }
}

} // namespace

int RunRun(const std::vector<std::string>& args) {
    return WithRunUsage([&] {
        if (args.empty()) throw EUsage(Ru("не указан инструмент"));
        if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
            Out(Ru(kRunUsage));
            return 0;
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        return RunTool(FindTool(args[0]), rest, nullptr);
    });
}

int RunMolWeight(const std::vector<std::string>& args) {
    return WithRunUsage([&] {
        if (args.size() != 1) throw EUsage(Ru("нужна одна формула"));
        // The formula is taken as it is written, even when it starts with "@".
        TStep step;
        step.Name = "edEnterF";
        step.Value = Utf8To1251(args[0]);
        const std::vector<TStep> steps{step};
        return RunTool(FindTool("molweight"), {}, &steps);
    });
}

} // namespace zc::cli
