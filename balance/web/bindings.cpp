// The balance game's rules for the page: the page object passed in is the
// window TForm1, every event of the page runs one handler here, and the
// page's pointer events go to the field's policy, which picks the half's
// handler.

#include "balancerules.h"
#include "field.h"
#include "balance/layout/deutschlayout.h"
#include "platform/web/layoutjs.h"
#include "platform/web/pagehost.h"

#include <emscripten/bind.h>

namespace {

using emscripten::val;
using platformweb::guarded;
using wippbalken::Spot;

class PageHost final : public wippbalken::BalanceHost {
public:
    explicit PageHost(val page) : m_page(std::move(page)) {}

    int barPosition() const override { return m_page.call<int>("barPosition"); }
    void setBarPosition(int position) override { m_page.call<void>("setBarPosition", position); }
    void setLeftText(const std::string &text) override { m_page.call<void>("setLeftText", text); }
    std::string rightText() const override { return m_page.call<std::string>("rightText"); }
    void setRightText(const std::string &text) override { m_page.call<void>("setRightText", text); }
    void setStatusText(const std::string &text) override { m_page.call<void>("setStatusText", text); }
    std::string pauseCaption() const override { return m_page.call<std::string>("pauseCaption"); }
    void setPauseCaption(const std::string &text) override
    {
        m_page.call<void>("setPauseCaption", text);
    }
    void setTickerEnabled(bool on) override { platformweb::switchTicker(m_page, on); }

private:
    val m_page;
};

// The handlers of TForm1 that belong to the rules, each guarded as the
// platform's message loop would be.
class BalanceGame final : private wippbalken::FieldHandlers {
public:
    explicit BalanceGame(val page)
        : m_page(page), m_host(page), m_clock(page), m_numbers(page),
          m_rules(m_host, {m_clock, m_random, m_numbers}), m_field(*this)
    {
    }

    void Button1Click() { guarded(m_page, [this] { m_rules.Button1Click(); }); }
    void Button3Click() { guarded(m_page, [this] { m_rules.Button3Click(); }); }
    void Timer1Timer() { guarded(m_page, [this] { m_rules.Timer1Timer(); }); }

    // The page's pointer events, with what lies under the pointer.
    void pressed(wippbalken::MouseButton button, Spot at, bool leftHeld)
    {
        m_field.pressed(button, at, leftHeld);
    }
    void released(wippbalken::MouseButton button) { m_field.released(button); }
    void moved(Spot at, bool leftHeld) { m_field.moved(at, leftHeld); }
    void captureLost() { m_field.captureLost(); }
    Spot captor() const { return m_field.captor(); }

    // The user's separators as the page reads them.
    void setSeparators(const std::wstring &decimal, const std::wstring &thousands)
    {
        m_numbers.read(decimal, thousands);
    }

    // The rules' variables and the time format, for tests and tools.
    int direction() const { return m_rules.Direction; }
    std::uint32_t startTime() const { return m_rules.StartTime; }
    std::string formatSeconds(double milliseconds)
    {
        return m_numbers.thousandths(static_cast<std::int64_t>(milliseconds));
    }

private:
    void Label2MouseMove() override { guarded(m_page, [this] { m_rules.Label2MouseMove(); }); }
    void Label1MouseMove() override { guarded(m_page, [this] { m_rules.Label1MouseMove(); }); }

    val m_page;
    PageHost m_host;
    platformweb::PageClock m_clock;
    platform::RandomSource m_random;
    platformweb::PageNumbers m_numbers;
    wippbalken::BalanceRules m_rules;
    wippbalken::Field m_field;
};

// The window's definition, from the table the native front end builds its
// window from.
val windows()
{
    using namespace wippbalken::layout;
    using platformweb::toJs;
    val out = val::object();
    out.set("Form1", toJs(Form1));
    out.set("Controls", toJs(Controls));
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(wippbalken)
{
    using namespace emscripten;
    function("windows", &windows);
    enum_<Spot>("Spot")
        .value("Outside", Spot::Outside)
        .value("Elsewhere", Spot::Elsewhere)
        .value("LeftHalf", Spot::LeftHalf)
        .value("RightHalf", Spot::RightHalf);
    enum_<wippbalken::MouseButton>("MouseButton")
        .value("Left", wippbalken::MouseButton::Left)
        .value("Right", wippbalken::MouseButton::Right)
        .value("Middle", wippbalken::MouseButton::Middle);
    class_<BalanceGame>("BalanceGame")
        .constructor<val>()
        .function("Button1Click", &BalanceGame::Button1Click)
        .function("Button3Click", &BalanceGame::Button3Click)
        .function("pressed", &BalanceGame::pressed)
        .function("released", &BalanceGame::released)
        .function("moved", &BalanceGame::moved)
        .function("captureLost", &BalanceGame::captureLost)
        .function("captor", &BalanceGame::captor)
        .function("Timer1Timer", &BalanceGame::Timer1Timer)
        .function("setSeparators", &BalanceGame::setSeparators)
        .function("direction", &BalanceGame::direction)
        .function("startTime", &BalanceGame::startTime)
        .function("formatSeconds", &BalanceGame::formatSeconds);
}
