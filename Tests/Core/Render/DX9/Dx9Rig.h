#pragma once

// The Direct3D 9 back end over the fake graphics system: a window whose
// minimised and active states the test sets, the sleeps CheckDevice asks for,
// the log's records, and frames of sprite quads as the drawing context draws
// them.

#include "Core/App/Window.h"
#include "Core/Base/Log.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Shader.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Tests/Helpers/Render/SpriteQuads.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test
{

class StubWindow : public app::Window
{
public:
    StubWindow() : app::Window(nullptr, false, false, true) { mHwnd = 42; }
    // The handle names no system window: nothing to destroy.
    ~StubWindow() override { mHwnd = 0; }
    void SetMinimized(bool minimized) { mMinimized = minimized; }
    void SetActive(bool active) { mActive = active; }
};

class LogRecords : public base::LogOutput
{
public:
    explicit LogRecords(std::vector<std::wstring>* records) : mRecords(records) {}
    void Write(const std::wstring& text) override { mRecords->push_back(text); }

private:
    std::vector<std::wstring>* mRecords;
};

class Dx9Rig
{
public:
    explicit Dx9Rig(const platform::DeviceCapabilities& caps =
                        platform::FakeGraphicsDevice::DefaultCapabilities())
        : mCaps(caps)
    {
        base::MainLog::Instance()->AddHtmlOutput(std::make_unique<LogRecords>(&mRecords));
        mRender = std::make_unique<render::RenderDX9>(
            [this]
            {
                auto system = std::make_unique<platform::FakeGraphicsSystem>();
                system->mCapabilities = mCaps;
                system->mHardwareDeviceResult = mHardwareResult;
                system->mSoftwareDeviceResult = mSoftwareResult;
                mSystem = system.get();
                return system;
            });
        mRender->SetSleepFunction([this](unsigned milliseconds)
                                  { mSleeps.push_back(milliseconds); });
    }
    // Everything that logs goes before the log, which writes into mRecords.
    ~Dx9Rig()
    {
        mTexture.reset();
        mTextured = resource::ResourceHandle<render::ShaderTextured>();
        mRender.reset();
        base::SingletoneBase::DestroyAll();
    }

    static render::RenderInitParam Param(bool windowed, unsigned width = 800, unsigned height = 600)
    {
        render::RenderInitParam param;
        param.mWidth = width;
        param.mHeight = height;
        param.mWindowed = windowed;
        return param;
    }

    // InitRender, then a texture to draw; the device log starts empty.
    PvResultEnum Start(bool windowed = true)
    {
        mWindow.SetActive(true);
        const PvResultEnum result = mRender->InitRender(&mWindow, Param(windowed));
        if (result != PV_OK)
        {
            return result;
        }
        mRender->GetTexturedShader(&mTextured);
        EXPECT_EQ(mRender->CreateTexture(&mTexture), PV_OK);
        EXPECT_EQ(mTexture->CreateRenderTarget(64, 64), PV_OK);
        mState.mTarget = mRender->GetBackBufferTarget();
        mState.mBlendMode = render::kBlendAlpha;
        Device().ClearCalls();
        return PV_OK;
    }

    platform::FakeGraphicsDevice& Device() const { return *mSystem->GetLastDevice(); }

    // One frame as the application runs it: false when the device is not
    // ready, else whether Execute succeeded.
    bool Frame(const std::function<void()>& draws = [] {})
    {
        if (!mRender->IsReady())
        {
            return false;
        }
        EXPECT_EQ(mRender->BeginFrame(), PV_OK);
        EXPECT_EQ(mRender->Clear(render::kClearColor, render::Color(0, 0, 0, 1), 1.0f, 0), PV_OK);
        draws();
        EXPECT_EQ(mRender->EndFrame(), PV_OK);
        EXPECT_EQ(mRender->Present(), PV_OK);
        return mRender->Execute() == PV_OK;
    }

    // The device is lost, then reset on the next tick.
    void LoseAndReset()
    {
        Device().LoseDevice();
        EXPECT_FALSE(Frame());
        Device().MakeResettable();
        EXPECT_FALSE(Frame());
        EXPECT_FALSE(mRender->IsDeviceLost());
    }

    void Sprite(float x = 0.0f)
    {
        SpriteQuad quad;
        quad.mShader = mTextured.Get();
        quad.mTexture = mTexture.get();
        quad.mProjection = &mRender->GetBackBufferProjection();
        quad.mX = x;
        EXPECT_EQ(DrawSpriteQuad(*mRender, mState, quad), PV_OK);
    }

    // Whether a record of the log holds text, in that style ("" plain,
    // "block").
    bool Logged(const std::wstring& text, const std::wstring& style = L"") const
    {
        const std::wstring record = L"<div class=\"" + style + L"\">" + text + L"</div>";
        for (const std::wstring& logged : mRecords)
        {
            if (logged == record)
            {
                return true;
            }
        }
        return false;
    }
    int CountLogged(const std::wstring& text) const
    {
        int count = 0;
        for (const std::wstring& logged : mRecords)
        {
            count += logged.find(text) != std::wstring::npos ? 1 : 0;
        }
        return count;
    }

    platform::DeviceCapabilities mCaps;
    platform::DeviceResult mHardwareResult = platform::DeviceResult::Ok;
    platform::DeviceResult mSoftwareResult = platform::DeviceResult::Ok;
    platform::FakeGraphicsSystem* mSystem = nullptr;
    std::vector<unsigned> mSleeps;
    std::vector<std::wstring> mRecords;
    StubWindow mWindow;
    std::unique_ptr<render::RenderDX9> mRender;
    resource::ResourceHandle<render::ShaderTextured> mTextured;
    std::unique_ptr<render::Texture> mTexture;
    render::RenderState mState;
};

} // namespace test
