#pragma once

#include "Core/Base/Stream.h"
#include "Core/File/FileHandleWin32.h"

namespace base
{

// A stream over a file of the local file system; closed when destroyed.
class FileStream : public Stream
{
public:
    FileStream() = default;

    // Opens the file as file::FileHandleWin32::Open does.
    PvResultEnum Open(const std::wstring& path, int access, int creation)
    {
        return mHandle.Open(path, access, creation);
    }
    // A new stream on an existing file opened for reading; null when the file
    // cannot be opened.
    static FileStream* OpenForReading(const std::wstring& path);
    file::FileHandleWin32& GetHandle() { return mHandle; }

    bool IsEof() override { return false; }
    int GetSize() override { return mHandle.GetFileSize(); }
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int Seek(int offset, int origin) override { return mHandle.Seek(offset, origin); }

private:
    file::FileHandleWin32 mHandle;
};

} // namespace base
