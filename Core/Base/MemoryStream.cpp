/*
 * Keeps a byte stream in one heap array, with the size and the position tracked apart from the
 * capacity. Reads and writes copy at the same position and advance it. Construction and growing
 * writes go through Resize, the one place that replaces the array.
 */
#include "Core/Base/MemoryStream.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace base
{

MemoryStream::MemoryStream(const void* data, unsigned size)
{
    int count = int(std::min<unsigned>(size, INT_MAX));
    Resize(count, false);
    if (count > 0)
    {
        std::memcpy(mData.get(), data, size_t(count));
    }
}

int MemoryStream::Read(void* buffer, int count)
{
    int n = std::min(count, mSize - mPosition);
    if (n <= 0)
    {
        return 0;
    }
    std::memcpy(buffer, mData.get() + mPosition, size_t(n));
    mPosition += n;
    return n;
}

int MemoryStream::Write(const void* buffer, int count)
{
    // Compared by subtraction, because mPosition + count could itself overflow int.
    if (count <= 0 || count > INT_MAX - mPosition)
    {
        return 0;
    }
    if (mSize - mPosition < count)
    {
        Resize(mPosition + count, true);
        if (mSize - mPosition < count)
        {
            return 0; // a derived Resize refused to grow
        }
    }
    std::memcpy(mData.get() + mPosition, buffer, size_t(count));
    mPosition += count;
    return count;
}

int MemoryStream::Seek(int offset, int origin)
{
    mPosition = SeekWithin(mPosition, mSize, offset, origin);
    return mPosition;
}

void MemoryStream::Resize(int size, bool keepContents)
{
    size = std::max(size, 0);
    if (size > mCapacity)
    {
        // Grow by half again at least, so that appending stays linear.
        int grown = mCapacity > INT_MAX / 3 * 2 ? INT_MAX : mCapacity + mCapacity / 2;
        // With capacity 100, a size of 101 allocates 150, while a size of 400 allocates exactly
        // 400.
        int capacity = std::max(size, grown);
        std::unique_ptr<unsigned char[]> data(new unsigned char[size_t(capacity)]);
        if (keepContents && mSize > 0)
        {
            std::memcpy(data.get(), mData.get(), size_t(mSize));
        }
        mData = std::move(data);
        mCapacity = capacity;
    }
    mSize = size;
    // Shrinking keeps the array; lowering the position keeps mSize - mPosition from going
    // negative.
    mPosition = std::min(mPosition, mSize);
}

} // namespace base
