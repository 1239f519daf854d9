/*
 * Closes error messages with a full stop; an empty one becomes just that.
 */
#include "error.h"

namespace platform::win32 {

std::string errorText(const std::string &message)
{
    if (!message.empty() && message.back() == '.')
        return message;
    return message + ".";
}

} // namespace platform::win32
