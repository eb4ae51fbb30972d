#include "vcl/extctrls.h"

#include <QTimer>

TTimer::TTimer(TComponent *Owner) : TComponent(Owner), timer(std::make_unique<QTimer>())
{
    // Delphi's default.
    timer->setInterval(1000);
    QObject::connect(timer.get(), &QTimer::timeout, [this] {
        if (OnTimer)
            OnTimer(this);
    });
}

TTimer::~TTimer() = default;

bool TTimer::Enabled() const
{
    return timer->isActive();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled)
        timer->start();
    else
        timer->stop();
}

int TTimer::Interval() const
{
    return timer->interval();
}

void TTimer::SetInterval(int milliseconds)
{
    timer->setInterval(milliseconds);
}
