#pragma once

// Drives a window with a long, seeded, random sequence of window-system
// events and checks the caller's invariants after every single one. The
// same seed gives the same sequence, so a failure can be replayed.

#include "platform/core/clock.h"

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <random>

class QWindow;

namespace storm {

// One storm: its seed and how many events it sends.
struct Run {
    quint64 seed;
    int events;
};

// The default runs, or the single one named by STORM_SEED (and STORM_EVENTS)
// to replay a failure.
QList<Run> runs(std::initializer_list<quint64> seeds, int events);

// The replay hint printed with a failure.
QString replayHint(const char *test, const Run &run);

// Draws from a sequence of the storm's own.
struct StormRandom : platform::RandomSource {
    explicit StormRandom(quint64 seed) : generator(seed) {}
    void reseed() override {}
    int draw(int n) override { return std::uniform_int_distribution<int>(0, n - 1)(generator); }
    std::mt19937_64 generator;
};

// One key of a keyboard: the key code and the text it types, if any.
struct Key {
    int code;
    QString text;
    bool keypad = false;
};

class Driver {
public:
    // check returns an empty string while every invariant holds, and what
    // is broken otherwise.
    Driver(quint64 seed, std::function<QString()> check);

    int below(int n);
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T &pick(const QList<T> &list)
    {
        return list.at(below(int(list.size())));
    }

    // A position for a pointer event: mostly inside the window, often on one
    // of the given spots, sometimes just outside or far away.
    QPoint somewhere(QWindow *window, const QList<QPoint> &spots = {});

    // Each delivers one window-system event to the window at once, lets the
    // application handle what that posted, and checks.
    void move(QWindow *window, QPoint local);
    void press(QWindow *window, Qt::MouseButton button, QPoint local);
    void release(QWindow *window, Qt::MouseButton button, QPoint local);
    void keyDown(QWindow *window, const Key &key, Qt::KeyboardModifiers modifiers, bool repeat);
    void keyUp(QWindow *window, const Key &key, Qt::KeyboardModifiers modifiers);
    // Anything else the caller did to the program, counted and checked alike.
    void did(const QString &what);

    // Random combinations: a pointer movement, a press or release of any of
    // the three buttons, a double click, or a key stroke with modifiers
    // going down first and up last, now and then repeated.
    void pointerAction(QWindow *window, const QList<QPoint> &spots = {});
    void keyStroke(QWindow *window);
    // Lets go of every button still held, so that the next run starts clean.
    void releaseAll(QWindow *window);

    Qt::MouseButtons held() const { return m_held; }
    int delivered() const { return m_delivered; }
    bool failed() const { return !m_failure.isEmpty(); }
    // What broke, after which event, and the events leading up to it.
    QString report() const;

    // The keys the storms type: letters, digits, keypad, Enter, Space, Tab,
    // arrows, function keys, German letters, the euro sign, dead keys and
    // the modifiers themselves.
    static const QList<Key> &keyboard();

private:
    void after(const QString &what);
    int nextTimestamp(int step);

    std::mt19937_64 m_random;
    std::function<QString()> m_check;
    Qt::MouseButtons m_held;
    Qt::KeyboardModifiers m_modifiers;
    QPoint m_last;
    int m_timestamp = 0;
    int m_delivered = 0;
    QStringList m_recent;
    QString m_failure;
};

} // namespace storm
