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
