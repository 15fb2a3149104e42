#pragma once

#include "Core/Base/Result.h"

namespace base
{

// A byte stream. Whoever opens a stream owns it and deletes it.
class Stream
{
public:
    // Seek origins.
    static constexpr int kBegin = 0;
    static constexpr int kCurrent = 1;
    static constexpr int kEnd = 2;

    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    virtual bool IsEof() = 0;
    virtual int GetSize() = 0;
    virtual ~Stream() = default;
    // Both return the number of bytes moved; fewer than count at the end of
    // the data or on failure, never an error.
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    // Returns the new position.
    virtual int Seek(int offset, int origin) = 0;

    // 4-byte values in the machine's byte order: PV_FAIL when fewer than four
    // bytes moved.
    template <class T>
    PvResultEnum ReadValue(T& value)
    {
        static_assert(sizeof(T) == 4, "ReadValue moves 4-byte values");
        return Read(&value, 4) == 4 ? PV_OK : PV_FAIL;
    }
    template <class T>
    PvResultEnum WriteValue(const T& value)
    {
        static_assert(sizeof(T) == 4, "WriteValue moves 4-byte values");
        return Write(&value, 4) == 4 ? PV_OK : PV_FAIL;
    }

    // Copies count bytes from source's current position, at most what is
    // left there; count -1 copies the whole source from its start. Returns
    // the number of bytes copied, which is short when a read or a write
    // falls short.
    int CopyFrom(Stream& source, int count);

protected:
    // The position that Seek (offset, origin) reaches in a stream of size
    // bytes now at position, clamped to [0, size].
    static int SeekWithin(int position, int size, int offset, int origin);
};

} // namespace base
