#pragma once

// How the program's QApplication comes to be, for the application object.

#include <memory>

class QApplication;

namespace vcl {

// Creates the QApplication on the platform chosen for the program's windows. Where none can
// start, ends the program with one line on standard error and exit status 1.
std::unique_ptr<QApplication> startApplication(int &argc, char **argv);

} // namespace vcl
