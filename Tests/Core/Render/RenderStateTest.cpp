/*
 * Checks which device calls result from a sequence of state changes and draws. A test edits the
 * rig's mState or calls SetTarget, then draws; the renderer compares the pending state with the
 * applied one, records only what differs and merges draws that continue each other. Frame plays
 * the recording on a device that logs its calls as text, and the tests compare the calls between
 * two draws, the list of draws or the call counts. SetBehaviour selects when the cached state is
 * dropped and sent afresh. One test reads the recorded bytes directly instead.
 */
#include "Tests/Core/Render/RenderFixture.h"

#include <algorithm>
#include <cstring>

using render::kPrimitiveLineList;
using render::kPrimitivePointList;
using render::kPrimitiveTriangleList;
using render::kPrimitiveTriangleStrip;
using Calls = std::vector<std::string>;

TEST(RenderState, StateReachesTheDeviceOnlyWhenItDiffers)
{
    struct Case
    {
        const char* what;
        std::function<void(render::RenderState&)> change;
        Calls expected;
    };
    // Each entry lists the calls expected between the two draws. A value without effect at the
    // time is not sent: the rectangle while the scissor is off, or depth write while the depth
    // test is off. Opaque blending likewise sends no blend factors, and turning the depth test on
    // sends depth write along with it.
    const Case cases[] = {
        {"nothing", [](render::RenderState&) {}, {}},
        {"the same blend mode",
         [](render::RenderState& s) { s.mBlendMode = render::kBlendAlpha; },
         {}},
        {"additive blending",
         [](render::RenderState& s) { s.mBlendMode = render::kBlendAdditive; },
         {"SetRenderState(AlphaBlendEnable, 1)", "SetRenderState(SourceBlend, SourceAlpha)",
          "SetRenderState(DestinationBlend, One)",
          "SetTextureStageOps(0, ModulateTextureDiffuse, ModulateTextureDiffuse)"}},
        {"opaque blending",
         [](render::RenderState& s) { s.mBlendMode = render::kBlendOpaque; },
         {"SetRenderState(AlphaBlendEnable, 0)",
          "SetTextureStageOps(0, SelectTexture, SelectTexture)"}},
        {"a clip rectangle",
         [](render::RenderState& s)
         {
             s.mScissorOn = true;
             // The rectangle is x, y, width, height, while the device takes edges. Each value is
             // truncated before the sum: 10.5 and 30.9 give a right edge of 10 + 30 = 40, where
             // truncating the sum 41.4 would give 41. The bottom edge is 20 + 40 = 60.
             s.mScissorRect[0] = 10.5f;
             s.mScissorRect[1] = 20;
             s.mScissorRect[2] = 30.9f;
             s.mScissorRect[3] = 40;
         },
         {"SetRenderState(ScissorTestEnable, 1)", "SetScissorRect(10, 20, 40, 60)"}},
        {"a rectangle while the scissor is off",
         [](render::RenderState& s) { s.mScissorRect[2] = 99; },
         {}},
        {"depth write while the depth test is off",
         [](render::RenderState& s) { s.mDepthWriteOn = false; },
         {}},
        {"the depth test",
         [](render::RenderState& s) { s.mDepthTestOn = true; },
         {"SetRenderState(ZEnable, 1)", "SetRenderState(ZWriteEnable, 1)"}},
    };
    for (const Case& c : cases)
    {
        test::RenderRig r;
        EXPECT_EQ(r.Frame(
                      [&]
                      {
                          EXPECT_EQ(r.Triangle(0), PV_OK);
                          c.change(r.mState);
                          // Starts at 6 and not at 3, where the first triangle ends. With no state
                          // change in between, a continuing draw would be merged into the first,
                          // and there would be no second draw to look for.
                          EXPECT_EQ(r.Triangle(6), PV_OK);
                      }),
                  PV_OK);
        EXPECT_EQ(r.CallsBetweenFirstTwoDraws(), c.expected) << c.what;
    }
}

TEST(RenderState, BuffersAndShadersAreRecordedWhenTheyChange)
{
    test::RenderRig r;
    // Serves only as an index buffer that the state does not hold yet; the triangles themselves
    // are drawn without indices.
    render::IndexBufferImpl* indices =
        r.mRender.GetIndexCache16()->GetFirstBuffer()->GetIndexImpl();
    EXPECT_EQ(r.Frame(
                  [&]
                  {
                      EXPECT_EQ(r.Triangle(0), PV_OK);
                      r.mState.mIndexBuffer = indices;
                      EXPECT_EQ(r.Triangle(6), PV_OK);
                  }),
              PV_OK);
    EXPECT_EQ(r.CallsBetweenFirstTwoDraws(), Calls{"SetIndices(" + r.NameOf(indices) + ")"});

    // The first draw of a frame after start records the whole state it needs.
    const Calls& calls = r.mDevice.GetCalls();
    const std::string vertices = r.NameOf(r.mGeomAllocation.mBuffer->GetImpl());
    // Gives the position of a call in the list, or the list's size if the call is absent. An
    // absent left-hand call therefore fails its comparison, as no position exceeds the size.
    auto at = [&](const std::string& call)
    { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    EXPECT_LT(at("SetVertexShader(vs1)"), at("SetVertexFormat(0x00000042)"));
    EXPECT_LT(at("SetVertexFormat(0x00000042)"), at("SetStreamSource(0, " + vertices + ", 0, 16)"));
    EXPECT_LT(at("SetStreamSource(0, " + vertices + ", 0, 16)"),
              at("SetRenderState(AlphaBlendEnable, 1)"));
    EXPECT_LT(at("SetShaderConstant(vs, Proj, 16 floats)"),
              at("DrawPrimitive(TriangleList, 0, 1)"));
}

TEST(RenderState, ContinuingSpritesMergeIntoOneDraw)
{
    test::RenderRig r;
    EXPECT_EQ(r.Frame(
                  [&]
                  {
                      for (int i = 0; i < 3; ++i)
                      {
                          EXPECT_EQ(r.Sprite(float(i) * 20), PV_OK);
                      }
                  }),
              PV_OK);
    // Each sprite brings 4 vertices and 6 indices, so three of them cover 12 vertices and 18
    // indices, drawn as 6 triangles from index 0.
    EXPECT_EQ(r.Draws(), Calls{"DrawIndexedPrimitive(TriangleList, 0, 0, 12, 0, 6)"});
}

TEST(RenderState, MergesOnlyContinuingDrawsOfOneList)
{
    struct DrawCall
    {
        bool indexed;
        int primitive;
        int first;
        // Counted in primitives, while first is counted in vertices, or in indices for an indexed
        // draw.
        int count;
    };
    struct Case
    {
        const char* what;
        std::vector<DrawCall> draws;
        Calls expected;
    };
    const Case cases[] = {
        {"triangle list",
         {{false, kPrimitiveTriangleList, 0, 1}, {false, kPrimitiveTriangleList, 3, 2}},
         {"DrawPrimitive(TriangleList, 0, 3)"}},
        {"line list",
         {{false, kPrimitiveLineList, 0, 2}, {false, kPrimitiveLineList, 4, 1}},
         {"DrawPrimitive(LineList, 0, 3)"}},
        {"point list",
         {{false, kPrimitivePointList, 2, 2}, {false, kPrimitivePointList, 4, 3}},
         {"DrawPrimitive(PointList, 2, 5)"}},
        {"a gap",
         {{false, kPrimitiveTriangleList, 0, 1}, {false, kPrimitiveTriangleList, 4, 1}},
         {"DrawPrimitive(TriangleList, 0, 1)", "DrawPrimitive(TriangleList, 4, 1)"}},
        {"strips",
         {{false, kPrimitiveTriangleStrip, 0, 1}, {false, kPrimitiveTriangleStrip, 3, 1}},
         {"DrawPrimitive(TriangleStrip, 0, 1)", "DrawPrimitive(TriangleStrip, 3, 1)"}},
        {"another list",
         {{false, kPrimitiveTriangleList, 0, 1}, {false, kPrimitiveLineList, 3, 1}},
         {"DrawPrimitive(TriangleList, 0, 1)", "DrawPrimitive(LineList, 3, 1)"}},
        {"plain then indexed",
         {{false, kPrimitiveTriangleList, 0, 1}, {true, kPrimitiveTriangleList, 3, 1}},
         {"DrawPrimitive(TriangleList, 0, 1)",
          "DrawIndexedPrimitive(TriangleList, 0, 0, 12, 3, 1)"}},
        {"indexed",
         {{true, kPrimitiveTriangleList, 0, 1}, {true, kPrimitiveTriangleList, 3, 3}},
         {"DrawIndexedPrimitive(TriangleList, 0, 0, 12, 0, 4)"}},
    };
    for (const Case& c : cases)
    {
        test::RenderRig r;
        EXPECT_EQ(
            r.Frame(
                [&]
                {
                    // One pointer serves both allocations, so after the second one it points at
                    // the indices. The vertices stay unwritten, as only the calls are compared.
                    void* bits = nullptr;
                    render::BufferAllocation vertices;
                    // A failed ASSERT in here returns from the lambda only, not from the test.
                    ASSERT_EQ(r.mRender.GetVertexCache<render::SVertexGeom>()->Allocate(12, &bits,
                                                                                        &vertices),
                              PV_OK);
                    render::BufferAllocation indices;
                    ASSERT_EQ(r.mRender.GetIndexCache16()->Allocate(12, &bits, &indices), PV_OK);
                    for (int i = 0; i < 12; ++i)
                    {
                        static_cast<uint16_t*>(bits)[i] = uint16_t(i);
                    }
                    r.mState.mShaderImpl = r.mGeom->GetImpl();
                    r.mState.mVertexBuffer = vertices.mBuffer->GetVertexImpl();
                    r.mState.mIndexBuffer = indices.mBuffer->GetIndexImpl();
                    // Applied once ahead of the draws, so no state change comes between them and
                    // their arguments alone decide about merging.
                    ASSERT_EQ(r.mRender.ApplyRenderState(&r.mState, true), PV_OK);
                    for (const DrawCall& d : c.draws)
                    {
                        EXPECT_EQ(d.indexed
                                      ? r.mRender.DrawIndexed(d.primitive, d.first, d.count, 0, 12)
                                      : r.mRender.Draw(d.primitive, d.first, d.count),
                                  PV_OK);
                    }
                }),
            PV_OK);
        EXPECT_EQ(r.Draws(), c.expected) << c.what;
    }
}

TEST(RenderState, MergedIndexedDrawsCoverTheUnionOfTheirRanges)
{
    test::RenderRig r;
    EXPECT_EQ(r.Frame(
                  [&]
                  {
                      void* bits = nullptr;
                      render::BufferAllocation vertices;
                      ASSERT_EQ(r.mRender.GetVertexCache<render::SVertex2D>()->Allocate(8, &bits,
                                                                                        &vertices),
                                PV_OK);
                      render::BufferAllocation indices;
                      ASSERT_EQ(r.mRender.GetIndexCache16()->Allocate(12, &bits, &indices), PV_OK);
                      // The first two triangles use vertices 4..7, the next two 0..3.
                      const uint16_t values[12] = {4, 5, 6, 4, 6, 7, 0, 1, 2, 0, 2, 3};
                      std::memcpy(bits, values, sizeof(values));
                      r.mState.mShaderImpl = r.mTextured->GetImpl();
                      r.mState.mVertexBuffer = vertices.mBuffer->GetVertexImpl();
                      r.mState.mIndexBuffer = indices.mBuffer->GetIndexImpl();
                      ASSERT_EQ(r.mRender.ApplyRenderState(&r.mState, true), PV_OK);
                      r.mTextured->SetProjection(&r.mRender.GetBackBufferProjection());
                      EXPECT_EQ(r.mRender.DrawIndexed(kPrimitiveTriangleList, 0, 2, 4, 4), PV_OK);
                      // Starts at index 0 + 2 * 3 = 6, where the first draw ends, so the two merge
                      // although their vertex ranges differ.
                      EXPECT_EQ(r.mRender.DrawIndexed(kPrimitiveTriangleList, 6, 2, 0, 4), PV_OK);
                  }),
              PV_OK);
    // The ranges 4..7 and 0..3 join to 8 vertices from 0. Keeping the range of just one draw would
    // leave half of the vertices used outside the range given to the device.
    EXPECT_EQ(r.Draws(), Calls{"DrawIndexedPrimitive(TriangleList, 0, 0, 8, 0, 4)"});
}

TEST(RenderState, TargetChangeRecordsScissorAgainAsTheBackEndAsks)
{
    struct Case
    {
        const char* what;
        // Asks for the whole state to be sent again after a target change; resetsScissor asks for
        // that of the scissor alone.
        bool resetsState;
        bool resetsScissor;
        bool scissorOn;
        Calls expected;
    };
    // The expected calls are those that follow the target switch itself. With the scissor off only
    // the switch for it is sent, without a rectangle. The last case leaves resetsScissor false and
    // still gets the scissor calls, as they are part of the full state. The rectangle 1, 2, 3, 4
    // has its right edge at 1 + 3 = 4 and its bottom edge at 2 + 4 = 6.
    const Case cases[] = {
        {"scissor on",
         false,
         true,
         true,
         {"SetRenderState(ScissorTestEnable, 1)", "SetScissorRect(1, 2, 4, 6)"}},
        {"scissor off", false, true, false, {"SetRenderState(ScissorTestEnable, 0)"}},
        {"no reset", false, false, true, {}},
        {"every state",
         true,
         false,
         true,
         {"SetVertexShader(vs2)", "SetPixelShader(ps2)", "SetStreamSource(0, vb1, 0, 32)",
          "SetIndices(ib1)", "SetRenderState(AlphaBlendEnable, 1)",
          "SetRenderState(SourceBlend, SourceAlpha)",
          "SetRenderState(DestinationBlend, InverseSourceAlpha)",
          "SetTextureStageOps(0, ModulateTextureDiffuse, ModulateTextureDiffuse)",
          "SetRenderState(ScissorTestEnable, 1)", "SetScissorRect(1, 2, 4, 6)",
          "SetRenderState(ZEnable, 0)",
          // Rebinding the shader sends its variables again.
          "SetShaderConstant(vs, Proj, 16 floats)", "SetTexture(0, tex1)"}},
    };
    for (const Case& c : cases)
    {
        test::RenderRig r;
        // The first argument, the reset at the start of a frame, stays off, so that the target
        // change is what causes the calls.
        r.mRender.SetBehaviour(false, c.resetsState, c.resetsScissor);
        std::unique_ptr<render::Texture> target;
        ASSERT_EQ(r.mRender.CreateTexture(&target), PV_OK);
        ASSERT_EQ(target->CreateRenderTarget(32, 32), PV_OK);
        r.mState.mScissorOn = c.scissorOn;
        const float rect[4] = {1, 2, 3, 4};
        std::memcpy(r.mState.mScissorRect, rect, sizeof(rect));
        EXPECT_EQ(r.Frame(
                      [&]
                      {
                          EXPECT_EQ(r.Sprite(0), PV_OK);
                          r.mState.mTarget = render::TargetRecord{target.get()};
                          EXPECT_EQ(r.Sprite(20), PV_OK);
                      }),
                  PV_OK);
        Calls between = r.CallsBetweenFirstTwoDraws();
        ASSERT_GE(between.size(), 2u) << c.what;
        EXPECT_EQ(between[0], "GetSurfaceLevel0(tex2)") << c.what;
        EXPECT_EQ(between[1], "SetRenderTarget(0, tex2.level0)") << c.what;
        EXPECT_EQ(Calls(between.begin() + 2, between.end()), c.expected) << c.what;
    }
}

TEST(RenderState, ClearRecordsThePendingTarget)
{
    test::RenderRig r;
    std::unique_ptr<render::Texture> target;
    ASSERT_EQ(r.mRender.CreateTexture(&target), PV_OK);
    ASSERT_EQ(target->CreateRenderTarget(32, 32), PV_OK);
    ASSERT_EQ(r.mRender.BeginFrame(), PV_OK);
    // Clear has to send this pending target before it clears, or it would wipe the target that was
    // bound before.
    r.mRender.SetTarget(render::TargetRecord{target.get()});
    // The device colour has alpha in the top byte. Green is 0.5 * 255 = 127.5, cut to 127 or 7f,
    // which gives 0xffff7f00. The two flags together are printed as 3.
    ASSERT_EQ(r.mRender.Clear(render::kClearColor | render::kClearDepth,
                              render::Color(1.0f, 0.5f, 0.0f, 1.0f), 1.0f, 7),
              PV_OK);
    // Back to the back buffer: recorded by the clear, not again by the draw.
    r.mRender.SetTarget(r.mRender.GetBackBufferTarget());
    ASSERT_EQ(r.mRender.Clear(render::kClearColor, render::Color(0xff000000u), 0.5f, 0), PV_OK);
    EXPECT_EQ(r.Sprite(0), PV_OK);
    ASSERT_EQ(r.mRender.EndFrame(), PV_OK);
    ASSERT_EQ(r.mRender.Execute(), PV_OK);
    const Calls& calls = r.mDevice.GetCalls();
    const Calls expected = {"BeginScene()",
                            "GetSurfaceLevel0(tex2)",
                            "SetRenderTarget(0, tex2.level0)",
                            "Clear(3, 0xffff7f00, 1, 7)",
                            "SetRenderTarget(0, backbuffer)",
                            "Clear(1, 0xff000000, 0.5, 0)"};
    // Creating the texture and recording the frame have already put calls in the list, so the
    // comparison starts at BeginScene.
    auto begin = std::find(calls.begin(), calls.end(), "BeginScene()");
    ASSERT_GE(calls.end() - begin, long(expected.size()));
    EXPECT_EQ(Calls(begin, begin + long(expected.size())), expected);
    // One for each clear; the sprite finds the back buffer already applied.
    EXPECT_EQ(r.mDevice.CountCalls("SetRenderTarget"), 2);
}

TEST(RenderState, ChangedShaderVariablesAloneRecordOnlyTheVariables)
{
    test::RenderRig r;
    // The stream records the address of the projection, and its floats are read during playback,
    // so the matrix has to outlive the whole Frame call.
    const math::Matrix4 other(true);
    EXPECT_EQ(r.Frame(
                  [&]
                  {
                      EXPECT_EQ(r.Sprite(0), PV_OK);
                      test::SpriteQuad quad;
                      quad.mShader = r.mTextured.Get();
                      quad.mTexture = r.mTexture.get();
                      quad.mProjection = &other;
                      quad.mX = 20;
                      EXPECT_EQ(test::DrawSpriteQuad(r.mRender, r.mState, quad), PV_OK);
                  }),
              PV_OK);
    const std::string texture = r.TextureName();
    // The texture is the same as before and is sent all the same: a changed variable makes the
    // shader dirty as a whole, and its variables go out together.
    EXPECT_EQ(r.CallsBetweenFirstTwoDraws(),
              (Calls{"SetShaderConstant(vs, Proj, 16 floats)", "SetTexture(0, " + texture + ")"}));
    EXPECT_EQ(r.mDevice.GetConstant(platform::ShaderStage::Vertex, "Proj"),
              std::vector<float>(&other.m0, &other.m0 + 16));
}

TEST(RenderState, VariablesAreRecordedOncePerFlushInWhichTheShaderIsDirty)
{
    test::RenderRig r;
    for (int frame = 0; frame < 2; ++frame)
    {
        r.mDevice.ClearCalls();
        EXPECT_EQ(r.Frame(
                      [&]
                      {
                          for (int i = 0; i < 4; ++i)
                          {
                              EXPECT_EQ(r.Sprite(float(i) * 10), PV_OK);
                          }
                      }),
                  PV_OK);
        // The first frame sends both variables with its one state flush; the
        // device keeps them, so the second frame sends nothing.
        EXPECT_EQ(r.mDevice.CountCalls("SetShaderConstant"), frame == 0 ? 1 : 0);
        EXPECT_EQ(r.mDevice.CountCalls("SetTexture"), frame == 0 ? 1 : 0);
        // The four sprites merge, so the state is flushed for a single draw.
        EXPECT_EQ(r.Draws().size(), 1u);
    }
}

TEST(RenderState, SwitchingShadersRecordsTheReturningShadersVariablesAgain)
{
    test::RenderRig r;
    EXPECT_EQ(r.Frame(
                  [&]
                  {
                      EXPECT_EQ(r.Sprite(0, r.mTextured.Get()), PV_OK);
                      EXPECT_EQ(r.Sprite(10, r.mTint.Get()), PV_OK);
                      EXPECT_EQ(r.Sprite(20, r.mTextured.Get()), PV_OK);
                  }),
              PV_OK);
    EXPECT_EQ(r.mDevice.CallsNamed("SetVertexShader"),
              (Calls{"SetVertexShader(vs2)", "SetVertexShader(vs3)", "SetVertexShader(vs2)"}));
    // One for each draw. The return to vs2 sends its projection and texture again although neither
    // has changed, because the variables of another shader were sent in between.
    EXPECT_EQ(r.mDevice.CountCalls("SetShaderConstant"), 3);
    EXPECT_EQ(r.mDevice.CountCalls("SetTexture"), 3);
    EXPECT_EQ(r.Draws().size(), 3u);
}

TEST(RenderState, PointersAreRecordedAtNativeWidth)
{
    test::RenderRig r;
    // Copied from the pending state, so the shader is the only difference and the stream holds
    // just the two commands.
    render::RenderState state = r.mRender.GetPendingState();
    state.mShaderImpl = r.mGeom->GetImpl();
    render::CommandBuffer& stream = r.mRender.GetCommandBuffer();
    ASSERT_EQ(r.mRender.ApplyRenderState(&state, false), PV_OK);
    ASSERT_EQ(r.mRender.FlushState(), PV_OK);
    // Opcode 6 with the impl, then opcode 7 with the impl, one variable: its
    // index and the projection pointer (null: not set yet).
    const int pointer = int(sizeof(void*));
    // With 8-byte pointers this is 12 + 22 = 34 bytes, with 4-byte pointers 8 + 14 = 22. The two
    // single bytes are the number of variables and the index of the one variable.
    ASSERT_EQ(stream.GetPosition(), (4 + pointer) + (4 + pointer + 1 + 1 + pointer));
    stream.Seek(0, 0);
    uint32_t opcode = 0;
    render::ShaderImpl* impl = nullptr;
    ASSERT_TRUE(stream.ReadValue(&opcode));
    // The stream holds raw addresses, so its contents mean something only in the process that
    // recorded them and only while the objects live.
    ASSERT_TRUE(stream.ReadPointer(&impl));
    EXPECT_EQ(opcode, render::kOpSetShader);
    EXPECT_EQ(impl, r.mGeom->GetImpl());
    ASSERT_TRUE(stream.ReadValue(&opcode));
    EXPECT_EQ(opcode, render::kOpShaderVariables);
    stream.Seek(0, 0);
}

TEST(RenderState, ResetStateOnBeginFrameRecordsEverythingAgain)
{
    for (bool reset : {false, true})
    {
        test::RenderRig r;
        // Only the first argument varies: whether BeginFrame forgets what the device was last
        // sent.
        r.mRender.SetBehaviour(reset, false, true);
        EXPECT_EQ(r.Frame([&] { EXPECT_EQ(r.Sprite(0), PV_OK); }), PV_OK);
        r.mDevice.ClearCalls();
        EXPECT_EQ(r.Frame([&] { EXPECT_EQ(r.Sprite(0), PV_OK); }), PV_OK);
        // The second frame equals the first. Without the reset it sends none of these calls, with
        // it each goes out once more.
        EXPECT_EQ(r.mDevice.CountCalls("SetVertexShader"), reset ? 1 : 0);
        EXPECT_EQ(r.mDevice.CountCalls("SetStreamSource"), reset ? 1 : 0);
        EXPECT_EQ(r.mDevice.CountCalls("SetShaderConstant"), reset ? 1 : 0);
    }
}

TEST(RenderState, ResetStateCacheRestoresTheDefaults)
{
    test::RenderRig r;
    EXPECT_EQ(r.Frame([&] { EXPECT_EQ(r.Sprite(0), PV_OK); }), PV_OK);
    r.mRender.ResetStateCache();
    // Both copies have to go back together, since the difference between them decides what a draw
    // sends.
    for (const render::RenderState* state :
         {&r.mRender.GetPendingState(), &r.mRender.GetAppliedState()})
    {
        EXPECT_EQ(state->mTarget.mTexture, nullptr);
        EXPECT_EQ(state->mShaderImpl, nullptr);
        EXPECT_EQ(state->mVertexBuffer, nullptr);
        EXPECT_EQ(state->mIndexBuffer, nullptr);
        // The sprite was drawn with alpha blending, so this value shows that the cache really
        // changed.
        EXPECT_EQ(state->mBlendMode, render::kBlendOpaque);
        EXPECT_FALSE(state->mScissorOn);
        EXPECT_FALSE(state->mDepthTestOn);
        EXPECT_TRUE(state->mDepthWriteOn);
    }
}

// Each frame draws the same steps; the device must clip the last draw of the
// frame as that draw asks, in every frame, whatever the steps before did to
// the device's rectangle.
TEST(RenderState, TheDeviceClipsEveryFrameAsTheLastDrawAsks)
{
    struct Step
    {
        bool onTarget;
        bool clipped;
        float rect[4];
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        platform::ScissorRect expected; // left, top, right, bottom of the last step
    };
    // Steps without clipping carry a rectangle of zeros. It is not sent while the scissor is off,
    // so the cache must not take it for the rectangle the device holds.
    const Step plainBack{false, false, {}};
    const Step plainTarget{true, false, {}};
    const Step clipBack{false, true, {1, 2, 3, 4}};
    const Step clipTarget{true, true, {1, 2, 3, 4}};
    // Each case ends with a clipped step, and that step is the one checked. A negative size counts
    // as 0: x 10 with width -5 gives a right edge of 10 and not 5, and y 12 with height -4 gives a
    // bottom edge of 12, so the edges do not cross.
    const Case cases[] = {
        {"a clip after an unclipped draw on a new target",
         {plainBack, plainTarget, clipTarget},
         {1, 2, 4, 6}},
        {"a clip on the back buffer after a clipped target",
         {clipTarget, plainBack, clipBack},
         {1, 2, 4, 6}},
        {"the same clip on one target", {clipBack, plainBack, clipBack}, {1, 2, 4, 6}},
        {"a clip of negative width", {{false, true, {10, 12, -5, 4}}}, {10, 12, 10, 16}},
        {"a clip of negative height", {{true, true, {10, 12, 5, -4}}}, {10, 12, 15, 12}},
    };
    for (const Case& c : cases)
    {
        test::RenderRig r;
        std::unique_ptr<render::Texture> target;
        ASSERT_EQ(r.mRender.CreateTexture(&target), PV_OK);
        ASSERT_EQ(target->CreateRenderTarget(32, 32), PV_OK);
        // The first frame starts from a fresh cache, the later ones from what the last step of the
        // frame before has left. A wrong belief about the device may show only there.
        for (int frame = 0; frame < 3; ++frame)
        {
            SCOPED_TRACE(testing::Message() << c.what << ", frame " << frame);
            EXPECT_EQ(r.Frame(
                          [&]
                          {
                              for (const Step& step : c.steps)
                              {
                                  r.mState.mTarget = step.onTarget
                                                         ? render::TargetRecord{target.get()}
                                                         : r.mRender.GetBackBufferTarget();
                                  r.mState.mScissorOn = step.clipped;
                                  std::memcpy(r.mState.mScissorRect, step.rect,
                                              sizeof(step.rect));
                                  EXPECT_EQ(r.Sprite(0), PV_OK);
                              }
                          }),
                      PV_OK);
            EXPECT_EQ(r.mDevice.GetRenderState(platform::DeviceRenderState::ScissorTestEnable),
                      1u);
            // Looks at the rectangle the device ends up with and not at the calls, so leaving out
            // a call that is not needed passes as well.
            const platform::ScissorRect& device = r.mDevice.GetScissorRect();
            EXPECT_EQ(device.mLeft, c.expected.mLeft);
            EXPECT_EQ(device.mTop, c.expected.mTop);
            EXPECT_EQ(device.mRight, c.expected.mRight);
            EXPECT_EQ(device.mBottom, c.expected.mBottom);
        }
    }
}

// A playback that stops at a failing device call leaves the device with part
// of the frame's state; the next frame sends all of it again.
TEST(RenderState, AFailedPlaybackSendsTheWholeStateAgainNextFrame)
{
    // Samples of the state the sprite needs, from the shader to the texture. Only their presence
    // is checked below, not their order.
    const Calls wanted = {"SetVertexShader(vs2)", "SetStreamSource(0, vb1, 0, 32)",
                          "SetIndices(ib1)", "SetRenderState(ScissorTestEnable, 1)",
                          "SetScissorRect(1, 2, 4, 6)", "SetTexture(0, tex1)"};
    // The stops lie at different depths of the playback: at SetStreamSource the shader is already
    // bound, while at Present the state and the draw have gone through.
    for (const char* failing : {"SetStreamSource", "SetScissorRect", "DrawIndexedPrimitive",
                                "Present"})
    {
        SCOPED_TRACE(failing);
        test::RenderRig r;
        r.mState.mScissorOn = true;
        const float rect[4] = {1, 2, 3, 4};
        std::memcpy(r.mState.mScissorRect, rect, sizeof(rect));
        if (std::string(failing) == "Present")
        {
            r.mDevice.QueuePresentResult(platform::DeviceResult::Failed);
        }
        else
        {
            r.mDevice.FailCall(failing, platform::DeviceResult::InvalidCall);
        }
        EXPECT_NE(r.Frame([&] { EXPECT_EQ(r.Sprite(0), PV_OK); }), PV_OK);
        r.mDevice.ClearCalls();
        // Nothing resets the cache by hand in between, so the failure itself must make the
        // renderer forget what it has sent. Otherwise the calls that succeeded before the stop,
        // such as SetVertexShader, would be missing from this frame.
        EXPECT_EQ(r.Frame([&] { EXPECT_EQ(r.Sprite(0), PV_OK); }), PV_OK);
        const Calls& calls = r.mDevice.GetCalls();
        for (const std::string& call : wanted)
        {
            EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
        }
        // The projection goes out again as well, even where the failed frame had already delivered
        // it.
        EXPECT_EQ(r.mDevice.CountCalls("SetShaderConstant"), 1);
        EXPECT_EQ(r.Draws().size(), 1u);
    }
}
