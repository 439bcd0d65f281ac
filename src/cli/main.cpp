// zcalc: the command-line tool over the calculator's core.
#include "CliCommon.h"

#include "app/BuiltInDictionary.h"
#include "common/Errors.h"
#include "common/Text1251.h"

#include <cstdio>
#include <exception>

namespace {

// Usage text. It goes to standard output with exit 0 for help, and to the error stream with exit 2
// when there are no arguments or after an EUsage error.
const char* kUsage = "Использование:\n"
                     "  zcalc eval [--base bin|oct|dec|hex] [--angle deg|rad|grad] [--sep .|,]\n"
                     "             [--set ИМЯ=ЗНАЧЕНИЕ]... [--fns ФАЙЛ] [--result] [--vars] [ФАЙЛ|-]\n"
                     "      вычисляет документ формул (UTF-8; \"-\" или без файла - стандартный ввод),\n"
                     "      как страница калькулятора, и печатает документ с результатами;\n"
                     "      --result печатает только итоговый результат, --vars добавляет строки\n"
                     "      ИМЯ = ЗНАЧЕНИЕ для всех переменных; --fns - библиотека функций\n"
                     "      пользователя (z_calc.fns). Ошибка - в поток ошибок, код 1.\n"
                     "  zcalc set [параметры eval] ФАЙЛ.zcf [--export-vars ФАЙЛ|-]\n"
                     "      вычисляет набор формул, как eval; --export-vars - объявления переменных в файл.\n"
                     "  zcalc dict КЛЮЧ...\n"
                     "      печатает тексты словаря по ключам.\n"
                     "  zcalc convert [--pack ФАЙЛ] ЗНАЧЕНИЕ ЕДИНИЦА | zcalc convert --list\n"
                     "      переводит значение во все единицы той же величины; --list - весь каталог.\n"
                     "  zcalc pack list ПАКЕТ | pack extract ПАКЕТ ИМЯ | pack build ПАКЕТ ФАЙЛ...\n"
                     "      содержимое пакета ресурсов, извлечение ресурса, сборка нового пакета.\n"
                     "  zcalc dump opt|ztsf|table|fns ФАЙЛ\n"
                     "      содержимое файла настроек, тегированного потока, типизированной таблицы\n"
                     "      или библиотеки функций пользователя.\n"
                     "  zcalc run ИНСТРУМЕНТ [ИМЯ=ЗНАЧЕНИЕ | ИМЯ=@ФАЙЛ | press=КНОПКА]...\n"
                     "      страница программы без окна: вводит значения и печатает все поля страницы.\n"
                     "  zcalc molweight ФОРМУЛА\n"
                     "      молекулярная масса вещества (то же, что run molweight edEnterF=ФОРМУЛА).\n";

} // namespace

// Exit codes: 0 for help, whatever the chosen Run function returns, 2 for no arguments or an
// EUsage error, and 1 for any other EZeltaError or std::exception that reaches this function.
int main(int argc, char** argv) {
    using namespace zc;
    using namespace zc::cli;
    // argv[0] is the program path, so the vector holds only the user's words, the command first.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        Err(Ru(kUsage));
        return 2;
    }
    // A copy, not a reference: the erase that follows shifts the vector, so a reference to args[0]
    // would then see the next argument. Each Run function receives only the words after the
    // command.
    const std::string cmd = args[0];
    args.erase(args.begin());
    try {
        // Runs inside the try and before dispatch, so every command, help included, can look up
        // dictionary texts, and an exception while loading is reported by the handlers below.
        LoadBuiltInDictionary();
        if (cmd == "eval") return RunEval(args);
        if (cmd == "set") return RunSet(args);
        if (cmd == "dict") return RunDict(args);
        if (cmd == "pack") return RunPack(args);
        if (cmd == "dump") return RunDump(args);
        if (cmd == "convert") return RunConvert(args);
        if (cmd == "run") return RunRun(args);
        if (cmd == "molweight") return RunMolWeight(args);
        if (cmd == "help" || cmd == "--help" || cmd == "-h") {
            Out(Ru(kUsage));
            return 0;
        }
        // Commands are matched exactly, letter case included. The user's word is passed through
        // Utf8To1251 before it is joined to the message text.
        throw EUsage(Ru("неизвестная команда: ") + Utf8To1251(cmd));
    } catch (const EUsage& e) {
        Err("zcalc: " + std::string(e.what()) + "\n");
        Err(Ru(kUsage));
        return 2;
    } catch (const EZeltaError& e) {
        Err("zcalc: " + std::string(e.what()) + "\n");
        return 1;
    } catch (const std::exception& e) {
        Err("zcalc: " + ExceptionText(e) + "\n");
        return 1;
    }
}
