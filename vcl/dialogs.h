#pragma once

#include "vcl/sysutils.h"

#include <functional>

// Shows Msg in a modal dialog captioned with the application title and returns once the user
// has dismissed it. Without a QApplication the message goes to standard error.
void ShowMessage(const String &Msg);

// Where ShowMessage's messages go, other than its dialog: the layer's own, for its sources and
// their tests.
namespace vcl {

// Where messages go instead of the dialog, for tests: each message is handed over in order and
// ShowMessage returns at once. An empty handler brings the dialog back. Returns the previous one.
using MessageHandler = std::function<void(const String &message)>;
MessageHandler setMessageHandler(MessageHandler handler);

// ShowMessage for the layer's handlers in the event loop, where nothing may throw: a message the
// dialog cannot show, for want of memory say, goes to standard error instead.
void showMessageWhereNothingMayThrow(const char *message) noexcept;

} // namespace vcl
