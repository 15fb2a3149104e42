/*
 * Exercises the tab strip: where its tabs stand, which one a press selects, how hovering changes
 * them, and what is left when there is nothing to build from. SetUp writes one layout with the two
 * tab pictures and one without them, and Strip() builds a strip with generated names on the first.
 * The tests then click, move the pointer and update, and read the tabs' layers directly. Positions
 * follow from the first tab's centre at x = 336 and a step of 190.
 */
#include "Src/ostrel/Hud/HUDTabStrip.h"

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Hud/HudFixture.h"

#include <gtest/gtest.h>

namespace
{

class HUDTabStripTest : public test::HudTest
{
protected:
    void SetUp() override
    {
        test::HudTest::SetUp();
        // Tabs 100 x 50 whose anchor line is y = 750.
        test::LayoutWriter()
            .AddPicture("tabs/up_button_ac", 40, 700, 100, 50)
            .AddPicture("tabs/up_button_in", 40, 705, 100, 50)
            .Write(mData.Dir(), "ostrel/select");
        // A layout that opens but has no tab pictures, for the last test.
        test::LayoutWriter().AddPicture("back", 0, 0, 10, 10).Write(mData.Dir(), "ostrel/plain");
        mLayout.reset(file::FileManager::Instance()->OpenImageContainer(L"ostrel/select"));
        ASSERT_NE(mLayout, nullptr);
    }
    void TearDown() override
    {
        // Released first, while what the base SetUp made is still there.
        mLayout.reset();
        test::HudTest::TearDown();
    }

    // The names tab0, tab1 and so on run parallel to the flags. The strip gets a bare pointer to
    // mLayout, so it must not outlive the test body.
    std::unique_ptr<HUDTabStrip> Strip(const std::vector<bool>& enabled)
    {
        std::vector<std::wstring> names;
        for (size_t i = 0; i < enabled.size(); ++i)
        {
            names.push_back(L"tab" + std::to_wstring(i));
        }
        return std::make_unique<HUDTabStrip>(&mContext, mLayout.get(), names, enabled);
    }

    std::unique_ptr<file::ImageContainer> mLayout;
};

// Only an enabled tab moves the next one on by 190. With the middle tab disabled, the second and
// third share 336 + 190 = 526. The first enabled tab starts selected, and -1 means that there is
// none.
TEST_F(HUDTabStripTest, EnabledTabsStandApartOnTheAnchorLineAndDisabledOnesAreHidden)
{
    const struct
    {
        std::vector<bool> mEnabled;
        std::vector<float> mX;
        int mSelected;
    } strips[] = {
        {{true, true, true}, {336, 526, 716}, 0},
        {{true, false, true}, {336, 526, 526}, 0},
        {{false, true, true}, {336, 336, 526}, 1},
        {{false, false}, {336, 336}, -1},
    };
    for (const auto& strip : strips)
    {
        auto tabs = Strip(strip.mEnabled);
        ASSERT_EQ(tabs->mTabs.size(), strip.mX.size());
        for (size_t i = 0; i < strip.mX.size(); ++i)
        {
            EXPECT_EQ(tabs->mTabs[i]->mRoot->mX, strip.mX[i]) << i;
            EXPECT_EQ(tabs->mTabs[i]->mRoot->mY, 750.0f);
            EXPECT_EQ(tabs->mTabs[i]->mRoot->mVisible, bool(strip.mEnabled[i]));
        }
        EXPECT_EQ(tabs->getSelected(), strip.mSelected);
        EXPECT_EQ(tabs->mRoot->GetParent(), &mBoard.mRoot);
        // The disabled tab is never hit, even where it stands alone.
        if (!strip.mEnabled[0])
        {
            // This point lies inside the place at 336, which a disabled tab 0 may share with tab
            // 1; tab 1 may answer, tab 0 may not.
            EXPECT_NE(tabs->click(300, 740), 0);
        }
    }
    // Each strip hung its root on the board, and its destruction must take it off again.
    EXPECT_TRUE(mBoard.mRoot.GetChildren().empty());
}

// The box reaches 50 to each side and from y 700 to 750, edges excluded: 576 = 526 + 50 misses. It
// does not grow with the selected tab: at scale 1.2 tab 1 reaches up to 690, yet a press at (526,
// 700) misses.
TEST_F(HUDTabStripTest, APressSelectsTheTabHitStrictlyAndBringsItToTheFront)
{
    auto strip = Strip({true, true, true});
    const struct
    {
        int mX;
        int mY;
        int mIndex;
    } presses[] = {{336, 740, 0}, {576, 740, -1}, {527, 701, 1}, {386, 740, -1},
                   {526, 750, -1}, {526, 700, -1}, {716, 720, 2}};
    int selected = 0;
    for (const auto& press : presses)
    {
        EXPECT_EQ(strip->click(press.mX, press.mY), press.mIndex) << press.mX << ", " << press.mY;
        // A miss returns -1 but leaves the selection as it was.
        selected = press.mIndex >= 0 ? press.mIndex : selected;
        EXPECT_EQ(strip->getSelected(), selected);
        EXPECT_EQ(strip->mRoot->GetChildren().back(), strip->mTabs[size_t(selected)]->mRoot.get());
    }
    // The selected tab is larger, active and in the regular font.
    const HUDTab& tab = *strip->mTabs[2];
    EXPECT_FLOAT_EQ(tab.mScale, 1.2f);
    EXPECT_TRUE(tab.mActive->mVisible);
    EXPECT_FALSE(tab.mInactive->mVisible);
    EXPECT_EQ(tab.mLabel->GetFont(), &Font(kFontMain42Regular));
    EXPECT_EQ(strip->mTabs[0]->mLabel->GetFont(), &Font(kFontMain42Bold));
    // Pressing the tab already selected still returns its index, not -1.
    EXPECT_EQ(strip->click(716, 720), 2);
}

TEST_F(HUDTabStripTest, HoveringShrinksOnlyTheTabsThatAreNotSelected)
{
    auto strip = Strip({true, true});
    strip->onMouseMove(336, 740);
    strip->onMouseMove(526, 740);
    strip->update(0.1f);
    // The scale changes by 1 per second, so the first step already reaches 0.9; this one shows
    // that it stops there.
    strip->update(0.1f);
    const HUDTab& selected = *strip->mTabs[0];
    const HUDTab& other = *strip->mTabs[1];
    EXPECT_FALSE(selected.mHovered);
    EXPECT_FLOAT_EQ(selected.mRoot->mScaleX, 1.2f);
    EXPECT_TRUE(other.mHovered);
    EXPECT_TRUE(other.mActive->mVisible);
    EXPECT_NEAR(other.mScale, 0.9f, 1e-6f);
    EXPECT_NEAR(other.mRoot->mScaleX, 0.9f, 1e-6f);
    strip->onMouseMove(0, 0);
    strip->update(0.05f);
    EXPECT_NEAR(other.mScale, 0.95f, 1e-6f);
    // The picture switches back at once, while the scale is still on its way: 0.9 + 0.05 = 0.95.
    EXPECT_FALSE(other.mActive->mVisible);
}

TEST_F(HUDTabStripTest, TabsStandOnTheirAnchorWithTheLabelOnTheActivePicture)
{
    mData.Write("ostrel/strings.csv", "tab0;Easy\n");
    auto strip = Strip({true});
    const HUDTab& tab = *strip->mTabs[0];
    // Half the width to the left and the full height up, so the tab's root is the middle of its
    // bottom edge and scaling keeps it on the anchor line.
    EXPECT_EQ(tab.mInner->mX, -50.0f);
    EXPECT_EQ(tab.mInner->mY, -50.0f);
    EXPECT_EQ(tab.mActive->mX, 0.0f);
    // Both pictures start at the inner layer's origin; the 5 units between them in the layout are
    // not kept.
    EXPECT_EQ(tab.mInactive->mY, 0.0f);
    const auto& children = tab.mInner->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    // Children run from back to front, so the label must come last to lie over both pictures.
    EXPECT_EQ(children[0], tab.mInactive.get());
    EXPECT_EQ(children[2], tab.mLabel.get());
    EXPECT_EQ(tab.mLabel->mFormat.mWrapWidth, 211.0f);
}

TEST_F(HUDTabStripTest, EmptyOrWithoutItsAnchorPictureTheStripHasNoTabs)
{
    auto empty = Strip({});
    EXPECT_TRUE(empty->mTabs.empty());
    // Selecting in an empty strip must do nothing rather than index a missing tab.
    empty->select(0);
    EXPECT_EQ(empty->click(336, 740), -1);

    std::unique_ptr<file::ImageContainer> plain(
        file::FileManager::Instance()->OpenImageContainer(L"ostrel/plain"));
    mLog.clear();
    HUDTabStrip none(&mContext, plain.get(), {L"a", L"b"}, {true, true});
    EXPECT_TRUE(none.mTabs.empty());
    EXPECT_EQ(none.getSelected(), -1);
    // Two tabs were asked for, but the missing picture is reported once for the strip.
    EXPECT_EQ(LogLinesWith(L"tabs/up_button_ac"), 1);
}

} // namespace
