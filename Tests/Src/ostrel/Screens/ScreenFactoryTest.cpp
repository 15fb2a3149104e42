#include "Src/ostrel/Screens/HUDEpisodeSelectIOS.h"
#include "Src/ostrel/Screens/HUDLevelResultWindow.h"
#include "Src/ostrel/Screens/HUDLevelSelect.h"
#include "Src/ostrel/Screens/HUDShopWindow.h"
#include "Src/ostrel/Screens/OstrelSplashScreens.h"
#include "Src/ostrel/Screens/ScreenFactory.h"
#include "Tests/Src/ostrel/Screens/ProgressFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

class ScreenFactoryTest : public test::ProgressScreenTest
{
protected:
    void SetUp() override
    {
        test::ProgressScreenTest::SetUp();
        WriteSetup("0;4;0;0;\n");
        WriteUpgrades("<upgrades/>");
        WriteEpisodeSelectLayout(false);
        WriteLevelSelectLayout(true);
        WriteResultLayout();
        WriteShopLayout();
    }
};

TEST_F(ScreenFactoryTest, TheScreensOfTheGameAreMadeOverItsContext)
{
    Start();
    ScreenFactory factory(mScreens);
    EXPECT_NE(dynamic_cast<HUDEpisodeSelectIOS*>(factory.createEpisodeSelect().get()), nullptr);
    EXPECT_NE(dynamic_cast<HUDLevelSelect*>(factory.createLevelSelect().get()), nullptr);
    EXPECT_NE(dynamic_cast<HUDShopWindow*>(factory.createShop(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<OstrelSplashScreens*>(factory.createSplashScreens().get()), nullptr);

    HudWindowFactory::ResultWindow result = factory.createResultWindow(true);
    auto* window = dynamic_cast<HUDLevelResultWindow*>(result.mWindow.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(result.mFiller, static_cast<ResultWindowPort*>(window));
    Stop();
}

// A window without a class of its own yet is not made, with one log line
// naming it.
TEST_F(ScreenFactoryTest, AWindowTheGameLacksIsNotMadeAndSaysSo)
{
    Start();
    ScreenFactory factory(mScreens);
    const std::vector<std::pair<const wchar_t*, std::function<std::unique_ptr<HUDWindow>()>>>
        missing = {
            {L"main menu", [&] { return factory.createMainMenu(); }},
            {L"unlock message", [&] { return factory.createUnlockMessage({10001}); }},
            {L"name input", [&] { return factory.createNameInput(); }},
            {L"message", [&] { return factory.createMessage(L"a", L"b", 6); }},
            {L"confirmation", [&] { return factory.createConfirmDialog(L"a", L"b"); }},
            {L"profiles", [&] { return factory.createProfiles(); }},
            {L"in-game menu", [&] { return factory.createIngameMenu(); }},
        };
    for (const auto& [name, make] : missing)
    {
        EXPECT_EQ(make(), nullptr) << name;
        EXPECT_EQ(LogLinesWith(std::wstring(L"no ") + name + L" window"), 1) << name;
    }
    Stop();
}

} // namespace
