#pragma once
// The Russian dictionary compiled into the programs from data/dict_ru.txt (library zcalc_dict_ru).
#include <cstddef>

namespace zc {

extern const unsigned char MLO_DICT_RU[];
extern const std::size_t MLO_DICT_RU_SIZE;
// Loads MLO_DICT_RU into Dict(); programs call it once at start.
void LoadBuiltInDictionary();

} // namespace zc
