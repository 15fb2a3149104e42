#pragma once

#include "Core/Base/Result.h"
#include "Core/Render/Buffer.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace render
{

class Render;

// A per-frame pool of dynamic buffers. Between BeginFrame and EndFrame draws
// reserve runs of elements; reservations from one buffer are contiguous, so
// the renderer can merge the draws that use them.
class BufferDoubleCacheBase
{
public:
    virtual ~BufferDoubleCacheBase() = default;

    // 1 when already begun.
    virtual PvResultEnum BeginFrame();
    // Unlocks every locked buffer (1 if an unlock failed); 1 when not begun.
    virtual PvResultEnum EndFrame();
    // Outside a frame, frees the overflow buffers (1 inside a frame).
    virtual PvResultEnum ReleaseOverflow() = 0;

    bool IsBegun() const { return mBegun; }

protected:
    virtual PvResultEnum UnlockBuffers() = 0;

    bool mBegun = false;
};

// The pool of one buffer type B (VertexBuffer<V> or IndexBuffer<I>): a first
// buffer, and overflow buffers of a smaller size added when a reservation
// fits no existing buffer. The overflow size is also the largest reservation
// that can spill over. Buffers are kept until the pool goes.
//
// Each slot holds a single buffer: the dynamic buffers are locked with discard
// every frame, so a second buffer per slot to alternate with would never be
// drawn from.
template <class B>
class BufferDoubleCache : public BufferDoubleCacheBase
{
public:
    explicit BufferDoubleCache(Render* render) : mRender(render) {}
    ~BufferDoubleCache() override
    {
        mBegun = false;
        ReleaseOverflow();
    }

    // A zero count takes the vertex format's; the first buffer is created now.
    PvResultEnum Init(int firstCount, int overflowCount)
    {
        if (firstCount == 0)
        {
            firstCount = B::DefaultFirstCount();
        }
        if (overflowCount == 0)
        {
            overflowCount = B::DefaultOverflowCount();
        }
        if (firstCount <= 0 || overflowCount < 0)
        {
            return PV_FAIL;
        }
        if (PvResultEnum result = B::Create(mRender, firstCount, true, &mFirst); result != PV_OK)
        {
            return result;
        }
        mOverflowCount = overflowCount;
        return PV_OK;
    }

    // Reserves count elements: 1 outside a frame, when nothing can hold them
    // and count exceeds the overflow size, or when fewer were reserved.
    PvResultEnum Allocate(int count, void** write, BufferAllocation* out)
    {
        if (!mBegun || count <= 0 || !mFirst)
        {
            return PV_FAIL;
        }
        B* chosen = nullptr;
        // The buffer of the last reservation, while it has room: every buffer
        // before it had too little for that reservation and only fills up,
        // so for one at least as large it is the first buffer with room.
        if (mLast != nullptr && count >= mLastCount && mLastImpl->GetFree() >= count)
        {
            chosen = mLast;
        }
        else if (mFirst->GetImpl()->GetFree() >= count)
        {
            chosen = mFirst.get();
        }
        if (chosen == nullptr)
        {
            chosen = FindOverflowWithRoom(count);
        }
        if (chosen == nullptr)
        {
            if (count > mOverflowCount)
            {
                return PV_FAIL;
            }
            std::unique_ptr<B> created;
            if (PvResultEnum result = B::Create(mRender, mOverflowCount, true, &created);
                result != PV_OK)
            {
                return result;
            }
            chosen = created.get();
            mOverflow.push_back(std::move(created));
        }
        Buffer* buffer = chosen->GetImpl();
        if (!buffer->IsLocked())
        {
            if (PvResultEnum result = buffer->Lock(); result != PV_OK)
            {
                return result;
            }
        }
        const int first = buffer->GetUsed();
        int reserved = 0;
        if (PvResultEnum result = buffer->Reserve(count, write, &reserved); result != PV_OK)
        {
            return result;
        }
        out->mFirst = first;
        out->mCount = count;
        out->mBuffer = chosen;
        mLast = chosen;
        mLastImpl = buffer;
        mLastCount = count;
        return reserved < count ? PV_FAIL : PV_OK;
    }

    PvResultEnum ReleaseOverflow() override
    {
        if (mBegun)
        {
            return PV_FAIL;
        }
        mOverflow.clear();
        ForgetFill();
        return PV_OK;
    }

    B* GetFirstBuffer() const { return mFirst.get(); }
    int GetOverflowBufferCount() const { return int(mOverflow.size()); }
    int GetOverflowCount() const { return mOverflowCount; }

protected:
    PvResultEnum UnlockBuffers() override
    {
        PvResultEnum result = PV_OK;
        auto unlock = [&result](B* holder)
        {
            if (holder != nullptr && holder->GetImpl()->IsLocked() &&
                holder->GetImpl()->Unlock() != PV_OK)
            {
                result = PV_FAIL;
            }
        };
        unlock(mFirst.get());
        for (auto& overflow : mOverflow)
        {
            unlock(overflow.get());
        }
        ForgetFill();
        return result;
    }

private:
    // The first overflow buffer with room for count, in order, or null.
    // Buffers only fill up during a frame, so the run of buffers that once
    // had too little room for a request is skipped by every larger one.
    // Every scan that reaches the end of the run extends it by the buffers it
    // found too small, so that a frame of many equal requests does not walk
    // the full buffers again for each one.
    B* FindOverflowWithRoom(int count)
    {
        const size_t start = count > mSkippedRoom ? mSkipped : 0;
        size_t end = start;
        int scannedRoom = 0;
        B* found = nullptr;
        for (; end < mOverflow.size(); ++end)
        {
            const int room = mOverflow[end]->GetImpl()->GetFree();
            if (room >= count)
            {
                found = mOverflow[end].get();
                break;
            }
            scannedRoom = std::max(scannedRoom, room);
        }
        if (end >= mSkipped)
        {
            // [0, end) is now known too small for count: from a scan of all of
            // it, or from the run and the scan that continued it.
            mSkippedRoom = start == 0 ? scannedRoom : std::max(mSkippedRoom, scannedRoom);
            mSkipped = end;
        }
        return found;
    }

    // What is known of the buffers' fill holds for one frame.
    void ForgetFill()
    {
        mSkipped = 0;
        mSkippedRoom = 0;
        mLast = nullptr;
        mLastImpl = nullptr;
        mLastCount = 0;
    }

    Render* mRender;
    std::unique_ptr<B> mFirst;
    int mOverflowCount = 0;
    std::vector<std::unique_ptr<B>> mOverflow;
    // Overflow buffers [0, mSkipped) have at most mSkippedRoom elements free.
    size_t mSkipped = 0;
    int mSkippedRoom = 0;
    // The buffer of the last reservation in this frame and its size.
    B* mLast = nullptr;
    Buffer* mLastImpl = nullptr;
    int mLastCount = 0;
};

using IndexCache16 = BufferDoubleCache<IndexBuffer<uint16_t>>;
using IndexCache32 = BufferDoubleCache<IndexBuffer<uint32_t>>;
template <class V>
using VertexCache = BufferDoubleCache<VertexBuffer<V>>;

// Builds the vertex cache of one format; one per registered format, by id.
class BufferDoubleCacheCreator
{
public:
    virtual ~BufferDoubleCacheCreator() = default;
    virtual PvResultEnum Create(Render* render, int firstCount, int overflowCount,
                                std::unique_ptr<BufferDoubleCacheBase>* out) = 0;
};

// Defined with Render, which makes the cache.
template <class V>
class BufferDoubleCacheCreatorConcrete : public BufferDoubleCacheCreator
{
public:
    PvResultEnum Create(Render* render, int firstCount, int overflowCount,
                        std::unique_ptr<BufferDoubleCacheBase>* out) override;
};

} // namespace render
