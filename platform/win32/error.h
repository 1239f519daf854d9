#pragma once

#include <stdexcept>
#include <string>

namespace platform::win32 {

// An error the platform raises inside an event handler. The handler ends
// where it was raised and the message goes to the user in a message box.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &message) : std::runtime_error(message) {}
};

// The message as the box shows it: with a full stop where it has none.
std::string errorText(const std::string &message);

} // namespace platform::win32
