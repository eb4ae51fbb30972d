/*
 * Starts the processes that the benchmark measures from outside, and an X server for those that
 * draw on X11. runProbe launches the program at PROBE_PATH, times it until its first output
 * arrives, and turns the KiB figures of its report into bytes. An XServer passed in has to stay
 * alive for the whole call, since the child reaches it through DISPLAY.
 */
#include "probes.h"

#include "pair.h"

#include <cstdio>
#include <stdexcept>
#include <string>

bench::XServer::XServer()
{
    // Xvfb chooses a free display and writes its number to the descriptor -displayfd names, here
    // its standard output, once it accepts clients.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                  QStringLiteral("0"), QStringLiteral("1600x1200x24"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp")},
                 QIODevice::ReadOnly);
    QByteArray number;
    // The number may come in pieces, so reading goes on until its newline. Each wait lasts at most
    // ten seconds; a timeout or the server's exit ends the loop.
    while (!number.endsWith('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    if (number.trimmed().isEmpty()) {
        // The destructor does not run for an object whose constructor throws, so the server is
        // ended here.
        server.kill();
        server.waitForFinished();
        throw std::runtime_error("Xvfb reported no display: " + server.errorString().toStdString());
    }
    name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

bench::XServer::~XServer()
{
    server.terminate();
    if (!server.waitForFinished(5000)) {
        server.kill();
        server.waitForFinished();
    }
}

bench::ProbeResult bench::runProbe(const QStringList &arguments, const XServer *x11)
{
    const std::string name = arguments.join(u' ').toStdString() + (x11 ? " on X11" : "");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    if (x11) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), x11->display());
    }
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Taken before start(), so that creating the process counts as part of the time.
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
    // Fields 0 to 2 are "ready" and the two figures read above; the rest are one per press. "ready
    // 900 500 700" leaves 700, stored as 716800 bytes.
    for (const QByteArray &field : report.trimmed().split(' ').mid(3))
        resting.push_back(field.toLong() * 1024.0);
    return {std::chrono::duration<double>(readyAt - start).count(), peakKiB * 1024.0,
            beforeKiB * 1024.0, resting};
}
