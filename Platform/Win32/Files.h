#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{

// Files and folders of the local file system. Paths are UTF-8 and use '/';
// a relative path is taken from the current folder. Every call reports
// failure through its result and never throws.

// An open file; kNoFile when closed or when opening failed.
using FileId = int;
constexpr FileId kNoFile = -1;

enum class FileAccess
{
    None, // the file can be queried (size) but neither read nor written
    Read,
    Write,
    ReadWrite,
};

enum class FileCreation
{
    CreateAlways, // create, or truncate an existing file
    CreateNew,    // create; fails when the file exists
    OpenExisting, // fails when the file does not exist
};

enum class SeekOrigin
{
    Begin,
    Current,
    End,
};

// Opens a regular file; a folder is never opened as a file.
FileId OpenFile(const std::string& path, FileAccess access, FileCreation creation);
bool CloseFile(FileId file);
// Transfers up to count bytes; done receives how many moved. A read stops
// early only at the end of the file.
bool ReadFile(FileId file, void* buffer, size_t count, size_t& done);
bool WriteFile(FileId file, const void* buffer, size_t count, size_t& done);
// Moves the file position; fails for a position before the start.
bool SeekFile(FileId file, int64_t offset, SeekOrigin origin, int64_t& position);
bool GetFileSize(FileId file, int64_t& size);
// Forces the written bytes to the storage device.
bool FlushFile(FileId file);

enum class PathKind
{
    Missing,
    File,
    Directory,
    Other, // a device, socket, pipe or dangling link
};

// What a path names, links followed. Device and node identify a folder, so
// that a walk through linked folders can notice a loop; with the size and
// the modification time they tell whether a file was replaced or changed.
struct PathInfo
{
    PathKind mKind = PathKind::Missing;
    uint64_t mDevice = 0;
    uint64_t mNode = 0;
    int64_t mSize = 0;
    int64_t mModified = 0; // nanoseconds since 1970
};

PathInfo GetPathInfo(const std::string& path);

struct FolderEntry
{
    std::string mName;
    PathInfo mInfo;
};

// The entries of a folder except "." and "..", sorted by name (byte order,
// which is code point order for UTF-8 names). An empty path is the current
// folder. False when the folder cannot be read.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries);

bool CreateFolder(const std::string& path);
bool DeleteFile(const std::string& path);
// Renames a file, replacing an existing file of the new name in one step.
bool RenamePath(const std::string& from, const std::string& to);
// Writes a folder's entries to disk, so that a rename into it survives a
// power loss. An empty path is the current folder.
bool FlushFolder(const std::string& path);

bool GetCurrentFolder(std::string& path);
bool SetCurrentFolder(const std::string& path);

} // namespace platform
