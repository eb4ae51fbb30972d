#pragma once

// Where ShowMessage's messages go, other than its dialog: the layer's own, for its sources and
// their tests. Defined with ShowMessage, in vcl/dialogs.cpp.

#include "vcl/sysutils.h"

#include <functional>

namespace vcl {

// Where messages go instead of the dialog, for tests: each message is handed over in order and
// ShowMessage returns at once. An empty handler brings the dialog back. Returns the previous one.
using MessageHandler = std::function<void(const String &message)>;
MessageHandler setMessageHandler(MessageHandler handler);

// ShowMessage for the layer's handlers in the event loop, where nothing may throw: a message the
// dialog cannot show, for want of memory say, goes to standard error instead.
void showMessageWhereNothingMayThrow(const char *message) noexcept;

} // namespace vcl
