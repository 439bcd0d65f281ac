/*
 * Finds the wall of a steel pipe for a pressure, or the pressure a wall carries, with the
 * normative strengths taken from a steel table. The constructor loads the table, or shows a
 * message when it is missing. It lists the table's standards and picks the first standard and its
 * first grade, which writes R1 and R2. input_ names which of the pressure and wall edits is typed
 * into. fis_2_SetInput switches it; fis_2_Calculate reads it to choose the formula direction and
 * writes the answer, or the error text, into the other edit. GradesOf groups rows under the
 * standard above them, and both FillGrades and fis_2_MarkaChange rely on that grouping.
 */
#include "pipeline/PipeStrengthPage.h"

#include "app/PageKeyFilters.h"
#include "common/CheckedMath.h"
#include "common/Errors.h"
#include "common/MultiLang.h"
#include "common/Numbers.h"
#include "common/Text1251.h"
#include "data/ZeltaCVSTable.h"
#include "data/ZeltaPack.h"

namespace zc {
namespace {

// Missing cells of a short row give empty text, so every TMetalLine gets four fields.
std::string CellAt(const TZeltaCVSLine& row, std::size_t column) {
    return column < row.Size() ? CellText(row.GetValue(column)) : std::string();
}

// Any name other than the pressure maps to the pressure, so the wall gives the pressure and the
// pressure gives the wall.
std::string OtherOf(std::string_view edit) {
    return edit == strength::kPressure ? strength::kWall : strength::kPressure;
}

} // namespace

std::optional<double> PipeStrength(bool pressureIn, double value, double r1Mpa, double r2Mpa, double diameter,
                                   double alpha, int medium, int pipe) {
    // A missing pipe type is as much an error as a missing medium.
    if (medium < 0 || medium > 2 || pipe < 0 || pipe > 1) return std::nullopt;
    // Strengths go from MPa to Pa. The diameter goes from mm to m, the pressure from kgf/cm² to Pa
    // (×100000) and the wall from mm to m. Whichever of pressure and wall is not the input is 0.
    const double r1 = r1Mpa * 1e6;
    const double r2 = r2Mpa * 1e6;
    const double m = TPipeStrengthPage::kMediumFactor[medium];
    const double k1 = TPipeStrengthPage::kPipeFactor[pipe];
    if (m * r1 == 0) return std::nullopt;
    const double ratio = ToDoubleChecked(CheckedDiv(r2, m * r1, "/"), "/");
    const double d = diameter / 1000;
    const double p = pressureIn ? value * 100000 : 0;
    const double wall = pressureIn ? 0 : value / 1000;
    const double r = k1 * m * r1; // design resistance
    double den = 0, num = 0;
    // The ratio r2/(m·r1) chooses the formula pair. Example: 50 kgf/cm², R1 500, R2 350 MPa, D 530
    // mm, alpha 1, medium 0 (m 0.6), pipe 0 (k1 0.8). The ratio is 350/300 ≈ 1.17, r = 240e6 Pa,
    // den = 2·(6e6 + 240e6) = 492e6, num = 1.2·5e6·0.53 = 3.18e6, so the wall is 0.006463 m, shown
    // as 6.4634 mm.
    if (ratio >= 0.75) {
        if (pressureIn) {
            den = 2 * (1.2 * p + r);
            num = 1.2 * p * alpha * d;
        } else {
            // From the wall, the denominator reaches 0 once the wall is half of alpha times the
            // diameter.
            den = 1.2 * alpha * d - 2 * 1.2 * wall;
            num = 2 * wall * r;
        }
    } else {
        if (pressureIn) {
            den = 0.9 * r2 + 1.2 * p;
            num = 1.2 * p * alpha * d / 2;
        } else {
            den = 1.2 * alpha * d - 2 * 1.2 * wall;
            num = 1.8 * wall * r2;
        }
    }
    // Below zero the wall is thicker than the formula allows: no pressure (or wall) follows from it.
    if (den <= 0) return std::nullopt;
    const double result = ToDoubleChecked(CheckedDiv(num, den, "/"), "/");
    // Converts the wall from m back to mm, or the pressure from Pa back to kgf/cm².
    return ToDoubleChecked(pressureIn ? result * 1000.0 : result / 100000, "result");
}

TMetals MetalsFromTable(const TZeltaCVSTable& table) {
    TMetals metals;
    for (int r = 0; r < table.Count(); ++r) {
        const TZeltaCVSLine& row = table.Lines(r);
        // Every row gives one line, empty rows included, so the table's order, and with it its
        // grouping, is kept.
        metals.push_back({CellAt(row, 0), CellAt(row, 1), CellAt(row, 2), CellAt(row, 3)});
    }
    return metals;
}

std::optional<TMetals> LoadMetals(const TZeltaPack& pack) {
    // A missing resource gives nothing; a present one gives a list, possibly empty.
    const std::optional<std::string> bytes = pack.OpenRes("steel.dat");
    if (!bytes) return std::nullopt;
    TZeltaCVSTable table;
    table.LoadFromBytes(*bytes); // a table cut short keeps its whole rows
    return MetalsFromTable(table);
}

std::optional<TMetals> LoadMetals(const std::string& packPath) {
    try {
        // An EZeltaError while opening the pack or reading the table means no table.
        return LoadMetals(TZeltaPack(packPath));
    } catch (const EZeltaError&) {
        return std::nullopt; // not a pack at all: no steel table either
    }
}

// Delegates with the grades of the default pack, or nothing when they cannot be loaded.
TPipeStrengthPage::TPipeStrengthPage() : TPipeStrengthPage(LoadMetals(DefaultPackPath())) {}

TPipeStrengthPage::TPipeStrengthPage(std::optional<TMetals> metals) {
    TPageComponent& medium = Add("fis_m2", TComponentKind::List, TComponentRole::Input);
    medium.Label = Ru("Транспортируемая среда");
    medium.Items = {Ru("Токсичные, горючие, взрывоопасные и сжиженные газы"),
                    Ru("Инертные или токсичные газы, взрывоопасные и горючие жидкости"),
                    Ru("Инертные жидкости")};
    TPageComponent& pipe = Add("fis_k1", TComponentKind::List, TComponentRole::Input);
    pipe.Label = Ru("Материал труб");
    pipe.Items = {
        Ru("Бесшовные трубы и сварные трубы низколегированной ненормализованной стали"),
        Ru("Сварные трубы из углеродистой и сварные трубы нормализованной низколегированной стали")};
    // Both lists start at their first item, so PipeStrength gets index 0 for both at start.
    for (TPageComponent* list : {&medium, &pipe}) {
        list->ItemIndex = 0;
        list->Persistent = true;
        list->OnChange = [this] { fis_m2Change(); };
    }
    TPageComponent& gost = Add("fis_2_Gost", TComponentKind::List, TComponentRole::Input);
    gost.Label = Ru("ГОСТ");
    gost.Persistent = true;
    gost.OnChange = [this] { fis_2_GostChange(); };
    TPageComponent& marka = Add("fis_2_Marka", TComponentKind::List, TComponentRole::Input);
    marka.Label = Ru("Марка");
    marka.Persistent = true;
    marka.OnChange = [this] { fis_2_MarkaChange(); };

    struct TEdit {
        const char* Name;
        const char* Label;
        const char* Symbol;
        const char* Unit;
    };
    const TEdit edits[] = {
        {strength::kAlpha, "Коэф. несущей способности", "", ""},
        {strength::kR1, "нормативное", "R1", "МПа"},
        {strength::kR2, "нормативное", "R2", "МПа"},
        {strength::kDiameter, "Диаметр", "", "мм"},
        {strength::kPressure, "Давление", "", "кг/см#u2#"},
        {strength::kWall, "Стенка", "", "мм"},
    };
    for (const TEdit& e : edits) {
        const std::string sender = e.Name;
        // Each edit's change carries its own name, so fis_2_Calculate can tell a write into the
        // result edit from a typed input.
        TPageComponent& c =
            AddInput(e.Name, e.Label, e.Symbol, e.Unit, [this, sender] { fis_2_r1Change(sender); });
        c.Text = "0";
        c.Typing = fis_2_r1KeyPress;
        // Strengths, the pressure and the wall below 0 mean nothing.
        if (sender != strength::kAlpha && sender != strength::kDiameter) c.Range = AtLeast(0);
    }
    AddStatus(strength::kStatus).ErrorFont = true;
    for (const char* name : {"fis_2_4", "fis_2_5"}) {
        const std::string sender = name;
        Get(name).OnEnter = [this, sender] { fis_2_4Enter(sender); };
    }
    // The wall first, then the pressure: the pressure is the input at start.
    fis_2_SetInput("fis_2_5");
    fis_2_SetInput("fis_2_4");

    // Without a table the standard and grade lists stay empty and R1 and R2 keep 0. The first
    // calculation then gets m·r1 = 0 and shows the error.
    if (!metals) {
        ShowMessage(TextByKey("dzcalc123"));
        fis_2_Calculate({});
        return;
    }
    metals_ = std::move(*metals);
    std::vector<std::string> standards;
    for (const TMetalLine& line : metals_)
        if (!line.Gost.empty()) standards.push_back(line.Gost);
    SetItems("fis_2_Gost", std::move(standards));
    SetItemIndex("fis_2_Gost", 0);
    // Fills the first standard's grades and writes its first grade's strengths before the first
    // calculation.
    fis_2_GostChange();
    fis_2_Calculate({});
}

bool TPipeStrengthPage::FillGrades() {
    // Cleared first, so an empty standard leaves none of the previous standard's grades.
    SetItems("fis_2_Marka", {});
    const std::string standard = ShownText("fis_2_Gost");
    if (standard.empty()) return false;
    std::vector<std::string> grades;
    for (const TMetalLine* line : GradesOf(standard)) grades.push_back(line->Marka);
    const bool any = !grades.empty();
    SetItems("fis_2_Marka", std::move(grades));
    if (any) SetItemIndex("fis_2_Marka", 0);
    // Returns true even when the standard has no grades. The caller then still runs the grade
    // change, which finds no match and leaves R1 and R2 as they were.
    return true;
}

void TPipeStrengthPage::fis_2_GostChange() {
    if (FillGrades()) fis_2_MarkaChange();
}

void TPipeStrengthPage::fis_2_MarkaChange() {
    const std::string standard = ShownText("fis_2_Gost");
    const std::string grade = ShownText("fis_2_Marka");
    // If a grade name repeats within the group, the last matching row's strengths stay.
    for (const TMetalLine* line : GradesOf(standard))
        if (line->Marka == grade) {
            SetText("fis_2_r1", line->R1);
            SetText("fis_2_r2", line->R2);
        }
}

std::vector<const TMetalLine*> TPipeStrengthPage::GradesOf(const std::string& standard) const {
    // A standard's grades run from its own line to the next line that names a standard.
    std::vector<const TMetalLine*> lines;
    // Example: with rows (A, g1), (empty, g2), (B, g3), (empty, g4), standard A gives g1 and g2. A
    // standard that appears again further down adds that group too.
    bool inGroup = false;
    for (const TMetalLine& line : metals_) {
        if (line.Gost == standard)
            inGroup = true;
        else if (!line.Gost.empty())
            inGroup = false;
        if (inGroup) lines.push_back(&line);
    }
    return lines;
}

void TPipeStrengthPage::fis_2_r1Change(std::string_view sender) {
    fis_2_Calculate(sender);
}

void TPipeStrengthPage::fis_m2Change() {
    fis_2_Calculate({});
}

void TPipeStrengthPage::fis_2_4Enter(std::string_view sender) {
    fis_2_SetInput(sender);
}

void TPipeStrengthPage::fis_2_SetInput(std::string_view edit) {
    // Any other name is ignored, so input_ is always one of the two edits or empty.
    if (edit != "fis_2_4" && edit != "fis_2_5") return;
    input_ = std::string(edit);
    const std::string other = OtherOf(edit);
    SetTabStop(input_, true);
    SetTabStop(other, false);
    SetInvalid(other, false); // the result's tint, whatever its last check said
    SetErrorFont(input_, false);
    // An edit that showed the error as a result starts from 0 when it becomes the input.
    if (Text(input_) == TextByKey("dzcalc121")) SetText(input_, "0");
}

void TPipeStrengthPage::ShowError() {
    // Only the result edit shows the error; the input keeps what was typed.
    const std::string result = OtherOf(input_);
    SetText(result, TextByKey("dzcalc121"));
    SetErrorFont(result, true);
}

void TPipeStrengthPage::fis_2_Calculate(std::string_view sender) {
    // Writing the result raises its change too: that is not the user's.
    if ((sender == "fis_2_4" || sender == "fis_2_5") && sender != input_) return;
    // Nothing is computed before an input has been chosen.
    if (input_.empty()) return;
    // Only the input of the pressure and wall pair is checked: the result may hold "ошибка" from the
    // last run, which must not keep the page in error.
    const bool numbers = CheckEdits({"fis_2_r1", "fis_2_r2", "fis_2_3", input_, "fis_2_Alpha"});
    // The range message is refreshed on every run, even when a non-number stops it below.
    SetText(strength::kStatus, RangeError({"fis_2_r1", "fis_2_r2", "fis_2_3", input_, "fis_2_Alpha"}));
    if (!numbers) {
        ShowError();
        return;
    }
    try {
        const bool pressureIn = input_ == strength::kPressure;
        const std::optional<double> value = PipeStrength(
            pressureIn, EditNumber(Text(input_)), EditNumber(Text(strength::kR1)),
            EditNumber(Text(strength::kR2)), EditNumber(Text(strength::kDiameter)),
            EditNumber(Text(strength::kAlpha)), ItemIndex(strength::kMedium), ItemIndex(strength::kPipe));
        if (!value) {
            ShowError();
            return;
        }
        const std::string result = OtherOf(input_);
        SetText(result, FmtFixed4(*value));
        SetErrorFont(result, false);
    } catch (const EZeltaError&) {
        ShowError();
    }
}

void TPipeStrengthPage::ApplyOptions(const TZeltaCalcOptions& options) {
    TPageModel::ApplyOptions(options);
    // The pressure is the input again; an "ошибка" it showed as a result when saved becomes 0.
    fis_2_SetInput(input_);
    if (FillGrades()) {
        // The stored grade index is used only after the list is rebuilt, and only if it parses and
        // lies within the new list. Otherwise the selection FillGrades made stays.
        const TZeltaCalcOption* stored = options.Find("fis_2_Marka");
        int index = 0;
        if (stored && TryStrToInt(stored->Value, index) && index >= 0 &&
            index < static_cast<int>(Component("fis_2_Marka").Items.size()))
            SetItemIndex("fis_2_Marka", index);
        // Writes R1 and R2 from the restored grade.
        fis_2_MarkaChange();
    }
    // The medium and the pipe type came back without their change.
    fis_2_Calculate({});
}

} // namespace zc
