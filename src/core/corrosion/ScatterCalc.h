#pragma once
// The scatter of a series of values: mean, largest value and the half-width of the mean's confidence
// interval by Student's coefficients (90 % two-sided), as the coupon page reports its rates.
#include "common/Errors.h"

#include <vector>

namespace zc {

// Fewer than two values: no scatter to speak of.
class ENotEnoughMeas : public EZeltaError {
public:
    using EZeltaError::EZeltaError;
};
// A Student lookup below one degree of freedom.
class EInvalidDegree : public EZeltaError {
public:
    using EZeltaError::EZeltaError;
};

// Student's t for `degrees` degrees of freedom: the table's value at its rows (1 … 30, 40, 60, 120),
// linear between them, 1.64 past the last. Throws EInvalidDegree below 1.
double StudentT(int degrees);

class TScatterCalc {
public:
    void Add(double value);
    void Clear();
    int Count() const { return static_cast<int>(values_.size()); }

    // Each computes the statistics first when values changed since. Throws ENotEnoughMeas for fewer
    // than two values, EMathError when a sum overflows.
    double Mean();
    double Max();
    double HalfWidth();

private:
    void Compute();

    std::vector<double> values_;
    bool current_ = false;
    double mean_ = 0;
    double max_ = 0;
    double halfWidth_ = 0;
};

} // namespace zc
