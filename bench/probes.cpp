#include "probes.h"

#include "pair.h"

#include <QProcess>

#include <cstdio>
#include <stdexcept>
#include <string>

bench::ProbeResult bench::runProbe(const QStringList &arguments)
{
    const std::string name = arguments.join(u' ').toStdString();
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = Clock::now();
    probe.start(QStringLiteral(PROBE_PATH), arguments, QIODevice::ReadOnly);
    // The probe writes its report in one piece at the moment it is timed.
    if (!probe.waitForReadyRead(-1))
        throw std::runtime_error("the probe " + name +
                                 " did not report: " + probe.errorString().toStdString());
    const auto readyAt = Clock::now();
    probe.waitForFinished(-1);
    const QByteArray report = probe.readAllStandardOutput();

    long peakKiB = 0, beforeKiB = 0;
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0 ||
        std::sscanf(report.constData(), "ready %ld %ld", &peakKiB, &beforeKiB) != 2)
        throw std::runtime_error("the probe " + name + " failed");
    std::vector<double> resting;
    for (const QByteArray &field : report.trimmed().split(' ').mid(3))
        resting.push_back(field.toLong() * 1024.0);
    return {std::chrono::duration<double>(readyAt - start).count(), peakKiB * 1024.0,
            beforeKiB * 1024.0, resting};
}
