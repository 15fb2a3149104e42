/*
 * Splits narrow and wide text on one delimiter and checks the tokens, their count and their
 * conversion to numbers. Next and the >> operator consume tokens from a shared read position,
 * which becomes -1 once the text is used up; from then on they leave their target as it was.
 * CountTokens looks at the whole text and does not move that position. The number tables go
 * through ReadInt and ReadFloat, which read a text as a single token.
 */
#include "Core/Base/Tokenizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> AllTokens(base::Tokenizer<char>& tokenizer)
{
    std::vector<std::string> tokens;
    std::string token;
    while (tokenizer.Next(&token))
    {
        tokens.push_back(token);
    }
    return tokens;
}

// The size of mTokens doubles as the expected result of CountTokens.
struct SplitCase
{
    const char* mText;
    char mDelimiter;
    bool mSkipEmpty;
    std::vector<std::string> mTokens;
};

TEST(TokenizerTest, SplitsTrimmedTokens)
{
    // Without skipping, n delimiters give n + 1 tokens, so an empty text holds one empty token and
    // "x," holds two. Trimming comes before the test for emptiness, which is why "a; ;b" gives two
    // tokens when empty ones are skipped.
    const SplitCase cases[] = {
        {"a, b,,c", ',', false, {"a", "b", "", "c"}},
        {"a, b,,c", ',', true, {"a", "b", "c"}},
        {"  ", ',', false, {""}},
        {"  ", ',', true, {}},
        {"", ';', false, {""}},
        {"", ';', true, {}},
        {"x,", ',', false, {"x", ""}},
        {"x,", ',', true, {"x"}},
        {",x", ',', false, {"", "x"}},
        {"abc", ',', false, {"abc"}},
        {" \t key \t= \tvalue = more\t ", '=', false, {"key", "value", "more"}},
        {"a; ;b", ';', true, {"a", "b"}},
        {",,", ',', true, {}},
        {"1\n\n2\n", '\n', true, {"1", "2"}},
    };
    for (const SplitCase& c : cases)
    {
        base::Tokenizer<char> tokenizer(c.mText, c.mDelimiter, c.mSkipEmpty);
        EXPECT_EQ(tokenizer.CountTokens(), static_cast<int>(c.mTokens.size())) << c.mText;
        EXPECT_EQ(AllTokens(tokenizer), c.mTokens) << c.mText;
        EXPECT_EQ(tokenizer.mPosition, -1);
        std::string untouched = "untouched";
        EXPECT_FALSE(tokenizer.Next(&untouched));
        EXPECT_EQ(untouched, "untouched");
    }
}

TEST(TokenizerTest, CountingKeepsTheReadPosition)
{
    base::Tokenizer<char> tokenizer("a,,b,c", ',', true);
    std::string token;
    ASSERT_TRUE(tokenizer.Next(&token));
    // The count is still 3 after "a" has been read, since it covers the whole text and not the
    // remainder.
    EXPECT_EQ(tokenizer.CountTokens(), 3);
    ASSERT_TRUE(tokenizer.Next(&token));
    EXPECT_EQ(token, "b");
    // A null target still consumes a token, here "c", so the next call finds nothing.
    EXPECT_TRUE(tokenizer.Next(nullptr));
    EXPECT_FALSE(tokenizer.Next(nullptr));
    EXPECT_EQ(tokenizer.CountTokens(), 3);
}

TEST(TokenizerTest, WideTokens)
{
    base::Tokenizer<wchar_t> tokenizer(L" b2_\u00e9t\u00e9 _ ", L'_', true);
    EXPECT_EQ(tokenizer.CountTokens(), 2);
    std::wstring token;
    ASSERT_TRUE(tokenizer.Next(&token));
    EXPECT_EQ(token, L"b2");
    ASSERT_TRUE(tokenizer.Next(&token));
    EXPECT_EQ(token, L"\u00e9t\u00e9");
    EXPECT_FALSE(tokenizer.Next(&token));
}

TEST(TokenizerTest, ReadsNumbersAndLeavesTargetWhenExhausted)
{
    base::Tokenizer<char> tokenizer("12, -3, 4.5, x", ',');
    int first = 0;
    int second = 0;
    float third = 0.0f;
    int fourth = 99;
    // The token "x" is present but is no number, so it stores 0 over the 99. That differs from
    // running out of tokens, where the target keeps its value.
    tokenizer >> first >> second >> third >> fourth;
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, -3);
    EXPECT_EQ(third, 4.5f);
    EXPECT_EQ(fourth, 0);

    int intLeft = 5;
    float floatLeft = 2.5f;
    tokenizer >> intLeft >> floatLeft;
    EXPECT_EQ(intLeft, 5);
    EXPECT_EQ(floatLeft, 2.5f);

    base::Tokenizer<wchar_t> wide(L"7;0.25;\u00e9", L';');
    int wideInt = 0;
    float wideFloat = 0.0f;
    int wideBad = 1;
    wide >> wideInt >> wideFloat >> wideBad;
    EXPECT_EQ(wideInt, 7);
    EXPECT_EQ(wideFloat, 0.25f);
    EXPECT_EQ(wideBad, 0);
}

int ReadInt(const char* text)
{
    // A start value that no table expects, so a read that stores nothing shows up as a failure.
    // The delimiter appears in none of the texts, and the empty text counts as one token that
    // reads as 0.
    int value = -12345;
    base::Tokenizer<char>(text, '|') >> value;
    return value;
}

float ReadFloat(const char* text)
{
    float value = -12345.0f;
    base::Tokenizer<char>(text, '|') >> value;
    return value;
}

// Numbers are read as atoi and atof read them in the "C" locale.
TEST(TokenizerTest, IntegerTokens)
{
    // Trimming takes off spaces and tabs only, so the carriage return and vertical tab in front of
    // 7 reach the number reader, which skips them. Reading stops at the first character that does
    // not fit, so "0x1A" gives the 0 before the x.
    const struct
    {
        const char* mText;
        int mValue;
    } cases[] = {
        {"42", 42},
        {"+7", 7},
        {"-0012", -12},
        {"12abc", 12},
        {"3.9", 3},
        {"12\r", 12},
        {"\r\v7", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-1", 0},
        {"0x1A", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // Out of range saturates.
        {"99999999999999999999", INT_MAX},
        {"-2147483649", INT_MIN},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ReadInt(c.mText), c.mValue) << c.mText;
    }
}

TEST(TokenizerTest, FloatTokens)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Hexadecimal floats are accepted: "0x1p3" is 1 times 2 to the power 3, or 8, and "-0X.8" is
    // minus 8/16. An exponent without digits is dropped, so "1e+" reads as 1, and a prefix without
    // digits leaves the plain 0.
    const struct
    {
        const char* mText;
        float mValue;
    } cases[] = {
        {"1.5", 1.5f},    {"-2.25e2", -225.0f}, {"+.5", 0.5f},  {"5.", 5.0f},     {"1e", 1.0f},
        {"1e+", 1.0f},    {"2.5E-1x", 0.25f},   {"0.1", 0.1f},  {"1.5\r", 1.5f},  {"3,5", 3.0f},
        {"0x1p3", 8.0f},  {"-0X.8", -0.5f},     {"0x", 0.0f},   {"0xg", 0.0f},    {"0x-1", 0.0f},
        {"inf", inf},     {"-Infinity", -inf},  {"1e400", inf}, {"-1e400", -inf}, {"1e-400", 0.0f},
        {"1e99999", inf}, {"1e-99999", 0.0f},   {"abc", 0.0f},  {".", 0.0f},      {"+-1", 0.0f},
        {"", 0.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ReadFloat(c.mText), c.mValue) << c.mText;
    }
    // NaN is unequal to itself, so it cannot be a row of the table above.
    EXPECT_TRUE(std::isnan(ReadFloat("nan")));
}

} // namespace
