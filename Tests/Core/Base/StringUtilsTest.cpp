/*
 * Runs tables of inputs through the string helpers and compares the results with expected text:
 * trimming, removing one character, and converting between narrow and wide strings. The two UTF-8
 * directions have separate tables, because malformed input turns into U+FFFD and cannot make the
 * round trip. The tables expect U+1F600 to fill a single wchar_t, so they rely on a wchar_t wider
 * than 16 bits.
 */
#include "Core/Base/StringUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(StringUtilsTest, TrimRemovesSpacesAndTabsOnly)
{
    const struct
    {
        const char* mText;
        const char* mTrimmed;
    } cases[] = {
        {"  a b \t", "a b"}, {"\t\t ", ""},          {"", ""},
        {"x", "x"},          {"\na\r\n", "\na\r\n"}, {" \t x\ty \t ", "x\ty"},
    };
    for (const auto& c : cases)
    {
        std::string narrow = c.mText;
        base::Trim(narrow);
        EXPECT_EQ(narrow, c.mTrimmed) << c.mText;
        // Widening byte by byte is enough here because the table holds ASCII text. The wide
        // overload must then agree with the narrow one.
        std::wstring wide(narrow.begin(), narrow.end());
        std::wstring original(c.mText, c.mText + std::char_traits<char>::length(c.mText));
        base::Trim(original);
        EXPECT_EQ(original, wide) << c.mText;
    }
}

TEST(StringUtilsTest, RemoveCharAppends)
{
    std::string out = "x";
    base::RemoveChar(" a b  c ", ' ', out);
    EXPECT_EQ(out, "xabc");
    // An empty source leaves the earlier result in place, since the function appends and does not
    // clear its output.
    base::RemoveChar("", ' ', out);
    EXPECT_EQ(out, "xabc");
}

TEST(StringUtilsTest, Utf8ToWide)
{
    // A bad sequence may cover several bytes: the three bytes ED A0 80 give one U+FFFD, while two
    // stray 80 bytes give two. The byte that breaks a sequence is kept, so C3 followed by a
    // parenthesis still yields the parenthesis.
    const struct
    {
        std::string mBytes;
        std::wstring mWide;
    } cases[] = {
        {"\xC3\xA9", L"\u00e9"},
        {"plain", L"plain"},
        {"\xE2\x82\xAC", L"\u20ac"},
        {"\xF0\x9F\x98\x80", std::wstring(1, wchar_t(0x1F600))},
        {"", L""},
        // Malformed input: each bad sequence becomes U+FFFD.
        {"\xC3", L"\ufffd"},
        {"a\xFF"
         "b",
         L"a\ufffd"
         "b"},
        {"\xC3(", L"\ufffd("},
        {"\xC0\xAF", L"\ufffd"},
        {"\xED\xA0\x80x", L"\ufffdx"},
        {"\xF4\x90\x80\x80", L"\ufffd"},
        {"\x80\x80"
         "ok",
         L"\ufffd\ufffdok"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(base::ToWideString(c.mBytes, base::Utf8), c.mWide) << c.mBytes;
    }
}

TEST(StringUtilsTest, WideToUtf8)
{
    const struct
    {
        std::wstring mWide;
        std::string mBytes;
    } cases[] = {
        {L"\u00e9", "\xC3\xA9"},
        {std::wstring(1, wchar_t(0x1F600)), "\xF0\x9F\x98\x80"},
        // A surrogate pair from UTF-16 text is joined.
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        // Lone surrogates and values beyond U+10FFFF become U+FFFD.
        {std::wstring{wchar_t(0xD800), L'a'}, "\xEF\xBF\xBD"
                                              "a"},
        {std::wstring{wchar_t(0xDC00)}, "\xEF\xBF\xBD"},
        {std::wstring{wchar_t(0x110000)}, "\xEF\xBF\xBD"},
        {std::wstring{wchar_t(-1)}, "\xEF\xBF\xBD"},
        {L"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(base::ToNarrowString(c.mWide, base::Utf8), c.mBytes);
    }
}

TEST(StringUtilsTest, CodePagesAreUtf8)
{
    for (const base::StringEncoding encoding : {base::Ansi, base::Oem})
    {
        EXPECT_EQ(base::ToWideString("\xC3\xA9", encoding), L"\u00e9");
        EXPECT_EQ(base::ToNarrowString(L"\u00e9", encoding), "\xC3\xA9");
    }
    EXPECT_EQ(base::ToWideString("\xC3\xA9"), L"\u00e9");
}

TEST(StringUtilsTest, RawBytesAreSignExtended)
{
    // As a signed char C3 is negative, and its sign fills 16 bits to give FFC3; the bits above
    // stay zero even in a wider wchar_t.
    EXPECT_EQ(base::ToWideString("\xC3\xA9", base::Raw),
              (std::wstring{wchar_t(0xFFC3), wchar_t(0xFFA9)}));
    // Narrowing keeps the low byte, so U+0141 becomes 41, the letter A.
    EXPECT_EQ(base::ToNarrowString(L"A\u0141\uFFC3", base::Raw), "AA\xC3");

    std::string allBytes;
    for (int b = 0; b < 256; ++b)
    {
        allBytes.push_back(static_cast<char>(b));
    }
    const std::wstring wide = base::ToWideString(allBytes, base::Raw);
    ASSERT_EQ(wide.size(), 256u);
    EXPECT_EQ(wide[0x7F], wchar_t(0x7F));
    EXPECT_EQ(wide[0x80], wchar_t(0xFF80));
    EXPECT_EQ(wide[0xFF], wchar_t(0xFFFF));
    EXPECT_EQ(base::ToNarrowString(wide, base::Raw), allBytes);
}

} // namespace
