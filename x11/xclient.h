#pragma once

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

// A client of the test's own X server that reads what the window manager
// tells.
class XClient
{
public:
    // Connects with the cookie named by XAUTHORITY.
    explicit XClient(const QByteArray &display);
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool connected() const;

    // A window manager has taken the screen and tells what it supports.
    bool windowManagerRunning();

private:
    xcb_atom_t atom(const char *name);
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);
    QList<quint32> cardinals(xcb_window_t window, const char *name, xcb_atom_t type);

    xcb_connection_t *m_conn;
    xcb_window_t m_root = XCB_NONE;
};
