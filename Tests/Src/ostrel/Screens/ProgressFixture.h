/*
 * Gives tests of the progress screens a working set of game objects over files they write
 * themselves. SetUp writes the strings; the test adds setup rows, upgrades, a profile and the
 * layouts it needs, then calls Start, which loads the store, builds the unlock table and the
 * wallet on it and fills mScreens with pointers to them all. Stop takes these down in reverse, and
 * TearDown calls it. Data written after Start comes too late for what Start has already read.
 */
#pragma once

#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Progress/UnlockTable.h"
#include "Src/ostrel/Screens/ScreenContext.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Fakes/RecordingHud.h"
#include "Tests/Src/ostrel/Fakes/RecordingWorldEffects.h"
#include "Tests/Src/ostrel/Screens/ProgressStoreFixture.h"

#include <memory>
#include <string>

namespace test
{

// The progress screens over the real progress store, setup table, upgrade
// list, unlock table and level wallet, read from a temporary data root and a
// per-user folder whose profiles.xml holds one current profile; fakes for
// the HUD, the controller, the tutorial, the effects and the tab strips.
// Tests write their data, then Start.
class ProgressScreenTest : public ProgressStoreTest
{
protected:
    // Goes into the XML below unescaped, both as the current profile and as the profile's name.
    // The two must match for the store to find it, so keep it free of quotes, ampersands and angle
    // brackets.
    static constexpr const char* kProfile = "Player01234567890123456789";
    // Each plate picture of the level select has its own height, so that a
    // plate's rectangle tells which picture it shows.
    static constexpr float kSuperPlateHeight = 100.0f;
    static constexpr float kCompletePlateHeight = 101.0f;
    static constexpr float kIncompletePlateHeight = 102.0f;
    static constexpr float kLockedPlateHeight = 103.0f;

    void SetUp() override
    {
        ProgressStoreTest::SetUp();
        // One "key;text" pair to a line. Tests compare against these short texts, so changing one
        // here can break checks elsewhere. The unlock text keeps its %d, which takes the number of
        // stars.
        mData.Write("ostrel/strings.csv", "episode0;Meadow\n"
                                          "episode1;Snowfield\n"
                                          "episode2;Ashlands\n"
                                          "episodeHardcore0;Meadow Hard\n"
                                          "episodeHardcore1;Snowfield Hard\n"
                                          "level_d;Level\n"
                                          "episodeSelectNew;new\n"
                                          "comingSoon;Soon\n"
                                          "unlockEpisodeText;Needs %d stars\n"
                                          "episodes_caption;Episodes\n"
                                          "gems;Gems\n"
                                          "game_kill_score;Kills:\n"
                                          "game_combo_bonus;Combo:\n"
                                          "game_life_bonus;Lives:\n"
                                          "game_total_score;Total:\n"
                                          "game_best_score;Best:\n"
                                          "HardcoreTitle;Hardcore\n"
                                          "HardcoreDescMessage;One life\n"
                                          "shop;Shop\n");
        // Start is not called here, because a test must first be able to write its own data.
        mController.mMaxLives = 20.0f;
    }
    void TearDown() override
    {
        // The wallet and the unlock table work on the progress store, so they have to go before
        // the base class clears up.
        Stop();
        ProgressStoreTest::TearDown();
    }

    // Episode rows "episode;levels;hardcore levels;stars required;".
    void WriteSetup(const std::string& rows) const { mData.Write("ostrel/setup_sheet.csv", rows); }
    void WriteUpgrades(const std::string& xml) const { mData.Write("ostrel/upgrades.xml", xml); }
    // The current profile's elements (and attributes) in profiles.xml.
    void WriteProfile(const std::string& elements, const std::string& attributes = "") const
    {
        // Replaces the whole file, so a second call drops what the first one wrote; pass elements
        // and attributes together. Both are pasted in as they are and must be valid XML.
        mUser.WriteProfiles(std::string("<Profiles currentProfile=\"") + kProfile +
                            "\"><Profile name=\"" + kProfile + "\" " + attributes + ">" + elements +
                            "</Profile></Profiles>");
    }
    // The layouts of the screens, small and complete. Tabs stand on y 178
    // (level select) and 172 (shop), 180 wide from x = 336, 190 apart.
    void WriteLevelSelectLayout(bool withEpisodeAnchor) const
    {
        // The tab pictures are 180 by 58 at (246, 120), which gives the tab position named above:
        // 246 + 90 = 336 is their middle and 120 + 58 = 178 their bottom edge. The plate pictures
        // take their heights from the constants, so the two stay in step.
        LayoutWriter layout;
        layout.AddPicture("back", 0, 0, 64, 48, 0)
            .AddPicture("skulls", 200, 10, 40, 20, 1)
            .AddPicture("button/back", 10, 700, 60, 40)
            .AddPicture("button/upgrade", 900, 700, 60, 40)
            .AddPicture("button/locked_d", 0, 0, 80, 80)
            .AddPicture("button/unlocked_d", 0, 0, 80, 80)
            .AddMark("text/gems", 868, 26, 130, 48)
            .AddPicture("tabs/up_button_in", 246, 120, 180, 58)
            .AddPicture("tabs/up_button_ac", 246, 120, 180, 58)
            .AddPicture("plate/super", 0, 0, 120, int(kSuperPlateHeight))
            .AddPicture("plate/complete", 0, 0, 120, int(kCompletePlateHeight))
            .AddPicture("plate/incomplete", 0, 0, 120, int(kIncompletePlateHeight))
            .AddPicture("plate/locked", 0, 0, 120, int(kLockedPlateHeight))
            .AddPicture("plate/new", 0, 0, 40, 20)
            .AddPicture("stars_plate/plate", 0, 0, 100, 36)
            .AddPicture("stars_plate/star", 0, 0, 30, 30);
        // Left out on request, so that a test can see how the screen does without this anchor.
        if (withEpisodeAnchor)
        {
            layout.AddMark("text/episode", 312, 24, 400, 60);
        }
        // The calls above only gather the entries; the layout reaches the data root here, the
        // optional mark included.
        layout.Write(mData.Dir(), "ostrel/level_select");
    }
    void WriteResultLayout() const
    {
        // The writer is a temporary that lives to the end of this statement, so the chain has to
        // finish with Write. The four score lines stand 40 apart from y 300, each 40 high, so they
        // touch but do not overlap.
        LayoutWriter()
            .AddPicture("back_win", 100, 100, 60, 40, 0)
            .AddPicture("star0", 200, 100, 20, 20, 1)
            .AddPicture("star1", 230, 100, 20, 20, 2)
            .AddPicture("star2", 260, 100, 20, 20, 3)
            .AddPicture("button/done", 300, 600, 60, 40)
            .AddMark("text/killScore", 100, 300, 300, 40)
            .AddMark("text/goldBonus", 100, 340, 300, 40)
            .AddMark("text/lifeBonus", 100, 380, 300, 40)
            .AddMark("text/totalScore", 100, 420, 300, 40)
            .AddMark("text/levelResult", 100, 40, 300, 60)
            .Write(mData.Dir(), "ostrel/ui_levelresult");
    }
    void WriteEpisodeSelectLayout(bool withSecondChapter) const
    {
        // Chapter plates are 320 wide and stand edge to edge: 352, 672 and 992. The first has its
        // middle at 352 + 160 = 512, half of a canvas 1024 wide.
        LayoutWriter layout;
        layout.AddPicture("back", 0, 0, 64, 48)
            .AddPicture("button/back", 10, 700, 60, 40)
            .AddPicture("button/shop", 900, 700, 60, 40)
            .AddPicture("button/arrow_left", 100, 360, 40, 40)
            .AddPicture("button/arrow_right", 880, 360, 40, 40)
            .AddPicture("button/play", 452, 600, 120, 50)
            .AddMark("text/levelName", 312, 100, 400, 50)
            .AddMark("text/caption", 312, 20, 400, 60)
            .AddMark("text/stars", 800, 20, 200, 40)
            .AddPicture("plates/lock", 0, 0, 80, 100)
            .AddPicture("plates/new", 0, 0, 60, 30)
            .AddPicture("plates/chapter_01", 352, 224, 320, 320)
            .AddPicture("plates/chapter_03", 992, 224, 320, 320);
        // Without it the layout goes from chapter_01 straight to chapter_03 and leaves a gap at x
        // 672, for tests of a missing plate picture.
        if (withSecondChapter)
        {
            layout.AddPicture("plates/chapter_02", 672, 224, 320, 320);
        }
        layout.Write(mData.Dir(), "ostrel/episode_select");
    }
    // The buy button of the first plate lies at (820, 200) to (900, 250);
    // the slider at (945, 228) to (975, 268).
    static constexpr int kBuyX = 860;
    // The point (860, 225) is the middle of the button: 820 + 80 / 2 and 200 + 50 / 2. Move it
    // along with the buy pictures below.
    static constexpr int kBuyY = 225;
    void WriteShopLayout() const
    {
        // The header ends at y 170 and the footer begins at 580, which leaves the space between
        // for the item plates. The five stars are 30 wide and lie side by side from x 400 to 550,
        // exactly over the 150 wide strip of empty ones. The tabs end at 114 + 58 = 172.
        LayoutWriter()
            .AddPicture("back", 0, 0, 64, 48)
            .AddPicture("back_header", 0, 0, 1024, 170)
            .AddPicture("back_footer", 0, 580, 1024, 188)
            .AddPicture("button/back_ac", 10, 700, 60, 40)
            .AddPicture("button/return_ac", 900, 700, 60, 40)
            .AddPicture("button/down_in", 940, 500, 40, 40)
            .AddPicture("button/up_in", 940, 180, 40, 40)
            .AddMark("text/caption", 300, 40, 429, 80)
            .AddMark("text/gems", 800, 40, 150, 60)
            .AddPicture("tabs/up_button_in", 246, 114, 180, 58)
            .AddPicture("tabs/up_button_ac", 246, 114, 180, 58)
            .AddPicture("item_plate/Layer_1", 100, 180, 800, 95)
            .AddPicture("item_plate/stars/clear_star", 400, 230, 150, 30)
            .AddPicture("item_plate/stars/star_01", 400, 230, 30, 30)
            .AddPicture("item_plate/stars/star_02", 430, 230, 30, 30)
            .AddPicture("item_plate/stars/star_03", 460, 230, 30, 30)
            .AddPicture("item_plate/stars/star_04", 490, 230, 30, 30)
            .AddPicture("item_plate/stars/star_05", 520, 230, 30, 30)
            .AddPicture("item_plate/buy_ac", 820, 200, 80, 50)
            .AddPicture("item_plate/buy_in", 820, 200, 80, 50)
            .AddPicture("item_plate/grem", 780, 200, 30, 30)
            .AddPicture("icons/bolt", 0, 0, 60, 60)
            .AddPicture("scroll/bar", 950, 228, 20, 282)
            .AddPicture("scroll/slider_in", 945, 228, 30, 40)
            .Write(mData.Dir(), "ostrel/shop");
    }
    bool Saved(const std::string& text) const
    {
        // Searches the file on disk, not the store in memory, so it shows what has really been
        // written. It is a plain text search: a shortened value also matches longer ones that
        // begin the same way.
        return mUser.ReadProfiles().find(text) != std::string::npos;
    }

    void Start()
    {
        // An empty profile is written just when the test has left no file, so one written earlier
        // by WriteProfile or by hand is kept.
        if (!mUser.Exists("profiles.xml"))
        {
            WriteProfile("");
        }
        // Has to come first: the store, the tables and the upgrades used below are ready once it
        // returns.
        StartStore();
        mUnlocks = std::make_unique<UnlockTable>(mGame, *mProgress);
        mWallet = std::make_unique<LevelWallet>(mHudPort, *mProgress);
        // The wallet begins with the gems stored in the profile, so a test sets them through
        // WriteProfile before Start.
        mWallet->mGems = mProgress->getGems();
        // Drops calls recorded up to here, so that a test counts those made by its own steps.
        mTutorial.mCalls.clear();
        // Plain pointers that own nothing. Those to the store, tables, upgrades, unlocks and
        // wallet hold until Stop; a screen must not be used after that.
        mScreens.mHud = &mContext;
        mScreens.mHudPort = &mHudPort;
        mScreens.mGame = &mGame;
        mScreens.mProgress = mProgress.get();
        mScreens.mSetup = &mTables->getSetup();
        mScreens.mUpgrades = mUpgrades.get();
        mScreens.mUnlocks = mUnlocks.get();
        mScreens.mWallet = mWallet.get();
        mScreens.mTutorial = &mTutorial;
        mScreens.mEffects = &mEffects;
    }
    void Stop()
    {
        // The reverse of Start: wallet and unlock table first, then the store under them.
        // Resetting an empty pointer does nothing, so these two lines also do no harm when a test
        // never called Start.
        mWallet.reset();
        mUnlocks.reset();
        StopStore();
    }

    // Valid between Start and Stop; outside that there is no store to refer to.
    PlayerProgress& Progress() { return *mProgress; }

    RecordingHud mHudPort;
    RecordingWorldEffects mEffects;
    // What the screens under test are built with. It is empty until Start fills it, so build them
    // afterwards.
    ScreenContext mScreens;

    // Held by pointer because they need the store, which does not exist when the fixture is
    // constructed.
    std::unique_ptr<UnlockTable> mUnlocks;
    std::unique_ptr<LevelWallet> mWallet;
};

} // namespace test
