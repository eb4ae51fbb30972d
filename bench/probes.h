#pragma once

// The probe processes: each starts, does one thing, reports, and exits (see probe.cpp).

#include <QProcess>
#include <QStringList>

#include <vector>

namespace bench {

struct ProbeResult
{
    // From the start of the process to its report.
    double secondsToReady;
    // The peak resident memory at the report, and the resident memory before its one thing.
    double peakBytes;
    double residentBeforeBytes;
    // After a sequence of presses, the resident memory at rest after each.
    std::vector<double> restingBytes;
};

// An X server of the benchmark's own for probes on X11: Xvfb, with no window manager, so that
// nothing but the probe draws or answers on it. Ended with the object.
class XServer
{
public:
    // Throws std::runtime_error if Xvfb cannot be started or reports no display.
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // The display's name, as DISPLAY takes it.
    const QString &display() const { return name; }

private:
    QProcess server;
    QString name;
};

// Runs the probe with `arguments` on the platform the benchmark inherited (offscreen), or on X11
// at `x11` when given, and waits for it to exit; throws std::runtime_error if it cannot start or
// does not report and exit cleanly. The probe has no session bus: with none set, each X display
// would have libdbus start a bus daemon of its own, which outlives the probe.
ProbeResult runProbe(const QStringList &arguments, const XServer *x11 = nullptr);

} // namespace bench
