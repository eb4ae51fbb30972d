#pragma once

#include "vcl/controls.h"

#include <memory>

class QTimer;

// Runs OnTimer every Interval milliseconds while Enabled, from the event loop. Enabling it
// again starts the count anew. OnTimer must not throw: nothing is there to catch it.
class TTimer : public TComponent
{
public:
    explicit TTimer(TComponent *Owner);
    ~TTimer() override;

    bool Enabled() const;
    void SetEnabled(bool enabled);
    int Interval() const;
    void SetInterval(int milliseconds);

    TNotifyEvent OnTimer;

private:
    std::unique_ptr<QTimer> timer;
};

// A short status for assistive technology, a screen reader above all: each Say is spoken once,
// wherever the focus is, and shown nowhere on the screen. The parent is the window it speaks for.
class TStatusNotice : public TControl
{
public:
    TStatusNotice(TComponent *Owner, TControl *Parent);

    // Out of memory, nothing is said.
    void Say(const String &Text);
};
