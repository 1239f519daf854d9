#include "TastenForm.h"

#include "keys/layout/tastenlayout.h"
#include "platform/qt/activation.h"
#include "platform/qt/error.h"
#include "platform/qt/focusorder.h"
#include "platform/qt/form.h"
#include "platform/qt/keycodes.h"
#include "platform/qt/menu.h"
#include "platform/qt/pushbutton.h"
#include "platform/qt/ticker.h"
#include "platform/core/text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>

using platform::component;
using platform::guarded;
namespace layout = tippjagd::layout;

namespace {

tippjagd::ShiftState shiftState(Qt::KeyboardModifiers modifiers)
{
    tippjagd::ShiftState shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= tippjagd::ssShift;
    if (modifiers & Qt::AltModifier)
        shift |= tippjagd::ssAlt;
    if (modifiers & Qt::ControlModifier)
        shift |= tippjagd::ssCtrl;
    return shift;
}

// The window opens the menu bar on Alt alone itself. A menu bar that also
// watches Alt (as it does under some styles) sees each key twice where an
// accessibility bridge holds the keys back and hands them on again after
// the screen reader's answer: it toggles once for the key itself and once
// for the copy, and so closes what it opened.
class NoAltNavigationStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TForm1::TForm1(platform::RandomSource *random, QWidget *parent)
    : QMainWindow(parent),
      Timer1(new platform::Ticker(1000, this)),
      m_ownRandom(platform::ownUnless<platform::RandomSource>(random)),
      m_random(random ? *random : *m_ownRandom),
      m_rules(*this, m_random),
      m_strokes(*this)
{
    QWidget *client = platform::buildForm(this, layout::Form1, layout::Controls, layout::MainMenu);
    Label1 = component<QLabel>(client, "Label1");
    Label2 = component<QLabel>(client, "Label2");
    Label3 = component<QLabel>(client, "Label3");
    Button1 = component<QPushButton>(client, "Button1");
    MainMenu = menuBar();
    GameMenu = component<QMenu>(MainMenu, "GameMenu");
    StartMenu = component<QAction>(this, "StartMenu");
    ZahlMenu = component<QAction>(this, "ZahlMenu");
    CharsMenu = component<QAction>(this, "CharsMenu");
    PunktMinusMenu = component<QAction>(this, "PunktMinusMenu");
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &platform::Ticker::ticked, this, &TForm1::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(StartMenu, &QAction::triggered, this, &TForm1::StartMenuClick);
    connect(component<QAction>(this, "HighScoreMenu"), &QAction::triggered, this,
            &TForm1::HighScoreMenuClick);
    connect(component<QAction>(this, "EndMenu"), &QAction::triggered, this, &TForm1::EndMenuClick);
    connect(ZahlMenu, &QAction::triggered, this, &TForm1::ZahlMenuClick);
    connect(CharsMenu, &QAction::triggered, this, &TForm1::CharsMenuClick);
    connect(PunktMinusMenu, &QAction::triggered, this, &TForm1::PunktMinusMenuClick);

    // Key strokes for the rules: from the button, which holds the focus
    // while the window is active, and from the window itself. The focus
    // filter comes later and so sees the keys first.
    Button1->installEventFilter(this);
    installEventFilter(this);
    // The proxy follows the application's style; the widget does not own it.
    auto *menuBarStyle = new NoAltNavigationStyle;
    menuBarStyle->setParent(this);
    MainMenu->setStyle(menuBarStyle);
    platform::walkFocusInTableOrder(this, layout::Controls);

    FormCreate();

    HighForm = new THighForm(this);
    HighForm->installEventFilter(this);
    // Closing the active board hands the activation back to this window.
    platform::keepActivationInStep(this);
}

TForm1::~TForm1()
{
    // The children outlive this part of the window; no key of theirs may
    // reach the filter any more.
    HighForm->removeEventFilter(this);
    Button1->removeEventFilter(this);
}

void TForm1::FormCreate()
{
    m_rules.FormCreate();
}

void TForm1::Button1Click()
{
    guarded(this, [this] { m_rules.Button1Click(); });
}

void TForm1::Timer1Timer()
{
    guarded(this, [this] { m_rules.Timer1Timer(); });
}

void TForm1::FormKeyPress(char key)
{
    guarded(this, [this, key] { m_rules.FormKeyPress(key); });
}

void TForm1::FormKeyDown(quint16 key, tippjagd::ShiftState shift)
{
    guarded(this, [this, key, shift] { m_rules.FormKeyDown(key, shift); });
}

void TForm1::Button1KeyPress(char key)
{
    guarded(this, [this, key] { m_rules.Button1KeyPress(key); });
}

void TForm1::Button1KeyDown(quint16 key, tippjagd::ShiftState shift)
{
    guarded(this, [this, key, shift] { m_rules.Button1KeyDown(key, shift); });
}

void TForm1::NewKey()
{
    guarded(this, [this] { m_rules.NewKey(); });
}

void TForm1::StartMenuClick()
{
    Button1Click();
}

void TForm1::HighScoreMenuClick()
{
    if (!HighForm->isVisible())
        HighForm->show();
    // A minimised board stays minimised.
    if (HighForm->isMinimized())
        return;
    HighForm->raise();
    HighForm->activateWindow();
}

void TForm1::EndMenuClick()
{
    close();
}

void TForm1::ZahlMenuClick()
{
    platform::setTicked(ZahlMenu, true);
}

void TForm1::CharsMenuClick()
{
    platform::setTicked(CharsMenu, true);
}

void TForm1::PunktMinusMenuClick()
{
    platform::setTicked(PunktMinusMenu, !platform::isTicked(PunktMinusMenu));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate)
        m_altAlone = false;
    if (watched == HighForm)
        return menuKey(event);

    // Keys the button ignores travel on to the window, where they must not
    // count twice: the window's own handlers run only for keys that came to
    // the window itself, which happens only while it has the focus.
    const QWidget *focus = QApplication::focusWidget();
    const bool onButton = watched == Button1;
    if (!onButton && !(watched == this && (focus == this || (!focus && isActiveWindow()))))
        return false;

    if (event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        // Tab and the arrows move the focus and Enter clicks the button:
        // the rules never see them. Without a button to click, Enter counts.
        const bool taken = platform::FocusOrder::takes(key)
            || (onButton && platform::PushButton::isClickKey(&key));
        if (!taken)
            judgeKey(key, onButton ? tippjagd::KeyTarget::Button1 : tippjagd::KeyTarget::Form);
    }
    menuKey(event);
    // The key goes on to the button, which does its own part, such as the
    // click on the space bar's release.
    return false;
}

void TForm1::judgeKey(const QKeyEvent &key, tippjagd::KeyTarget target)
{
    const QList<uint> typed = key.text().toUcs4();
    m_strokes.stroke(target, platform::virtualKeyCode(key), shiftState(key.modifiers()),
                     std::u32string(typed.begin(), typed.end()));
}

bool TForm1::menuKey(QEvent *event)
{
    // F10, or Alt pressed and released alone, opens the menu bar for use by
    // keyboard, also from the score board, which has no menu of its own.
    bool open = false;
    if (event->type() == QEvent::KeyPress) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (key.key() == Qt::Key_Alt) {
            m_altAlone = true;
            return false;
        }
        m_altAlone = false;
        open = key.key() == Qt::Key_F10 && key.modifiers() == Qt::NoModifier;
    } else if (event->type() == QEvent::KeyRelease) {
        const auto &key = *static_cast<QKeyEvent *>(event);
        if (key.key() != Qt::Key_Alt)
            return false;
        open = m_altAlone;
        m_altAlone = false;
    }
    if (open) {
        // The first menu drops down with its first item lit.
        MainMenu->setActiveAction(GameMenu->menuAction());
        GameMenu->setActiveAction(StartMenu);
    }
    return open;
}

void TForm1::setCaption(QLabel *label, const std::string &text)
{
    label->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    // Left edge fixed, width and height follow the text.
    label->adjustSize();
}

void TForm1::setTargetText(const std::string &text)
{
    setCaption(Label1, text);
}

void TForm1::setTimeText(const std::string &text)
{
    setCaption(Label2, text);
}

void TForm1::setPointsText(const std::string &text)
{
    setCaption(Label3, text);
}

void TForm1::setButtonCaption(const std::string &text)
{
    Button1->setText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

bool TForm1::lettersChosen() const
{
    return platform::isTicked(CharsMenu);
}

bool TForm1::deductionChosen() const
{
    return platform::isTicked(PunktMinusMenu);
}

void TForm1::setTickerEnabled(bool on)
{
    Timer1->setEnabled(on);
}

void TForm1::requestFocus()
{
    // Only a start asks; with the window active already nothing changes.
    if (isActiveWindow())
        return;
    activateWindow();
    Button1->setFocus(Qt::ActiveWindowFocusReason);
}


