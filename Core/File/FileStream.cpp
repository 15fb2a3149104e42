/*
 * Adapts a FileHandleWin32 to the Stream interface, turning result codes into byte counts; the
 * caller owns the stream that OpenForReading returns.
 */
#include "Core/File/FileStream.h"

namespace base
{

FileStream* FileStream::OpenForReading(const std::wstring& path)
{
    FileStream* stream = new FileStream();
    if (stream->Open(path, file::FileHandleWin32::kRead, file::FileHandleWin32::kOpenExisting) !=
        PV_OK)
    {
        delete stream;
        return nullptr;
    }
    return stream;
}

int FileStream::Read(void* buffer, int count)
{
    int done = 0;
    // A failed read counts as 0 bytes, even if some were moved before the failure.
    return mHandle.Read(buffer, count, &done) == PV_OK ? done : 0;
}

int FileStream::Write(const void* buffer, int count)
{
    int done = 0;
    return mHandle.Write(buffer, count, &done) == PV_OK ? done : 0;
}

} // namespace base
