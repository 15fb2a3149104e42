// The logo splash on the HUD's window stack, as the board's initialisation
// opens it, with stand-in windows for the screens of the menus.

#include "Src/ostrel/Hud/HUD.h"
#include "Src/ostrel/Screens/OstrelSplashScreens.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudController.h"
#include "Tests/Src/ostrel/Fakes/RecordingWindowFactory.h"
#include "Tests/Src/ostrel/Hud/HudFixture.h"

#include <gtest/gtest.h>

namespace
{

// A frame of 1/64 second is exact in binary, so adding it up gives no rounding error: 5 seconds is
// exactly 320 frames.
constexpr float kFrame = 1.0f / 64.0f;

// The real splash; stand-ins for the rest.
class SplashFactory : public test::RecordingWindowFactory
{
public:
    using test::RecordingWindowFactory::RecordingWindowFactory;
    // Since the splash is built here and not by the recording base, it never enters mMade. The
    // tests rely on this: the first entry there is the main menu.
    std::unique_ptr<HUDWindow> createSplashScreens() override
    {
        return std::make_unique<OstrelSplashScreens>(mContext, mHud);
    }
    // Both pointers are filled in by SetUp, because the factory is a member and exists before the
    // HUD it has to hand to the splash.
    const HudContext* mContext = nullptr;
    HUD* mHud = nullptr;
};

class SplashOnHudTest : public test::HudTest
{
protected:
    void SetUp() override
    {
        test::HudTest::SetUp();
        const test::Picture picture{16, 8, std::vector<uint32_t>(128, 0xFFFFFFFFu)};
        mData.Write("logo/studio.tga", test::TgaFile(picture, true));
        mData.Write("logo/engine.tga", test::TgaFile(picture, true));
        // Two pictures in the list give two pages, which both tests count on.
        mData.Write("logo/logo.ini", "logos;studio.tga,engine.tga");
        mContext.mController = &mController;
        mContext.mWindows = &mFactory;
        // The HUD and the factory need each other: the HUD is built on a context that already
        // names the factory, and only then does the factory learn the HUD's address.
        mHud = std::make_unique<HUD>(&mContext);
        mFactory.mContext = &mContext;
        mFactory.mHud = mHud.get();
    }
    void TearDown() override
    {
        // The HUD goes first, while the context, controller and factory it was built on still
        // exist.
        mHud.reset();
        test::HudTest::TearDown();
    }
    // What the controller does with a press while the splash is up.
    void Press(int x, int y)
    {
        // Asking for the name is the press itself: the splash moves on a page inside this call and
        // answers "done" only when no page is left.
        if (mHud->buttonNameAt(x, y) == L"done")
        {
            mHud->closeTopWindow();
            mHud->showMainMenu();
        }
    }

    test::RecordingHudController mController;
    SplashFactory mFactory{&mController};
    std::unique_ptr<HUD> mHud;
};

TEST_F(SplashOnHudTest, WithoutInputTheMainMenuFollowsTheLastPage)
{
    mHud->showSplashScreens();
    EXPECT_EQ(mController.mScreenState, HUD::kSplash);
    float elapsed = 0.0f;
    // The limit of 10 seconds keeps a splash that never ends from hanging the test.
    while (mFactory.mMade.empty() && elapsed < 10.0f)
    {
        mHud->update(kFrame);
        elapsed += kFrame;
    }
    ASSERT_EQ(mFactory.mMade.size(), 1u);
    EXPECT_EQ(mFactory.mMade[0]->mName, "main menu");
    EXPECT_GE(elapsed, 5.0f);
    // Each page lasts 0.5 + 1.5 + 0.5 = 2.5 seconds, so two take 5. A phase ends only on the frame
    // after its time is reached, which adds up to six frames for six phases and leaves one to
    // spare.
    EXPECT_LE(elapsed, 5.0f + 7.0f * kFrame);
    // The menu is created in one update and is on the stack after the next, so state and stack are
    // checked only now.
    mHud->update(kFrame);
    EXPECT_EQ(mController.mScreenState, HUD::kMainMenu);
    ASSERT_EQ(mHud->getWindows().size(), 1u);
    EXPECT_EQ(mHud->getTopWindow(), mFactory.mMade[0]);
}

TEST_F(SplashOnHudTest, TwoPressesSkipBothPagesIntoTheMainMenu)
{
    mHud->showSplashScreens();
    mHud->update(kFrame); // the splash joins the stack
    ASSERT_NE(dynamic_cast<OstrelSplashScreens*>(mHud->getTopWindow()), nullptr);
    Press(500, 400);
    // The first press only turned to the second page, so nothing may have been created yet.
    EXPECT_TRUE(mFactory.mMade.empty());
    Press(500, 400);
    mHud->update(kFrame);
    ASSERT_EQ(mFactory.mMade.size(), 1u);
    EXPECT_EQ(mHud->getTopWindow(), mFactory.mMade[0]);
    EXPECT_EQ(mController.mScreenState, HUD::kMainMenu);
}

} // namespace
