/*
 * Chooses the user's message for any exception: the program's own errors pass through unchanged,
 * and library faults get fixed Russian wording.
 */
#include "common/Errors.h"

#include "common/Text1251.h"

#include <new>

namespace zc {

std::string ExceptionText(const std::exception& error) {
    if (dynamic_cast<const EZeltaError*>(&error)) return error.what();
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return Ru("Недостаточно памяти для этого действия; программа продолжает работу.");
    return Ru("Внутренняя ошибка программы: ") + error.what();
}

} // namespace zc
