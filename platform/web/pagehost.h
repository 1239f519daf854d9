#pragma once

// What the bindings of both games share: the page object that stands in
// for the window and its platform, the errors that page reports, and the
// default error handler. Knows nothing of either game.

#include <emscripten/val.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace platformweb {

// An error the page's platform raises inside a handler (no timer left).
// The handler ends where it was raised.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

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
// page's error box, and the page goes on.
template <typename Handler>
void guarded(const emscripten::val &page, Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception &e) {
        page.call<void>("showError", std::string(e.what()));
    }
}

// The rules take 8-bit characters: Latin-1 passes as it is, anything beyond
// becomes a character that matches no target.
inline char eightBit(int codePoint)
{
    return codePoint >= 0 && codePoint < 0x100 ? static_cast<char>(codePoint) : '?';
}

} // namespace platformweb
