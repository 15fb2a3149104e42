/*
 * Runs drawing code against a fake device and hands back what it produced, as logged calls and as
 * raw vertex and index data. Frame empties the log, opens a context inside the rig's frame and
 * passes it to the test's callback; afterwards DrawCalls reads the log and the typed readers copy
 * items from the start of each pool's first buffer. A test therefore draws first and reads second,
 * and the readers do not see data that went into later buffers.
 */
#pragma once

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/VertexFormat.h"
#include "Tests/Core/Render/RenderFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test
{

using Calls = std::vector<std::string>;

// Frames drawn through a drawing context over the fake device, with a 64 x 32
// image to draw and readers for what the frame left in the pools' first
// buffers.
class GraphicsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::unique_ptr<render::Texture> texture;
        ASSERT_EQ(mRig.mRender.CreateTexture(&texture), PV_OK);
        ASSERT_EQ(texture->CreateDynamic(64, 32), PV_OK);
        mImage = std::make_unique<render::Image>(std::move(texture));
        // Creating the texture may have logged calls, which are dropped so that a test starts with
        // an empty log.
        mRig.mDevice.ClearCalls();
    }

    // One frame with a context on the back buffer; the device log holds only
    // this frame afterwards.
    void Frame(const std::function<void(render::Graphics&)>& draws)
    {
        mRig.mDevice.ClearCalls();
        EXPECT_EQ(mRig.Frame(
                      [&]
                      {
                          // The context lives inside the callback, so its destructor runs before
                          // the rig's frame ends.
                          render::Graphics graphics(&mRig.mRender);
                          draws(graphics);
                      }),
                  PV_OK);
    }

    Calls DrawCalls() const { return mRig.Draws(); }

    // Copies count items from the start of a buffer's bytes. The buffer must be a device vertex or
    // index buffer: whatever is not the first is cast to the second unchecked. T must be plain
    // data laid out as in the buffer, and count items must fit in it.
    template <class T>
    static std::vector<T> Read(render::Buffer* buffer, size_t count)
    {
        const std::vector<uint8_t>* bytes = nullptr;
        if (auto* vertices = dynamic_cast<render::DeviceVertexBuffer*>(buffer))
        {
            bytes = &static_cast<platform::FakeVertexBuffer*>(vertices->GetGpu())
                         ->GetBuffer()
                         .GetBytes();
        }
        else
        {
            bytes = &static_cast<platform::FakeIndexBuffer*>(
                         static_cast<render::DeviceIndexBuffer*>(buffer)->GetGpu())
                         ->GetBuffer()
                         .GetBytes();
        }
        std::vector<T> items(count);
        if (count > 0)
        {
            std::memcpy(items.data(), bytes->data(), count * sizeof(T));
        }
        return items;
    }
    std::vector<render::SVertex2D> Vertices2D(size_t count)
    {
        return Read<render::SVertex2D>(
            mRig.mRender.GetVertexCache<render::SVertex2D>()->GetFirstBuffer()->GetImpl(), count);
    }
    std::vector<render::SVertexGeom> VerticesGeom(size_t count)
    {
        return Read<render::SVertexGeom>(
            mRig.mRender.GetVertexCache<render::SVertexGeom>()->GetFirstBuffer()->GetImpl(), count);
    }
    std::vector<uint32_t> Indices32(size_t count)
    {
        return Read<uint32_t>(mRig.mRender.GetIndexCache32()->GetFirstBuffer()->GetImpl(), count);
    }

    // Checks one corner, where z is 0 and w is 1 for flat drawing. A failure is reported at these
    // lines, so callers in loops add a trace.
    static void ExpectCorner(const render::SVertex2D& v, float x, float y, float u, float tv)
    {
        EXPECT_FLOAT_EQ(v.x, x);
        EXPECT_FLOAT_EQ(v.y, y);
        EXPECT_FLOAT_EQ(v.z, 0.0f);
        EXPECT_FLOAT_EQ(v.w, 1.0f);
        EXPECT_FLOAT_EQ(v.u, u);
        EXPECT_FLOAT_EQ(v.v, tv);
    }

    // Declared before mImage, so the image and its texture are destroyed while the renderer still
    // exists.
    RenderRig mRig;
    std::unique_ptr<render::Image> mImage;
};

} // namespace test
