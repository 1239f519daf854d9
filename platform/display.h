#pragma once

namespace platform {

// Before the application object is made: where the program would open an X
// display, checks that one answers. If none does, says so in one line on
// standard error, with the display's name and how to start under a virtual
// one, and returns false; the program then ends with status 1 instead of
// Qt's abort. Other window systems are left to Qt.
bool displayAvailable(const char *program);

} // namespace platform
