#pragma once

#include <stdexcept>
#include <string>

// A string of single-byte characters that carries its own length, so a NUL is just a character.
// Text crossing to and from the widgets is read as Latin-1.
using String = std::string;

// The layer's error base: a message, and nothing else to know.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const String &message) : std::runtime_error(message) { }
    String Message() const { return what(); }
};

// Raised where memory ran out, with the sentence the user is told: a button's press puts back
// what its command changed and then shows it.
class EOutOfMemory : public Exception
{
public:
    using Exception::Exception;
};

// Raised by StrToInt on text that is not an integer.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// Reads a signed 32-bit integer: leading spaces (0x20 only) skipped, then either decimal digits
// with an optional sign, or a hexadecimal number after "$", "x", "X", "0x" or "0X" read as two's
// complement. Nothing may follow the number. Throws EConvertError otherwise.
int StrToInt(const String &text);
