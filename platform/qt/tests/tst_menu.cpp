/*
 * Checks that ticking a radio item clears the other ticks of its group in the same menu, that
 * ordinary items tick alone, and that the style option used for drawing agrees. init() builds two
 * fresh menus before a data row and cleanup() destroys them after it, so rows share no ticks. The
 * rows name an item by its index in m_items, while setTicks() and ticks() write and read the six
 * ticks as a string of 0 and 1 in that same order.
 */
#include "platform/qt/menu.h"

#include <QAction>
#include <QStyleOptionMenuItem>
#include <QTest>

#include <memory>

using namespace platform;

namespace {

// Makes the drawing of an item readable.
class ProbeMenu : public Menu
{
public:
    using Menu::initStyleOption;
};

} // namespace

// One menu with the radio items A, B, C (group 0) and E (group 1) and the
// ordinary item D; a second menu with the radio item X of group 0.
class TestMenu : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingTicks_data();
    void settingTicks();
    void drawing_data();
    void drawing();
    void menuWithoutTicksKeepsNoColumn();

private:
    QString ticks() const;
    void setTicks(const QString &pattern);

    std::unique_ptr<ProbeMenu> m_menu;
    std::unique_ptr<ProbeMenu> m_other;
    QList<QAction *> m_items; // A B C D E X
};

void TestMenu::init()
{
    m_menu = std::make_unique<ProbeMenu>();
    m_other = std::make_unique<ProbeMenu>();
    m_items.clear();
    for (const char *name : {"A", "B", "C", "D", "E", "X"}) {
        // The first menu is the parent even of X, which is added to the other one below. The rows
        // thus show that the radio rule goes by the menu an item was added to, not by its parent.
        auto *item = new QAction(QString::fromLatin1(name), m_menu.get());
        if (*name != 'D')
            item->setProperty("radioItem", true);
        // A, B and C leave the property unset, and the rows expect them to act as one group.
        if (*name == 'E')
            item->setProperty("groupIndex", 1);
        (*name == 'X' ? m_other : m_menu)->addAction(item);
        m_items.append(item);
    }
}

void TestMenu::cleanup()
{
    // X is a child of m_menu, so the second menu goes first, while X still exists. After both
    // resets m_items holds dangling pointers until init() clears it.
    m_other.reset();
    m_menu.reset();
}

QString TestMenu::ticks() const
{
    QString pattern;
    for (const QAction *item : m_items)
        pattern += isTicked(item) ? QLatin1Char('1') : QLatin1Char('0');
    return pattern;
}

// The pattern needs one character per item, six here, since at(i) does not allow an index past the
// end.
void TestMenu::setTicks(const QString &pattern)
{
    // As a window definition gives them, without the radio rule.
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setProperty("ticked", pattern.at(i) == QLatin1Char('1'));
}

// In the first row A, D, E and X start ticked and B (index 1) is ticked: A loses its tick, while
// D, E and X keep theirs, so 100111 becomes 010111.
void TestMenu::settingTicks_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("after");
    //                                           A B C D E X
    QTest::newRow("radio unticks its group") << "100111" << 1 << true << "010111";
    QTest::newRow("no tick before") << "000000" << 2 << true << "001000";
    QTest::newRow("unticking ticks nothing else") << "010000" << 1 << false << "000000";
    // A and B start ticked together, which the radio rule would not allow. Setting A to the value
    // it already has must leave B alone; applying the rule again would give 100000.
    QTest::newRow("same value changes nothing") << "110000" << 0 << true << "110000";
    QTest::newRow("other group untouched") << "000010" << 0 << true << "100010";
    QTest::newRow("ordinary item ticks alone") << "100000" << 3 << true << "100100";
    QTest::newRow("ordinary item unticks alone") << "100100" << 3 << false << "100000";
    QTest::newRow("other menu's radio untouched") << "000001" << 1 << true << "010001";
    QTest::newRow("radio in the other menu") << "100000" << 5 << true << "100001";
}

void TestMenu::settingTicks()
{
    QFETCH(QString, before);
    QFETCH(int, item);
    QFETCH(bool, ticked);
    QFETCH(QString, after);
    setTicks(before);
    setTicked(m_items.at(item), ticked);
    QCOMPARE(ticks(), after);
    // Qt's own checkable state never comes into it.
    for (const QAction *each : std::as_const(m_items))
        QVERIFY(!each->isCheckable());
}

void TestMenu::drawing_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("checkType");
    QTest::newRow("ticked radio: bullet") << 0 << true << int(QStyleOptionMenuItem::Exclusive);
    QTest::newRow("unticked radio") << 0 << false << int(QStyleOptionMenuItem::Exclusive);
    QTest::newRow("ticked ordinary: check mark") << 3 << true << int(QStyleOptionMenuItem::NonExclusive);
    QTest::newRow("unticked ordinary") << 3 << false << int(QStyleOptionMenuItem::NonExclusive);
}

// checkType tells the kind of item and checked its tick, so an unticked radio item must still come
// out as Exclusive.
void TestMenu::drawing()
{
    QFETCH(int, item);
    QFETCH(bool, ticked);
    QFETCH(int, checkType);
    setTicked(m_items.at(item), ticked);
    QStyleOptionMenuItem option;
    m_menu->initStyleOption(&option, m_items.at(item));
    QCOMPARE(int(option.checkType), checkType);
    QCOMPARE(option.checked, ticked);
    QVERIFY(option.menuHasCheckableItems);
}

void TestMenu::menuWithoutTicksKeepsNoColumn()
{
    ProbeMenu plain;
    QAction *item = plain.addAction(QStringLiteral("Info"));
    QStyleOptionMenuItem option;
    plain.initStyleOption(&option, item);
    QCOMPARE(option.checkType, QStyleOptionMenuItem::NotCheckable);
    QVERIFY(!option.menuHasCheckableItems);

    // An item without ticks in a menu that has some lines up with them.
    auto *info = m_menu->addAction(QStringLiteral("Info"));
    m_menu->initStyleOption(&option, info);
    QCOMPARE(option.checkType, QStyleOptionMenuItem::NotCheckable);
    QVERIFY(option.menuHasCheckableItems);
}

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
