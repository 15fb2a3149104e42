#pragma once

#include "Core/Base/Stream.h"

#include <memory>

namespace base
{

// A stream over a heap buffer. The buffer's capacity is kept apart from the
// stream's size, so that a run of small writes reallocates only now and then.
class MemoryStream : public Stream
{
public:
    MemoryStream() = default;
    // A copy of the bytes, positioned at the start.
    MemoryStream(const void* data, unsigned size);

    bool IsEof() override { return mPosition == mSize; }
    int GetSize() override { return mSize; }
    int Read(void* buffer, int count) override;
    // Writes at the position and grows the stream when it passes the end.
    int Write(const void* buffer, int count) override;
    // Positions are clamped to [0, size]; the end origin counts from the size.
    int Seek(int offset, int origin) override;
    // Sets the size. With keep, the first min(old size, new size) bytes stay;
    // otherwise the contents are undefined. A position beyond the new size is
    // lowered to it.
    virtual void Resize(int size, bool keepContents);

    const unsigned char* GetData() const { return mData.get(); }
    unsigned char* GetData() { return mData.get(); }
    int GetPosition() const { return mPosition; }
    int GetCapacity() const { return mCapacity; }

protected:
    std::unique_ptr<unsigned char[]> mData;
    int mPosition = 0;
    int mSize = 0;
    int mCapacity = 0;
};

} // namespace base
