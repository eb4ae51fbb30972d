#pragma once

// What the program says of itself: to the desktop, and to --help and --version. The version is
// the project's, from CMake.

#include "vcl/forms.h"

inline constexpr TApplicationDescription StopSign {
    .Name = "stop-sign",
    .Icon = ":/MAINICON",
    .Description = "Draw a STOP sign of asterisks with the side length you choose",
    .Version = STOP_SIGN_VERSION,
};
