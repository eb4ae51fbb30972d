#pragma once

#include "vcl/dialogs.h"

#include <QStringList>

// While it lives, the messages ShowMessage is asked to show go into a list instead of a dialog.
class MessageRecorder
{
public:
    explicit MessageRecorder(QStringList &shown)
        : previous(vcl::setMessageHandler(
              [&shown](const String &message) { shown << QString::fromStdString(message); }))
    {
    }
    ~MessageRecorder() { vcl::setMessageHandler(previous); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

private:
    vcl::MessageHandler previous;
};
