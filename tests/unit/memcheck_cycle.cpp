// A user's session in brief, for make memcheck: the program starts, draws once, shows a message,
// and its window is closed.

#include "main_form/main_form.h"
#include "vcl/dialogs.h"

#include <QTimer>
#include <QWidget>

int main(int argc, char *argv[])
{
    TApplication application(argc, argv);
    Application->CreateForm(Form1);
    vcl::setMessageHandler([](const String &) {});
    QTimer::singleShot(0, [] {
        Form1->Edit1->SetText("50");
        Form1->Button1->Click();
        QTimer::singleShot(0, [] {
            Form1->Edit1->SetText("abc");
            Form1->Button1->Click();
            QTimer::singleShot(0, [] { Form1->Handle()->close(); });
        });
    });
    const int status = Application->Run();
    // The draw of side 50 must have happened, and the rejected press must have kept it.
    return status == 0 && Form1->Memo1->Lines()->Count() == 3 * 50 - 2 ? 0 : 1;
}
