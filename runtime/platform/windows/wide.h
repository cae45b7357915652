// UTF-8, the game's text, to and from UTF-16, the text of Windows's own calls.
#pragma once

#include <string>

namespace rt {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
// errno's value nearest to a Windows error code, so messages read as on every other system.
int errno_from_windows(unsigned long error);

} // namespace rt
