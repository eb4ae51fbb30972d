#pragma once

// What the desktop session offers a program at start-up that the program does without when it
// does not answer: Qt waits for the session bus and the accessibility bus with no time limit, and
// for a session manager too.

namespace vcl {

// Called before the QApplication is made. Leaves out the session manager, which a program that
// saves nothing has no need of, and each bus named in the environment (DBUS_SESSION_BUS_ADDRESS,
// AT_SPI_BUS_ADDRESS) that takes a connection but does not answer within two seconds: Qt then
// goes on without it, as with no bus at all.
void leaveOutSilentSessionServices();

} // namespace vcl
