// The key game's rules for the page: the page object passed in is the main
// window, every event of the page runs one handler here, and its key
// strokes go to the stroke policy, which hands them to the handlers of the
// control holding the focus.

#include "keyrules.h"
#include "strokes.h"
#include "keys/layout/tastenlayout.h"
#include "platform/web/layoutjs.h"
#include "platform/web/pagehost.h"
#include "platform/core/clock.h"

#include <emscripten/bind.h>

namespace {

using emscripten::val;
using platformweb::guarded;

class PageHost final : public tippjagd::KeyGameHost {
public:
    explicit PageHost(val page) : m_page(std::move(page)) {}

    void setTargetText(const std::string &text) override { m_page.call<void>("setTargetText", text); }
    void setTimeText(const std::string &text) override { m_page.call<void>("setTimeText", text); }
    void setPointsText(const std::string &text) override { m_page.call<void>("setPointsText", text); }
    void setButtonCaption(const std::string &text) override
    {
        m_page.call<void>("setButtonCaption", text);
    }
    bool lettersChosen() const override { return m_page.call<bool>("lettersChosen"); }
    bool deductionChosen() const override { return m_page.call<bool>("deductionChosen"); }
    void setTickerEnabled(bool on) override { platformweb::switchTicker(m_page, on); }
    void requestFocus() override { m_page.call<void>("requestFocus"); }

private:
    val m_page;
};

// The handlers of TForm1 that belong to the rules, each guarded as the
// platform's message loop would be.
class KeyGame final : private tippjagd::KeyHandlers {
public:
    explicit KeyGame(val page)
        : m_page(page), m_host(page), m_rules(m_host, m_random), m_strokes(*this)
    {
    }

    void FormCreate() { guarded(m_page, [this] { m_rules.FormCreate(); }); }
    void Button1Click() { guarded(m_page, [this] { m_rules.Button1Click(); }); }
    void StartMenuClick() { guarded(m_page, [this] { m_rules.StartMenuClick(); }); }
    void Timer1Timer() { guarded(m_page, [this] { m_rules.Timer1Timer(); }); }

    // A key stroke of the page with the text it types, if any (wchar_t
    // holds a whole code point here).
    void stroke(tippjagd::KeyTarget target, int key, int shift, const std::wstring &text)
    {
        m_strokes.stroke(target, static_cast<std::uint16_t>(key), static_cast<tippjagd::ShiftState>(shift),
                         std::u32string(text.begin(), text.end()));
    }

    // The rules' variables, for tests and tools.
    val state() const
    {
        const auto &s = m_rules.state();
        // A fresh object is filled on each call, so it is a snapshot: writing to it does not
        // change the rules.
        val out = val::object();
        out.set("Stopped", s.Stopped);
        out.set("TimeLeft", s.TimeLeft);
        out.set("Points", s.Points);
        // Wrapped in a one-character string because a plain char would reach JavaScript as a
        // number, 65 instead of "A".
        out.set("KeyChar", std::string(1, s.KeyChar));
        out.set("KeyDigit", s.KeyDigit);
        return out;
    }

private:
    void FormKeyDown(std::uint16_t key, tippjagd::ShiftState shift) override
    {
        guarded(m_page, [&] { m_rules.FormKeyDown(key, shift); });
    }
    void FormKeyPress(char key) override { guarded(m_page, [&] { m_rules.FormKeyPress(key); }); }
    void Button1KeyDown(std::uint16_t key, tippjagd::ShiftState shift) override
    {
        guarded(m_page, [&] { m_rules.Button1KeyDown(key, shift); });
    }
    void Button1KeyPress(char key) override
    {
        guarded(m_page, [&] { m_rules.Button1KeyPress(key); });
    }

    val m_page;
    PageHost m_host;
    platform::RandomSource m_random;
    tippjagd::KeyRules m_rules;
    tippjagd::Strokes m_strokes;
};

// Both windows' definitions, from the tables the native front end builds
// its windows from.
val windows()
{
    using namespace tippjagd::layout;
    using platformweb::toJs;
    val out = val::object();
    out.set("Form1", toJs(Form1));
    out.set("Controls", toJs(Controls));
    out.set("MainMenu", toJs(MainMenu));
    out.set("HighForm", toJs(HighForm));
    out.set("HighControls", toJs(HighControls));
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(tippjagd)
{
    using namespace emscripten;
    function("windows", &windows);
    constant("ssShift", static_cast<int>(tippjagd::ssShift));
    constant("ssAlt", static_cast<int>(tippjagd::ssAlt));
    constant("ssCtrl", static_cast<int>(tippjagd::ssCtrl));
    enum_<tippjagd::KeyTarget>("KeyTarget")
        .value("Form", tippjagd::KeyTarget::Form)
        .value("Button1", tippjagd::KeyTarget::Button1);
    class_<KeyGame>("KeyGame")
        .constructor<val>()
        .function("FormCreate", &KeyGame::FormCreate)
        .function("Button1Click", &KeyGame::Button1Click)
        .function("StartMenuClick", &KeyGame::StartMenuClick)
        .function("Timer1Timer", &KeyGame::Timer1Timer)
        .function("stroke", &KeyGame::stroke)
        .function("state", &KeyGame::state);
}
