#include "vcl/qt/session_services.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

namespace vcl {

namespace {

constexpr std::chrono::milliseconds AnswerWithin {2000};

// An address libdbus knows and fails on at once, connecting nowhere.
constexpr char NoBus[] = "disabled:";

// The socket address of the first entry of a D-Bus address, where it is a local socket: the
// entry a client tries first. Values are escaped as %XX.
std::optional<sockaddr_un> firstLocalSocket(const QByteArray &address, socklen_t &length)
{
    const QByteArray entry = address.split(';').value(0);
    if (!entry.startsWith("unix:"))
        return std::nullopt;
    for (const QByteArray &pair : entry.mid(5).split(',')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray key = pair.left(equals);
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        if (key != "path" && key != "abstract")
            continue;
        sockaddr_un socket {};
        socket.sun_family = AF_UNIX;
        // An abstract name starts with a NUL byte, and its length is all of it.
        const std::size_t offset = key == "abstract" ? 1 : 0;
        if (value.isEmpty() || std::size_t(value.size()) + offset >= sizeof socket.sun_path)
            return std::nullopt;
        std::memcpy(socket.sun_path + offset, value.constData(), std::size_t(value.size()));
        length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + std::size_t(value.size()));
        return socket;
    }
    return std::nullopt;
}

// A connection to the bus at the variable's address that has begun to authenticate, the way
// every D-Bus client begins: a bus answers with the ways it accepts. -1 where there is nothing
// to wait for: no such variable, an address not of a local socket, or one that refuses at once,
// as libdbus then fails at once too.
int askBus(const char *variable)
{
    socklen_t length = 0;
    const std::optional<sockaddr_un> address = firstLocalSocket(qgetenv(variable), length);
    if (!address)
        return -1;
    const int bus = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bus < 0)
        return -1;
    static constexpr char Ask[] = "\0AUTH\r\n";
    if (::connect(bus, reinterpret_cast<const sockaddr *>(&*address), length) != 0 ||
        ::send(bus, Ask, sizeof Ask - 1, MSG_NOSIGNAL) != sizeof Ask - 1) {
        ::close(bus);
        return -1;
    }
    return bus;
}

} // namespace

void leaveOutSilentSessionServices()
{
    qunsetenv("SESSION_MANAGER");

    const char *const variables[] = {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"};
    std::vector<pollfd> asked;
    std::vector<const char *> askedOf;
    for (const char *variable : variables) {
        const int bus = askBus(variable);
        if (bus >= 0) {
            asked.push_back({bus, POLLIN, 0});
            askedOf.push_back(variable);
        }
    }
    // Any answer, or the bus hanging up, says it is there to talk to.
    const auto deadline = std::chrono::steady_clock::now() + AnswerWithin;
    std::size_t waiting = asked.size();
    while (waiting > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(asked.data(), asked.size(), int(left.count())) == 0)
            break;
        for (pollfd &bus : asked) {
            if (bus.fd >= 0 && bus.revents) {
                ::close(bus.fd);
                bus.fd = -1;
                --waiting;
            }
        }
    }
    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (asked[i].fd >= 0) {
            ::close(asked[i].fd);
            qputenv(askedOf[i], NoBus);
        }
    }
}

} // namespace vcl
