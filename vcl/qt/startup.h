#pragma once

// How the program's QApplication comes to be, and how it goes, for the application object.

#include "vcl/qt/command_line.h"

#include <chrono>
#include <memory>
#include <thread>

class QApplication;

namespace vcl {

// Creates the QApplication on the platform chosen for the program's windows. Where none can
// start, ends the program with one line on standard error and exit status 1. Given the program's
// text, reads its command line first, as readCommandLine does.
//
// Fontconfig's own start, reading its configuration and every font cache, is a third of the
// program's time to its first paint. It begins here, on a thread of its own, while Qt connects
// to the display and the window is built.
std::unique_ptr<QApplication> startApplication(int &argc, char **argv);
std::unique_ptr<QApplication> startApplication(int &argc, char **argv, const ProgramText &program);

// Ends the process with exit status `status` unless destroyed within `limit`: held around the
// QApplication's teardown, which Qt's Wayland client can leave hanging for good (its event
// thread waiting on a read the main thread left prepared), with the window long gone. Where no
// thread can be started to watch, it watches nothing.
class TeardownDeadline
{
public:
    TeardownDeadline(std::chrono::milliseconds limit, int status);

private:
    // Told to stop as it is destroyed, which ends its wait.
    std::jthread watch;
};

// Waits until fontconfig has started: called before the first font is looked up, so that Qt
// finds it done rather than starting it again alongside.
void awaitFontconfig();

} // namespace vcl
