#pragma once

#include <QPushButton>

namespace platform {

// A push button that Enter clicks at once while it has the focus, with every
// key repeat, as the space bar's release does.
class PushButton : public QPushButton {
    Q_OBJECT
public:
    explicit PushButton(QWidget *parent = nullptr);

    // Enter or Return without Shift, Ctrl or Alt.
    static bool isClickKey(const QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace platform
