/*
 * Finds out whether a display answers before Qt is started, and ends the process at the other end
 * of the run. displayAvailable goes through the platforms Qt would try and probes each with a
 * short connection of its own. The first one that answers settles it; the failures are collected
 * into one message. endProgram leaves without the usual exit handlers, so it does the needed
 * clean-up itself.
 */
#include "display.h"

#include "leftovers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#ifdef __linux__
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>
#endif

namespace platform {

#ifdef __linux__
namespace {

// An empty variable counts as unset, so callers need only test for null.
const char *env(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The result has at least one part, even for an empty text, so front() on it has something to
// return.
std::vector<std::string> split(const std::string &text, char at)
{
    std::vector<std::string> parts;
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type end = text.find(at, begin);
        // For the last part end is npos, and substr cuts the oversized count down to what is left.
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string::npos)
            return parts;
        begin = end + 1;
    }
}

// The platform plugins Qt tries, in its order: those QT_QPA_PLATFORM names,
// or else Wayland where the session points to it, and X11.
std::vector<std::string> platformsTried()
{
    std::vector<std::string> names;
    if (const char *chosen = env("QT_QPA_PLATFORM")) {
        // "wayland;xcb:opt" yields "wayland" and "xcb".
        for (const std::string &entry : split(chosen, ';'))
            names.push_back(split(entry, ':').front()); // without the plugin's options
        return names;
    }
    const char *session = env("XDG_SESSION_TYPE");
    if (env("WAYLAND_DISPLAY") || (session && std::strcmp(session, "wayland") == 0))
        names.emplace_back("wayland");
    names.emplace_back("xcb");
    return names;
}

bool isWayland(const std::string &platform)
{
    // Comparing only the first seven characters also takes in variants such as "wayland-egl".
    return platform.compare(0, 7, "wayland") == 0;
}

bool xAnswers(std::string &tried)
{
    const char *display = env("DISPLAY");
    tried = display ? std::string("display ") + display : std::string("display (DISPLAY is not set)");
    if (!display)
        return false;
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the connection is released either way.
    xcb_connection_t *connection = xcb_connect(display, nullptr);
    const bool reached = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return reached;
}

// Where libwayland-client would connect: a socket handed over, or the one
// WAYLAND_DISPLAY names (wayland-0 when unset), relative to XDG_RUNTIME_DIR
// unless it is a path. A compositor answers when the socket takes the call.
bool waylandAnswers(std::string &tried)
{
    if (const char *handed = env("WAYLAND_SOCKET")) {
        tried = std::string("Wayland socket ") + handed;
        // This only asks whether the descriptor is open. Connecting or closing here would use up
        // the socket meant for Qt.
        return fcntl(std::atoi(handed), F_GETFD) != -1;
    }
    const char *name = env("WAYLAND_DISPLAY");
    const std::string display = name ? name : "wayland-0";
    tried = "Wayland display " + display;
    std::string path = display;
    if (display.front() != '/') {
        const char *runtime = env("XDG_RUNTIME_DIR");
        if (!runtime) {
            tried += " (XDG_RUNTIME_DIR is not set)";
            return false;
        }
        path = std::string(runtime) + '/' + display;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero as well, so one that exactly fills the field is
    // refused.
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reached = connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return reached;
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
    std::string tried;
    for (const std::string &platform : platformsTried()) {
        std::string named;
        if (isWayland(platform)) {
            if (waylandAnswers(named))
                return true;
        } else if (platform == "xcb") {
            if (xAnswers(named))
                return true;
        } else {
            // Any other platform ends the search at once, even after an earlier one has failed.
            return true; // Qt's own business
        }
        // Two failures read like "Wayland display wayland-0 or display :0".
        tried += (tried.empty() ? "" : " or ") + named;
    }
    const std::string name = baseName(program ? program : "");
    std::fprintf(stderr,
                 "%s: no display could be opened: %s; start it on a desktop, "
                 "or under a virtual one: xvfb-run -a %s\n",
                 name.c_str(), tried.c_str(), name.c_str());
    return false;
#else
    (void)program;
    return true;
#endif
}

// _Exit runs no destructors of static objects and no atexit handlers, so whatever must still
// happen has to be done before it.
void endProgram(int status)
{
#if defined(__SANITIZE_ADDRESS__)
    // The leak check that the end of the process would have made.
    __lsan_do_leak_check();
#endif
    removeLeftovers();
    // Buffered output would otherwise be lost, as _Exit need not flush open streams.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace platform
