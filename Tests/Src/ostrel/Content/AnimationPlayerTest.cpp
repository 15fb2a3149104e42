/*
 * Checks how an animation player picks a frame from its clock and where it puts that frame on the
 * screen. The frames come from a layout that the fixture writes and loads before a player is made
 * by name. Update moves the clock, getCurrentFrame turns clock and rate into a frame or null, and
 * draw places that frame by the anchor read from the layout.
 */
#include "Src/ostrel/Content/AnimationPlayer.h"

#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

class AnimationPlayerTest : public test::GameDataTest
{
protected:
    void SetUp() override
    {
        test::GameDataTest::SetUp();
        // "imp": three root frames, one "fire" frame, its anchor at (40, 50);
        // "plain": no anchor.
        test::LayoutWriter()
            .AddPicture("imp/0", 10, 20, 8, 4)
            .AddPicture("imp/1", 10, 20, 8, 4)
            .AddPicture("imp/2", 10, 20, 8, 4)
            .AddPicture("imp/fire/0", 0, 0, 2, 2)
            .AddMark("imp/s_point/p", 40, 50)
            .AddPicture("plain/0", 0, 0, 2, 2)
            .Write(mData.Dir(), "ostrel/units/t1units");
        OstrelResources::Instance()->loadAnimationFolder(L"ostrel/units/t1units");
    }

    // The index of the frame the player shows, -1 for none.
    static int Index(AnimationPlayer& player)
    {
        const OstrelFrameEntry* frame = player.getCurrentFrame(0, 0, 0);
        // Takes the last character of the name as the index, which holds while an animation has at
        // most ten frames.
        return frame != nullptr ? frame->mName.back() - L'0' : -1;
    }
};

TEST_F(AnimationPlayerTest, AnchorsAtTheFirstAnchorFrameElseAtFiftyThirty)
{
    AnimationPlayer imp(L"ostrel/imp", L"");
    EXPECT_EQ(imp.mAnchorX, 40.0f);
    EXPECT_EQ(imp.mAnchorY, 50.0f);
    AnimationPlayer plain(L"ostrel/plain", L"");
    EXPECT_EQ(plain.mAnchorX, 50.0f);
    EXPECT_EQ(plain.mAnchorY, 30.0f);
    // The "fire" frame is not counted with the three root frames.
    EXPECT_EQ(imp.getFrameCount(), 3);
}

TEST_F(AnimationPlayerTest, RunsTheRootFramesAndStartsAgain)
{
    // At 30 frames per second three frames last 0.1 s; a rate that is not
    // positive plays at the default 30.
    for (float fps : {30.0f, 0.0f, -5.0f, std::nanf("")})
    {
        AnimationPlayer player(L"ostrel/imp", L"");
        player.mFps = fps;
        const std::pair<float, int> steps[] = {{0.0f, 0}, {0.04f, 1}, {0.04f, 2}, {0.04f, 0}};
        for (const auto& [dt, index] : steps)
        {
            // The clock reaches 0.04, 0.08 and 0.12 s, which at 30 frames per second is 1.2, 2.4
            // and 3.6: frames 1 and 2, then past the end and back to 0.
            player.update(dt);
            EXPECT_EQ(Index(player), index) << "fps " << fps;
        }
        // The restart sets the clock to exactly zero and drops the 0.02 s that ran over.
        EXPECT_EQ(player.mClock, 0.0f) << "fps " << fps;
    }
}

TEST_F(AnimationPlayerTest, AShorterNamedAnimationShowsNothingPastItsEnd)
{
    AnimationPlayer fire(L"ostrel/imp", L"fire");
    EXPECT_EQ(Index(fire), 0);
    // 0.04 x 30 = 1.2 is past the single "fire" frame. The clock does not wrap where that frame
    // ends, or frame 0 would show again.
    fire.update(0.04f);
    EXPECT_EQ(fire.getCurrentFrame(0, 0, 0), nullptr);
    Frame([&](render::Graphics& graphics) { fire.draw(&graphics, 100, 100, 0); });
    EXPECT_TRUE(DrawCalls().empty());

    AnimationPlayer unknown(L"ostrel/imp", L"jump");
    // An unknown name gives no frame and does not fall back to the root frames.
    EXPECT_EQ(unknown.getCurrentFrame(0, 0, 0), nullptr);
}

TEST_F(AnimationPlayerTest, PlacesTheAnchorOnThePositionAndTurnsAboutThePictureCentre)
{
    // The 8 x 4 frame at (10, 20) of a layout anchored at (40, 50), drawn at
    // (100, 200): its centre lands on (100 - 40 + 14, 200 - 50 + 22).
    AnimationPlayer player(L"ostrel/imp", L"");
    for (float angle : {0.0f, 90.0f})
    {
        Frame([&](render::Graphics& graphics) { player.draw(&graphics, 100, 200, angle); });
        ASSERT_EQ(DrawCalls().size(), 1u) << angle;
        const auto quad = Vertices2D(4);
        // The centre lies (-26, -28) from the anchor point. A turn about the anchor would carry it
        // away from (74, 172), so the same centre at both angles shows that the turn is about the
        // picture.
        EXPECT_NEAR((quad[0].x + quad[2].x) / 2, 74.0f - 0.5f, 1e-4f) << angle;
        EXPECT_NEAR((quad[0].y + quad[2].y) / 2, 172.0f - 0.5f, 1e-4f) << angle;
        const bool turned = angle != 0.0f;
        // A quarter turn swaps width and height, and it changes which corner is the larger, hence
        // the absolute values.
        EXPECT_NEAR(std::fabs(quad[2].x - quad[0].x), turned ? 4.0f : 8.0f, 1e-4f) << angle;
        EXPECT_NEAR(std::fabs(quad[2].y - quad[0].y), turned ? 8.0f : 4.0f, 1e-4f) << angle;
    }
}

} // namespace
