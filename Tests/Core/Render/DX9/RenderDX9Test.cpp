/*
 * Drives the DirectX 9 renderer over a fake device that records each call as text, and checks
 * start-up, loss, reset, mode switches, state setting and shader errors. A test builds its own
 * Dx9Rig, arranges a window state or a device result, runs frames, and compares the recorded
 * calls, the log records and the requested sleeps. The call list grows until ClearCalls, so tests
 * clear it just before the step they count. Frame() answers true when a frame was drawn and
 * presented, and false when the tick was skipped, spent on a reset, or failed to present.
 */
#include "Core/App/Application.h"
#include "Tests/Core/Render/DX9/Dx9Rig.h"

#include <algorithm>
#include <array>

// The window code asks for the application; these tests never start one.
app::Application* app::CreateApplication()
{
    return new app::Application(true, false);
}

namespace
{

using platform::DeviceResult;
using test::Dx9Rig;

// Matches the whole recorded string, so the arguments must agree as well as the call's name.
bool Contains(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

int CountReleases(const std::vector<std::string>& calls)
{
    // rfind from position 0 can only match at the start of the string, which makes it a prefix
    // test: whatever object is named after "Release(", the call counts.
    return int(std::count_if(calls.begin(), calls.end(),
                             [](const std::string& call)
                             { return call.rfind("Release(", 0) == 0; }));
}

// The caches' buffers are all dynamic.
int CountBuffers(const render::Render& render, int elementSize)
{
    const auto& buffers = render.GetBuffers();
    // elementSize works as a selector rather than a size: 0 counts the buffers that are not index
    // buffers, and any other value counts the index buffers.
    return int(std::count_if(buffers.begin(), buffers.end(),
                             [&](const render::Buffer* buffer)
                             {
                                 // The pointer form of dynamic_cast gives null for a buffer of
                                 // another type, so the result alone tells the two kinds apart.
                                 const bool index = dynamic_cast<const render::IndexBufferImpl*>(
                                                        buffer) != nullptr;
                                 return elementSize == 0 ? !index : index;
                             }));
}

TEST(RenderDX9, InitRenderRefusesADeviceWithoutLargeIndicesOrScissorTest)
{
    struct Case
    {
        unsigned mMaxVertexIndex;
        bool mScissor;
        PvResultEnum mExpected;
    };
    // 0x10000 is the first vertex index that does not fit in 16 bits. The last two rows differ
    // only in the scissor flag, so the third can fail for no other reason than the missing scissor
    // test.
    const Case cases[] = {
        {0xFFFE, true, PV_FAIL},
        // Accepted, but without 32-bit indices the index pool cannot be made.
        {0xFFFF, true, PV_FAIL},
        {0x10000, false, PV_FAIL},
        {0x10000, true, PV_OK},
    };
    for (const Case& c : cases)
    {
        platform::DeviceCapabilities caps = platform::FakeGraphicsDevice::DefaultCapabilities();
        caps.mMaxVertexIndex = c.mMaxVertexIndex;
        caps.mScissorTest = c.mScissor;
        Dx9Rig rig(caps);
        EXPECT_EQ(rig.mRender->InitRender(&rig.mWindow, Dx9Rig::Param(true)), c.mExpected)
            << c.mMaxVertexIndex << " " << c.mScissor;
        // The texture limits are expected in the refused rows too, so InitRender has to log them
        // before it gives up.
        EXPECT_TRUE(rig.Logged(L"Max texture Width: 4096\n"));
        EXPECT_TRUE(rig.Logged(L"Max texture Height: 4096\n"));
    }
}

TEST(RenderDX9, InitRenderPresentsABlackFrameAndSetsTheDeviceDefaults)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.mRender->InitRender(&rig.mWindow, Dx9Rig::Param(true)), PV_OK);
    EXPECT_EQ(rig.mSystem->GetCalls(),
              (std::vector<std::string>{
                  "GetDisplayMode()", "CreateDevice(Hardware, 800x600 windowed, multithreaded)"}));
    const std::vector<std::string>& calls = rig.Device().GetCalls();
    // The order is part of the check: the black frame is presented before any sampler or render
    // state is set, and the shaders are compiled last. Only this beginning of the call list is
    // fixed; calls that follow it may change freely.
    const std::vector<std::string> expected = {
        "GetCapabilities()",
        "GetBackBuffer()",
        "SetViewport(0, 0, 800, 600, 0, 1)",
        "Clear(3, 0xff000000, 1, 0)",
        "Present()",
        "SetSamplerState(0, MinFilter, Anisotropic)",
        "SetSamplerState(0, MagFilter, Anisotropic)",
        "SetSamplerState(0, MipFilter, Linear)",
        "SetSamplerState(0, AddressU, Clamp)",
        "SetSamplerState(0, AddressV, Clamp)",
        "SetRenderState(VertexColor, 0)",
        "SetRenderState(AmbientMaterialSource, Color1)",
        "SetRenderState(SpecularMaterialSource, Color2)",
        "SetRenderState(CullMode, CounterClockwise)",
        "SetRenderState(SeparateAlphaBlendEnable, 1)",
        "SetRenderState(SourceBlendAlpha, One)",
        "SetRenderState(DestinationBlendAlpha, One)",
        "SetRenderState(ZEnable, 0)",
        "CompileShader(vs, vertex_shader, vs_1_1)",
        "CreateVertexShader(vs1)",
        "CompileShader(ps, pixel_shader, ps_2_0)",
        "CreatePixelShader(ps1)",
    };
    // This has to be an ASSERT: with fewer calls than expected, begin() + expected.size() below
    // would point past the end of the list.
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + expected.size()), expected);

    const platform::PresentParameters& parameters = rig.Device().GetPresentParameters();
    EXPECT_EQ(parameters.mBackBufferFormat, platform::DisplayFormat::X8R8G8B8);
    EXPECT_EQ(parameters.mSwapEffect, platform::SwapEffect::Discard);
    // Immediate means that Present does not wait for the vertical blank, so the device itself does
    // not hold the frame rate down.
    EXPECT_EQ(parameters.mPresentInterval, platform::PresentInterval::Immediate);
    EXPECT_TRUE(parameters.mAutoDepthStencil);
    EXPECT_EQ(parameters.mBackBufferCount, 1u);
    EXPECT_TRUE(rig.mRender->GetCaps().mDxt5);
    EXPECT_TRUE(rig.mRender->GetCaps().mPixelShader20);
}

TEST(RenderDX9, WithoutAnisotropicFilteringTheSamplerFiltersLinearly)
{
    platform::DeviceCapabilities caps = platform::FakeGraphicsDevice::DefaultCapabilities();
    caps.mAnisotropicMinFilter = false;
    caps.mAnisotropicMagFilter = false;
    Dx9Rig rig(caps);
    ASSERT_EQ(rig.mRender->InitRender(&rig.mWindow, Dx9Rig::Param(true)), PV_OK);
    // Only the min and mag filters depend on these two capabilities; the default mip filter is
    // linear already.
    EXPECT_TRUE(Contains(rig.Device().GetCalls(), "SetSamplerState(0, MinFilter, Linear)"));
    EXPECT_TRUE(Contains(rig.Device().GetCalls(), "SetSamplerState(0, MagFilter, Linear)"));
}

TEST(RenderDX9, DeviceCreationFallsBackToSoftwareVertexProcessing)
{
    {
        Dx9Rig rig;
        rig.mHardwareResult = DeviceResult::InvalidCall;
        EXPECT_EQ(rig.mRender->InitRender(&rig.mWindow, Dx9Rig::Param(false)), PV_OK);
        // The hardware attempt failed, so the last system call must be the second attempt, with
        // the same size and mode but software vertex processing.
        EXPECT_EQ(rig.mSystem->GetCalls().back(),
                  "CreateDevice(Software, 800x600 fullscreen, multithreaded)");
        const platform::PresentParameters& parameters = rig.Device().GetPresentParameters();
        EXPECT_EQ(parameters.mBackBufferFormat, platform::DisplayFormat::X8R8G8B8);
        // Full screen uses the Flip swap effect, whereas the windowed device in the test above
        // uses Discard.
        EXPECT_EQ(parameters.mSwapEffect, platform::SwapEffect::Flip);
    }
    // With both kinds of vertex processing refused there is nothing left to try, and InitRender
    // reports the failure.
    Dx9Rig rig;
    rig.mHardwareResult = DeviceResult::InvalidCall;
    rig.mSoftwareResult = DeviceResult::OutOfVideoMemory;
    EXPECT_EQ(rig.mRender->InitRender(&rig.mWindow, Dx9Rig::Param(true)), PV_FAIL);
}

TEST(RenderDX9, ALostDeviceReleasesOnceAndThenSleepsEveryTick)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    // A drawn frame first makes sure that the loss meets a renderer already in use, with buffers
    // filled and states applied.
    ASSERT_TRUE(rig.Frame([&] { rig.Sprite(); }));
    rig.Device().ClearCalls();
    rig.Device().LoseDevice();

    EXPECT_FALSE(rig.Frame());
    EXPECT_TRUE(rig.Logged(L"RenderDX9::LostDevice()\n"));
    // The caches' dynamic buffers, the render target and the back buffer.
    const int buffers = int(rig.mRender->GetBuffers().size());
    EXPECT_GE(buffers, 4);
    // One release for each buffer plus two for the render target and the back buffer surface: 4
    // buffers would give 6 releases. One more would mean a double release, one fewer an object
    // that blocks the reset, because Direct3D 9 refuses to reset while default-pool objects are
    // alive.
    EXPECT_EQ(CountReleases(rig.Device().GetCalls()), buffers + 2);
    EXPECT_EQ(rig.Device().GetLiveDefaultPoolCount(), 0);
    EXPECT_EQ(rig.Device().GetLiveSurfaceCount(), 0);
    EXPECT_EQ(rig.mSleeps, std::vector<unsigned>{100});

    // Later ticks on a device that is still lost must neither release nor log again, but each adds
    // its own sleep: one from the first tick and two from here make the three entries below.
    rig.Device().ClearCalls();
    EXPECT_FALSE(rig.Frame());
    EXPECT_FALSE(rig.Frame());
    EXPECT_EQ(CountReleases(rig.Device().GetCalls()), 0);
    EXPECT_EQ(rig.CountLogged(L"RenderDX9::LostDevice()"), 1);
    EXPECT_EQ(rig.mSleeps, (std::vector<unsigned>{100, 100, 100}));
    EXPECT_TRUE(rig.mRender->IsDeviceLost());
}

TEST(RenderDX9, AMinimisedWindowedWindowSkipsFramesWithoutSleepingOrReleasing)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    rig.mWindow.SetMinimized(true);
    EXPECT_FALSE(rig.Frame());
    EXPECT_FALSE(rig.Frame());
    EXPECT_TRUE(rig.mSleeps.empty());
    // Nothing was cleared here, so this also relies on Start leaving an empty call list behind.
    EXPECT_TRUE(rig.Device().GetCalls().empty());
    EXPECT_FALSE(rig.mRender->IsDeviceLost());

    rig.mWindow.SetMinimized(false);
    EXPECT_TRUE(rig.Frame([&] { rig.Sprite(); }));
}

// A device that answers well after the voluntary loss of an inactive full
// screen window is reset before it draws again.
TEST(RenderDX9, AnInactiveFullScreenWindowReleasesOnceAndIsResetWhenActiveAgain)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(false), PV_OK);
    rig.mWindow.SetActive(false);
    EXPECT_FALSE(rig.Frame());
    EXPECT_FALSE(rig.Frame());
    EXPECT_EQ(rig.CountLogged(L"RenderDX9::LostDevice()"), 1);
    // Two skipped ticks give a single sleep, unlike a device that reports the loss itself, where
    // each tick sleeps.
    EXPECT_EQ(rig.mSleeps, std::vector<unsigned>{100});
    EXPECT_EQ(rig.Device().GetLiveDefaultPoolCount(), 0);

    rig.mWindow.SetActive(true);
    rig.Device().ClearCalls();
    // The fake device was never lost, so nothing but the renderer's own lost flag can ask for this
    // reset. The reset and the drawing happen within the same tick, hence true.
    EXPECT_TRUE(rig.Frame([&] { rig.Sprite(); }));
    EXPECT_EQ(rig.Device().CountCalls("Reset"), 1);
    EXPECT_TRUE(rig.Logged(L"\tD3D_OK\n"));
    EXPECT_EQ(rig.Device().CountCalls("DrawIndexedPrimitive"), 1);
    EXPECT_FALSE(rig.mRender->IsDeviceLost());
}

TEST(RenderDX9, ADeviceWaitingForResetIsResetAndEachFailureLogsItsText)
{
    struct Case
    {
        DeviceResult mReset;
        const wchar_t* mText; // null: no text
    };
    // The blank before the newline in the out-of-video-memory text is part of what is logged, and
    // the Present text for the same result has none. Tidying one side alone breaks the match.
    const Case cases[] = {
        {DeviceResult::DeviceLost, L"\tD3DERR_DEVICELOST\n"},
        {DeviceResult::DriverInternalError, L"\tD3DERR_DRIVERINTERNALERROR\n"},
        {DeviceResult::OutOfVideoMemory, L"\tD3DERR_OUTOFVIDEOMEMORY \n"},
        {DeviceResult::InvalidCall, nullptr},
    };
    for (const Case& c : cases)
    {
        Dx9Rig rig;
        ASSERT_EQ(rig.Start(), PV_OK);
        rig.Device().LoseDevice();
        EXPECT_FALSE(rig.Frame());
        rig.Device().MakeResettable();
        // The queued result serves one reset only; the one after it succeeds, which the second
        // half of the loop depends on.
        rig.Device().QueueResetResult(c.mReset);
        // Counting the records added by the tick catches extra lines as well as missing ones.
        // LostDevice, for instance, must not be logged a second time when the reset fails.
        const size_t before = rig.mRecords.size();
        EXPECT_FALSE(rig.Frame());
        EXPECT_TRUE(rig.Logged(L"RenderDX9::ResetDevice()\n"));
        // ResetDevice's own line and, for the named failures, one more.
        EXPECT_EQ(rig.mRecords.size() - before, c.mText != nullptr ? 2u : 1u);
        if (c.mText != nullptr)
        {
            EXPECT_TRUE(rig.Logged(c.mText)) << platform::ToString(c.mReset);
        }
        EXPECT_TRUE(rig.mRender->IsDeviceLost());

        // The next tick resets again, now with success.
        rig.Device().ClearCalls();
        // False although the reset succeeds: a tick that finds the device waiting for its reset is
        // spent on it, and drawing starts with the next one.
        EXPECT_FALSE(rig.Frame());
        EXPECT_TRUE(rig.Logged(L"\tD3D_OK\n"));
        EXPECT_TRUE(rig.Logged(L"RenderDX9::InitDeviceState()\n"));
        EXPECT_FALSE(rig.mRender->IsDeviceLost());
        // The caches' buffers and the render target are made again.
        EXPECT_EQ(rig.Device().CountCalls("CreateVertexBuffer"), CountBuffers(*rig.mRender, 0));
        EXPECT_EQ(rig.Device().CountCalls("CreateIndexBuffer"), CountBuffers(*rig.mRender, 1));
        // The single texture is the rig's render target; it lives in the default pool and so did
        // not survive the loss.
        EXPECT_EQ(rig.Device().CountCalls("CreateTexture"), 1);
        EXPECT_TRUE(rig.Frame([&] { rig.Sprite(); }));
    }
}

// A device may wait for its reset without having answered "lost" first, and a
// mode switch may come without its preparation: the reset frees the
// default-pool objects itself, so that it can succeed.
TEST(RenderDX9, AResetFreesWhatNoLossFreedBefore)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    // LoseDevice is left out on purpose, so no earlier tick has released anything when the reset
    // is due.
    rig.Device().MakeResettable();
    EXPECT_FALSE(rig.Frame());
    EXPECT_TRUE(rig.Logged(L"RenderDX9::LostDevice()\n"));
    EXPECT_TRUE(rig.Logged(L"\tD3D_OK\n"));
    EXPECT_TRUE(rig.Frame([&] { rig.Sprite(); }));

    rig.Device().ClearCalls();
    // PrepareSwitchScreenMode is not called first, so SwitchScreenMode has to free the
    // default-pool objects by itself.
    ASSERT_EQ(rig.mRender->SwitchScreenMode(Dx9Rig::Param(true, 640, 480)), PV_OK);
    EXPECT_EQ(rig.Device().CallsNamed("Reset"),
              std::vector<std::string>{"Reset(640x480 windowed)"});
    EXPECT_TRUE(rig.Frame([&] { rig.Sprite(); }));
}

TEST(RenderDX9, AFailedRestoreKeepsTheDeviceLostUntilAResetSucceeds)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    rig.Device().LoseDevice();
    EXPECT_FALSE(rig.Frame());
    rig.Device().MakeResettable();
    // The reset itself succeeds and logs D3D_OK; it is the restoring of the buffers afterwards
    // that fails. A successful Reset alone must therefore not clear the lost flag.
    rig.Device().FailCall("CreateIndexBuffer", DeviceResult::OutOfVideoMemory);
    EXPECT_FALSE(rig.Frame());
    EXPECT_TRUE(rig.Logged(L"\tD3D_OK\n"));
    EXPECT_TRUE(rig.mRender->IsDeviceLost());
    // What came back is freed again, so that the next reset can run.
    EXPECT_EQ(rig.Device().GetLiveDefaultPoolCount(), 0);
    EXPECT_EQ(rig.Device().GetLiveSurfaceCount(), 0);

    rig.Device().ClearCalls();
    // The device answers normally by now, but the renderer still counts it as lost. It resets once
    // more, restores everything and draws in the same tick.
    EXPECT_TRUE(rig.Frame([&] { rig.Sprite(); }));
    EXPECT_EQ(rig.Device().CountCalls("Reset"), 1);
    EXPECT_FALSE(rig.mRender->IsDeviceLost());
    EXPECT_EQ(rig.Device().CountCalls("DrawIndexedPrimitive"), 1);
}

TEST(RenderDX9, AfterAResetTheFirstDrawSetsShaderBuffersAndBlendAgain)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    ASSERT_TRUE(rig.Frame([&] { rig.Sprite(); }));
    rig.LoseAndReset();

    // The applied state is the renderer's record of what the device holds. A reset puts the device
    // back to its defaults, so the record must go back too; otherwise a state equal to the old
    // record would be taken as already set and skipped.
    const render::RenderState& applied = rig.mRender->GetAppliedState();
    EXPECT_EQ(applied.mTarget.mTexture, nullptr);
    EXPECT_EQ(applied.mShaderImpl, nullptr);
    EXPECT_EQ(applied.mVertexBuffer, nullptr);
    EXPECT_EQ(applied.mIndexBuffer, nullptr);
    EXPECT_EQ(applied.mBlendMode, render::kBlendOpaque);
    EXPECT_FALSE(applied.mScissorOn);

    rig.Device().ClearCalls();
    ASSERT_TRUE(rig.Frame([&] { rig.Sprite(); }));
    const std::vector<std::string>& calls = rig.Device().GetCalls();
    // Exactly one call of each: none would mean that a stale record suppressed it, and two that it
    // was set needlessly.
    for (const char* call : {"SetVertexShader", "SetPixelShader", "SetVertexFormat",
                             "SetStreamSource", "SetIndices", "SetShaderConstant", "SetTexture"})
    {
        EXPECT_EQ(rig.Device().CountCalls(call), 1) << call;
    }
    EXPECT_TRUE(Contains(calls, "SetRenderState(AlphaBlendEnable, 1)"));
    EXPECT_EQ(rig.Device().CountCalls("DrawIndexedPrimitive"), 1);
}

// A reset sends the device back to the back buffer: a frame that draws into
// the render target it drew into before the reset sets the target again.
TEST(RenderDX9, AfterAResetARenderTargetIsSetAgain)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    rig.mState.mTarget = render::TargetRecord{rig.mTexture.get()};
    // The frame is written out step by step because the target must be set after BeginFrame and
    // before anything is cleared or drawn.
    auto targetFrame = [&]
    {
        EXPECT_EQ(rig.mRender->BeginFrame(), PV_OK);
        rig.mRender->SetTarget(rig.mState.mTarget);
        EXPECT_EQ(rig.mRender->Clear(render::kClearColor, render::Color(), 1.0f, 0), PV_OK);
        rig.Sprite();
        EXPECT_EQ(rig.mRender->EndFrame(), PV_OK);
        EXPECT_EQ(rig.mRender->Execute(), PV_OK);
    };
    ASSERT_TRUE(rig.mRender->IsReady());
    targetFrame();
    rig.LoseAndReset();

    rig.Device().ClearCalls();
    ASSERT_TRUE(rig.mRender->IsReady());
    targetFrame();
    // The target was tex1 before the reset and is tex2 once it has been made again. The name shows
    // that the surface of the new texture is bound, although the frame passes the same
    // render::Texture as before.
    EXPECT_EQ(rig.Device().CallsNamed("SetRenderTarget"),
              std::vector<std::string>{"SetRenderTarget(0, tex2.level0)"});
    EXPECT_EQ(rig.Device().CountCalls("DrawIndexedPrimitive"), 1);
}

TEST(RenderDX9, PresentFailuresLogTheirTexts)
{
    struct Case
    {
        DeviceResult mResult;
        const wchar_t* mText; // null: no second line
    };
    const Case cases[] = {
        {DeviceResult::OutOfMemory, L"\tE_OUTOFMEMORY\n"},
        {DeviceResult::OutOfVideoMemory, L"\tD3DERR_OUTOFVIDEOMEMORY\n"},
        {DeviceResult::DriverInternalError, L"\tD3DERR_DRIVERINTERNALERROR\n"},
        {DeviceResult::DeviceLost, L"\tD3DERR_DEVICELOST\n"},
        {DeviceResult::InvalidCall, L"\tD3DERR_INVALIDCALL\n"},
        {DeviceResult::Failed, nullptr},
    };
    for (const Case& c : cases)
    {
        Dx9Rig rig;
        ASSERT_EQ(rig.Start(), PV_OK);
        rig.Device().QueuePresentResult(c.mResult);
        const size_t before = rig.mRecords.size();
        EXPECT_FALSE(rig.Frame());
        EXPECT_TRUE(rig.Logged(L"mDevice->Present failed\n"));
        // The general line is always written and a named result adds one more.
        // DeviceResult::Failed has no text of its own, so it leaves a single record.
        EXPECT_EQ(rig.mRecords.size() - before, c.mText != nullptr ? 2u : 1u);
        if (c.mText != nullptr)
        {
            EXPECT_TRUE(rig.Logged(c.mText)) << platform::ToString(c.mResult);
        }
    }
}

TEST(RenderDX9, SwitchScreenModeResetsTheDeviceToTheNewMode)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    ASSERT_TRUE(rig.Frame([&] { rig.Sprite(); }));
    ASSERT_EQ(rig.mRender->PrepareSwitchScreenMode(), PV_OK);
    // The preparation alone must empty the default pool, before the new mode is even known.
    EXPECT_EQ(rig.Device().GetLiveDefaultPoolCount(), 0);

    render::RenderInitParam param = Dx9Rig::Param(false, 1024, 768);
    param.mTargetScaleX = 2.0f;
    ASSERT_EQ(rig.mRender->SwitchScreenMode(param), PV_OK);
    EXPECT_EQ(rig.Device().CallsNamed("Reset"),
              std::vector<std::string>{"Reset(1024x768 fullscreen)"});
    EXPECT_EQ(rig.Device().GetViewport().mWidth, 1024u);
    // The projection maps the width in pixels onto the clip range from -1 to 1, which is 2 wide:
    // 1024 * (2 / 1024) = 2. The target scale of 2 set above must not leak into it and only shows
    // up in mScaleX.
    EXPECT_FLOAT_EQ(rig.mRender->GetBackBufferProjection().m0, 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(rig.mRender->GetBackBufferTarget().mScaleX, 2.0f);
    EXPECT_EQ(rig.mRender->GetPresentParameters().mSwapEffect, platform::SwapEffect::Flip);
    EXPECT_FALSE(rig.mRender->IsDeviceLost());
    EXPECT_TRUE(rig.Frame([&] { rig.Sprite(); }));
}

TEST(RenderDX9, BlendModesSetTheirFactorsAndTextureStage)
{
    struct Case
    {
        int mMode;
        std::vector<std::string> mCalls;
    };
    // Opaque sets no blend factors, since they have no effect while blending is off. The last row
    // is a mode that matches none of the three: it succeeds and leaves the device untouched.
    const Case cases[] = {
        {render::kBlendOpaque,
         {"SetRenderState(AlphaBlendEnable, 0)",
          "SetTextureStageOps(0, SelectTexture, SelectTexture)"}},
        {render::kBlendAlpha,
         {"SetRenderState(AlphaBlendEnable, 1)", "SetRenderState(SourceBlend, SourceAlpha)",
          "SetRenderState(DestinationBlend, InverseSourceAlpha)",
          "SetTextureStageOps(0, ModulateTextureDiffuse, ModulateTextureDiffuse)"}},
        {render::kBlendAdditive,
         {"SetRenderState(AlphaBlendEnable, 1)", "SetRenderState(SourceBlend, SourceAlpha)",
          "SetRenderState(DestinationBlend, One)",
          "SetTextureStageOps(0, ModulateTextureDiffuse, ModulateTextureDiffuse)"}},
        {7, {}},
    };
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    for (const Case& c : cases)
    {
        rig.Device().ClearCalls();
        // DoSetBlendMode is called directly, outside a frame, so the list holds the calls of this
        // mode and nothing else.
        EXPECT_EQ(rig.mRender->DoSetBlendMode(c.mMode), PV_OK);
        EXPECT_EQ(rig.Device().GetCalls(), c.mCalls) << c.mMode;
    }
}

TEST(RenderDX9, DrawSlotsMapPrimitivesAndRanges)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    ASSERT_TRUE(rig.Frame(
        [&]
        {
            rig.Sprite(0.0f);
            rig.Sprite(32.0f);
        }));
    // The two quads merge into one list of 4 triangles over 8 vertices.
    EXPECT_EQ(rig.Device().CallsNamed("DrawIndexedPrimitive"),
              std::vector<std::string>{"DrawIndexedPrimitive(TriangleList, 0, 0, 8, 0, 4)"});
    // No sprite asked for clipping, so no rectangle may be sent.
    EXPECT_EQ(rig.Device().CallsNamed("SetScissorRect"), std::vector<std::string>{});

    rig.Device().ClearCalls();
    // The four numbers go in as x, y, width and height, but Direct3D takes left, top, right and
    // bottom: 10 + 30 = 40 and 20 + 40 = 60. The temporary array lives until the end of the full
    // expression, long enough for the call to read it.
    EXPECT_EQ(rig.mRender->DoSetScissorRect(std::array<int, 4>{10, 20, 30, 40}.data()), PV_OK);
    EXPECT_EQ(rig.mRender->DoEnableScissor(true), PV_OK);
    EXPECT_EQ(rig.mRender->DoSetDepthState(true, false), PV_OK);
    // Switching depth testing off sends ZEnable alone. The write flag is dropped even though it is
    // true here, because there are no depth writes without ZEnable.
    EXPECT_EQ(rig.mRender->DoSetDepthState(false, true), PV_OK);
    EXPECT_EQ(rig.Device().GetCalls(),
              (std::vector<std::string>{
                  "SetScissorRect(10, 20, 40, 60)", "SetRenderState(ScissorTestEnable, 1)",
                  "SetRenderState(ZEnable, 1)", "SetRenderState(ZWriteEnable, 0)",
                  "SetRenderState(ZEnable, 0)"}));
}

TEST(RenderDX9, MessagesOfASuccessfulCompileAreOneBlockRecord)
{
    Dx9Rig rig;
    ASSERT_EQ(rig.Start(), PV_OK);
    rig.Device().SetCompileMessages("warning X3206: implicit truncation");
    std::unique_ptr<render::ShaderImpl> impl;
    ASSERT_EQ(rig.mRender->CreateGeomShader(&impl), PV_OK);
    // The message appears twice because a vertex and a pixel program are compiled, each with its
    // own warning.
    EXPECT_EQ(rig.CountLogged(L"warning X3206"), 2);
    EXPECT_TRUE(rig.Logged(L"warning X3206: implicit truncation\n", L"block"));

    // A failed compile fails the shader and drops the impl.
    impl.reset();
    // Only the vertex program is broken, and that is enough to fail the whole shader. The reset
    // above makes sure that a null impl is not confused with the one from the first half.
    EXPECT_EQ(
        rig.mRender->CreateShader("#error broken\n", "float4 pixel_shader() : COLOR0 {}", &impl),
        PV_FAIL);
    EXPECT_EQ(impl, nullptr);
}

} // namespace
