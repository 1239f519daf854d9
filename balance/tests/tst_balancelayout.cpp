// The layout table of the balance window against Deutsch.ui,
// the definition the Qt window is built from: one set of figures for both.

#include "ui_Deutsch.h"

#include "balance/layout/deutschlayout.h"
#include "platform/qt/bevelpanel.h"
#include "platform/qt/clampingbar.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace layout = wippbalken::layout;

namespace {

// Gives the font's size in pixels at 96 dpi, whichever unit it was set in. pixelSize() is -1 for a
// font set in points, which is then converted: 8 pt gives 10.67, rounded to 11.
int designPixels(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : int(std::lround(font.pointSizeF() * 96 / 72));
}

// Maps the table's bevel to the panel's own enum, so that the two can be compared; whatever is
// neither raised nor lowered counts as None.
platform::BevelPanel::Bevel qtBevel(layout::Bevel bevel)
{
    switch (bevel) {
    case layout::Bevel::Raised: return platform::BevelPanel::Raised;
    case layout::Bevel::Lowered: return platform::BevelPanel::Lowered;
    default: return platform::BevelPanel::None;
    }
}

// The .ui connects the buttons to these; here they only have to exist.
class DesignForm : public QWidget {
    Q_OBJECT
public slots:
    void Button1Click() {}
    void Button2Click() {}
    void Button3Click() {}
    void Button6Click() {}
};

} // namespace

// Each test runs setupUi on a bare DesignForm instead of creating a TForm1, whose constructor also
// applies design scaling. The figures compared are therefore those of Deutsch.ui itself.
class TestBalanceLayout : public QObject {
    Q_OBJECT
private slots:
    void formAsDefined();
    void controlsAsDefined();
    void tabOrderAsDefined();
};

void TestBalanceLayout::formAsDefined()
{
    DesignForm form;
    Ui::TForm1 ui;
    ui.setupUi(&form);
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QString::fromUtf8(layout::Form1.caption));
    // Minimum and maximum are both checked because together they fix the window's size.
    QCOMPARE(form.minimumSize(), QSize(layout::Form1.width, layout::Form1.height));
    QCOMPARE(form.maximumSize(), form.minimumSize());
    QVERIFY(!layout::Form1.outerSize);
    QCOMPARE(form.font().family(), QString::fromUtf8(layout::Form1.font.face));
    // The table holds font heights as negative numbers, such as -11 for 11 pixels, hence the minus
    // sign.
    QCOMPARE(-designPixels(form.font()), layout::Form1.font.height);
}

void TestBalanceLayout::controlsAsDefined()
{
    DesignForm form;
    Ui::TForm1 ui;
    ui.setupUi(&form);
    // The search is recursive, so the children of Panel1 count too. Equal counts catch a widget
    // that is in the .ui but not in the table; the lookup by name below catches the reverse.
    const QList<QWidget *> widgets = form.findChildren<QWidget *>();
    QCOMPARE(qsizetype(std::size(layout::Controls)), widgets.size());
    for (const auto &c : layout::Controls) {
        const QString name = QString::fromUtf8(c.name);
        auto *w = form.findChild<QWidget *>(name);
        QVERIFY2(w, c.name);
        // Both sides are relative to the parent: ProgressBar1 is at 8, 8 within Panel1, not within
        // the window.
        QCOMPARE(w->geometry(), QRect(c.left, c.top, c.width, c.height));
        // A null parent in the table stands for the form itself.
        QCOMPARE(w->parentWidget()->objectName(),
                 c.parent ? QString::fromUtf8(c.parent) : QStringLiteral("Form1"));
        // Stays empty for the progress bar, whose table text must then be empty as well.
        QString text;
        switch (c.kind) {
        case layout::Kind::Button:
            QVERIFY(qobject_cast<QPushButton *>(w));
            text = static_cast<QPushButton *>(w)->text();
            break;
        case layout::Kind::Label: {
            auto *label = qobject_cast<QLabel *>(w);
            QVERIFY(label);
            text = label->text();
            const Qt::Alignment horizontal = label->alignment() & Qt::AlignHorizontal_Mask;
            // Only right or not right is told apart, so a label that the table does not align
            // right passes with any other horizontal alignment.
            QCOMPARE(bool(horizontal & Qt::AlignRight), c.align == layout::Align::Right);
            QVERIFY(label->alignment() & Qt::AlignTop);
            break;
        }
        case layout::Kind::Panel: {
            auto *panel = qobject_cast<platform::BevelPanel *>(w);
            QVERIFY(panel);
            text = panel->caption();
            QCOMPARE(panel->bevelOuter(), qtBevel(c.outer));
            QCOMPARE(panel->bevelInner(), qtBevel(c.inner));
            QCOMPARE(panel->bevelWidth(), c.bevelWidth);
            break;
        }
        case layout::Kind::ProgressBar: {
            auto *bar = qobject_cast<platform::ClampingBar *>(w);
            QVERIFY(bar);
            QCOMPARE(bar->minimum(), c.minimum);
            QCOMPARE(bar->maximum(), c.maximum);
            QCOMPARE(bar->value(), c.position);
            break;
        }
        }
        QCOMPARE(text, QString::fromUtf8(c.text));
        const QFont font = w->font();
        if (c.font.face) {
            QCOMPARE(font.family(), QString::fromUtf8(c.font.face));
            QCOMPARE(-designPixels(font), c.font.height);
        } else {
            // Without a face of its own, a control must show the form's family; its size is not
            // compared.
            QCOMPARE(font.family(), QString::fromUtf8(layout::Form1.font.face));
        }
    }
}

void TestBalanceLayout::tabOrderAsDefined()
{
    // The table's order is the Windows tab order; its tab stops in that
    // order are the .ui's tab stops.
    DesignForm form;
    Ui::TForm1 ui;
    ui.setupUi(&form);
    QStringList stops;
    for (const auto &c : layout::Controls)
        if (c.tabStop)
            stops << QString::fromUtf8(c.name);
    QStringList chain;
    // The focus chain is a ring that also runs through widgets Tab does not stop at, so the walk
    // filters by focus policy and ends when it is back at Button1. Starting there matters, since
    // Button1 is the table's first tab stop: the expected result is Button1, Button3, Button6,
    // Button2.
    QWidget *w = ui.Button1;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != ui.Button1);
    QCOMPARE(chain, stops);
}

QTEST_MAIN(TestBalanceLayout)
#include "tst_balancelayout.moc"
