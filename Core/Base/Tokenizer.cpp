#include "Core/Base/Tokenizer.h"

#include "Core/Base/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace base
{

namespace
{

template <typename Char>
bool IsBlank(Char c)
{
    return c == Char(' ') || c == Char('\t');
}

// The characters a number can be read from: the token up to its first
// character outside ASCII, which would end the number anyway.
template <typename Char>
std::string NumberChars(const std::basic_string<Char>& token)
{
    std::string chars;
    chars.reserve(token.size());
    for (const Char c : token)
    {
        const auto code = static_cast<std::make_unsigned_t<Char>>(c);
        if (code > 0x7F)
        {
            break;
        }
        chars.push_back(static_cast<char>(code));
    }
    return chars;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Skips the white space that atoi and atof skip in the "C" locale and reads an
// optional sign. Returns the rest of the text.
std::string_view SkipSpaceAndSign(std::string_view text, bool& negative)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
    {
        ++i;
    }
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    {
        negative = text[i] == '-';
        ++i;
    }
    return text.substr(i);
}

// atoi in the "C" locale, except that a value outside the int range saturates
// instead of being undefined.
int ParseInt(std::string_view text)
{
    bool negative = false;
    const std::string_view digits = SkipSpaceAndSign(text, negative);
    constexpr int64_t kLimit = int64_t{INT_MAX} + 1;
    int64_t magnitude = 0;
    for (size_t i = 0; i < digits.size() && IsDigit(digits[i]); ++i)
    {
        magnitude = std::min(magnitude * 10 + (digits[i] - '0'), kLimit);
    }
    const int64_t value = negative ? -magnitude : magnitude;
    return static_cast<int>(std::min<int64_t>(value, INT_MAX));
}

// For a number beyond even the long double range: tells overflow (true) from
// underflow by the sign of the exponent, or without one, by whether any
// integer digit is non-zero.
bool IsHugeMagnitude(std::string_view number, char exponentMarker)
{
    const size_t marker = number.find_first_of(exponentMarker == 'e' ? "eE" : "pP");
    if (marker != std::string_view::npos)
    {
        return marker + 1 >= number.size() || number[marker + 1] != '-';
    }
    for (const char c : number)
    {
        if (c == '.')
        {
            break;
        }
        if (c >= '1' && c <= '9')
        {
            return true;
        }
    }
    return false;
}

// atof in the "C" locale, independent of the current locale: decimal and
// hexadecimal ("0x") numbers, "inf", "infinity" and "nan"; overflow gives an
// infinity and underflow zero, as strtod does. No number gives 0.
double ParseDouble(std::string_view text)
{
    bool negative = false;
    std::string_view number = SkipSpaceAndSign(text, negative);
    std::chars_format format = std::chars_format::general;
    char exponentMarker = 'e';
    if (number.size() >= 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X'))
    {
        // After the prefix a hexadecimal digit or a point must follow; else only
        // the leading "0" is a number.
        if (number.size() < 3 || !(IsHexDigit(number[2]) || number[2] == '.'))
        {
            return negative ? -0.0 : 0.0;
        }
        number.remove_prefix(2);
        format = std::chars_format::hex;
        exponentMarker = 'p';
    }
    // from_chars accepts a minus of its own, which would be a second sign here.
    if (number.empty() || number[0] == '-')
    {
        return 0.0;
    }
    const char* first = number.data();
    const char* last = first + number.size();
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value, format);
    if (result.ec == std::errc::invalid_argument)
    {
        return 0.0;
    }
    if (result.ec == std::errc::result_out_of_range)
    {
        // Out of the double range: read it wider and let the conversion to
        // double give the infinity or zero.
        long double wide = 0.0L;
        const std::from_chars_result wider = std::from_chars(first, last, wide, format);
        if (wider.ec == std::errc())
        {
            value = static_cast<double>(wide);
        }
        else
        {
            const std::string_view parsed(first, static_cast<size_t>(wider.ptr - first));
            value = IsHugeMagnitude(parsed, exponentMarker) ? HUGE_VAL : 0.0;
        }
    }
    return negative ? -value : value;
}

} // namespace

template <typename Char>
Tokenizer<Char>::Tokenizer(const String& text, Char delimiter, bool skipEmpty)
    : mText(text), mDelimiter(delimiter), mSkipEmpty(skipEmpty)
{
    Trim(mText);
}

template <typename Char>
bool Tokenizer<Char>::Next(String* out)
{
    while (mPosition != -1)
    {
        size_t begin = static_cast<size_t>(mPosition);
        const size_t delimiter = mText.find(mDelimiter, begin);
        size_t end = delimiter == String::npos ? mText.size() : delimiter;
        mPosition = delimiter == String::npos ? -1 : static_cast<int>(delimiter + 1);

        while (begin < end && IsBlank(mText[begin]))
        {
            ++begin;
        }
        while (end > begin && IsBlank(mText[end - 1]))
        {
            --end;
        }
        if (mSkipEmpty && begin == end)
        {
            continue;
        }
        if (out != nullptr)
        {
            out->assign(mText, begin, end - begin);
        }
        return true;
    }
    return false;
}

template <typename Char>
int Tokenizer<Char>::CountTokens()
{
    if (mCount >= 0)
    {
        return mCount;
    }
    if (mSkipEmpty)
    {
        const int position = mPosition;
        mPosition = 0;
        mCount = 0;
        while (Next(nullptr))
        {
            ++mCount;
        }
        mPosition = position;
    }
    else
    {
        mCount = 1;
        for (const Char c : mText)
        {
            if (c == mDelimiter)
            {
                ++mCount;
            }
        }
    }
    return mCount;
}

template <typename Char>
Tokenizer<Char>& Tokenizer<Char>::operator>>(int& value)
{
    String token;
    if (Next(&token))
    {
        value = ParseInt(NumberChars(token));
    }
    return *this;
}

template <typename Char>
Tokenizer<Char>& Tokenizer<Char>::operator>>(float& value)
{
    String token;
    if (Next(&token))
    {
        value = static_cast<float>(ParseDouble(NumberChars(token)));
    }
    return *this;
}

template class Tokenizer<char>;
template class Tokenizer<wchar_t>;

} // namespace base
