#pragma once

#include <QByteArray>
#include <QList>
#include <QMargins>
#include <QImage>
#include <QRect>
#include <QStringList>

#include <xcb/xcb.h>

// A client of the test's own X server that reads what the window manager
// tells about the windows: their stacking, their state and their frames.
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

    // The managed windows, bottom first (_NET_CLIENT_LIST_STACKING).
    QList<xcb_window_t> stacking();
    xcb_window_t activeWindow();
    // WM_STATE: 1 normal, 3 iconic; 0 where the window has none.
    int wmState(xcb_window_t window);
    // What a window manager sends when the user clicks the close button.
    void requestClose(xcb_window_t window);
    // The client area on the screen, and with the frame the window manager
    // reports around it (_NET_FRAME_EXTENTS).
    QRect clientArea(xcb_window_t window);
    QRect outerArea(xcb_window_t window);
    // What the window shows, as the server holds it; null where it cannot
    // be read.
    QImage grab(xcb_window_t window);
    // The names of the actions the window manager allows on the window.
    QStringList allowedActions(xcb_window_t window);

private:
    xcb_atom_t atom(const char *name);
    QString atomName(xcb_atom_t atom);
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
    QList<quint32> cardinals(xcb_window_t window, const char *name, xcb_atom_t type);

    xcb_connection_t *m_conn;
    xcb_window_t m_root = XCB_NONE;
};
