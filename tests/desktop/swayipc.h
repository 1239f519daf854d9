#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QRect>
#include <QString>

// A client of sway's IPC socket: what the compositor tells about its
// windows, and commands to it, as swaymsg sends them.
class SwayIpc
{
public:
    bool connectTo(const QString &socketPath);

    // The whole tree of outputs, workspaces and windows (get_tree).
    QJsonObject tree();
    // Runs a command such as "[pid=42] move scratchpad"; true where sway
    // carried it out.
    bool command(const QString &text);

private:
    QJsonDocument ask(quint32 type, const QByteArray &payload);

    QLocalSocket m_socket;
};

// A window of sway's tree: a view with its title and process.
struct SwayWindow {
    QJsonObject node;
    bool isNull() const { return node.isEmpty(); }
    // Its client area on the screen, without sway's border and title bar.
    QRect clientArea() const;
    bool focused() const { return node.value(QLatin1String("focused")).toBool(); }
    bool visible() const { return node.value(QLatin1String("visible")).toBool(); }
    bool floating() const { return node.value(QLatin1String("type")).toString() == QLatin1String("floating_con"); }
    // sway draws its border around it, as the games ask for server-side
    // decorations. Until sway has read that request it places a new window
    // as one without a border, and it moves the window once it has.
    bool decorated() const { return node.value(QLatin1String("border")).toString() != QLatin1String("none"); }
    QString workspace;
    // Where it stands among its workspace's floating windows, bottom first;
    // -1 where it is tiled.
    int floatingIndex = -1;
};

// The window of this process with this title, as the tree tells it.
SwayWindow findWindow(const QJsonObject &tree, qint64 pid, const QString &title);
