#pragma once

#include "vcl/sysutils.h"

// Shows Msg in a modal dialog captioned with the application title and returns once the user
// has dismissed it. Without a QApplication the message goes to standard error.
void ShowMessage(const String &Msg);
