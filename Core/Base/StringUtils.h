#pragma once

#include <string>

namespace base
{

// How the bytes of a narrow string encode text.
enum StringEncoding
{
    Raw = 0,  // one byte per character, bytes above 0x7F sign-extended
    Utf8 = 1, // UTF-8
    Ansi = 2, // the system code page (UTF-8 on this system)
    Oem = 3,  // the OEM code page (UTF-8 on this system)
};

// Remove leading and trailing spaces and tabs in place; an all-blank text
// becomes empty.
void Trim(std::string& text);
void Trim(std::wstring& text);

// Appends every character of in except c to out.
void RemoveChar(const std::string& in, char c, std::string& out);

// Converts between byte strings and wide (UTF-32) strings. Neither direction
// fails: malformed UTF-8 and wide characters that are no Unicode scalar value
// become U+FFFD.
std::wstring ToWideString(const std::string& text, StringEncoding encoding = Utf8);
std::string ToNarrowString(const std::wstring& text, StringEncoding encoding = Utf8);

} // namespace base
