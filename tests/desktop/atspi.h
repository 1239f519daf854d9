#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QRect>

#include <functional>

class QDBusMessage;

// One object of the accessibility tree: the bus name of the program that
// holds it and its path there.
struct Accessible {
    QString service;
    QString path;
    bool isNull() const { return service.isEmpty(); }
};

// The AT-SPI states read here, by their numbers in the state set.
enum class AtSpiState { Active = 1, Checked = 4, Focused = 12, Showing = 25, Visible = 30 };

// Reads the accessibility tree over AT-SPI the way a screen reader does, and
// hears the changes the programs announce.
class AtSpi : public QObject
{
    Q_OBJECT
public:
    explicit AtSpi(const QDBusConnection &bus);

    // The program with this process id, once it has joined the tree.
    Accessible application(qint64 pid) const;
    QList<Accessible> children(const Accessible &node) const;
    QString name(const Accessible &node) const;
    QString description(const Accessible &node) const;
    // As AT-SPI names it: "push button", "label", "menu item", ...
    QString role(const Accessible &node) const;
    bool has(const Accessible &node, AtSpiState state) const;
    QRect extents(const Accessible &node) const; // on the screen
    double value(const Accessible &node) const;
    // The first object below root, depth first, that passes the test.
    Accessible find(const Accessible &root,
                    const std::function<bool(const Accessible &)> &test) const;

    // What a program announced: the kind is the signal ("PropertyChange",
    // "StateChanged"), the detail what changed ("accessible-name",
    // "checked"), detail1 the new state where a state changed. A screen
    // reader reads the new name itself when told of a change.
    struct Event {
        Accessible source;
        QString kind;
        QString detail;
        int detail1 = 0;
    };
    // Asks the registry for the events of this name (such as
    // "object:property-change:accessible-name"), as a screen reader does;
    // programs that start afterwards send them.
    bool listen(const QString &event);
    // What this object announced of that kind and detail, oldest first.
    QList<Event> heard(const Accessible &source, const QString &kind, const QString &detail) const;
    void forget() { m_heard.clear(); }

private slots:
    void hear(const QDBusMessage &message);

private:
    QDBusMessage call(const Accessible &node, const QString &interface, const QString &method,
                      const QVariantList &args = {}) const;
    QVariant property(const Accessible &node, const QString &interface, const QString &name) const;

    QDBusConnection m_bus;
    QList<Event> m_heard;
};
