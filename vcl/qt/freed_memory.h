#pragma once

// When the memory a memo's old lines free goes back to the system: kept for a change that
// follows at once, which takes it again, and given back once the program has paused. For the
// layer's sources and their tests.

namespace vcl {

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
