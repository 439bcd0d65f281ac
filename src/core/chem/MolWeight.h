#pragma once
// Molecular weight of a chemical formula as the user types it: element symbols with counts, brackets
// with multipliers, a leading coefficient, hydrate parts joined by "*", and charges behind the formula
// edit's "\" marker (ignored).
#include <array>
#include <string>
#include <string_view>

namespace zc {

// Brackets and hydrate parts nested deeper than this give an error instead of exhausting the stack.
constexpr int kMolWeightMaxNesting = 100;

// The weight of `formula` (code page 1251, plain or in the formula edit's internal form). On success
// `error` is empty; on failure it holds the first error in words and the result is the partial sum
// reached so far, which callers ignore. Never throws for any text.
//
// A leading coefficient scales its own part, up to the first "*" at the same level: "2CaSO4*H2O" is
// two CaSO4 and one water; every hydrate part takes its own coefficient.
double MolWeight(std::string_view formula, std::string& error);

// The ions whose weights the water page takes at start, with the divisor that gives the equivalent
// weight from the molar one.
struct TIonWeight {
    const char* Formula;
    int Charge;
    double Molar;      // MolWeight of the formula
    double Equivalent; // Molar / Charge
};
// Fe, Ca, Mg, Cl, HCO3, CO3 and SO4, in that order.
std::array<TIonWeight, 7> WaterIonWeights();

} // namespace zc
