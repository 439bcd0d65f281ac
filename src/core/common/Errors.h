#pragma once
// The exception family of the program. Everything that is reported as an exception derives from
// EZeltaError; messages are code page 1251 text.
#include <stdexcept>
#include <string>

namespace zc {

class EZeltaError : public std::runtime_error {
public:
    explicit EZeltaError(const std::string& message) : std::runtime_error(message) {}
};

// A text that is not a number where one is required.
class EConvertError : public EZeltaError {
public:
    EConvertError(const std::string& message, std::string text)
        : EZeltaError(message), Text(std::move(text)) {}
    std::string Text; // the offending text
};

// Floating-point and integer faults: division by zero, invalid operation, overflow.
class EMathError : public EZeltaError {
public:
    EMathError(const std::string& message, std::string operation)
        : EZeltaError(message), Operation(std::move(operation)) {}
    std::string Operation; // the operation that failed, as the user wrote it when known
};

class EZeroDivide : public EMathError {
public:
    using EMathError::EMathError;
};
class EInvalidOp : public EMathError {
public:
    using EMathError::EMathError;
};
class EOverflow : public EMathError {
public:
    using EMathError::EMathError;
};

// Damaged or missing data in a file or resource.
class EDataError : public EZeltaError {
public:
    using EZeltaError::EZeltaError;
};

// What the user is told of an exception (code page 1251): the program's own message, or a Russian text
// for the library's (memory exhausted, any other fault).
std::string ExceptionText(const std::exception& error);

} // namespace zc
