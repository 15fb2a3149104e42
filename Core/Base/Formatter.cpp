#include "Core/Base/Formatter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace base
{

namespace
{

// ---------------------------------------------------------------------------
// Directive grammar

// What one character of a directive does. The table below maps every
// character code below 128 to one of these.
enum class Grammar : unsigned char
{
    Invalid,
    AlignLeft,
    AlignCentre,
    Plus,
    Space,
    Alternate,
    Zero,
    Digit,
    Point,
    Length,
    Conversion,
    Hex,
    HexUpper,
    Octal,
    Binary,
    Exponent,
    ExponentUpper,
    Fixed,
    General,
    GeneralUpper,
};

// Categories of directive characters. Within one directive the
// category may repeat or rise but never fall; a conversion ends it.
enum Category
{
    kInvalid = 0,
    kFlag = 1,
    kNumber = 2,
    kLength = 4,
    kConversion = 5,
};

using GrammarTable = std::array<Grammar, 128>;

const GrammarTable& GetGrammarTable()
{
    static const GrammarTable table = []
    {
        GrammarTable t;
        t.fill(Grammar::Invalid);
        t['-'] = Grammar::AlignLeft;
        t['='] = Grammar::AlignCentre;
        t['+'] = Grammar::Plus;
        t[' '] = Grammar::Space;
        t['#'] = Grammar::Alternate;
        t['0'] = Grammar::Zero;
        for (int c = '1'; c <= '9'; ++c)
        {
            t[c] = Grammar::Digit;
        }
        t['.'] = Grammar::Point;
        t['h'] = t['l'] = t['L'] = Grammar::Length;
        for (const char c : {'d', 'i', 'u', 'c', 's', 'p', 'n'})
        {
            t[c] = Grammar::Conversion;
        }
        t['x'] = Grammar::Hex;
        t['X'] = Grammar::HexUpper;
        t['o'] = Grammar::Octal;
        t['b'] = Grammar::Binary;
        t['e'] = Grammar::Exponent;
        t['E'] = Grammar::ExponentUpper;
        t['f'] = Grammar::Fixed;
        t['g'] = Grammar::General;
        t['G'] = Grammar::GeneralUpper;
        return t;
    }();
    return table;
}

// Width and precision are limited so that a runaway number in a format can
// neither overflow nor ask for an enormous padding.
constexpr int kMaxFieldNumber = 4096;

// Parse state of the directive being read.
struct SpecState
{
    int mWidth = 0;
    int mPrecision = 0;
    bool mSeenNumber = false; // a digit or '.' was read
    bool mSeenPoint = false;  // the digits now form the precision
    int mHighest = kInvalid;  // highest category accepted so far

    void AddDigit(int digit)
    {
        int& target = mSeenPoint ? mPrecision : mWidth;
        target = std::min(target * 10 + digit, kMaxFieldNumber);
        mSeenNumber = true;
    }
};

// Applies one character to the directive and returns its category.
template <typename Char>
int ApplyGrammar(Grammar grammar, int digit, SpecState& state, FormatSpec<Char>& spec)
{
    switch (grammar)
    {
    case Grammar::Invalid:
        return kInvalid;
    case Grammar::AlignLeft:
        spec.mAlign = 1;
        return kFlag;
    case Grammar::AlignCentre:
        spec.mAlign = 2;
        return kFlag;
    case Grammar::Plus:
        spec.mPlus = true;
        return kFlag;
    case Grammar::Space:
        spec.mSpace = true;
        return kFlag;
    case Grammar::Alternate:
        spec.mAlternate = true;
        return kFlag;
    case Grammar::Zero:
        // A leading '0' is the zero-padding flag, any later one a digit.
        if (!state.mSeenNumber)
        {
            spec.mZeroPad = true;
            return kFlag;
        }
        state.AddDigit(0);
        return kNumber;
    case Grammar::Digit:
        state.AddDigit(digit);
        return kNumber;
    case Grammar::Point:
        if (state.mSeenPoint)
        {
            return kInvalid;
        }
        state.mSeenPoint = true;
        state.mSeenNumber = true;
        return kNumber;
    case Grammar::Length:
        return kLength;
    case Grammar::Conversion:
        return kConversion;
    case Grammar::Hex:
        spec.mBase = 1;
        return kConversion;
    case Grammar::HexUpper:
        spec.mBase = 1;
        spec.mUpperCase = true;
        return kConversion;
    case Grammar::Octal:
        spec.mBase = 2;
        return kConversion;
    case Grammar::Binary:
        spec.mBase = 3;
        return kConversion;
    case Grammar::Exponent:
        spec.mFloatStyle = 1;
        return kConversion;
    case Grammar::ExponentUpper:
        spec.mFloatStyle = 1;
        spec.mUpperCase = true;
        return kConversion;
    case Grammar::Fixed:
        spec.mFloatStyle = 2;
        return kConversion;
    case Grammar::General:
        spec.mFloatStyle = 0;
        return kConversion;
    case Grammar::GeneralUpper:
        spec.mFloatStyle = 0;
        spec.mUpperCase = true;
        return kConversion;
    }
    return kInvalid;
}

// ---------------------------------------------------------------------------
// Number text

// The text of one converted number, built in a fixed local buffer. The longest
// text is a float near 3.4e38 in the fixed style: 39 digits, sign, point and
// seven fraction digits.
class NumberText
{
public:
    void Put(char c)
    {
        if (mLength < kCapacity)
        {
            mData[mLength++] = c;
        }
    }

    void PutRepeated(char c, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Put(c);
        }
    }

    // Writes value in decimal.
    void PutDecimal(uint64_t value)
    {
        char digits[20];
        int count = 0;
        do
        {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0)
        {
            Put(digits[--count]);
        }
    }

    const char* Data() const { return mData; }
    int Length() const { return mLength; }

    // The text in the formatter's character type.
    template <typename Char>
    int Widen(Char* out) const
    {
        for (int i = 0; i < mLength; ++i)
        {
            out[i] = static_cast<Char>(mData[i]);
        }
        return mLength;
    }

    static constexpr int kCapacity = 96;

private:
    char mData[kCapacity] = {};
    int mLength = 0;
};

// The digits of an unsigned value in base 10, 16, 8 or 2, written in order.
void PutDigits(NumberText& text, unsigned int value, unsigned int radix, bool upperCase)
{
    const char* digitSet = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[32];
    int count = 0;
    do
    {
        digits[count++] = digitSet[value % radix];
        value /= radix;
    } while (value != 0);
    while (count > 0)
    {
        text.Put(digits[--count]);
    }
}

// ---------------------------------------------------------------------------
// Float conversion

struct FloatOptions
{
    int mStyle;
    int mPrecision;
    bool mPlus;
    bool mSpace;
    bool mUpperCase;
};

// value * 10^exponent. Dividing by an exact power of ten (exact up to 10^22,
// correctly rounded beyond) keeps negative exponents as accurate as positive.
double ScaleByPowerOfTen(double value, int exponent)
{
    if (exponent >= 0)
    {
        return value * std::pow(10.0, exponent);
    }
    return value / std::pow(10.0, -exponent);
}

// The decimal exponent e of a > 0: log10(a) truncated toward zero, minus one
// below 1, so that 10^e <= a < 10^(e+1). log10 may round onto an integer for a
// value next to a power of ten, so the result is checked against the powers.
int DecimalExponent(double a)
{
    int e = static_cast<int>(std::log10(a));
    if (a < 1.0)
    {
        --e;
    }
    if (ScaleByPowerOfTen(1.0, e) > a)
    {
        --e;
    }
    else if (ScaleByPowerOfTen(1.0, e + 1) <= a)
    {
        ++e;
    }
    return e;
}

void PutSign(NumberText& text, double x, const FloatOptions& options)
{
    if (x < 0.0)
    {
        text.Put('-');
    }
    else if (options.mPlus)
    {
        text.Put('+');
    }
    else if (options.mSpace)
    {
        text.Put(' ');
    }
}

// Writes the integer y >= 0 in decimal. Values of 2^64 and above do not fit the
// 64-bit conversion; they are written exactly from four 32-bit limbs by long
// division. Every float is below 2^128, so four limbs hold any of them.
void PutIntegerPart(NumberText& text, double y)
{
    constexpr double kTwoTo64 = 18446744073709551616.0;
    if (y < kTwoTo64)
    {
        text.PutDecimal(static_cast<uint64_t>(y));
        return;
    }
    uint32_t limbs[4];
    double rest = y;
    for (int i = 3; i >= 0; --i)
    {
        const double scale = std::ldexp(1.0, 32 * i);
        const double limb = std::min(std::floor(rest / scale), 4294967295.0);
        limbs[i] = static_cast<uint32_t>(limb);
        rest -= limb * scale;
    }
    char digits[40];
    int count = 0;
    while ((limbs[0] | limbs[1] | limbs[2] | limbs[3]) != 0 && count < 40)
    {
        uint64_t remainder = 0;
        for (int i = 3; i >= 0; --i)
        {
            const uint64_t current = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<uint32_t>(current / 10);
            remainder = current % 10;
        }
        digits[count++] = static_cast<char>('0' + remainder);
    }
    while (count > 0)
    {
        text.Put(digits[--count]);
    }
}

// Writes '.' and p digits of fraction (0 <= fraction < 1), each the integer part
// of ten times what remains, by truncation.
void PutFraction(NumberText& text, double fraction, int precision)
{
    text.Put('.');
    for (int i = 0; i < precision; ++i)
    {
        fraction *= 10.0;
        const int digit = std::min(static_cast<int>(fraction), 9);
        text.Put(static_cast<char>('0' + digit));
        fraction -= digit;
    }
}

void PutExponent(NumberText& text, int e, bool upperCase)
{
    text.Put(upperCase ? 'E' : 'e');
    text.Put(e < 0 ? '-' : '+');
    const int magnitude = e < 0 ? -e : e;
    if (magnitude < 100)
    {
        text.Put('0');
    }
    if (magnitude < 10)
    {
        text.Put('0');
    }
    text.PutDecimal(static_cast<uint64_t>(magnitude));
}

void PutFixed(NumberText& text, double x, const FloatOptions& options)
{
    const int p = options.mPrecision;
    if (x == 0.0)
    {
        text.Put('0');
        text.Put('.');
        text.PutRepeated('0', p);
        return;
    }
    PutSign(text, x, options);
    const double y = std::fabs(x) + 0.5 * ScaleByPowerOfTen(1.0, -p);
    const double integerPart = std::floor(y);
    PutIntegerPart(text, integerPart);
    PutFraction(text, y - integerPart, p);
}

void PutExponentStyle(NumberText& text, double x, const FloatOptions& options)
{
    const int p = options.mPrecision;
    if (x == 0.0)
    {
        text.Put('0');
        text.Put('.');
        text.PutRepeated('0', p);
        PutExponent(text, 0, options.mUpperCase);
        return;
    }
    PutSign(text, x, options);
    const double a = std::fabs(x);
    const double half = 0.5 * ScaleByPowerOfTen(1.0, -p);
    int e = DecimalExponent(a);
    double m = ScaleByPowerOfTen(a, -e) + half;
    if (m >= 10.0)
    {
        // Rounding carried into a new leading digit (9.9999999 -> 10.000000):
        // move to the next power of ten and round again there.
        ++e;
        m = ScaleByPowerOfTen(a, -e) + half;
    }
    const double integerPart = std::floor(m);
    text.PutDecimal(static_cast<uint64_t>(integerPart));
    PutFraction(text, m - integerPart, p);
    PutExponent(text, e, options.mUpperCase);
}

// The first p significant digits of a (whose decimal exponent is e), rounded.
uint64_t SignificantDigits(double a, int e, int p)
{
    const double rounded = a + 5.0 * ScaleByPowerOfTen(1.0, e - p);
    return static_cast<uint64_t>(ScaleByPowerOfTen(rounded, p - e - 1));
}

void PutGeneral(NumberText& text, double x, const FloatOptions& options)
{
    if (x == 0.0)
    {
        text.Put('0');
        return;
    }
    const int p = std::max(options.mPrecision, 1);
    PutSign(text, x, options);
    const double a = std::fabs(x);
    int e = DecimalExponent(a);
    uint64_t n = SignificantDigits(a, e, p);
    if (n >= static_cast<uint64_t>(ScaleByPowerOfTen(1.0, p)))
    {
        // Rounding gave p + 1 digits (9.999999 -> 10.00000): the value belongs
        // to the next power of ten; round again there.
        ++e;
        n = SignificantDigits(a, e, p);
    }

    NumberText digitText;
    digitText.PutDecimal(n);
    const char* digits = digitText.Data();
    int count = digitText.Length();
    while (count > 1 && digits[count - 1] == '0')
    {
        --count;
    }

    if (e >= p || e < -4)
    {
        text.Put(digits[0]);
        if (count > 1)
        {
            text.Put('.');
            for (int i = 1; i < count; ++i)
            {
                text.Put(digits[i]);
            }
        }
        PutExponent(text, e, options.mUpperCase);
    }
    else if (e < 0)
    {
        text.Put('0');
        text.Put('.');
        text.PutRepeated('0', -e - 1);
        for (int i = 0; i < count; ++i)
        {
            text.Put(digits[i]);
        }
    }
    else
    {
        for (int i = 0; i <= e; ++i)
        {
            text.Put(i < count ? digits[i] : '0');
        }
        if (count > e + 1)
        {
            text.Put('.');
            for (int i = e + 1; i < count; ++i)
            {
                text.Put(digits[i]);
            }
        }
    }
}

void ConvertFloat(NumberText& text, double x, const FloatOptions& options)
{
    if (std::isnan(x))
    {
        for (const char c : {'N', 'a', 'N'})
        {
            text.Put(c);
        }
        return;
    }
    if (std::isinf(x))
    {
        text.Put(x < 0.0 ? '-' : '+');
        for (const char c : {'I', 'N', 'F'})
        {
            text.Put(c);
        }
        return;
    }
    switch (options.mStyle)
    {
    case 1:
        PutExponentStyle(text, x, options);
        break;
    case 2:
        PutFixed(text, x, options);
        break;
    default:
        PutGeneral(text, x, options);
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// FormatSpec

template <typename Char>
FormatSpec<Char>::FormatSpec(int width, int precision)
    : mWidth(width), mPrecision(precision), mOutput(&mOwnText)
{
}

template <typename Char>
FormatSpec<Char>::FormatSpec(const FormatSpec& other)
    : mWidth(other.mWidth), mPrecision(other.mPrecision), mZeroPad(other.mZeroPad),
      mPlus(other.mPlus), mSpace(other.mSpace), mUpperCase(other.mUpperCase),
      mAlternate(other.mAlternate), mFloatStyle(other.mFloatStyle), mAlign(other.mAlign),
      mBase(other.mBase), mOwnText(other.mOwnText)
{
    // A copy of a stand-alone converter writes to its own copy of the text.
    mOutput = other.mOutput == &other.mOwnText ? &mOwnText : other.mOutput;
}

template <typename Char>
FormatSpec<Char>& FormatSpec<Char>::operator=(const FormatSpec& other)
{
    if (this != &other)
    {
        String* output = other.mOutput == &other.mOwnText ? &mOwnText : other.mOutput;
        mWidth = other.mWidth;
        mPrecision = other.mPrecision;
        mZeroPad = other.mZeroPad;
        mPlus = other.mPlus;
        mSpace = other.mSpace;
        mUpperCase = other.mUpperCase;
        mAlternate = other.mAlternate;
        mFloatStyle = other.mFloatStyle;
        mAlign = other.mAlign;
        mBase = other.mBase;
        mOwnText = other.mOwnText;
        mOutput = output;
    }
    return *this;
}

template <typename Char>
void FormatSpec<Char>::ResetSpec()
{
    mWidth = 0;
    mPrecision = 0;
    mZeroPad = false;
    mPlus = false;
    mSpace = false;
    mUpperCase = false;
    mAlternate = false;
    mFloatStyle = 0;
    mAlign = 0;
    mBase = 0;
}

template <typename Char>
void FormatSpec<Char>::AppendInt(int value)
{
    if (mBase >= 1 && mBase <= 3)
    {
        // Hexadecimal, octal and binary show the bits: the value as unsigned.
        AppendUInt(static_cast<unsigned int>(value));
        return;
    }
    const unsigned int magnitude =
        value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    NumberText text;
    if (value < 0)
    {
        text.Put('-');
    }
    else if (mPlus)
    {
        text.Put('+');
    }
    else if (mSpace)
    {
        text.Put(' ');
    }
    const int signLength = text.Length();
    PutDigits(text, magnitude, 10, false);
    Char buffer[NumberText::kCapacity];
    AppendDigits(buffer, text.Widen(buffer), signLength);
}

template <typename Char>
void FormatSpec<Char>::AppendUInt(unsigned int value)
{
    NumberText text;
    int prefixLength = 0;
    unsigned int radix = 10;
    if (mBase == 1)
    {
        radix = 16;
        if (mAlternate)
        {
            text.Put('0');
            text.Put(mUpperCase ? 'X' : 'x');
            prefixLength = 2;
        }
    }
    else if (mBase == 2)
    {
        radix = 8;
        if (mAlternate)
        {
            // Zero padding after this '0' gives the same text as before it.
            text.Put('0');
        }
    }
    else if (mBase == 3)
    {
        radix = 2;
    }
    PutDigits(text, value, radix, mUpperCase);
    Char buffer[NumberText::kCapacity];
    AppendDigits(buffer, text.Widen(buffer), prefixLength);
}

template <typename Char>
void FormatSpec<Char>::AppendFloat(float value)
{
    int precision = mPrecision;
    if (precision <= 0)
    {
        precision = 6;
    }
    else if (precision > 6)
    {
        precision = 7;
    }
    const FloatOptions options{mFloatStyle, precision, mPlus, mSpace, mUpperCase};
    NumberText text;
    ConvertFloat(text, static_cast<double>(value), options);
    Char buffer[NumberText::kCapacity];
    AppendPadded(buffer, text.Widen(buffer));
}

template <typename Char>
void FormatSpec<Char>::AppendPadded(const Char* text, int length)
{
    if (text == nullptr || length < 0)
    {
        length = 0;
    }
    if (length >= mWidth)
    {
        mOutput->append(text, static_cast<size_t>(length));
        return;
    }
    const int padding = mWidth - length;
    const int before = mAlign == 1 ? 0 : (mAlign == 2 ? padding / 2 : padding);
    AppendSpaces(before);
    mOutput->append(text, static_cast<size_t>(length));
    AppendSpaces(padding - before);
}

// Appends a converted integer: zero padding goes between the sign or "0x"
// prefix (the first signLength characters) and the digits; without it the
// text is padded with spaces by the alignment.
template <typename Char>
void FormatSpec<Char>::AppendDigits(const Char* digits, int length, int signLength)
{
    if (length >= mWidth || !mZeroPad)
    {
        AppendPadded(digits, length);
        return;
    }
    mOutput->append(digits, static_cast<size_t>(signLength));
    mOutput->append(static_cast<size_t>(mWidth - length), Char('0'));
    mOutput->append(digits + signLength, static_cast<size_t>(length - signLength));
}

template <typename Char>
void FormatSpec<Char>::AppendSpaces(int count)
{
    if (count > 0)
    {
        mOutput->append(static_cast<size_t>(count), Char(' '));
    }
}

// ---------------------------------------------------------------------------
// Formatter

template <typename Char>
Formatter<Char>::Formatter(const Char* format)
    : FormatSpec<Char>(&mText), mFormat(format != nullptr ? format : String())
{
    mDone = ParseToNextSpec();
}

template <typename Char>
Formatter<Char>::Formatter(const String& format) : FormatSpec<Char>(&mText), mFormat(format)
{
    mDone = ParseToNextSpec();
}

template <typename Char>
Formatter<Char>::Formatter(const Formatter& other)
    : FormatSpec<Char>(other), mFormat(other.mFormat), mPosition(other.mPosition),
      mDone(other.mDone), mText(other.mText), mPendingStart(other.mPendingStart)
{
    this->mOutput = &mText;
}

template <typename Char>
Formatter<Char>& Formatter<Char>::operator=(const Formatter& other)
{
    if (this != &other)
    {
        FormatSpec<Char>::operator=(other);
        mFormat = other.mFormat;
        mPosition = other.mPosition;
        mDone = other.mDone;
        mText = other.mText;
        mPendingStart = other.mPendingStart;
        this->mOutput = &mText;
    }
    return *this;
}

template <typename Char>
Formatter<Char>& Formatter<Char>::operator%(int value)
{
    if (!mDone)
    {
        this->AppendInt(value);
        mDone = ParseToNextSpec();
    }
    return *this;
}

template <typename Char>
Formatter<Char>& Formatter<Char>::operator%(unsigned int value)
{
    if (!mDone)
    {
        this->AppendUInt(value);
        mDone = ParseToNextSpec();
    }
    return *this;
}

template <typename Char>
Formatter<Char>& Formatter<Char>::operator%(short value)
{
    return *this % static_cast<int>(value);
}

template <typename Char>
Formatter<Char>& Formatter<Char>::operator%(float value)
{
    if (!mDone)
    {
        this->AppendFloat(value);
        mDone = ParseToNextSpec();
    }
    return *this;
}

// A null text is written as an empty one.
template <typename Char>
Formatter<Char>& Formatter<Char>::operator%(const Char* text)
{
    if (!mDone)
    {
        const int length =
            text != nullptr ? static_cast<int>(std::char_traits<Char>::length(text)) : 0;
        this->AppendPadded(text, length);
        mDone = ParseToNextSpec();
    }
    return *this;
}

template <typename Char>
Formatter<Char>& Formatter<Char>::operator%(const String& text)
{
    if (!mDone)
    {
        this->AppendPadded(text.data(), static_cast<int>(text.size()));
        mDone = ParseToNextSpec();
    }
    return *this;
}

template <typename Char>
void Formatter<Char>::Finish()
{
    // A directive still waiting for its argument is copied as written, so
    // no part of the format is lost.
    const int from = mDone ? mPosition : mPendingStart;
    mText.append(mFormat, static_cast<size_t>(from));
    mPosition = static_cast<int>(mFormat.size());
    mDone = true;
}

template <typename Char>
bool Formatter<Char>::ParseToNextSpec()
{
    using Code = std::make_unsigned_t<Char>;
    const GrammarTable& table = GetGrammarTable();
    const int length = static_cast<int>(mFormat.size());
    this->ResetSpec();
    while (mPosition < length)
    {
        const Char c = mFormat[mPosition++];
        if (c != Char('%'))
        {
            mText.push_back(c);
            continue;
        }
        // Each directive starts from clean fields, so the flags of one
        // that was stopped do not leak into the next.
        this->ResetSpec();
        const int start = mPosition - 1;
        SpecState state;
        Char last = c;
        while (mPosition < length)
        {
            last = mFormat[mPosition++];
            const Code code = static_cast<Code>(last);
            const int category =
                code < table.size()
                    ? ApplyGrammar(table[code], static_cast<int>(code) - '0', state, *this)
                    : kInvalid;
            if (category == kInvalid || category < state.mHighest)
            {
                break;
            }
            if (category == kConversion)
            {
                this->mWidth = state.mWidth;
                this->mPrecision = state.mPrecision;
                mPendingStart = start;
                return false;
            }
            state.mHighest = category;
        }
        // The directive was stopped, or cut off by the end of the format:
        // its last character stays as literal text, the rest is dropped.
        mText.push_back(last);
    }
    return true;
}

Formatter<wchar_t> Format(const wchar_t* format)
{
    return Formatter<wchar_t>(format);
}

Formatter<wchar_t> Format(const std::wstring& format)
{
    return Formatter<wchar_t>(format);
}

Formatter<char> Format(const char* format)
{
    return Formatter<char>(format);
}

Formatter<char> Format(const std::string& format)
{
    return Formatter<char>(format);
}

template class FormatSpec<char>;
template class FormatSpec<wchar_t>;
template class Formatter<char>;
template class Formatter<wchar_t>;

} // namespace base
