/*
 * Carries out the container operations on the disk through the platform layer. Paths are converted
 * to UTF-8 with forward slashes just before a platform call, and existence checks rest on the kind
 * that GetPathInfo reports. Nothing is cached, so an answer reflects the disk at the time of the
 * call. Recursive listings share one chain of open folders that stops them from running in
 * circles.
 */
#include "Core/File/FileManagerWin32.h"

#include "Core/Base/StringUtils.h"
#include "Core/File/FileStream.h"
#include "Core/File/Path.h"
#include "Platform/Win32/Files.h"

namespace file
{

namespace
{

std::string ToPlatformPath(const std::wstring& path)
{
    return base::ToNarrowString(ToForwardSlashes(path), base::StringEncoding::Utf8);
}

platform::PathKind KindOf(const std::wstring& path)
{
    return platform::GetPathInfo(ToPlatformPath(path)).mKind;
}

PvResultEnum ToResult(bool ok)
{
    return ok ? PV_OK : PV_FAIL;
}

} // namespace

base::Stream* FileManagerWin32::OpenFile(const std::wstring& path)
{
    return base::FileStream::OpenForReading(path);
}

FileStamp FileManagerWin32::DoGetFileStamp(const std::wstring& name)
{
    // Kind and stamp come from a single query. A folder or a missing file yields the empty stamp.
    const platform::PathInfo info = platform::GetPathInfo(ToPlatformPath(name));
    if (info.mKind != platform::PathKind::File)
    {
        return FileStamp();
    }
    return FileStamp{info.mDevice, info.mNode, info.mSize, info.mModified};
}

void FileManagerWin32::DoListFiles(const std::wstring& root, const std::wstring& folder,
                                   const std::wstring& sub, bool recursive,
                                   std::vector<std::wstring>& out, bool relativeNames)
{
    // The chain lives for one listing; the recursion below shares it by reference.
    FolderChain chain;
    ListFilesIn(root, folder, sub, recursive, out, relativeNames, chain);
}

void FileManagerWin32::ListFilesIn(const std::wstring& root, const std::wstring& folder,
                                   const std::wstring& sub, bool recursive,
                                   std::vector<std::wstring>& out, bool relativeNames,
                                   FolderChain& chain)
{
    // The folder read is folder + sub: with folder "data/ui/" and sub "icons/" it is
    // "data/ui/icons/". Only sub grows during the walk, which keeps the names relative to the
    // starting folder.
    std::string path = ToPlatformPath(folder + sub);
    // An empty path stands for the current folder and is queried as ".", so that it gets an
    // identity of its own in the chain.
    platform::PathInfo self = platform::GetPathInfo(path.empty() ? std::string(".") : path);
    std::pair<uint64_t, uint64_t> identity(self.mDevice, self.mNode);
    // The insertion fails when this folder is already being walked further up. Without this stop,
    // a link to a parent folder would make the recursion endless.
    if (!chain.insert(identity).second)
    {
        return;
    }
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(path, entries);
    for (const platform::FolderEntry& entry : entries)
    {
        std::wstring name = sub + base::ToWideString(entry.mName, base::StringEncoding::Utf8);
        if (entry.mInfo.mKind == platform::PathKind::Directory)
        {
            if (recursive)
            {
                // The '/' is needed because sub is put directly in front of entry names: "icons"
                // must become "icons/" to give "icons/a.png".
                ListFilesIn(root, folder, name + L'/', recursive, out, relativeNames, chain);
            }
        }
        else if (entry.mInfo.mKind == platform::PathKind::File)
        {
            // Full names start from root, not folder, because the two may differ: for packs the
            // caller passes the outer path as root.
            out.push_back(relativeNames ? name : root + name);
        }
    }
    // Leaving the folder removes it again, so the chain holds just the folders above the current
    // one. A folder reached through two separate links is therefore listed under both.
    chain.erase(identity);
}

void FileManagerWin32::DoListDirectories(const std::wstring& root, const std::wstring& folder,
                                         const std::wstring& sub, std::vector<std::wstring>& out,
                                         bool relativeNames)
{
    std::vector<platform::FolderEntry> entries;
    platform::ListFolder(ToPlatformPath(folder + sub), entries);
    for (const platform::FolderEntry& entry : entries)
    {
        if (entry.mInfo.mKind == platform::PathKind::Directory)
        {
            std::wstring name = sub + base::ToWideString(entry.mName, base::StringEncoding::Utf8);
            out.push_back(relativeNames ? name : root + name);
        }
    }
}

bool FileManagerWin32::DoExists(const std::wstring& name, const wchar_t* const* extensions,
                                int count, int* matchedIndex)
{
    // Tests the bare name and leaves matchedIndex untouched, so a caller that reads the index must
    // set it beforehand.
    if (extensions == nullptr || count <= 0)
    {
        return KindOf(name) == platform::PathKind::File;
    }
    for (int i = 0; i < count; ++i)
    {
        // The order of extensions is their priority: with ".png" before ".jpg" and both files
        // present, index 0 is reported. An empty extension tests the bare name.
        if (KindOf(name + extensions[i]) == platform::PathKind::File)
        {
            if (matchedIndex != nullptr)
            {
                *matchedIndex = i;
            }
            return true;
        }
    }
    return false;
}

bool FileManagerWin32::DoDirectoryExists(const std::wstring& name)
{
    return KindOf(name) == platform::PathKind::Directory;
}

PvResultEnum FileManagerWin32::SetRoot(const std::wstring& folder)
{
    // Relative pack paths of mounts are also resolved against the new folder from then on.
    return ToResult(platform::SetCurrentFolder(ToPlatformPath(folder)));
}

PvResultEnum FileManagerWin32::DeleteFile(const std::wstring& path)
{
    return ToResult(platform::DeleteFile(ToPlatformPath(path)));
}

PvResultEnum FileManagerWin32::CreateDirectory(const std::wstring& path)
{
    return ToResult(platform::CreateFolder(ToPlatformPath(path)));
}

PvResultEnum FileManagerWin32::RenameFile(const std::wstring& from, const std::wstring& to)
{
    return ToResult(platform::RenamePath(ToPlatformPath(from), ToPlatformPath(to)));
}

PvResultEnum FileManagerWin32::FlushDirectory(const std::wstring& path)
{
    return ToResult(platform::FlushFolder(ToPlatformPath(path)));
}

} // namespace file
