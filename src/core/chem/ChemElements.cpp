/*
 * Holds the element table as a constant array and gives access to it by 1-based index and by
 * symbol. Records run in order of atomic number with Z from 1 to 103, so the index ElementIndex
 * returns equals the element's Z, and ElementAt(Z) gives the record back. Lanthanide and actinide
 * records carry 0 for period, row and group and set their series flag instead. Names are not
 * stored, only dictionary keys, so ElementName gives the name in whatever dictionary is current.
 */
#include "chem/ChemElements.h"

#include "common/MultiLang.h"

namespace zc {
namespace {

// The weights are the program's own table, older than today's standard values; results depend on them.
const std::array<TChemElement, kElementCount> kElements = {{
    {"dzcalc0", "H", 1, 1.008, false, 1, 1, 1, false, false, 'S'},
    {"dzcalc1", "He", 2, 4.003, false, 1, 1, 0, false, false, 'S'},
    {"dzcalc2", "Li", 3, 6.94, false, 2, 2, 1, false, false, 'S'},
    {"dzcalc3", "Be", 4, 9.013, false, 2, 2, 2, false, false, 'S'},
    {"dzcalc4", "B", 5, 10.82, false, 2, 2, 3, false, false, 'P'},
    {"dzcalc5", "C", 6, 12.011, false, 2, 2, 4, false, false, 'P'},
    {"dzcalc6", "N", 7, 14.008, false, 2, 2, 5, false, false, 'P'},
    {"dzcalc7", "O", 8, 16.0, false, 2, 2, 6, false, false, 'P'},
    {"dzcalc8", "F", 9, 19.0, false, 2, 2, 7, false, false, 'P'},
    {"dzcalc9", "Ne", 10, 20.183, false, 2, 2, 0, false, false, 'P'},
    {"dzcalc10", "Na", 11, 22.991, false, 3, 3, 1, false, false, 'S'},
    {"dzcalc11", "Mg", 12, 24.32, false, 3, 3, 2, false, false, 'S'},
    {"dzcalc12", "Al", 13, 26.98, false, 3, 3, 3, false, false, 'P'},
    {"dzcalc13", "Si", 14, 28.09, false, 3, 3, 4, false, false, 'P'},
    {"dzcalc14", "P", 15, 30.975, false, 3, 3, 5, false, false, 'P'},
    {"dzcalc15", "S", 16, 32.066, false, 3, 3, 6, false, false, 'P'},
    {"dzcalc16", "Cl", 17, 35.42, false, 3, 3, 7, false, false, 'P'},
    {"dzcalc17", "Ar", 18, 39.944, false, 3, 3, 0, false, false, 'P'},
    {"dzcalc18", "K", 19, 39.1, false, 4, 4, 1, false, false, 'S'},
    {"dzcalc19", "Ca", 20, 40.08, false, 4, 4, 2, false, false, 'S'},
    {"dzcalc20", "Sc", 21, 44.96, false, 4, 4, 3, false, false, 'D'},
    {"dzcalc21", "Ti", 22, 47.9, false, 4, 4, 4, false, false, 'D'},
    {"dzcalc22", "V", 23, 50.95, false, 4, 4, 5, false, false, 'D'},
    {"dzcalc23", "Cr", 24, 52.01, false, 4, 4, 6, false, false, 'D'},
    {"dzcalc24", "Mn", 25, 54.94, false, 4, 4, 7, false, false, 'D'},
    {"dzcalc25", "Fe", 26, 55.85, false, 4, 4, 8, false, false, 'D'},
    {"dzcalc26", "Co", 27, 58.94, false, 4, 4, 8, false, false, 'D'},
    {"dzcalc27", "Ni", 28, 58.71, false, 4, 4, 8, false, false, 'D'},
    {"dzcalc28", "Cu", 29, 63.54, false, 4, 5, 1, false, false, 'D'},
    {"dzcalc29", "Zn", 30, 65.38, false, 4, 5, 2, false, false, 'D'},
    {"dzcalc30", "Ga", 31, 69.72, false, 4, 5, 3, false, false, 'P'},
    {"dzcalc31", "Ge", 32, 72.6, false, 4, 5, 4, false, false, 'P'},
    {"dzcalc32", "As", 33, 74.91, false, 4, 5, 5, false, false, 'P'},
    {"dzcalc33", "Se", 34, 78.96, false, 4, 5, 6, false, false, 'P'},
    {"dzcalc34", "Br", 35, 79.916, false, 4, 5, 7, false, false, 'P'},
    {"dzcalc35", "Kr", 36, 83.8, false, 4, 5, 0, false, false, 'P'},
    {"dzcalc36", "Rb", 37, 85.48, false, 5, 6, 1, false, false, 'S'},
    {"dzcalc37", "Sr", 38, 87.63, false, 5, 6, 2, false, false, 'S'},
    {"dzcalc38", "Y", 39, 88.92, false, 5, 6, 3, false, false, 'D'},
    {"dzcalc39", "Zr", 40, 91.22, false, 5, 6, 4, false, false, 'D'},
    {"dzcalc40", "Nb", 41, 92.91, false, 5, 6, 5, false, false, 'D'},
    {"dzcalc41", "Mo", 42, 95.95, false, 5, 6, 6, false, false, 'D'},
    {"dzcalc42", "Tc", 43, 97.0, true, 5, 6, 7, false, false, 'D'},
    {"dzcalc43", "Ru", 44, 101.1, false, 5, 6, 8, false, false, 'D'},
    {"dzcalc44", "Rh", 45, 102.91, false, 5, 6, 8, false, false, 'D'},
    {"dzcalc45", "Pd", 46, 106.4, false, 5, 6, 8, false, false, 'D'},
    {"dzcalc46", "Ag", 47, 107.88, false, 5, 7, 1, false, false, 'D'},
    {"dzcalc47", "Cd", 48, 112.41, false, 5, 7, 2, false, false, 'D'},
    {"dzcalc48", "In", 49, 114.82, false, 5, 7, 3, false, false, 'P'},
    {"dzcalc49", "Sn", 50, 118.7, false, 5, 7, 4, false, false, 'P'},
    {"dzcalc50", "Sb", 51, 121.76, false, 5, 7, 5, false, false, 'P'},
    {"dzcalc51", "Te", 52, 127.6, false, 5, 7, 6, false, false, 'P'},
    {"dzcalc52", "J", 53, 126.91, false, 5, 7, 7, false, false, 'P'},
    {"dzcalc53", "Xe", 54, 131.3, false, 5, 7, 0, false, false, 'P'},
    {"dzcalc54", "Cs", 55, 132.91, false, 6, 8, 1, false, false, 'S'},
    {"dzcalc55", "Ba", 56, 137.36, false, 6, 8, 2, false, false, 'S'},
    {"dzcalc56", "La", 57, 138.92, false, 6, 8, 3, false, false, 'D'},
    {"dzcalc57", "Ce", 58, 140.13, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc58", "Pr", 59, 140.92, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc59", "Nd", 60, 144.27, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc60", "Pm", 61, 147.0, true, 0, 0, 0, true, false, 'F'},
    {"dzcalc61", "Sm", 62, 150.35, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc62", "Eu", 63, 152.0, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc63", "Gd", 64, 157.26, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc64", "Tb", 65, 158.93, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc65", "Dy", 66, 162.51, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc66", "Ho", 67, 164.94, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc67", "Er", 68, 167.27, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc68", "Tu", 69, 168.94, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc69", "Yb", 70, 173.04, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc70", "Lu", 71, 174.99, false, 0, 0, 0, true, false, 'F'},
    {"dzcalc71", "Hf", 72, 178.5, false, 6, 8, 4, false, false, 'D'},
    {"dzcalc72", "Ta", 73, 180.95, false, 6, 8, 5, false, false, 'D'},
    {"dzcalc73", "W", 74, 183.86, false, 6, 8, 6, false, false, 'D'},
    {"dzcalc74", "Re", 75, 186.22, false, 6, 8, 7, false, false, 'D'},
    {"dzcalc75", "Os", 76, 190.2, false, 6, 8, 8, false, false, 'D'},
    {"dzcalc76", "Ir", 77, 192.2, false, 6, 8, 8, false, false, 'D'},
    {"dzcalc77", "Pt", 78, 195.09, false, 6, 8, 8, false, false, 'D'},
    {"dzcalc78", "Au", 79, 197.0, false, 6, 9, 1, false, false, 'D'},
    {"dzcalc79", "Hg", 80, 200.61, false, 6, 9, 2, false, false, 'D'},
    {"dzcalc80", "Tl", 81, 204.39, false, 6, 9, 3, false, false, 'P'},
    {"dzcalc81", "Pb", 82, 207.21, false, 6, 9, 4, false, false, 'P'},
    {"dzcalc82", "Bi", 83, 209.0, false, 6, 9, 5, false, false, 'P'},
    {"dzcalc83", "Po", 84, 210.0, true, 6, 9, 6, false, false, 'P'},
    {"dzcalc84", "At", 85, 210.0, true, 6, 9, 7, false, false, 'P'},
    {"dzcalc85", "Rn", 86, 222.0, true, 6, 9, 0, false, false, 'P'},
    {"dzcalc86", "Fr", 87, 223.0, true, 7, 10, 1, false, false, 'S'},
    {"dzcalc87", "Ra", 88, 226.0, true, 7, 10, 2, false, false, 'S'},
    {"dzcalc88", "Ac", 89, 227.0, true, 7, 10, 3, false, false, 'D'},
    {"dzcalc89", "Th", 90, 232.05, false, 0, 0, 0, false, true, 'F'},
    {"dzcalc90", "Pa", 91, 231.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc91", "U", 92, 238.07, false, 0, 0, 0, false, true, 'F'},
    {"dzcalc92", "Np", 93, 237.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc93", "Pu", 94, 242.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc94", "Am", 95, 243.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc95", "Cm", 96, 247.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc96", "Bk", 97, 247.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc97", "Cf", 98, 251.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc98", "Es", 99, 254.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc99", "Fm", 100, 253.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc100", "Md", 101, 256.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc101", "No", 102, 254.0, true, 0, 0, 0, false, true, 'F'},
    {"dzcalc102", "Lr", 103, 260.0, true, 0, 0, 0, false, true, 'F'},
}};

} // namespace

// Returns the table itself by reference. The table has static storage, so the reference stays
// valid for the whole run.
const std::array<TChemElement, kElementCount>& ChemElements() {
    return kElements;
}

// A linear scan with an exact, case-sensitive comparison: "Fe" gives 26, while "fe" or " Fe" give
// -1. No record has an empty symbol, so empty input also gives -1.
int ElementIndex(std::string_view symbol) {
    for (int i = 0; i < kElementCount; ++i)
        if (symbol == kElements[static_cast<std::size_t>(i)].Symbol) return i + 1;
    // -1 is the only failure value, and callers such as MolWeight test for index < 0.
    return -1;
}

// Subtracting 1 maps Z to the array position. Index 0 turns into a huge size_t after the cast, so
// at() throws for it as it does for 104 and above, and no input reads outside the table.
const TChemElement& ElementAt(int index) {
    return kElements.at(static_cast<std::size_t>(index - 1));
}

// The returned string is built at call time, so it does not follow a later change of dictionary.
std::string ElementName(const TChemElement& element) {
    return TextByKey(element.NameKey);
}

} // namespace zc
