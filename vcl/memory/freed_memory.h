#pragma once

// When the memory the program frees goes back to the system: what a memo's old lines free is
// kept for a change that follows at once, which takes it again, and given back once the program
// has paused; what a failed command took goes back at once. For the layer's sources and their
// tests.

namespace vcl {

// Has the allocator keep the memory the program frees until returnFreedMemory gives it back,
// rather than give back what it freed last at once, when the next large allocation would only
// take it from the system again, page by page.
void keepFreedMemory() noexcept;

// Gives the memory the program has freed back to the system. The allocator keeps freed memory
// for the program's next allocations, but after memory ran out what needs fresh address space,
// a thread's stack say, can have it only once it is given back.
void returnFreedMemory() noexcept;

// How long after a change the memory it freed is kept, unless another change comes first.
inline constexpr int FreedMemoryKeptMs = 500;

// Keeps what the program frees from now on until FreedMemoryKeptMs have passed without another
// call, then gives it back. Throws std::bad_alloc where the pause cannot be timed.
void returnFreedMemoryAfterAPause();

// Whether a pause is being timed, its memory not yet given back.
bool freedMemoryReturnPending();

// Stops timing the pause: what was freed is kept until the next pause ends.
void cancelFreedMemoryReturn();

} // namespace vcl
