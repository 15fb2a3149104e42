/*
 * Checks that ScreenFactory returns the right concrete class for each request, over a started
 * progress store. A dynamic_cast on the returned pointer yields null for a wrong class as well as
 * for an empty result, so one comparison covers both. The screens are built for real, which is why
 * the fixture writes its data before Start().
 */
#include "Src/ostrel/Screens/HUDEpisodeSelectIOS.h"
#include "Src/ostrel/Screens/HUDIngameMenu.h"
#include "Src/ostrel/Screens/HUDLevelResultWindow.h"
#include "Src/ostrel/Screens/HUDLevelSelect.h"
#include "Src/ostrel/Screens/HUDMainMenu.h"
#include "Src/ostrel/Screens/HUDModalInput.h"
#include "Src/ostrel/Screens/HUDModalMessage.h"
#include "Src/ostrel/Screens/HUDProfiles.h"
#include "Src/ostrel/Screens/HUDShopWindow.h"
#include "Src/ostrel/Screens/HUDUnlockMessage.h"
#include "Src/ostrel/Screens/OstrelSplashScreens.h"
#include "Src/ostrel/Screens/ScreenFactory.h"
#include "Tests/Src/ostrel/Screens/ProgressFixture.h"

#include <gtest/gtest.h>

namespace
{

// Holds the least data the screens can be built from here: one setup line and an empty upgrade
// list, as only the classes matter and nothing is played or bought.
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
    // Must hold before the next check: a null window would turn into a null port and could match
    // an empty mFiller.
    ASSERT_NE(window, nullptr);
    // mWindow and mFiller have to be two views of one object, so that what is filled in through
    // the port shows in the window. The cast to the base gives the exact address to compare.
    EXPECT_EQ(result.mFiller, static_cast<ResultWindowPort*>(window));
    Stop();
}

// The menus and dialogs are made over the HUD's context of the screens.
TEST_F(ScreenFactoryTest, TheMenusAndDialogsAreMadeEachOfItsClass)
{
    Start();
    ScreenFactory factory(mScreens);
    EXPECT_NE(dynamic_cast<HUDMainMenu*>(factory.createMainMenu().get()), nullptr);
    EXPECT_NE(dynamic_cast<HUDIngameMenu*>(factory.createIngameMenu().get()), nullptr);
    EXPECT_NE(dynamic_cast<HUDModalInput*>(factory.createNameInput().get()), nullptr);
    EXPECT_NE(dynamic_cast<HUDProfiles*>(factory.createProfiles().get()), nullptr);
    EXPECT_NE(dynamic_cast<HUDUnlockMessage*>(factory.createUnlockMessage({10001}).get()),
              nullptr);
    const auto message = factory.createMessage(L"a", L"b", 6);
    ASSERT_NE(dynamic_cast<HUDModalMessage*>(message.get()), nullptr);
    // The static_cast relies on the assertion above it; the 6 given to createMessage has to arrive
    // as the state to return to.
    EXPECT_EQ(static_cast<HUDModalMessage&>(*message).mReturnState, 6);
    // This cast also accepts a class derived from HUDModalDialog, so it pins the kind of dialog
    // and not its exact class.
    EXPECT_NE(dynamic_cast<HUDModalDialog*>(factory.createConfirmDialog(L"a", L"b").get()),
              nullptr);
    Stop();
}

} // namespace
