/*
 * Turns wide strings into UTF-8 and UTF-8 into UTF-32, repairing the input before each conversion
 * because the utf8 library's checked converters throw on code points or bytes they cannot accept.
 */
#include "Platform/Win32/Text.h"

#include <utf8.h>

#include <iterator>

namespace platform
{

namespace
{
constexpr char32_t kReplacement = 0xFFFD;

bool IsEncodable(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}
} // namespace

std::string WideToUtf8(const std::wstring& text)
{
    std::u32string clean;
    clean.reserve(text.size());
    for (wchar_t c : text)
    {
        // A negative wchar_t becomes a huge value here, fails IsEncodable and turns into U+FFFD.
        auto code = char32_t(std::uint32_t(c));
        clean += IsEncodable(code) ? code : kReplacement;
    }
    std::string out;
    utf8::utf32to8(clean.begin(), clean.end(), std::back_inserter(out));
    return out;
}

std::u32string Utf8ToUtf32(const std::string& text)
{
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid), kReplacement);
    std::u32string out;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(out));
    return out;
}

} // namespace platform
