#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

namespace render
{

// The byte stream that holds a frame's recorded render commands. It grows by
// half of its size (or to the request plus 1024 bytes) and never shrinks; each
// frame writes it again from position 0. Values are stored in the machine's
// byte order and pointers at their native width: the stream lives only inside
// the running process.
class CommandBuffer
{
public:
    CommandBuffer() = default;
    CommandBuffer(const CommandBuffer&) = delete;
    CommandBuffer& operator=(const CommandBuffer&) = delete;

    // Bytes moved; a read stops at the end of the stream.
    int Read(void* buffer, int count);
    int Write(const void* buffer, int count);
    // origin 0: from the start, 1: from the current position, 2: from the end;
    // the position stays within the stream. Returns the new position.
    int Seek(int offset, int origin);
    // Grows to hold at least size bytes, keeping the contents when keep is set.
    void Resize(int size, bool keep);

    int GetPosition() const { return mPosition; }
    int GetSize() const { return mSize; }
    bool IsEof() const { return mPosition == mSize; }

    // One value of 1, 4, 8 or 16 bytes; false when fewer bytes moved.
    template <class T>
    bool WriteValue(const T& value)
    {
        if (mSize - mPosition < int(sizeof(T)))
        {
            return Write(&value, int(sizeof(T))) == int(sizeof(T));
        }
        std::memcpy(mData.get() + mPosition, &value, sizeof(T));
        mPosition += int(sizeof(T));
        return true;
    }
    template <class T>
    bool ReadValue(T* value)
    {
        if (mSize - mPosition < int(sizeof(T)))
        {
            mPosition = mSize;
            return false;
        }
        std::memcpy(value, mData.get() + mPosition, sizeof(T));
        mPosition += int(sizeof(T));
        return true;
    }
    bool WritePointer(const void* pointer) { return WriteValue(pointer); }
    template <class T>
    bool ReadPointer(T** pointer)
    {
        const void* raw = nullptr;
        if (!ReadValue(&raw))
        {
            return false;
        }
        *pointer = static_cast<T*>(const_cast<void*>(raw));
        return true;
    }

private:
    std::unique_ptr<uint8_t[]> mData;
    int mPosition = 0;
    int mSize = 0;
};

} // namespace render
