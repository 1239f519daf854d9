#pragma once

namespace platform {

// Makes the title made from the running program's file name
// (platform/core/text.h) the application's title, the caption of the error
// box. It goes in as the application name and not as
// the display name: Qt would append a display name to every window title.
void useProgramTitle();

} // namespace platform
