#include "TastenForm.h"

#include "platform/win32/application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    // The title comes from the program file's name.
    platform::win32::Application app(instance);
    TForm1 Form1(app);
    return app.run();
}
