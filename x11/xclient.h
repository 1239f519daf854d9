#pragma once

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QRect>

#include <xcb/xcb.h>

// A client of the test's own X server that reads what the window manager
// tells about the windows.
class XClient
{
public:
    // Connects with the cookie named by XAUTHORITY.
    explicit XClient(const QByteArray &display);
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool connected() const;
    QSize screenSize() const;

    // A window manager has taken the screen and tells what it supports.
    bool windowManagerRunning();

    // The client area on the screen, and with the frame the window manager
    // reports around it (_NET_FRAME_EXTENTS).
    QRect clientArea(xcb_window_t window);
    QRect outerArea(xcb_window_t window);

private:
    xcb_atom_t atom(const char *name);
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
    QList<quint32> cardinals(xcb_window_t window, const char *name, xcb_atom_t type);

    xcb_connection_t *m_conn;
    xcb_window_t m_root = XCB_NONE;
};
