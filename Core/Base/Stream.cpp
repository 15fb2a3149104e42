/*
 * Provides the position arithmetic for seeking and a block-wise copy between two streams, built on
 * their virtual operations alone.
 */
#include "Core/Base/Stream.h"

#include <algorithm>
#include <memory>

namespace base
{

namespace
{
// CopyFrom moves data through one buffer of at most this size.
constexpr int kCopyBlock = 1 << 20;
} // namespace

int Stream::SeekWithin(int position, int size, int offset, int origin)
{
    // Widened so that adding the offset cannot overflow int. At position 4 of 10, offset -6 from
    // kCurrent gives -2, clamped to 0. An origin other than kBegin or kCurrent counts from the
    // size.
    long long base = origin == kBegin ? 0 : origin == kCurrent ? position : size;
    return int(std::clamp(base + offset, 0LL, (long long)size));
}

int Stream::CopyFrom(Stream& source, int count)
{
    if (count == 0)
    {
        return 0;
    }
    int left;
    if (count == -1)
    {
        source.Seek(0, kBegin);
        left = source.GetSize();
    }
    else
    {
        // Seeking by 0 from the current position serves as a way to ask for it.
        int remaining = source.GetSize() - source.Seek(0, kCurrent);
        left = std::min(count, remaining);
    }
    if (left <= 0)
    {
        return 0;
    }
    const int blockSize = std::min(left, kCopyBlock);
    std::unique_ptr<char[]> block(new char[size_t(blockSize)]);
    int copied = 0;
    while (left > 0)
    {
        int got = source.Read(block.get(), std::min(left, blockSize));
        if (got <= 0)
        {
            break; // the source ended early: stop instead of spinning
        }
        int put = Write(block.get(), got);
        // A short write still counts the bytes it moved; a negative result counts as none.
        copied += std::max(put, 0);
        if (put != got)
        {
            break;
        }
        left -= got;
    }
    return copied;
}

} // namespace base
