#include "main_form/main_form.h"

// What stop-sign --help and --version say; the version is the project's, from CMake.
constexpr TApplicationDescription StopSign {
    .Description = "Draw a STOP sign of asterisks with the side length you choose",
    .Version = STOP_SIGN_VERSION,
};

int main(int argc, char *argv[])
{
    TApplication application(argc, argv, StopSign);
    Application->CreateForm(Form1);
    return Application->Run();
}
