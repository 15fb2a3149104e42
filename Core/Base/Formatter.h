#pragma once

#include <string>

namespace base
{

// One conversion directive (width, precision, flags, style) and the text
// the conversions append to. Constructed with (width, precision) it is a
// stand-alone number-to-text converter that owns its output text; the
// formatter below points it at its own text instead.
template <typename Char>
class FormatSpec
{
public:
    using String = std::basic_string<Char>;

    explicit FormatSpec(int width = 0, int precision = 0);
    FormatSpec(const FormatSpec& other);
    FormatSpec& operator=(const FormatSpec& other);
    ~FormatSpec() = default;

    // Each appends one converted value to *mOutput.
    void AppendInt(int value);
    void AppendUInt(unsigned int value);
    void AppendFloat(float value);
    void AppendPadded(const Char* text, int length);

    // The text written so far (the own text of the stand-alone form).
    const String& GetText() const { return *mOutput; }
    // Empties the output text so that a stand-alone converter can be reused.
    void Clear() { mOutput->clear(); }

    int mWidth = 0;          // minimum field width, 0 = none
    int mPrecision = 0;      // digits after the point, or significant digits; 0 = default
    bool mZeroPad = false;   // pad numbers with '0' instead of spaces
    bool mPlus = false;      // '+' before non-negative signed numbers
    bool mSpace = false;     // ' ' before non-negative signed numbers (without mPlus)
    bool mUpperCase = false; // upper-case hexadecimal digits, prefix and 'E'
    bool mAlternate = false; // "0x" before hexadecimal, '0' before octal
    int mFloatStyle = 0;     // 0 general, 1 exponent, 2 fixed
    int mAlign = 0;          // 0 right, 1 left, 2 centre
    int mBase = 0;           // 0 decimal, 1 hexadecimal, 2 octal, 3 binary
    String* mOutput = nullptr;

protected:
    // For derived classes that supply their own output text.
    explicit FormatSpec(String* output) : mOutput(output) {}

    void ResetSpec();

private:
    void AppendDigits(const Char* digits, int length, int signLength);
    void AppendSpaces(int count);

    String mOwnText;
};

// The printf-like formatter, fed one argument at a time with operator%. The
// argument's type decides how it is converted; the conversion character only
// chooses base, float style and case. After the last argument Finish() copies
// the rest of the format and the caller takes mText.
template <typename Char>
class Formatter : public FormatSpec<Char>
{
public:
    using String = std::basic_string<Char>;

    explicit Formatter(const Char* format);
    explicit Formatter(const String& format);
    Formatter(const Formatter& other);
    Formatter& operator=(const Formatter& other);
    ~Formatter() = default;

    Formatter& operator%(int value);
    Formatter& operator%(unsigned int value);
    Formatter& operator%(short value);
    Formatter& operator%(float value);
    Formatter& operator%(const Char* text);
    Formatter& operator%(const String& text);

    // Appends the rest of the format, directives included, unchanged,
    // starting with a directive that is still waiting for its argument.
    void Finish();

    String mFormat;        // the format text
    int mPosition = 0;     // index of the next unread character of mFormat
    bool mDone = false;    // the format is used up; further arguments are ignored
    String mText;          // the output; mOutput points here
    int mPendingStart = 0; // where the directive awaiting an argument begins

private:
    // Copies literal text up to the next complete directive and parses it.
    // Returns true when the format ended instead.
    bool ParseToNextSpec();
};

Formatter<wchar_t> Format(const wchar_t* format);
Formatter<wchar_t> Format(const std::wstring& format);
Formatter<char> Format(const char* format);
Formatter<char> Format(const std::string& format);

extern template class FormatSpec<char>;
extern template class FormatSpec<wchar_t>;
extern template class Formatter<char>;
extern template class Formatter<wchar_t>;

} // namespace base
