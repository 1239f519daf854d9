#pragma once

// What the bindings of both games share: the page object that stands in
// for the window and its platform, the errors that page reports, the
// default error handler, and the page's counter and separators as the
// rules' services. Knows nothing of either game.

#include "platform/core/clock.h"
#include "platform/core/error.h"
#include "platform/core/fixedpoint.h"
#include "platform/core/text.h"

#include <emscripten/val.h>

#include <string>
#include <utility>

namespace platformweb {

using platform::Error;

// Switches the page's ticker. The page answers with the platform's message
// when it has no timer to give, and an empty text otherwise; JavaScript
// exceptions would unwind the rules without their destructors.
inline void switchTicker(const emscripten::val &page, bool on)
{
    const auto failure = page.call<std::string>("setTickerEnabled", on);
    if (!failure.empty())
        throw Error(failure);
}

// Runs one event handler; whatever it throws ends it there and goes to the
// page's error box, in the words every front end's box has, and the page
// goes on.
template <typename Handler>
void guarded(const emscripten::val &page, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &e) {
        page.call<void>("showError", platform::errorText(e.what()));
    }
}

// The system's millisecond counter as the page keeps it (tickCount).
class PageClock final : public platform::TickCounter {
public:
    explicit PageClock(emscripten::val page) : m_page(std::move(page)) {}
    std::uint32_t milliseconds() override { return m_page.call<std::uint32_t>("tickCount"); }

private:
    emscripten::val m_page;
};

// The separators as the page reads them: in a quiet moment after the
// start, or at once (readSeparators) when a time is to be shown before.
class PageNumbers final : public platform::NumberText {
public:
    explicit PageNumbers(emscripten::val page) : m_page(std::move(page)) {}

    // Each possibly longer or empty (wchar_t holds a whole code point here).
    void read(const std::wstring &decimal, const std::wstring &thousands)
    {
        setSeparators(platform::chooseSeparators(std::u32string(decimal.begin(), decimal.end()),
                                                 std::u32string(thousands.begin(), thousands.end())));
        m_known = true;
    }

protected:
    const platform::SeparatorPair &separators() override
    {
        if (!m_known)
            m_page.call<void>("readSeparators");
        return NumberText::separators();
    }

private:
    emscripten::val m_page;
    bool m_known = false;
};

} // namespace platformweb
