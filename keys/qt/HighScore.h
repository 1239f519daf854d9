#pragma once

#include "keys/layout/tastenlayout.h"

#include <QSize>
#include <QWidget>

// The score board: five ranks beside a framed field, always the texts of its
// definition. A window of its own tied to the main window: it stays above
// that window and minimises with it, but never covers other programs.
class THighForm : public QWidget
{
    Q_OBJECT
public:
    // Size of the whole window, frame included.
    static constexpr QSize OuterSize{tippjagd::layout::HighForm.width, tippjagd::layout::HighForm.height};

    explicit THighForm(QWidget *mainWindow);

protected:
    void closeEvent(QCloseEvent *event) override;
};
