#pragma once

// Room held back for the window: the lines of a command must leave as much address space again
// free, for the window's buffers and the threads Qt paints with.

#include <cstddef>

namespace vcl {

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
