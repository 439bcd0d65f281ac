#pragma once
// The element table compiled into the program: 103 records in order of atomic number. The chemistry
// page weighs formulas with it, the periodic table page draws it.
#include <array>
#include <string>
#include <string_view>

namespace zc {

struct TChemElement {
    const char* NameKey; // dictionary key of the element's name: "dzcalc" and Z - 1
    const char* Symbol;  // matched case-sensitively; iodine is "J" and thulium "Tu" here
    int Z;
    double Weight;   // atomic weight
    bool InBrackets; // the weight is the mass number of the most stable isotope
    int Period;      // 1..7; 0 for lanthanides and actinides
    int Row;         // row of the short-form table, 1..10; 0 for lanthanides and actinides
    int Group;       // 1..8; 0 for the noble gases (and the two series)
    bool Lanthanide;
    bool Actinide;
    char Block; // 'S', 'P', 'D' or 'F'
};

constexpr int kElementCount = 103;
const std::array<TChemElement, kElementCount>& ChemElements();

// The 1-based index of the first element whose symbol equals `symbol` exactly, or -1.
int ElementIndex(std::string_view symbol);
// The element with the 1-based index `index` (throws std::out_of_range outside 1..103).
const TChemElement& ElementAt(int index);
// The element's name from the current dictionary (code page 1251).
std::string ElementName(const TChemElement& element);

} // namespace zc
