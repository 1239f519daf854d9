#pragma once

#include <QPushButton>

namespace platform {

// A push button that Enter clicks at once while it has the focus, with every
// key repeat, as the space bar's release does. While it holds the focus it
// looks like the window's default button, so a keyboard player sees where
// Space and Enter go from the start, not only once a key has moved the focus.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);

    // Enter or Return without Shift, Ctrl or Alt.
    static bool isClickKey(const QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace platform
