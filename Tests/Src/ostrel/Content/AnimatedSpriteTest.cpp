/*
 * Runs an animated sprite by hand-fed time steps and judges it by its clocks, its life flag and
 * the vertices it draws. The fixture writes a small layout to disk and loads it, since a sprite
 * finds its frames by name among the loaded folders. A step goes in through update, which moves
 * the sprite's clock and its player's, and draw then shows the frame, faded near the end of a
 * one-shot. A sprite draws nothing before its first update, so the drawing tests update first.
 */
#include "Src/ostrel/Content/OstrelAnimatedSprite.h"

#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Fakes/RecordingFollowTarget.h"
#include "Tests/Src/ostrel/Fakes/RecordingFrameQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

class AnimatedSpriteTest : public test::GameDataTest
{
protected:
    void SetUp() override
    {
        test::GameDataTest::SetUp();
        // "boom": 10 root frames, 0.5 s at 20 frames per second; "long": 30
        // frames, 1.5 s. Frames are 4 x 4 at (48, 28), so a sprite at (x, y)
        // is drawn centred on (x, y).
        test::LayoutWriter layout;
        for (int i = 0; i < 30; ++i)
        {
            if (i < 10)
            {
                layout.AddPicture("boom/" + std::to_string(i), 48, 28, 4, 4);
            }
            layout.AddPicture("long/" + std::to_string(i), 48, 28, 4, 4);
        }
        layout.Write(mData.Dir(), "ostrel/data/ui_parts");
        // Loading comes after the layout is written, and both need the data folder that the base
        // SetUp prepares.
        OstrelResources::Instance()->loadAnimationFolder(L"ostrel/data/ui_parts");
    }

    // Draws the sprite alone; the alpha (0 to 255) it was drawn with, or -1
    // when nothing was drawn. The context's colour is white again afterwards.
    int Draw(OstrelAnimatedSprite& sprite)
    {
        render::Color after;
        Frame(
            [&](render::Graphics& graphics)
            {
                sprite.draw(&graphics);
                after = graphics.mColor;
            });
        // Checked even when nothing was drawn, so a path that returns early must leave the colour
        // white too.
        EXPECT_EQ(after.a, 1.0f);
        EXPECT_EQ(after.r, 1.0f);
        if (DrawCalls().empty())
        {
            return -1;
        }
        // The diffuse colour is packed with alpha in its top byte, so the shift leaves 0 to 255.
        return int(Vertices2D(1)[0].diffuse >> 24);
    }
};

TEST_F(AnimatedSpriteTest, AOneShotFadesOverItsLastFifthOfASecondAndDies)
{
    // A rate that is not positive plays at the sprites' 20.
    for (float fps : {20.0f, 0.0f, -1.0f, std::nanf("")})
    {
        // A new sprite for each rate, because the clock and the death of the last one would carry
        // over. NaN is in the list because it compares false with everything, so a plain "fps <=
        // 0" would miss it.
        OstrelAnimatedSprite boom(L"ostrel/boom");
        boom.mPlayer->mFps = fps;
        EXPECT_EQ(Draw(boom), -1) << "drawn before its first update, fps " << fps;
        struct Step
        {
            float mDt;
            bool mAlive;
            int mAlpha;
        };
        // Clock 0.29, 0.31, 0.44, then 0.46: 9 < 0.46 x 20.
        const Step steps[] = {
            {0.29f, true, 255}, {0.02f, true, 242}, {0.13f, true, 76}, {0.02f, false, 51}};
        for (const Step& step : steps)
        {
            // The fade counts down to the full 0.5 s: at clock 0.31 there is 0.19 s left, and 0.19
            // / 0.2 x 255 is 242. Death comes earlier, once the clock passes the last frame's
            // index, 9 / 20 = 0.45 s, so the last step finds a dead sprite that still draws at
            // alpha 51.
            boom.update(step.mDt);
            EXPECT_EQ(boom.isAlive(), step.mAlive) << "fps " << fps << " clock " << boom.mClock;
            EXPECT_NEAR(Draw(boom), step.mAlpha, 1) << "fps " << fps << " clock " << boom.mClock;
        }
    }
}

TEST_F(AnimatedSpriteTest, ALoopingSpriteWrapsItsClockAndDropsItsDelay)
{
    OstrelAnimatedSprite boom(L"ostrel/boom");
    boom.mLooping = true;
    boom.mStartDelay = 3.0f;
    boom.update(0.47f);
    EXPECT_TRUE(boom.isAlive());
    // The wrap takes off the whole length, 0.47 - 0.5, so the clock goes below zero rather than
    // back to it.
    EXPECT_NEAR(boom.mClock, -0.03f, 1e-6f);
    EXPECT_EQ(boom.mStartDelay, 0.0f);
    // The delay being over, the player ran with this update.
    EXPECT_NEAR(boom.mPlayer->mClock, 0.47f, 1e-6f);
    for (int i = 0; i < 20; ++i)
    {
        boom.update(0.1f);
        EXPECT_TRUE(boom.isAlive());
    }
}

TEST_F(AnimatedSpriteTest, NothingShowsOrAdvancesDuringTheStartDelay)
{
    OstrelAnimatedSprite sprite(L"ostrel/long");
    sprite.mStartDelay = 1.0f;
    for (float dt : {0.5f, 0.4f})
    {
        sprite.update(dt);
        EXPECT_EQ(Draw(sprite), -1);
        EXPECT_EQ(sprite.mPlayer->mClock, 0.0f);
    }
    // Only 0.1 s of the delay was left, yet the player receives the whole 0.2 s step. The long
    // animation starts to fade at 1.3 s, so the alpha is still full.
    sprite.update(0.2f);
    EXPECT_EQ(Draw(sprite), 255);
    EXPECT_NEAR(sprite.mPlayer->mClock, 0.2f, 1e-6f);
}

TEST_F(AnimatedSpriteTest, AFollowingSpriteIsDrawnAtItsTarget)
{
    test::RecordingFollowTarget unit;
    unit.mPosition = {300, 400, 0};
    OstrelAnimatedSprite sprite(L"ostrel/long");
    sprite.mX = 10;
    sprite.mY = 20;
    sprite.update(0.01f);
    for (FollowTarget* target :
         {static_cast<FollowTarget*>(nullptr), static_cast<FollowTarget*>(&unit),
          static_cast<FollowTarget*>(nullptr)})
    {
        sprite.follow(target);
        Draw(sprite);
        // The expected place is worked out from mFollow itself, so this loop alone would accept a
        // null that cleared the target. The check after the loop rules that out.
        const bool following = sprite.mFollow != nullptr;
        const auto quad = Vertices2D(4);
        // Corners 0 and 2 are opposite, so their mean is the centre, less the half-pixel offset of
        // drawing.
        EXPECT_FLOAT_EQ((quad[0].x + quad[2].x) / 2, (following ? 300.0f : 10.0f) - 0.5f);
        EXPECT_FLOAT_EQ((quad[0].y + quad[2].y) / 2, (following ? 400.0f : 20.0f) - 0.5f);
    }
    EXPECT_EQ(sprite.mFollow, &unit); // a null target was ignored
}

TEST_F(AnimatedSpriteTest, QueuesACopyOfItsFrameThatLeavesThePictureAlone)
{
    const SpriteDescription* description =
        OstrelResources::Instance()->findDescription(L"ostrel/boom");
    const OstrelFrameEntry* shared = description->getAnimation("")->front().get();
    OstrelAnimatedSprite sprite(L"ostrel/boom");
    sprite.mX = 70;
    sprite.mY = 80;
    sprite.queueSprite(nullptr);
    {
        // The inner scope ends the queue's life, and with it the queued copy, before the shared
        // picture is looked at again.
        test::RecordingFrameQueue queue;
        sprite.queueSprite(&queue);
        ASSERT_EQ(queue.mQueued.size(), 1u);
        const OstrelFrameEntry* queued = queue.mQueued[0].get();
        EXPECT_NE(queued, shared);
        // If the copy owned the picture, deleting it would take the picture away from the
        // description.
        EXPECT_FALSE(queued->mOwnsImage);
        EXPECT_EQ(queued->mImage, shared->mImage);
        EXPECT_EQ(queued->mName, L"boom/0");
        EXPECT_FLOAT_EQ(queued->mTransform.GetTranslation()[0], 70.0f);
        EXPECT_FLOAT_EQ(queued->mTransform.GetTranslation()[1], 80.0f);
    }
    // The draw list deleted its copy; the description's picture is intact.
    EXPECT_TRUE(shared->mOwnsImage);
    EXPECT_EQ(shared->mImage->GetWidth(), 4.0f);
}

} // namespace
