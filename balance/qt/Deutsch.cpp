/*
 * Puts the balance game on a Qt window: the constructor builds the controls from the layout table
 * and connects the buttons and the ticker, whose handlers pass play on to m_rules. Pointer events
 * go another way: an application-wide filter turns them into a place and a button for m_field,
 * which calls back the movement handler of the half concerned. The rules answer through the
 * BalanceHost setters, which write to the controls. Bar position and texts live in the controls
 * themselves; no copy is kept here.
 */
#include "Deutsch.h"

#include "balance/layout/deutschlayout.h"
#include "platform/qt/bevelpanel.h"
#include "platform/qt/clampingbar.h"
#include "platform/qt/error.h"
#include "platform/qt/form.h"
#include "platform/qt/numberformat.h"
#include "platform/qt/ticker.h"
#include "platform/core/text.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using platform::component;
using platform::guarded;
using wippbalken::Spot;
namespace layout = wippbalken::layout;

TForm1::TForm1(platform::TickCounter *clock, platform::RandomSource *random, QWidget *parent)
    : QWidget(parent),
      Timer1(new platform::Ticker(1, this)),
      m_ownClock(platform::ownUnless<platform::TickCounter>(clock)),
      m_ownRandom(platform::ownUnless<platform::RandomSource>(random)),
      m_clock(clock ? *clock : *m_ownClock),
      m_random(random ? *random : *m_ownRandom),
      m_rules(*this, {m_clock, m_random, m_numbers}),
      m_field(*this)
{
    // Read here as well as in changeEvent: a LocaleChange event reports later changes, not the
    // settings already in force.
    m_numbers.setSeparators(platform::Separators::current());
    platform::buildForm(this, layout::Form1, layout::Controls);
    platform::walkFocusInTableOrder(this, layout::Controls);
    // The lookups go by the names in the table, so they must follow buildForm.
    Panel2 = component<platform::BevelPanel>(this, "Panel2");
    ProgressBar1 = component<platform::ClampingBar>(this, "ProgressBar1");
    Label1 = component<QLabel>(this, "Label1");
    Label2 = component<QLabel>(this, "Label2");
    Button3 = component<QPushButton>(this, "Button3");
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &platform::Ticker::ticked, this, &TForm1::Timer1Timer);
    const auto onClick = [this](const char *button, void (TForm1::*handler)()) {
        connect(component<QPushButton>(this, button), &QPushButton::clicked, this, handler);
    };
    onClick("Button1", &TForm1::Button1Click);
    onClick("Button3", &TForm1::Button3Click);
    onClick("Button6", &TForm1::Button6Click);
    onClick("Button2", &TForm1::Button2Click);

    // The halves hear every movement, not only those with a button held.
    Label1->setMouseTracking(true);
    Label2->setMouseTracking(true);
    // Installed after the lookups, because spotAt compares what lies under the pointer with Label1
    // and Label2.
    qApp->installEventFilter(this);
    FormCreate();
}

TForm1::~TForm1()
{
    // Done while the members still exist, so that no event reaches m_field once it is gone.
    qApp->removeEventFilter(this);
}

void TForm1::FormCreate()
{
    // The title comes from the table, so buildForm must have run.
    QGuiApplication::setApplicationDisplayName(windowTitle());
}

void TForm1::Button1Click()
{
    guarded(this, [this] { m_rules.Button1Click(); });
}

void TForm1::Button3Click()
{
    guarded(this, [this] { m_rules.Button3Click(); });
}

void TForm1::Button6Click()
{
    showMinimized();
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::Label2MouseMove()
{
    guarded(this, [this] { m_rules.Label2MouseMove(); });
}

void TForm1::Label1MouseMove()
{
    guarded(this, [this] { m_rules.Label1MouseMove(); });
}

void TForm1::Timer1Timer()
{
    guarded(this, [this] { m_rules.Timer1Timer(); });
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        m_numbers.setSeparators(platform::Separators::current());
    QWidget::changeEvent(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    using wippbalken::MouseButton;
    const auto type = event->type();
    // A pointer that comes into the window brings its place there; on
    // Wayland no movement follows until it moves again.
    if (type == QEvent::Enter) {
        // Qt sends Enter to child widgets too; the window's own is the one that means the pointer
        // came in from outside.
        if (watched == this) {
            const Spot at = spotAt(static_cast<QEnterEvent *>(event)->globalPosition());
            m_field.entered(at);
        }
        return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress
        && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // The same mouse event also passes here for the QWindow, which is no QWidget, and other
    // windows such as a message box send theirs; both are left out.
    if (!widget || widget->window() != this)
        return false;

    // Qt grabs the pointer for any button and delivers the press to the
    // widget it went down on; the field decides what captures.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // Taken from the global position, since local ones count from whichever widget received the
    // event, and an event a child ignores passes here again for its parent.
    const Spot at = spotAt(mouse->globalPosition());
    // The buttons held after this event. A move or a right press without the left one shows the
    // field that a left release was lost.
    const bool leftHeld = mouse->buttons() & Qt::LeftButton;
    const MouseButton button = mouse->button() == Qt::LeftButton    ? MouseButton::Left
                               : mouse->button() == Qt::RightButton ? MouseButton::Right
                                                                    : MouseButton::Middle;
    switch (type) {
    case QEvent::MouseButtonPress: m_field.pressed(button, at, leftHeld); break;
    case QEvent::MouseButtonDblClick: m_field.doubleClicked(button, at, leftHeld); break;
    case QEvent::MouseButtonRelease: m_field.released(button); break;
    default: m_field.moved(at, leftHeld); break;
    }
    return false;
}

wippbalken::Spot TForm1::spotAt(const QPointF &globalPos) const
{
    // Window point (68, 102) is (60, 70) within Panel1 and lies in Label1, so it gives LeftHalf.
    const QPoint local = mapFromGlobal(globalPos.toPoint());
    if (!rect().contains(local))
        return Spot::Outside;
    // The topmost control: Label1 in the shared column, the bar on the
    // field's top row.
    const QWidget *under = childAt(local);
    return under == Label1 ? Spot::LeftHalf : under == Label2 ? Spot::RightHalf : Spot::Elsewhere;
}

int TForm1::barPosition() const
{
    return ProgressBar1->position();
}

void TForm1::setBarPosition(int position)
{
    // The bar clamps to its range: from 99 a drift of 2 asks for 101 and leaves it at 100, so
    // barPosition can differ from what was set.
    ProgressBar1->setPosition(position);
}

void TForm1::setLeftText(const std::string &text)
{
    Label1->setText(QString::fromStdString(text));
}

std::string TForm1::rightText() const
{
    return Label2->text().toStdString();
}

void TForm1::setRightText(const std::string &text)
{
    Label2->setText(QString::fromStdString(text));
}

void TForm1::setStatusText(const std::string &text)
{
    Panel2->setCaption(QString::fromStdString(text));
}

std::string TForm1::pauseCaption() const
{
    return Button3->text().toStdString();
}

void TForm1::setPauseCaption(const std::string &text)
{
    Button3->setText(QString::fromStdString(text));
}

void TForm1::setTickerEnabled(bool on)
{
    Timer1->setEnabled(on);
}




