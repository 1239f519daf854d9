// What a screen reader finds in the key game's windows and menu, and what it
// reads there during a game.
#include "accessibletree.h"
#include "HighScore.h"
#include "TastenForm.h"
#include "headless.h"
#include "realticks.h"

#include "platform/qt/ticker.h"

#include <QAccessible>
#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include <deque>
#include <memory>

namespace {

// Hands out the draws a test lines up.
struct LinedUpRandom : platform::RandomSource {
    // Taken from the front, one per draw, so a test lists them in the order the game asks.
    std::deque<int> draws;
    // Does nothing, so a reseed by the game leaves the lined-up draws as they are.
    void reseed() override {}
    // The limit is ignored: a test must line up values that fit the draw it expects. With nothing
    // lined up the answer is 0, so a window can draw in tests that don't care about the target.
    int draw(int) override
    {
        if (draws.empty())
            return 0;
        const int r = draws.front();
        draws.pop_front();
        return r;
    }
};

} // namespace

// Qt Test runs init() and cleanup() around each data row, so each row starts with a new window,
// the default ticks and no game running.
class TestKeyAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void menuItems_data();
    void menuItems();
    void ticksReadAsChosen();
    void valuesReadDuringADigitGame();
    void board_data();
    void board();

private:
    QAccessibleInterface *found(const QHash<QString, QAccessibleInterface *> &in,
                                const QString &name) const;
    bool choose(const char *menuName, const char *itemName);
    void reach(QWidget *window, QHash<QString, QAccessibleInterface *> &into);

    // The form holds a reference to this source, so it is declared first and destroyed after the
    // form.
    std::unique_ptr<LinedUpRandom> m_random;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<RealTicksHeldBack> m_realTicks;
    // The main window's interfaces, looked up by component name such as Label1. They belong to Qt
    // and last only as long as the objects they describe, so init() refills the table for each new
    // window.
    QHash<QString, QAccessibleInterface *> m_main;
};

void TestKeyAccessibility::initTestCase()
{
    silenceHeadlessNoise();
    // Each row destroys its window; without this, closing the last one could ask the application
    // to quit in the middle of the run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestKeyAccessibility::init()
{
    m_random = std::make_unique<LinedUpRandom>();
    m_form = std::make_unique<TForm1>(m_random.get());
    m_realTicks = std::make_unique<RealTicksHeldBack>(m_form->timer());
    m_form->show();
    // The window has to be active before a test runs: controls() expects Button1 to report the
    // focus, and key clicks sent to the window go to the focused widget.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_main.clear();
    reach(m_form.get(), m_main);
}

void TestKeyAccessibility::cleanup()
{
    // The form goes here, before the next init() replaces the random source it refers to.
    m_form.reset();
}

// Fills the table from the window's accessible tree and fails if strays are reported. A failing
// QVERIFY returns from this function only, so a caller's next lines still run.
void TestKeyAccessibility::reach(QWidget *window, QHash<QString, QAccessibleInterface *> &into)
{
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(window);
    QVERIFY(top);
    QStringList strays;
    collectAccessible(top, into, strays);
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(QStringLiteral(", "))));
}

// Never returns null: a missing name ends the whole test program through qFatal, since QVERIFY's
// plain return does not compile in a function that returns a value. Callers may use the result
// unchecked.
QAccessibleInterface *TestKeyAccessibility::found(const QHash<QString, QAccessibleInterface *> &in,
                                                  const QString &name) const
{
    QAccessibleInterface *iface = in.value(name);
    if (!iface)
        qFatal("a screen reader does not reach %s", qPrintable(name));
    return iface;
}

// Opens the menu from the menu bar and clicks the item in it.
bool TestKeyAccessibility::choose(const char *menuName, const char *itemName)
{
    auto *bar = m_form->findChild<QMenuBar *>(QStringLiteral("MainMenu"));
    auto *dropDown = m_form->findChild<QMenu *>(QLatin1String(menuName));
    auto *item = m_form->findChild<QAction *>(QLatin1String(itemName));
    // The click goes to the native window, so the title's centre is mapped from the menu bar's
    // coordinates to the form's.
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      bar->mapTo(m_form.get(), bar->actionGeometry(dropDown->menuAction()).center()));
    if (!QTest::qWaitFor([&] { return dropDown->isVisible(); }, 1000))
        return false;
    // The open menu is a window of its own, and actionGeometry is already in its coordinates, so
    // nothing is mapped here.
    QTest::mouseClick(dropDown->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      dropDown->actionGeometry(item).center());
    // True means only that the menu closed again; what the item did is for the caller to check.
    return QTest::qWaitFor([&] { return !dropDown->isVisible(); }, 1000);
}

void TestKeyAccessibility::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("window") << "Form1" << int(QAccessible::Window) << "Fingerjagd" << "";
    QTest::newRow("menu bar") << "MainMenu" << int(QAccessible::MenuBar) << "" << "";
    QTest::newRow("start button") << "Button1" << int(QAccessible::Button) << "Start" << "";
    QTest::newRow("target heading") << "Label4" << int(QAccessible::StaticText) << "Taste:" << "";
    QTest::newRow("time heading") << "Label5" << int(QAccessible::StaticText) << "Zeit" << "";
    QTest::newRow("points heading") << "Label6" << int(QAccessible::StaticText) << "Punkte:" << "";
    // Empty until a game starts; the description tells what they will show.
    QTest::newRow("target") << "Label1" << int(QAccessible::StaticText) << "" << "Taste";
    QTest::newRow("time") << "Label2" << int(QAccessible::StaticText) << "" << "Zeit";
    QTest::newRow("points") << "Label3" << int(QAccessible::StaticText) << "" << "Punkte";
}

void TestKeyAccessibility::controls()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface *iface = found(m_main, control);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // The button is the one control that takes the keyboard.
    QCOMPARE(bool(iface->state().focused), control == QLatin1String("Button1"));
}

void TestKeyAccessibility::menuItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::newRow("Spiel") << "GameMenu" << "Spiel" << false << false;
    QTest::newRow("Starten") << "StartMenu" << "Starten" << false << false;
    QTest::newRow("HighScore") << "HighScoreMenu" << "HighScore" << false << false;
    // The layout's caption is "B&eenden"; the mark for the access key must not be read out.
    QTest::newRow("Beenden") << "EndMenu" << "Beenden" << false << false;
    QTest::newRow("Optionen") << "OptionMenu" << "Optionen" << false << false;
    QTest::newRow("Ziffern") << "ZahlMenu" << "Ziffern" << true << false;
    // The ticks expected here are the layout's starting ones: letters and deduction on, digits
    // off.
    QTest::newRow("Buchstaben") << "CharsMenu" << "Buchstaben" << true << true;
    QTest::newRow("Punkte abziehen") << "PunktMinusMenu" << "Punkte abziehen" << true << true;
    QTest::newRow("Hilfe") << "HelpMenu" << "Hilfe" << false << false;
    QTest::newRow("Info") << "InfoMenu" << "Info" << false << false;
}

// Reached from the menu bar: the menus' titles, then the items in each.
void TestKeyAccessibility::menuItems()
{
    QFETCH(QString, item);
    QFETCH(QString, name);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    QAccessibleInterface *iface = nullptr;
    // Items end in "Menu" as well, so the search for a QMenu decides: GameMenu is one and takes
    // this branch, while StartMenu is a QAction and goes to the other.
    if (item.endsWith(QLatin1String("Menu")) && m_form->findChild<QMenu *>(item)) {
        // A menu's title is the item of the menu bar that opens it.
        auto *menu = m_form->findChild<QMenu *>(item);
        QAccessibleInterface *popup = found(m_main, item);
        QCOMPARE(popup->role(), QAccessible::PopupMenu);
        // The table holds the drop-down under the menu's name; its parent is the title in the menu
        // bar, which the next check confirms by its action.
        iface = popup->parent();
        QCOMPARE(iface->object(), menu->menuAction());
    } else {
        iface = found(m_main, item);
    }
    QCOMPARE(iface->role(), QAccessible::MenuItem);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(bool(iface->state().checkable), checkable);
    QCOMPARE(bool(iface->state().checked), checked);
}

void TestKeyAccessibility::ticksReadAsChosen()
{
    // One digit per item, in the order digits, letters, deduction, read anew at each call.
    const auto checked = [&] {
        QString pattern;
        for (const char *item : {"ZahlMenu", "CharsMenu", "PunktMinusMenu"})
            pattern += found(m_main, QLatin1String(item))->state().checked ? QLatin1Char('1')
                                                                            : QLatin1Char('0');
        return pattern;
    };
    QCOMPARE(checked(), QStringLiteral("011"));
    // Digits and letters exclude each other, so ticking one clears the other: 011 becomes 101.
    QVERIFY(choose("OptionMenu", "ZahlMenu"));
    QCOMPARE(checked(), QStringLiteral("101"));
    // Choosing the ticked one of the pair again must not clear it, whereas the deduction item
    // below toggles.
    QVERIFY(choose("OptionMenu", "ZahlMenu"));
    QCOMPARE(checked(), QStringLiteral("101"));
    QVERIFY(choose("OptionMenu", "PunktMinusMenu"));
    QCOMPARE(checked(), QStringLiteral("100"));
    QVERIFY(choose("OptionMenu", "CharsMenu"));
    QCOMPARE(checked(), QStringLiteral("010"));
}

void TestKeyAccessibility::valuesReadDuringADigitGame()
{
    // The interfaces are fetched once; text() asks for the current text at each call, so they
    // follow the game.
    QAccessibleInterface *target = found(m_main, QStringLiteral("Label1"));
    QAccessibleInterface *time = found(m_main, QStringLiteral("Label2"));
    QAccessibleInterface *points = found(m_main, QStringLiteral("Label3"));
    QAccessibleInterface *start = found(m_main, QStringLiteral("Button1"));
    QVERIFY(choose("OptionMenu", "ZahlMenu"));
    // In a digit game a draw is the digit itself: 7 is the first target, 0 the one after the hit.
    m_random->draws = {7, 0};
    // Enter clicks the focused Button1 and starts the game; the event filter keeps it from the
    // rules, so it does not count as a stroke.
    QTest::keyClick(m_form->windowHandle(), Qt::Key_Return);
    QCOMPARE(target->text(QAccessible::Name), QStringLiteral("7"));
    QCOMPARE(time->text(QAccessible::Name), QStringLiteral("10"));
    QCOMPARE(points->text(QAccessible::Name), QStringLiteral("0"));
    QCOMPARE(start->text(QAccessible::Name), QStringLiteral("Stop"));

    // The stroke matches the target 7: the points go from 0 to 1 and the second draw brings up 0.
    QTest::keyClick(m_form->windowHandle(), Qt::Key_7);
    QCOMPARE(points->text(QAccessible::Name), QStringLiteral("1"));
    QCOMPARE(target->text(QAccessible::Name), QStringLiteral("0"));
    // The tick is emitted by hand, and the slot has run by the time emit returns, so the time
    // reads 9 without waiting a second.
    emit m_form->timer()->ticked();
    QCOMPARE(time->text(QAccessible::Name), QStringLiteral("9"));

    // Enter now stops the game: the target is emptied, but the points stay. The description still
    // tells what the empty label is for.
    QTest::keyClick(m_form->windowHandle(), Qt::Key_Return);
    QCOMPARE(target->text(QAccessible::Name), QString());
    QCOMPARE(points->text(QAccessible::Name), QStringLiteral("1"));
    QCOMPARE(start->text(QAccessible::Name), QStringLiteral("Start"));
    QCOMPARE(target->text(QAccessible::Description), QStringLiteral("Taste"));
}

void TestKeyAccessibility::board_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("window") << "HighForm" << int(QAccessible::Window) << "HighScore";
    // Rank 3, for example, looks up Label3 and expects "3. " with the space at the end, as in the
    // layout.
    for (int rank = 1; rank <= 5; ++rank)
        QTest::addRow("rank %d", rank) << QStringLiteral("Label%1").arg(rank)
                                       << int(QAccessible::StaticText)
                                       << QStringLiteral("%1. ").arg(rank);
    QTest::newRow("panel") << "Panel1" << int(QAccessible::StaticText) << "Panel1";
}

void TestKeyAccessibility::board()
{
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QVERIFY(choose("GameMenu", "HighScoreMenu"));
    QVERIFY(QTest::qWaitForWindowActive(m_form->highForm()));
    // A table of its own, because the board's Label1 to Label5 bear the same names as labels in
    // the main window.
    QHash<QString, QAccessibleInterface *> onBoard;
    reach(m_form->highForm(), onBoard);
    QAccessibleInterface *iface = found(onBoard, control);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY(!iface->state().invisible);
}

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source and not in a header.
QTEST_MAIN(TestKeyAccessibility)
#include "tst_keyaccessibility.moc"
