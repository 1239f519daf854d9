/*
 * Plays the key game through its real windows: mouse clicks and key strokes are sent to the window
 * handles, and the results are read back from labels, menu items, timer and focus. Each test gets
 * a fresh form, fed by a scripted source of draws, so the targets are known before the game asks
 * for them. Time advances when a test emits the timer's signal through tick(). A test has to line
 * up its draws before the step that starts a game, and cleanup() fails it if the form drew more
 * than was lined up or asked for a range that a draw does not fit.
 */
#include "HighScore.h"
#include "TastenForm.h"
#include "headless.h"
#include "realticks.h"
#include "tablecheck.h"

#include "keys/layout/tastenlayout.h"

#include "platform/qt/apptitle.h"
#include "platform/qt/bevelpanel.h"
#include "platform/qt/designscale.h"
#include "platform/qt/menu.h"
#include "platform/qt/ticker.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <memory>
#include <utility>

namespace {

// Hands out the draws a test lines up, so targets are known in advance.
class ScriptedRandom : public platform::RandomSource
{
public:
    // Taken from the front, one for each draw: the start of a game uses one and so does every hit.
    // Tests assign the whole queue before the game starts.
    std::deque<int> draws;
    // The range of every request in order, kept even when the request could not be served, so that
    // a test can check what the game asked for.
    QList<int> ranges;
    // Both flags are only raised here and are read in cleanup(). A draw happens deep inside an
    // event handler, where a test macro could not end the test function.
    bool ranDry = false;
    bool misfit = false;

    // Does nothing, so that a reseed by the game leaves the lined-up draws as they are.
    void reseed() override {}
    int draw(int n) override
    {
        ranges.append(n);
        if (draws.empty()) {
            // The game goes on with 0, which is in range for any n above 0, and the failure is
            // reported after the test.
            ranDry = true;
            return 0;
        }
        const int r = draws.front();
        draws.pop_front();
        // A draw has to lie in 0 to n - 1. With n = 9 a lined-up 9 is a misfit, and the 0 returned
        // in its place keeps the game within its table.
        if (r < 0 || r >= n) {
            misfit = true;
            return 0;
        }
        return r;
    }
};

// Index of a letter in the rules' letter table.
int letter(char c)
{
    // letter('a') is 0 and letter('c') is 2. Only lower-case letters give a valid index, although
    // the window shows the target in upper case.
    return c - 'a';
}

// Makes the drawing of a menu item readable.
class MenuProbe : public platform::Menu
{
public:
    using platform::Menu::initStyleOption;
};

} // namespace

// Lets a column of the test data hold a Qt::Key, as keysDuringALetterGame_data() needs.
Q_DECLARE_METATYPE(Qt::Key)

class TestKeyWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before all tests, while init() and cleanup() surround every test
    // function, and every single data row where there are rows.
    void initTestCase();
    void init();
    void cleanup();


    void windowAtStart();
    void windowsAsTheirTables();
    void controlsAtStart_data();
    void controlsAtStart();
    void menuItems_data();
    void menuItems();

    void choosingItemsSetsTicks_data();
    void choosingItemsSetsTicks();
    void endClosesTheWindow();

    void keysDuringALetterGame_data();
    void keysDuringALetterGame();
    void heldEnterClicksAtEveryRepeat();
    void heldSpaceIsJudgedAtEveryRepeatAndClicksOnce_data();
    void heldSpaceIsJudgedAtEveryRepeatAndClicksOnce();
    void windowKeysReachTheFormHandlers();

    void startMenuToggles();
    void letterGameToTheEnd();
    void digitGameToTheEnd();

    void boardAtFirstShow();
    void boardScrollsWhenSmall();
    void boardTakesNoGameKeysAndHandsBackTheFocus();
    void boardKeepsPlaceAndSize();
    void menuKeys_data();
    void menuKeys();
    void stopFromTheBoardLeavesItActive();

    void errorBoxWhenNoTimerIsLeft();

private:
    QWidget *client() const { return m_form->findChild<QWidget *>(QStringLiteral("Client")); }
    // Searched below the client area, because the score board uses the names Label1 to Label5 as
    // well. The result is null for an unknown name, and text() would then dereference it.
    QLabel *label(const char *name) const { return client()->findChild<QLabel *>(name); }
    QString text(const char *name) const { return label(name)->text(); }
    QPushButton *button() const { return client()->findChild<QPushButton *>(QStringLiteral("Button1")); }
    QAction *item(const char *name) const { return m_form->findChild<QAction *>(name); }
    QMenu *menu(const char *name) const { return m_form->findChild<QMenu *>(name); }
    // Events go to this handle and not to a widget, so Qt's own routing by position and focus is
    // part of what is tested.
    QWindow *window() const { return m_form->windowHandle(); }
    THighForm *board() const { return m_form->highForm(); }

    bool ticksAre(bool zahl, bool chars, bool punktMinus) const;
    void clickButton();
    bool choose(const char *menuName, const char *itemName);
    void type(char c, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void tick(int times = 1);
    bool openBoard();

    // The form is given a plain pointer to this object. It is declared first and thus destroyed
    // last, and cleanup() drops the form before init() puts a new source here.
    std::unique_ptr<ScriptedRandom> m_random;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<RealTicksHeldBack> m_realTicks;
};

void TestKeyWindow::initTestCase()
{
    silenceHeadlessNoise();
    platform::useProgramTitle();
    platform::installFontSubstitutes();
    // Closing the main window must not end the test run.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The order matters: the form needs the random source, and the tick holder needs the form's timer.
// The wait at the end is needed because key strokes reach the button only once the window is
// active.
void TestKeyWindow::init()
{
    m_random = std::make_unique<ScriptedRandom>();
    m_form = std::make_unique<TForm1>(m_random.get());
    m_realTicks = std::make_unique<RealTicksHeldBack>(m_form->timer());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestKeyWindow::cleanup()
{
    // A failed comparison leaves a test function at once, so errorBoxWhenNoTimerIsLeft() may not
    // get to lift its limit itself. The limit is not tied to a form and would otherwise carry over
    // into the next test.
    platform::Ticker::setTimerLimit(-1);
    m_form.reset();
    // Draws left over are no failure. In keysDuringALetterGame(), for example, only the rows that
    // hit the target use the fourth one.
    QVERIFY2(!m_random->ranDry, "a target was drawn that the test did not line up");
    QVERIFY2(!m_random->misfit, "a lined-up draw lay outside the range asked for");
}

bool TestKeyWindow::ticksAre(bool zahl, bool chars, bool punktMinus) const
{
    return platform::isTicked(item("ZahlMenu")) == zahl
        && platform::isTicked(item("CharsMenu")) == chars
        && platform::isTicked(item("PunktMinusMenu")) == punktMinus;
}

void TestKeyWindow::clickButton()
{
    // The centre of the button is converted to the form's coordinates, because the event is sent
    // to the form's window and Qt finds the button from the position.
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                      button()->mapTo(m_form.get(), button()->rect().center()));
}

// Opens the menu from the menu bar and clicks the item in it, as a player does.
bool TestKeyWindow::choose(const char *menuName, const char *itemName)
{
    // Returns false if the menu does not open or does not close again within a second. The callers
    // wrap it in QVERIFY, so a stuck menu ends the test there instead of spoiling later checks.
    auto *bar = m_form->findChild<QMenuBar *>(QStringLiteral("MainMenu"));
    QMenu *dropDown = menu(menuName);
    const QRect title = bar->actionGeometry(dropDown->menuAction());
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                      bar->mapTo(m_form.get(), title.center()));
    if (!QTest::qWaitFor([&] { return dropDown->isVisible(); }, 1000))
        return false;
    // An open menu is a window of its own, so this click goes to its handle, in the menu's own
    // coordinates.
    QTest::mouseClick(dropDown->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      dropDown->actionGeometry(item(itemName)).center());
    // Waiting for the menu to disappear keeps a popup that is still open from catching the next
    // click or key.
    return QTest::qWaitFor([&] { return !dropDown->isVisible(); }, 1000);
}

void TestKeyWindow::type(char c, Qt::KeyboardModifiers modifiers)
{
    // The character also determines the key code, so key and text agree here. Tests that need them
    // to differ use sendKeyEvent() instead.
    QTest::keyClick(window(), c, modifiers);
}

void TestKeyWindow::tick(int times)
{
    // Emits the signal directly, so no real second passes and the game sees an exact number of
    // ticks: three of them take the time from 10 to 7.
    for (int i = 0; i < times; ++i)
        emit m_form->timer()->ticked();
}

bool TestKeyWindow::openBoard()
{
    // The wait is skipped if the choice failed. Activation arrives later than the click, and keys
    // sent before it would not meet the state the tests expect.
    return choose("GameMenu", "HighScoreMenu") && QTest::qWaitForWindowActive(board());
}

// --- layout and texts at start ---

void TestKeyWindow::windowAtStart()
{
    QCOMPARE(m_form->objectName(), QString("Form1"));
    QCOMPARE(m_form->windowTitle(), QString("Fingerjagd"));
    // Close button only; nobody can resize it.
    const Qt::WindowFlags flags = m_form->windowFlags();
    // With equal minimum and maximum sizes checked below, the user can neither drag the window
    // larger nor maximise it.
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());

    // A client area of 280 x 50 right below the menu bar, nothing else.
    auto *bar = m_form->findChild<QMenuBar *>(QStringLiteral("MainMenu"));
    QCOMPARE(client()->geometry(), QRect(0, bar->height(), 280, 50));
    QCOMPARE(m_form->size(), QSize(280, bar->height() + 50));
    QCOMPARE(client()->font().pixelSize(), 11);

    // Centred on the screen.
    const QPoint centre = m_form->screen()->availableGeometry().center();
    // Sides with an even number of pixels have their centre between two pixels, so rounding may
    // shift the result a little. Two pixels in all, both directions added, are allowed.
    QVERIFY((m_form->frameGeometry().center() - centre).manhattanLength() <= 2);

    QCOMPARE(QApplication::focusWidget(), button());
    QCOMPARE(m_form->timer()->objectName(), QString("Timer1"));
    // One tick a second, which makes ten ticks in the games below stand for ten seconds.
    QCOMPARE(m_form->timer()->interval(), 1000);
    QVERIFY(!m_form->timer()->isEnabled());
    QVERIFY(board()->isHidden());
}

void TestKeyWindow::windowsAsTheirTables()
{
    namespace layout = tippjagd::layout;
    // The board's controls are looked up under ScrollClient, the widget inside its scroll area,
    // and not under the board itself.
    testsupport::compareWithTable(client(), layout::Form1, layout::Controls);
    testsupport::compareWithTable(m_form->findChild<QMenuBar *>(QStringLiteral("MainMenu")), layout::MainMenu);
    testsupport::compareWithTable(board()->findChild<QWidget *>(QStringLiteral("ScrollClient")),
                                  layout::HighForm, layout::HighControls);
}

void TestKeyWindow::controlsAtStart_data()
{
    // The rows cover the labels only. The button is the same for every row and is checked at the
    // end of the test function.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label4") << "Label4" << QPoint(32, 8) << "Taste:";
    QTest::newRow("Label5") << "Label5" << QPoint(104, 8) << "Zeit";
    QTest::newRow("Label6") << "Label6" << QPoint(144, 8) << "Punkte:";
    // The design captions are emptied when the window is created.
    QTest::newRow("Label1") << "Label1" << QPoint(35, 24) << "";
    QTest::newRow("Label2") << "Label2" << QPoint(104, 24) << "";
    QTest::newRow("Label3") << "Label3" << QPoint(144, 24) << "";
}

void TestKeyWindow::controlsAtStart()
{
    QFETCH(QString, name);
    QFETCH(QPoint, topLeft);
    QFETCH(QString, text);
    QLabel *shown = label(qPrintable(name));
    QVERIFY(shown);
    QCOMPARE(shown->text(), text);
    QCOMPARE(shown->pos(), topLeft);
    // An empty label has no text to measure, so for those only the position and the missing text
    // are checked.
    if (!text.isEmpty())
        QCOMPARE(shown->size(), QFontMetrics(shown->font()).size(Qt::TextSingleLine, text));

    QCOMPARE(button()->geometry(), QRect(192, 16, 75, 25));
    QCOMPARE(button()->text(), QString("Start"));
}

void TestKeyWindow::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menuName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("checkType");
    QTest::addColumn<bool>("ticked");
    // The style option's enumerators are stored as int, the type of the checkType column. An item
    // that can carry a tick has its kind even while it is not ticked, as ZahlMenu shows.
    const int plain = QStyleOptionMenuItem::NotCheckable;
    const int radio = QStyleOptionMenuItem::Exclusive; // a bullet when ticked
    const int check = QStyleOptionMenuItem::NonExclusive; // a check mark
    QTest::newRow("StartMenu") << "StartMenu" << "GameMenu" << "Starten" << plain << false;
    QTest::newRow("HighScoreMenu") << "HighScoreMenu" << "GameMenu" << "HighScore" << plain << false;
    // The ampersand is part of the text and marks the first e as the letter to underline.
    QTest::newRow("EndMenu") << "EndMenu" << "GameMenu" << "B&eenden" << plain << false;
    QTest::newRow("ZahlMenu") << "ZahlMenu" << "OptionMenu" << "Ziffern" << radio << false;
    QTest::newRow("CharsMenu") << "CharsMenu" << "OptionMenu" << "Buchstaben" << radio << true;
    QTest::newRow("PunktMinusMenu") << "PunktMinusMenu" << "OptionMenu" << "Punkte abziehen"
                                    << check << true;
    QTest::newRow("InfoMenu") << "InfoMenu" << "HelpMenu" << "Info" << plain << false;
}

void TestKeyWindow::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, menuName);
    QFETCH(QString, text);
    QFETCH(int, checkType);
    QFETCH(bool, ticked);

    auto *bar = m_form->findChild<QMenuBar *>(QStringLiteral("MainMenu"));
    QStringList titles;
    for (const QAction *entry : bar->actions())
        titles << entry->text();
    // Compared inside every row, so a change to the menu bar fails all of them.
    QCOMPARE(titles, QStringList({"Spiel", "Optionen", "Hilfe"}));

    QAction *entry = item(qPrintable(name));
    QVERIFY(entry);
    QCOMPARE(entry->text(), text);
    QVERIFY(menu(qPrintable(menuName))->actions().contains(entry));
    // An empty shortcut means that no key combination triggers the item while its menu is closed,
    // so none can take a key away from the game.
    QVERIFY(entry->shortcut().isEmpty());
    QCOMPARE(platform::isTicked(entry), ticked);
    // Qt's own checkable state stays out of it: it would flip on every choice.
    QVERIFY(!entry->isCheckable());

    // Drawn as a menu of the window draws it.
    MenuProbe probe;
    // Adding the action to a second menu does not transfer ownership, so the form's item survives
    // the end of the probe.
    probe.addAction(entry);
    QStyleOptionMenuItem option;
    probe.initStyleOption(&option, entry);
    // The cast is needed because QCOMPARE wants the same type on both sides, and the column holds
    // an int.
    QCOMPARE(int(option.checkType), checkType);
    QCOMPARE(option.checked, ticked);
}

// --- menu ticks ---

void TestKeyWindow::choosingItemsSetsTicks_data()
{
    // The three flags are the ticks expected after the last choice. Every row begins from the
    // state of a new form: letters on, digits off, deduction on.
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<bool>("zahl");
    QTest::addColumn<bool>("chars");
    QTest::addColumn<bool>("punktMinus");
    QTest::newRow("nothing") << QStringList() << false << true << true;
    QTest::newRow("Ziffern") << QStringList{"ZahlMenu"} << true << false << true;
    // Choosing a ticked member of the pair again leaves it ticked, unlike the deduction further
    // down, which flips each time.
    QTest::newRow("Ziffern twice") << QStringList{"ZahlMenu", "ZahlMenu"} << true << false << true;
    QTest::newRow("Ziffern, Buchstaben") << QStringList{"ZahlMenu", "CharsMenu"} << false << true << true;
    QTest::newRow("Buchstaben while ticked") << QStringList{"CharsMenu"} << false << true << true;
    QTest::newRow("Punkte abziehen") << QStringList{"PunktMinusMenu"} << false << true << false;
    QTest::newRow("Punkte abziehen twice") << QStringList{"PunktMinusMenu", "PunktMinusMenu"}
                                           << false << true << true;
    QTest::newRow("Punkte abziehen thrice")
        << QStringList{"PunktMinusMenu", "PunktMinusMenu", "PunktMinusMenu"} << false << true << false;
    // The two kinds do not disturb each other: the deduction stays off while the pair moves on to
    // digits.
    QTest::newRow("Punkte abziehen, Ziffern") << QStringList{"PunktMinusMenu", "ZahlMenu"}
                                              << true << false << false;
    QTest::newRow("Info") << QStringList{"InfoMenu"} << false << true << true;
}

void TestKeyWindow::choosingItemsSetsTicks()
{
    QFETCH(QStringList, choices);
    QFETCH(bool, zahl);
    QFETCH(bool, chars);
    QFETCH(bool, punktMinus);
    for (const QString &choice : choices) {
        // Info is the one choice in the rows that lives under another menu.
        const char *menuName = choice == "InfoMenu" ? "HelpMenu" : "OptionMenu";
        QVERIFY(choose(menuName, qPrintable(choice)));
        // Never none and never both of the pair.
        QVERIFY(platform::isTicked(item("ZahlMenu")) != platform::isTicked(item("CharsMenu")));
    }
    QVERIFY(ticksAre(zahl, chars, punktMinus));
    // Options change nothing on show, and no window came up.
    QCOMPARE(text("Label1"), QString());
    // The points are still empty and not "0", because no game was started and no key was judged.
    QCOMPARE(text("Label3"), QString());
    QVERIFY(board()->isHidden());
    // Also shows that Info brought up no window that took the activation.
    QCOMPARE(QApplication::activeWindow(), m_form.get());
}

void TestKeyWindow::endClosesTheWindow()
{
    // The board is opened first, so that closing the main window is tried while a second window is
    // on screen.
    QVERIFY(openBoard());
    QVERIFY(choose("GameMenu", "EndMenu"));
    QVERIFY(!m_form->isVisible());
    // The board is no window of its own for the application: with the main
    // window closed the program ends even while the board is open.
    QCOMPARE(board()->windowHandle()->transientParent(), m_form->windowHandle());
}

// --- keyboard routing ---

void TestKeyWindow::keysDuringALetterGame_data()
{
    // Every row begins with two points and the target C. A caption of "Start" means that the
    // stroke clicked the button; points of 3, 2 or 1 mean a hit, a key not judged or one wrong
    // key.
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("points");

    const int none = Qt::NoModifier;
    // Taken by the platform: a click, or a focus move that goes nowhere.
    QTest::newRow("Enter clicks") << Qt::Key_Return << none << "\r" << "Start" << "2";
    QTest::newRow("keypad Enter clicks") << Qt::Key_Enter << int(Qt::KeypadModifier) << "\r"
                                         << "Start" << "2";
    QTest::newRow("Tab") << Qt::Key_Tab << none << "\t" << "Stop" << "2";
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << int(Qt::ShiftModifier) << "\t" << "Stop" << "2";
    QTest::newRow("Left") << Qt::Key_Left << none << "" << "Stop" << "2";
    QTest::newRow("Right") << Qt::Key_Right << none << "" << "Stop" << "2";
    QTest::newRow("Up") << Qt::Key_Up << none << "" << "Stop" << "2";
    QTest::newRow("Down") << Qt::Key_Down << none << "" << "Stop" << "2";
    // Judged by the rules.
    QTest::newRow("target") << Qt::Key_C << none << "c" << "Stop" << "3";
    // Upper and lower case count as the same letter.
    QTest::newRow("target in upper case") << Qt::Key_C << int(Qt::ShiftModifier) << "C" << "Stop" << "3";
    QTest::newRow("wrong letter") << Qt::Key_X << none << "x" << "Stop" << "1";
    // With Shift held, Enter does not click the button, so its "\r" reaches the rules and counts
    // as a wrong character.
    QTest::newRow("Shift+Enter is a character") << Qt::Key_Return << int(Qt::ShiftModifier) << "\r"
                                                << "Stop" << "1";
    QTest::newRow("Escape is a character") << Qt::Key_Escape << none << "\x1b" << "Stop" << "1";
    // U+0163 cut down to eight bits would be the target c.
    QTest::newRow("beyond Latin-1 is no letter") << Qt::Key_unknown << none << "\u0163" << "Stop" << "1";
    // Two UTF-16 units, one character: one wrong key.
    QTest::newRow("an emoji is one character") << Qt::Key_unknown << none << "\U0001F600" << "Stop" << "1";
    // The text is U+2764 followed by U+FE0F. Judged one by one, the two would take the points from
    // 2 to 0, so the expected 1 tells the two cases apart.
    QTest::newRow("a stroke of two characters is judged once") << Qt::Key_unknown << none
                                                               << "\u2764\uFE0F" << "Stop" << "1";
    // The event does carry the text "c", which is the target. That the points stay at 2 shows that
    // Alt keeps the text from being judged.
    QTest::newRow("Alt+letter brings no character") << Qt::Key_C << int(Qt::AltModifier) << "c"
                                                    << "Stop" << "2";
    // Delete also comes with a text, the control character 0x7f, and still costs nothing, whereas
    // Escape above costs a point.
    QTest::newRow("Delete brings no character") << Qt::Key_Delete << none << "\x7f" << "Stop" << "2";
    // The blank is judged, then the release clicks.
    QTest::newRow("space") << Qt::Key_Space << none << " " << "Start" << "1";
}

void TestKeyWindow::keysDuringALetterGame()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, modifiers);
    QFETCH(QString, keyText);
    QFETCH(QString, caption);
    QFETCH(QString, points);

    // The start shows a, the two hits bring b and c, and d is needed only where the row's own key
    // hits c.
    m_random->draws = {letter('a'), letter('b'), letter('c'), letter('d')};
    clickButton();
    type('a');
    type('b');
    // Two points leave room below, so one deduction, two deductions and none give different
    // results: 1, 0 and 2.
    QCOMPARE(text("Label3"), QString("2"));
    QCOMPARE(text("Label1"), QString("C"));

    // Key and text are passed separately, which allows strokes such as an unknown key with an
    // emoji. A click is a press and a release, which the row for the space bar relies on.
    QTest::sendKeyEvent(QTest::Click, window(), key, keyText, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(button()->text(), caption);
    QCOMPARE(text("Label3"), points);
    QCOMPARE(QApplication::focusWidget(), button());
}

void TestKeyWindow::heldEnterClicksAtEveryRepeat()
{
    // Three clicks mean start, stop and start again. Only the two starts draw a target.
    m_random->draws = {0, 0};
    QSignalSpy clicks(button(), &QPushButton::clicked);
    QTest::simulateEvent(window(), true, Qt::Key_Return, Qt::NoModifier, "\r", false);
    QCOMPARE(button()->text(), QString("Stop"));
    // The last argument marks the press as an auto-repeat. It clicks again although no release
    // came before it.
    QTest::simulateEvent(window(), true, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QCOMPARE(button()->text(), QString("Start"));
    QTest::simulateEvent(window(), true, Qt::Key_Return, Qt::NoModifier, "\r", true);
    QTest::simulateEvent(window(), false, Qt::Key_Return, Qt::NoModifier, "\r", false);
    // One for the first press and one for each of the two repeats. The release adds none.
    QCOMPARE(clicks.count(), 3);
    QCOMPARE(button()->text(), QString("Stop"));
    // No start judged the Enter key as a wrong character.
    QCOMPARE(text("Label3"), QString("0"));
}

void TestKeyWindow::heldSpaceIsJudgedAtEveryRepeatAndClicksOnce_data()
{
    QTest::addColumn<bool>("releaseBetween");
    // Qt on X11 without detectable auto-repeat: each repeat a release and a
    // press, both marked as repeats.
    QTest::newRow("pairs marked as repeats") << true;
    // With it, and on Windows: presses alone, not marked, and one release.
    QTest::newRow("presses alone") << false;
}

void TestKeyWindow::heldSpaceIsJudgedAtEveryRepeatAndClicksOnce()
{
    QFETCH(bool, releaseBetween);
    // One draw for the start and one for each of the two hits. The blanks that follow miss the
    // last target and draw nothing.
    m_random->draws = {letter('a'), letter('a'), letter('a')};
    clickButton();
    type('a');
    type('a');
    QCOMPARE(text("Label3"), QString("2"));
    QSignalSpy clicks(button(), &QPushButton::clicked);

    // The press is judged at once and takes the points from 2 to 1. The click has to wait for the
    // release.
    QTest::simulateEvent(window(), true, Qt::Key_Space, Qt::NoModifier, " ", false);
    QCOMPARE(text("Label3"), QString("1"));
    for (int i = 0; i < 2; ++i) {
        if (releaseBetween)
            QTest::simulateEvent(window(), false, Qt::Key_Space, Qt::NoModifier, " ", true);
        // The last argument follows the row: in pairs the press is marked as a repeat, on its own
        // it is not. Both ways have to give the same points.
        QTest::simulateEvent(window(), true, Qt::Key_Space, Qt::NoModifier, " ", releaseBetween);
    }
    // Each blank cost a point, down to the floor, and the game still runs.
    QCOMPARE(text("Label3"), QString("0"));
    QCOMPARE(button()->text(), QString("Stop"));
    // Releases marked as repeats must not click, or holding the space bar would stop and restart
    // the game over and over.
    QCOMPARE(clicks.count(), 0);

    // Only this release is a real one, so it produces the single click, which ends the game.
    QTest::simulateEvent(window(), false, Qt::Key_Space, Qt::NoModifier, " ", false);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(button()->text(), QString("Start"));
}

void TestKeyWindow::windowKeysReachTheFormHandlers()
{
    // With no control to take it, the focus stays with the window itself,
    // and its own pair of handlers judges the keys.
    button()->setEnabled(false);
    // Polled, because the focus may move only after some events are processed. If the button still
    // had it, the key below would take the usual way and prove nothing.
    QTRY_COMPARE(QApplication::focusWidget(), nullptr);
    type('x');
    // The label was empty before. A wrong key is judged even without a game, and its result, held
    // at the floor of 0, is written out, which is the visible sign that the handler ran.
    QCOMPARE(text("Label3"), QString("0"));
}

// --- games ---

void TestKeyWindow::startMenuToggles()
{
    // One draw is enough, since the second choice of the item stops the game and draws nothing.
    m_random->draws = {letter('k')};
    QVERIFY(choose("GameMenu", "StartMenu"));
    QCOMPARE(button()->text(), QString("Stop"));
    QVERIFY(m_form->timer()->isEnabled());
    QCOMPARE(text("Label1"), QString("K"));
    // A game begins with 10 on the clock.
    QCOMPARE(text("Label2"), QString("10"));
    QCOMPARE(text("Label3"), QString("0"));
    tick(3);
    QVERIFY(choose("GameMenu", "StartMenu"));
    QCOMPARE(button()->text(), QString("Start"));
    QVERIFY(!m_form->timer()->isEnabled());
    QCOMPARE(text("Label1"), QString());
    // Stopping clears the target but leaves the time and the points standing: after three ticks 10
    // - 3 = 7 stays on show.
    QCOMPARE(text("Label2"), QString("7"));
    QCOMPARE(text("Label3"), QString("0"));
}

void TestKeyWindow::letterGameToTheEnd()
{
    // One draw for the start and one for each of the three hits q, Q and e. The points run 1, 2,
    // then 1, 0, 0 through three wrong keys, and 1 again.
    m_random->draws = {letter('q'), letter('q'), letter('e'), letter('z')};
    clickButton();
    QCOMPARE(button()->text(), QString("Stop"));
    QCOMPARE(QApplication::focusWidget(), button());
    QCOMPARE(text("Label1"), QString("Q"));
    QCOMPARE(text("Label2"), QString("10"));
    QCOMPARE(text("Label3"), QString("0"));
    // The label was created with an empty text, so this shows that it takes on the size of each
    // new text.
    QCOMPARE(label("Label1")->size(), QFontMetrics(label("Label1")->font()).size(Qt::TextSingleLine, "Q"));

    type('q');
    QCOMPARE(text("Label3"), QString("1"));
    QCOMPARE(text("Label1"), QString("Q")); // the same letter came again
    type('Q', Qt::ShiftModifier);
    QCOMPARE(text("Label3"), QString("2"));
    QCOMPARE(text("Label1"), QString("E"));

    type('x');
    QCOMPARE(text("Label3"), QString("1"));
    type('y');
    type('y');
    QCOMPARE(text("Label3"), QString("0")); // never below 0
    type('e');
    QCOMPARE(text("Label3"), QString("1"));
    QCOMPARE(text("Label1"), QString("Z"));

    // Without the deduction wrong keys cost nothing.
    QVERIFY(choose("OptionMenu", "PunktMinusMenu"));
    type('x');
    QCOMPARE(text("Label3"), QString("1"));

    // Ten ticks end the game. Stopping one short of that shows that a time of 1 does not end it
    // yet.
    tick(9);
    QCOMPARE(text("Label2"), QString("1"));
    QCOMPARE(button()->text(), QString("Stop"));
    tick();
    QCOMPARE(text("Label2"), QString("0"));
    QCOMPARE(text("Label1"), QString());
    QCOMPARE(button()->text(), QString("Start"));
    // The game stops its own timer when the time is up; otherwise the count would run on below 0.
    QVERIFY(!m_form->timer()->isEnabled());
    QCOMPARE(text("Label3"), QString("1"));

    // Typing after the end changes nothing.
    type('z');
    // z was the last target. With the deduction off a wrong key would leave no trace anyway, so it
    // is the missing hit that proves the end.
    QCOMPARE(text("Label3"), QString("1"));
}

void TestKeyWindow::digitGameToTheEnd()
{
    // The mode is chosen before the draws are used, since 5 would otherwise stand for the letter
    // at that index and not for the digit.
    QVERIFY(choose("OptionMenu", "ZahlMenu"));
    // The first game uses 5 and 0, the second 3, 8 and 1. In this mode the drawn number is itself
    // the digit shown.
    m_random->draws = {5, 0, 3, 8, 1};
    clickButton();
    QCOMPARE(text("Label1"), QString("5"));

    QTest::keyClick(window(), Qt::Key_5);
    QCOMPARE(text("Label3"), QString("1"));
    QCOMPARE(text("Label1"), QString("0"));

    // The keypad's digits never match; letters, the blank and the keypad
    // cost nothing in this mode.
    QTest::keyClick(window(), Qt::Key_0, Qt::KeypadModifier);
    QTest::keyClick(window(), Qt::Key_X);
    QTest::keyClick(window(), Qt::Key_Space);
    QCOMPARE(button()->text(), QString("Start")); // the space bar's release clicked
    // The deduction is still ticked here, so the unchanged point shows that wrong keys are free in
    // this mode and not merely that the option is off.
    QCOMPARE(text("Label3"), QString("1"));

    clickButton(); // a fresh game
    QCOMPARE(text("Label1"), QString("3"));
    QCOMPARE(text("Label3"), QString("0"));
    // The modifiers are not looked at: the key is.
    QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_3, QStringLiteral("\u00a7"), Qt::ShiftModifier);
    QCOMPARE(text("Label3"), QString("1"));
    QCOMPARE(text("Label1"), QString("8"));
    // An empty text and the Ctrl key make no difference, because in this mode the key code
    // decides.
    QTest::sendKeyEvent(QTest::Click, window(), Qt::Key_8, QString(), Qt::ControlModifier);
    QCOMPARE(text("Label3"), QString("2"));
    QCOMPARE(text("Label1"), QString("1"));

    // The list holds one entry for each of the five draws of both games. as_const keeps the loop
    // from detaching a copy of the list.
    for (int n : std::as_const(m_random->ranges))
        QCOMPARE(n, 9); // 0..8: the 9 is never drawn

    tick(10);
    QCOMPARE(text("Label2"), QString("0"));
    QCOMPARE(text("Label1"), QString());
    QCOMPARE(text("Label3"), QString("2"));
    QCOMPARE(button()->text(), QString("Start"));
}

// --- the score board ---

void TestKeyWindow::boardAtFirstShow()
{
    QVERIFY(openBoard());
    QCOMPARE(board()->objectName(), QString("HighForm"));
    QCOMPARE(board()->windowTitle(), QString("HighScore"));
    // Frame included, unlike the main window, whose inner area is the fixed measure.
    QCOMPARE(board()->frameGeometry().size(), THighForm::OuterSize);
    // Different limits mean that the board can be resized, which boardScrollsWhenSmall() depends
    // on.
    QVERIFY(board()->minimumSize() != board()->maximumSize());
    const QPoint centre = board()->screen()->availableGeometry().center();
    QVERIFY((board()->frameGeometry().center() - centre).manhattanLength() <= 2);
    // Larger both ways, it covers the main window at its centred place.
    QVERIFY(board()->frameGeometry().contains(m_form->frameGeometry()));
    // It stays above the main window: the main window owns it.
    QCOMPARE(board()->windowHandle()->transientParent(), m_form->windowHandle());

    for (int rank = 1; rank <= 5; ++rank) {
        const QString name = QStringLiteral("Label%1").arg(rank);
        const QString caption = QStringLiteral("%1. ").arg(rank);
        auto *shown = board()->findChild<QLabel *>(name);
        QVERIFY(shown);
        QCOMPARE(shown->text(), caption);
        QCOMPARE(shown->font().pixelSize(), 19);
        // The ranks stand 32 pixels apart, starting at 8: rank 1 is at y = 8 and rank 5 at 8 + 32
        // * 4 = 136. mapTo() is needed because the labels are not direct children of the board.
        QCOMPARE(shown->mapTo(board(), QPoint()), QPoint(8, 8 + 32 * (rank - 1)));
        QCOMPARE(shown->size(), QFontMetrics(shown->font()).size(Qt::TextSingleLine, caption));
    }
    auto *panel = board()->findChild<platform::BevelPanel *>(QStringLiteral("Panel1"));
    QVERIFY(panel);
    QCOMPARE(panel->caption(), QString("Panel1"));
    QCOMPARE(QRect(panel->mapTo(board(), QPoint()), panel->size()), QRect(32, 8, 105, 25));
    QCOMPARE(panel->bevelOuter(), platform::BevelPanel::Lowered);
    QCOMPARE(panel->bevelInner(), platform::BevelPanel::Raised);
    QCOMPARE(panel->bevelWidth(), 2);
    QCOMPARE(panel->font().pixelSize(), 11);
}

void TestKeyWindow::boardScrollsWhenSmall()
{
    QVERIFY(openBoard());
    auto *scroller = board()->findChild<QScrollArea *>();
    QVERIFY(scroller);
    QVERIFY(!scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());
    // Too small both ways: the panel reaches to x = 32 + 105 = 137 and the last rank begins at y =
    // 136.
    board()->resize(100, 80);
    QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible());
    QVERIFY(scroller->verticalScrollBar()->isVisible());
    // Nothing on the board takes the focus, the scroll bars included.
    QTest::keyClick(board()->windowHandle(), Qt::Key_Tab);
    // Null means that no widget of the application has the focus, even after Tab has asked for the
    // next one.
    QCOMPARE(QApplication::focusWidget(), nullptr);
    // Scrolled to the far end, the last rank comes into view.
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    auto *last = board()->findChild<QLabel *>(QStringLiteral("Label5"));
    // The label's rectangle is converted to the viewport's coordinates, which take the scrolling
    // into account. It has to fit in completely.
    QVERIFY(scroller->viewport()->rect().contains(
        QRect(last->mapTo(scroller->viewport(), QPoint()), last->size())));
}

void TestKeyWindow::boardTakesNoGameKeysAndHandsBackTheFocus()
{
    // The m must still be the target when the test types it into the main window at the end. Only
    // that hit draws the n.
    m_random->draws = {letter('m'), letter('n')};
    clickButton();
    QVERIFY(openBoard());
    // The game goes on, but its keys stay away.
    QVERIFY(m_form->timer()->isEnabled());
    QTest::keyClick(board()->windowHandle(), 'm');
    QTest::keyClick(board()->windowHandle(), Qt::Key_Return);
    QTest::keyClick(board()->windowHandle(), Qt::Key_Space);
    // On the board m would have been a hit, Enter and the space bar a click. Points of 0 and the
    // caption "Stop" show that none of the three got through.
    QCOMPARE(text("Label3"), QString("0"));
    QCOMPARE(button()->text(), QString("Stop"));
    tick();
    QCOMPARE(text("Label2"), QString("9"));

    // Chosen again while open: brought back to the front and active, in place.
    const QRect place = board()->geometry();
    // The click goes to the main window's menu bar, so the board has to win the activation back.
    QVERIFY(choose("GameMenu", "HighScoreMenu"));
    QVERIFY(QTest::qWaitForWindowActive(board()));
    QVERIFY(board()->isVisible());
    QCOMPARE(board()->geometry(), place);

    // Closing it hands the activation back; the button has the focus again.
    board()->windowHandle()->close();
    // Closing merely hides the board. The object lives on and can be shown again, as
    // boardKeepsPlaceAndSize() does.
    QVERIFY(board()->isHidden());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QCOMPARE(QApplication::focusWidget(), button());
    type('m');
    QCOMPARE(text("Label3"), QString("1"));
}

void TestKeyWindow::boardKeepsPlaceAndSize()
{
    QVERIFY(openBoard());
    const QRect first = board()->geometry();
    // Moves the window 40 pixels left and 30 down, and makes it 60 narrower and 50 taller, so both
    // place and size differ from the first show.
    board()->setGeometry(first.translated(-40, 30).adjusted(0, 0, -60, 50));
    // Read back instead of computed, in case the window system does not grant exactly what was
    // asked for.
    const QRect moved = board()->geometry();
    QVERIFY(moved != first);
    board()->windowHandle()->close();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

    QVERIFY(openBoard());
    QCOMPARE(board()->geometry(), moved);
}

void TestKeyWindow::menuKeys_data()
{
    // The rows combine the two windows with the two ways of opening the menu. All four must end in
    // the same place, the first item of the game menu.
    QTest::addColumn<bool>("onBoard");
    QTest::addColumn<bool>("altAlone");
    QTest::newRow("F10 on the board") << true << false;
    QTest::newRow("Alt alone on the board") << true << true;
    QTest::newRow("F10 in the main window") << false << false;
    QTest::newRow("Alt alone in the main window") << false << true;
}

void TestKeyWindow::menuKeys()
{
    QFETCH(bool, onBoard);
    QFETCH(bool, altAlone);
    if (onBoard)
        QVERIFY(openBoard());
    // The key is sent to whichever window is active. From the board it has to open the menu of the
    // other window.
    QWindow *active = onBoard ? board()->windowHandle() : window();

    // Alt together with another key opens nothing.
    QTest::keyClick(active, Qt::Key_X, Qt::AltModifier);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);

    // A click of the Alt key is its press and release with nothing in between, which sets it apart
    // from the stroke above.
    if (altAlone)
        QTest::keyClick(active, Qt::Key_Alt);
    else
        QTest::keyClick(active, Qt::Key_F10);
    QMenu *game = menu("GameMenu");
    QTRY_COMPARE(QApplication::activePopupWidget(), game);
    // The first item is already selected, so Enter alone chooses it below.
    QCOMPARE(game->activeAction(), item("StartMenu"));

    // "Starten" chosen there starts a game, and the keys go to it at once.
    m_random->draws = {letter('w'), letter('v')};
    QTest::keyClick(game->windowHandle(), Qt::Key_Return);
    QCOMPARE(button()->text(), QString("Stop"));
    // Starting from the board moves the activation to the main window, and that takes a while to
    // arrive. Without the wait the w could be sent too early.
    QTRY_COMPARE(QApplication::activeWindow(), m_form.get());
    QCOMPARE(QApplication::focusWidget(), button());
    // A board that was open stays open behind the activation, and one that was closed does not
    // appear.
    QCOMPARE(board()->isVisible(), onBoard);
    type('w');
    QCOMPARE(text("Label3"), QString("1"));
}

void TestKeyWindow::stopFromTheBoardLeavesItActive()
{
    // The choice made from the board stops the running game, so a single draw will do.
    m_random->draws = {letter('s')};
    clickButton();
    QVERIFY(openBoard());
    QTest::keyClick(board()->windowHandle(), Qt::Key_F10);
    QMenu *game = menu("GameMenu");
    QTRY_COMPARE(QApplication::activePopupWidget(), game);
    QTest::keyClick(game->windowHandle(), Qt::Key_Return);
    // The same menu item as in menuKeys(), but here it ends a game and must not bring the main
    // window forward.
    QCOMPARE(button()->text(), QString("Start"));
    // No activation of the main window is on its way.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), board());
}

// --- errors ---

void TestKeyWindow::errorBoxWhenNoTimerIsLeft()
{
    // With the limit at the number already in use, the next request for a timer fails.
    platform::Ticker::setTimerLimit(platform::Ticker::timersInUse());
    QString title, message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box runs its own loop; this closes it from there.
    QTimer closer;
    // An interval of 0 fires on every pass of the event loop, so the box is found as soon as its
    // own loop runs.
    closer.setInterval(0);
    connect(&closer, &QTimer::timeout, this, [&] {
        // Until the box is up the cast gives null and the timer simply tries again.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            message = box->text();
            icon = box->icon();
            // The texts are copied and the timer is stopped before the box is accepted, since
            // nothing is left to look for afterwards.
            closer.stop();
            box->accept();
        }
    });
    closer.start();
    // Does not return until the box has been closed, so the timer that closes it has to be running
    // already.
    clickButton();
    QCOMPARE(message, QString("Nicht genügend Timer verfügbar."));
    // The name of this test program, not the window title "Fingerjagd".
    QCOMPARE(title, QString("tst_keywindow"));
    QCOMPARE(icon, QMessageBox::Critical);
    // The start went no further.
    QCOMPARE(button()->text(), QString("Start"));
    QCOMPARE(text("Label1"), QString());
    QCOMPARE(text("Label2"), QString());
    QCOMPARE(text("Label3"), QString());
    // No draws were lined up for the failed start. Had it asked for a target, the source would
    // have noted it and cleanup() would fail the test.
    QVERIFY(!m_form->timer()->isEnabled());

    // With a timer to be had, the next start runs.
    platform::Ticker::setTimerLimit(-1);
    m_random->draws = {letter('t')};
    clickButton();
    QCOMPARE(button()->text(), QString("Stop"));
    QVERIFY(m_form->timer()->isEnabled());
    QCOMPARE(text("Label1"), QString("T"));
}

// Generates a main() that creates the application object and runs the private slots as tests.
QTEST_MAIN(TestKeyWindow)
#include "tst_keywindow.moc"
