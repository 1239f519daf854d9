#pragma once

#include <QProgressBar>

namespace platform {

// A progress bar that clamps every position written into its range, and
// reads back the clamped value (QProgressBar ignores out-of-range values).
class ClampingBar : public QProgressBar {
    Q_OBJECT
    Q_PROPERTY(int position READ position WRITE setPosition)
public:
    explicit ClampingBar(QWidget *parent = nullptr);

    int position() const { return value(); }
    void setPosition(int position);
};

} // namespace platform
