#pragma once

// The sides each benchmark runs at, and the ratio to its baseline each figure must keep.

#include "main_form/main_form.h"

namespace bench {

inline constexpr int Repetitions = 9;
inline constexpr int DrawSides[] = {100, 250, 500, 1000, LargestSide};
inline constexpr int NaiveSides[] = {100, 1000, LargestSide};
// The sides of the growth table.
inline constexpr int ScaleSides[] = {250, 500, 1000, LargestSide};

// The press until Memo1 has painted, against the floor widget taking the finished text.
inline constexpr double DrawTarget = 1.10;
// The rows of the largest side, against writing as many bytes into memory.
inline constexpr double RowsTarget = 4.0;
// Peak memory of a process that draws the largest side once, against the floor's process.
inline constexpr double MemoryTarget = 1.3;
// Process start to the first paint of Form1, against a bare window.
inline constexpr double StartupTarget = 1.2;

} // namespace bench
