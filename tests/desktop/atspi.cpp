/*
 * Reads and searches the accessibility tree of other programs over D-Bus, and records the events
 * they send. A caller finds a program's root by its process id, walks down from there through
 * children or find, and passes the nodes it gets to the readers of name, role, state and position.
 * These queries block until the reply or the timeout, and a failed one gives an empty or zero
 * value rather than an error. Events take another path: the constructor subscribes to the signals,
 * listen tells the registry which ones are wanted, hear stores them as they arrive and heard
 * filters the store.
 */
#include "atspi.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

const QString Registry = QStringLiteral("org.a11y.atspi.Registry");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString EventInterface = QStringLiteral("org.a11y.atspi.Event.Object");
constexpr int CallMs = 5000;

// Unpacks an array of structures, each a bus name and an object path. The reading order must match
// that layout, as the argument is a stream read from front to back.
QList<Accessible> references(const QVariant &reply)
{
    QList<Accessible> list;
    const QDBusArgument arg = reply.value<QDBusArgument>();
    arg.beginArray();
    while (!arg.atEnd()) {
        Accessible node;
        QDBusObjectPath path;
        arg.beginStructure();
        arg >> node.service >> path;
        arg.endStructure();
        node.path = path.path();
        list.append(node);
    }
    arg.endArray();
    return list;
}

} // namespace

AtSpi::AtSpi(const QDBusConnection &bus) : m_bus(bus)
{
    // The empty service and path match any sender, so events of all programs arrive here; heard
    // sorts them out by source.
    for (const char *kind : {"PropertyChange", "StateChanged"})
        m_bus.connect(QString(), QString(), EventInterface, QLatin1String(kind), this,
                      SLOT(hear(QDBusMessage)));
}

QDBusMessage AtSpi::call(const Accessible &node, const QString &interface, const QString &method,
                         const QVariantList &args) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(node.service, node.path, interface, method);
    message.setArguments(args);
    return m_bus.call(message, QDBus::Block, CallMs);
}

QVariant AtSpi::property(const Accessible &node, const QString &interface, const QString &name) const
{
    const QDBusMessage reply = call(node, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get wraps its result in a D-Bus variant, which has to be opened to reach the value itself.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// The registry's root has the running applications as children, known only by bus name. The bus
// daemon is asked for the process behind each name until one matches pid; a name whose owner
// cannot be told is passed over.
Accessible AtSpi::application(qint64 pid) const
{
    const QDBusMessage reply = call({Registry, QStringLiteral("/org/a11y/atspi/accessible/root")},
                                    AccessibleInterface, QStringLiteral("GetChildren"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    for (const Accessible &app : references(reply.arguments().constFirst())) {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
        ask << app.service;
        const QDBusMessage owner = m_bus.call(ask, QDBus::Block, CallMs);
        if (owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty()
            && owner.arguments().constFirst().toLongLong() == pid)
            return app;
    }
    return {};
}

QList<Accessible> AtSpi::children(const Accessible &node) const
{
    const QDBusMessage reply = call(node, AccessibleInterface, QStringLiteral("GetChildren"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return references(reply.arguments().constFirst());
}

QString AtSpi::name(const Accessible &node) const
{
    return property(node, AccessibleInterface, QStringLiteral("Name")).toString();
}

QString AtSpi::description(const Accessible &node) const
{
    return property(node, AccessibleInterface, QStringLiteral("Description")).toString();
}

QString AtSpi::role(const Accessible &node) const
{
    const QDBusMessage reply = call(node, AccessibleInterface, QStringLiteral("GetRoleName"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().toString();
}

bool AtSpi::has(const Accessible &node, AtSpiState state) const
{
    const QDBusMessage reply = call(node, AccessibleInterface, QStringLiteral("GetState"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Two 32-bit words, the lower states first.
    const QList<uint> words = qdbus_cast<QList<uint>>(reply.arguments().constFirst());
    const int bit = int(state);
    // State 34, for example, is bit 2 of the second word: 34 / 32 is 1 and 34 % 32 is 2. The size
    // test makes a state beyond the words received read as not set.
    return words.size() > bit / 32 && (words.at(bit / 32) >> (bit % 32)) & 1u;
}

QRect AtSpi::extents(const Accessible &node) const
{
    // The argument must go out as an unsigned integer, because D-Bus matches a method's arguments
    // by exact type.
    const QDBusMessage reply = call(node, QStringLiteral("org.a11y.atspi.Component"),
                                    QStringLiteral("GetExtents"), {QVariant::fromValue(uint(0))});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    int x = 0, y = 0, width = 0, height = 0;
    const QDBusArgument arg = reply.arguments().constFirst().value<QDBusArgument>();
    arg.beginStructure();
    arg >> x >> y >> width >> height;
    arg.endStructure();
    return QRect(x, y, width, height);
}

double AtSpi::value(const Accessible &node) const
{
    return property(node, QStringLiteral("org.a11y.atspi.Value"), QStringLiteral("CurrentValue"))
        .toDouble();
}

// Searches depth first: a child is tested before its own descendants, and those before its next
// sibling. The root itself is not tested. Each node visited costs a blocking call for its children
// besides what the test asks, so a search from a low root is much quicker. A null result means
// that nothing matched.
Accessible AtSpi::find(const Accessible &root,
                       const std::function<bool(const Accessible &)> &test) const
{
    for (const Accessible &child : children(root)) {
        if (test(child))
            return child;
        const Accessible below = find(child, test);
        if (!below.isNull())
            return below;
    }
    return {};
}

// Programs may hold back events that no one has registered for, so this belongs before the action
// whose events are awaited. False means that the registry refused or did not answer in time.
bool AtSpi::listen(const QString &event)
{
    QDBusMessage registration = QDBusMessage::createMethodCall(
        Registry, QStringLiteral("/org/a11y/atspi/registry"), QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("RegisterEvent"));
    registration << event << QStringList() << QString();
    const QDBusMessage reply = m_bus.call(registration, QDBus::Block, CallMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        qWarning().noquote() << "the registry takes no listener for" << event << reply.errorMessage();
    return reply.type() == QDBusMessage::ReplyMessage;
}

void AtSpi::hear(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    // Shorter messages do not have the expected layout of a detail text, two numbers and a value,
    // and are dropped.
    if (args.size() < 4)
        return;
    Event event;
    // The sender's bus name and object path together identify the node, in the same form that
    // references gives.
    event.source = {message.service(), message.path()};
    event.kind = message.member();
    event.detail = args.at(0).toString();
    event.detail1 = args.at(1).toInt();
    m_heard.append(event);
}

// Gives the matching events in order of arrival and leaves the store as it is, so a second call
// finds the same ones again. Signals are delivered through the event loop, which must have run
// since the action for its events to show here.
QList<AtSpi::Event> AtSpi::heard(const Accessible &source, const QString &kind,
                                 const QString &detail) const
{
    QList<Event> found;
    for (const Event &event : m_heard)
        if (event.source.service == source.service && event.source.path == source.path
            && event.kind == kind && event.detail == detail)
            found.append(event);
    return found;
}
