/*
 * Checks what a screen reader is told about panels, menu items and windows, by querying the
 * accessible interfaces of real widgets. The data-driven tests set up one object per row and
 * compare its role, name and state. The others change a live object between reads, to show that
 * the answers follow it. accessible() is the way in for all of them.
 */
#include "headless.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/bevelpanel.h"
#include "platform/qt/menu.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace platform;

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    // A missing interface ends the whole test program, so callers may use the result without a
    // check.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", object->metaObject()->className());
    return iface;
}

// A program's window class, as the games derive them.
class Form : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// of the _data slot of the same name.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { silenceHeadlessNoise(); }

    void panels_data();
    void panels();
    void panelNameFollowsTheCaption();

    void tickedItems_data();
    void tickedItems();
    void checkedFollowsTheTicks();
    void pressingAnItemChoosesItWithoutTickingIt();

    void formsAreWindows();
};

void TestAccessibility::panels_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("ownName");
    QTest::addColumn<bool>("holdsControls");
    // Roles travel as int, which needs no metatype of its own in the table.
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("status line") << "Klicke 'Neu' um das Spiel zu starten." << ""
                                 << false << int(QAccessible::StaticText)
                                 << "Klicke 'Neu' um das Spiel zu starten.";
    QTest::newRow("empty caption, empty name") << "" << "" << false << int(QAccessible::StaticText) << "";
    // The caption 1.00 must not be read out once the panel has a name of its own.
    QTest::newRow("own name stands in") << "1.00" << "Zeit" << false << int(QAccessible::StaticText) << "Zeit";
    // Same empty caption and name as the row above but one; the child alone turns the role from
    // StaticText into Grouping.
    QTest::newRow("frame around controls") << "" << "" << true << int(QAccessible::Grouping) << "";
}

void TestAccessibility::panels()
{
    QFETCH(QString, caption);
    QFETCH(QString, ownName);
    QFETCH(bool, holdsControls);
    QFETCH(int, role);
    QFETCH(QString, name);
    QWidget window;
    auto *panel = new BevelPanel(&window);
    panel->setCaption(caption);
    panel->setAccessibleName(ownName);
    // The panel owns the label and deletes it.
    if (holdsControls)
        new QLabel(QStringLiteral("inside"), panel);
    QAccessibleInterface *iface = accessible(panel);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->parent()->object(), &window);
    QCOMPARE(iface->childCount(), holdsControls ? 1 : 0);
}

// What a screen reader reads is what the panel shows at that moment.
void TestAccessibility::panelNameFollowsTheCaption()
{
    BevelPanel panel;
    // The interface is fetched once and kept, so the comparisons below fail if it remembers an old
    // caption.
    QAccessibleInterface *iface = accessible(&panel);
    // Ends with an empty caption, which must clear the name again instead of leaving the last
    // number.
    for (const char *caption : {"Bewege die Maus über das Feld unter dieser Leiste.", "0.02", "1,234.57", ""}) {
        panel.setCaption(QString::fromUtf8(caption));
        QCOMPARE(iface->text(QAccessible::Name), QString::fromUtf8(caption));
    }
    // A name of its own stands in for the caption.
    panel.setAccessibleName(QStringLiteral("Zeit"));
    // Changing the caption after the name was given must not bring the caption back.
    panel.setCaption(QStringLiteral("0.03"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Zeit"));
}

void TestAccessibility::tickedItems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("radio");
    QTest::addColumn<QVariant>("ticked"); // invalid: an item without ticks
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("checked");
    QTest::newRow("ticked radio") << "Buchstaben" << true << QVariant(true) << "Buchstaben" << true << true;
    QTest::newRow("unticked radio") << "Ziffern" << true << QVariant(false) << "Ziffern" << true << false;
    // Without any tick property the radio mark alone makes the item checkable, as in carriesTicks.
    QTest::newRow("radio never ticked") << "Ziffern" << true << QVariant() << "Ziffern" << true << false;
    QTest::newRow("ticked ordinary") << "Punkte abziehen" << false << QVariant(true)
                                     << "Punkte abziehen" << true << true;
    QTest::newRow("unticked ordinary") << "Punkte abziehen" << false << QVariant(false)
                                       << "Punkte abziehen" << true << false;
    // A single ampersand marks the mnemonic and vanishes, a doubled one stands for a real
    // ampersand and is read as one.
    QTest::newRow("mnemonic left out") << "&Ziffern && mehr" << false << QVariant(true)
                                       << "Ziffern & mehr" << true << true;
    QTest::newRow("item without ticks") << "B&eenden" << false << QVariant() << "Beenden" << false << false;
}

void TestAccessibility::tickedItems()
{
    QFETCH(QString, text);
    QFETCH(bool, radio);
    QFETCH(QVariant, ticked);
    QFETCH(QString, name);
    QFETCH(bool, checkable);
    QFETCH(bool, checked);
    Menu menu;
    // A plain item goes first, so the item under test is child 1 and a lookup that ignored the
    // position would fail.
    menu.addAction(QStringLiteral("Starten"));
    auto *item = new QAction(text, &menu);
    if (radio)
        item->setProperty("radioItem", true);
    // For the invalid rows the property stays absent, which is not the same as false: absent means
    // no ticks, false an item that is unticked.
    if (ticked.isValid())
        item->setProperty("ticked", ticked);
    menu.addAction(item);

    // Reached the way a screen reader walks the menu.
    QAccessibleInterface *menuIface = accessible(&menu);
    QCOMPARE(menuIface->childCount(), 2);
    QAccessibleInterface *iface = menuIface->child(1);
    QVERIFY(iface);
    QCOMPARE(iface->object(), item);
    QCOMPARE(iface->role(), QAccessible::MenuItem);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(bool(iface->state().checkable), checkable);
    QCOMPARE(bool(iface->state().checked), checked);
    QCOMPARE(iface->parent()->object(), &menu);
    QCOMPARE(menuIface->indexOfChild(iface), 1);

    // Where the menu shows it.
    menu.popup(QPoint(40, 40));
    // Visibility and geometry are compared only once the popup is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QVERIFY(!iface->state().invisible);
    // actionGeometry counts from the menu's corner and the accessible rectangle from the screen's,
    // hence the shift by the menu's global origin.
    QCOMPARE(iface->rect(), menu.actionGeometry(item).translated(menu.mapToGlobal(QPoint(0, 0))));
    menu.setActiveAction(item);
    QVERIFY(iface->state().focused);
    menu.hide();
    // The same interface must notice that its menu has gone.
    QVERIFY(iface->state().invisible);
}

// Read where Qt's own menu item would read QAction's checked state.
void TestAccessibility::checkedFollowsTheTicks()
{
    Menu menu;
    QAction *zahl = menu.addAction(QStringLiteral("Ziffern"));
    QAction *chars = menu.addAction(QStringLiteral("Buchstaben"));
    QAction *minus = menu.addAction(QStringLiteral("Punkte abziehen"));
    // Neither radio item gets a group index, so both fall into group 0. The starting ticks are
    // written as plain properties, without setTicked and its group handling.
    zahl->setProperty("radioItem", true);
    zahl->setProperty("ticked", false);
    chars->setProperty("radioItem", true);
    chars->setProperty("ticked", true);
    minus->setProperty("ticked", true);
    // Gives one digit per item in the order zahl, chars, minus, read afresh at each call; 011
    // means that all but zahl are ticked.
    const auto checked = [&] {
        QString pattern;
        for (QAction *item : {zahl, chars, minus})
            pattern += accessible(item)->state().checked ? QLatin1Char('1') : QLatin1Char('0');
        return pattern;
    };
    QCOMPARE(checked(), QStringLiteral("011"));
    // Ticking zahl takes the tick from chars in the same group, while minus keeps its own because
    // it is no radio item: 011 becomes 101.
    setTicked(zahl, true);
    QCOMPARE(checked(), QStringLiteral("101"));
    // Unticking an ordinary item changes its own digit alone.
    setTicked(minus, false);
    QCOMPARE(checked(), QStringLiteral("100"));
    // The group works the other way round too, and minus stays unticked.
    setTicked(chars, true);
    QCOMPARE(checked(), QStringLiteral("010"));
}

// A screen reader's "press" is a choice like a click: it runs the item's
// handler, and only the handler sets ticks.
void TestAccessibility::pressingAnItemChoosesItWithoutTickingIt()
{
    Menu menu;
    QAction *item = menu.addAction(QStringLiteral("Ziffern"));
    item->setProperty("radioItem", true);
    item->setProperty("ticked", false);
    int chosen = 0;
    // The handler only counts and sets no tick, so a tick found afterwards could only come from
    // the press itself.
    connect(item, &QAction::triggered, &menu, [&] { ++chosen; });

    QAccessibleActionInterface *actions = accessible(item)->actionInterface();
    QVERIFY(actions);
    // Press is the one action on offer; there is no toggle, although the item is checkable.
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(chosen, 1);
    QVERIFY(!isTicked(item));
    QVERIFY(!accessible(item)->state().checked);

    // A press on a disabled item must not reach the handler, so the count stays at 1. The action
    // interface fetched before is used again.
    item->setEnabled(false);
    QVERIFY(accessible(item)->state().disabled);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(chosen, 1);
}

void TestAccessibility::formsAreWindows()
{
    // Menu's constructor makes this call as well, but no Menu is made here, so the test must do it
    // to work when run alone.
    installAccessibility();
    Form form;
    form.setWindowTitle(QStringLiteral("Wackelbalken"));
    // Same class as the outer form, but having a parent it is no window; it is also the single
    // child counted below.
    auto *inner = new Form(&form);
    QAccessibleInterface *iface = accessible(&form);
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Wackelbalken"));
    QCOMPARE(iface->childCount(), 1);
    // Only a window is one, and no popup.
    QCOMPARE(accessible(inner)->role(), QAccessible::Client);
    Form popup(nullptr);
    // A popup is a top-level widget too, so having no parent is not enough for the Window role.
    popup.setWindowFlags(Qt::Popup);
    QVERIFY(accessible(&popup)->role() != QAccessible::Window);
    // Qt's own classes keep Qt's answer.
    QLabel label(QStringLiteral("1. "));
    QCOMPARE(accessible(&label)->role(), QAccessible::StaticText);
    QCOMPARE(accessible(&label)->text(QAccessible::Name), QStringLiteral("1. "));
}

// Supplies main() with a QApplication, which widgets need. The moc include that follows is
// required because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
