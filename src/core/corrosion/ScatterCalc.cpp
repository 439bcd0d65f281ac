#include "corrosion/ScatterCalc.h"

#include "common/CheckedMath.h"
#include "common/MultiLang.h"

#include <cmath>
#include <iterator>

namespace zc {
namespace {

struct TStudentRow {
    int Degrees;
    double T;
};

constexpr TStudentRow kStudent[] = {
    {1, 6.314}, {2, 2.92},  {3, 2.353},  {4, 2.132}, {5, 2.015},  {6, 1.943}, {7, 1.895},
    {8, 1.86},  {9, 1.833}, {10, 1.812}, {11, 1.8},  {12, 1.78},  {13, 1.77}, {14, 1.76},
    {15, 1.75}, {16, 1.75}, {17, 1.74},  {18, 1.73}, {19, 1.73},  {20, 1.73}, {21, 1.72},
    {22, 1.72}, {23, 1.71}, {24, 1.71},  {25, 1.71}, {26, 1.71},  {27, 1.71}, {28, 1.7},
    {29, 1.7},  {30, 1.7},  {40, 1.68},  {60, 1.67}, {120, 1.66},
};

// From this many values on, the normal quantile stands for Student's coefficient.
constexpr int kLargeSeries = 30;
constexpr double kNormalT = 1.64;

} // namespace

double StudentT(int degrees) {
    if (degrees < kStudent[0].Degrees) throw EInvalidDegree(TextByKey("dzsNevernii_parame"));
    const std::size_t rows = std::size(kStudent);
    if (degrees > kStudent[rows - 1].Degrees) return kNormalT;
    for (std::size_t i = 0; i < rows; ++i) {
        if (kStudent[i].Degrees == degrees) return kStudent[i].T;
        if (kStudent[i].Degrees > degrees) {
            const TStudentRow& lo = kStudent[i - 1];
            const TStudentRow& hi = kStudent[i];
            return lo.T + (hi.T - lo.T) * (degrees - lo.Degrees) / (hi.Degrees - lo.Degrees);
        }
    }
    return kNormalT; // not reached: the last row ends the search
}

void TScatterCalc::Add(double value) {
    values_.push_back(value);
    current_ = false;
}

void TScatterCalc::Clear() {
    values_.clear();
    current_ = false;
}

double TScatterCalc::Mean() {
    Compute();
    return mean_;
}

double TScatterCalc::Max() {
    Compute();
    return max_;
}

double TScatterCalc::HalfWidth() {
    Compute();
    return halfWidth_;
}

void TScatterCalc::Compute() {
    if (current_) return;
    const int n = Count();
    if (n < 2) throw ENotEnoughMeas(TextByKey("dzsSlishkom_malo_z"));
    // In doubles, as the statistics are defined; a sum that overflows is a fault.
    double sum = 0;
    // The largest rate is never below 0: it starts there.
    double max = 0;
    for (double v : values_) {
        sum = ToDoubleChecked(sum + v, "sum");
        if (v > max) max = v;
    }
    const double mean = sum / n;
    double squares = 0;
    for (double v : values_) {
        const double d = ToDoubleChecked(v - mean, "v - mean");
        squares = ToDoubleChecked(squares + d * d, "sum of squares");
    }
    const double s = std::sqrt(squares / (n - 1));
    // Student's t by the degrees of freedom n − 1; a large series takes the normal quantile.
    const double t = n < kLargeSeries ? StudentT(n - 1) : kNormalT;
    halfWidth_ = ToDoubleChecked(t * s / std::sqrt(static_cast<double>(n)), "half-width");
    mean_ = mean;
    max_ = max;
    current_ = true;
}

} // namespace zc
