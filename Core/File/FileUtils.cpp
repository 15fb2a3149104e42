/*
 * Reads whole files into strings and creates folder trees, both through the FileManager singleton,
 * so reads also reach mounted packs. The two public readers share one routine and differ in
 * whether a signature is looked for.
 */
#include "Core/File/FileUtils.h"

#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

#include <memory>

namespace file
{

namespace
{

// Reads the whole file; with skipBom a leading UTF-8 signature is dropped.
std::string ReadFile(const std::wstring& path, bool skipBom, bool* hadBom)
{
    // Cleared first, so that the early returns below also report no signature.
    if (hadBom != nullptr)
    {
        *hadBom = false;
    }
    std::unique_ptr<FileInfo> info(FileManager::Instance()->Open(path, nullptr, 0, nullptr));
    if (!info)
    {
        return std::string();
    }
    std::unique_ptr<base::Stream> stream(info->OpenStream());
    if (!stream)
    {
        return std::string();
    }
    const int size = stream->GetSize();
    std::string bytes(size_t(size), '\0');
    int start = 0;
    // The first three bytes are read separately to test them. In a 10-byte file with a signature
    // they are erased and 7 bytes are read to the front; without one they stay and the other 7 go
    // in behind them.
    if (skipBom && size > 2)
    {
        if (stream->Read(bytes.data(), 3) != 3)
        {
            return std::string();
        }
        start = 3;
        if (HasUtf8Bom(bytes.data(), 3))
        {
            if (hadBom != nullptr)
            {
                *hadBom = true;
            }
            bytes.erase(0, 3);
            start = 0;
        }
    }
    int expected = int(bytes.size()) - start;
    // A short read discards everything, so callers do not get a partial file. Nothing is read when
    // no bytes remain.
    if (expected > 0 && stream->Read(bytes.data() + start, expected) != expected)
    {
        return std::string();
    }
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
    {
        bytes.resize(zero);
    }
    return bytes;
}

} // namespace

std::string ReadTextFile(const std::wstring& path, bool* hadBom)
{
    return ReadFile(path, true, hadBom);
}

std::string ReadWholeFile(const std::wstring& path)
{
    return ReadFile(path, false, nullptr);
}

PvResultEnum CreateDirectoryTree(const std::wstring& path)
{
    FileManager* manager = FileManager::Instance();
    if (manager->DirectoryExists(path))
    {
        return PV_OK;
    }
    // The recursion climbs until a folder exists or no parent is left, then creates folders from
    // the top down: for "a/b/c" that is "a", "a/b", "a/b/c".
    std::wstring parent = RemoveTrailingSeparators(GetDirectory(path));
    if (!parent.empty())
    {
        PvResultEnum result = CreateDirectoryTree(parent);
        if (result != PV_OK)
        {
            return result;
        }
    }
    if (manager->CreateDirectory(path) == PV_OK)
    {
        return PV_OK;
    }
    // Someone else may have made it in the meantime.
    return manager->DirectoryExists(path) ? PV_OK : PV_FAIL;
}

PvResultEnum EnsureDirectory(const std::wstring& path)
{
    // NormalizeDirectory converts the separators but also ends the path with '/', which is removed
    // again before the climb begins.
    return CreateDirectoryTree(RemoveTrailingSeparators(NormalizeDirectory(path)));
}

} // namespace file
