#pragma once

#include "vcl/controls.h"

#include <memory>

class QApplication;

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

protected:
    TForm(TComponent *Owner, const TFormDescription &description);
};

// What the program says of itself on its command line, to --help and --version.
struct TApplicationDescription
{
    std::string_view Description;
    std::string_view Version;
};

// The program's application object: it owns the forms and runs the event loop. Constructing it
// makes it the global Application.
class TApplication : public TComponent
{
public:
    // The program's own: its command line is read first, and --help, --version and a mistake
    // there are answered before any window, with no display needed.
    TApplication(int &argc, char **argv, const TApplicationDescription &description);
    // One whose command line is its caller's, as a test program's: all of it left to Qt.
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
    TApplication(int &argc, char **argv, const TApplicationDescription *description);

    std::unique_ptr<QApplication> qt;
    TForm *mainForm = nullptr;
};

extern TApplication *Application;
