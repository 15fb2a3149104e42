#include "Src/ostrel/Screens/OstrelSplashScreens.h"

#include "Core/Sound/SoundSystem.h"
#include "Src/ostrel/Screens/SplashPage.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudPort.h"
#include "Tests/Src/ostrel/Screens/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{

constexpr float kFrame = 1.0f / 64.0f;

// Two logo pages with pictures; the main menu's music file.
class SplashScreensTest : public test::GameDataTest
{
protected:
    void SetUp() override
    {
        test::GameDataTest::SetUp();
        const test::Picture picture{16, 8, std::vector<uint32_t>(128, 0xFFFFFFFFu)};
        mData.Write("logo/studio.tga", test::TgaFile(picture, true));
        mData.Write("logo/engine.tga", test::TgaFile(picture, true));
        mData.Write("logo/logo.ini", "logos;studio.tga,engine.tga\r\n");
        mData.Write("ostrel/data/music/main_menu.ogg", std::string(4000, 'x'));
    }
    // Frames as the HUD runs them until the window is no longer alive, then
    // its close; the time it took.
    float RunUntilClosed(OstrelSplashScreens& splash)
    {
        float elapsed = 0.0f;
        for (int frame = 0; frame < 10000 && splash.mAlive; ++frame)
        {
            splash.update(kFrame);
            elapsed += kFrame;
        }
        splash.onClose();
        return elapsed;
    }

    test::AudioRig mAudio;
    test::RecordingHudPort mHud;
};

TEST_F(SplashScreensTest, PagesRunOutIntoTheMainMenu)
{
    OstrelSplashScreens splash(nullptr, &mHud);
    ASSERT_EQ(splash.getPages().size(), 2u);
    EXPECT_NE(splash.getPages()[1]->getImage(), nullptr); // the name lost its line end
    EXPECT_EQ(SoundSystem::Instance()->GetCurrentTrack(), "ostrel/data/music/main_menu.ogg");
    // 2 × 2.5 s, and at most one frame more at each of the six phase ends.
    const float elapsed = RunUntilClosed(splash);
    EXPECT_GE(elapsed, 5.0f);
    EXPECT_LE(elapsed, 5.0f + 6.0f * kFrame);
    EXPECT_EQ(mHud.mCalls, (std::vector<std::string>{"showMainMenu"}));
    splash.update(kFrame); // a closed window stays as it is
    EXPECT_EQ(splash.getCurrentPage(), 2);
}

TEST_F(SplashScreensTest, APressSkipsToTheNextPageFromItsStart)
{
    OstrelSplashScreens splash(nullptr, &mHud);
    for (int frame = 0; frame < 64; ++frame) // into the first page's hold
    {
        splash.update(kFrame);
    }
    EXPECT_EQ(splash.getPages()[0]->getPhase(), SplashPage::kHolding);
    EXPECT_EQ(splash.buttonNameAt(500, 400), L"");
    EXPECT_EQ(splash.getCurrentPage(), 1);
    EXPECT_EQ(splash.getPages()[1]->getPhase(), SplashPage::kFadingIn);
    EXPECT_FLOAT_EQ(splash.getPages()[1]->getTime(), 0.0f);
    EXPECT_EQ(splash.buttonNameAt(0, 0), L"done");
    EXPECT_TRUE(mHud.mCalls.empty()); // the controller opens the menu on "done"
}

TEST_F(SplashScreensTest, WithoutALogoListTheMenuOpensAtTheFirstUpdate)
{
    std::filesystem::remove(mData.Dir().Path() / "logo/logo.ini");
    OstrelSplashScreens splash(nullptr, &mHud);
    EXPECT_TRUE(splash.getPages().empty());
    Frame([&](render::Graphics& g) { splash.draw(&g); });
    EXPECT_TRUE(DrawCalls().empty());
    EXPECT_FLOAT_EQ(RunUntilClosed(splash), kFrame);
    EXPECT_EQ(mHud.mCalls, (std::vector<std::string>{"showMainMenu"}));
}

} // namespace
