/*
 * Checks, opens and reads what the game takes from its data folder. The functions keep no state
 * and report a missing application, row or attribute by a null or empty result.
 */
#include "Src/ostrel/Content/GameData.h"

#include "Core/Base/StringUtils.h"
#include "Core/Base/Tokenizer.h"
#include "Core/File/FileUtils.h"
#include "Framework/GameApplication.h"

#include <tinyxml2.h>

bool isSafeDataPath(const std::wstring& name)
{
    if (name.empty() || name[0] == L'/' || name[0] == L'\\')
    {
        return false;
    }
    if (name.size() >= 2 && name[1] == L':')
    {
        return false;
    }
    // Compares whole parts between separators: "a/../b" is refused at its second part, while
    // "a..b" passes. At the last part end is the name's length, so start moves one past it and the
    // loop ends.
    std::size_t start = 0;
    while (start <= name.size())
    {
        std::size_t end = name.find_first_of(L"/\\", start);
        if (end == std::wstring::npos)
        {
            end = name.size();
        }
        if (name.compare(start, end - start, L"..") == 0)
        {
            return false;
        }
        start = end + 1;
    }
    return true;
}

render::Image* loadGameImage(const std::wstring& path, file::ImageContainer* container)
{
    framework::GameApplication* application = framework::GameApplication::Get();
    return application != nullptr ? application->LoadImage(path, container) : nullptr;
}

std::vector<std::string> readSheetLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    base::Tokenizer<char> file(file::ReadTextFile(path), '\n', true);
    std::string line;
    while (file.Next(&line))
    {
        // The carriage return goes before the test for emptiness, so that a line holding nothing
        // else is skipped too.
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (!line.empty())
        {
            lines.push_back(line);
        }
    }
    return lines;
}

std::wstring readRowText(const tinyxml2::XMLElement* row, const char* name)
{
    // A null row and an absent attribute both end up as a null value, so callers need not check
    // the row first.
    const char* value = row != nullptr ? row->Attribute(name) : nullptr;
    return value != nullptr ? base::ToWideString(value, base::StringEncoding::Utf8)
                            : std::wstring();
}
