/*
 * Pins down the text a printf-like formatter produces, mostly through tables of format, value and
 * expected result. Format makes a formatter, each % operator feeds one argument to the next
 * directive, and mText grows up to the first directive still waiting for an argument; Finish
 * copies whatever is left. The type of the argument decides the conversion, so a mismatched letter
 * such as %s with an int still prints the number. The last test uses FormatSpec by itself, where
 * appended values collect in one text.
 */
#include "Core/Base/Formatter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <span>
#include <string>

namespace
{

struct IntCase
{
    const wchar_t* mFormat;
    int mValue;
    const wchar_t* mExpected;
};

TEST(FormatterTest, IntegersFollowWidthFlagsAndBase)
{
    // '=' centres, and an odd space goes to the right: %=4d of 1 has one space before and two
    // after. The width includes sign and prefix, with the zeros between them and the digits, so
    // %#06x of 255 is 0x, 00, ff. '+' wins over the space flag. INT_MIN is here because its
    // magnitude, 2147483648, does not fit an int. In hex and binary, -1 shows its 32-bit pattern.
    const IntCase cases[] = {
        {L"%02d", 5, L"05"},
        {L"%-4d|", 7, L"7   |"},
        {L"%=5d", 1, L"  1  "},
        {L"%=4d", 1, L" 1  "},
        {L"%#x", 255, L"0xff"},
        {L"%#X", 255, L"0XFF"},
        {L"%#06x", 255, L"0x00ff"},
        {L"%X", 48879, L"BEEF"},
        {L"%b", 5, L"101"},
        {L"%o", 8, L"10"},
        {L"%#o", 8, L"010"},
        {L"%04d", -5, L"-005"},
        {L"%+05d", 3, L"+0003"},
        {L"%5d", -42, L"  -42"},
        {L"%+d", 3, L"+3"},
        {L"% d", 3, L" 3"},
        {L"%+ d", 3, L"+3"},
        {L"%+d", -3, L"-3"},
        {L"%d", 0, L"0"},
        {L"%d", INT_MIN, L"-2147483648"},
        {L"%x", -1, L"ffffffff"},
        {L"%b", -1, L"11111111111111111111111111111111"},
        {L"%2d", 12345, L"12345"},
        // Zero padding takes precedence over the alignment.
        {L"%-05d", 3, L"00003"},
        // Length modifiers are accepted and ignored, the type decides.
        {L"%ld", 7, L"7"},
        {L"%lld", 7, L"7"},
        {L"%hd", 7, L"7"},
        {L"%s", 12, L"12"},
        {L"%f", 12, L"12"},
        {L"[%3c]", 65, L"[ 65]"},
    };
    for (const IntCase& c : cases)
    {
        EXPECT_EQ((base::Format(c.mFormat) % c.mValue).mText, c.mExpected) << c.mFormat;
    }
}

TEST(FormatterTest, UnsignedAndShortArguments)
{
    EXPECT_EQ((base::Format(L"%u") % 4294967295u).mText, L"4294967295");
    // The '+' flag has no effect on an unsigned argument.
    EXPECT_EQ((base::Format(L"%+u") % 3u).mText, L"3");
    EXPECT_EQ((base::Format(L"%#x") % 0xDEADBEEFu).mText, L"0xdeadbeef");
    EXPECT_EQ((base::Format(L"%05u") % 42u).mText, L"00042");
    EXPECT_EQ((base::Format(L"%d") % static_cast<short>(-32768)).mText, L"-32768");
    // A short is widened to int with its sign, so -1 gives eight hex digits and not four.
    EXPECT_EQ((base::Format(L"%x") % static_cast<short>(-1)).mText, L"ffffffff");
}

struct FloatCase
{
    const wchar_t* mFormat;
    float mValue;
    const wchar_t* mExpected;
};

void ExpectFloats(std::span<const FloatCase> cases)
{
    for (const FloatCase& c : cases)
    {
        EXPECT_EQ((base::Format(c.mFormat) % c.mValue).mText, c.mExpected)
            << c.mFormat << " " << c.mValue;
    }
}

TEST(FormatterTest, FloatStyles)
{
    // Infinity has its sign even without '+', and it is padded like a number: %5f gives one space
    // and +INF.
    const float inf = std::numeric_limits<float>::infinity();
    // Precision 0 counts as not given, so %.0f prints the default six decimals, and %.9f is cut to
    // seven. Halves round away from zero: -1.25 is exact in binary and gives -1.3. Zero takes no
    // sign, not even for '+' or -0.0. Exponents have at least three digits. %g drops trailing
    // zeros and changes to the exponent style for large values: 123456 stays fixed, while 1234567
    // becomes 1.23457e+006.
    const FloatCase cases[] = {
        {L"%f", 1.5f, L"1.500000"},
        {L"%.2f", 2.345f, L"2.35"},
        {L"%.1f", -1.25f, L"-1.3"},
        {L"%.0f", 2.0f, L"2.000000"},
        {L"%.9f", 1.0f, L"1.0000000"},
        {L"%+f", 0.0f, L"0.000000"},
        {L"%+f", -0.0f, L"0.000000"},
        {L"%+.1f", 2.0f, L"+2.0"},
        {L"% .1f", 2.0f, L" 2.0"},
        {L"%.2f", 9.999f, L"10.00"},
        {L"%e", 1.0f, L"1.000000e+000"},
        {L"%e", 0.05f, L"5.000000e-002"},
        {L"%.3e", 123.456f, L"1.235e+002"},
        {L"%E", 1000.0f, L"1.000000E+003"},
        {L"%e", -2.5e-10f, L"-2.500000e-010"},
        {L"%e", 0.0f, L"0.000000e+000"},
        {L"%E", 0.0f, L"0.000000E+000"},
        {L"%g", 0.5f, L"0.5"},
        {L"%g", 100.0f, L"100"},
        {L"%g", 3.14159f, L"3.14159"},
        {L"%g", -0.75f, L"-0.75"},
        {L"%g", 1234567.0f, L"1.23457e+006"},
        {L"%g", 123456789.0f, L"1.23457e+008"},
        {L"%g", 0.0f, L"0"},
        {L"%g", 123456.0f, L"123456"},
        {L"%g", 0.0001f, L"0.0001"},
        {L"%g", 1e10f, L"1e+010"},
        {L"%G", 2.5e-7f, L"2.5E-007"},
        {L"%.3g", 3.14159f, L"3.14"},
        {L"%+g", 1.0f, L"+1"},
        {L"% g", 2.5f, L" 2.5"},
        {L"%d", 0.25f, L"0.25"},
        // Widths pad floats with spaces only.
        {L"%8.3f", 3.14159f, L"   3.142"},
        {L"%-8.3f|", 3.14159f, L"3.142   |"},
        {L"%08.3f", 3.14159f, L"   3.142"},
        {L"%=7g", 1.5f, L"  1.5  "},
        {L"%f", std::nanf(""), L"NaN"},
        {L"%e", inf, L"+INF"},
        {L"%g", -inf, L"-INF"},
        {L"%5f", inf, L" +INF"},
    };
    ExpectFloats(cases);
}

// Rounding that carries into a new leading digit moves the value to the next
// power of ten instead of printing an extra digit.
TEST(FormatterTest, RoundingCarryMovesToNextPowerOfTen)
{
    // As a float, 0.01 is slightly less than 0.01, so its first digit is a 9 with exponent -3
    // until rounding carries it to 1 with exponent -2. The style of %g must be chosen after that
    // carry: 999999.9 rounds to a million and needs the exponent form, while 99999.99 rounds to
    // 100000, which still fits in six digits.
    const FloatCase cases[] = {
        {L"%g", 9.999999f, L"10"},        {L"%g", 0.01f, L"0.01"},
        {L"%e", 0.01f, L"1.000000e-002"}, {L"%e", 1e-4f, L"1.000000e-004"},
        {L"%.2e", 9.999f, L"1.00e+001"},  {L"%g", 999999.9f, L"1e+006"},
        {L"%g", 1e-5f, L"1e-005"},        {L"%.2g", 0.0999f, L"0.1"},
        {L"%g", 99999.99f, L"100000"},
    };
    ExpectFloats(cases);
}

// Magnitudes beyond the 64-bit range keep their exact digits in the fixed style.
TEST(FormatterTest, FixedStyleBeyondSixtyFourBits)
{
    // The digits are those of the stored float, not of the literal: the float nearest to 1e20 is
    // 100000002004087734272. The second value is 2 to the power 64, the first that an unsigned
    // 64-bit integer cannot hold.
    const FloatCase cases[] = {
        {L"%f", 1e20f, L"100000002004087734272.000000"},
        {L"%.1f", 18446744073709551616.0f, L"18446744073709551616.0"},
        {L"%.1f", -FLT_MAX, L"-340282346638528859811704183484516925440.0"},
        {L"%.1f", 4294967296.0f, L"4294967296.0"},
        {L"%e", FLT_MAX, L"3.402823e+038"},
        {L"%g", FLT_MAX, L"3.40282e+038"},
        {L"%e", std::numeric_limits<float>::denorm_min(), L"1.401298e-045"},
    };
    ExpectFloats(cases);
}

TEST(FormatterTest, TextArgumentsArePaddedWithSpaces)
{
    const std::wstring text = L"ab";
    // Unlike with numbers, the '0' flag pads text with spaces, and a precision does not shorten
    // it: %.1s leaves "abc" whole.
    EXPECT_EQ((base::Format(L"%5s") % text).mText, L"   ab");
    EXPECT_EQ((base::Format(L"%-5s|") % L"ab").mText, L"ab   |");
    EXPECT_EQ((base::Format(L"%=6s") % L"ab").mText, L"  ab  ");
    EXPECT_EQ((base::Format(L"%05s") % L"ab").mText, L"   ab");
    EXPECT_EQ((base::Format(L"%.1s") % L"abc").mText, L"abc");
    EXPECT_EQ((base::Format(L"%d") % L"text").mText, L"text");
    // A null pointer is formatted as empty text.
    EXPECT_EQ((base::Format(L"[%s]") % static_cast<const wchar_t*>(nullptr)).mText, L"[]");
}

struct LiteralCase
{
    const wchar_t* mFormat;
    const wchar_t* mExpected;
};

// Invalid or stopped directives are written out: the stopping character
// stays, the '%' and what was accepted before are dropped.
TEST(FormatterTest, StoppedDirectivesBecomeLiteralText)
{
    // In "%5-d" a flag after the width stops the directive: the 5 is dropped and "-d" remains. In
    // "%1.2.3f" the second dot does the same, leaving ".3f". In "%5%d" the second '%' is the
    // stopping character, so it is written out and does not open a new directive. Where the format
    // itself ends inside a directive, the last character is kept, so "a%5" gives "a5".
    const LiteralCase cases[] = {
        {L"100%%", L"100%"},
        {L"%z", L"z"},
        {L"%*d", L"*d"},
        {L"a%", L"a%"},
        {L"a%5", L"a5"},
        {L"a%-", L"a-"},
        {L"%5-d", L"-d"},
        {L"%l5d", L"5d"},
        {L"%1.2.3f", L".3f"},
        {L"%5%d", L"%d"},
        {L"%\u00e9x", L"\u00e9x"},
        {L"plain text", L"plain text"},
        {L"", L""},
    };
    for (const LiteralCase& c : cases)
    {
        // None of these formats has a directive to take the 1, so it must be ignored and the
        // formatter must still count as done.
        base::Formatter<wchar_t> formatter = base::Format(c.mFormat) % 1;
        EXPECT_TRUE(formatter.mDone) << c.mFormat;
        EXPECT_EQ(formatter.mText, c.mExpected) << c.mFormat;
    }
}

TEST(FormatterTest, StoppedDirectiveDoesNotLeakFlags)
{
    // The stopped directive had already accepted '-', yet %5d is right-aligned with four spaces
    // before the 1. In the next line '#' and '+' must likewise not add a prefix to ff.
    EXPECT_EQ((base::Format(L"%-z%5d") % 1).mText, L"z    1");
    EXPECT_EQ((base::Format(L"%#+5.3z%x") % 255).mText, L"zff");
}

TEST(FormatterTest, ArgumentCountMismatch)
{
    // Surplus arguments are ignored.
    base::Formatter<wchar_t> surplus = base::Format(L"%d.") % 1 % 2 % L"x";
    EXPECT_TRUE(surplus.mDone);
    EXPECT_EQ(surplus.mText, L"1.");

    // Missing arguments: the text stops at the first unfed directive;
    // Finish copies the rest, the unfed directives included, literally.
    base::Formatter<wchar_t> missing = base::Format(std::wstring(L"%d-%d-%5d!")) % 1;
    EXPECT_FALSE(missing.mDone);
    EXPECT_EQ(missing.mText, L"1-");
    missing.Finish();
    EXPECT_TRUE(missing.mDone);
    EXPECT_EQ(missing.mText, L"1-%d-%5d!");
    // Once done, neither another Finish nor a late argument may change the text, although it still
    // contains what looks like directives.
    missing.Finish();
    EXPECT_EQ(missing.mText, L"1-%d-%5d!");
    missing % 7;
    EXPECT_EQ(missing.mText, L"1-%d-%5d!");
}

TEST(FormatterTest, ChainedArgumentsOfMixedTypes)
{
    base::Formatter<wchar_t> formatter = base::Format(L"%s(%d): %5.2f%% of %u [%x]\n") %
                                         std::wstring(L"file.cpp") % 42 % 12.345f % 7u %
                                         static_cast<short>(255);
    formatter.Finish();
    // The doubled '%' takes no argument, so 7u goes to %u. 12.35 is already five characters wide,
    // so %5.2f adds no padding.
    EXPECT_EQ(formatter.mText, L"file.cpp(42): 12.35% of 7 [ff]\n");
    EXPECT_EQ(formatter.GetText(), formatter.mText);
}

// The char version follows the same rules, including the odd space on the right when centring.
TEST(FormatterTest, NarrowInstance)
{
    base::Formatter<char> formatter("%s=%03d;%s;%g");
    formatter % "event" % 7 % std::string("x") % 0.125f;
    EXPECT_TRUE(formatter.mDone);
    EXPECT_EQ(formatter.mText, "event=007;x;0.125");
    EXPECT_EQ((base::Format("%=5s") % "ab").mText, " ab  ");
}

TEST(FormatterTest, RunawayWidthIsLimited)
{
    // The width is larger than an int can hold. It must end up as the limit of 4096 instead of
    // overflowing or asking for a huge string, with the 1 still right-aligned.
    const std::wstring text = (base::Format(L"%99999999999d") % 1).mText;
    EXPECT_EQ(text.size(), 4096u);
    EXPECT_EQ(text.back(), L'1');
}

TEST(FormatterTest, CopiesWriteToTheirOwnText)
{
    // mOutput points at the formatter's own mText. A plain memberwise copy would leave the copy
    // writing into the original's text, so both copying and assignment have to point it at the new
    // owner.
    base::Formatter<wchar_t> original = base::Format(L"%d,%d");
    original % 1;
    base::Formatter<wchar_t> copy = original;
    copy % 2;
    EXPECT_EQ(original.mText, L"1,");
    EXPECT_EQ(copy.mText, L"1,2");
    original = copy;
    EXPECT_EQ(original.mOutput, &original.mText);
    EXPECT_EQ(original.mText, L"1,2");
}

TEST(FormatSpecTest, StandAloneConverter)
{
    // Width 5 and precision 2. The default float style counts significant digits as %g does, so
    // 3.14159 becomes 3.1 with two spaces before it.
    base::FormatSpec<wchar_t> spec(5, 2);
    spec.AppendFloat(3.14159f);
    EXPECT_EQ(spec.GetText(), L"  3.1");
    // The width is read at each append, so changing it affects only what is added later.
    spec.mWidth = 0;
    spec.AppendInt(-7);
    spec.AppendUInt(8u);
    EXPECT_EQ(spec.GetText(), L"  3.1-78");

    base::FormatSpec<char> narrow(0, 0);
    narrow.AppendInt(42);
    // The copy takes the text so far and then grows alone: it becomes "421" while the source stays
    // "42".
    base::FormatSpec<char> copy = narrow;
    copy.AppendInt(1);
    EXPECT_EQ(narrow.GetText(), "42");
    EXPECT_EQ(copy.GetText(), "421");
    narrow.Clear();
    // This style is the fixed one, and as with %.0f the precision of 0 gives six decimals.
    narrow.mFloatStyle = 2;
    narrow.AppendFloat(0.5f);
    EXPECT_EQ(narrow.GetText(), "0.500000");
    // The second argument is how many characters to take, so the z is left out.
    narrow.AppendPadded("xyz", 2);
    EXPECT_EQ(narrow.GetText(), "0.500000xy");
}

} // namespace
