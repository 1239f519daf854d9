/*
 * Plays a seeded stream of random input against the key game and its score board, and tests that
 * the windows show what the rules hold. storm() looks up the widgets, then rolls for each step:
 * pointer, keys, the right key on purpose, ticks, menu choices, opening or closing the board, or a
 * timer shortage. The check lambda compares captions, ticker and menu marks with
 * form.rules().state() and is handed to the driver, whose failed() ends the loop. Row data comes
 * from storm_data(), and cleanup() lifts the timer limit after each row.
 */
#include "HighScore.h"
#include "TastenForm.h"

#include "boxwatcher.h"
#include "headless.h"
#include "realticks.h"
#include "stormdriver.h"

#include "platform/qt/bevelpanel.h"
#include "platform/qt/menu.h"
#include "platform/qt/ticker.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

class TestKeyStorm : public QObject {
    Q_OBJECT
private slots:
    void storm_data();
    void storm();
    void cleanup();
};

void TestKeyStorm::storm_data()
{
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("events");
    for (const storm::Run &run : storm::runs({1, 2, 3, 4}, 50000))
        QTest::addRow("seed %llu", run.seed) << run.seed << run.events;
}

void TestKeyStorm::cleanup()
{
    // The limit is process-wide and would starve the next row if a failed check left storm() while
    // it was set.
    platform::Ticker::setTimerLimit(-1);
}

void TestKeyStorm::storm()
{
    QFETCH(quint64, seed);
    QFETCH(int, events);
    const storm::Run run{seed, events};
    qInfo("storm seed %llu, %d events", seed, events);
    silenceHeadlessNoise();

    storm::StormRandom random(~seed);
    TForm1 form(&random);
    // Ticks come from the storm alone, so that a seed always plays the
    // same game.
    RealTicksHeldBack realTicks(form.timer());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWindow *window = form.windowHandle();
    QWidget *board = form.highForm();
    BoxWatcher watcher;

    // The search starts at the object given, because "Label1" to "Label3" are looked up in the
    // form and again in the board. A missing name aborts at once through qFatal(), which a QVERIFY
    // inside a lambda with a result could not do.
    const auto find = [&](QObject *in, const char *name) {
        QObject *found = in->findChild<QObject *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no %s", name);
        return found;
    };
    auto *target = qobject_cast<QLabel *>(find(&form, "Label1"));
    auto *time = qobject_cast<QLabel *>(find(&form, "Label2"));
    auto *points = qobject_cast<QLabel *>(find(&form, "Label3"));
    auto *button = qobject_cast<QPushButton *>(find(&form, "Button1"));
    auto *digits = qobject_cast<QAction *>(find(&form, "ZahlMenu"));
    auto *letters = qobject_cast<QAction *>(find(&form, "CharsMenu"));
    // The order counts: the loop below starts a game with entry 0, opens the board with entry 1,
    // and mostly leaves out the last one, EndMenu.
    QList<QAction *> menu;
    for (const char *name : {"StartMenu", "HighScoreMenu", "ZahlMenu", "CharsMenu",
                             "PunktMinusMenu", "InfoMenu", "EndMenu"})
        menu.append(qobject_cast<QAction *>(find(&form, name)));
    QList<QLabel *> ranks;
    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label5"})
        ranks.append(qobject_cast<QLabel *>(find(board, name)));
    auto *field = qobject_cast<platform::BevelPanel *>(find(board, "Panel1"));

    // Taken before a game runs; check() adds the form's own timer while it is enabled.
    const int otherTimers = platform::Ticker::timersInUse();
    bool timersUsedUp = false;
    qsizetype boxesSeen = 0;
    int seenRunning = 0, seenDigits = 0, seenBoard = 0, seenPoints = 0;

    // The state of the rules is the yardstick for what is on show. The first mismatch comes back
    // as text, an empty string is a pass, and the counters at the end take in passing checks only.
    const auto check = [&]() -> QString {
        const tippjagd::KeyRules::State &s = form.rules().state();
        const bool running = !s.Stopped;
        if (s.Points < 0)
            return QStringLiteral("Points %1").arg(s.Points);
        if (!points->text().isEmpty() && points->text() != QString::number(s.Points))
            return QStringLiteral("points read '%1' with Points %2").arg(points->text()).arg(s.Points);
        // Equal marks mean both or neither are ticked; exactly one has to be.
        if (platform::isTicked(digits) == platform::isTicked(letters))
            return QStringLiteral("Ziffern and Buchstaben both %1")
                .arg(platform::isTicked(digits) ? "ticked" : "unticked");
        // Ticker and game go on and off together, even in a timer shortage: a game may not count
        // as running with its ticker off.
        if (form.timer()->isEnabled() != running)
            return QStringLiteral("ticker %1 while %2").arg(form.timer()->isEnabled() ? "on" : "off",
                                                            running ? "running" : "stopped");
        if ((button->text() == QLatin1String("Stop")) != running)
            return QStringLiteral("button reads '%1' while %2").arg(button->text(),
                                                                  running ? "running" : "stopped");
        if (button->text() != QLatin1String("Stop") && button->text() != QLatin1String("Start"))
            return QStringLiteral("button reads '%1'").arg(button->text());
        // A running game has 1 to 10 left; 0 is accepted only once it has stopped.
        if (s.TimeLeft < 0 || s.TimeLeft > 10 || (running && s.TimeLeft < 1))
            return QStringLiteral("TimeLeft %1").arg(s.TimeLeft);
        if (!time->text().isEmpty() && time->text() != QString::number(s.TimeLeft))
            return QStringLiteral("time reads '%1' with TimeLeft %2").arg(time->text()).arg(s.TimeLeft);
        QString shown;
        // A space in KeyChar marks a digit target, which is read from KeyDigit; a letter such as
        // 'e' is shown as "E". With the game stopped the label must be blank.
        if (running)
            shown = s.KeyChar == ' ' ? QString::number(s.KeyDigit) : QString(QChar(s.KeyChar).toUpper());
        if (target->text() != shown)
            return QStringLiteral("target reads '%1', '%2' expected").arg(target->text(), shown);
        // The conditional binds more loosely than &&: a running game with a digit needs KeyDigit 0
        // to 8, one with a letter needs 'a' to 'z', and a stopped game passes.
        if (running && s.KeyChar == ' ' ? (s.KeyDigit < 0 || s.KeyDigit > 8)
                                        : (running && (s.KeyChar < 'a' || s.KeyChar > 'z')))
            return QStringLiteral("target %1 / %2").arg(int(s.KeyChar)).arg(s.KeyDigit);
        for (int i = 0; i < ranks.size(); ++i)
            if (ranks[i]->text() != QStringLiteral("%1. ").arg(i + 1))
                return QStringLiteral("rank %1 reads '%2'").arg(i + 1).arg(ranks[i]->text());
        if (field->caption() != QLatin1String("Panel1"))
            return QStringLiteral("board field reads '%1'").arg(field->caption());
        const int timers = otherTimers + (form.timer()->isEnabled() ? 1 : 0);
        if (platform::Ticker::timersInUse() != timers)
            return QStringLiteral("%1 timers in use, %2 expected")
                .arg(platform::Ticker::timersInUse()).arg(timers);
        // boxesSeen keeps an accepted box from being judged again under a later state of
        // timersUsedUp.
        for (; boxesSeen < watcher.boxes.size(); ++boxesSeen) {
            const BoxWatcher::Box &box = watcher.boxes.at(boxesSeen);
            if (!timersUsedUp || box.title != QGuiApplication::applicationDisplayName()
                || box.text != QStringLiteral("Nicht genügend Timer verfügbar.")
                || box.icon != QMessageBox::Critical)
                return QStringLiteral("box '%1': '%2'").arg(box.title, box.text);
        }
        seenRunning += running;
        seenDigits += running && s.KeyChar == ' ';
        seenBoard += board->isVisible();
        seenPoints = std::max(seenPoints, int(s.Points));
        return {};
    };
    storm::Driver driver(seed, check);

    // Where the pointer lands most: the button, the menu bar's titles.
    const QList<QPoint> spots = {QPoint(230, 40), QPoint(20, 8), QPoint(70, 8), QPoint(120, 8)};

    while (driver.delivered() < events && !driver.failed()) {
        // "Beenden" may have closed the window: bring it back, as the user
        // would start the program again.
        if (!form.isVisible()) {
            form.show();
            form.activateWindow();
            driver.did(QStringLiteral("window shown again"));
            continue;
        }
        // Keys go where the focus is: the main window, the board or an
        // open menu; the pointer to any of them.
        QWindow *focus = QGuiApplication::focusWindow();
        QWindow *keys = focus ? focus : window;
        // An open popup takes about half of the pointer actions; when it is passed over, a visible
        // board still gets its own chance.
        QWindow *pointer = window;
        if (QWidget *popup = QApplication::activePopupWidget(); popup && driver.chance(50))
            pointer = popup->windowHandle();
        else if (board->isVisible() && driver.chance(25))
            pointer = board->windowHandle();

        // Of 1000 rolls about 250 go to the pointer, 350 to random keys, 100 to the key on show,
        // 200 to ticks or starts, 75 to the menu, 10 to the board, 10 to the timer limit and 5 to
        // activation.
        const int roll = driver.below(1000);
        if (roll < 250) {
            driver.pointerAction(pointer, spots);
        } else if (roll < 600) {
            driver.keyStroke(keys);
        } else if (roll < 700) {
            // A letter or digit on show, typed on purpose: games with points.
            const tippjagd::KeyRules::State &s = form.rules().state();
            // With a space in KeyChar and KeyDigit 7 this is '7'; a KeyChar of 0 falls back to
            // 'a'.
            const char c = s.KeyChar == ' ' ? char('0' + s.KeyDigit) : (s.KeyChar ? s.KeyChar : 'a');
            // Qt numbers its letter and digit keys in sequence, so 'e' gives Key_A + 4 and '7'
            // gives Key_0 + 7.
            const storm::Key key{c >= 'a' ? Qt::Key_A + (c - 'a') : Qt::Key_0 + (c - '0'),
                                 QString(QChar(c))};
            // The key was worked out before the press, since a hit can change the state behind s
            // and the release must name the same key.
            driver.keyDown(keys, key, Qt::NoModifier, false);
            driver.keyUp(keys, key, Qt::NoModifier);
        } else if (roll < 900) {
            if (form.timer()->isEnabled()) {
                emit form.timer()->ticked();
                driver.did(QStringLiteral("tick"));
            } else {
                menu[0]->trigger();
                driver.did(QStringLiteral("Starten chosen"));
            }
        } else if (roll < 975) {
            // A menu choice, "Beenden" seldom.
            QAction *item = menu[driver.below(int(menu.size()) - (driver.chance(5) ? 0 : 1))];
            // The index usually runs from 0 to 5, without EndMenu. In about 5 percent of cases it
            // runs to 6, so EndMenu comes up in roughly 1 of 140 menu choices.
            item->trigger();
            driver.did(QStringLiteral("%1 chosen").arg(item->objectName()));
        } else if (roll < 985) {
            if (board->isVisible()) {
                board->windowHandle()->close();
                driver.did(QStringLiteral("score board closed"));
            } else {
                menu[1]->trigger();
                driver.did(QStringLiteral("score board opened"));
            }
        } else if (roll < 987) {
            // The limit equals the present use, so a start from the stopped state finds no timer.
            platform::Ticker::setTimerLimit(platform::Ticker::timersInUse());
            timersUsedUp = true;
            driver.did(QStringLiteral("no timer left"));
        } else if (roll < 995) {
            platform::Ticker::setTimerLimit(-1);
            timersUsedUp = false;
            driver.did(QStringLiteral("timers free again"));
        } else {
            // Keys follow the focus, so this lets the main window win it back from the board.
            form.activateWindow();
            driver.did(QStringLiteral("main window activated"));
        }
    }
    driver.releaseAll(window);
    // The storm can end with a menu still open, so it is closed before the form goes away.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QVERIFY2(!driver.failed(), qPrintable(QStringLiteral("%1\n%2").arg(
        driver.report(), storm::replayHint("tst_keystorm", run))));
    QVERIFY(driver.delivered() >= events);
    qInfo("%d events: after %d a game ran, %d of them with a digit on show; after %d the board "
          "was open; best score %d; %lld error boxes", driver.delivered(), seenRunning, seenDigits,
          seenBoard, seenPoints, qlonglong(watcher.boxes.size()));
}

QTEST_MAIN(TestKeyStorm)
#include "tst_keystorm.moc"
