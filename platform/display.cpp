/*
 * Makes a trial connection to the X server and explains on standard error when none answers.
 * displayAvailable first asks goesToX11 whether X is the target at all, and only then opens
 * DISPLAY and drops the connection again. Outside Linux the answer is a plain true.
 */
#include "display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef __linux__
#include <xcb/xcb.h>
#endif

namespace platform {

#ifdef __linux__
namespace {

// An empty variable counts as unset, so callers test one null pointer for both cases.
const char *env(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Qt goes to X11 unless told otherwise or a Wayland session is at hand.
bool goesToX11()
{
    if (const char *platform = env("QT_QPA_PLATFORM"))
        return std::strncmp(platform, "xcb", 3) == 0;
    return !env("WAYLAND_DISPLAY");
}

std::string baseName(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace
#endif

bool displayAvailable(const char *program)
{
#ifdef __linux__
    if (!goesToX11())
        return true;
    const char *display = env("DISPLAY");
    if (display) {
        xcb_connection_t *connection = xcb_connect(display, nullptr);
        // xcb_connect reports failure through the connection's error state, not a null pointer,
        // and even a failed connection has to be released with xcb_disconnect.
        const bool reached = !xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        if (reached)
            return true;
    }
    const std::string name = baseName(program ? program : "");
    const std::string which = display ? std::string("display ") + display
                                      : std::string("display (DISPLAY is not set)");
    std::fprintf(stderr,
                 "%s: no display could be opened: %s; start it on a desktop, "
                 "or under a virtual one: xvfb-run -a %s\n",
                 name.c_str(), which.c_str(), name.c_str());
    return false;
#else
    (void)program;
    return true;
#endif
}

} // namespace platform
