#pragma once

#include "Core/Base/MemoryStream.h"

#include <cstdint>
#include <cstring>

namespace render
{

// The byte stream that holds a frame's recorded render commands. It grows by
// half of its size (or to the request plus 1024 bytes) and never shrinks; each
// frame writes it again from position 0. Values are stored in the machine's
// byte order and pointers at their native width: the stream lives only inside
// the running process.
class CommandBuffer : public base::MemoryStream
{
public:
    CommandBuffer() = default;

    // Grows to hold at least size bytes, keeping the contents when keep is
    // set; a smaller size leaves the stream as it is.
    void Resize(int size, bool keep) override;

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
};

} // namespace render
