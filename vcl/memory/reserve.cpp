#include "vcl/memory/reserve.h"

#include <sys/mman.h>

#include <new>

vcl::MemoryReserve::MemoryReserve(std::size_t bytes) : block(nullptr), size(bytes)
{
    if (size == 0)
        return;
    // Address space only: never touched, it is given no memory, and is counted against the
    // process's address-space limit all the same.
    block = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
}

vcl::MemoryReserve::~MemoryReserve()
{
    if (block)
        munmap(block, size);
}
