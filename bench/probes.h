#pragma once

// The probe processes: each starts, does one thing, reports, and exits (see probe.cpp).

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

// Runs the probe with `arguments` and waits for it to exit; throws std::runtime_error if it
// cannot start or does not report and exit cleanly.
ProbeResult runProbe(const QStringList &arguments);

} // namespace bench
