#pragma once

// The sides each benchmark runs at, and the ratio to its baseline each figure must keep.

#include "main_form/main_form.h"

#include <array>
#include <cstddef>
#include <string>

namespace bench {

inline constexpr int Repetitions = 9;

// The press against the floor, at each side as many times as make about half a second of the
// floor's time in each repetition.
struct DrawRun
{
    int side;
    int iterations;
};
inline constexpr int LargestDrawIterations = 4;
inline constexpr DrawRun DrawRuns[] = {
    {100, 100}, {250, 40}, {500, 20}, {1000, 8}, {LargestSide, LargestDrawIterations}};
// The side pressed before a press of the largest, so that it follows no large picture.
inline constexpr int SmallPressSide = 100;
// The sides of the growth table.
inline constexpr int ScaleSides[] = {250, 500, 1000, LargestSide};
// The picture that a figure which must not grow with the size is compared against.
inline constexpr int SmallSide = 10;
// Presses made in turn in one process, each step's memory at rest compared with a process that
// made only that step's press.
inline constexpr std::array<int, 3> RestSequences[] = {
    {LargestSide, LargestSide, 4}, {LargestSide, SmallPressSide, 4}, {4, LargestSide, 4}};
// The name of the counter of that step's memory at rest, in MB; with "_alone" appended, of the
// process that made only its press.
inline std::string restCounter(std::size_t sequence, std::size_t step)
{
    return "rest" + std::to_string(sequence) + "." + std::to_string(step);
}

// The press until Memo1 has painted, at the largest side, against the floor: the finished text
// set into a QPlainTextEdit and painted.
inline constexpr double DrawTarget = 0.05;
// New lines into the view alone and its first paint, against the same floor.
inline constexpr double ViewTarget = 0.01;
// A repaint of Memo1 scrolled to the middle of the largest picture, against the small one.
inline constexpr double ScrollTarget = 1.2;
// A repaint of the largest picture zoomed, against the same at the font's own size.
inline constexpr double ZoomRepaintTarget = 2.0;
// Ctrl+A, Ctrl+C and the clipboard's plain text read back as bytes, against joining the lines
// into one string once.
inline constexpr double CopyTarget = 1.5;
// The rows of the largest side, against writing as many bytes into memory.
inline constexpr double RowsTarget = 4.0;
// Peak memory of a process that draws the largest side once, against the floor's process.
inline constexpr double MemoryTarget = 0.45;
// How many MB more than the process that made only its press each step may hold at rest.
inline constexpr double RestTargetMB = 2;
// Each call of the accessible text interface at the largest side, against the small one.
inline constexpr double AccessibleTarget = 1.2;
// Process start to the first paint of Form1, against a bare window.
inline constexpr double StartupTarget = 1.2;
// The same on X11, against a window with one label, which loads fonts as the form must.
inline constexpr double StartupLabelTarget = 1.05;

} // namespace bench
