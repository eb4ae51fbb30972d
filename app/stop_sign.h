#pragma once

// What the program says of itself: to the desktop, and to --help and --version. The version is
// the project's, and the name the desktop knows it by, from CMake.

#include "vcl/forms.h"

inline constexpr TApplicationDescription StopSign {
    .Name = STOP_SIGN_ID,
    .Command = "stop-sign",
    .Icon = ":/MAINICON",
    .Description = "Draw a STOP sign of asterisks with the side length you choose",
    .Version = STOP_SIGN_VERSION,
};
