/*
 * Holds the text helpers under the sheet and XML readers: cutting text into lines and fields,
 * reading numbers from its start, and judging whether it is well formed. Two kinds of number
 * function stand side by side. LeadingInt, ReadInt and ReadFloat accept trailing text after a
 * number, while IsInteger and IsNumber demand that the whole text fits. SheetLines and
 * CheckSheetBytes both split at LF and count from 1, so their line numbers agree. The functions
 * share no state.
 */
#include "Tools/datacheck/Text.h"

#include "Tools/datacheck/Report.h"

#include <charconv>
#include <cstdio>

namespace datacheck
{

std::string Trim(std::string_view text, std::string_view characters)
{
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos)
    {
        // Nothing but the given characters, or no text at all.
        return std::string();
    }
    const size_t last = text.find_last_not_of(characters);
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // The last field is added before the loop returns, so the result has at least one entry: ""
    // gives one empty field and "a;" gives "a" and an empty one.
    while (true)
    {
        const size_t end = text.find(separator, start);
        fields.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos
                                                                              : end - start));
        if (end == std::string_view::npos)
        {
            return fields;
        }
        start = end + 1;
    }
}

std::string RemoveAll(std::string_view text, char removed)
{
    std::string kept;
    for (const char c : text)
    {
        if (c != removed)
        {
            kept.push_back(c);
        }
    }
    return kept;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    // substr clips at the end of text, so a text shorter than the prefix simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    // The size test must come first; without it the subtraction would wrap around for a short text
    // and substr would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool HasUpperCase(std::string_view text)
{
    for (const char c : text)
    {
        if (c >= 'A' && c <= 'Z')
        {
            return true;
        }
    }
    return false;
}

bool HasUtf8Signature(std::string_view bytes)
{
    return StartsWith(bytes, "\xEF\xBB\xBF");
}

// CR and tab are spelled out as \r and \t so that they can be seen in a message.
std::string Quoted(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text)
    {
        if (c == '\r')
        {
            quoted += "\\r";
        }
        else if (c == '\t')
        {
            quoted += "\\t";
        }
        else
        {
            quoted.push_back(c);
        }
    }
    return quoted + "\"";
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        joined += (i > 0 ? std::string(separator) : std::string()) + parts[i];
    }
    return joined;
}

std::vector<TextLine> SheetLines(const std::string& bytes)
{
    std::string_view text(bytes);
    if (HasUtf8Signature(text))
    {
        text.remove_prefix(3);
    }
    std::vector<TextLine> lines;
    int number = 0;
    for (const std::string& line : Split(text, '\n'))
    {
        // Counted before the blank test, so numbers match the file: in "\n\na" the line "a" is
        // number 3.
        ++number;
        if (!Trim(line, " \t\r").empty())
        {
            lines.push_back(TextLine{number, line});
        }
    }
    return lines;
}

void CheckSheetBytes(const std::string& file, const std::string& bytes, Report& report)
{
    if (HasUtf8Signature(bytes))
    {
        report.Error(file, 1, "file", "starts with a UTF-8 signature; write UTF-8 without one");
    }
    int number = 0;
    int firstCr = 0;
    int crLines = 0;
    for (const std::string& line : Split(bytes, '\n'))
    {
        ++number;
        if (line.find('\r') != std::string::npos)
        {
            firstCr = firstCr == 0 ? number : firstCr;
            ++crLines;
        }
    }
    if (crLines > 0)
    {
        report.Error(file, firstCr, "file",
                     "carriage return (CR) in the line" +
                         (crLines > 1 ? " and in " + std::to_string(crLines - 1) + " more"
                                      : std::string()) +
                         "; lines end with LF only");
    }
    // An empty file passes. Without a final LF the last piece of the split is the last line, so
    // number is its line: 2 for "a\nb".
    if (!bytes.empty() && bytes.back() != '\n')
    {
        report.Error(file, number, "file", "the last line does not end with LF");
    }
}

// On failure *value is left untouched, so the caller's own preset survives. Text after the digits
// is ignored: "-12abc" gives -12.
bool LeadingInt(std::string_view text, int* value)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' ||
                                text[at] == '\r' || text[at] == '\v' || text[at] == '\f'))
    {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    {
        negative = text[at] == '-';
        ++at;
    }
    long long number = 0;
    const size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    {
        // Stops growing once it reaches 10000000000, which keeps long long from overflowing on a
        // long run of digits yet stays far outside int, so the clamp below still applies.
        // "99999999999" is cut to 2147483647. The remaining digits are still stepped over.
        number = number < 10000000000LL ? number * 10 + (text[at] - '0') : number;
        ++at;
    }
    // No digit was passed, as in "", "-" or "abc".
    if (at == digits)
    {
        return false;
    }
    number = negative ? -number : number;
    // Out of range values saturate, as the C readers do.
    *value = number > 2147483647LL ? 2147483647 : number < -2147483648LL ? -2147483647 - 1
                                                                           : int(number);
    return true;
}

int ReadInt(std::string_view text, int fallback)
{
    int value = 0;
    return LeadingInt(text, &value) ? value : fallback;
}

float ReadFloat(std::string_view text, float fallback)
{
    // std::from_chars skips no blanks and takes no '+', so both are stepped over by hand.
    size_t at = text.find_first_not_of(" \t\n\r\v\f");
    if (at == std::string_view::npos)
    {
        return fallback;
    }
    if (text[at] == '+')
    {
        ++at;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    // A number outside float's range is not treated as missing: value is returned, not the
    // fallback.
    if (error == std::errc::result_out_of_range)
    {
        return value;
    }
    return error == std::errc() ? value : fallback;
}

bool IsInteger(std::string_view text)
{
    if (StartsWith(text, "-"))
    {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 10)
    {
        return false;
    }
    for (const char c : text)
    {
        if (c < '0' || c > '9')
        {
            return false;
        }
    }
    // With ten digits on both sides, text order equals numeric order, so no conversion that might
    // overflow is needed: "2147483647" passes and "2147483648" does not.
    return text.size() < 10 || text <= "2147483647";
}

bool IsNumber(std::string_view text)
{
    if (StartsWith(text, "-"))
    {
        text.remove_prefix(1);
    }
    size_t digits = 0;
    size_t dots = 0;
    for (const char c : text)
    {
        if (c == '.')
        {
            ++dots;
        }
        else if (c >= '0' && c <= '9')
        {
            ++digits;
        }
        else
        {
            return false;
        }
    }
    // The digit count is tested first, which guarantees a non-empty text before front() and back()
    // are called. "1.5" passes; ".5", "1." and "1.2.3" do not.
    return digits > 0 && dots <= 1 && text.front() != '.' && text.back() != '.';
}

// The first fault found is the one returned, so a leading '\' is called absolute and not a wrong
// separator.
std::optional<std::string> PathFault(std::string_view path)
{
    if (path.empty())
    {
        return std::string("the path is empty");
    }
    if (path.front() == '/' || path.front() == '\\')
    {
        return std::string("the path is absolute; paths from data are relative to the data root");
    }
    if (path.size() >= 2 && path[1] == ':')
    {
        return std::string("the path names a drive; paths from data are relative");
    }
    if (path.find('\\') != std::string_view::npos)
    {
        return std::string("the path uses '\\'; write '/' between folders");
    }
    for (const std::string& part : Split(path, '/'))
    {
        // Compared as a whole part: "a/../b" is refused, while "a..b" is a plain name.
        if (part == "..")
        {
            return std::string("the path has a \"..\" part");
        }
    }
    return std::nullopt;
}

// Two digits is a minimum: 7 gives "07" and 123 gives "123".
std::string TwoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", value);
    return text;
}

} // namespace datacheck
