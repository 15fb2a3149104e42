/*
 * Serves reads from a slice of another stream by keeping its own position, clipping each request
 * to the bytes left and seeking the inner stream before reading.
 */
#include "Core/Base/FrameStream.h"

#include <algorithm>
#include <climits>

namespace base
{

// Offset and size are clamped so that their sum never exceeds INT_MAX, which keeps the start
// computed in Read from overflowing.
FrameStream::FrameStream(Stream* inner, bool ownsInner, int offset, int size)
    : mInner(inner), mOwnsInner(ownsInner), mOffset(std::max(offset, 0)),
      mSize(std::clamp(size, 0, INT_MAX - std::max(offset, 0)))
{
}

FrameStream::~FrameStream()
{
    if (mOwnsInner)
    {
        delete mInner;
    }
}

int FrameStream::Read(void* buffer, int count)
{
    int n = std::min(count, mSize - mPosition);
    if (n <= 0 || mInner == nullptr)
    {
        return 0;
    }
    int start = mOffset + mPosition;
    if (mInner->Seek(start, kBegin) != start)
    {
        return 0;
    }
    int got = std::max(mInner->Read(buffer, n), 0);
    mPosition += got;
    return got;
}

int FrameStream::Seek(int offset, int origin)
{
    mPosition = SeekWithin(mPosition, mSize, offset, origin);
    return mPosition;
}

} // namespace base
