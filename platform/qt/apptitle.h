#pragma once

#include <QString>

namespace platform {

// The application's title when the program sets none: the program file's
// name without its folder and without everything from its first point on,
// the first character as it is and the rest in lower case.
QString programTitle(const QString &programPath);

// Makes programTitle() of the running program the application's title, the
// caption of the error box. It goes in as the application name and not as
// the display name: Qt would append a display name to every window title.
void useProgramTitle();

} // namespace platform
