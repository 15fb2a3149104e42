/*
 * Feeds clicks, presses, frame times and focus loss to the controller and checks the HUD calls,
 * screen states, speeds, gems and volumes that come out. Most tests take a map from Play(), put it
 * into a screen state and compare what the fakes in mWorld recorded; Release wraps the common case
 * of one button release. The fakes outlive the maps, so a test that loops resets the counters it
 * reads. The last three tests build their own OstrelMap through startUp inside an inner block, so
 * that the checks after the block see what is left once that map is destroyed.
 */
#include "Src/ostrel/Combat/OstrelTowerSpecial.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Controller/FloatingPopups.h"
#include "Src/ostrel/Controller/TowerContextMenu.h"
#include "Src/ostrel/Hud/HUD.h"
#include "Src/ostrel/Screens/HUDMainMenu.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Tests/Src/ostrel/Controller/LevelFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using Calls = std::vector<std::wstring>;

// The controller with the small level loaded; the scripted HUD sets the
// screen state of the screens it shows, as the HUD does.
class ControllerTest : public test::LevelTest
{
protected:
    // A release on a HUD button of that name and index; the HUD's calls
    // but the pass-on, and whether the release was passed on.
    std::pair<Calls, bool> Release(OstrelMap& map, const std::wstring& name, int index)
    {
        // Calls and buttons from earlier steps are dropped, so the result holds this release alone
        // and no older button can take the click.
        mWorld.mHud.mCalls.clear();
        mWorld.mHud.mButtons.clear();
        mWorld.mHud.AddButton(name, index, {0.0f, 700.0f, 40.0f, 40.0f});
        // The point 10, 710 lies within the button's 40 by 40 box at 0, 700.
        map.onClick(10, 710);
        Calls calls;
        bool passedOn = false;
        for (const std::wstring& call : mWorld.mHud.mCalls)
        {
            // rfind with position 0 can match only at the start, so this is a prefix test that
            // accepts whatever follows the call's name.
            if (call.rfind(L"onMouseUp", 0) == 0)
            {
                passedOn = true;
            }
            else
            {
                calls.push_back(call);
            }
        }
        return {calls, passedOn};
    }
    // The ports the game's own start always takes: board, tutorial,
    // application and map drawing.
    ControllerServices StartPorts()
    {
        // mHud and mCombat stay unset here; startUp then has to make its own, which the last test
        // relies on.
        ControllerServices ports;
        ports.mBoard = &mWorld.mBoard;
        ports.mTutorial = &mWorld.mTutorial;
        ports.mApp = &mWorld.mApp;
        return ports;
    }
    // The same with the recording HUD and combat.
    ControllerServices StartPortsOverFakes()
    {
        // With these two ports filled in, startUp keeps the fakes and the test can read what they
        // recorded.
        ControllerServices ports = StartPorts();
        ports.mHud = &mWorld.mHud;
        ports.mCombat = &mWorld.mCombat;
        return ports;
    }
};

// One table row for each button release: the screen it starts on, the HUD calls in their order,
// the screen afterwards and whether the HUD still gets the release. Rows with no calls and an
// unchanged state pin down that a button does nothing to the screens.
TEST_F(ControllerTest, EachScreenAnswersItsButtons)
{
    // Named buttons carry index -1, while the episode buttons have an empty name and are told
    // apart by their index. mBefore sets whatever else the answer depends on, such as the game
    // mode or the screen to return to.
    struct Case
    {
        int mState;
        const wchar_t* mName;
        int mIndex;
        Calls mCalls;
        int mNewState;
        bool mPassedOn;
        std::function<void(OstrelMap&)> mBefore;
    };
    const auto none = [](OstrelMap&) {};
    const Case cases[] = {
        {1, L"done", -1, {L"closeTopWindow", L"showShop 1"}, 8, true, none},
        {2, L"close", -1, {L"closeTopWindow", L"showShop 1"}, 8, true, none},
        {2, L"menu", -1, {L"closeTopWindow", L"showLevelSelect"}, 6, true, none},
        {4, L"resume", -1, {L"closeTopWindow"}, 0, false, none},
        {4, L"mmenu", -1, {L"closeTopWindow", L"showMainMenu"}, 7, false, none},
        {4, L"options", -1, {}, 4, false, none},
        {4, L"levels", -1, {L"closeTopWindow", L"showLevelSelect"}, 6, true, none},
        {5, L"back", -1, {L"closeTopWindow", L"showMainMenu"}, 7, false, none},
        {5, L"shop", -1, {L"closeTopWindow", L"showShop 0"}, 8, false, none},
        {5, L"", 0, {L"closeTopWindow", L"showLevelSelect"}, 6, true, none},
        {5, L"", 3, {}, 5, true, none}, // no such episode
        {6, L"upgrade", -1, {L"closeTopWindow", L"showShop 0"}, 8, false, none},
        {6, L"unlocked_d", -1, {L"closeTopWindow", L"showLevelSelect"}, 6, false, none},
        {6, L"back", -1, {L"closeTopWindow", L"showEpisodeSelect"}, 5, true, none},
        {6, L"back", -1, {L"closeTopWindow", L"showLevelSelect"}, 6, true,
         [](OstrelMap& map) { map.mGameMode = 3; }},
        {7, L"cloze", -1, {}, 7, true, none},
        {7, L"profile", -1, {L"closeTopWindow", L"showProfiles"}, 13, true, none},
        {8, L"back_ac", -1, {}, 8, false,
         [](OstrelMap&) { OstrelMap::shopReturnScreen() = L"game"; }},
        {8, L"back_ac", -1, {L"closeTopWindow", L"showMainMenu"}, 7, false,
         [](OstrelMap&) { OstrelMap::shopReturnScreen() = L"mmenu"; }},
        {8, L"return_ac", -1, {L"closeTopWindow", L"startNextLevel"}, 8, true,
         [](OstrelMap& map) { map.mResultFollowUp = 2; }},
        {11, L"ok", -1, {L"closeTopWindow"}, 0, true, none},
        {13, L"back", -1, {L"closeTopWindow", L"showMainMenu"}, 7, true, none},
        {14, L"cancel", -1, {L"closeTopWindow"}, 7, true,
         [](OstrelMap& map) { map.mReturnTo = L"shop"; }},
        {14, L"cancel", -1, {L"closeTopWindow"}, 13, true, none},
        {16, L"ok", -1, {L"closeTopWindow"}, 6, true,
         [](OstrelMap& map) { map.mMessageReturnState = 6; }},
        {21, L"cancel", -1, {L"closeTopWindow"}, 0, true, none},
        {3, L"ok", -1, {}, 3, true, none},
        {12, L"ok", -1, {}, 12, true, none},
        {-1, L"ok", -1, {}, -1, true, none},
    };
    for (const Case& c : cases)
    {
        // Each row begins with a playing level, so a state left by the row before cannot change
        // its answer.
        OstrelMap& map = Play();
        // An empty mReturnTo is the default the rows count on: cancel on screen 14 then leads to
        // 13, and only the row that sets it to "shop" gets 7.
        map.mReturnTo.clear();
        map.setScreenState(c.mState);
        // Runs after the screen state is set and before the release, so its settings are the last
        // word before the button is handled.
        c.mBefore(map);
        const auto [calls, passedOn] = Release(map, c.mName, c.mIndex);
        // The wide name is narrowed character by character for the failure message, which works
        // because the names in the table are plain ASCII.
        const std::string what = std::to_string(c.mState) + " " +
                                 std::string(c.mName, c.mName + std::wcslen(c.mName));
        EXPECT_EQ(calls, c.mCalls) << what;
        EXPECT_EQ(map.getScreenState(), c.mNewState) << what;
        EXPECT_EQ(passedOn, c.mPassedOn) << what;
        EXPECT_EQ(mWorld.mTutorial.mCalls.front(), L"onMouseUp") << what; // first, always
    }
    // The shop's return screen belongs to the class and not to a map, so the value set by the last
    // shop row that changes it is still there after later rows.
    EXPECT_EQ(OstrelMap::shopReturnScreen(), L"mmenu");
    // These counters add up over the whole table, so exactly one row may quit and one may open the
    // options dialog.
    EXPECT_EQ(mWorld.mApp.mQuits, 1);
    EXPECT_EQ(mWorld.mApp.mOptionsDialogs, 1);
}

// With five profiles present, the create button brings up a message in place of a new profile, and
// closing the message leads back to the profile list.
TEST_F(ControllerTest, ASixthProfileIsRefusedWithAMessage)
{
    OstrelMap& map = Play();
    for (int n = 1; n <= 5; ++n)
    {
        mWorld.Progress().createProfile(L"player" + std::to_wstring(n));
    }
    map.setScreenState(kStateProfiles);
    const auto [calls, passedOn] = Release(map, L"create", -1);
    ASSERT_EQ(calls.size(), 1u);
    // Only the start and the end of the call are compared, so the wording of the message can
    // change freely.
    EXPECT_EQ(calls[0].rfind(L"showMessage ", 0), 0u);
    // The number after the bar is the state to return to, 13 for the profile screen; the ok
    // release below confirms it.
    EXPECT_EQ(calls[0].substr(calls[0].size() - 3), L"|13");
    EXPECT_EQ(map.getScreenState(), kStateMessage);
    Release(map, L"ok", -1);
    EXPECT_EQ(map.getScreenState(), kStateProfiles);
}

// One frame of 1/60 s is run for each speed and state, and the time that reaches the combat, the
// game clock, the HUD and the pick-ups is compared.
TEST_F(ControllerTest, TheWorldRunsAtTheGameSpeedWhileTheInterfaceRunsInRealTime)
{
    constexpr float kDt = 1.0f / 60.0f;
    struct Case
    {
        float mSpeed;
        int mState;
        int mSteps;
        float mWorld;
    };
    // Double speed is one step of 2/60 s, not two steps of 1/60 s. Speed 0 still makes a step,
    // with no time in it, while the ingame menu makes none at all.
    const Case cases[] = {{1.0f, kStatePlaying, 1, kDt},
                          {2.0f, kStatePlaying, 1, 2.0f * kDt},
                          {0.0f, kStatePlaying, 1, 0.0f}, // paused: the steps run with no time
                          {1.0f, kStateIngameMenu, 0, 0.0f}};
    for (const Case& c : cases)
    {
        OstrelMap& map = Play();
        auto gem = std::make_unique<OstrelTowerSpecial>();
        gem->mState = OstrelTowerSpecial::kLying;
        mWorld.mCombat.mPickUps.push_back(std::move(gem));
        // The menu is opened while the level is still playing; the last check of the loop needs
        // it.
        map.onClick(300, 250); // a menu on the free spot
        map.mGameSpeed = c.mSpeed;
        map.setScreenState(c.mState);
        // The counters are zeroed after the setup, so only the one update below is measured.
        mWorld.mCombat.mSteps = 0;
        mWorld.mCombat.mWorldTime = 0.0f;
        mWorld.mHud.mUpdated = 0.0f;
        const float clock = map.mGameClock;
        map.update(kDt);
        EXPECT_EQ(mWorld.mCombat.mSteps, c.mSteps) << c.mSpeed << " " << c.mState;
        EXPECT_FLOAT_EQ(mWorld.mCombat.mWorldTime, c.mWorld);
        // The game clock follows the speed alone: in the ingame menu row it moves on by 1/60 s
        // although the world stands still.
        EXPECT_FLOAT_EQ(map.mGameClock - clock, c.mSpeed * kDt);
        EXPECT_FLOAT_EQ(mWorld.mHud.mUpdated, kDt);
        // Pick-ups age at one and a half times the world's pace.
        EXPECT_FLOAT_EQ(mWorld.mCombat.mPickUps.back()->mAge, 1.5f * c.mWorld);
        // The context menu survives a frame at speed 0 but is gone after a frame outside the
        // playing state.
        EXPECT_EQ(map.mContextMenu != nullptr, c.mState == kStatePlaying);
        // The gem is removed so that the next row starts without it.
        mWorld.mCombat.mPickUps.clear();
    }
}

// The gem starts just under the limit and is carried over it by two short frames, since pick-ups
// age faster than the world.
TEST_F(ControllerTest, AGemLeftLyingMoreThanFiveSecondsCollectsItself)
{
    OstrelMap& map = Play();
    auto gem = std::make_unique<OstrelTowerSpecial>();
    gem->mState = OstrelTowerSpecial::kLying;
    gem->mAge = 4.9f;
    mWorld.mCombat.mPickUps.push_back(std::move(gem));
    const int gems = map.mWallet->mGems;
    map.update(0.05f); // 0.075 s of pick-up time: 4.975
    EXPECT_EQ(map.mWallet->mGems, gems);
    // Another 0.075 s brings the age to 5.05, past the limit of five.
    map.update(0.05f);
    EXPECT_EQ(map.mWallet->mGems, gems + 1);
    EXPECT_EQ(map.mWallet->mGemsCollected, 1);
    // The profile's total is raised together with the wallet's, so the gem is not lost if the
    // level is left.
    EXPECT_EQ(mWorld.Progress().getGems(), gems + 1);
    map.update(0.05f); // collected once
    EXPECT_EQ(map.mWallet->mGems, gems + 1);
}

// Focus loss acts only on a running level. Coming back through resume leaves the speed at 0, so
// the player has to press play before the world moves.
TEST_F(ControllerTest, LosingTheFocusWhilePlayingPausesIntoTheMenuAndResumingStaysPaused)
{
    OstrelMap& map = Play();
    // On the main menu the call must change nothing: no state, no window.
    map.setScreenState(kStateMainMenu);
    map.onDeactivate();
    EXPECT_EQ(map.getScreenState(), kStateMainMenu);
    EXPECT_TRUE(mWorld.mHud.mCalls.empty());

    map.setScreenState(kStatePlaying);
    map.onDeactivate();
    EXPECT_EQ(map.getScreenState(), kStateIngameMenu);
    EXPECT_EQ(map.mGameSpeed, 0.0f);
    EXPECT_EQ(mWorld.mHud.mCalls, (Calls{L"pushIngameMenu"}));
    EXPECT_EQ(mWorld.mTutorial.mCalls, (Calls{L"hide"}));

    // Resume closes the menu and restores the playing state, and the pause button shows as the
    // active one because the speed is still 0.
    Release(map, L"resume", -1);
    EXPECT_EQ(map.getScreenState(), kStatePlaying);
    EXPECT_EQ(map.mGameSpeed, 0.0f);
    EXPECT_TRUE(mWorld.mHud.mVisible.at(L"pause_btn_ac"));
    EXPECT_FALSE(mWorld.mHud.mVisible.at(L"pause_btn"));
    EXPECT_EQ(mWorld.mTutorial.mCalls.back(), L"show");
    Release(map, L"play_btn", -1);
    EXPECT_EQ(map.mGameSpeed, 1.0f);
}

// Every speed change the game makes by itself shows on the buttons: a pause
// the tutorial orders (so that play is the button the player can press), a
// level started again after speed 2, the unlock message closed, the level's
// end.
TEST_F(ControllerTest, TheSpeedButtonsFollowTheSpeedsTheGameSets)
{
    OstrelMap& map = Play();
    // Checks all three active images, so a highlight left over from the former speed fails as
    // well. at() throws for a button whose visibility was never set.
    const auto shown = [&](const wchar_t* active)
    {
        for (const wchar_t* name : {L"pause_btn_ac", L"play_btn_ac", L"speed_btn_ac"})
        {
            EXPECT_EQ(mWorld.mHud.mVisible.at(name), std::wstring(name) == active)
                << std::wstring(name) << " with " << map.mGameSpeed;
        }
    };
    // The speed is changed through the interface the tutorial uses, where setting it and
    // refreshing the buttons are two separate calls.
    TutorialCommands& commands = map;
    commands.setGameSpeed(0.0f);
    commands.refreshSpeedButtons();
    shown(L"pause_btn_ac");
    EXPECT_TRUE(mWorld.mHud.mVisible.at(L"play_btn"));

    // Restarting drops speed 2 back to normal, and the buttons must follow without a refresh from
    // the test.
    map.mGameSpeed = 2.0f;
    map.restartLevel();
    shown(L"play_btn_ac");

    map.mGameSpeed = 0.0f;
    map.setScreenState(kStateUnlockMessage);
    Release(map, L"ok", -1);
    shown(L"play_btn_ac");

    // A victory stops the game, so pause becomes the active button.
    map.onVictory();
    shown(L"pause_btn_ac");
}

// This button answers to the press, not the release; the windows are switched first and the press
// is passed to the HUD afterwards.
TEST_F(ControllerTest, APressOnTheSplashScreensDoneButtonGoesToTheMainMenu)
{
    OstrelMap& map = Play();
    map.setScreenState(kStateSplash);
    mWorld.mHud.AddButton(L"done", -1, {0.0f, 0.0f, 50.0f, 50.0f});
    map.onMouseDown(10, 10);
    EXPECT_EQ(mWorld.mHud.mCalls, (Calls{L"closeTopWindow", L"showMainMenu", L"onMouseDown 10,10"}));
    EXPECT_EQ(map.getScreenState(), kStateMainMenu);
}

TEST_F(ControllerTest, TheGamesOwnStartMakesItsCollaboratorsAndSurvivesMissingEffects)
{
    // Sets up the world and its data; the map it returns is not used, as the test makes its own
    // below.
    Start();
    {
        OstrelMap map;
        map.startUp(StartPortsOverFakes());
        EXPECT_TRUE(map.mResourcesLoaded);
        // The ports passed in hold no tables, progress or unlocks, so these three come from
        // startUp.
        EXPECT_NE(map.getServices().mTables, nullptr);
        EXPECT_NE(map.getServices().mProgress, nullptr);
        EXPECT_NE(map.getServices().mUnlocks, nullptr);
        EXPECT_NE(map.getServices().mTables->findProto(10000), nullptr); // sheets loaded
        EXPECT_EQ(map.getScreenState(), kStateNone);
        EXPECT_EQ(map.mGameSpeed, 1.0f);
        EXPECT_EQ(map.mInTierCredit, 0);
        // The effect library has no "active" effects here: nothing to show.
        EXPECT_EQ(map.mSpeedHighlight, nullptr);
        EXPECT_TRUE(mWorld.mHud.mVisible.at(L"play_btn_ac"));
        EXPECT_FALSE(mWorld.mHud.mVisible.at(L"speed_btn_ac"));
        // With a spell aimed and no highlight effect loaded, a frame and a button refresh must get
        // by with the null pointer.
        map.mAimedSpell = 0;
        map.update(0.1f);
        map.updateSpeedButtons();
    }
    // Read after the map's destruction, so the tutorial's last call includes any made while it was
    // torn down.
    EXPECT_EQ(mWorld.mTutorial.mCalls.back(), L"hideStep");
}

// The volumes of the options dialog live in the profile; music and sounds
// started later take them from there, also after the next start.
TEST_F(ControllerTest, TheGamesOwnStartPlaysAtTheProfilesVolumes)
{
    Start();
    {
        OstrelMap map;
        map.startUp(StartPortsOverFakes());
        PlayerProgress* progress = map.getServices().mProgress;
        ASSERT_NE(progress, nullptr);
        progress->setMusicVolume(0.25f);
        progress->setSoundVolume(0.5f);
        VolumeSource* volumes = w7::SoundTags::Instance()->getVolumeSource();
        // The sound tags hold a pointer to the profile store itself, so volumes changed later are
        // seen without being handed over again.
        ASSERT_EQ(volumes, progress);
        EXPECT_EQ(volumes->getMusicVolume(), 0.25f);
        EXPECT_EQ(volumes->getSoundVolume(), 0.5f);
    }
    // The sound tags are a singleton and outlive the map; a pointer kept here would dangle once
    // the profile store is gone.
    EXPECT_EQ(w7::SoundTags::Instance()->getVolumeSource(), nullptr)
        << "the volumes outlive their profile store";
}

// Without HUD and combat ports the game's own start makes the HUD, whose
// screens come from the screens' factory, and the wave manager, whose world
// is the controller.
TEST_F(ControllerTest, TheGamesOwnStartMakesTheHudAndTheWavesThePortsLeaveOpen)
{
    Start();
    {
        OstrelMap map;
        map.startUp(StartPorts());
        // The casts prove the concrete classes behind the ports, and give access to windows and
        // pick-ups that the test needs below.
        auto* hud = dynamic_cast<HUD*>(map.getServices().mHud);
        auto* waves = dynamic_cast<WaveManager*>(map.getServices().mCombat);
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(waves, nullptr);

        hud->showMainMenu();
        // One frame is run before the screen state and the window list are read.
        hud->update(0.1f);
        EXPECT_EQ(map.getScreenState(), kStateMainMenu);
        ASSERT_EQ(hud->getWindows().size(), 1u);
        EXPECT_NE(dynamic_cast<HUDMainMenu*>(hud->getWindows().back().get()), nullptr);

        // A gem the waves drop lies in the controller's pick-ups, which the
        // wave manager reaches.
        WaveWorld& world = map;
        // The gem is added through the world interface that the wave manager calls, and has to
        // turn up in the manager's own view of the pick-ups.
        world.addCrystall({100.0f, 100.0f, 0.0f});
        EXPECT_EQ(waves->getPickUps().size(), 1u);
        waves->clearLevel();
        EXPECT_TRUE(waves->getPickUps().empty());
    }
    EXPECT_EQ(mWorld.mTutorial.mCalls.back(), L"hideStep");
}

} // namespace
