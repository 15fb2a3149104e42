// Image draws write their quads straight for transforms that only move and
// scale, and vertex by vertex otherwise, and skip setting a state that is
// already set: all ways must record the same command stream, leave the same
// vertices and reach the device the same way.

#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/DrawParam.h"
#include "Tests/Core/Render/GraphicsFixture.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Helpers/TempDir.h"

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

namespace
{

// Hands the transform on but admits no axis steps, so that the draw takes
// the vertex-by-vertex path.
class VertexByVertex : public render::DrawParam
{
public:
    explicit VertexByVertex(const render::DrawParam& inner) : mInner(inner) {}
    PvResultEnum Apply(void* vertices, const render::VertexFormat* format, int count) const override
    {
        return mInner.Apply(vertices, format, count);
    }
    bool AppendAxisSteps(render::AxisSteps*) const override { return false; }

private:
    const render::DrawParam& mInner;
};

enum TransformKind
{
    kNone,
    kTranslate,
    kTranslateScale, // Translate, then Scale: a Transform2D
    kStretch,        // a Transform2D with a scale and a translation
    kTinyOffset,     // a Transform2D whose offset is negligible
    kRotate,
};

// One image draw of a frame.
struct QuadCase
{
    bool mAtlas;
    bool mFlipX;
    bool mFlipY;
    int mAnchor;
    TransformKind mTransform;
    render::Color mColor;
    float mTint;
    const math::Transform3D* mWorld;
    int mBlend = render::kBlendAlpha;
};

// Draws of plain and atlas images; the fixture writes a 4 x 4 atlas whose
// member "z" is its top-right quarter.
class ImageQuadTest : public test::GraphicsTest
{
protected:
    void SetUp() override
    {
        test::GraphicsTest::SetUp();
        mPreviousFolder = std::filesystem::current_path();
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                      base::ToWideString(mDir.Folder(), base::StringEncoding::Utf8)),
                  PV_OK);
        mDir.WriteFile("ui/atlas.png",
                       test::DevilFile({4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu)}, L".png"));
        mDir.WriteFile("ui/layers.xml",
                       "<Layers><Layer name=\"z\" x=\"0\" y=\"0\" width=\"2\" height=\"2\""
                       " atlas=\"atlas.png\" tu1=\"0.5\" tv1=\"0\" tu2=\"1\" tv2=\"0.5\"/>"
                       "</Layers>");
        std::unique_ptr<file::ImageContainer> layout(
            file::FileManager::Instance()->OpenImageContainer(L"ui"));
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(mRig.mRender.LoadImage(L"z", layout.get(), &mAtlasImage, nullptr), PV_OK);
        ASSERT_NE(mAtlasImage->GetAtlasInfo(), nullptr);
    }

    void TearDown() override
    {
        mAtlasImage.reset();
        std::filesystem::current_path(mPreviousFolder);
    }

    void Draw(render::Graphics& g, const QuadCase& c, bool vertexByVertex)
    {
        g.mWorldTransform = c.mWorld;
        g.SetBlendMode(c.mBlend);
        g.mColor = c.mColor;
        g.mTint = c.mTint;
        render::DrawImageParam record;
        record.Attach(&g);
        record.mImage = c.mAtlas ? mAtlasImage.get() : mImage.get();
        record.mSource = {1.0f, 0.5f, record.mImage->GetWidth() - 1.0f, 1.25f};
        record.mHorizontalAnchor = c.mAnchor;
        record.mVerticalAnchor = (c.mAnchor + 1) % 3;
        record.mFlipX = c.mFlipX;
        record.mFlipY = c.mFlipY;
        math::Transform2D transform;
        switch (c.mTransform)
        {
        case kTranslate:
            Finish(
                record,
                render::DrawTranslate2DParam<render::DrawImageParam>(record, false, 10.25f, -3.5f),
                vertexByVertex);
            return;
        case kTranslateScale:
            transform.Scale(1.5f, 1.5f);
            transform.Translate(7.0f, 9.0f);
            break;
        case kStretch:
            transform.Scale(3.0f, 0.75f);
            transform.Translate(100.3f, 50.7f);
            break;
        case kTinyOffset:
            transform.Translate(0.0001f, -0.0001f);
            break;
        case kRotate:
            transform.Rotate(std::numbers::pi_v<float> / 6);
            transform.Translate(20.0f, 30.0f);
            break;
        case kNone:
            Finish(record, render::DrawUntransformedParam<render::DrawImageParam>(record, false),
                   vertexByVertex);
            return;
        }
        Finish(record,
               render::DrawTransform2DParam<render::DrawImageParam>(record, false, transform),
               vertexByVertex);
    }

    // Draws the record with the transform of a temporary that is not pending.
    static void Finish(render::DrawImageParam& record, render::DrawParam&& transform,
                       bool vertexByVertex)
    {
        VertexByVertex generic(transform);
        render::DrawParam* used = vertexByVertex ? &generic : &transform;
        ASSERT_EQ(record.Draw(used), PV_OK);
    }

    // What one frame of the draws leaves: the recorded stream, the device
    // calls of its playback and the first vertex buffer's vertices. The
    // reference draws vertex by vertex, each draw through a context of its
    // own, which hands its whole state to the Render again.
    struct Recorded
    {
        std::vector<uint8_t> mStream;
        test::Calls mCalls;
        std::vector<uint8_t> mVertices;
    };

    Recorded Record(const std::vector<QuadCase>& cases, bool reference)
    {
        render::Render& render = mRig.mRender;
        mRig.mDevice.ClearCalls();
        EXPECT_TRUE(render.IsReady());
        EXPECT_EQ(render.BeginFrame(), PV_OK);
        {
            render::Graphics g(&render);
            g.Clear(render::kClearColor, render::Color(0, 0, 0, 1), 1.0f, 0);
            for (const QuadCase& c : cases)
            {
                if (reference)
                {
                    render::Graphics own(&render);
                    Draw(own, c, true);
                }
                else
                {
                    Draw(g, c, false);
                }
            }
        }
        EXPECT_EQ(render.EndFrame(), PV_OK);
        EXPECT_EQ(render.Present(), PV_OK);
        Recorded recorded;
        const uint8_t* stream = render.GetCommandBuffer().GetData();
        recorded.mStream.assign(stream, stream + render.GetCommandBuffer().GetPosition());
        EXPECT_EQ(render.Execute(), PV_OK);
        recorded.mCalls = mRig.mDevice.GetCalls();
        const auto vertices = Vertices2D(cases.size() * 4);
        const auto* bytes = reinterpret_cast<const uint8_t*>(vertices.data());
        recorded.mVertices.assign(bytes, bytes + vertices.size() * sizeof(render::SVertex2D));
        return recorded;
    }

    test::TempDir mDir;
    std::filesystem::path mPreviousFolder;
    std::unique_ptr<render::Image> mAtlasImage;
};

TEST_F(ImageQuadTest, StraightQuadsRecordWhatVertexByVertexQuadsRecord)
{
    math::Transform3D moved;
    moved.Translate(30.5f, -12.25f, 4.0f);
    math::Transform3D movedAndScaled;
    movedAndScaled.Translate(5.0f, 6.0f, 0.0f);
    movedAndScaled.Scale(2.0f, 0.5f, 1.0f);
    movedAndScaled.Translate(-0.75f, 0.125f, 0.0f);
    math::Transform3D barelyMoved;
    barelyMoved.Translate(0.0001f, 0.0001f, 1.0f);
    math::Transform3D turned;
    turned.Rotate(0.0f, 0.0f, 0.3f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const render::Color white(1, 1, 1, 1);
    const render::Color odd(0.2f, 1.5f, -0.1f, 0.5f);

    // Each frame draws its quads in turn; colours, tints, images, blend modes
    // and world transforms change between the draws of a frame, so that
    // state is set again or kept.
    const std::vector<std::vector<QuadCase>> frames = {
        {{false, false, false, 0, kNone, white, 0.0f, nullptr},
         {false, false, false, 0, kTranslate, white, 0.0f, nullptr},
         {false, true, false, 1, kTranslate, white, 0.0f, nullptr, render::kBlendAdditive},
         {false, false, true, 2, kTranslate, odd, 0.5f, nullptr},
         {false, true, true, 2, kTranslate, odd, 0.5f, nullptr}},
        {{true, false, false, 0, kNone, white, 1.0f, nullptr},
         {true, true, true, 1, kTranslate, white, 1.0f, nullptr},
         {false, false, false, 2, kTranslate, white, 0.0f, nullptr},
         {true, false, true, 0, kStretch, {nan, 0.5f, 0.5f, 1.0f}, nan, nullptr}},
        {{false, false, false, 0, kTranslateScale, white, 0.0f, &moved},
         {false, true, false, 1, kStretch, odd, 0.25f, &movedAndScaled},
         {true, false, true, 2, kTinyOffset, white, 0.0f, &barelyMoved},
         {false, false, false, 0, kTranslate, white, 0.0f, &movedAndScaled}},
        {{false, false, false, 0, kRotate, white, 0.0f, nullptr},
         {true, true, false, 1, kTranslate, odd, 0.0f, &turned},
         {false, false, false, 2, kTranslate, white, 0.0f, nullptr}},
    };
    for (size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        // The first frame sets the state that both of the others start from.
        Record(frames[i], false);
        const Recorded straight = Record(frames[i], false);
        const Recorded vertexByVertex = Record(frames[i], true);
        EXPECT_EQ(straight.mStream, vertexByVertex.mStream);

        EXPECT_EQ(straight.mCalls, vertexByVertex.mCalls);
        EXPECT_EQ(straight.mVertices, vertexByVertex.mVertices);
    }
}

// The steps move x and y as the position helpers move every vertex, and
// transforms that rotate or are matrices have none.
TEST(AxisSteps, MoveCoordinatesAsThePositionHelpersDo)
{
    math::Transform2D none;
    math::Transform2D scaled;
    scaled.Scale(-1.0f, 2.5f);
    scaled.Translate(3.25f, 0.0001f);
    math::Transform2D tiny;
    tiny.Translate(0.0002f, 0.0001f);
    math::Transform2D turned;
    turned.Rotate(0.5f);
    math::Transform2D matrix;
    matrix.Scale(2.0f, 2.0f);
    matrix.Rotate(0.5f);
    matrix.Scale(3.0f, 1.0f);
    ASSERT_TRUE(matrix.IsMatrixMode());
    math::Transform3D world;
    world.Translate(0.0f, 0.0f, 5.0f);
    world.Scale(1.5f, 2.0f, 3.0f);
    world.Translate(-7.0f, 0.0001f, 0.0f);
    math::Transform3D turnedWorld;
    turnedWorld.Rotate(0.0f, 0.0f, 0.1f);

    struct Case
    {
        const math::Transform2D* mTransform;
        const math::Transform3D* mWorld;
        bool mSteps;
    };
    const Case cases[] = {
        {&none, nullptr, true},       {&scaled, nullptr, true},  {&tiny, nullptr, true},
        {&scaled, &world, true},      {&turned, nullptr, false}, {&matrix, nullptr, false},
        {&none, &turnedWorld, false},
    };
    const render::VertexFormat& format = render::SVertex2D::GetFormat();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        render::AxisSteps steps;
        const bool made = render::AppendAxisSteps(*c.mTransform, &steps) &&
                          (c.mWorld == nullptr || render::AppendAxisSteps(*c.mWorld, &steps));
        ASSERT_EQ(made, c.mSteps) << i;
        if (!made)
        {
            continue;
        }
        for (float x : {0.0f, -0.0f, 1.0f / 3.0f, -17.75f, 1e7f})
        {
            render::SVertex2D vertex{x, x * 0.5f + 1.0f, 0.0f, 1.0f, 0, 0, 0.0f, 0.0f};
            const float y = vertex.y;
            render::TransformPositions(&vertex, &format, 1, *c.mTransform);
            if (c.mWorld != nullptr)
            {
                render::TransformPositions(&vertex, &format, 1, *c.mWorld);
            }
            EXPECT_EQ(std::bit_cast<uint32_t>(steps.ApplyX(x)), std::bit_cast<uint32_t>(vertex.x))
                << i << " x " << x;
            EXPECT_EQ(std::bit_cast<uint32_t>(steps.ApplyY(y)), std::bit_cast<uint32_t>(vertex.y))
                << i << " y " << y;
        }
    }
}

} // namespace
