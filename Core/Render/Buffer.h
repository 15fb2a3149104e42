#pragma once

#include "Core/Base/Result.h"
#include "Core/Render/VertexFormat.h"

#include <cstdint>
#include <memory>

namespace render
{

class Render;

// A back-end vertex or index buffer as the dynamic caches use it: a run of
// elements that is locked whole (discarding its contents), filled from the
// front by reservations and unlocked before drawing. Registers with its Render
// for device loss.
class Buffer
{
public:
    Buffer(Render* render, int elementSize);
    virtual ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    // Maps the whole buffer discarding its contents; sets used to 0. Fails
    // when there is no device buffer or it is already locked.
    virtual PvResultEnum Lock() = 0;
    // Unmaps it; sets used to 0.
    virtual PvResultEnum Unlock() = 0;
    // Recreate and free default-pool buffers around a device reset.
    virtual PvResultEnum Restore() = 0;
    virtual PvResultEnum Release() = 0;
    virtual bool CheckLocked() const { return mLocked; }

    // Takes count elements from the free end of the locked buffer: pointer to
    // the first, reserved the number taken (fewer when the buffer fills up,
    // 0 and a null pointer when it is full). Fails when not locked.
    PvResultEnum Reserve(int count, void** pointer, int* reserved)
    {
        if (!mLocked || count < 0)
        {
            return PV_FAIL;
        }
        if (mUsed >= mElementCount)
        {
            *pointer = nullptr;
            *reserved = 0;
            return PV_OK;
        }
        *pointer = mLockPointer + size_t(mUsed) * size_t(mElementSize);
        if (count >= mElementCount - mUsed)
        {
            *reserved = mElementCount - mUsed;
            mUsed = mElementCount;
        }
        else
        {
            *reserved = count;
            mUsed += count;
        }
        return PV_OK;
    }

    Render* GetRender() const { return mRender; }
    int GetElementSize() const { return mElementSize; }
    int GetElementCount() const { return mElementCount; }
    int GetUsed() const { return mUsed; }
    int GetFree() const { return mElementCount - mUsed; }
    bool IsLocked() const { return mLocked; }

protected:
    // For Lock and Unlock of the back end.
    void OnLocked(void* pointer);
    void OnUnlocked();

    Render* mRender;
    int mElementSize;
    int mElementCount = 0;
    bool mLocked = false;
    uint8_t* mLockPointer = nullptr;
    int mUsed = 0;
};

class VertexBufferImpl : public Buffer
{
public:
    VertexBufferImpl(Render* render, const VertexFormat& format);
    int GetFormatId() const { return mFormatId; }
    uint32_t GetDeclarationFlags() const { return mDeclarationFlags; }

protected:
    int mFormatId;
    uint32_t mDeclarationFlags;
};

class IndexBufferImpl : public Buffer
{
public:
    // indexSize is 2 or 4 bytes.
    IndexBufferImpl(Render* render, int indexSize) : Buffer(render, indexSize) {}
    int GetIndexSize() const { return mElementSize; }
};

// Front-end owner of one back-end buffer.
class BufferBase
{
public:
    virtual ~BufferBase() = default;
    virtual Buffer* GetImpl() const = 0;
    virtual VertexBufferImpl* GetVertexImpl() const { return nullptr; }
    virtual IndexBufferImpl* GetIndexImpl() const { return nullptr; }
};

// The back-end buffers, made through the Render's creation slots.
PvResultEnum CreateVertexBufferImpl(Render* render, const VertexFormat& format, int count,
                                    bool dynamic, std::unique_ptr<VertexBufferImpl>* out);
PvResultEnum CreateIndexBufferImpl(Render* render, int indexSize, int count, bool dynamic,
                                   std::unique_ptr<IndexBufferImpl>* out);

template <class V>
class VertexBuffer final : public BufferBase
{
public:
    using Element = V;

    explicit VertexBuffer(std::unique_ptr<VertexBufferImpl> impl) : mImpl(std::move(impl)) {}

    static PvResultEnum Create(Render* render, int count, bool dynamic,
                               std::unique_ptr<VertexBuffer>* out)
    {
        std::unique_ptr<VertexBufferImpl> impl;
        if (PvResultEnum result =
                CreateVertexBufferImpl(render, V::GetFormat(), count, dynamic, &impl);
            result != PV_OK)
        {
            return result;
        }
        *out = std::make_unique<VertexBuffer>(std::move(impl));
        return PV_OK;
    }
    // Counts a pool takes when asked for 0: the format's.
    static int DefaultFirstCount() { return V::GetFormat().mFirstBufferCount; }
    static int DefaultOverflowCount() { return V::GetFormat().mOverflowBufferCount; }

    Buffer* GetImpl() const override { return mImpl.get(); }
    VertexBufferImpl* GetVertexImpl() const override { return mImpl.get(); }

private:
    std::unique_ptr<VertexBufferImpl> mImpl;
};

template <class I>
class IndexBuffer final : public BufferBase
{
public:
    using Element = I;

    explicit IndexBuffer(std::unique_ptr<IndexBufferImpl> impl) : mImpl(std::move(impl)) {}

    static PvResultEnum Create(Render* render, int count, bool dynamic,
                               std::unique_ptr<IndexBuffer>* out)
    {
        std::unique_ptr<IndexBufferImpl> impl;
        if (PvResultEnum result =
                CreateIndexBufferImpl(render, int(sizeof(I)), count, dynamic, &impl);
            result != PV_OK)
        {
            return result;
        }
        *out = std::make_unique<IndexBuffer>(std::move(impl));
        return PV_OK;
    }
    static int DefaultFirstCount() { return 0; }
    static int DefaultOverflowCount() { return 0; }

    Buffer* GetImpl() const override { return mImpl.get(); }
    IndexBufferImpl* GetIndexImpl() const override { return mImpl.get(); }

private:
    std::unique_ptr<IndexBufferImpl> mImpl;
};

// One reservation: the first element index in the buffer, the count and the
// front-end buffer whose back-end buffer the draw binds.
struct BufferAllocation
{
    int mFirst = 0;
    int mCount = 0;
    BufferBase* mBuffer = nullptr;
};

} // namespace render
