/*
 * Creates Form1 under the StopSign description and returns the event loop's result.
 */
#include "app/stop_sign.h"
#include "main_form/main_form.h"

int main(int argc, char *argv[])
{
    TApplication application(argc, argv, StopSign);
    Application->CreateForm(Form1);
    return Application->Run();
}
