/*
 * Checks where WaveHint puts its markers, which points hit them and what gets drawn, and then the
 * line circle made by drawRangeCircle. The fixture registers one picture before each test. A
 * WaveHint has its picture as soon as it is constructed, so the resources must be in their wanted
 * state before the hint is made. The drawing tests run a frame through the recording device and
 * compare the recorded calls and vertices.
 */
#include "Src/ostrel/Controller/WaveHint.h"

#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Controller/RangeCircle.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// A 30 x 40 marker picture in the "ostrel/ui" sprites.
class WaveHintTest : public test::GameDataTest
{
protected:
    void SetUp() override
    {
        test::GameDataTest::SetUp();
        // The layout has to be on disk before loadAnimationFolder reads that folder, and the base
        // SetUp runs ahead of both.
        test::LayoutWriter().AddPicture("ui/wave_hint", 0, 0, 30, 40).Write(mData.Dir(),
                                                                           "ostrel/data/ui_parts");
        OstrelResources::Instance()->loadAnimationFolder(L"ostrel/data/ui_parts");
    }
};

TEST_F(WaveHintTest, MarkersStayOnTheScreenWithThePicturesSize)
{
    WaveHint hint;
    ASSERT_NE(hint.mPicture, nullptr);
    hint.addMarker(-20.0f, 800.0f);
    hint.addMarker(1500.7f, -3.0f);
    hint.addMarker(300.9f, 200.2f);
    ASSERT_EQ(hint.getMarkers().size(), 3u);
    // The marker's point is limited to 0..1024 across and 0..760 down, then cut to whole numbers:
    // -20 becomes 0, 800 becomes 760, 1500.7 becomes 1024 and 300.9 becomes 300. The rectangle
    // keeps this point with the picture's size, so it is not the area the picture is drawn in.
    const math::Rect<float> expected[] = {{0, 760, 30, 40}, {1024, 0, 30, 40}, {300, 200, 30, 40}};
    for (size_t i = 0; i < 3; ++i)
    {
        const OstrelFrameEntry& marker = *hint.getMarkers()[i];
        EXPECT_EQ(marker.mRect.x, expected[i].x) << i;
        EXPECT_EQ(marker.mRect.y, expected[i].y) << i;
        EXPECT_EQ(marker.mRect.width, 30.0f) << i;
        EXPECT_EQ(marker.mRect.height, 40.0f) << i;
        EXPECT_EQ(marker.mImage, hint.mPicture);
        // The markers share the picture held by the hint, so none of them may own it.
        EXPECT_FALSE(marker.mOwnsImage);
    }
    hint.clearMarkers();
    EXPECT_FALSE(hint.hasMarkers());
}

TEST_F(WaveHintTest, TheHalfOfTheScreenDecidesWhichSideAMarkerReaches)
{
    struct Case
    {
        float mMarkerX, mMarkerY;
        int mX, mY;
        bool mHit;
    };
    // With a 30 x 40 picture the marker at (512, 300) takes x from 512 to 542 and y from 280 to
    // 320, ends included. One pixel further right, at 513, it reaches left instead, over 484 to
    // 512, because both ends of that span are excluded.
    const Case cases[] = {
        // Left half (x <= 512): [c, c + w], rows d - h/2 .. d + h/2.
        {512, 300, 512, 300, true},
        {512, 300, 542, 300, true},
        {512, 300, 543, 300, false},
        {512, 300, 511, 300, false},
        {512, 300, 520, 280, true},
        {512, 300, 520, 279, false},
        {512, 300, 520, 320, true},
        {512, 300, 520, 321, false},
        // Right half: the open span (c - w, c).
        {513, 300, 500, 300, true},
        {513, 300, 483, 300, false}, // exactly on the left edge
        {513, 300, 513, 300, false},
        {513, 300, 520, 300, false},
        // At the bottom edge (d > 700) the marker also reaches up from its
        // point: at 740 and 40 high from 700 to 760.
        {100, 740, 110, 700, true},
        {100, 740, 110, 699, false},
        {100, 740, 110, 760, true},
        {100, 740, 110, 761, false},
        {100, 700, 110, 679, false}, // 700 itself is not the bottom edge
    };
    for (const Case& c : cases)
    {
        // A new hint for each case keeps the markers of earlier cases from being hit.
        WaveHint hint;
        hint.addMarker(c.mMarkerX, c.mMarkerY);
        EXPECT_EQ(hint.hitTest(c.mX, c.mY), c.mHit)
            << "marker " << c.mMarkerX << "," << c.mMarkerY << " point " << c.mX << "," << c.mY;
    }
    EXPECT_FALSE(WaveHint().hitTest(0, 0));
}

TEST_F(WaveHintTest, WithoutAPictureMarkersAreNeverHitNorDrawn)
{
    // SetUp has loaded the picture, so it must be cleared before the hint is constructed.
    OstrelResources::Instance()->clear();
    WaveHint hint;
    EXPECT_EQ(hint.mPicture, nullptr);
    hint.addMarker(100.0f, 100.0f);
    // The marker is still added, only with no size, and even its own point then misses.
    EXPECT_EQ(hint.getMarkers()[0]->mRect.width, 0.0f);
    EXPECT_FALSE(hint.hitTest(100, 100));
    Frame([&](render::Graphics& graphics) { hint.draw(&graphics); });
    EXPECT_TRUE(DrawCalls().empty());
}

TEST_F(WaveHintTest, MarkerPicturesAreCentredBesideTheirPoint)
{
    WaveHint hint;
    hint.addMarker(100.0f, 300.0f); // centred on (115, 300)
    hint.addMarker(900.0f, 740.0f); // centred on (885, 720)
    Frame([&](render::Graphics& graphics) { hint.draw(&graphics); });
    // Each picture takes four vertices, so the second marker starts at index 4.
    const auto vertices = Vertices2D(8);
    // The top left corner is the centre less half the size: 115 - 15 = 100 and 300 - 20 = 280. The
    // further 0.5 is the half pixel shift that Direct3D 9 needs to line up texels with pixels.
    EXPECT_FLOAT_EQ(vertices[0].x, 100.0f - 0.5f);
    EXPECT_FLOAT_EQ(vertices[0].y, 280.0f - 0.5f);
    EXPECT_FLOAT_EQ(vertices[4].x, 870.0f - 0.5f);
    EXPECT_FLOAT_EQ(vertices[4].y, 700.0f - 0.5f);
}

TEST_F(WaveHintTest, ACircleIsThirtySixLinesInTheCurrentColourLeftOpen)
{
    Frame(
        [&](render::Graphics& graphics)
        {
            graphics.SetColor(render::Color(0xFF806040u));
            drawRangeCircle(&graphics, 200.0f, 100.0f, 50.0f);
        });
    // Two vertices for each of the 36 lines give the 72 read below.
    EXPECT_EQ(DrawCalls(), (test::Calls{"DrawPrimitive(LineList, 0, 36)"}));
    const auto vertices = VerticesGeom(72);
    // Angle 0 points down the screen, 90 to the right.
    EXPECT_FLOAT_EQ(vertices[0].x, 200.0f - 0.5f);
    EXPECT_FLOAT_EQ(vertices[0].y, 150.0f - 0.5f);
    const math::Point3 right = pointAtAngle(200.0f, 100.0f, 90.0f, 50.0f);
    EXPECT_NEAR(right.x, 250.0f, 0.01f);
    // The tolerance is wider for y because 90 degrees becomes 1.57, whose cosine times 50 is still
    // about 0.04.
    EXPECT_NEAR(right.y, 100.0f, 0.1f);
    // Odd vertices end a line and the next even one starts the following line. The loop stops at
    // the pair 69 and 70, since vertex 71 is the open end.
    for (size_t i = 1; i + 1 < 72; i += 2)
    {
        EXPECT_EQ(vertices[i].x, vertices[i + 1].x) << "line " << i / 2 << " joins the next";
        EXPECT_EQ(vertices[i].y, vertices[i + 1].y);
    }
    for (const auto& vertex : vertices)
    {
        EXPECT_EQ(vertex.diffuse, 0xFF806040u);
    }
    // Pi taken as 3.14: the last point falls short of the first.
    EXPECT_NEAR(vertices[71].x, 200.0f + 50.0f * std::sin(6.28f) - 0.5f, 1e-4f);
    // The sine of 6.28 is about -0.0032, which times 50 puts the end about 0.16 left of the start.
    EXPECT_LT(vertices[71].x, vertices[0].x - 0.15f);
}

} // namespace
