/*
 * Talks to sway over its socket in blocking question-and-answer pairs and picks windows out of the
 * JSON that comes back. tree() and command() both go through ask(), which frames the message and
 * reads the answer by its stated length, so that the next question starts at a fresh header.
 * findWindow() and clientArea() touch no socket: they work on a tree already fetched, so a caller
 * waiting for a change must fetch a new one each time.
 */
#include "swayipc.h"

#include <QJsonDocument>

#include <cstring>
#include <functional>

namespace {

// Limits each single wait on the socket, not a whole answer, which may arrive in several chunks.
constexpr int AnswerMs = 10000;
const QByteArray Magic("i3-ipc");
// Message types of the i3 IPC protocol, which sway speaks.
constexpr quint32 RunCommand = 0;
constexpr quint32 GetTree = 4;

} // namespace

bool SwayIpc::connectTo(const QString &socketPath)
{
    m_socket.connectToServer(socketPath);
    return m_socket.waitForConnected(AnswerMs);
}

QJsonDocument SwayIpc::ask(quint32 type, const QByteArray &payload)
{
    // Magic, length and type in the machine's byte order, then the payload;
    // the answer comes the same way.
    QByteArray message = Magic;
    // The length counts the payload alone. "[pid=42] move scratchpad" has 24 bytes, so the message
    // is 6 + 8 + 24 = 38 bytes long.
    const quint32 header[2] = {quint32(payload.size()), type};
    message.append(reinterpret_cast<const char *>(header), sizeof header);
    message.append(payload);
    m_socket.write(message);
    if (!m_socket.waitForBytesWritten(AnswerMs))
        return {};
    const auto readExactly = [this](qint64 size) {
        QByteArray data;
        while (data.size() < size) {
            // Buffered bytes are checked first because waitForReadyRead() waits for new data, and
            // would sit out its time if the rest had already come.
            if (!m_socket.bytesAvailable() && !m_socket.waitForReadyRead(AnswerMs))
                return QByteArray();
            data += m_socket.read(size - data.size());
        }
        return data;
    };
    const QByteArray head = readExactly(Magic.size() + qint64(sizeof header));
    // A timeout leaves head empty, which fails this test too and yields a null document.
    if (!head.startsWith(Magic))
        return {};
    quint32 answer[2];
    // Copied, not cast: the numbers start at offset 6, which is not aligned for a quint32.
    std::memcpy(answer, head.constData() + Magic.size(), sizeof answer);
    return QJsonDocument::fromJson(readExactly(answer[0]));
}

QJsonObject SwayIpc::tree()
{
    // A failed exchange gives an empty object, in which findWindow() finds nothing.
    return ask(GetTree, {}).object();
}

bool SwayIpc::command(const QString &text)
{
    // One text may hold several commands, each with its own result. The first failure is reported,
    // though commands before it may have taken effect.
    const QJsonArray results = ask(RunCommand, text.toUtf8()).array();
    if (results.isEmpty())
        return false;
    for (const QJsonValue &result : results)
        if (!result.toObject().value(QLatin1String("success")).toBool()) {
            qWarning().noquote() << "sway:" << text << "fails:"
                                 << result.toObject().value(QLatin1String("error")).toString();
            return false;
        }
    return true;
}

QRect SwayWindow::clientArea() const
{
    const auto rect = [](const QJsonValue &value) {
        const QJsonObject r = value.toObject();
        return QRect(r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
                     r.value(QLatin1String("width")).toInt(), r.value(QLatin1String("height")).toInt());
    };
    const QRect outer = rect(node.value(QLatin1String("rect")));
    const QRect inner = rect(node.value(QLatin1String("window_rect")));
    // window_rect is relative to rect: with rect at (100, 50) and window_rect at (2, 24), the
    // client area starts at (102, 74) and keeps the inner size.
    return inner.translated(outer.topLeft());
}

SwayWindow findWindow(const QJsonObject &tree, qint64 pid, const QString &title)
{
    SwayWindow found;
    // A std::function, because the lambda calls itself by name.
    std::function<void(const QJsonObject &, const QString &)> walk = [&](const QJsonObject &node,
                                                                       const QString &workspace) {
        // Windows do not name their workspace, so the nearest one above is passed down.
        const QString here = node.value(QLatin1String("type")).toString() == QLatin1String("workspace")
            ? node.value(QLatin1String("name")).toString() : workspace;
        const QJsonArray floating = node.value(QLatin1String("floating_nodes")).toArray();
        for (int i = 0; i < floating.size(); ++i) {
            const QJsonObject child = floating.at(i).toObject();
            // Both must match, as one process can have several windows, such as a game and its
            // score board.
            if (child.value(QLatin1String("pid")).toInteger() == pid
                && child.value(QLatin1String("name")).toString() == title) {
                found = {child, here, i};
                return;
            }
            walk(child, here);
        }
        for (const QJsonValue &value : node.value(QLatin1String("nodes")).toArray()) {
            const QJsonObject child = value.toObject();
            if (child.value(QLatin1String("pid")).toInteger() == pid
                && child.value(QLatin1String("name")).toString() == title) {
                found = {child, here, -1};
                return;
            }
            walk(child, here);
        }
    };
    walk(tree, QString());
    // Without a match this is still the default, whose empty node makes isNull() true.
    return found;
}
