#pragma once

#include <cstddef>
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

// Gives the memory the program has freed back to the system. The allocator keeps freed memory
// for the program's next allocations, but after memory ran out what needs fresh address space,
// a thread's stack say, can have it only once it is given back.
void ReturnFreedMemory() noexcept;

// Has the allocator keep the memory the program frees until ReturnFreedMemory gives it back,
// rather than give back what it freed last at once, when the next large allocation would only
// take it from the system again, page by page.
void KeepFreedMemory() noexcept;

// While one lives, `bytes` of the process's address space are held back from its allocations,
// taking no memory: what is made meanwhile must leave at least that much for the rest of the
// program. Throws std::bad_alloc where there is not that much to hold.
class TMemoryReserve
{
public:
    explicit TMemoryReserve(std::size_t bytes);
    ~TMemoryReserve();
    TMemoryReserve(const TMemoryReserve &) = delete;
    TMemoryReserve &operator=(const TMemoryReserve &) = delete;

private:
    void *block;
    std::size_t size;
};
