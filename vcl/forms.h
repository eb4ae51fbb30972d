#pragma once

#include "vcl/controls.h"

#include <memory>

class QApplication;
class TStatusNotice;

struct TFormDescription
{
    std::string_view Caption;
    int Left, Top;
    // The client area: the window manager draws the frame around it.
    int ClientWidth, ClientHeight;
    TColor Color;
    TFontDescription Font;
};

// A top-level window. Its controls use its font unless they set their own.
class TForm : public TControl
{
public:
    void Show();
    // Says text once to a screen reader, wherever the focus is, and shows it nowhere on the
    // screen. Out of memory, nothing is said.
    void SayStatus(const String &text);
    // What says it: a control of the form's that is never shown.
    TStatusNotice *StatusNotice() const { return statusNotice; }

protected:
    TForm(TComponent *Owner, const TFormDescription &description);
    // The status notice comes after the form's own controls, as the last of its children.
    void Loaded() override;

private:
    TStatusNotice *statusNotice = nullptr;
};

// What the program says of itself: to the desktop, and on its command line to --help and
// --version.
struct TApplicationDescription
{
    // The application's name, and its desktop entry's without ".desktop": the desktop knows its
    // windows by it (Wayland's app_id, the class in X11's WM_CLASS) whatever the executable is
    // called.
    std::string_view Name;
    // The executable's name, for the command line's answers where argv does not give it.
    std::string_view Command;
    // The resource folder of the windows' icon: a <n>x<n>/<Name>.png in it for each size carried.
    std::string_view Icon;
    std::string_view Description;
    std::string_view Version;
};

namespace vcl {
// Whose command line an application is given: the program's own, read by the application, or
// its caller's (a test program's), all of it left to Qt.
enum class CommandLine { Read, LeftToQt };
} // namespace vcl

// The program's application object: it owns the forms and runs the event loop. Constructing it
// makes it the global Application.
class TApplication : public TComponent
{
public:
    // The program's own: its command line is read first, and --help, --version and a mistake
    // there are answered before any window, with no display needed.
    TApplication(int &argc, char **argv, const TApplicationDescription &description,
                 vcl::CommandLine commandLine = vcl::CommandLine::Read);
    // One that says nothing of itself, its command line its caller's, as a test program's.
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    // Creates a form owned by the application; the first one becomes the main form.
    template<class Form> void CreateForm(Form *&reference)
    {
        reference = new Form(this);
        if (!mainForm)
            mainForm = reference;
    }

    // Shows the main form and runs the event loop until it is closed; returns the exit code.
    int Run();

    TForm *MainForm() const { return mainForm; }

private:
    TApplication(int &argc, char **argv, const TApplicationDescription *description,
                 vcl::CommandLine commandLine);

    std::unique_ptr<QApplication> qt;
    TForm *mainForm = nullptr;
    int exitCode = 0;
};

extern TApplication *Application;
