#pragma once

#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Texture.h"
#include "Core/Render/VertexFormat.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Core/Render/Headless/DeviceRender.h"
#include "Tests/Helpers/Render/SpriteQuads.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace test
{

// A started renderer over the fake device with the built-in shaders at hand,
// a texture to sample and a drawing context's state record (back buffer,
// alpha blending). Device resources are named in creation order: vs1/ps1 the
// geometry shader, vs2/ps2 textured, vs3/ps3 tint, vb1 the SVertex2D pool,
// vb2 the SVertexGeom pool, ib1 and ib2 the 16- and 32-bit index pools, tex1
// the texture.
class RenderRig
{
public:
    RenderRig()
    {
        EXPECT_EQ(mRender.Start(), PV_OK);
        mRender.GetGeomShader(&mGeom);
        mRender.GetTexturedShader(&mTextured);
        mRender.GetTintShader(&mTint);
        EXPECT_EQ(mRender.CreateTexture(&mTexture), PV_OK);
        EXPECT_EQ(mTexture->CreateDynamic(64, 64), PV_OK);
        mState.mTarget = mRender.GetBackBufferTarget();
        mState.mBlendMode = render::kBlendAlpha;
        mDevice.ClearCalls();
    }

    // One frame as the application runs it; returns the result of Execute.
    PvResultEnum Frame(const std::function<void()>& draws)
    {
        if (!mRender.IsReady())
        {
            return PV_FAIL;
        }
        mGeomAllocation = render::BufferAllocation();
        EXPECT_EQ(mRender.BeginFrame(), PV_OK);
        EXPECT_EQ(mRender.Clear(render::kClearColor, render::Color(0, 0, 0, 1), 1.0f, 0), PV_OK);
        draws();
        EXPECT_EQ(mRender.EndFrame(), PV_OK);
        EXPECT_EQ(mRender.Present(), PV_OK);
        return mRender.Execute();
    }

    PvResultEnum Sprite(float x, render::ShaderTextured* shader = nullptr)
    {
        SpriteQuad quad;
        quad.mShader = shader != nullptr ? shader : mTextured.Get();
        quad.mTexture = mTexture.get();
        quad.mProjection = &mRender.GetBackBufferProjection();
        quad.mX = x;
        return DrawSpriteQuad(mRender, mState, quad);
    }

    // A plain triangle-list draw of one triangle with the geometry shader from
    // the frame's geometry vertices (reserved on first use in the frame).
    PvResultEnum Triangle(int firstVertex)
    {
        if (mGeomAllocation.mBuffer == nullptr)
        {
            void* bits = nullptr;
            auto* cache = mRender.GetVertexCache<render::SVertexGeom>();
            EXPECT_EQ(cache->Allocate(12, &bits, &mGeomAllocation), PV_OK);
        }
        mState.mShaderImpl = mGeom->GetImpl();
        mState.mVertexBuffer = mGeomAllocation.mBuffer->GetVertexImpl();
        EXPECT_EQ(mRender.ApplyRenderState(&mState, true), PV_OK);
        mGeom->SetProjection(&mRender.GetBackBufferProjection());
        return mRender.Draw(render::kPrimitiveTriangleList, mGeomAllocation.mFirst + firstVertex,
                            1);
    }

    // The draw calls of the device log, in order.
    std::vector<std::string> Draws() const
    {
        std::vector<std::string> draws;
        for (const std::string& call : mDevice.GetCalls())
        {
            if (call.compare(0, 4, "Draw") == 0)
            {
                draws.push_back(call);
            }
        }
        return draws;
    }

    // Device calls between the first two draws of the log.
    std::vector<std::string> CallsBetweenFirstTwoDraws() const
    {
        std::vector<std::string> between;
        int draws = 0;
        for (const std::string& call : mDevice.GetCalls())
        {
            if (call.compare(0, 4, "Draw") == 0)
            {
                if (++draws == 2)
                {
                    break;
                }
                continue;
            }
            if (draws == 1)
            {
                between.push_back(call);
            }
        }
        return between;
    }

    std::string NameOf(render::Buffer* buffer) const
    {
        if (auto* vertices = dynamic_cast<render::DeviceVertexBuffer*>(buffer))
        {
            return mDevice.NameOf(vertices->GetGpu());
        }
        return mDevice.NameOf(static_cast<render::DeviceIndexBuffer*>(buffer)->GetGpu());
    }

    std::string TextureName() const
    {
        return mDevice.NameOf(static_cast<render::DeviceTexture*>(mTexture.get())->GetGpu());
    }

    platform::FakeGraphicsDevice mDevice;
    render::DeviceRender mRender{&mDevice};
    resource::ResourceHandle<render::Shader> mGeom;
    resource::ResourceHandle<render::ShaderTextured> mTextured;
    resource::ResourceHandle<render::ShaderTextured> mTint;
    std::unique_ptr<render::Texture> mTexture;
    render::RenderState mState;
    render::BufferAllocation mGeomAllocation;
};

} // namespace test
