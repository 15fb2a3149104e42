#include "Core/Base/StringUtils.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace base
{

namespace
{

template <typename Char>
void TrimBlanks(std::basic_string<Char>& text)
{
    const auto isBlank = [](Char c) { return c == Char(' ') || c == Char('\t'); };
    size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
    {
        --end;
    }
    size_t begin = 0;
    while (begin < end && isBlank(text[begin]))
    {
        ++begin;
    }
    text.erase(end);
    text.erase(0, begin);
}

constexpr uint32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(uint32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Malformed sequences (bad lead or trail bytes, overlong forms, encoded
// surrogates, code points above U+10FFFF, a sequence cut off at the end) are
// each replaced by U+FFFD instead of failing the conversion.
std::wstring Utf8ToWide(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    if (utf8::is_valid(text.begin(), text.end()))
    {
        utf8::utf8to32(text.begin(), text.end(), std::back_inserter(wide));
        return wide;
    }
    std::string repaired;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired), kReplacement);
    utf8::utf8to32(repaired.begin(), repaired.end(), std::back_inserter(wide));
    return wide;
}

// A surrogate pair (text that came from UTF-16) is joined into its code
// point; a lone surrogate or a value beyond U+10FFFF becomes U+FFFD.
std::string WideToUtf8(const std::wstring& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    auto out = std::back_inserter(narrow);
    for (size_t i = 0; i < text.size(); ++i)
    {
        uint32_t c = static_cast<uint32_t>(text[i]);
        if (IsHighSurrogate(c) && i + 1 < text.size() &&
            IsLowSurrogate(static_cast<uint32_t>(text[i + 1])))
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        else if (c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c))
        {
            c = kReplacement;
        }
        out = utf8::append(c, out);
    }
    return narrow;
}

} // namespace

void Trim(std::string& text)
{
    TrimBlanks(text);
}

void Trim(std::wstring& text)
{
    TrimBlanks(text);
}

void RemoveChar(const std::string& in, char c, std::string& out)
{
    out.reserve(out.size() + in.size());
    for (const char ch : in)
    {
        if (ch != c)
        {
            out.push_back(ch);
        }
    }
}

std::wstring ToWideString(const std::string& text, StringEncoding encoding)
{
    if (encoding != Raw)
    {
        // The system and OEM code pages are UTF-8 here.
        return Utf8ToWide(text);
    }
    // Each byte becomes one character as a sign-extended 16-bit value would:
    // 0x80..0xFF give U+FF80..U+FFFF.
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        wide.push_back(static_cast<wchar_t>(byte < 0x80 ? byte : 0xFF00u | byte));
    }
    return wide;
}

std::string ToNarrowString(const std::wstring& text, StringEncoding encoding)
{
    if (encoding != Raw)
    {
        return WideToUtf8(text);
    }
    // Raw keeps the low byte of every character.
    std::string narrow;
    narrow.reserve(text.size());
    for (const wchar_t c : text)
    {
        narrow.push_back(static_cast<char>(static_cast<uint32_t>(c) & 0xFF));
    }
    return narrow;
}

} // namespace base
