/*
 * Ties the key game to a window: strokes come in through the handlers, m_rules judges them, and
 * the results go back to the labels, the button and the ticker through the privately inherited
 * host functions. The rules use the same interface to ask which options are chosen. The members
 * depend on their order of declaration, since C++ builds them from top to bottom and destroys them
 * in reverse.
 */
#pragma once

#include "HighScore.h"
#include "keyrules.h"
#include "strokes.h"
#include "platform/win32/form.h"
#include "platform/win32/ticker.h"
#include "platform/core/clock.h"

#include <memory>

// The key game's main window on the Windows API: target, time and points,
// the start button, the menu bar with the options, and the key strokes into
// the rules. It creates the score board, hidden.
class TForm1 : public platform::win32::Form,
              private tippjagd::KeyGameHost,
              private tippjagd::KeyHandlers
{
public:
    static constexpr UINT_PTR Timer1Id = 1;

    // The random source defaults to the system's.
    explicit TForm1(platform::win32::Application &app, platform::RandomSource *random = nullptr);
    ~TForm1() override;

    const tippjagd::KeyRules &rules() const { return m_rules; }
    const platform::win32::Ticker &timer() const { return Timer1; }
    THighForm &highForm() { return HighForm; }
    HMENU menuItemHolder(UINT id) const;

    void NewKey();

    void FormCreate();
    void Button1Click();
    void Timer1Timer();
    void FormKeyPress(char key) override;
    void FormKeyDown(std::uint16_t key, tippjagd::ShiftState shift) override;
    void Button1KeyPress(char key) override;
    void Button1KeyDown(std::uint16_t key, tippjagd::ShiftState shift) override;
    void StartMenuClick();
    void HighScoreMenuClick();
    void EndMenuClick();
    void ZahlMenuClick();
    void CharsMenuClick();
    void PunktMinusMenuClick();

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;
    void command(int id, int code, HWND control) override;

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

    // The system calls this without an object, so it has to be static; the data argument is how a
    // window subclass gets its own pointer back.
    static LRESULT CALLBACK buttonKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR data);

    HWND Button1, Label1, Label2, Label3;
    HMENU MainMenu;
    platform::win32::Ticker Timer1;
    // Declared before m_random, so that the reference can be bound to an object already built; the
    // rules, declared later, are destroyed first.
    std::unique_ptr<platform::RandomSource> m_ownRandom;
    platform::RandomSource &m_random;
    tippjagd::KeyRules m_rules;
    tippjagd::Strokes m_strokes;
    THighForm HighForm;
};
