/*
 * Keeps the table of mounts that FindPack consults, with prefixes and pack paths normalized on
 * entry so that later comparisons can be exact.
 */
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
    auto found = mMounts.find(NormalizeDirectory(prefix));
    if (found == mMounts.end())
    {
        return;
    }
    // Copied because erasing the entry destroys the string that found refers to.
    const std::wstring packPath = found->second;
    mMounts.erase(found);
    ForgetPack(packPath);
}

} // namespace file
