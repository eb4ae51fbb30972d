#include "vcl/memory/freed_memory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <malloc.h>

#include <limits>
#include <memory>

namespace {

// One for the process, as the allocator is; the application's, and gone with it.
QPointer<QTimer> pauseClock;

QTimer *pauseTimer()
{
    if (!pauseClock) {
        auto timer = std::make_unique<QTimer>();
        timer->setSingleShot(true);
        timer->setInterval(vcl::FreedMemoryKeptMs);
        QObject::connect(timer.get(), &QTimer::timeout, [] { vcl::returnFreedMemory(); });
        timer->setParent(QCoreApplication::instance());
        pauseClock = timer.release();
    }
    return pauseClock;
}

} // namespace

void vcl::keepFreedMemory() noexcept
{
    // Past any heap this program has: free() never trims it on its own.
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

void vcl::returnFreedMemory() noexcept
{
    malloc_trim(0);
}

void vcl::returnFreedMemoryAfterAPause()
{
    pauseTimer()->start();
}

bool vcl::freedMemoryReturnPending()
{
    return pauseClock && pauseClock->isActive();
}

void vcl::cancelFreedMemoryReturn()
{
    if (pauseClock)
        pauseClock->stop();
}
