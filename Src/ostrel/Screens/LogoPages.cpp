/*
 * Reads the splash list into page names and turns a page name into its picture, accepting only
 * names that lie directly in the logo folder.
 */
#include "Src/ostrel/Screens/LogoPages.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Base/Tokenizer.h"
#include "Core/File/FileUtils.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/GameData.h"

std::vector<std::string> readLogoNames(const std::wstring& path)
{
    std::vector<std::string> names;
    base::Tokenizer<char> lines(file::ReadTextFile(path), '\n', true);
    std::string line;
    while (lines.Next(&line))
    {
        // A blank line of a list with CR LF ends is a lone carriage return:
        // it names no page, like any other empty line.
        if (line == "\r")
        {
            continue;
        }
        std::string packed;
        base::RemoveChar(line, ' ', packed);
        // For "main;a, b" the packed line is "main;a,b": the label is read and dropped, and the
        // second field gives the pages "a" and "b".
        base::Tokenizer<char> fields(packed, ';');
        std::string pages;
        fields.Next(nullptr);
        fields.Next(&pages);
        base::Tokenizer<char> list(pages, ',');
        std::string name;
        while (list.Next(&name))
        {
            // Lines are split at the line feed alone, so a carriage return stays on the last name.
            // A name that held nothing else becomes empty and still counts as a page.
            if (!name.empty() && name.back() == '\r')
            {
                name.pop_back();
            }
            names.push_back(name);
        }
    }
    return names;
}

std::unique_ptr<render::Image> loadLogoImage(const std::string& name)
{
    if (name.empty())
    {
        return nullptr;
    }
    const std::wstring wide = base::ToWideString(name);
    // Separators are refused as well as unsafe paths, so that a name cannot lead into a subfolder.
    if (!isSafeDataPath(wide) || wide.find_first_of(L"/\\") != std::wstring::npos)
    {
        PV_LOG(L"Logo page %s is not a plain picture name; the page shows no picture\n") % wide;
        return nullptr;
    }
    return std::unique_ptr<render::Image>(loadGameImage(L"logo/" + wide, nullptr));
}
