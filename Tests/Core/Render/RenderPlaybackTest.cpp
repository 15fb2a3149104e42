/*
 * Plays recorded render commands on a device that logs its calls as text, and checks what arrives
 * there. BeginFrame, Clear, the sprites, EndFrame and Present write opcodes to the command buffer;
 * Execute then reads them from the start, calls the device and rewinds the buffer, after a failure
 * too. The tests compare the logged calls and the buffer position, with ClearCalls separating one
 * phase from the next. The last tests check sizes set at start-up and the coordinate maths,
 * without any playback.
 */
#include "Core/Base/Log.h"
#include "Tests/Core/Render/RenderFixture.h"

#include <algorithm>

using Calls = std::vector<std::string>;

namespace
{

// Log sink that appends each text to a vector owned by the test. It keeps a raw pointer, so the
// vector must live as long as the log can write to it.
struct Recorder : base::LogOutput
{
    explicit Recorder(std::vector<std::wstring>* texts) : mTexts(texts) {}
    void Write(const std::wstring& text) override { mTexts->push_back(text); }
    std::vector<std::wstring>* mTexts;
};

} // namespace

TEST(RenderPlayback, AnEmptyStreamPlaysNothing)
{
    test::RenderRig r;
    EXPECT_EQ(r.mRender.Execute(), PV_OK);
    EXPECT_TRUE(r.mDevice.GetCalls().empty());
    EXPECT_EQ(r.mRender.GetCommandBuffer().GetPosition(), 0);
}

TEST(RenderPlayback, SkipsUnusedAndUnknownOpcodesWithoutOperands)
{
    test::RenderRig r;
    render::CommandBuffer& stream = r.mRender.GetCommandBuffer();
    // An unknown opcode is skipped as a bare 4-byte value. If the skip took operand bytes as well,
    // it would swallow the BeginScene after 99 and the EndScene after 0xFFFFFFFF.
    for (uint32_t opcode : {uint32_t(render::kOpUnused), 99u, uint32_t(render::kOpBeginScene),
                            0xFFFFFFFFu, uint32_t(render::kOpEndScene)})
    {
        ASSERT_TRUE(stream.WriteValue(opcode));
    }
    EXPECT_EQ(r.mRender.Execute(), PV_OK);
    EXPECT_EQ(r.mDevice.GetCalls(), (Calls{"BeginScene()", "EndScene()"}));
}

TEST(RenderPlayback, AShortOperandFailsThePlayback)
{
    test::RenderRig r;
    render::CommandBuffer& stream = r.mRender.GetCommandBuffer();
    ASSERT_TRUE(stream.WriteValue(uint32_t(render::kOpSetBlendMode)));
    // Only 2 of the 4 operand bytes are written. With the end opcode the stream holds 4 + 2 + 4 =
    // 10 bytes; playback takes 4 for the opcode and 4 for the operand, and the 2 left are too few
    // for another opcode.
    ASSERT_TRUE(stream.WriteValue(uint16_t(1)));
    // The end opcode written by Execute completes the 4-byte operand; the read
    // of the next opcode then runs past the end of the recorded bytes.
    stream.Resize(stream.GetPosition() + 4, true);
    EXPECT_EQ(r.mRender.Execute(), PV_FAIL);
    EXPECT_EQ(stream.GetPosition(), 0);
}

TEST(RenderPlayback, NothingReachesTheDeviceBeforeExecute)
{
    test::RenderRig r;
    ASSERT_TRUE(r.mRender.IsReady());
    ASSERT_EQ(r.mRender.BeginFrame(), PV_OK);
    ASSERT_EQ(r.mRender.Clear(render::kClearColor, render::Color(0, 0, 0, 1), 1.0f, 0), PV_OK);
    ASSERT_EQ(r.Sprite(0), PV_OK);
    ASSERT_EQ(r.mRender.EndFrame(), PV_OK);
    ASSERT_EQ(r.mRender.Present(), PV_OK);
    // Only the cache buffers were mapped and unmapped while recording.
    for (const std::string& call : r.mDevice.GetCalls())
    {
        EXPECT_TRUE(call.compare(0, 4, "Lock") == 0 || call.compare(0, 6, "Unlock") == 0 ||
                    call == "TestCooperativeLevel()")
            << call;
    }
    // Drops the calls made while recording, so that front and back below belong to the playback
    // itself.
    r.mDevice.ClearCalls();
    ASSERT_EQ(r.mRender.Execute(), PV_OK);
    EXPECT_EQ(r.mDevice.GetCalls().front(), "BeginScene()");
    EXPECT_EQ(r.mDevice.GetCalls().back(), "Present()");
    EXPECT_EQ(r.mDevice.CountCalls("Clear"), 1);
    EXPECT_EQ(r.Draws().size(), 1u);
}

TEST(RenderPlayback, AFailingSlotLeavesTheStreamRewound)
{
    test::RenderRig r;
    // The failure is used up by one call: the second frame below draws without the device being
    // set up again.
    r.mDevice.FailCall("DrawIndexedPrimitive", platform::DeviceResult::DriverInternalError);
    EXPECT_EQ(r.Frame([&] { EXPECT_EQ(r.Sprite(0), PV_OK); }), PV_FAIL);
    EXPECT_EQ(r.mRender.GetCommandBuffer().GetPosition(), 0);
    // The scene the failed playback opened is closed; the frame is not presented.
    EXPECT_EQ(r.mDevice.CountCalls("EndScene"), 1);
    EXPECT_FALSE(r.mDevice.IsInScene());
    EXPECT_EQ(r.mDevice.CountCalls("Present"), 0);

    // The next frame plays only its own commands.
    r.mDevice.ClearCalls();
    EXPECT_EQ(r.Frame([&] { EXPECT_EQ(r.Sprite(0), PV_OK); }), PV_OK);
    EXPECT_EQ(r.mDevice.CountCalls("Clear"), 1);
    EXPECT_EQ(r.mDevice.CountCalls("DrawIndexedPrimitive"), 1);
    EXPECT_EQ(r.mDevice.CountCalls("BeginScene"), 1);
    EXPECT_EQ(r.mDevice.CountCalls("Present"), 1);
}

TEST(RenderPlayback, AnUnusableDeviceDropsTheRecordedFrame)
{
    test::RenderRig r;
    ASSERT_EQ(r.mRender.BeginFrame(), PV_OK);
    ASSERT_EQ(r.Sprite(0), PV_OK);
    ASSERT_EQ(r.mRender.EndFrame(), PV_OK);
    ASSERT_GT(r.mRender.GetCommandBuffer().GetPosition(), 0);
    r.mDevice.LoseDevice();
    // IsReady does more than answer: on an unusable device it also rewinds the stream, which
    // discards the recorded frame.
    EXPECT_FALSE(r.mRender.IsReady());
    EXPECT_EQ(r.mRender.GetCommandBuffer().GetPosition(), 0);
    // With the device usable again a stale frame could play, so the empty call list below shows
    // that none of it was kept.
    r.mDevice.SetCooperativeLevel(platform::DeviceResult::Ok);
    r.mDevice.ClearCalls();
    EXPECT_EQ(r.mRender.Execute(), PV_OK);
    EXPECT_TRUE(r.mDevice.GetCalls().empty());
}

TEST(RenderPlayback, ImmediateModeCallsTheSlotsAtOnce)
{
    test::RenderRig r;
    // With recording off each call goes straight to its device slot, so the list fills without
    // Execute and the stream stays at 0.
    r.mRender.SetRecording(false);
    ASSERT_EQ(r.mRender.BeginFrame(), PV_OK);
    ASSERT_EQ(r.mRender.Clear(render::kClearColor, render::Color(1, 1, 1, 1), 1.0f, 0), PV_OK);
    ASSERT_EQ(r.mRender.EndFrame(), PV_OK);
    ASSERT_EQ(r.mRender.Present(), PV_OK);
    EXPECT_EQ(r.mDevice.GetCalls(),
              (Calls{"BeginScene()", "Clear(1, 0xffffffff, 1, 0)", "EndScene()", "Present()"}));
    EXPECT_EQ(r.mRender.GetCommandBuffer().GetPosition(), 0);
}

TEST(RenderPlayback, FramesReuseTheStreamFromTheStart)
{
    test::RenderRig r;
    EXPECT_EQ(r.Frame(
                  [&]
                  {
                      // The hundred sprites end up in one draw, which is why the total below is 4
                      // draws for 4 frames and not 103.
                      for (int i = 0; i < 100; ++i)
                      {
                          EXPECT_EQ(r.Sprite(float(i)), PV_OK);
                      }
                  }),
              PV_OK);
    // Later frames write over the same bytes from position 0, so this size must not move;
    // appending would make it grow with each frame.
    const int size = r.mRender.GetCommandBuffer().GetSize();
    for (int frame = 0; frame < 3; ++frame)
    {
        EXPECT_EQ(r.Frame([&] { EXPECT_EQ(r.Sprite(0), PV_OK); }), PV_OK);
    }
    EXPECT_EQ(r.mRender.GetCommandBuffer().GetSize(), size);
    EXPECT_EQ(r.mDevice.CountCalls("BeginScene"), 4);
    EXPECT_EQ(r.mDevice.CountCalls("DrawIndexedPrimitive"), 4);
}

TEST(RenderPlayback, AConstantTheProgramLacksIsSkippedAndReportedOnce)
{
    std::vector<std::wstring> texts;
    base::MainLog::Instance()->AddTextOutput(std::make_unique<Recorder>(&texts));
    {
        test::RenderRig r;
        // A vertex program that never uses its projection: the compiler drops it.
        const std::string vertex = "float4x4 Proj;\n"
                                   "float4 vertex_shader(float4 p : POSITION) : POSITION "
                                   "{ return p; }\n";
        const std::string pixel = "sampler2D TextureSampler;\n"
                                  "float4 pixel_shader(float2 uv : TEXCOORD0) : COLOR0 "
                                  "{ return tex2D(TextureSampler, uv); }\n";
        // Declared after the rig and so destroyed before it, while the render it was attached to
        // still exists.
        render::ShaderTextured shader;
        ASSERT_EQ(shader.SetRender(&r.mRender), PV_OK);
        ASSERT_EQ(shader.LoadFromSource(vertex, pixel), PV_OK);
        for (int frame = 0; frame < 3; ++frame)
        {
            EXPECT_EQ(r.Frame(
                          [&]
                          {
                              // The two shaders alternate, so the sprites cannot merge: 2 draws in
                              // each of 3 frames give the 6 below. Each switch back to the
                              // built-in shader sends its projection again, which gives the 3
                              // constants.
                              EXPECT_EQ(r.Sprite(0, &shader), PV_OK);
                              EXPECT_EQ(r.Sprite(20, r.mTextured.Get()), PV_OK);
                          }),
                      PV_OK);
        }
        EXPECT_EQ(r.mDevice.CountCalls("DrawIndexedPrimitive"), 6);
        // Only the built-in shader's projection reaches the device.
        EXPECT_EQ(r.mDevice.CountCalls("SetShaderConstant"), 3);
        // The sprite of the shader without a constant sets its sampler.
        EXPECT_GE(r.mDevice.CountCalls("SetTexture"), 3);
    }
    const auto reports = std::count_if(texts.begin(), texts.end(),
                                       [](const std::wstring& text)
                                       { return text.find(L"'Proj'") != std::wstring::npos; });
    EXPECT_EQ(reports, 1);
    // The log was given a recorder that points at the local texts, so this has to run before texts
    // leaves scope.
    base::SingletoneBase::DestroyAll();
}

TEST(RenderPlayback, ObjectsThatGoAwayLeaveTheRegistriesAndTheStateCache)
{
    test::RenderRig r;
    const size_t textures = r.mRender.GetTextures().size();
    const size_t buffers = r.mRender.GetBuffers().size();
    std::unique_ptr<render::Texture> target;
    ASSERT_EQ(r.mRender.CreateTexture(&target), PV_OK);
    ASSERT_EQ(target->CreateRenderTarget(16, 16), PV_OK);
    EXPECT_EQ(r.mRender.GetTextures().size(), textures + 1);
    r.mState.mTarget = render::TargetRecord{target.get()};
    EXPECT_EQ(r.Frame([&] { EXPECT_EQ(r.Sprite(0), PV_OK); }), PV_OK);
    EXPECT_EQ(r.mRender.GetAppliedState().mTarget.mTexture, target.get());

    // Destroying the texture clears its address from both cached states. If it stayed, a new
    // texture allocated at the same address could compare equal and its target change would be
    // skipped. The rig's own mState keeps the old address until it is replaced below.
    target.reset();
    EXPECT_EQ(r.mRender.GetTextures().size(), textures);
    EXPECT_EQ(r.mRender.GetAppliedState().mTarget.mTexture, nullptr);
    EXPECT_EQ(r.mRender.GetPendingState().mTarget.mTexture, nullptr);
    // The device still draws into the old target: the back buffer is recorded again.
    r.mState.mTarget = r.mRender.GetBackBufferTarget();
    r.mDevice.ClearCalls();
    EXPECT_EQ(r.Frame([&] { EXPECT_EQ(r.Sprite(0), PV_OK); }), PV_OK);
    EXPECT_EQ(r.mDevice.CallsNamed("SetRenderTarget"), (Calls{"SetRenderTarget(0, backbuffer)"}));
    EXPECT_EQ(r.mRender.GetBuffers().size(), buffers);
}

TEST(RenderPlayback, CapsAndInitialisation)
{
    test::RenderRig r;
    EXPECT_NE(r.mRender.GetVertexCache<render::SVertex2D>(), nullptr);
    EXPECT_NE(r.mRender.GetVertexCache<render::SVertexGeom>(), nullptr);
    EXPECT_EQ(r.mRender.GetVertexCache<render::SVertexRT>(), nullptr);
    EXPECT_EQ(r.mRender.GetIndexCache16()->GetFirstBuffer()->GetImpl()->GetElementCount(), 10240);
    EXPECT_EQ(r.mRender.GetIndexCache16()->GetOverflowCount(), 1024);
    EXPECT_EQ(r.mRender.GetIndexCache32()->GetFirstBuffer()->GetImpl()->GetElementCount(), 61440);
    EXPECT_EQ(r.mRender.GetIndexCache32()->GetOverflowCount(), 10240);
    EXPECT_EQ(r.mGeom->GetImpl()->GetVariables().size(), 1u);
    EXPECT_EQ(r.mTextured->GetImpl()->GetVariables().size(), 2u);
    EXPECT_EQ(r.mTint->GetImpl()->GetVariables().size(), 2u);
    EXPECT_EQ(r.mRender.GetShaderImpls().size(), 3u);
    // Four cache buffers: the two vertex pools and the two index pools.
    EXPECT_EQ(r.mRender.GetBuffers().size(), 4u);
    EXPECT_EQ(r.mDevice.GetLiveDefaultPoolCount(), 5); // and the texture
}

TEST(RenderPlayback, TransformRectTruncatesTowardZero)
{
    struct Case
    {
        float rect[4];
        render::TargetRecord target;
        int expected[4];
    };
    // The position is scaled and then shifted, the size only scaled. In the third case 100 * 1.25
    // + 171 = 296 and 50 * 1.25 - 32 = 30.5, cut to 30, while the size becomes 250 by 125. In the
    // second case -10.5 gives -10 and -0.5 gives 0, where rounding down would give -11 and -1. A
    // value too large for int, such as 1e20, stops at 2147483647.
    const Case cases[] = {
        {{10.9f, 20.1f, 30.5f, 40.99f}, {nullptr, 1, 1, 0, 0}, {10, 20, 30, 40}},
        {{-10.5f, -0.5f, 5, 5}, {nullptr, 1, 1, 0, 0}, {-10, 0, 5, 5}},
        {{100, 50, 200, 100}, {nullptr, 1.25f, 1.25f, 171, -32}, {296, 30, 250, 125}},
        {{1e20f, 0, 0, 0}, {nullptr, 1, 1, 0, 0}, {2147483647, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        test::RenderRig r;
        // The rig's address serves as a texture pointer that differs from the null in the cases.
        // No Texture lives there, so it must be replaced before anything reads through it.
        r.mRender.SetTarget(render::TargetRecord{reinterpret_cast<render::Texture*>(&r)});
        r.mRender.SetTarget(c.target);
        int out[4] = {};
        EXPECT_EQ(r.mRender.TransformRect(c.rect, out), PV_OK);
        EXPECT_EQ(std::vector<int>(out, out + 4), std::vector<int>(c.expected, c.expected + 4));
    }
}

TEST(RenderPlayback, OrthoProjectionMapsDesignPixelsToClipSpace)
{
    test::RenderRig r;
    const math::Matrix4& projection = r.mRender.GetBackBufferProjection();
    struct Case
    {
        math::Point3 in, out;
    };
    // Design y grows downwards and clip y upwards, so y runs from 1 to -1. For the centre, 2 * 683
    // / 1366 - 1 = 0 and 1 - 2 * 384 / 768 = 0; z passes through unchanged.
    const Case cases[] = {
        {{0, 0, 0}, {-1, 1, 0}}, {{1366, 768, 0}, {1, -1, 0}}, {{683, 384, 0.5f}, {0, 0, 0.5f}}};
    for (const Case& c : cases)
    {
        math::Point3 mapped;
        projection.TransformPoint(c.in, mapped);
        EXPECT_EQ(mapped, c.out);
    }
    math::Matrix4 kept(true);
    // A width of 0 is refused, since the scale 2 / width would have no value.
    EXPECT_EQ(r.mRender.MakeOrthoProjection(0, 768, false, &kept), PV_FAIL);
}
