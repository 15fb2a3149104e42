/*
 * Checks how the drawing context turns image, line, rectangle and custom geometry calls into
 * vertices, batches and device state. A test draws inside Frame, or through a context of its own,
 * then compares the logged calls and the pool contents with exact values. A draw call returns a
 * temporary that collects anchors, flips and transforms and draws when it is destroyed, normally
 * at the end of the statement. Quads have their corners in the order top left, top right, bottom
 * right, bottom left, and positions are half a pixel less than the coordinates asked for.
 */
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/RenderTarget.h"
#include "Tests/Core/Render/GraphicsFixture.h"

#include <cmath>
#include <numbers>

using test::Calls;
using test::GraphicsTest;

namespace
{

// An anchor pair and the resulting top-left corner of the quad.
struct AnchorCase
{
    int mHorizontal;
    int mVertical;
    float mLeft; // before the half-pixel offset
    float mTop;
};

TEST_F(GraphicsTest, AnchorsPlaceTheQuadAroundTheDrawingPosition)
{
    // The image is 64 x 32; anchor 2 centres by exactly half of it.
    const AnchorCase cases[] = {
        {render::kAnchorStart, render::kAnchorStart, 0, 0},
        {render::kAnchorEnd, render::kAnchorStart, -64, 0},
        {render::kAnchorCentre, render::kAnchorStart, -32, 0},
        {render::kAnchorStart, render::kAnchorEnd, 0, -32},
        {render::kAnchorEnd, render::kAnchorCentre, -64, -16},
        {render::kAnchorCentre, render::kAnchorCentre, -32, -16},
    };
    for (const AnchorCase& c : cases)
    {
        Frame([&](render::Graphics& g)
              { g.DrawImage(mImage.get()).Anchor(c.mHorizontal, c.mVertical); });
        const auto v = Vertices2D(4);
        SCOPED_TRACE(testing::Message() << c.mHorizontal << ", " << c.mVertical);
        // For an end and centre anchor the corner is (-64, -16), so v[0] is (-64.5, -16.5) and
        // v[2] is (-64 + 63.5, -16 + 31.5) = (-0.5, 15.5). The texture coordinates stay the same
        // for every anchor.
        ExpectCorner(v[0], c.mLeft - 0.5f, c.mTop - 0.5f, 0, 0);
        ExpectCorner(v[1], c.mLeft + 63.5f, c.mTop - 0.5f, 1, 0);
        ExpectCorner(v[2], c.mLeft + 63.5f, c.mTop + 31.5f, 1, 1);
        ExpectCorner(v[3], c.mLeft - 0.5f, c.mTop + 31.5f, 0, 1);
    }
}

struct FlipCase
{
    bool mX;
    bool mY;
    float mU0, mV0; // texture coordinates of the top-left corner
};

TEST_F(GraphicsTest, FlipsSwapTextureCoordinatesAndKeepTheQuad)
{
    const FlipCase cases[] = {
        {false, false, 0, 0}, {true, false, 1, 0}, {false, true, 0, 1}, {true, true, 1, 1}};
    for (const FlipCase& c : cases)
    {
        Frame([&](render::Graphics& g) { g.DrawImage(mImage.get()).Flip(c.mX, c.mY); });
        const auto v = Vertices2D(4);
        SCOPED_TRACE(testing::Message() << c.mX << ", " << c.mY);
        ExpectCorner(v[0], -0.5f, -0.5f, c.mU0, c.mV0);
        // The opposite corner samples the opposite texel: both flips turn the
        // picture by 180 degrees.
        ExpectCorner(v[2], 63.5f, 31.5f, 1 - c.mU0, 1 - c.mV0);
    }
}

// A tint and the specular colour expected from it: the green byte holds the tint and the blue byte
// the rest up to 255.
struct TintCase
{
    float mTint;
    uint32_t mSpecular;
};

// A tint of 0.5 is 127.5 of 255, cut to 127 (0x7F), which leaves 128 (0x80) for blue. A tint of
// 1.5 gives the same as 1. The diffuse colour is the context colour whatever the tint, and its
// blue of 0.5 is cut to 0x7F in the same way.
TEST_F(GraphicsTest, TintTravelsInTheSpecularColour)
{
    const TintCase cases[] = {
        {0.0f, 0x000000FFu}, {1.0f, 0x0000FF00u}, {0.5f, 0x00007F80u}, {1.5f, 0x0000FF00u}};
    for (const TintCase& c : cases)
    {
        Frame(
            [&](render::Graphics& g)
            {
                g.mTint = c.mTint;
                g.SetColorRGBA(1.0f, 0.0f, 0.5f, 1.0f);
                g.DrawImage(mImage.get());
            });
        const auto v = Vertices2D(4);
        for (const render::SVertex2D& vertex : v)
        {
            EXPECT_EQ(vertex.specular, c.mSpecular) << c.mTint;
            EXPECT_EQ(vertex.diffuse, 0xFFFF007Fu);
        }
    }
}

TEST_F(GraphicsTest, AChainedExpressionDrawsOnceWithTheLastTransform)
{
    Frame([&](render::Graphics& g) { g.DrawImage(mImage.get()).Translate({10, 20}).Scale(2); });
    // One quad of 4 vertices and 2 triangles: the temporaries passed along the chain must not draw
    // on their own.
    EXPECT_EQ(DrawCalls(), (Calls{"DrawIndexedPrimitive(TriangleList, 0, 0, 4, 0, 2)"}));
    const auto v = Vertices2D(4);
    // Scaled about the image's own origin, then moved to the offset.
    ExpectCorner(v[0], 9.5f, 19.5f, 0, 0);
    // The far corner is 64 x 32 doubled and then moved. Translate comes first in the chain, yet
    // the offset is not doubled, and neither is the half pixel.
    ExpectCorner(v[2], 10 + 128 - 0.5f, 20 + 64 - 0.5f, 1, 1);
}

TEST_F(GraphicsTest, AMovedTemporaryDrawsOnceWhenItsLastOwnerGoes)
{
    Frame(
        [&](render::Graphics& g)
        {
            auto first = g.DrawImage(mImage.get());
            {
                // Moving hands over the duty to draw, so the emptied first is no longer pending.
                // The quad is written when second goes out of scope at the closing brace, which is
                // why the pool holds 4 vertices before the callback ends.
                auto second = std::move(first);
                EXPECT_FALSE(first.IsPending());
                EXPECT_TRUE(second.IsPending());
            }
            EXPECT_EQ(mRig.mRender.GetVertexCache<render::SVertex2D>()
                          ->GetFirstBuffer()
                          ->GetImpl()
                          ->GetUsed(),
                      4);
        });
    EXPECT_EQ(DrawCalls().size(), 1u);
}

TEST_F(GraphicsTest, ImagesOfOneTextureMergeIntoOneDrawPerVertexBuffer)
{
    // 10,240 quads fill the first vertex buffer, 2,560 each overflow buffer;
    // the quads share the static quad indices, so only a new vertex buffer
    // starts a new draw.
    Frame(
        [&](render::Graphics& g)
        {
            for (int i = 0; i < 20000; ++i)
            {
                g.DrawImage(mImage.get()).Translate({float(i % 1000), float(i / 1000)});
            }
        });
    // The first buffer takes 40,960 vertices, or 10,240 quads. Three more take 2,560 each, and the
    // last gets the remaining 20,000 - 17,920 = 2,080 quads, which are 8,320 vertices and 4,160
    // triangles.
    EXPECT_EQ(DrawCalls(), (Calls{"DrawIndexedPrimitive(TriangleList, 0, 0, 40960, 0, 20480)",
                                  "DrawIndexedPrimitive(TriangleList, 0, 0, 10240, 0, 5120)",
                                  "DrawIndexedPrimitive(TriangleList, 0, 0, 10240, 0, 5120)",
                                  "DrawIndexedPrimitive(TriangleList, 0, 0, 10240, 0, 5120)",
                                  "DrawIndexedPrimitive(TriangleList, 0, 0, 8320, 0, 4160)"}));
    // All five draws use the same static index buffer, so binding it once is enough.
    EXPECT_EQ(mRig.mDevice.CountCalls("SetIndices"), 1);
}

TEST_F(GraphicsTest, QuadsOffTheQuadGridWriteTheirOwnIndices)
{
    Frame(
        [&](render::Graphics& g)
        {
            // One stray vertex makes the image's quad start at vertex 1. The shared quad indices
            // only fit quads that start at a multiple of four, so this one gets indices of its
            // own, 1 to 4.
            void* bits = nullptr;
            render::BufferAllocation odd;
            // A failed ASSERT returns only from this callback; the frame still ends and the checks
            // after it run.
            ASSERT_EQ(mRig.mRender.GetVertexCache<render::SVertex2D>()->Allocate(1, &bits, &odd),
                      PV_OK);
            g.DrawImage(mImage.get());
        });
    EXPECT_EQ(Indices32(6), (std::vector<uint32_t>{1, 2, 3, 1, 3, 4}));
    EXPECT_EQ(DrawCalls(), (Calls{"DrawIndexedPrimitive(TriangleList, 0, 1, 4, 0, 2)"}));
}

TEST_F(GraphicsTest, DrawingIntoARectangleStretchesTheSourcePart)
{
    Frame(
        [&](render::Graphics& g)
        {
            g.DrawImageInRect(mImage.get(), {100, 50, 32, 64});
            g.DrawImagePartInRect(mImage.get(), {16, 8, 32, 16}, {0, 0, 64, 64});
            g.DrawImagePart(mImage.get(), {16, 8, 32, 16}).Anchor(2, 2);
        });
    // Rectangles are given as x, y, width and height. The part {16, 8, 32, 16} of the 64 x 32
    // image covers 16/64 = 0.25 to 48/64 = 0.75 across, and the same down. Drawn without a target
    // rectangle it keeps its own size, so centring moves it by (-16, -8).
    const auto v = Vertices2D(12);
    ExpectCorner(v[0], 99.5f, 49.5f, 0, 0);
    ExpectCorner(v[2], 131.5f, 113.5f, 1, 1);
    ExpectCorner(v[4], -0.5f, -0.5f, 0.25f, 0.25f);
    ExpectCorner(v[6], 63.5f, 63.5f, 0.75f, 0.75f);
    ExpectCorner(v[8], -16.5f, -8.5f, 0.25f, 0.25f);
    ExpectCorner(v[10], 15.5f, 7.5f, 0.75f, 0.75f);
}

TEST_F(GraphicsTest, TheWorldTransformFollowsTheDrawsOwn)
{
    math::Transform3D world;
    world.Translate(100, 200, 0);
    Frame(
        [&](render::Graphics& g)
        {
            // The context keeps a pointer, so later changes to world reach later draws. The first
            // draw is finished at the end of its statement and is not touched by the Reset below.
            g.mWorldTransform = &world;
            g.DrawImage(mImage.get()).Translate({10, 20});
            world.Reset();
            world.Rotate(0, 0, std::numbers::pi_v<float> / 2);
            g.DrawImage(mImage.get());
        });
    const auto v = Vertices2D(8);
    // The draw's own offset and the world's add up: 100 + 10 - 0.5 and 200 + 20 - 0.5.
    ExpectCorner(v[0], 109.5f, 219.5f, 0, 0);
    // A quarter turn through the matrix: (64, 0) lands on the y axis.
    EXPECT_NEAR(std::fabs(v[5].x + 0.5f), 0.0f, 1e-3f);
    // Corner 5 is the top right of the second quad. The absolute value leaves open which way the
    // turn goes.
    EXPECT_NEAR(std::fabs(v[5].y + 0.5f), 64.0f, 1e-3f);
}

// An unknown kind such as 3 leaves the default as it was. SetShader makes the kind custom even
// when given the shader already in use, and SetShader(nullptr) falls back to the image shader of
// the last default while the kind stays custom. SetDefaultShader also ends the use of a custom
// shader.
TEST_F(GraphicsTest, DefaultShaderKinds)
{
    render::Graphics g(&mRig.mRender);
    render::ShaderTextured* textured = g.GetImageShader();
    EXPECT_EQ(g.GetDefaultShaderKind(), render::kShaderTextured);
    g.SetDefaultShader(render::kShaderTint);
    render::ShaderTextured* tint = g.GetImageShader();
    EXPECT_NE(tint, textured);
    g.SetDefaultShader(3);
    EXPECT_EQ(g.GetImageShader(), tint);
    EXPECT_EQ(g.GetDefaultShaderKind(), render::kShaderTint);
    g.SetShader(tint);
    EXPECT_EQ(g.GetDefaultShaderKind(), render::kShaderCustom);
    g.SetDefaultShader(render::kShaderTextured);
    EXPECT_EQ(g.GetImageShader(), textured);
    g.SetShader(nullptr);
    EXPECT_EQ(g.GetImageShader(), textured);
    EXPECT_EQ(g.GetDefaultShaderKind(), render::kShaderCustom);
}

TEST_F(GraphicsTest, LinesAndRectanglesUseTheGeometryPoolInTheContextColour)
{
    Frame(
        [&](render::Graphics& g)
        {
            g.SetColor(render::Color(0x80FF0000u));
            g.DrawLine({1, 2, 0}, {11, 12, 0});
            g.FillRect({10, 20, 30, 40});
        });
    const auto v = VerticesGeom(6);
    // The line's two vertices come first, then the rectangle's four corners, where {10, 20, 30,
    // 40} reaches to (40, 60).
    const float expected[6][2] = {{1, 2}, {11, 12}, {10, 20}, {40, 20}, {40, 60}, {10, 60}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ(v[size_t(i)].x, expected[i][0] - 0.5f) << i;
        EXPECT_FLOAT_EQ(v[size_t(i)].y, expected[i][1] - 0.5f) << i;
        EXPECT_EQ(v[size_t(i)].diffuse, 0x80FF0000u) << i;
    }
    // Line and rectangle share one vertex pool, so the rectangle starts at vertex 2 and its
    // indices count from there. The line is drawn without indices.
    EXPECT_EQ(Indices32(6), (std::vector<uint32_t>{2, 3, 4, 2, 4, 5}));
    EXPECT_EQ(DrawCalls(), (Calls{"DrawPrimitive(LineList, 0, 1)",
                                  "DrawIndexedPrimitive(TriangleList, 0, 2, 4, 0, 2)"}));
}

TEST_F(GraphicsTest, CustomGeometryDerivesItsPrimitiveCount)
{
    Frame(
        [&](render::Graphics& g)
        {
            void* bits = nullptr;
            render::BufferAllocation vertices;
            render::BufferAllocation indices;
            ASSERT_EQ(
                mRig.mRender.GetVertexCache<render::SVertexGeom>()->Allocate(5, &bits, &vertices),
                PV_OK);
            auto* geometry = static_cast<render::SVertexGeom*>(bits);
            for (int i = 0; i < 5; ++i)
            {
                geometry[i] = {float(i), float(i * i), 0.0f, 0xFFFFFFFFu};
            }
            // The transform is applied to the vertices in place, so bits holds the moved positions
            // when the second draw uses them.
            g.DrawCustom(render::kPrimitiveTriangleFan, bits, vertices).Translate({100, 0});
            void* indexBits = nullptr;
            ASSERT_EQ(mRig.mRender.GetIndexCache32()->Allocate(4, &indexBits, &indices), PV_OK);
            const uint32_t strip[4] = {0, 1, 2, 3};
            std::copy(strip, strip + 4, static_cast<uint32_t*>(indexBits));
            g.DrawCustomIndexed(render::kPrimitiveLineStrip, bits, vertices, indices, nullptr);
        });
    // A fan has two triangles fewer than vertices, 5 - 2 = 3. A line strip has one line fewer than
    // indices, 4 - 1 = 3.
    EXPECT_EQ(DrawCalls(), (Calls{"DrawPrimitive(TriangleFan, 0, 3)",
                                  "DrawIndexedPrimitive(LineStrip, 0, 0, 5, 0, 3)"}));
    // The second draw moved the same vertices by the pixel-centre offset again.
    EXPECT_FLOAT_EQ(VerticesGeom(2)[1].x, 101.0f - 1.0f);
}

TEST_F(GraphicsTest, TheClipRectangleSwitchesTheScissorTest)
{
    Frame(
        [&](render::Graphics& g)
        {
            g.SetClipRect({10, 20, 30, 40});
            g.DrawImage(mImage.get());
            g.ResetClipRect();
            g.SetBlendMode(render::kBlendAdditive);
            g.DrawImage(mImage.get());
        });
    const Calls calls = mRig.mDevice.GetCalls();
    // Gives the position of the first matching call, or the size of the log when there is none.
    auto at = [&](const std::string& call)
    { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    // The clip rectangle is given as x, y, width and height, but the device gets left, top, right
    // and bottom: 10 + 30 = 40 and 20 + 40 = 60.
    const auto rect = at("SetScissorRect(10, 20, 40, 60)");
    const auto off = at("SetRenderState(ScissorTestEnable, 0)");
    const auto additive = at("SetRenderState(DestinationBlend, One)");
    ASSERT_LT(rect, off);
    // Together with the check above this proves that both calls were made, since a missing one
    // would sit at calls.size(). The blend state is only checked for being set, not for its place.
    ASSERT_LT(off, long(calls.size()));
    EXPECT_LT(additive, long(calls.size()));
    EXPECT_EQ(DrawCalls().size(), 2u);
}

TEST_F(GraphicsTest, AContextOnATargetOutsideAFrameBracketsItsOwn)
{
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(mRig.mRender.CreateRenderTarget(128, 64, &target, true), PV_OK);
    // Removes the calls made while creating the target, so that the log checks below see only the
    // context's own.
    mRig.mDevice.ClearCalls();
    {
        // The block ends the context before the log is read, as its destructor sends the remaining
        // work and closes the frame.
        render::Graphics g(target.get());
        EXPECT_TRUE(g.OwnsFrame());
        EXPECT_EQ(&g.GetProjection(), &target->mProjection);
        g.Clear(render::kClearColor, render::Color(0, 0, 0, 0), 1.0f, 0);
        g.DrawImage(mImage.get());
        // While the context is alive the clear and the draw are still held back: the log is empty
        // or begins with the lock of a buffer being filled.
        EXPECT_TRUE(mRig.mDevice.GetCalls().empty() ||
                    mRig.mDevice.GetCalls().front().compare(0, 4, "Lock") == 0);
    }
    const Calls calls = mRig.mDevice.GetCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "BeginScene()"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "EndScene()"), calls.end());
    // The target is set exactly once; the clear and the draw share it.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c)
                            { return c.rfind("SetRenderTarget", 0) == 0; }),
              1);
    EXPECT_EQ(DrawCalls().size(), 1u);
    // (0, 0) to (2 / 128, -2 / 64) scaled, moved by (-1, 1).
    EXPECT_FLOAT_EQ(target->mProjection.m0, 2.0f / 128);
    EXPECT_FLOAT_EQ(target->mProjection.m5, -2.0f / 64);
}

// An image without a texture and a null image are both accepted and logged as no draw. The null
// draw still returns an object that can be chained, here with Scale.
TEST_F(GraphicsTest, ADrawWithoutATextureOrRoomDrawsNothing)
{
    render::Image empty;
    Frame(
        [&](render::Graphics& g)
        {
            g.DrawImage(&empty);
            g.DrawImage(nullptr).Scale(2);
        });
    EXPECT_TRUE(DrawCalls().empty());
}

} // namespace

namespace
{

// A context that only clears its target between two draws of a back-buffer
// context must not take those draws with it.
TEST_F(GraphicsTest, AContextThatOnlyClearsATargetKeepsTheNextDrawOnTheBackBuffer)
{
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(mRig.mRender.CreateRenderTarget(128, 64, &target, true), PV_OK);
    Frame(
        [&](render::Graphics& g)
        {
            g.DrawImage(mImage.get());
            {
                // The inner context goes away before the second draw is made, so its clear and its
                // change of target fall between the two draws of g.
                render::Graphics other(target.get());
                other.Clear(render::kClearColor, render::Color(0, 0, 0, 0), 1.0f, 0);
            }
            g.DrawImage(mImage.get()).Scale(2);
        });
    const Calls calls = mRig.mDevice.GetCalls();
    // A frame starts on the back buffer.
    std::string lastTarget = "SetRenderTarget(0, backbuffer)";
    // Replays the log, noting for every draw the target that was last set. The prefix "Draw"
    // covers indexed and plain draws alike.
    std::vector<std::string> drawnInto;
    for (const std::string& call : calls)
    {
        if (call.rfind("SetRenderTarget", 0) == 0)
        {
            lastTarget = call;
        }
        else if (call.rfind("Draw", 0) == 0)
        {
            drawnInto.push_back(lastTarget);
        }
    }
    // Exactly two draws, both on the back buffer: the clear adds none, and the images are not
    // merged across the change of target.
    EXPECT_EQ(drawnInto, Calls(2, "SetRenderTarget(0, backbuffer)"));
}

} // namespace
