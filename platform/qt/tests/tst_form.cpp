// Windows built from their tables: what each field of a definition becomes
// in the Qt window.

#include "platform/qt/bevelpanel.h"
#include "platform/qt/clampingbar.h"
#include "platform/qt/form.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

namespace layout = platform::layout;
using platform::component;

namespace {

// Heights are negative as in the tables the program uses; the tests expect them back as 11 and 30
// pixels.
constexpr layout::Font Small = {.face = "MS Sans Serif", .height = -11};
constexpr layout::Font Large = {.face = "Comic Sans MS", .height = -30};

// The border is left at its default, which fixedFrameAndSize relies on being Single. The size is
// that of the client area, since outerSize is not set.
constexpr layout::Form Fixed = {
    .name = "Form1", .className = "TForm1", .caption = "Fest",
    .width = 200, .height = 120, .font = Small, .minimizeButton = true,
};

// A panel holding a bar over two labels that share a column, three buttons
// (one no tab stop) around it.
constexpr layout::Control FixedControls[] = {
    {.name = "Button2", .kind = layout::Kind::Button,
     .left = 100, .top = 90, .width = 60, .height = 25, .text = "Zwei", .tabStop = true},
    {.name = "Panel1", .kind = layout::Kind::Panel,
     .left = 8, .top = 8, .width = 180, .height = 80, .text = "Feld",
     .outer = layout::Bevel::Raised, .inner = layout::Bevel::Lowered, .bevelWidth = 2},
    {.name = "ProgressBar1", .kind = layout::Kind::ProgressBar, .parent = "Panel1",
     .left = 4, .top = 4, .width = 170, .height = 20,
     .minimum = 0, .maximum = 10, .position = 3, .accessibleName = "Leiste"},
    {.name = "Label1", .kind = layout::Kind::Label, .parent = "Panel1",
     .left = 4, .top = 20, .width = 86, .height = 50, .text = "L", .align = layout::Align::Right,
     .font = Large, .description = "links"},
    {.name = "Label2", .kind = layout::Kind::Label, .parent = "Panel1",
     .left = 89, .top = 20, .width = 86, .height = 50, .text = "R"},
    {.name = "Button1", .kind = layout::Kind::Button,
     .left = 8, .top = 90, .width = 60, .height = 25, .text = "Eins", .tabStop = true},
    {.name = "Button3", .kind = layout::Kind::Button,
     .left = 170, .top = 90, .width = 20, .height = 25, .text = "Drei"},
};

// Used with a QMainWindow, so 150 by 40 is the area below the menu bar, not the whole window.
constexpr layout::Form Main = {
    .name = "Form1", .className = "TForm1", .caption = "Mit Menü",
    .width = 150, .height = 40, .font = Small,
};
// A width of 30 is too narrow for this text, so the label passes its test only if it has really
// been resized.
constexpr layout::Control MainControls[] = {
    {.name = "Label1", .kind = layout::Kind::Label,
     .left = 10, .top = 10, .width = 30, .height = 13, .text = "Ein etwas längerer Text",
     .autoSize = true},
};
// One item for each outcome of the tick properties: none at all, a radio item that is not ticked,
// and a ticked item that is no radio item.
constexpr layout::MenuItem Items[] = {
    {.name = "OneMenu", .caption = "&Eins"},
    {.name = "RadioMenu", .caption = "Zwei", .radio = true},
    {.name = "TickMenu", .caption = "Drei", .checked = true},
};
constexpr layout::Menu Menus[] = {
    {.name = "FirstMenu", .caption = "Erstes", .items = Items, .count = std::size(Items)},
};

// A sizeable border with both buttons is the one combination for which frameOf leaves the frame to
// the platform. Here 120 by 90 includes that frame.
constexpr layout::Form Scrolling = {
    .name = "HighForm", .className = "THighForm", .caption = "Groß",
    .width = 120, .height = 90, .outerSize = true, .font = Small,
    .border = layout::Border::Sizeable, .minimizeButton = true, .maximizeButton = true,
    .autoScroll = true,
};
// The panel ends at 210 across and 175 down, beyond the form in both directions.
constexpr layout::Control ScrollingControls[] = {
    {.name = "Panel1", .kind = layout::Kind::Panel,
     .left = 10, .top = 150, .width = 200, .height = 25, .text = "weit unten"},
};

// Follows Qt's focus chain once round from the given widget and names those that Tab can reach.
// The chain is a ring that also holds labels, panels and the window itself, hence the filter on
// TabFocus; it ends on coming back to the start.
QStringList tabChain(QWidget *first)
{
    QStringList chain;
    QWidget *w = first;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != first);
    return chain;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Each builds a fresh window, so none depends
// on another. Sizes are compared with the table's plain numbers, which holds only where the design
// scaling leaves them unchanged.
class TestForm : public QObject {
    Q_OBJECT
private slots:
    void fixedFrameAndSize();
    void controlsAsTheTableHasThem();
    void earlierControlLiesAbove();
    void tabOrderAndFocusOrderFollowTheTable();
    void menuBarAndClientFont();
    void scrollingFormAtItsOuterSize();
    void centredOnItsFirstShowingOnly();
};

void TestForm::fixedFrameAndSize()
{
    QWidget w;
    // Without a main window or scrolling, the window itself holds the controls and is what
    // buildForm answers.
    QCOMPARE(platform::buildForm(&w, Fixed, FixedControls), &w);
    QCOMPARE(w.objectName(), QStringLiteral("Form1"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Fest"));
    const Qt::WindowFlags flags = w.windowFlags();
    // Fixed has no maximize button, so frameOf has to take the path that lists each title bar
    // part.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.minimumSize(), QSize(200, 120));
    QCOMPARE(w.maximumSize(), QSize(200, 120));
    QCOMPARE(w.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w.font().pixelSize(), 11);
}

void TestForm::controlsAsTheTableHasThem()
{
    QWidget w;
    platform::buildForm(&w, Fixed, FixedControls);
    for (const layout::Control &c : FixedControls) {
        auto *control = component<QWidget>(&w, c.name);
        // Stops with the control's name in the report, before the null pointer would be used
        // below.
        QVERIFY2(control, c.name);
        QCOMPARE(control->geometry(), QRect(c.left, c.top, c.width, c.height));
        // A row without a parent belongs directly to the window, whose objectName is the form's
        // name.
        QCOMPARE(control->parentWidget()->objectName(),
                 QString::fromUtf8(c.parent ? c.parent : "Form1"));
    }
    QCOMPARE(component<QPushButton>(&w, "Button1")->text(), QStringLiteral("Eins"));
    auto *panel = component<platform::BevelPanel>(&w, "Panel1");
    QCOMPARE(panel->caption(), QStringLiteral("Feld"));
    QCOMPARE(panel->bevelOuter(), platform::BevelPanel::Raised);
    QCOMPARE(panel->bevelInner(), platform::BevelPanel::Lowered);
    QCOMPARE(panel->bevelWidth(), 2);
    auto *bar = component<platform::ClampingBar>(&w, "ProgressBar1");
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 10);
    QCOMPARE(bar->position(), 3);
    QCOMPARE(bar->accessibleName(), QStringLiteral("Leiste"));

    auto *left = component<QLabel>(&w, "Label1");
    QCOMPARE(left->text(), QStringLiteral("L"));
    // The label does not size itself, so its text sits at the top; the table gives only the
    // horizontal side.
    QCOMPARE(left->alignment(), Qt::AlignRight | Qt::AlignTop);
    QCOMPARE(left->accessibleDescription(), QStringLiteral("links"));
    QCOMPARE(left->font().family(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(left->font().pixelSize(), 30);
    QVERIFY(left->autoFillBackground());
    auto *right = component<QLabel>(&w, "Label2");
    QCOMPARE(right->alignment(), Qt::AlignLeft | Qt::AlignTop);
    // The form's font.
    QCOMPARE(right->font().pixelSize(), 11);
}

// childAt answers the topmost child at a point, so only places where two controls overlap tell
// anything. Label1 covers columns 4 to 89 and Label2 89 to 174, which share column 89. The bar
// covers rows 4 to 23 and the labels start at row 20, so they share rows 20 to 23.
void TestForm::earlierControlLiesAbove()
{
    QWidget w;
    platform::buildForm(&w, Fixed, FixedControls);
    auto *panel = component<QWidget>(&w, "Panel1");
    // The shared column is the earlier label's, the rows under the bar the bar's.
    QCOMPARE(panel->childAt(89, 40)->objectName(), QStringLiteral("Label1"));
    // One column further right, Label1 has ended and only Label2 is left.
    QCOMPARE(panel->childAt(90, 40)->objectName(), QStringLiteral("Label2"));
    // Row 22 lies in the shared rows, row 24 just below the bar.
    QCOMPARE(panel->childAt(40, 22)->objectName(), QStringLiteral("ProgressBar1"));
    QCOMPARE(panel->childAt(40, 24)->objectName(), QStringLiteral("Label1"));
}

void TestForm::tabOrderAndFocusOrderFollowTheTable()
{
    QWidget w;
    platform::buildForm(&w, Fixed, FixedControls);
    platform::walkFocusInTableOrder(&w, FixedControls);
    auto *first = component<QPushButton>(&w, "Button2");
    // Button3 is missing because it has only ClickFocus, and Button2 comes first because the table
    // has it first.
    QCOMPARE(tabChain(first), (QStringList{"Button2", "Button1"}));

    w.show();
    // Focus widgets exist only in an active window; without this wait, focusWidget could answer
    // null.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    first->setFocus();
    // This also sets the starting point of the arrow walk below: Button1.
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Button1"));
    // The arrows walk every direct control that can hold the focus, the
    // panel and the button without a tab stop included; no label.
    QStringList walked;
    // The order is Button2, Panel1, Button1, Button3. Four steps from Button1 go once round,
    // through the wrap after Button3, and end at Button1 again. Each key goes to the control that
    // has the focus at that moment.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, (QStringList{"Button3", "Button2", "Panel1", "Button1"}));
}

void TestForm::menuBarAndClientFont()
{
    QMainWindow w;
    QWidget *client = platform::buildForm(&w, Main, MainControls, Menus);
    QCOMPARE(client, w.centralWidget());
    QCOMPARE(client->objectName(), QStringLiteral("Client"));
    // The client is fixed rather than the window, so the menu bar's height is added and takes
    // nothing from the controls.
    QCOMPARE(client->minimumSize(), QSize(150, 40));
    QCOMPARE(client->maximumSize(), QSize(150, 40));
    QCOMPARE(client->font().pixelSize(), 11);
    // Qt sets this attribute only on a widget that was given a font itself, so this shows that the
    // form's font did not reach the menu bar.
    QVERIFY(!w.menuBar()->testAttribute(Qt::WA_SetFont));
    QCOMPARE(w.menuBar()->objectName(), QStringLiteral("MainMenu"));
    QVERIFY(!w.menuBar()->isNativeMenuBar());

    const QList<QAction *> menus = w.menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0]->text(), QStringLiteral("Erstes"));
    QCOMPARE(menus[0]->menu()->objectName(), QStringLiteral("FirstMenu"));
    const QList<QAction *> items = menus[0]->menu()->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0]->objectName(), QStringLiteral("OneMenu"));
    QCOMPARE(items[0]->text(), QStringLiteral("&Eins"));
    // Checked for existence, since a missing property and false would look the same through
    // toBool.
    QVERIFY(!items[0]->property("ticked").isValid());
    QCOMPARE(items[1]->property("radioItem").toBool(), true);
    // Compared as a QVariant, so that a missing property fails instead of passing as false.
    QCOMPARE(items[1]->property("ticked"), QVariant(false));
    QVERIFY(!items[2]->property("radioItem").toBool());
    QCOMPARE(items[2]->property("ticked"), QVariant(true));

    // A label that sizes itself fits its text, left edge fixed.
    auto *label = component<QLabel>(client, "Label1");
    QCOMPARE(label->pos(), QPoint(10, 10));
    // The exact width depends on the fonts installed, so the label's own hint is the measure.
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(label->width() > 30);
}

void TestForm::scrollingFormAtItsOuterSize()
{
    QWidget w;
    QWidget *client = platform::buildForm(&w, Scrolling, ScrollingControls);
    // The platform's own frame, with all its buttons.
    QVERIFY(!(w.windowFlags() & Qt::CustomizeWindowHint));
    // Qt fills in the default title bar hints itself when a plain window has no
    // CustomizeWindowHint. The test passes if either of the two buttons is there.
    QVERIFY(w.windowFlags() & Qt::WindowMinMaxButtonsHint);
    // The window has not been shown, so the frame has not been taken off the outer size yet.
    QCOMPARE(w.size(), QSize(120, 90));
    // No minimum is set, so the user can make the window smaller than its contents and scroll.
    QVERIFY(w.minimumSize().isNull());
    QCOMPARE(client->objectName(), QStringLiteral("ScrollClient"));
    QCOMPARE(component<QScrollArea>(&w, "Scroller")->widget(), client);
    // What it holds reaches further than the window.
    QCOMPARE(client->minimumSize(), QSize(210, 175));
}

void TestForm::centredOnItsFirstShowingOnly()
{
    QWidget w;
    platform::buildForm(&w, Fixed, FixedControls);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect area = w.screen()->availableGeometry();
    // frameGeometry includes the frame, as the centring does. One pixel of difference is allowed,
    // because an odd remainder cannot be split evenly.
    QVERIFY2(qAbs(w.frameGeometry().center().x() - area.center().x()) <= 1,
             qPrintable(QString::number(w.frameGeometry().center().x())));
    QVERIFY(qAbs(w.frameGeometry().center().y() - area.center().y()) <= 1);
    // Moves the window well away from the centre, so that a second centring would show.
    w.move(area.topLeft() + QPoint(5, 7));
    // Read back rather than assumed, as the window system may have the last word on the place.
    const QPoint moved = w.pos();
    // Hiding and showing from the program sends another show event that is not spontaneous, just
    // the kind FirstShowing reacts to while its filter is installed.
    w.hide();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.pos(), moved);
}

// Provides the main function with the application object that widgets need. The moc file is
// included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestForm)
#include "tst_form.moc"
