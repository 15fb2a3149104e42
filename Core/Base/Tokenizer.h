#pragma once

#include <string>

namespace base
{

// Splits a text at one delimiter character. The text is trimmed of spaces and
// tabs at construction and every token is trimmed the same way. Every CSV and
// INI reader is built on it.
template <typename Char>
class Tokenizer
{
public:
    using String = std::basic_string<Char>;

    Tokenizer(const String& text, Char delimiter, bool skipEmpty = false);

    // Takes the next token into *out (out may be null to just step over it).
    // Returns false when no token is left. In skip-empty mode empty tokens are
    // passed over.
    bool Next(String* out);

    // The number of tokens of the whole text, whatever has been read already.
    int CountTokens();

    // Read the next token as a number, the way atoi and atof do in the "C"
    // locale (leading blanks and a sign accepted, reading stops at the first
    // character that does not fit, no digits give 0). The target is left
    // unchanged when no token is left.
    Tokenizer& operator>>(int& value);
    Tokenizer& operator>>(float& value);

    String mText;      // the trimmed text
    Char mDelimiter;   // the one delimiter character
    int mPosition = 0; // start of the next token; -1 once the last token was taken
    bool mSkipEmpty;   // pass over empty tokens
    int mCount = -1;   // cached token count, -1 = not counted yet
};

extern template class Tokenizer<char>;
extern template class Tokenizer<wchar_t>;

} // namespace base
