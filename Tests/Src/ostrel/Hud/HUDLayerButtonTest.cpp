/*
 * Tests the button built from layers, which takes its two pictures from frame entries and centres
 * them and a label on its origin. Each test makes entries with real textures, passes them to the
 * constructor and then drives hovering by hand: updateHover() sets whether the pointer is over the
 * button, and animateHover() moves the scale towards the matching end.
 */
#include "Src/ostrel/Hud/HUDLayerButton.h"

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Tests/Src/ostrel/Hud/HudFixture.h"

#include <gtest/gtest.h>

namespace
{

class HUDLayerButtonTest : public test::HudTest
{
protected:
    // Pictures handed over as the tutorial hands them: entries that own them.
    std::unique_ptr<OstrelFrameEntry> Entry(int width, int height)
    {
        auto entry = std::make_unique<OstrelFrameEntry>();
        std::unique_ptr<render::Texture> texture;
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_EQ(mRig.mRender.CreateTexture(&texture), PV_OK);
        EXPECT_EQ(texture->CreateDynamic(width, height), PV_OK);
        entry->mImage = new render::Image(std::move(texture));
        entry->mOwnsImage = true;
        entry->mRect = {0.0f, 0.0f, float(width), float(height)};
        return entry;
    }

    // A 100 x 40 lower picture centred on (500, 300).
    std::unique_ptr<HUDLayerButton> Button()
    {
        auto lower = Entry(100, 40);
        auto upper = Entry(60, 20);
        auto button = std::make_unique<HUDLayerButton>(&mContext, lower.get(), upper.get(),
                                                       L"Skip");
        // The constructor takes the images over and clears the entries' flags. The entries die
        // when this function returns, so a flag still set would leave the image with two owners.
        EXPECT_FALSE(lower->mOwnsImage);
        EXPECT_FALSE(upper->mOwnsImage);
        button->SetPosition(500.0f, 300.0f, 0.0f);
        return button;
    }
};

TEST_F(HUDLayerButtonTest, ItsPartsAreCentredOnItsOrigin)
{
    auto button = Button();
    const auto& children = button->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], button->mLower.get());
    EXPECT_EQ(children[2], button->mLabel.get());
    // Half the picture's size to the left and above: -100 / 2 and -40 / 2, and for the upper one
    // -60 / 2.
    EXPECT_EQ(button->mLower->mX, -50.0f);
    EXPECT_EQ(button->mLower->mY, -20.0f);
    EXPECT_EQ(button->mUpper->mX, -30.0f);
    EXPECT_EQ(button->mLabel->mFormat.mWrapWidth, 400.0f);
    EXPECT_EQ(button->mLabel->mFormat.mLineAlignment, render::kLineCentre);
    EXPECT_EQ(button->mLabel->mHorizontalAlignment, render::kAlignCentre);
    EXPECT_EQ(button->mLabel->mVerticalAlignment, render::kAlignCentre);
    EXPECT_EQ(button->mLabel->GetFont(), &Font(kFontMain42Condensed));
}

TEST_F(HUDLayerButtonTest, TheHitBoxIsTheUnscaledLowerPictureWithoutItsEdges)
{
    auto button = Button();
    const struct
    {
        int mX;
        int mY;
        // Centred on (500, 300), the picture spans 450 to 550 and 280 to 320. Points on those
        // edges miss, and one pixel inside hits.
        bool mHit;
    } points[] = {{451, 281, true}, {549, 319, true}, {450, 300, false},
                  {550, 300, false}, {500, 280, false}, {500, 320, false}};
    // The first pass tests at full scale, the second after shrinking to 0.9. The drawn picture
    // then spans only 455 to 545, yet 451 must still hit, so the box does not flicker under a
    // pointer at its rim.
    for (const float dt : {0.0f, 1.0f})
    {
        button->updateHover(500, 300);
        button->animateHover(dt);
        for (const auto& point : points)
        {
            EXPECT_EQ(button->hitTest(point.mX, point.mY), point.mHit)
                << dt << ": " << point.mX << ", " << point.mY;
        }
    }
    EXPECT_FLOAT_EQ(button->mScaleX, 0.9f);
}

TEST_F(HUDLayerButtonTest, TheHoverPulseShrinksFastAndGrowsBackSlowly)
{
    auto button = Button();
    const struct
    {
        int mX;
        float mDt;
        // Shrinking runs at 1 per second, so 0.05 s takes off 0.05; growing runs at 0.5 per
        // second, so 0.1 s gives back 0.05. The long steps show the limits of 0.9 and 1.
        float mScale;
    } steps[] = {{500, 0.05f, 0.95f}, {500, 0.05f, 0.9f}, {0, 0.1f, 0.95f},
                 {500, 2.0f, 0.9f},   {0, 1.0f, 1.0f}};
    for (const auto& step : steps)
    {
        button->updateHover(step.mX, 300);
        button->animateHover(step.mDt);
        EXPECT_NEAR(button->getHoverScale(), step.mScale, 1e-6f);
        EXPECT_NEAR(button->mScaleY, step.mScale, 1e-6f);
    }

    button->updateHover(500, 300);
    button->animateHover(0.1f);
    // A hidden button does not count as hovered even with the pointer over it, so it grows back
    // from 0.9 to 1 in 0.2 s.
    button->mVisible = false;
    EXPECT_FALSE(button->updateHover(500, 300));
    button->animateHover(0.2f);
    EXPECT_FLOAT_EQ(button->getHoverScale(), 1.0f);
}

TEST_F(HUDLayerButtonTest, ASharedPictureIsTakenOnce)
{
    auto entry = Entry(10, 10);
    HUDLayerButton button(&mContext, entry.get(), entry.get(), L"");
    // The lower layer takes the image first and clears the entry's flag, so the upper one finds
    // nothing to own and the image is deleted once.
    EXPECT_TRUE(button.mLower->OwnsImage());
    EXPECT_FALSE(button.mUpper->OwnsImage());
}

} // namespace
