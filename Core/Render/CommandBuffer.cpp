/*
 * Growth policy of the command stream, capped at INT_MAX.
 */
#include "Core/Render/CommandBuffer.h"

#include <algorithm>
#include <climits>

namespace render
{

void CommandBuffer::Resize(int size, bool keep)
{
    if (size <= mSize)
    {
        return;
    }
    const int64_t grown = int64_t(mSize) + mSize / 2; // trunc(1.5 x size)
    // From 4096 bytes, 5000 grows to 6144 and 8000 to 9024.
    const int64_t wanted = size < grown ? grown : int64_t(size) + 1024;
    MemoryStream::Resize(int(std::min<int64_t>(wanted, INT_MAX)), keep);
}

} // namespace render
