/*
 * Builds the application, then its window, and runs until quit.
 */
#include "Deutsch.h"

#include "platform/win32/application.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    platform::win32::Application app(instance);
    TForm1 Form1(app);
    return app.run();
}
