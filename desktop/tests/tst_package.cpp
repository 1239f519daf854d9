// Unpacks the Debian package that scripts/deb.sh built (the debian_package
// test) into a scratch root and checks what a desktop finds there; then
// starts each installed game on its own X server, with no window manager, and
// closes it the way a window manager does when the user clicks the close
// button.
#include "platform/qt/sharpicon.h"
#include "xserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Checks the built package in two ways: as files, with dpkg-deb, readelf, appstreamcli and direct
// reads of the unpacked tree, and as running programs, through an X connection of its own.
// initTestCase unpacks the package and starts the X server, and all tests rely on both. The list
// of games supplies the rows of the per-game tests, run() wraps the command-line tools, and
// XClient finds a game's window, reads its properties and asks it to close. showAndClose joins
// these steps into one start of a game at a given scale.
struct Game {
    QString program;
    QString caption;
    QString picture;
};

// Built once from the comma-separated GAMES definition, in its order. The list is static and
// constant, so references to it and indexes into it stay valid between a data function and its
// test. A name other than the two known ones adds no entry.
const QList<Game> &games()
{
    static const QList<Game> all = [] {
        QList<Game> list;
        for (const QString &name : QStringLiteral(GAMES).split(QLatin1Char(','))) {
            if (name == QLatin1String("wippbalken"))
                list.append({name, QStringLiteral("Wackelbalken"), QStringLiteral(BALANCE_PICTURE)});
            else if (name == QLatin1String("tippjagd"))
                list.append({name, QStringLiteral("Fingerjagd"), QStringLiteral(KEYS_PICTURE)});
        }
        return list;
    }();
    return all;
}

QString metainfoName(const QString &program)
{
    return QStringLiteral(APPSTREAM_PREFIX ".%1.metainfo.xml").arg(program);
}

// Runs a tool to its end; its output, or a failure naming it.
struct Run {
    // Stays false unless the tool started, ended by itself in time and returned 0.
    bool ok = false;
    QString output;
};

Run run(const QString &program, const QStringList &args, const QString &dir = {})
{
    QProcess p;
    // Errors and normal output arrive in one text, so a failure report shows both in the order
    // they came.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!dir.isEmpty())
        p.setWorkingDirectory(dir);
    p.start(program, args);
    // False after five minutes, and also when the tool could not be started, for instance because
    // it is not installed.
    const bool finished = p.waitForFinished(300000);
    Run r;
    r.output = QString::fromLocal8Bit(p.readAll());
    r.ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!r.ok)
        qWarning().noquote() << program << args.join(QLatin1Char(' ')) << "failed:\n" << r.output;
    return r;
}

// A client of the test's own X server, reading what a window manager reads.
class XClient {
public:
    explicit XClient(const QByteArray &display)
        : m_conn(xcb_connect(display.constData(), nullptr))
    {
        // xcb_connect returns an object even when it fails, so the failure shows only here. The
        // atoms then stay XCB_NONE, and callers must ask connected() before using the client.
        if (xcb_connection_has_error(m_conn))
            return;
        // The root window of the first screen; its children are the top-level windows.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        m_wmProtocols = atom("WM_PROTOCOLS");
        m_wmDeleteWindow = atom("WM_DELETE_WINDOW");
        m_netWmName = atom("_NET_WM_NAME");
        m_netWmIcon = atom("_NET_WM_ICON");
        m_utf8 = atom("UTF8_STRING");
    }
    // A failed connection has to be released in the same way.
    ~XClient() { xcb_disconnect(m_conn); }
    // A copy would disconnect the same connection a second time.
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool connected() const { return !xcb_connection_has_error(m_conn); }

    // The mapped top-level window with this title, or none.
    xcb_window_t viewableWindow(const QString &title)
    {
        // Without a window manager nothing wraps the games' windows in frames, so they are direct
        // children of the root and one level of the tree is enough.
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, m_root), nullptr);
        if (!tree)
            return XCB_NONE;
        xcb_window_t found = XCB_NONE;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
            // A window may vanish between the tree query and this request; the reply is then null
            // and the window is passed over.
            auto *attributes = xcb_get_window_attributes_reply(
                m_conn, xcb_get_window_attributes(m_conn, children[i]), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            // xcb allocates replies with malloc and leaves them to the caller, hence the free here
            // and after every other reply; free accepts null.
            std::free(attributes);
            if (viewable && QString::fromUtf8(property(children[i], m_netWmName, m_utf8)) == title)
                found = children[i];
        }
        std::free(tree);
        return found;
    }

    QSize size(xcb_window_t window)
    {
        auto *geometry = xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, window), nullptr);
        // The size is in device pixels, so it doubles at 200 %. An invalid QSize stands for a
        // window that is gone.
        const QSize s = geometry ? QSize(geometry->width, geometry->height) : QSize();
        std::free(geometry);
        return s;
    }

    // WM_CLASS: the instance and the class name.
    QStringList windowClass(xcb_window_t window)
    {
        // Both names end in a null byte. "a\0a\0" loses its last byte and then splits into two
        // entries; without the chop there would be an empty third.
        QByteArray raw = property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        if (raw.endsWith('\0'))
            raw.chop(1);
        return QString::fromLatin1(raw).split(QLatin1Char('\0'));
    }

    // The pictures in _NET_WM_ICON: width, height, then ARGB rows, repeated.
    QList<QImage> icons(xcb_window_t window)
    {
        const QByteArray raw = property(window, m_netWmIcon, XCB_ATOM_CARDINAL);
        const auto *data = reinterpret_cast<const quint32 *>(raw.constData());
        // The property is an array of 32-bit values, so all positions below count values, not
        // bytes.
        const qsizetype count = raw.size() / 4;
        QList<QImage> images;
        // Each round needs at least the two values of a header. A 16 x 16 picture takes 2 + 256
        // values, so the next header is at 258.
        for (qsizetype at = 0; at + 2 <= count;) {
            const int w = int(data[at]), h = int(data[at + 1]);
            at += 2;
            // A picture with an empty side, or one reaching past the end of the property, ends the
            // reading; the pictures before it are kept. The product is formed in qsizetype so that
            // it does not overflow int.
            if (w <= 0 || h <= 0 || at + qsizetype(w) * h > count)
                break;
            QImage image(w, h, QImage::Format_ARGB32);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.setPixel(x, y, data[at + y * w + x]);
            at += qsizetype(w) * h;
            images << image;
        }
        return images;
    }

    // What a window manager sends when the user clicks the close button.
    void requestClose(xcb_window_t window)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        // The data are five 32-bit values, of which the first names the protocol and the second
        // the time.
        event.format = 32;
        event.window = window;
        event.type = m_wmProtocols;
        event.data.data32[0] = m_wmDeleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the X server delivers the event to the client that created the
        // window, whatever events that client selected.
        xcb_send_event(m_conn, false, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&event));
        // Requests are buffered; without the flush the message might not leave while the caller
        // waits for the game to end.
        xcb_flush(m_conn);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        // The false argument makes the server create the atom if no one has used the name yet, so
        // asking before a game has started gives a valid atom as well.
        auto *reply = xcb_intern_atom_reply(
            m_conn, xcb_intern_atom(m_conn, false, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return a;
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        // The length counts units of four bytes, so 1 << 20 allows 4 MiB, room for the icons in
        // one request. If the property is missing or has another type, the value is empty.
        auto *reply = xcb_get_property_reply(
            m_conn, xcb_get_property(m_conn, false, window, name, type, 0, 1 << 20), nullptr);
        QByteArray value;
        if (reply)
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return value;
    }

    xcb_connection_t *m_conn;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_wmProtocols = XCB_NONE, m_wmDeleteWindow = XCB_NONE, m_netWmName = XCB_NONE,
               m_netWmIcon = XCB_NONE, m_utf8 = XCB_NONE;
};

} // namespace

class TestPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void declaresItsRelations_data();
    void declaresItsRelations();
    void holdsExactlyTheGamesFiles();
    void debugSymbolsMatchThePrograms_data();
    void debugSymbolsMatchThePrograms();
    void menuEntriesPointAtInstalledFiles_data();
    void menuEntriesPointAtInstalledFiles();
    void themeIconsAreTheSharpPictures_data();
    void themeIconsAreTheSharpPictures();
    void installedTreeValidates();

    void installedGameShowsAndClosesCleanly_data();
    void installedGameShowsAndClosesCleanly();

private:
    QString installed(const QString &path) const { return m_dir.filePath(QStringLiteral("root/usr/") + path); }
    QString program(const QString &name) const { return installed(QStringLiteral("games/") + name); }
    // What was read from the window while it was open. It keeps its empty defaults if the game did
    // not get that far.
    struct Shown {
        QSize size;
        QStringList windowClass;
        QList<QImage> icons;
    };
    Shown showAndClose(const Game &game, int scale);

    // Declared before m_xserver and so destroyed after it: the server is started with this
    // folder's path.
    QTemporaryDir m_dir;
    QString m_deb;
    QString m_dbgsym;
    PrivateXServer m_xserver;
    QByteArray m_display;
};

void TestPackage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir out(QStringLiteral(DEB_DIR));
    const QStringList debs = out.entryList({QStringLiteral("*.deb")}, QDir::Files, QDir::Name);
    QVERIFY2(debs.size() == 2, qPrintable(QStringLiteral("want the package and its -dbgsym in %1, found: %2")
                                              .arg(out.path(), debs.join(QLatin1Char(' ')))));
    // Sorted by name, the -dbgsym package comes first.
    m_dbgsym = out.filePath(debs[0]);
    m_deb = out.filePath(debs[1]);
    // Confirms the order relied on above: after the same package name, the hyphen of -dbgsym sorts
    // before the underscore that starts the version.
    QVERIFY(m_dbgsym.contains(QLatin1String("-dbgsym_")));
    QVERIFY(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_dir.filePath(QStringLiteral("root"))}).ok);

    QVERIFY2(m_xserver.start(m_dir.path(), QStringLiteral("1280x1024x24")).isEmpty(),
             "no X server of the test's own");
    // Both xcb_connect in this process and the games, which inherit the environment, find the key
    // to the server through this variable.
    qputenv("XAUTHORITY", QFile::encodeName(m_xserver.authority()));
    m_display = m_xserver.display().toLocal8Bit();
}

void TestPackage::cleanupTestCase()
{
    m_xserver.stop();
}

void TestPackage::declaresItsRelations_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("package");
    // From the libraries the programs link, found by dpkg-shlibdeps.
    QTest::newRow("Qt Widgets") << "Depends" << "libqt6widgets6";
    QTest::newRow("Qt Gui, with the xcb platform") << "Depends" << "libqt6gui6";
    QTest::newRow("Qt Core") << "Depends" << "libqt6core6";
    QTest::newRow("C++ library") << "Depends" << "libstdc++6";
    // Qt's own connection to the X server, asked for what Qt leaves out.
    QTest::newRow("X client library") << "Depends" << "libxcb1";
    QTest::newRow("its keyboard extension") << "Depends" << "libxcb-xkb1";
    // The stand-in for the balance game's big letters.
    QTest::newRow("Comic Neue") << "Depends" << "fonts-comic-neue";
    // Qt's platform plugin for a Wayland desktop.
    QTest::newRow("Qt on Wayland") << "Recommends" << "qt6-wayland";
    QTest::newRow("games") << "Section" << "games";
}

void TestPackage::declaresItsRelations()
{
    QFETCH(QString, field);
    QFETCH(QString, package);
    // Asked for a single field, dpkg-deb prints its value without the field name.
    const Run value = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, field});
    QVERIFY(value.ok);
    // The name must be a whole entry, bounded by a comma, a bar, a space or an end. "libxcb1 (>=
    // 1.6), libc6" matches libxcb1, but libxcb1-dev would not.
    const QRegularExpression entry(QStringLiteral("(^|[,|]\\s*)%1(\\s|,|$)")
                                       .arg(QRegularExpression::escape(package)));
    QVERIFY2(entry.match(value.output.trimmed()).hasMatch(), qPrintable(value.output));
}

void TestPackage::holdsExactlyTheGamesFiles()
{
    // The complete list, so that a file too many fails the test as well as a missing one.
    QStringList expected;
    for (const Game &game : games()) {
        expected << QStringLiteral("usr/games/") + game.program
                 << QStringLiteral("usr/share/man/man6/%1.6.gz").arg(game.program)
                 << QStringLiteral("usr/share/applications/%1.desktop").arg(game.program)
                 << QStringLiteral("usr/share/metainfo/") + metainfoName(game.program);
        for (int size : platform::IconSizes)
            expected << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(game.program);
    }
    expected << QStringLiteral("usr/share/doc/wippbalken-tippjagd/copyright")
             << QStringLiteral("usr/share/doc/wippbalken-tippjagd/changelog.gz");
    // Directory iteration has no fixed order, so both lists are sorted before they are compared.
    expected.sort();

    const QDir root(m_dir.filePath(QStringLiteral("root")));
    QStringList found;
    // Hidden files are listed too, or a stray dot file would go unnoticed. Directories themselves
    // are not compared.
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << root.relativeFilePath(it.next());
    found.sort();
    QCOMPARE(found, expected);

    for (const Game &game : games()) {
        const QFileInfo file(program(game.program));
        QVERIFY2(file.isExecutable(), qPrintable(file.filePath()));
    }
}

void TestPackage::debugSymbolsMatchThePrograms_data()
{
    QTest::addColumn<QString>("program");
    for (const Game &game : games())
        QTest::newRow(qPrintable(game.program)) << game.program;
}

// The -dbgsym package holds the debug information of exactly these programs,
// found by their build ID as gdb looks for it.
void TestPackage::debugSymbolsMatchThePrograms()
{
    QFETCH(QString, program);
    // The local variable hides the member function of the same name, hence this->.
    const Run notes = run(QStringLiteral("readelf"), {QStringLiteral("-n"), this->program(program)});
    QVERIFY(notes.ok);
    // The build ID is expected as 40 hexadecimal digits; another length gives no match and fails
    // on the next line.
    const QRegularExpressionMatch id =
        QRegularExpression(QStringLiteral("Build ID: ([0-9a-f]{40})")).match(notes.output);
    QVERIFY2(id.hasMatch(), qPrintable(notes.output));
    const QString buildId = id.captured(1);

    const Run ids = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_dbgsym, QStringLiteral("Build-Ids")});
    QVERIFY(ids.ok);
    // The field lists the IDs of all programs separated by white space, so it is split and
    // searched for a whole ID.
    QVERIFY2(ids.output.split(QRegularExpression(QStringLiteral("\\s+"))).contains(buildId), qPrintable(ids.output));
    const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_dbgsym});
    QVERIFY(contents.ok);
    // The first two digits name the folder and the other 38 the file: an ID starting abcd lies in
    // ab/cd….debug.
    const QString debugFile = QStringLiteral("./usr/lib/debug/.build-id/%1/%2.debug")
                                  .arg(buildId.left(2), buildId.mid(2));
    QVERIFY2(contents.output.contains(debugFile), qPrintable(debugFile + QLatin1Char('\n') + contents.output));
}

void TestPackage::menuEntriesPointAtInstalledFiles_data()
{
    QTest::addColumn<QString>("program");
    for (const Game &game : games())
        QTest::newRow(qPrintable(game.program)) << game.program;
}

void TestPackage::menuEntriesPointAtInstalledFiles()
{
    QFETCH(QString, program);
    // A desktop entry has the group and key=value layout of an INI file, close enough for
    // QSettings to read these keys.
    QSettings entry(installed(QStringLiteral("share/applications/%1.desktop").arg(program)),
                    QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    // Debian's /usr/games is not on every desktop session's PATH.
    QCOMPARE(entry.value(QStringLiteral("Exec")).toString(), QStringLiteral("/usr/games/") + program);
    QCOMPARE(entry.value(QStringLiteral("TryExec")).toString(), QStringLiteral("/usr/games/") + program);
    // A desktop matches this against the window's WM_CLASS, which
    // installedGameShowsAndClosesCleanly compares with the same program name.
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")).toString(), program);
    const QString icon = entry.value(QStringLiteral("Icon")).toString();
    // The icon name comes from the entry itself, so a name that fits no installed picture fails
    // here.
    for (int size : platform::IconSizes)
        QVERIFY(QFileInfo::exists(
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon))));
    // Split first, so that Game must be a category of its own and not part of a longer word.
    QVERIFY(entry.value(QStringLiteral("Categories")).toString().split(QLatin1Char(';')).contains(QStringLiteral("Game")));
}

void TestPackage::themeIconsAreTheSharpPictures_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("size");
    for (const Game &game : games())
        for (int size : platform::IconSizes)
            QTest::addRow("%s %d", qPrintable(game.program), size) << game.program << game.picture << size;
}

// The menu shows the same pixels as the window's title bar.
void TestPackage::themeIconsAreTheSharpPictures()
{
    QFETCH(QString, program);
    QFETCH(QString, picture);
    QFETCH(int, size);
    const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(program)));
    // QImage's comparison also takes the pixel format into account, and a loaded PNG may have
    // another one, hence the conversion.
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32), platform::sharpScaled(QImage(picture), size));
}

// appstreamcli's view of the whole tree: metainfo, the menu entry it names,
// and the icon that entry names.
void TestPackage::installedTreeValidates()
{
    // Without network access, so the result does not depend on whether the addresses in the
    // metainfo can be reached.
    QVERIFY(run(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), m_dir.filePath(QStringLiteral("root"))})
                .ok);
}

void TestPackage::installedGameShowsAndClosesCleanly_data()
{
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height"); // 0: grows with the menu bar
    for (int i = 0; i < games().size(); ++i) {
        const bool balance = games()[i].program == QLatin1String("wippbalken");
        // The row carries the index into games(). The balance window has a fixed 356 x 215, while
        // for the other only the width of 280 is exact.
        QTest::newRow(qPrintable(games()[i].program)) << i << (balance ? 356 : 280) << (balance ? 215 : 0);
    }
}

// Run once at 100 % and once at 200 %: the second window must be the first
// in twice the pixels, and its icon as sharp.
void TestPackage::installedGameShowsAndClosesCleanly()
{
    QFETCH(int, game);
    QFETCH(int, width);
    QFETCH(int, height);
    const Shown normal = showAndClose(games()[game], 1);
    // A failure recorded in showAndClose does not leave this function by itself; without the check
    // the empty result would add misleading failures.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(normal.size.width(), width);
    if (height > 0)
        QCOMPARE(normal.size.height(), height);
    else
        QVERIFY(normal.size.height() > 50);
    QCOMPARE(normal.windowClass, QStringList({games()[game].program, games()[game].program}));

    QList<QSize> sizes;
    for (const QImage &icon : normal.icons)
        sizes << icon.size();
    QList<QSize> expected;
    for (int size : platform::IconSizes)
        expected << QSize(size, size);
    // The window must offer exactly the theme's sizes, in the same order.
    QCOMPARE(sizes, expected);

    const Shown doubled = showAndClose(games()[game], 2);
    if (QTest::currentTestFailed())
        return;
    // For the balance game, 356 x 215 becomes 712 x 430.
    QCOMPARE(doubled.size, 2 * normal.size);
    const QImage sharp64 = platform::sharpScaled(QImage(games()[game].picture), 64);
    // The 64-pixel icon must match pixel for pixel in both runs, so the scale factor must not have
    // resampled it.
    for (const Shown &shown : {normal, doubled}) {
        auto it = std::find_if(shown.icons.begin(), shown.icons.end(),
                               [](const QImage &i) { return i.size() == QSize(64, 64); });
        QVERIFY(it != shown.icons.end());
        QCOMPARE(*it, sharp64);
    }
}

// Starts the game on the test's server, waits for its window, reads it, asks it to close and waits
// for the end. Problems are recorded with qFail, which does not stop the caller, so the caller has
// to check currentTestFailed().
TestPackage::Shown TestPackage::showAndClose(const Game &game, int scale)
{
    Shown shown;
    XClient x(m_display);
    if (!x.connected()) {
        QTest::qFail("cannot reach the test's X server", __FILE__, __LINE__);
        return shown;
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Sends the game to the test's server through X11 even if the tester's session runs on
    // Wayland, and sets the scale for this start alone.
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(this->program(game.program), {});
    if (!program.waitForStarted()) {
        QTest::qFail(qPrintable(game.program + QStringLiteral(" does not start")), __FILE__, __LINE__);
        return shown;
    }

    // Look again whenever the program has had 50 ms, until it shows or ends.
    xcb_window_t window = XCB_NONE;
    const QDeadlineTimer deadline(20000);
    // The wait doubles as the pause between looks. It returns true as soon as the game ends, so a
    // crash at start-up is reported at once and not after 20 seconds.
    while ((window = x.viewableWindow(game.caption)) == XCB_NONE && !deadline.hasExpired()
           && !program.waitForFinished(50)) {
    }
    if (window == XCB_NONE) {
        // The game may still be running without the expected window; it is ended first so that its
        // whole output can go into the report.
        program.kill();
        program.waitForFinished();
        QTest::qFail(qPrintable(QStringLiteral("no window \"%1\" at %2×; output:\n%3")
                                    .arg(game.caption).arg(scale)
                                    .arg(QString::fromLocal8Bit(program.readAll()))),
                     __FILE__, __LINE__);
        return shown;
    }
    // All of this has to be read before the close request, since the window and its properties
    // disappear with the game.
    shown.size = x.size(window);
    shown.windowClass = x.windowClass(window);
    shown.icons = x.icons(window);

    x.requestClose(window);
    const bool ended = program.waitForFinished(20000);
    if (!ended)
        program.kill();
    const QString output = QString::fromLocal8Bit(program.readAll());
    // Closing the window must end the whole process with status 0; a game that hangs, crashes or
    // returns an error is reported with its output.
    if (!ended || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        QTest::qFail(qPrintable(QStringLiteral("%1 at %2× did not end cleanly when closed (exit %3); output:\n%4")
                                    .arg(game.program).arg(scale).arg(program.exitCode()).arg(output)),
                     __FILE__, __LINE__);
    return shown;
}

// The test needs no GUI application of its own: it reaches the X server through xcb, and the games
// are separate processes.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
