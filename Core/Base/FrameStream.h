#pragma once

#include "Core/Base/Stream.h"

namespace base
{

// A read-only window of size bytes that starts at offset in another stream.
// Every read seeks the inner stream first, so several windows may share one
// inner stream.
class FrameStream : public Stream
{
public:
    FrameStream(Stream* inner, bool ownsInner, int offset, int size);
    ~FrameStream() override;

    bool IsEof() override { return mPosition == mSize; }
    int GetSize() override { return mSize; }
    // Returns what the inner stream delivered, which is short when the inner
    // stream ends before the window does.
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override { return 0; }
    int Seek(int offset, int origin) override;
    virtual void Resize(int size, bool keepContents) {}

private:
    Stream* mInner;
    bool mOwnsInner;
    int mOffset;
    int mPosition = 0;
    int mSize;
};

} // namespace base
