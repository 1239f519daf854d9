#include "x11.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(PLATFORM_WITH_XCB) && QT_CONFIG(xcb)
#define WITH_XCB 1
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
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

// How long a window manager gets to tell a frame before the window shows.
constexpr int FrameAnswerMs = 500;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> owned(T *reply)
{
    return Reply<T>(reply, &std::free);
}

// Qt's own connection: per-client settings of the server only hold for it.
xcb_connection_t *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const auto reply = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, false, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool rootSupports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t wanted)
{
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, false, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

std::optional<QMargins> frameExtents(xcb_connection_t *c, xcb_window_t window, xcb_atom_t extents)
{
    const auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, false, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    // Left, right, top, bottom.
    const auto *sides = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

xcb_window_t rootOf(xcb_connection_t *c, xcb_window_t window)
{
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
}

// Ties a window to its parent's window. WM_TRANSIENT_FOR naming the root
// window makes it a transient for the application's window group: the window
// manager keeps it above the group's other windows and brings it back with
// them, while its own minimise button minimises it alone (named for the
// parent itself, openbox would minimise the parent along with it). Going down
// with the parent is done here. Qt removes the property on every showing of a
// window that is no dialog, so it is written again after each.
class ParentLink : public QObject
{
public:
    explicit ParentLink(QWidget *window)
        : QObject(window), m_window(window),
          m_parent(window->parentWidget() ? window->parentWidget()->window() : nullptr)
    {
        window->installEventFilter(this);
        if (m_parent)
            m_parent->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Sent once Qt has mapped the native window.
        if (watched == m_window && event->type() == QEvent::ShowToParent)
            markAsGroupTransient();
        else if (watched == m_parent && event->type() == QEvent::WindowStateChange)
            followParent();
        return false;
    }

private:
    void markAsGroupTransient()
    {
        xcb_connection_t *c = connection();
        if (!c || !m_window->isWindow())
            return;
        const xcb_window_t window = xcb_window_t(m_window->winId());
        const xcb_window_t root = rootOf(c, window);
        if (root == XCB_WINDOW_NONE)
            return;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &root);
        xcb_flush(c);
    }

    void followParent()
    {
        if (m_parent->isMinimized()) {
            if (m_window->isVisible() && !m_window->isMinimized()) {
                m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
                m_minimisedAlong = true;
            }
        } else if (m_minimisedAlong) {
            // Where the window manager has not brought it back by itself.
            m_minimisedAlong = false;
            if (m_window->isVisible() && m_window->isMinimized())
                m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
        }
    }

    QWidget *m_window;
    QWidget *m_parent;
    bool m_minimisedAlong = false;
};

} // namespace

bool useDetectableAutoRepeat()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return false;
    const auto used = owned(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!used || !used->supported)
        return false;
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const auto flags = owned(xcb_xkb_per_client_flags_reply(
        c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
    return flags && (flags->supported & flag) && (flags->value & flag);
}

void keepWithParentWindow(QWidget *window)
{
    new ParentLink(window);
}

std::optional<QMargins> requestFrameExtents(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_window_t root = rootOf(c, id);
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || request == XCB_ATOM_NONE || !rootSupports(c, root, request))
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);

    // The answer is a property on the window; Qt reads the events, so this
    // asks for the property until it is there.
    const QDeadlineTimer deadline(FrameAnswerMs);
    for (;;) {
        if (const auto frame = frameExtents(c, id, extents))
            return frame;
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(1);
    }
}

#else

bool useDetectableAutoRepeat()
{
    return false;
}

void keepWithParentWindow(QWidget *)
{
}

std::optional<QMargins> requestFrameExtents(QWidget *)
{
    return std::nullopt;
}

#endif

} // namespace platform
