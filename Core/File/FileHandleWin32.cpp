/*
 * Wraps one platform file handle in calls that use int sizes and PvResultEnum results. A
 * successful Open sets the handle and path that the other methods work on, and Close resets both,
 * so the object can be opened again. Sizes and positions are 64-bit below this layer and are
 * clamped on the way out.
 */
#include "Core/File/FileHandleWin32.h"

#include "Core/Base/StringUtils.h"
#include "Core/File/Path.h"

#include <algorithm>
#include <climits>

namespace file
{

namespace
{

platform::FileAccess ToAccess(int access)
{
    switch (access)
    {
    case FileHandleWin32::kRead:
        return platform::FileAccess::Read;
    case FileHandleWin32::kWrite:
        return platform::FileAccess::Write;
    case FileHandleWin32::kReadWrite:
        return platform::FileAccess::ReadWrite;
    default:
        return platform::FileAccess::None;
    }
}

int ClampToInt(int64_t value)
{
    // A size of 3221225472 bytes is reported as 2147483647; a plain cast would turn it negative.
    return int(std::clamp<int64_t>(value, 0, INT_MAX));
}

} // namespace

FileHandleWin32::~FileHandleWin32()
{
    if (IsOpen())
    {
        Close();
    }
}

PvResultEnum FileHandleWin32::Open(const std::wstring& path, int access, int creation)
{
    // The earlier file is closed before creation is checked, so a refused value also leaves
    // nothing open.
    if (IsOpen())
    {
        Close();
    }
    platform::FileCreation mode;
    switch (creation)
    {
    case kCreateAlways:
        mode = platform::FileCreation::CreateAlways;
        break;
    case kCreateNew:
        mode = platform::FileCreation::CreateNew;
        break;
    case kOpenExisting:
        mode = platform::FileCreation::OpenExisting;
        break;
    default:
        return PV_FAIL;
    }
    std::string narrow = base::ToNarrowString(ToForwardSlashes(path), base::StringEncoding::Utf8);
    mHandle = platform::OpenFile(narrow, ToAccess(access), mode);
    if (!IsOpen())
    {
        return PV_FAIL;
    }
    // Keeps the caller's spelling, not the converted UTF-8 path, and is set only after a
    // successful open.
    mPath = path;
    return PV_OK;
}

PvResultEnum FileHandleWin32::Close()
{
    if (!IsOpen())
    {
        return PV_FAIL;
    }
    bool closed = platform::CloseFile(mHandle);
    // The handle is given up even when closing reports failure, so the destructor does not close
    // it a second time.
    mHandle = platform::kNoFile;
    mPath.clear();
    return closed ? PV_OK : PV_FAIL;
}

PvResultEnum FileHandleWin32::Read(void* buffer, int count, int* done)
{
    size_t moved = 0;
    // The sign is tested before the cast, since a negative count would become a huge size_t. When
    // a test fails the platform is not called and done receives 0.
    bool ok = IsOpen() && count >= 0 && platform::ReadFile(mHandle, buffer, size_t(count), moved);
    if (done != nullptr)
    {
        *done = int(moved);
    }
    return ok ? PV_OK : PV_FAIL;
}

PvResultEnum FileHandleWin32::Write(const void* buffer, int count, int* done)
{
    size_t moved = 0;
    bool ok = IsOpen() && count >= 0 && platform::WriteFile(mHandle, buffer, size_t(count), moved);
    if (done != nullptr)
    {
        *done = int(moved);
    }
    return ok ? PV_OK : PV_FAIL;
}

int FileHandleWin32::Seek(int offset, int origin)
{
    if (!IsOpen())
    {
        return 0;
    }
    const platform::SeekOrigin origins[] = {
        platform::SeekOrigin::Begin, platform::SeekOrigin::Current, platform::SeekOrigin::End};
    int64_t position = 0;
    bool known = origin >= 0 && origin <= 2;
    // An unknown origin skips the seek altogether. The fallback then moves by 0 from the current
    // position, which changes nothing but reports where the file stands.
    if (!known || !platform::SeekFile(mHandle, offset, origins[known ? origin : 0], position))
    {
        position = 0;
        platform::SeekFile(mHandle, 0, platform::SeekOrigin::Current, position);
    }
    return ClampToInt(position);
}

int FileHandleWin32::GetFileSize()
{
    int64_t size = 0;
    // A failed size query gives 0 too, the same as an empty file.
    if (!IsOpen() || !platform::GetFileSize(mHandle, size))
    {
        return 0;
    }
    return ClampToInt(size);
}

PvResultEnum FileHandleWin32::Flush()
{
    return IsOpen() && platform::FlushFile(mHandle) ? PV_OK : PV_FAIL;
}

} // namespace file
