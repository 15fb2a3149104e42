#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace datacheck
{

class Report;

// Text helpers for the game's text files, which are read byte by byte in
// the "C" locale.

std::string Trim(std::string_view text, std::string_view characters = " \t");
// Split at every separator; empty fields are kept, so "a;;b" gives three.
std::vector<std::string> Split(std::string_view text, char separator);
std::string RemoveAll(std::string_view text, char removed);
bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
bool HasUpperCase(std::string_view text);
bool HasUtf8Signature(std::string_view bytes);
std::string Quoted(std::string_view text);
std::string Join(const std::vector<std::string>& parts, std::string_view separator);

// One line of a text file with its 1-based number.
struct TextLine
{
    int mNumber = 0;
    std::string mText;
};

// The lines of a semicolon sheet as the game sees them: the UTF-8 signature
// skipped, split at LF, lines that are blank (spaces, tabs, CR) left out. A
// CR stays in the text, as it does for the game.
std::vector<TextLine> SheetLines(const std::string& bytes);

// The rules every sheet the data writes keeps: no UTF-8 signature, no CR
// anywhere, a final LF. Reported once each for the file.
void CheckSheetBytes(const std::string& file, const std::string& bytes, Report& report);

// Numbers as the game's readers take them.
// "%d": blanks skipped, an optional sign, then digits; false when there are
// no digits.
bool LeadingInt(std::string_view text, int* value);
// The leading integer, or fallback when there is none.
int ReadInt(std::string_view text, int fallback = 0);
// "%f": the leading decimal number; fallback when there is none.
float ReadFloat(std::string_view text, float fallback = 0.0f);
// The whole text is an integer: an optional '-' and digits.
bool IsInteger(std::string_view text);
// The whole text is a plain decimal number: an optional '-', digits, an
// optional '.' and digits.
bool IsNumber(std::string_view text);

// Why a path taken from data may not be used (empty, absolute, a drive, a
// '\' separator, a ".." part); nothing when it is a plain relative path.
std::optional<std::string> PathFault(std::string_view path);

// "level_01_03.xml" style names: the number written with at least two
// digits.
std::string TwoDigits(int value);

} // namespace datacheck
