#include "Deutsch.h"

#include "balance/layout/deutschlayout.h"
#include "platform/qt/bevelpanel.h"
#include "platform/qt/clampingbar.h"
#include "platform/qt/error.h"
#include "platform/qt/form.h"
#include "platform/qt/ticker.h"
#include "platform/core/text.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

using platform::component;
using platform::guarded;
namespace layout = wippbalken::layout;

TForm1::TForm1(platform::TickCounter *clock, platform::RandomSource *random, QWidget *parent)
    : QWidget(parent),
      Timer1(new platform::Ticker(1, this)),
      m_ownClock(platform::ownUnless<platform::TickCounter>(clock)),
      m_ownRandom(platform::ownUnless<platform::RandomSource>(random)),
      m_clock(clock ? *clock : *m_ownClock),
      m_random(random ? *random : *m_ownRandom),
      m_separators(platform::Separators::current()),
      m_rules(*this)
{
    platform::buildForm(this, layout::Form1, layout::Controls);
    platform::walkFocusInTableOrder(this, layout::Controls);
    Panel2 = component<platform::BevelPanel>(this, "Panel2");
    ProgressBar1 = component<platform::ClampingBar>(this, "ProgressBar1");
    Label1 = component<QLabel>(this, "Label1");
    Label2 = component<QLabel>(this, "Label2");
    Button3 = component<QPushButton>(this, "Button3");
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &platform::Ticker::ticked, this, &TForm1::Timer1Timer);
    connect(component<QPushButton>(this, "Button1"), &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(component<QPushButton>(this, "Button6"), &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(component<QPushButton>(this, "Button2"), &QPushButton::clicked, this, &TForm1::Button2Click);

    // The halves hear every movement, not only those with a button held.
    Label1->setMouseTracking(true);
    Label2->setMouseTracking(true);
    qApp->installEventFilter(this);
    FormCreate();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
}

void TForm1::FormCreate()
{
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
        m_separators = platform::Separators::current();
    QWidget::changeEvent(event);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // A pointer that comes into the window brings its place there; on
    // Wayland no movement follows until it moves again, so the entry counts
    // as one.
    if (type == QEvent::Enter) {
        if (watched == this && !m_leftCaptured)
            routePointer(static_cast<QEnterEvent *>(event)->globalPosition());
        return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress
        && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);

    // A release that never reached the window (minimised while the button
    // was held, a grab by the window manager) must not keep the capture: the
    // next event that no longer holds the left button ends it.
    if (m_leftCaptured && type != QEvent::MouseButtonRelease
        && !(mouse->buttons() & Qt::LeftButton)) {
        m_leftCaptured = false;
        m_captor = nullptr;
    }

    // Qt grabs the pointer for any button; only the left one captures here,
    // and the halves are fed from this one place.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A fresh press of the left button captures anew; the double click
        // that follows the second press of a pair keeps that capture.
        if (mouse->button() == Qt::LeftButton
            && (type == QEvent::MouseButtonPress || !m_leftCaptured)) {
            m_leftCaptured = true;
            m_captor = childAt(mapFromGlobal(mouse->globalPosition().toPoint()));
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton) {
            m_leftCaptured = false;
            m_captor = nullptr;
        }
        break;
    default:
        if (m_leftCaptured) {
            if (m_captor == Label1)
                Label2MouseMove();
            else if (m_captor == Label2)
                Label1MouseMove();
        } else {
            routePointer(mouse->globalPosition());
        }
        break;
    }
    return false;
}

void TForm1::routePointer(const QPointF &globalPos)
{
    const QPoint local = mapFromGlobal(globalPos.toPoint());
    if (!rect().contains(local))
        return;
    // The topmost control takes it: Label1 in the shared column, the bar on
    // the field's top row.
    QWidget *under = childAt(local);
    if (under == Label1)
        Label2MouseMove();
    else if (under == Label2)
        Label1MouseMove();
}

int TForm1::barPosition() const
{
    return ProgressBar1->position();
}

void TForm1::setBarPosition(int position)
{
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

std::uint32_t TForm1::tickCount()
{
    return m_clock.milliseconds();
}

void TForm1::reseedRandom()
{
    m_random.reseed();
}

int TForm1::random(int n)
{
    return m_random.draw(n);
}

std::string TForm1::formatSeconds(std::int64_t milliseconds)
{
    return platform::formatThousandths(milliseconds, m_separators);
}
