/*
 * Decides for each public operation whether a mounted pack archive or this container's own Do*
 * method does the work. FindPack matches the path against the file manager's mounts, opens or
 * refreshes the archive in mArchives, and returns the path inside the pack. The caller then
 * repeats the operation on that archive, where FindPack finds no further mount, so forwarding goes
 * one level deep.
 */
#include "Core/File/FileContainer.h"

#include "Core/File/Archiver.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

namespace file
{

FileContainer::FileContainer() = default;

FileContainer::~FileContainer() = default;

Archiver* FileContainer::FindPack(const std::wstring& path, std::wstring& rest)
{
    // The forwarded call enters FindPack again on the archive itself. Ending here keeps a path
    // inside a pack from being matched against the mounts a second time.
    if (mIsPack)
    {
        return nullptr;
    }
    const std::map<std::wstring, std::wstring>& mounts = FileManager::Instance()->GetMounts();
    if (mounts.empty())
    {
        return nullptr;
    }
    std::wstring forward = ToForwardSlashes(path);
    for (const auto& [prefix, packPath] : mounts)
    {
        // A path shorter than the prefix compares unequal: the mount "data/" covers "data/" with
        // an empty rest, but not "data". DoExists is called rather than Exists because Exists
        // would come back into FindPack.
        if (forward.compare(0, prefix.size(), prefix) != 0 ||
            !DoExists(packPath, nullptr, 0, nullptr))
        {
            continue;
        }
        // The index operator leaves an empty slot for a pack not seen before, which the next test
        // fills.
        std::unique_ptr<Archiver>& archive = mArchives[packPath];
        if (!archive)
        {
            archive = std::make_unique<Archiver>(this, prefix, packPath);
        }
        else if (!archive->IsCurrent(DoGetFileStamp(packPath)))
        {
            // Kept in place: layouts and file records opened through the
            // archive still point at it.
            archive->ReadIndexAgain();
        }
        rest = forward.substr(prefix.size());
        return archive.get();
    }
    return nullptr;
}

void FileContainer::ForgetPack(const std::wstring& packPath)
{
    // AddMount stores pack paths with forward slashes, so the key needs the same conversion to
    // match.
    auto found = mArchives.find(ToForwardSlashes(packPath));
    if (found != mArchives.end())
    {
        found->second->Forget();
    }
}

FileInfo* FileContainer::Open(const std::wstring& name, const wchar_t* const* extensions, int count,
                              int* matchedIndex)
{
    std::wstring rest;
    if (Archiver* pack = FindPack(name, rest))
    {
        return pack->Open(rest, extensions, count, matchedIndex);
    }
    int index = 0;
    // Without extensions a match may leave index unwritten, so it has to start at 0.
    if (!DoExists(name, extensions, count, &index))
    {
        return nullptr;
    }
    if (matchedIndex != nullptr)
    {
        *matchedIndex = index;
    }
    FileInfo* info = new FileInfo();
    info->mName = GetFileName(name);
    // The guard mirrors the case where DoExists tests the bare name, so a null or empty extension
    // list is not indexed. The full path gains the matched extension, while mName comes from the
    // name as requested.
    info->mFullPath = extensions != nullptr && count > 0 ? name + extensions[index] : name;
    info->mContainer = this;
    info->mInPack = mIsPack;
    return info;
}

void FileContainer::ListFiles(const std::wstring& folder, std::vector<std::wstring>& out,
                              bool recursive, bool relativeNames)
{
    std::wstring root = NormalizeDirectory(folder);
    std::wstring rest;
    if (Archiver* pack = FindPack(root, rest))
    {
        pack->DoListFiles(root, rest, std::wstring(), recursive, out, relativeNames);
        return;
    }
    DoListFiles(root, root, std::wstring(), recursive, out, relativeNames);
}

void FileContainer::ListDirectories(const std::wstring& folder, std::vector<std::wstring>& out,
                                    bool relativeNames)
{
    std::wstring root = NormalizeDirectory(folder);
    std::wstring rest;
    if (Archiver* pack = FindPack(root, rest))
    {
        pack->DoListDirectories(root, rest, std::wstring(), out, relativeNames);
        return;
    }
    DoListDirectories(root, root, std::wstring(), out, relativeNames);
}

bool FileContainer::Exists(const std::wstring& name, const wchar_t* const* extensions, int count,
                           int* matchedIndex)
{
    std::wstring rest;
    if (Archiver* pack = FindPack(name, rest))
    {
        return pack->Exists(rest, extensions, count, matchedIndex);
    }
    return DoExists(name, extensions, count, matchedIndex);
}

bool FileContainer::DirectoryExists(const std::wstring& name)
{
    std::wstring rest;
    if (Archiver* pack = FindPack(name, rest))
    {
        return pack->DirectoryExists(rest);
    }
    return DoDirectoryExists(name);
}

} // namespace file
