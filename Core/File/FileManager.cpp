#include "Core/File/FileManager.h"

#include "Core/File/Path.h"

namespace file
{

void FileManager::AddMount(const std::wstring& prefix, const std::wstring& packPath)
{
    mMounts[NormalizeDirectory(prefix)] = ToForwardSlashes(packPath);
}

void FileManager::RemoveMount(const std::wstring& prefix)
{
    mMounts.erase(NormalizeDirectory(prefix));
}

} // namespace file
