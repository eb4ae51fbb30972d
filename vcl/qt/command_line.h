#pragma once

// The program's command line, read before the QApplication is made: with no display to be had
// the QApplication ends the program, and --help, --version and a mistake must be answered all
// the same.

#include <string_view>

namespace vcl {

// What the program says of itself there.
struct ProgramText
{
    std::string_view name; // where the executable's own name is not known
    std::string_view description; // one line, under the usage
    std::string_view version;
};

// Answers --help and --version on standard output and ends the program with status 0, or with 1
// and a line on standard error if the answer could not be written. An option neither the program
// nor Qt knows, or an argument at all (the program takes none), ends it with status 2: a line
// that names the mistake as typed, then the usage, on standard error. Otherwise returns, argv as
// it was, for the QApplication to take Qt's options from.
void readCommandLine(int argc, char **argv, const ProgramText &program);

} // namespace vcl
