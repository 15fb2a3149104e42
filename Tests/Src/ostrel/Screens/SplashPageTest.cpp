/*
 * Drives one splash page through its phases by hand-fed time steps and inspects what it draws.
 * update() moves the page from fading in to holding, fading out and done, and draw() puts the
 * picture down first and then a black cover whose alpha follows the phase and its time. The timing
 * test reads the phase and clock directly, while the drawing tests render a frame and examine the
 * recorded draw calls and vertices. A page without a picture is valid and keeps the same timing.
 */
#include "Src/ostrel/Screens/SplashPage.h"

#include "Core/Render/Image.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"

#include <gtest/gtest.h>

namespace
{

class SplashPageTest : public test::GameDataTest
{
protected:
    // Builds a picture of the given size in memory, so no image file is needed. The checks are
    // EXPECT and not ASSERT because ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<render::Image> Picture(int width, int height)
    {
        std::unique_ptr<render::Texture> texture;
        EXPECT_EQ(mRig.mRender.CreateTexture(&texture), PV_OK);
        EXPECT_EQ(texture->CreateDynamic(width, height), PV_OK);
        return std::make_unique<render::Image>(std::move(texture));
    }
};

TEST_F(SplashPageTest, PhasesEndStrictlyAfterTheirTimeAndDropTheRest)
{
    SplashPage page(nullptr);
    // The first step lands exactly on the 0.5 second limit and the page is still fading in. The
    // next makes it 0.75, which is over, so holding starts at 0 and the surplus 0.25 is lost. Once
    // done, the clock simply runs on.
    const struct
    {
        float mDt;
        int mPhase;
        float mTime;
    } steps[] = {
        {0.5f, SplashPage::kFadingIn, 0.5f}, {0.25f, SplashPage::kHolding, 0.0f},
        {1.5f, SplashPage::kHolding, 1.5f},  {0.001f, SplashPage::kFadingOut, 0.0f},
        {0.75f, SplashPage::kDone, 0.0f},    {0.3f, SplashPage::kDone, 0.3f},
    };
    for (const auto& step : steps)
    {
        page.update(step.mDt);
        EXPECT_EQ(page.getPhase(), step.mPhase) << step.mDt;
        EXPECT_FLOAT_EQ(page.getTime(), step.mTime) << step.mDt;
    }
}

TEST_F(SplashPageTest, TheCoverFadesOverTheDesignAreaOnly)
{
    // One update ends at most one phase, so each finished phase needs its own step: 0.6 passes the
    // fade in, 1.6 passes the hold, and the last 0.125 is a quarter of the 0.5 second fade out.
    const struct
    {
        std::vector<float> mSteps;
        bool mCover;
        uint32_t mColour;
    } cases[] = {
        {{0.25f}, true, 0x80000000u},              // fading in, half way
        {{0.6f}, false, 0u},                       // holding
        {{0.6f, 1.6f, 0.125f}, true, 0x40000000u}, // fading out, a quarter
    };
    for (const auto& c : cases)
    {
        SplashPage page(Picture(64, 32));
        for (float dt : c.mSteps)
        {
            page.update(dt);
        }
        const float time = c.mSteps.back();
        Frame([&](render::Graphics& g) { page.draw(&g); });
        // The picture, centred on the canvas.
        const auto picture = Vertices2D(4);
        // On a canvas of 1024 by 768 a picture of 64 by 32 starts at (1024 - 64) / 2 = 480 and
        // (768 - 32) / 2 = 368. All corners are shifted by half a pixel.
        EXPECT_FLOAT_EQ(picture[0].x, 480.0f - 0.5f) << time;
        EXPECT_FLOAT_EQ(picture[0].y, 368.0f - 0.5f) << time;
        if (!c.mCover)
        {
            EXPECT_EQ(DrawCalls().size(), 1u) << time;
            continue;
        }
        ASSERT_EQ(DrawCalls().size(), 2u) << time;
        const auto cover = VerticesGeom(4);
        EXPECT_FLOAT_EQ(cover[0].x, -0.5f);
        EXPECT_FLOAT_EQ(cover[0].y, -0.5f);
        EXPECT_FLOAT_EQ(cover[2].x, 1024.0f - 0.5f);
        EXPECT_FLOAT_EQ(cover[2].y, 768.0f - 0.5f);
        // The top byte is the alpha. Half of 255 is 127.5, so a difference of one is allowed for
        // rounding.
        EXPECT_NEAR(double(cover[0].diffuse >> 24), double(c.mColour >> 24), 1.0) << time;
        EXPECT_EQ(cover[0].diffuse & 0x00FFFFFFu, 0u) << time;
    }
}

TEST_F(SplashPageTest, APageWithoutAPictureDrawsOnlyTheFade)
{
    SplashPage page(nullptr);
    Frame([&](render::Graphics& g) { page.draw(&g); });
    EXPECT_EQ(DrawCalls().size(), 1u);
    // Past the fade in the page holds, with neither cover nor picture left to draw.
    page.update(0.6f);
    Frame([&](render::Graphics& g) { page.draw(&g); });
    EXPECT_TRUE(DrawCalls().empty());
}

} // namespace
