#pragma once
// The pipeline tab "Расчеты на прочность по РД 39-132-94": the wall of a steel pipe for an internal
// pressure, or the pressure a wall can carry. One of "Давление" (fis_2_4) and "Стенка" (fis_2_5) is the
// input and the other the result; entering the result makes it the input. The normative strengths
// come from the steel grades of "steel.dat" in the resource pack.
#include "app/PageModel.h"

#include <optional>
#include <string>
#include <vector>

namespace zc {

// The page's components, by the names the window, the options file and zcalc run know them by.
namespace strength {
inline constexpr char kMedium[] = "fis_m2";
inline constexpr char kPipe[] = "fis_k1";
inline constexpr char kGost[] = "fis_2_Gost";
inline constexpr char kGrade[] = "fis_2_Marka";
inline constexpr char kAlpha[] = "fis_2_Alpha";
inline constexpr char kR1[] = "fis_2_r1";
inline constexpr char kR2[] = "fis_2_r2";
inline constexpr char kDiameter[] = "fis_2_3";
inline constexpr char kPressure[] = "fis_2_4"; // the input or the result, with the wall
inline constexpr char kWall[] = "fis_2_5";
inline constexpr char kStatus[] = "lbFis2_Status"; // an entry out of its range
} // namespace strength

// The wall in mm that carries the internal pressure `value` kgf/cm² (pressureIn), or the pressure in
// kgf/cm² that the wall `value` mm carries, for a pipe of the outer diameter `diameter` mm with the
// normative tensile and yield strengths r1, r2 in MPa and the load factor `alpha`; `medium` and `pipe`
// are the items of the medium and pipe type lists. Nothing when the inputs allow no answer (an
// unknown medium or pipe type, a zero strength, a wall too thick for the formula); EMathError on a
// floating-point fault.
std::optional<double> PipeStrength(bool pressureIn, double value, double r1, double r2, double diameter,
                                   double alpha, int medium, int pipe);

class TZeltaPack;
class TZeltaCVSTable;

// One row of the steel table, each cell as text. An empty standard continues the standard above.
struct TMetalLine {
    std::string Gost;  // standard
    std::string Marka; // grade
    std::string R1;    // normative tensile strength, MPa
    std::string R2;    // normative yield strength, MPa
};
using TMetals = std::vector<TMetalLine>;

// The first four cells of every row, as text.
TMetals MetalsFromTable(const TZeltaCVSTable& table);
// "steel.dat" of the pack; nothing when the pack or the resource is missing or unreadable.
std::optional<TMetals> LoadMetals(const TZeltaPack& pack);
std::optional<TMetals> LoadMetals(const std::string& packPath);

class TPipeStrengthPage : public TPageModel {
public:
    // The steel grades of the pack beside the program.
    TPipeStrengthPage();
    // The given grades; none: the resource is missing (the page says so and its lists stay empty).
    explicit TPipeStrengthPage(std::optional<TMetals> metals);

    const TMetals& Metals() const { return metals_; }
    // "fis_2_4" or "fis_2_5": the edit the user types into; the other shows the result.
    const std::string& InputEdit() const { return input_; }

    void fis_2_GostChange();
    void fis_2_MarkaChange();
    // The change of the six edits; `sender` is the changed edit.
    void fis_2_r1Change(std::string_view sender);
    // The change of the medium or of the pipe type.
    void fis_m2Change();
    // Entering the pressure or the wall edit makes it the input.
    void fis_2_4Enter(std::string_view sender);
    void fis_2_SetInput(std::string_view edit);
    // `sender`: the changed edit, empty when none.
    void fis_2_Calculate(std::string_view sender);

    // After the stored indexes are applied, the grade list is rebuilt for the restored standard and the
    // restored grade gives the strengths.
    void ApplyOptions(const TZeltaCalcOptions& options) override;

    // Coefficient m by the medium's item, k1 by the pipe type's item.
    static constexpr double kMediumFactor[] = {0.6, 0.75, 0.9};
    static constexpr double kPipeFactor[] = {0.8, 0.85};

private:
    // The grades of the chosen standard into fis_2_Marka, the first selected; false when no standard
    // is shown.
    bool FillGrades();
    std::vector<const TMetalLine*> GradesOf(const std::string& standard) const;
    void ShowError();

    TMetals metals_;
    std::string input_;
};

} // namespace zc
