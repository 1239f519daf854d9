#pragma once

#include "HighScore.h"
#include "keyrules.h"
#include "strokes.h"
#include "platform/core/clock.h"

#include <QMainWindow>

#include <memory>

namespace platform { class Ticker; }
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

// The key game's main window: target, time and points, the start button,
// the menu bar with the options, and the routing of key strokes into the
// rules. It creates the score board, hidden.
class TForm1 : public QMainWindow, private tippjagd::KeyGameHost, private tippjagd::KeyHandlers
{
    Q_OBJECT
public:
    // The random source defaults to the system's.
    explicit TForm1(platform::RandomSource *random = nullptr, QWidget *parent = nullptr);
    ~TForm1() override;

    const tippjagd::KeyRules &rules() const { return m_rules; }
    platform::Ticker *timer() const { return Timer1; }
    THighForm *highForm() const { return HighForm; }

    // Draws the next target; called by the rules only.
    void NewKey();

public slots:
    void FormCreate();
    void Button1Click();
    void Timer1Timer();
    void FormKeyPress(char key) override;
    void FormKeyDown(quint16 key, tippjagd::ShiftState shift) override;
    void Button1KeyPress(char key) override;
    void Button1KeyDown(quint16 key, tippjagd::ShiftState shift) override;
    void StartMenuClick();
    void HighScoreMenuClick();
    void EndMenuClick();
    void ZahlMenuClick();
    void CharsMenuClick();
    void PunktMinusMenuClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // KeyGameHost
    void setTargetText(const std::string &text) override;
    void setTimeText(const std::string &text) override;
    void setPointsText(const std::string &text) override;
    void setButtonCaption(const std::string &text) override;
    bool lettersChosen() const override;
    bool deductionChosen() const override;
    void setTickerEnabled(bool on) override;
    void requestFocus() override;

    static void setCaption(QLabel *label, const std::string &text);
    void judgeKey(const QKeyEvent &key, tippjagd::KeyTarget target);
    bool menuKey(QEvent *event);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QPushButton *Button1;
    QMenuBar *MainMenu;
    QMenu *GameMenu;
    QAction *StartMenu;
    QAction *ZahlMenu;
    QAction *CharsMenu;
    QAction *PunktMinusMenu;
    platform::Ticker *Timer1;
    std::unique_ptr<platform::RandomSource> m_ownRandom;
    platform::RandomSource &m_random;
    tippjagd::KeyRules m_rules;
    tippjagd::Strokes m_strokes;
    THighForm *HighForm = nullptr;
    // Alt went down and no other key since.
    bool m_altAlone = false;
};
