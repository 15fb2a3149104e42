#include "Core/Render/CommandBuffer.h"

#include <algorithm>

namespace render
{

int CommandBuffer::Read(void* buffer, int count)
{
    const int available = std::clamp(count, 0, mSize - mPosition);
    if (available > 0)
    {
        std::memcpy(buffer, mData.get() + mPosition, size_t(available));
        mPosition += available;
    }
    return available;
}

int CommandBuffer::Write(const void* buffer, int count)
{
    if (count <= 0)
    {
        return 0;
    }
    if (mSize - mPosition < count)
    {
        Resize(mPosition + count, true);
    }
    std::memcpy(mData.get() + mPosition, buffer, size_t(count));
    mPosition += count;
    return count;
}

int CommandBuffer::Seek(int offset, int origin)
{
    const int base = origin == 0 ? 0 : origin == 1 ? mPosition : mSize;
    mPosition = int(std::clamp<int64_t>(int64_t(base) + offset, 0, mSize));
    return mPosition;
}

void CommandBuffer::Resize(int size, bool keep)
{
    if (size <= mSize)
    {
        return;
    }
    const int grown = int(1.5 * double(mSize));
    const int newSize = size < grown ? grown : size + 1024;
    auto data = std::make_unique<uint8_t[]>(size_t(newSize));
    if (keep && mData)
    {
        std::memcpy(data.get(), mData.get(), size_t(mSize));
    }
    mData = std::move(data);
    mSize = newSize;
}

} // namespace render
