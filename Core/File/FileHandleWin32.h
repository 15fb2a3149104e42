#pragma once

#include "Core/Base/Result.h"
#include "Platform/Win32/Files.h"

#include <string>

namespace file
{

// An open file of the local file system.
class FileHandleWin32
{
public:
    // Access values.
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;
    static constexpr int kReadWrite = 2;
    // Creation values.
    static constexpr int kCreateAlways = 0;
    static constexpr int kCreateNew = 1;
    static constexpr int kOpenExisting = 2;

    FileHandleWin32() = default;
    ~FileHandleWin32();
    FileHandleWin32(const FileHandleWin32&) = delete;
    FileHandleWin32& operator=(const FileHandleWin32&) = delete;

    // Access other than the three values opens the file for queries only. A
    // creation value other than the three is refused, so that a mistaken
    // value never truncates a file. A handle that is open is closed first.
    PvResultEnum Open(const std::wstring& path, int access, int creation);
    // PV_FAIL when nothing is open or closing fails.
    PvResultEnum Close();
    PvResultEnum Read(void* buffer, int count, int* done);
    PvResultEnum Write(const void* buffer, int count, int* done);
    // Returns the new position; the current one when the seek fails.
    int Seek(int offset, int origin);
    // The file's size in bytes (at most the largest int); 0 when not open.
    int GetFileSize();
    // Forces what was written to the storage device.
    PvResultEnum Flush();

    bool IsOpen() const { return mHandle != platform::kNoFile; }
    const std::wstring& GetPath() const { return mPath; }

private:
    platform::FileId mHandle = platform::kNoFile;
    std::wstring mPath;
};

} // namespace file
