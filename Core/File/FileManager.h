#pragma once

#include "Core/Base/Singletone.h"
#include "Core/File/FileManagerWin32.h"

#include <map>
#include <string>

namespace file
{

// The file system every data file is read through.
class FileManager : public base::Singletone<FileManager>, public FileManagerWin32
{
public:
    FileManager() = default;

    // Serves every path below prefix from the pack file at packPath (a path
    // in this container). The prefix is taken as a folder: "data" and
    // "data/" both cover "data/...". Mounts are consulted in key order.
    void AddMount(const std::wstring& prefix, const std::wstring& packPath);
    // Takes the mount away and drops the index kept for its pack.
    void RemoveMount(const std::wstring& prefix);
    // Folder prefix to pack-file path.
    const std::map<std::wstring, std::wstring>& GetMounts() const { return mMounts; }

private:
    std::map<std::wstring, std::wstring> mMounts;
};

} // namespace file
