#pragma once

#include <string>

namespace platform::win32 {

// Texts are UTF-8 everywhere else; the wide API takes UTF-16.
std::wstring widen(const std::string &utf8);
std::string narrow(const std::wstring &utf16);

} // namespace platform::win32
