#pragma once

// How the layer treats the process's memory: its own, no part of the platform's API, for the
// layer's sources and their tests.

#include <cstddef>

namespace vcl {

// Has the allocator keep the memory the program frees until returnFreedMemory gives it back,
// rather than give back what it freed last at once, when the next large allocation would only
// take it from the system again, page by page.
void keepFreedMemory() noexcept;

// Gives the memory the program has freed back to the system. The allocator keeps freed memory
// for the program's next allocations, but after memory ran out what needs fresh address space,
// a thread's stack say, can have it only once it is given back.
void returnFreedMemory() noexcept;

// While one lives, `bytes` of the process's address space are held back from its allocations,
// taking no memory. Throws std::bad_alloc where there is not that much to hold.
class MemoryReserve
{
public:
    explicit MemoryReserve(std::size_t bytes);
    ~MemoryReserve();
    MemoryReserve(const MemoryReserve &) = delete;
    MemoryReserve &operator=(const MemoryReserve &) = delete;

private:
    void *block;
    std::size_t size;
};

} // namespace vcl
