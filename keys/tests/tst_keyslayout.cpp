// The layout tables of the key game's windows against
// TastenForm.ui and HighScore.ui, the definitions the Qt windows are built
// from: one set of figures, menu included, for both front ends.

#include "ui_HighScore.h"
#include "ui_TastenForm.h"

#include "keys/layout/tastenlayout.h"
#include "platform/qt/bevelpanel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace layout = tippjagd::layout;

namespace {

int designPixels(const QFont &font)
{
    // pixelSize() is -1 for a font set in points. Such a size is converted at 96 dpi: 8 points are
    // 10.67 pixels, rounded to 11.
    return font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 96 / 72));
}

// The .ui connects its signals to these; here they only have to exist.
class DesignForm : public QMainWindow {
    Q_OBJECT
public slots:
    void Button1Click() {}
    void StartMenuClick() {}
    void HighScoreMenuClick() {}
    void EndMenuClick() {}
    void ZahlMenuClick() {}
    void CharsMenuClick() {}
    void PunktMinusMenuClick() {}
};

QString textOf(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QPushButton *>(w))
        return button->text();
    if (auto *panel = qobject_cast<platform::BevelPanel *>(w))
        return panel->caption();
    // Any other widget counts as having no text, which equals an empty text in the table.
    return {};
}

// A failed check returns from this helper only. The caller's loop then goes on, so one run can
// report several controls that differ.
void compareControl(QWidget *root, const layout::Control &c, const layout::Form &form)
{
    auto *w = root->findChild<QWidget *>(QString::fromUtf8(c.name));
    // Everything below dereferences the widget, so a name the .ui lacks must end the comparison
    // here.
    QVERIFY2(w, c.name);
    QCOMPARE(w->geometry(), QRect(c.left, c.top, c.width, c.height));
    QCOMPARE(textOf(w), QString::fromUtf8(c.text));
    // A control without a face of its own takes both face and height from the form's font.
    QCOMPARE(w->font().family(), QString::fromUtf8(c.font.face ? c.font.face : form.font.face));
    // The tables hold heights as negative pixel counts, so a font of 11 pixels has to match -11.
    QCOMPARE(-designPixels(w->font()), c.font.face ? c.font.height : form.font.height);
    // Both directions are checked: a label must be listed as one, and a control of another kind
    // must not be a QLabel. The next line does the same for buttons.
    QCOMPARE(bool(qobject_cast<QLabel *>(w)), c.kind == layout::Kind::Label);
    QCOMPARE(bool(qobject_cast<QPushButton *>(w)), c.kind == layout::Kind::Button);
}

} // namespace

class TestKeysLayout : public QObject {
    Q_OBJECT
private slots:
    void mainWindowAsDefined();
    void menuAsDefined();
    void scoreBoardAsDefined();
};

void TestKeysLayout::mainWindowAsDefined()
{
    DesignForm form;
    Ui::TForm1 ui;
    ui.setupUi(&form);
    QCOMPARE(form.windowTitle(), QString::fromUtf8(layout::Form1.caption));
    // Equal minimum and maximum sizes pin the client area to the table's figures. The menu bar is
    // not part of them.
    QCOMPARE(ui.Client->minimumSize(), QSize(layout::Form1.width, layout::Form1.height));
    QCOMPARE(ui.Client->maximumSize(), ui.Client->minimumSize());
    QCOMPARE(ui.Client->font().family(), QString::fromUtf8(layout::Form1.font.face));
    QCOMPARE(-designPixels(ui.Client->font()), layout::Form1.font.height);
    // The loop below finds only table entries missing from the .ui. Comparing the counts also
    // catches widgets the table does not list.
    QCOMPARE(qsizetype(std::size(layout::Controls)), ui.Client->findChildren<QWidget *>().size());
    for (const auto &c : layout::Controls)
        compareControl(ui.Client, c, layout::Form1);
}

void TestKeysLayout::menuAsDefined()
{
    DesignForm form;
    Ui::TForm1 ui;
    ui.setupUi(&form);
    const QList<QAction *> menus = ui.MainMenu->actions();
    // This also guards the indexing below: on unequal counts the test returns before reading past
    // the end of MainMenu. The item count does the same for each menu.
    QCOMPARE(menus.size(), qsizetype(std::size(layout::MainMenu)));
    for (qsizetype m = 0; m < menus.size(); ++m) {
        const layout::Menu &menu = layout::MainMenu[m];
        QCOMPARE(menus[m]->text(), QString::fromUtf8(menu.caption));
        QCOMPARE(menus[m]->menu()->objectName(), QString::fromUtf8(menu.name));
        const QList<QAction *> items = menus[m]->menu()->actions();
        QCOMPARE(items.size(), qsizetype(menu.count));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const layout::MenuItem &item = menu.items[i];
            QCOMPARE(items[i]->objectName(), QString::fromUtf8(item.name));
            QCOMPARE(items[i]->text(), QString::fromUtf8(item.caption));
            // An item on which the .ui sets no such property yields an invalid value, which reads
            // as false.
            QCOMPARE(items[i]->property("radioItem").toBool(), item.radio);
            QCOMPARE(items[i]->property("ticked").toBool(), item.checked);
        }
    }
}

void TestKeysLayout::scoreBoardAsDefined()
{
    QWidget board;
    Ui::THighForm ui;
    ui.setupUi(&board);
    QCOMPARE(board.windowTitle(), QString::fromUtf8(layout::HighForm.caption));
    QVERIFY(layout::HighForm.outerSize);
    // Here the figures are compared with the window itself, whereas those of Form1 describe its
    // client area.
    QCOMPARE(board.size(), QSize(layout::HighForm.width, layout::HighForm.height));
    QCOMPARE(ui.ScrollClient->findChildren<QWidget *>().size(),
             qsizetype(std::size(layout::HighControls)));
    for (const auto &c : layout::HighControls)
        compareControl(ui.ScrollClient, c, layout::HighForm);
    auto *panel = ui.Panel1;
    QCOMPARE(panel->bevelOuter(), platform::BevelPanel::Lowered);
    QCOMPARE(panel->bevelInner(), platform::BevelPanel::Raised);
    // Relies on the panel being the first entry of HighControls, so a new control must not be put
    // before it.
    QCOMPARE(panel->bevelWidth(), layout::HighControls[0].bevelWidth);
    // The table and the widget use different enum types, so each side is checked against its own
    // Lowered and Raised.
    QCOMPARE(layout::HighControls[0].outer, layout::Bevel::Lowered);
    QCOMPARE(layout::HighControls[0].inner, layout::Bevel::Raised);
}

QTEST_MAIN(TestKeysLayout)
#include "tst_keyslayout.moc"
