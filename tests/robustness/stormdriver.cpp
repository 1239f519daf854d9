/*
 * Turns a seeded generator into mouse and key events and feeds them to a window through Qt's test
 * entry points. pointerAction() and keyStroke() choose what happens, the methods for single events
 * send it, and each of those ends in after(), which lets the application react, logs the event and
 * runs the check. The held buttons, the modifiers and the last position carry over from one event
 * to the next. Since all choices draw from one generator in turn, adding, removing or reordering a
 * draw changes everything that follows for the same seed.
 */
#include "stormdriver.h"

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

namespace storm {

QList<Run> runs(std::initializer_list<quint64> seeds, int events)
{
    const QByteArray seed = qgetenv("STORM_SEED");
    const QByteArray count = qgetenv("STORM_EVENTS");
    // STORM_EVENTS also works without STORM_SEED and then sets the length of every default run.
    // Text that isn't a number counts as 0 events.
    const int n = count.isEmpty() ? events : count.toInt();
    if (!seed.isEmpty())
        return {Run{seed.toULongLong(), n}};
    QList<Run> all;
    for (quint64 s : seeds)
        all.append(Run{s, n});
    return all;
}

QString replayHint(const char *test, const Run &run)
{
    return QStringLiteral("replay with: STORM_SEED=%1 STORM_EVENTS=%2 %3")
        .arg(run.seed)
        .arg(run.events)
        .arg(QString::fromLatin1(test));
}

const QList<Key> &Driver::keyboard()
{
    // Built once, on the first call. pick() chooses by index, so inserting or moving a key changes
    // what an old seed types.
    static const QList<Key> keys = [] {
        QList<Key> k;
        // The codes follow the alphabet: 'c' gives Qt::Key_A + 2, which is Qt::Key_C. The text is
        // lower case here; keyStroke() adapts it to the modifiers.
        for (char c = 'a'; c <= 'z'; ++c)
            k.append({Qt::Key_A + (c - 'a'), QString(QChar(c))});
        for (char c = '0'; c <= '9'; ++c) {
            k.append({Qt::Key_0 + (c - '0'), QString(QChar(c))});
            // The same digit from the keypad differs only in the flag, which becomes
            // Qt::KeypadModifier when the key is sent.
            k.append({Qt::Key_0 + (c - '0'), QString(QChar(c)), true});
        }
        k.append({Qt::Key_Enter, QStringLiteral("\r"), true});
        k.append({Qt::Key_Plus, QStringLiteral("+"), true});
        k.append({Qt::Key_Asterisk, QStringLiteral("*"), true});
        k.append({Qt::Key_Comma, QStringLiteral(","), true});
        const QList<Key> others = {
            {Qt::Key_Return, QStringLiteral("\r")},
            {Qt::Key_Space, QStringLiteral(" ")},
            {Qt::Key_Tab, QStringLiteral("\t")},
            {Qt::Key_Backtab, QString()},
            {Qt::Key_Escape, QStringLiteral("\x1b")},
            {Qt::Key_Backspace, QStringLiteral("\b")},
            {Qt::Key_Delete, QStringLiteral("\x7f")},
            {Qt::Key_Insert, QString()},
            {Qt::Key_Home, QString()},
            {Qt::Key_End, QString()},
            {Qt::Key_PageUp, QString()},
            {Qt::Key_PageDown, QString()},
            {Qt::Key_Left, QString()},
            {Qt::Key_Right, QString()},
            {Qt::Key_Up, QString()},
            {Qt::Key_Down, QString()},
            {Qt::Key_F1, QString()},
            {Qt::Key_F4, QString()},
            {Qt::Key_F10, QString()},
            {Qt::Key_F12, QString()},
            {Qt::Key_Adiaeresis, QStringLiteral("ä")},
            {Qt::Key_Adiaeresis, QStringLiteral("Ä")},
            {Qt::Key_Odiaeresis, QStringLiteral("ö")},
            {Qt::Key_Udiaeresis, QStringLiteral("ü")},
            {Qt::Key_ssharp, QStringLiteral("ß")},
            {Qt::Key_Eacute, QStringLiteral("é")},
            {0x20AC, QStringLiteral("€")},
            {Qt::Key_section, QStringLiteral("§")},
            {Qt::Key_degree, QStringLiteral("°")},
            {Qt::Key_mu, QStringLiteral("µ")},
            {Qt::Key_Dead_Circumflex, QString()},
            {Qt::Key_Dead_Acute, QString()},
            {Qt::Key_Dead_Grave, QString()},
            {Qt::Key_Dead_Diaeresis, QString()},
            {Qt::Key_Dead_Tilde, QString()},
            {Qt::Key_NumberSign, QStringLiteral("#")},
            {Qt::Key_Plus, QStringLiteral("+")},
            {Qt::Key_Minus, QStringLiteral("-")},
            {Qt::Key_Period, QStringLiteral(".")},
            {Qt::Key_Less, QStringLiteral("<")},
            {Qt::Key_AsciiCircum, QStringLiteral("^")},
            {Qt::Key_Shift, QString()},
            {Qt::Key_Control, QString()},
            {Qt::Key_Alt, QString()},
            {Qt::Key_AltGr, QString()},
            {Qt::Key_Meta, QString()},
            {Qt::Key_CapsLock, QString()},
            {Qt::Key_Menu, QString()},
        };
        k.append(others);
        return k;
    }();
    return keys;
}

Driver::Driver(quint64 seed, std::function<QString()> check)
    : m_random(seed), m_check(std::move(check))
{
}

int Driver::below(int n)
{
    // Both bounds are inclusive, so below(3) gives 0, 1 or 2, and n must be at least 1. The
    // standard leaves the distribution's algorithm open, so a seed is sure to replay only with the
    // same standard library.
    return int(std::uniform_int_distribution<int>(0, n - 1)(m_random));
}

int Driver::nextTimestamp(int step)
{
    // This is a made-up clock: nothing waits for it. The callers step by at least 1, so time moves
    // forward with each event.
    m_timestamp += step;
    return m_timestamp;
}

QPoint Driver::somewhere(QWindow *window, const QList<QPoint> &spots)
{
    const int w = window->width(), h = window->height();
    // One roll picks the band: 30% on a spot, 55% anywhere inside, 10% just outside, 5% far off.
    // Without spots the first band falls through to the second, making 85% inside. The window must
    // not be empty, or below() gets no range.
    const int roll = below(100);
    if (roll < 30 && !spots.isEmpty()) // on a spot, give or take a pixel
        return pick(spots) + QPoint(below(3) - 1, below(3) - 1);
    if (roll < 85)
        return QPoint(below(w), below(h));
    if (roll < 95) // in a margin just outside
        return QPoint(below(w + 60) - 30, chance(50) ? -1 - below(30) : h + below(30));
    // Each coordinate runs from -3000 to 2999, so this can still land inside now and then.
    return QPoint(below(6000) - 3000, below(6000) - 3000);
}

void Driver::move(QWindow *window, QPoint local)
{
    m_last = local;
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), m_held, Qt::NoButton,
                        QEvent::MouseMove, m_modifiers, nextTimestamp(1 + below(40)));
    after(QStringLiteral("move to (%1, %2)").arg(local.x()).arg(local.y()));
}

static QString buttonName(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return QStringLiteral("left");
    case Qt::RightButton: return QStringLiteral("right");
    default: return QStringLiteral("middle");
    }
}

void Driver::press(QWindow *window, Qt::MouseButton button, QPoint local)
{
    m_last = local;
    // Qt counts the pressed button among those held during its own press, so it is added before
    // the event goes out.
    m_held |= button;
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), m_held, button,
                        QEvent::MouseButtonPress, m_modifiers, nextTimestamp(1 + below(300)));
    after(QStringLiteral("press %1 at (%2, %3)").arg(buttonName(button)).arg(local.x()).arg(local.y()));
}

void Driver::release(QWindow *window, Qt::MouseButton button, QPoint local)
{
    m_last = local;
    // During a release the button no longer counts as held, so it is taken out first.
    m_held &= ~Qt::MouseButtons(button);
    qt_handleMouseEvent(window, local, window->mapToGlobal(local), m_held, button,
                        QEvent::MouseButtonRelease, m_modifiers, nextTimestamp(1 + below(300)));
    after(QStringLiteral("release %1 at (%2, %3)").arg(buttonName(button)).arg(local.x()).arg(local.y()));
}

static QString keyName(const Key &key, Qt::KeyboardModifiers modifiers)
{
    QString name;
    if (modifiers & Qt::ShiftModifier) name += QStringLiteral("Shift+");
    if (modifiers & Qt::ControlModifier) name += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier) name += QStringLiteral("Alt+");
    if (key.keypad) name += QStringLiteral("keypad ");
    name += QStringLiteral("0x%1").arg(key.code, 0, 16);
    // Return, Tab, Escape and the like carry control characters as text, which would garble the
    // log. A typed capital A under Shift reads "Shift+0x41 'A'".
    if (!key.text.isEmpty() && key.text.at(0).isPrint())
        name += QStringLiteral(" '%1'").arg(key.text);
    return name;
}

void Driver::keyDown(QWindow *window, const Key &key, Qt::KeyboardModifiers modifiers, bool repeat)
{
    const Qt::KeyboardModifiers mods = modifiers | (key.keypad ? Qt::KeypadModifier : Qt::NoModifier);
    // The key event takes no timestamp. The step only moves the clock on, so that the next mouse
    // event comes later.
    nextTimestamp(1 + below(30));
    qt_handleKeyEvent(window, QEvent::KeyPress, key.code, mods, key.text, repeat);
    // keyName() gets the modifiers without the keypad flag, as it writes "keypad" from the key
    // itself.
    after(QStringLiteral("%1 %2").arg(repeat ? "repeat" : "down", keyName(key, modifiers)));
}

void Driver::keyUp(QWindow *window, const Key &key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers | (key.keypad ? Qt::KeypadModifier : Qt::NoModifier);
    nextTimestamp(1 + below(30));
    qt_handleKeyEvent(window, QEvent::KeyRelease, key.code, mods, key.text, false);
    after(QStringLiteral("up %1").arg(keyName(key, modifiers)));
}

void Driver::did(const QString &what)
{
    after(what);
}

void Driver::pointerAction(QWindow *window, const QList<QPoint> &spots)
{
    static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    // Of 100 rolls, 60 move the pointer, 35 press or release one button and 5 double-click.
    const int roll = below(100);
    if (roll < 60) {
        move(window, somewhere(window, spots));
        return;
    }
    const Qt::MouseButton button = buttons[below(3)];
    // A press goes where the pointer is; outside the window only while a
    // button already holds the pointer there.
    QPoint at = chance(70) ? m_last : somewhere(window, spots);
    // An earlier move may have left m_last outside, so with no button held the point is replaced
    // by one inside. With a button held it stays, as in a drag beyond the edge.
    if (!m_held && !QRect(QPoint(), window->size()).contains(at))
        at = QPoint(below(window->width()), below(window->height()));
    if (roll < 95) {
        // The drawn button toggles, whatever the others do, so two or three can be down at once.
        if (m_held & button)
            release(window, button, at);
        else
            press(window, button, at);
        return;
    }
    // A button that is already down has to come up first, or the first press of the double click
    // would be a second press in a row.
    if (m_held & button)
        release(window, button, at);
    // The two presses lie 2 to 600 ms apart on the made-up clock, the sum of two steps of 1 to
    // 300, so whether they fall within the double-click interval depends on the draw.
    for (int i = 0; i < 2; ++i) { // a double click
        press(window, button, at);
        release(window, button, at);
    }
}

void Driver::keyStroke(QWindow *window)
{
    const Key &key = pick(keyboard());
    // Repeated entries are weights: 6 of the 13 have no modifier and 2 have Shift alone.
    static const Qt::KeyboardModifiers combos[] = {
        Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::NoModifier,
        Qt::NoModifier, Qt::ShiftModifier, Qt::ShiftModifier, Qt::ControlModifier,
        Qt::AltModifier, Qt::ControlModifier | Qt::ShiftModifier,
        Qt::ControlModifier | Qt::AltModifier, Qt::AltModifier | Qt::ShiftModifier,
    };
    const Qt::KeyboardModifiers mods = combos[below(int(std::size(combos)))];
    Key typed = key;
    // Ctrl with a letter from A to Z types a control character: Qt::Key_C is 0x43, and 0x43 & 0x1f
    // is 3. Ctrl+Alt is left out of this and keeps the letter, as do letters with codes beyond Z.
    // Otherwise Shift makes the text upper case.
    if (!typed.text.isEmpty() && typed.text.at(0).isLetter()) {
        if (mods & Qt::ControlModifier && !(mods & Qt::AltModifier) && typed.code <= Qt::Key_Z
            && typed.code >= Qt::Key_A)
            typed.text = QString(QChar(typed.code & 0x1f));
        else if (mods & Qt::ShiftModifier)
            typed.text = typed.text.toUpper();
    }

    struct Modifier { Qt::KeyboardModifier flag; Key key; };
    static const Modifier modifierKeys[] = {
        {Qt::ShiftModifier, {Qt::Key_Shift, QString()}},
        {Qt::ControlModifier, {Qt::Key_Control, QString()}},
        {Qt::AltModifier, {Qt::Key_Alt, QString()}},
    };
    Qt::KeyboardModifiers down;
    // Each modifier's own press carries only those already down. For Ctrl+Shift, Shift goes down
    // with none, then Ctrl with Shift.
    for (const Modifier &m : modifierKeys) {
        if (mods & m.flag) {
            keyDown(window, m.key, down, false);
            down |= m.flag;
            m_modifiers = down;
        }
    }
    keyDown(window, typed, mods, false);
    if (chance(8)) {
        // One to four repeats follow the first press without a release between them, as when a key
        // is held down.
        for (int i = 1 + below(4); i > 0; --i)
            keyDown(window, typed, mods, true);
    }
    keyUp(window, typed, mods);
    // Runs backwards, so the last modifier down comes up first, and each release carries only
    // those still down. m_modifiers ends up empty, so pointer events between strokes carry no
    // modifiers.
    for (int i = int(std::size(modifierKeys)) - 1; i >= 0; --i) {
        const Modifier &m = modifierKeys[i];
        if (mods & m.flag) {
            down &= ~Qt::KeyboardModifiers(m.flag);
            m_modifiers = down;
            keyUp(window, m.key, down);
        }
    }
}

void Driver::releaseAll(QWindow *window)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // The release happens where the pointer was last. It counts, is checked and draws a time
        // step like any other event.
        if (m_held & button)
            release(window, button, m_last);
    }
}

void Driver::after(const QString &what)
{
    // Runs before the check, so that the check sees the window after it has handled what the event
    // posted.
    QCoreApplication::processEvents();
    ++m_delivered;
    m_recent.append(QStringLiteral("#%1 %2").arg(m_delivered).arg(what));
    // Only the last 24 events are kept for report().
    if (m_recent.size() > 24)
        m_recent.removeFirst();
    // The first failure stays and the check isn't called again, but later events still push older
    // ones out of the log. To keep the events that led to the break, the caller has to stop once
    // failed() is true.
    if (m_failure.isEmpty()) {
        const QString broken = m_check();
        if (!broken.isEmpty())
            m_failure = QStringLiteral("after event #%1: %2").arg(m_delivered).arg(broken);
    }
}

QString Driver::report() const
{
    return m_failure + QStringLiteral("\nlast events:\n  ") + m_recent.join(QStringLiteral("\n  "));
}

} // namespace storm
