#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// An error the platform raises inside an event handler. The handler ends
// where it was raised and the message goes to the user in the default
// error box (errorText in text.h).
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

// What the platform says when the system has no timer left to give.
inline constexpr const char *NoTimerLeft = "Nicht genügend Timer verfügbar";

} // namespace platform
