/*
 * Keeps a table of texts by key and answers lookups from it. load fills the table from sheet
 * lines; get reads it, and on a miss writes the key to the strings file, stores the placeholder
 * and returns that. Texts are stored raw, and line breaks are expanded on every get.
 */
#include "Src/ostrel/Content/LocalStrings.h"

#include "Core/Base/StringUtils.h"
#include "Core/Base/Tokenizer.h"
#include "Core/File/FileHandleWin32.h"
#include "Src/ostrel/Content/GameData.h"

namespace
{

const wchar_t* const kStringsFile = L"ostrel/strings.csv";
const wchar_t* const kMissingText = L"???";

constexpr int kSeekEnd = 2;

// A key that would not read back as itself from an appended line: one with a
// field or line separator in it, or with blanks that the reader trims.
bool canAppendKey(const std::wstring& key)
{
    if (key.find_first_of(L";\r\n") != std::wstring::npos)
    {
        return false;
    }
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    // The empty test comes first because front and back need at least one character.
    return key.empty() || (!blank(key.front()) && !blank(key.back()));
}

// Backslash followed by 'n' becomes a line feed; every other character stays.
std::wstring expandLineBreaks(const std::wstring& text)
{
    if (text.size() <= 1 || text.find(L'\\') == std::wstring::npos)
    {
        return text;
    }
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // The bounds test lets a backslash at the very end stay as it is. In a text of a,
        // backslash, n, b the pair becomes one line feed and the n is skipped.
        if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'n')
        {
            result += L'\n';
            ++i;
            continue;
        }
        result += text[i];
    }
    return result;
}

} // namespace

LocalStrings::LocalStrings()
{
    load(kStringsFile);
}

void LocalStrings::load(const std::wstring& path)
{
    for (const std::string& line : readSheetLines(path))
    {
        // Only the first two fields are used, so a semicolon inside a text ends it there.
        base::Tokenizer<char> fields(line, ';');
        std::string key;
        std::string text;
        fields.Next(&key);
        fields.Next(&text);
        if (!text.empty() && text.back() == '\r')
        {
            text.pop_back();
        }
        mStrings[base::ToWideString(key, base::StringEncoding::Utf8)] =
            base::ToWideString(text, base::StringEncoding::Utf8);
    }
}

std::wstring LocalStrings::get(const std::wstring& key)
{
    auto found = mStrings.find(key);
    if (found == mStrings.end())
    {
        // Storing the placeholder right after the append means that a second request for the key
        // finds it and writes no second line.
        appendMissingKey(key);
        found = mStrings.emplace(key, kMissingText).first;
    }
    return expandLineBreaks(found->second);
}

void LocalStrings::appendMissingKey(const std::wstring& key)
{
    if (!canAppendKey(key))
    {
        return;
    }
    file::FileHandleWin32 strings;
    // Opens an existing file only, so a run without a loose strings file creates none. The key
    // goes to this file even if other tables were loaded by path.
    if (strings.Open(kStringsFile, file::FileHandleWin32::kReadWrite,
                     file::FileHandleWin32::kOpenExisting) != PV_OK)
    {
        return;
    }
    // Written in UTF-8 because load decodes the sheet as UTF-8.
    std::string line = base::ToNarrowString(key, base::StringEncoding::Utf8) + ";???\r\n";
    // A last line without its line feed would swallow the key.
    if (strings.GetFileSize() > 0)
    {
        char last = 0;
        int read = 0;
        strings.Seek(-1, kSeekEnd);
        if (strings.Read(&last, 1, &read) == PV_OK && read == 1 && last != '\n')
        {
            line.insert(line.begin(), '\n');
        }
    }
    // The check above moved the file position, so it is set to the end again before writing.
    strings.Seek(0, kSeekEnd);
    int written = 0;
    strings.Write(line.data(), int(line.size()), &written);
    strings.Close();
}
