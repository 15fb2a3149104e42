/*
 * Pure string work on wide paths: nothing here touches the disk, and no state is kept between
 * calls. The getters all cut at the last separator, and the directory helpers build on each other,
 * so a change to LastSeparator or GetDirectory reaches most of them. CheckDataPath is the gate
 * that the PsdFolder layout reader uses for names found in its index.
 */
#include "Core/File/Path.h"

namespace file
{

namespace
{

bool IsSeparator(wchar_t c)
{
    return c == L'/' || c == L'\\';
}

size_t LastSeparator(const std::wstring& path)
{
    return path.find_last_of(L"/\\");
}

// Accepts ASCII letters only, and does not ask for a separator after the colon, so "C:a" has a
// drive too.
bool HasDrive(const std::wstring& path)
{
    if (path.size() < 2 || path[1] != L':')
    {
        return false;
    }
    wchar_t letter = path[0];
    return (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
}

} // namespace

std::wstring GetFileName(const std::wstring& path)
{
    size_t separator = LastSeparator(path);
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring GetNameWithoutExtension(const std::wstring& path)
{
    std::wstring name = GetFileName(path);
    size_t dot = name.rfind(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// The separator test keeps a dot in a folder name from counting: "a.b/c" has its dot at 1 and its
// separator at 3, so the result is empty.
std::wstring GetExtension(const std::wstring& path)
{
    size_t dot = path.rfind(L'.');
    size_t separator = LastSeparator(path);
    if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator))
    {
        return std::wstring();
    }
    return path.substr(dot);
}

std::wstring GetDirectory(const std::wstring& path)
{
    size_t separator = LastSeparator(path);
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// "C:/a/b.txt" gives "/a/", while "C:a/b.txt" gives an empty string.
std::wstring GetDirectoryWithoutDrive(const std::wstring& path)
{
    std::wstring directory = GetDirectory(path);
    if (!HasDrive(directory))
    {
        return directory;
    }
    if (directory.size() < 3 || !IsSeparator(directory[2]))
    {
        return std::wstring();
    }
    return directory.substr(2);
}

std::wstring RemoveTrailingSeparators(const std::wstring& path)
{
    size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1]))
    {
        --end;
    }
    return path.substr(0, end);
}

std::wstring ToForwardSlashes(const std::wstring& path)
{
    std::wstring result = path;
    for (wchar_t& c : result)
    {
        if (c == L'\\')
        {
            c = L'/';
        }
    }
    return result;
}

std::wstring NormalizeDirectory(const std::wstring& path)
{
    std::wstring result = RemoveTrailingSeparators(ToForwardSlashes(path));
    if (!result.empty())
    {
        result += L'/';
    }
    return result;
}

bool HasUtf8Bom(const void* data, int size)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // The size test comes first, so a shorter buffer is never indexed.
    return size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF;
}

bool CheckDataPath(std::wstring& path)
{
    path = ToForwardSlashes(path);
    if ((!path.empty() && path[0] == L'/') || HasDrive(path))
    {
        return false;
    }
    int depth = 0;
    size_t start = 0;
    // Running up to and including path.size() lets a trailing separator yield one last empty part,
    // which counts for nothing.
    while (start <= path.size())
    {
        size_t end = path.find(L'/', start);
        if (end == std::wstring::npos)
        {
            end = path.size();
        }
        std::wstring part = path.substr(start, end - start);
        if (part == L"..")
        {
            // Tested at each step, not at the end: "a/../../b" goes 1, 0, -1 and fails, though its
            // final depth would be 0.
            if (--depth < 0)
            {
                return false;
            }
        }
        else if (!part.empty() && part != L".")
        {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

} // namespace file
