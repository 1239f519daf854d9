#pragma once

#include <QSize>
#include <QWidget>

#include <memory>

namespace Ui { class THighForm; }

// The score board: five ranks beside a framed field, always the texts of its
// definition. A window of its own tied to the main window: it stays above
// that window and minimises with it, but never covers other programs.
class THighForm : public QWidget
{
    Q_OBJECT
public:
    // Size of the whole window, frame included.
    static constexpr QSize OuterSize{373, 214};

    explicit THighForm(QWidget *mainWindow);
    ~THighForm() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::THighForm> ui;
    bool m_shownBefore = false;
};
