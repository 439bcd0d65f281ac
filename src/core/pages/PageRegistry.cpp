/*
 * Holds the program's fixed lists of tabs and pages, answers lookups over them, and builds the
 * page models. kTabs and kPages are static tables whose order is the window's order. The Find
 * functions and PagesOfTab scan them linearly and hand out pointers into them that stay valid for
 * the whole run. TPageSet walks kPages once and calls each entry's factory with the shared
 * context. It keeps each model beside a pointer to its entry, so Model, ApplyOptions and
 * SaveOptions all follow the kPages order.
 */
#include "pages/PageRegistry.h"

#include "chem/MolWeightPage.h"
#include "common/Errors.h"
#include "common/Text1251.h"
#include "corrosion/CouponsPage.h"
#include "corrosion/DeWaardPage.h"
#include "corrosion/Gost9514Page.h"
#include "corrosion/HenryPage.h"
#include "corrosion/MaxDepthPage.h"
#include "data/ZeltaPack.h"
#include "math/PolynomPage.h"
#include "pipeline/BatchPumpingPage.h"
#include "pipeline/GasHydratesPage.h"
#include "pipeline/HeatTransferPage.h"
#include "pipeline/PipeStrengthPage.h"
#include "units/MagnitudePage.h"
#include "water/SamplesPage.h"
#include "water/ScalingPage.h"
#include "water/WaterModelPage.h"

namespace zc {
namespace {

// The factory for a page whose model needs nothing from the context: the model is
// default-constructed and the context is ignored.
template <typename TPage> std::unique_ptr<TPageModel> Make(const TPageContext&) {
    return std::make_unique<TPage>();
}

// The unit page's factory: the magnitude catalogue is read from the default pack before the page
// exists, since the page takes it at construction.
std::unique_ptr<TPageModel> MakeUnits(const TPageContext& context) {
    TMagnitudeList catalogue;
    std::string problem;
    // LoadFromPack can report a problem through the string without throwing; a throw is caught
    // here instead, so the page is still made.
    try {
        catalogue.LoadFromPack(DefaultPackPath(), &problem);
    } catch (const std::exception& e) {
        // A pack that is no pack: the page goes on without the catalogue.
        catalogue = TMagnitudeList();
        // The exception's text takes the place of any problem LoadFromPack had already written.
        problem = ExceptionText(e);
    }
    auto page = std::make_unique<TMagnitudePage>(std::move(catalogue), context.Options);
    // The page is built first so that, when the context has no ReportError, the problem can go
    // into the page's own messages; with a ReportError, the page itself shows nothing of it.
    if (!problem.empty()) {
        if (context.ReportError)
            context.ReportError(problem);
        else
            page->ShowMessage(problem);
    }
    return page;
}

// Each tab by object name and caption. A non-empty third field names the page control inside the
// tab and makes it nested, so four tabs here are pages themselves and five hold several.
const std::vector<TTabInfo> kTabs = {
    {"taCalc", "Калькулятор", ""},         {"TabSheet4", "Переводы единиц", ""},
    {"tsChimical", "Химия", "pcChimical"}, {"taMendel", "т. Менделеева", ""},
    {"tsMath", "Математика", "pcMath"},    {"TabSheet10", "Коррозия", "pcCorrosion"},
    {"TabSheet11", "Соли", "pcSalts"},     {"TabSheet16", "Расчеты для трубопроводов", "pcPipeline"},
    {"tsAuthors", "О программе", ""},
};

// clang-format off
const std::vector<TPageInfo> kPages = {
    {"taCalc", "taCalc", "Калькулятор", 5059, "", "", "", nullptr},
    {"TabSheet4", "TabSheet4", "Переводы единиц", 5060, "", "", "", MakeUnits},
    {"tsChimical", "tsSubstance", "Свойства вещества", 5101, "molweight",
     "молекулярный вес (страница \"Химия\", \"Свойства вещества\")", "", Make<TMolWeightPage>},
    {"taMendel", "taMendel", "т. Менделеева", 5102, "", "", "", nullptr},
    {"tsMath", "tsPolinom", "Аппроксимация", 5103, "approx",
     "аппроксимация точек шестью моделями (страница \"Математика\")",
     "таблица точек: StringGrid1=@ФАЙЛ (строка файла - X;Y), затем press=ApprBtn;\n"
     "продолжение: edData1 (шаг), edData2 (предел), press=btnExtr", Make<TPolynomPage>},
    {"TabSheet10", "TabSheet9", "Обработка результатов контроля коррозии по ГОСТ 9.514-99", 5013, "gost9514",
     "обработка результатов контроля коррозии по ГОСТ 9.514-99 (\"Коррозия\")",
     "режим: press=mat_1_mode1 (средняя скорость) или press=mat_1_mode2 (ингибитор);\n"
     "результаты измерений: mat_1_Memo=@ФАЙЛ (по одному в строке), затем press=mat_1_Start",
     Make<TGost9514Page>},
    {"TabSheet10", "TabSheet8", "Расчет скорости  коррозии по де-Ваарду-Мильямсу (с учетом потока)", 5014,
     "dewaard", "скорость углекислотной коррозии по де-Ваарду-Мильямсу", "", Make<TDeWaardPage>},
    {"TabSheet10", "TabSheet7", "Пересчеты концентраций агрессивных газов по закону Генри", 5006, "henry",
     "концентрации H2S, CO2 и O2 в газе и в воде по закону Генри (\"Коррозия\")",
     "направление: rgHim_5=0 - из газа в воду, rgHim_5=1 - из воды в газ;\n"
     "пересчет после каждого введенного значения, кнопки нет", Make<THenryPage>},
    {"TabSheet10", "tsMGR", "Оценка МГР", 5016, "maxdepth",
     "максимальная глубина коррозионного разрушения по замерам толщины (\"Коррозия\")",
     "таблица замеров: emd=@ФАЙЛ (строка файла - место по часам;толщина;N1;N2;...),\n"
     "даты edData4, edData5 - ДД.ММ.ГГГГ, затем press=Button1; save=ФАЙЛ сохраняет таблицу", Make<TMGRFrame>},
    {"TabSheet10", "tsCorrView", "Расчет скорости коррозии по образцам", 5017, "coupons",
     "скорость коррозии по образцам-свидетелям (\"Коррозия\")",
     "таблица образцов: cv_table=@ФАЙЛ (строка файла - начальная;конечная масса, г),\n"
     "даты cbDateSet, cbDateSn - ДД.ММ.ГГГГ, затем press=bGrCalc", Make<TCorrViewPage>},
    {"TabSheet11", "TabSheet1", "Солевой состав и модель воды", 5051, "water",
     "солевой состав, модель воды и тип воды по Сулину (\"Соли\")",
     "ион задается в мг/л (sv_..._1) или в мг-экв/л (sv_..._2): введенное пересчитывает другое;\n"
     "пересчет после каждого значения, кнопки нет; ИМЯ= очищает поле;\n"
     "report=ФАЙЛ - отчет по шаблону vd.rtf из z_calc.dat (кнопка \"Экспорт в Word\")",
     Make<TWaterModelPage>},
    {"TabSheet11", "tsCarbonati", "Карбонаты по РД 39-0148070-026 ВНИИ-86 и сульфаты по Оддо-Томсону", 5052,
     "scaling", "выпадение карбонатов по РД 39-0148070-026 и сульфатов по Оддо-Томсону (\"Соли\")",
     "пересчет после каждого введенного значения, когда числа заданы во всех 15 полях;\n"
     "пустое значение (ИМЯ=) очищает поле", Make<TCarbonatiPage>},
    {"TabSheet11", "TabSheet6", "Сравнительный расчет", 5053, "samples",
     "показатели выпадения карбонатов по таблице проб воды (\"Соли\")",
     "таблица проб: DBGridEh1=@ФАЙЛ (CSV в UTF-8: строка заголовка, затем пробы, поля через \";\");\n"
     "xls=ФАЙЛ сохраняет таблицу в файл Excel 97-2003",
     Make<TSolCsvPage>},
    {"TabSheet16", "TabSheet17", "Расчеты коэффициента теплопередачи", 5116, "heat",
     "коэффициент теплопередачи (\"Расчеты для трубопроводов\")", "", Make<THeatTransferPage>},
    {"TabSheet16", "TabSheet18", "Расчет выпадения воды и гидратов в газопроводе", 5116, "hydrates",
     "выпадение воды и гидратов в газопроводе",
     "плотность edGaz1_Ro и относительная плотность edGaz1_dRo - одна величина:\n"
     "введенная пересчитывает другую; пересчет после каждого значения, кнопки нет",
     Make<TGasHydratesPage>},
    {"TabSheet16", "TabSheet2", "Расчеты на прочность по РД 39-132-94", 5116, "strength",
     "расчет на прочность по РД 39-132-94",
     "поле давления (fis_2_4) или стенки (fis_2_5), введенное последним, -\n"
     "исходное, другое - результат; марки сталей из z_calc.dat", Make<TPipeStrengthPage>},
    {"TabSheet16", "TabSheet3", "Последовательная перекачка нефтепродуктов", 5116, "batch",
     "последовательная перекачка нефтепродуктов", "", Make<TBatchPumpingPage>},
};
// clang-format on

} // namespace

// Returns the static table itself, in window order, by reference.
const std::vector<TTabInfo>& TabList() {
    return kTabs;
}

// Each entry names its tab (a Name in kTabs) and its own object name, which equals the tab's name
// for a tab that is its own page. Entries are grouped by tab in the order their tabs appear, and
// an entry with a null Make gets no model in TPageSet.
const std::vector<TPageInfo>& PageList() {
    return kPages;
}

const TTabInfo* FindTab(std::string_view name) {
    for (const TTabInfo& tab : kTabs)
        if (tab.Name == name) return &tab;
    return nullptr;
}

// Returns the first entry with that object name; a nested tab's name such as TabSheet10 finds no
// page, since its pages carry names of their own.
const TPageInfo* FindPage(std::string_view name) {
    for (const TPageInfo& page : kPages)
        if (page.Name == name) return &page;
    return nullptr;
}

const TPageInfo* FindTool(std::string_view tool) {
    // Several pages have an empty Tool, so without this guard an empty name would match the first
    // of them, the calculator page, as if it were a tool.
    if (tool.empty()) return nullptr;
    for (const TPageInfo& page : kPages)
        if (page.Tool == tool) return &page;
    return nullptr;
}

// Keeps kPages order: TabSheet10 gives its five pages from TabSheet9 to tsCorrView, taCalc gives
// its one page, and tsAuthors or an unknown name gives an empty vector.
std::vector<const TPageInfo*> PagesOfTab(std::string_view tab) {
    std::vector<const TPageInfo*> pages;
    for (const TPageInfo& page : kPages)
        if (page.Tab == tab) pages.push_back(&page);
    return pages;
}

// Pages without a factory are left out, so models_ can be shorter than kPages; each factory runs
// once here, in kPages order, so MakeUnits reports its problem while the set is still being built.
TPageSet::TPageSet(const TPageContext& context) {
    for (const TPageInfo& page : kPages)
        if (page.Make) models_.emplace_back(&page, page.Make(context));
}

// Linear search over the models that were made; a page with no factory and an unknown name both
// give nullptr, which Get turns into an EZeltaError.
TPageModel* TPageSet::Model(std::string_view page) const {
    for (const auto& [info, model] : models_)
        if (info->Name == page) return model.get();
    return nullptr;
}

// Hands the same options to every model, in kPages order; pages without a model are not reached.
void TPageSet::ApplyOptions(const TZeltaCalcOptions& options) {
    for (const auto& entry : models_) entry.second->ApplyOptions(options);
}

void TPageSet::SaveOptions(TZeltaCalcOptions& options) const {
    for (const auto& entry : models_) entry.second->SaveOptions(options);
}

// Being [[noreturn]], this lets Get go on to dereference the model after its null check with no
// return path in between.
void TPageSet::ThrowNoPage(std::string_view page) {
    throw EZeltaError(Ru("нет страницы ") + std::string(page));
}

} // namespace zc
