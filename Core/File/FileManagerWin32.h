#pragma once

#include "Core/Base/Result.h"
#include "Core/File/FileContainer.h"

#include <cstdint>
#include <set>
#include <utility>

namespace file
{

// The container of loose files on disk, relative to the current folder.
// Lookups are case-sensitive; a '\' in a path is taken as '/'. Listings are
// sorted by name within each folder.
class FileManagerWin32 : public FileContainer
{
public:
    // A FileStream opened for reading; null when the file cannot be opened.
    base::Stream* OpenFile(const std::wstring& path) override;
    std::wstring GetFullPath() override { return std::wstring(); }

    void DoListFiles(const std::wstring& root, const std::wstring& folder, const std::wstring& sub,
                     bool recursive, std::vector<std::wstring>& out, bool relativeNames) override;
    void DoListDirectories(const std::wstring& root, const std::wstring& folder,
                           const std::wstring& sub, std::vector<std::wstring>& out,
                           bool relativeNames) override;
    // A folder never matches, whatever its name.
    bool DoExists(const std::wstring& name, const wchar_t* const* extensions, int count,
                  int* matchedIndex) override;
    bool DoDirectoryExists(const std::wstring& name) override;
    FileStamp DoGetFileStamp(const std::wstring& name) override;

    // Makes folder the current folder, which every relative path starts from.
    PvResultEnum SetRoot(const std::wstring& folder);
    PvResultEnum DeleteFile(const std::wstring& path);
    PvResultEnum CreateDirectory(const std::wstring& path);
    // Renames a file, replacing a file that has the new name in one step.
    PvResultEnum RenameFile(const std::wstring& from, const std::wstring& to);
    // Writes the folder's entries to disk (after a rename into it).
    PvResultEnum FlushDirectory(const std::wstring& path);

private:
    // Folders being walked, by device and node: a linked folder that leads
    // back into one of them is not entered again.
    using FolderChain = std::set<std::pair<uint64_t, uint64_t>>;
    void ListFilesIn(const std::wstring& root, const std::wstring& folder, const std::wstring& sub,
                     bool recursive, std::vector<std::wstring>& out, bool relativeNames,
                     FolderChain& chain);
};

} // namespace file
