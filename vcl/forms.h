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

// The program's application object: it owns the forms and runs the event loop. Constructing it
// makes it the global Application.
class TApplication : public TComponent
{
public:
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
    std::unique_ptr<QApplication> qt;
    TForm *mainForm = nullptr;
};

extern TApplication *Application;
