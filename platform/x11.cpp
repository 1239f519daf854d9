/*
 * Asks the X server, over Qt's own connection, to stop sending releases between key repeats, and
 * answers false wherever that connection or the extension is not to be had.
 */
#include "x11.h"

#include <QGuiApplication>

#if defined(PLATFORM_WITH_XCB) && QT_CONFIG(xcb)
#define WITH_XCB 1
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>
// The header names a member "explicit", a keyword of C++.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#endif

namespace platform {

#ifdef WITH_XCB

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T *reply)
{
    // xcb allocates replies with malloc and leaves them to the caller, so they go back through
    // free.
    return Reply<T>(reply, &std::free);
}

// Qt's own connection: per-client settings of the server only hold for it.
xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool useDetectableAutoRepeat()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // This pointer belongs to xcb's cache and must not be freed, unlike the replies below.
    const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return false;
    // The server expects this version exchange before any other XKB request.
    const auto used = owned(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!used || !used->supported)
        return false;
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // The first flag selects which setting to change, the second gives its new value.
    const auto flags = owned(xcb_xkb_per_client_flags_reply(
        c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
    return flags && (flags->supported & flag) && (flags->value & flag);
}

#else

bool useDetectableAutoRepeat()
{
    return false;
}

#endif

} // namespace platform
