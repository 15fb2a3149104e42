#pragma once

#include <string>

namespace platform
{

// UTF-8 for the system's text interfaces. Code points that cannot be encoded
// (surrogates, values past U+10FFFF) become U+FFFD; malformed UTF-8 from the
// system is repaired the same way.
std::string WideToUtf8(const std::wstring& text);
std::u32string Utf8ToUtf32(const std::string& text);

} // namespace platform
