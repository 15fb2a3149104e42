/*
 * Maps names relative to one user folder onto the real file system. SetRoot stores the folder as a
 * plain string prefix and has to run before the lookups, because until then the prefix is empty.
 * Opening a file goes straight to a FileStream, while listings and existence checks put the prefix
 * in front and ask the FileManager singleton.
 */
#include "Core/File/UserDataFileContainer.h"

#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/FileStream.h"
#include "Core/File/FileUtils.h"
#include "Core/File/Path.h"
#include "Platform/Win32/Instance.h"

namespace file
{

std::vector<base::SingletoneBase*> UserDataFileContainer::GetDependencies()
{
    return {FileManager::Instance()};
}

PvResultEnum UserDataFileContainerWin32::SetRoot(const std::wstring& folder)
{
    // Names are appended without a separator, so the trailing '/' matters: "user/" and "log.txt"
    // give "user/log.txt", while "user" would give "userlog.txt".
    mRoot = folder;
    EnsureDirectory(folder);
    // The single-instance claim lives with the user's files, not loose in
    // the data root of every program.
    platform::SetInstanceUserFolder(
        base::ToNarrowString(ToForwardSlashes(folder), base::StringEncoding::Utf8));
    return PV_OK;
}

base::Stream* UserDataFileContainerWin32::OpenFile(const std::wstring& name)
{
    return base::FileStream::OpenForReading(mRoot + name);
}

void UserDataFileContainerWin32::DoListFiles(const std::wstring&, const std::wstring& folder,
                                             const std::wstring& sub, bool recursive,
                                             std::vector<std::wstring>& out, bool relativeNames)
{
    // The root argument is ignored in favour of mRoot; folder and sub are appended as they come,
    // so they must bring their own separators.
    FileManager::Instance()->ListFiles(mRoot + folder + sub, out, recursive, relativeNames);
}

void UserDataFileContainerWin32::DoListDirectories(const std::wstring&, const std::wstring& folder,
                                                   const std::wstring& sub,
                                                   std::vector<std::wstring>& out,
                                                   bool relativeNames)
{
    FileManager::Instance()->ListDirectories(mRoot + folder + sub, out, relativeNames);
}

bool UserDataFileContainerWin32::DoExists(const std::wstring& name,
                                          const wchar_t* const* extensions, int count,
                                          int* matchedIndex)
{
    return FileManager::Instance()->Exists(mRoot + name, extensions, count, matchedIndex);
}

bool UserDataFileContainerWin32::DoDirectoryExists(const std::wstring& name)
{
    return FileManager::Instance()->DirectoryExists(mRoot + name);
}

} // namespace file
