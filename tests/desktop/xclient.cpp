/*
 * Asks an X server about windows over XCB, one blocking request and reply at a time. Window
 * manager properties pass through one chain: a name becomes an atom, the property's bytes are
 * fetched, and these are split into 32-bit values that the public methods interpret. A failed or
 * mistyped read comes out as an empty or zero result, since the error details are dropped. The
 * root window found on connecting is the starting point for desktop-wide queries.
 */
#include "xclient.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// XCB allocates replies with malloc, so free must release them; a null reply is fine and frees
// nothing.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T *reply)
{
    return {reply, &std::free};
}

} // namespace

// xcb_connect gives a connection object even on failure, so the error state tells success; m_root
// then stays XCB_NONE.
XClient::XClient(const QByteArray &display) : m_conn(xcb_connect(display.constData(), nullptr))
{
    if (connected())
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
}

XClient::~XClient()
{
    xcb_disconnect(m_conn);
}

bool XClient::connected() const
{
    return !xcb_connection_has_error(m_conn);
}

// Read from the setup data sent on connecting, without a round trip; needs a working connection.
QSize XClient::screenSize() const
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
    return {screen->width_in_pixels, screen->height_in_pixels};
}

xcb_atom_t XClient::atom(const char *name)
{
    // With only_if_exists false, the server creates an unknown atom, so XCB_ATOM_NONE means the
    // request failed.
    const auto reply = owned(xcb_intern_atom_reply(
        m_conn, xcb_intern_atom(m_conn, false, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString XClient::atomName(xcb_atom_t atom)
{
    const auto reply = owned(xcb_get_atom_name_reply(m_conn, xcb_get_atom_name(m_conn, atom), nullptr));
    if (!reply)
        return {};
    // The name in the reply has no terminating zero, hence the explicit length.
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                               xcb_get_atom_name_name_length(reply.get()));
}

QByteArray XClient::property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // The limit counts 32-bit units: 65536 of them, or 262144 bytes.
    const auto reply = owned(xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, false, window, name, type, 0, 1 << 16), nullptr));
    if (!reply || reply->type != type)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

QList<quint32> XClient::cardinals(xcb_window_t window, const char *name, xcb_atom_t type)
{
    const QByteArray raw = property(window, atom(name), type);
    // Whole values only: 10 bytes would give 2.
    QList<quint32> values(raw.size() / qsizetype(sizeof(quint32)));
    if (!values.isEmpty())
        std::memcpy(values.data(), raw.constData(), size_t(values.size()) * sizeof(quint32));
    return values;
}

bool XClient::windowManagerRunning()
{
    const QList<quint32> check = cardinals(m_root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    return check.size() == 1 && !cardinals(m_root, "_NET_SUPPORTED", XCB_ATOM_ATOM).isEmpty();
}

QList<xcb_window_t> XClient::stacking()
{
    return cardinals(m_root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
}

xcb_window_t XClient::activeWindow()
{
    const QList<quint32> active = cardinals(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.isEmpty() ? xcb_window_t(XCB_NONE) : active.first();
}

int XClient::wmState(xcb_window_t window)
{
    const xcb_atom_t wmState = atom("WM_STATE");
    const QByteArray raw = property(window, wmState, wmState);
    if (raw.size() < qsizetype(sizeof(quint32)))
        return 0;
    quint32 state;
    std::memcpy(&state, raw.constData(), sizeof state);
    return int(state);
}

QRect XClient::clientArea(xcb_window_t window)
{
    const auto geometry = owned(xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, window), nullptr));
    // The window's own origin is translated to the root, because its geometry is relative to its
    // parent, which may be a frame.
    const auto where = owned(xcb_translate_coordinates_reply(
        m_conn, xcb_translate_coordinates(m_conn, window, m_root, 0, 0), nullptr));
    if (!geometry || !where)
        return {};
    return {where->dst_x, where->dst_y, geometry->width, geometry->height};
}

QRect XClient::outerArea(xcb_window_t window)
{
    // Left, right, top, bottom.
    const QList<quint32> sides = cardinals(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (sides.size() != 4)
        return {};
    // QMargins takes left, top, right, bottom. Extents 4, 4, 24, 4 around a 300x200 client at
    // 104,74 give 308x228 at 100,50.
    return clientArea(window).marginsAdded(
        QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3])));
}

void XClient::requestClose(xcb_window_t window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_conn, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    // No reply is awaited here, so without the flush the event could stay in the output buffer.
    xcb_flush(m_conn);
}

QImage XClient::grab(xcb_window_t window)
{
    const auto geometry = owned(xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, window), nullptr));
    if (!geometry || geometry->depth != 24)
        return {};
    const auto image = owned(xcb_get_image_reply(
        m_conn,
        xcb_get_image(m_conn, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width,
                      geometry->height, ~0u),
        nullptr));
    if (!image)
        return {};
    // Depth 24 comes as 32 bits a pixel, which is QImage's RGB32 here.
    const int length = xcb_get_image_data_length(image.get());
    if (length != geometry->width * geometry->height * 4)
        return {};
    // This QImage only borrows the reply's memory; the copy outlives it.
    return QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height,
                  QImage::Format_RGB32)
        .copy();
}

QStringList XClient::allowedActions(xcb_window_t window)
{
    QStringList names;
    for (const quint32 action : cardinals(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM))
        names << atomName(action);
    return names;
}
