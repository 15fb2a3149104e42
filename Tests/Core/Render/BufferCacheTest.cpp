#include "Tests/Core/Render/RenderFixture.h"

using render::BufferAllocation;
using render::SVertex2D;

TEST(BufferCache, ReservationsFillTheFirstBufferThenOverflow)
{
    test::RenderRig r;
    auto* cache = r.mRender.GetVertexCache<SVertex2D>();
    ASSERT_NE(cache, nullptr);
    struct Step
    {
        int count;
        PvResultEnum result;
        int buffer; // 0 the first buffer, n the n-th overflow buffer
        int first;
    };
    const Step steps[] = {
        {40950, PV_OK, 0, 0},
        {10, PV_OK, 0, 40950}, // exactly the room left: the first buffer is full
        {1, PV_OK, 1, 0},
        {10241, PV_FAIL, -1, 0}, // fits nowhere and exceeds the overflow size
        {10239, PV_OK, 1, 1},
        {10240, PV_OK, 2, 0}, // a new overflow buffer
        {0, PV_FAIL, -1, 0},
    };
    ASSERT_EQ(r.mRender.BeginFrame(), PV_OK);
    std::vector<render::BufferBase*> buffers = {cache->GetFirstBuffer()};
    for (const Step& step : steps)
    {
        void* bits = nullptr;
        BufferAllocation allocation;
        ASSERT_EQ(cache->Allocate(step.count, &bits, &allocation), step.result) << step.count;
        if (step.result != PV_OK)
        {
            continue;
        }
        if (step.buffer == int(buffers.size()))
        {
            buffers.push_back(allocation.mBuffer);
        }
        EXPECT_EQ(allocation.mBuffer, buffers[size_t(step.buffer)]) << step.count;
        EXPECT_EQ(allocation.mFirst, step.first) << step.count;
        EXPECT_EQ(allocation.mCount, step.count);
        // Writing the whole reservation stays inside the mapped buffer.
        std::memset(bits, 0xAB, size_t(step.count) * sizeof(SVertex2D));
    }
    EXPECT_EQ(cache->GetOverflowBufferCount(), 2);
    EXPECT_EQ(cache->ReleaseOverflow(), PV_FAIL); // inside a frame
    ASSERT_EQ(r.mRender.EndFrame(), PV_OK);
    EXPECT_FALSE(cache->GetFirstBuffer()->GetImpl()->IsLocked());
    EXPECT_EQ(cache->ReleaseOverflow(), PV_OK);
    EXPECT_EQ(cache->GetOverflowBufferCount(), 0);
}

namespace
{

struct Step
{
    int count;
    int buffer; // 0 the first buffer, n the n-th overflow buffer
    int first;
};

// One frame of reservations from the 16-bit pool, each checked for its
// buffer and first element.
template <size_t N>
void ReserveInOneFrame(test::RenderRig& r, const Step (&steps)[N], int frame = 0)
{
    auto* cache = r.mRender.GetIndexCache16();
    ASSERT_EQ(r.mRender.BeginFrame(), PV_OK);
    std::vector<render::BufferBase*> buffers;
    for (const Step& step : steps)
    {
        void* bits = nullptr;
        BufferAllocation allocation;
        ASSERT_EQ(cache->Allocate(step.count, &bits, &allocation), PV_OK) << step.count;
        if (step.buffer == int(buffers.size()))
        {
            buffers.push_back(allocation.mBuffer);
        }
        EXPECT_EQ(allocation.mBuffer, buffers[size_t(step.buffer)])
            << "frame " << frame << ", " << step.count;
        EXPECT_EQ(allocation.mFirst, step.first) << "frame " << frame << ", " << step.count;
    }
    ASSERT_EQ(r.mRender.EndFrame(), PV_OK);
}

} // namespace

TEST(BufferCache, TakesTheFirstOverflowBufferWithRoom)
{
    test::RenderRig r;
    const Step steps[] = {
        {10240, 0, 0}, // the first buffer, full
        {1000, 1, 0},  // overflow 1: 24 left
        {1000, 2, 0},  // overflow 2: 24 left
        {20, 1, 1000}, // the first with room: 4 left
        {30, 3, 0},    // none has room: overflow 3
        {24, 2, 1000}, // skips overflow 1, which has 4
        {4, 1, 1020},
    };
    ReserveInOneFrame(r, steps);
}

TEST(BufferCache, LaterFramesTakeTheFirstOverflowBufferWithRoomToo)
{
    // The buffers of an earlier frame are reused in order; buffers skipped as
    // too full for one request still serve a smaller one.
    test::RenderRig r;
    const Step steps[] = {
        {10240, 0, 0}, {1024, 1, 0}, {1024, 2, 0},       {1000, 3, 0}, // overflow 3: 24 left
        {30, 4, 0},                                                    // fits none before it
        {20, 3, 1000}, {10, 4, 30},  {1024 - 40, 4, 40}, {4, 3, 1020},
    };
    for (int frame = 0; frame < 2; ++frame)
    {
        ReserveInOneFrame(r, steps, frame);
        EXPECT_EQ(r.mRender.GetIndexCache16()->GetOverflowBufferCount(), 4);
    }
}

TEST(BufferCache, ConsecutiveReservationsAreContiguous)
{
    test::RenderRig r;
    auto* cache = r.mRender.GetIndexCache16();
    ASSERT_EQ(r.mRender.BeginFrame(), PV_OK);
    void* previous = nullptr;
    for (int i = 0; i < 4; ++i)
    {
        void* bits = nullptr;
        BufferAllocation allocation;
        ASSERT_EQ(cache->Allocate(6, &bits, &allocation), PV_OK);
        EXPECT_EQ(allocation.mFirst, i * 6);
        if (previous != nullptr)
        {
            EXPECT_EQ(static_cast<uint8_t*>(bits) - static_cast<uint8_t*>(previous), 12);
        }
        previous = bits;
    }
    ASSERT_EQ(r.mRender.EndFrame(), PV_OK);
    // The next frame maps the buffer again, discarding it, and starts at 0.
    ASSERT_EQ(r.mRender.BeginFrame(), PV_OK);
    void* bits = nullptr;
    BufferAllocation allocation;
    ASSERT_EQ(cache->Allocate(6, &bits, &allocation), PV_OK);
    EXPECT_EQ(allocation.mFirst, 0);
    ASSERT_EQ(r.mRender.EndFrame(), PV_OK);
    const std::string name = r.NameOf(cache->GetFirstBuffer()->GetImpl());
    EXPECT_EQ(r.mDevice.CallsNamed("Lock"),
              (std::vector<std::string>(2, "Lock(" + name + ", 0, 0, discard)")));
}

TEST(BufferCache, ReservesOnlyInsideAFrame)
{
    test::RenderRig r;
    auto* cache = r.mRender.GetVertexCache<render::SVertexGeom>();
    void* bits = nullptr;
    BufferAllocation allocation;
    EXPECT_EQ(cache->Allocate(3, &bits, &allocation), PV_FAIL);
    EXPECT_EQ(cache->EndFrame(), PV_FAIL);
    ASSERT_EQ(r.mRender.BeginFrame(), PV_OK);
    EXPECT_EQ(cache->BeginFrame(), PV_FAIL);
    EXPECT_EQ(cache->Allocate(3, &bits, &allocation), PV_OK);
    ASSERT_EQ(r.mRender.EndFrame(), PV_OK);
    EXPECT_EQ(cache->Allocate(3, &bits, &allocation), PV_FAIL);
}

TEST(BufferCache, AReservationCanComeShortAtTheEndOfABuffer)
{
    test::RenderRig r;
    std::unique_ptr<render::IndexBufferImpl> buffer;
    ASSERT_EQ(r.mRender.CreateIndexBuffer(2, 8, true, &buffer), PV_OK);
    void* pointer = nullptr;
    int reserved = -1;
    EXPECT_EQ(buffer->Reserve(1, &pointer, &reserved), PV_FAIL); // not locked
    ASSERT_EQ(buffer->Lock(), PV_OK);
    EXPECT_EQ(buffer->Lock(), PV_FAIL);
    struct Step
    {
        int count;
        int reserved;
        int used;
        bool null;
    };
    const Step steps[] = {{5, 5, 5, false}, {5, 3, 8, false}, {1, 0, 8, true}};
    for (const Step& step : steps)
    {
        ASSERT_EQ(buffer->Reserve(step.count, &pointer, &reserved), PV_OK);
        EXPECT_EQ(reserved, step.reserved);
        EXPECT_EQ(buffer->GetUsed(), step.used);
        EXPECT_EQ(pointer == nullptr, step.null);
    }
    ASSERT_EQ(buffer->Unlock(), PV_OK);
    EXPECT_EQ(buffer->GetUsed(), 0);
}
