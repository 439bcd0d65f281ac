#include "pipeline/RaschetGidratov.h"

#include "common/CheckedMath.h"
#include "common/MultiLang.h"

#include <span>

namespace zc {
namespace {

struct TCurvePoint {
    double X, Y;
};

// Water content coefficients A and B by the absolute temperature, K: every 2 K up to 100 °C, then every
// 10 K.
struct TWaterRow {
    double T, A, B;
};
constexpr TWaterRow kWaterRows[] = {
    {233, 0.1451, 0.00347},
    {235, 0.178, 0.00402},
    {237, 0.2137, 0.00465},
    {239, 0.267, 0.00538},
    {241, 0.3235, 0.00623},
    {243, 0.393, 0.0071},
    {245, 0.4715, 0.00806},
    {247, 0.566, 0.00921},
    {249, 0.6775, 0.01043},
    {251, 0.809, 0.01168},
    {253, 0.96, 0.0134},
    {255, 1.144, 0.0151},
    {257, 1.35, 0.01705},
    {259, 1.59, 0.01927},
    {261, 1.868, 0.021155},
    {263, 2.188, 0.0229},
    {265, 2.55, 0.0271},
    {267, 2.99, 0.03035},
    {269, 3.48, 0.0338},
    {271, 4.03, 0.0377},
    {273, 4.67, 0.0418},
    {275, 5.4, 0.0464},
    {277, 6.225, 0.0525},
    {279, 7.15, 0.0571},
    {281, 8.2, 0.063},
    {283, 9.39, 0.0696},
    {285, 10.72, 0.0776},
    {287, 12.39, 0.0855},
    {289, 13.94, 0.093},
    {291, 15.75, 0.102},
    {293, 17.87, 0.112},
    {295, 20.15, 0.1227},
    {297, 22.8, 0.1343},
    {299, 25.5, 0.1453},
    {301, 28.7, 0.1595},
    {303, 32.3, 0.174},
    {305, 36.1, 0.1895},
    {307, 40.5, 0.207},
    {309, 45.2, 0.224},
    {311, 50.8, 0.242},
    {313, 56.25, 0.263},
    {315, 62.7, 0.286},
    {317, 69.25, 0.31},
    {319, 76.7, 0.335},
    {321, 85.29, 0.363},
    {323, 94.99, 0.391},
    {325, 103, 0.422},
    {327, 114, 0.454},
    {329, 126, 0.487},
    {331, 138, 0.521},
    {333, 152, 0.562},
    {335, 166.5, 0.599},
    {337, 183.3, 0.645},
    {339, 200.5, 0.691},
    {341, 219, 0.741},
    {343, 238.6, 0.783},
    {345, 260, 0.841},
    {347, 283, 0.902},
    {349, 306, 0.965},
    {351, 335, 1.023},
    {353, 363, 1.083},
    {355, 394, 1.148},
    {357, 427, 1.205},
    {359, 462, 1.25},
    {361, 501, 1.29},
    {363, 537.5, 1.327},
    {365, 582.5, 1.327},
    {367, 624, 1.405},
    {369, 672, 1.445},
    {371, 725, 1.487},
    {373, 776, 1.53},
    // From 110 °C on, Bukacek's correlation every 10 K; above the last row it holds.
    {383, 1093, 2.62},
    {393, 1518, 3.406},
    {403, 2065, 4.369},
    {413, 2762, 5.536},
    {423, 3638, 6.938},
};

// Density correction against the relative density, one curve per absolute temperature.
constexpr TCurvePoint kCRo283[] = {{1.0, 1.0}, {1.2, 0.995}, {1.4, 0.985}, {1.6, 0.96}, {1.8, 0.93}};
constexpr TCurvePoint kCRo303[] = {{1.0, 0.99}, {1.2, 0.98}, {1.4, 0.97}, {1.6, 0.945}, {1.8, 0.9}};
constexpr TCurvePoint kCRo333[] = {{1.12, 0.975}, {1.2, 0.97}, {1.4, 0.95}, {1.6, 0.925}, {1.8, 0.875}};
constexpr TCurvePoint kCRo363[] = {{1.12, 0.955}, {1.2, 0.95}, {1.4, 0.93}, {1.6, 0.89}, {1.8, 0.83}};
constexpr TCurvePoint kCRo393[] = {{1.12, 0.94}, {1.2, 0.935}, {1.4, 0.9}, {1.6, 0.85}, {1.8, 0.78}};
constexpr TCurvePoint kCRo423[] = {{0.64, 0.99}, {0.8, 0.975}, {1.0, 0.95}, {1.2, 0.92},
                                   {1.4, 0.88},  {1.6, 0.82},  {1.8, 0.73}};

// Hydrate formation temperature, °C, against the pressure in kgf/cm², one curve per relative density.
constexpr TCurvePoint kHydrate06[] = {{-15, 2}, {0, 3.5}, {40, 17.5}, {220, 25}};
constexpr TCurvePoint kHydrate07[] = {{-15, 2.5}, {0, 4.1}, {60, 18}, {240, 25}};
constexpr TCurvePoint kHydrate08[] = {{-15, 3}, {0, 5}, {50, 17.5}, {250, 25}};
constexpr TCurvePoint kHydrate09[] = {{-15, 3.75}, {0, 7}, {70, 17.5}, {300, 25}};
// The middle of the curve for relative density 1.0 is Motiee's fit (1991) of the gas-gravity hydrate
// chart; its ends are those of the family.
constexpr TCurvePoint kHydrate10[] = {{-15, 6},    {10, 7.9},   {20, 12.4},  {50, 17.4},
                                      {100, 20.7}, {150, 22.3}, {200, 23.3}, {350, 25}};

// A family of curves, each drawn for one value (its node) of a second variable.
struct TNodeCurve {
    double Node;
    std::span<const TCurvePoint> Points;
};
constexpr TNodeCurve kDensityCorrection[] = {{283, kCRo283}, {303, kCRo303}, {333, kCRo333},
                                             {363, kCRo363}, {393, kCRo393}, {423, kCRo423}};
constexpr TNodeCurve kHydrateTemperature[] = {
    {0.6, kHydrate06}, {0.7, kHydrate07}, {0.8, kHydrate08}, {0.9, kHydrate09}, {1.0, kHydrate10}};

// Inhibitor concentration, % by weight, against the temperature depression, °C.
constexpr TCurvePoint kMethanol[] = {{0, 0}, {5, 15}, {10, 22}, {15, 27}, {20, 31}, {30, 38}, {50, 50}};
constexpr TCurvePoint kEthyleneGlycol[] = {{0, 0},   {5, 15},  {10, 27}, {15, 37},
                                           {20, 44}, {30, 55}, {50, 68}, {60, 73}};
constexpr TCurvePoint kDiethyleneGlycol[] = {{0, 0},   {5, 20},  {10, 32}, {15, 42},
                                             {20, 50}, {30, 60}, {50, 73}, {60, 78}};

// A step of the computation, kept as the double it is in the record; an overflow or an invalid
// operation is an error rather than an infinity or NaN.
double Step(double value, const char* what) {
    return static_cast<double>(CheckFinite(value, what));
}

// The curve at x: linear within the first segment that holds x, the first or the last segment
// continued beyond the ends. The record is computed in double precision throughout, every operation
// in the order of its formula, so a value on a rounding boundary of the shown digits comes out as the
// formula gives it in doubles.
double ReadCurve(std::span<const TCurvePoint> points, double x) {
    std::size_t i = 0;
    if (x > points.back().X)
        i = points.size() - 2;
    else if (!(x < points.front().X))
        while (i + 2 < points.size() && !(points[i].X <= x && x <= points[i + 1].X)) ++i;
    const TCurvePoint& a = points[i];
    const TCurvePoint& b = points[i + 1];
    return Step((x - a.X) * (b.Y - a.Y) / (b.X - a.X) + a.Y, "L");
}

// The family at `node` and x: below the first node the first curve, at or above the last node the
// last curve, otherwise the two curves around the node weighted linearly.
double ReadFamily(std::span<const TNodeCurve> family, double node, double x) {
    if (node < family.front().Node) return ReadCurve(family.front().Points, x);
    if (node >= family.back().Node) return ReadCurve(family.back().Points, x);
    for (std::size_t i = 0; i + 1 < family.size(); ++i) {
        const TNodeCurve& lo = family[i];
        const TNodeCurve& hi = family[i + 1];
        if (lo.Node <= node && node < hi.Node) {
            const double c0 = ReadCurve(lo.Points, x);
            const double c1 = ReadCurve(hi.Points, x);
            return Step(c0 + (c1 - c0) * (node - lo.Node) / (hi.Node - lo.Node), "C");
        }
    }
    return Step(node, "C"); // only a NaN node gets here: an invalid operation
}

// A and B at the absolute temperature: the end rows outside the table, linear between its rows.
void WaterCoefficients(double t, double& a, double& b) {
    const std::span<const TWaterRow> rows(kWaterRows);
    if (t < rows.front().T) {
        a = rows.front().A;
        b = rows.front().B;
        return;
    }
    if (t >= rows.back().T) {
        a = rows.back().A;
        b = rows.back().B;
        return;
    }
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        if (rows[i].T <= t && t < rows[i + 1].T) {
            const double f = (t - rows[i].T) / (rows[i + 1].T - rows[i].T);
            a = rows[i].A + (rows[i + 1].A - rows[i].A) * f;
            b = rows[i].B + (rows[i + 1].B - rows[i].B) * f;
            return;
        }
}

double Concentration(std::span<const TCurvePoint> inhibitor, double depression) {
    return depression < 0 ? 0 : ReadCurve(inhibitor, depression);
}

} // namespace

double SaltCorrection(double saltMgL) {
    // The correction is made for grams per litre; the content is entered in milligrams per litre.
    return Step(1.015 - (saltMgL / 1000 / 40) * 0.1, "Cs");
}

void CalcGidratov(TzmRaschetGidratov& r) {
    if (r.P == 0) {
        r.ErrorText = TextByKey("dzsDavlenie_ne_dol");
        return;
    }
    r.ErrorText.clear();
    r.CS = SaltCorrection(r.S);
    r.CRo = ReadFamily(kDensityCorrection, r.T, r.dRo);
    WaterCoefficients(r.T, r.A, r.B);
    r.W = Step((r.A / 10.1 / r.P + r.B) * r.CRo * r.CS, "W");

    const double pressureKgf = Step(r.P / kKgfCm2ToMpa, "P");
    r.Th = ReadFamily(kHydrateTemperature, r.dRo, pressureKgf);
    const double depression = Step(r.Th - (r.T - kZeroCelsius), "dt");
    r.Methanol = Concentration(kMethanol, depression);
    r.EthyleneGlycol = Concentration(kEthyleneGlycol, depression);
    r.DiethyleneGlycol = Concentration(kDiethyleneGlycol, depression);
}

} // namespace zc
