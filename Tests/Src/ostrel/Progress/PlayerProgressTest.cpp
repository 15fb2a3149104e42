/*
 * Checks the progress store from both sides: what its getters return and what text it leaves in
 * profiles.xml. Tests go through start(), which writes an optional profile file before the store
 * starts, or start a ProgressWorld themselves. After that they change progress through the
 * setters, look for the written text with saved(), and in places restart the world to prove that
 * the values come back from disk. The current mode is part of the shared state: spots and the
 * furthest level follow mContext.mMode, while level results and open levels take their mode as an
 * argument.
 */
#include "Src/ostrel/Progress/PlayerProgress.h"

#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

// Together with kTail this frames an exact comparison of the file, so indentation and the version
// attribute count.
const char* const kHead = "<Profiles currentProfile=\"Player01234567890123456789\">\n"
                          "    <Profile name=\"Player01234567890123456789\" version=\"4\">\n";
const char* const kTail = "    </Profile>\n</Profiles>\n";

// profiles.xml holding one default-named profile with the given elements.
std::string profileWith(const std::string& elements)
{
    // The elements go in unescaped and have to be well-formed XML. Unlike a saved file, this
    // profile carries no version.
    return std::string("<Profiles currentProfile=\"Player01234567890123456789\">"
                       "<Profile name=\"Player01234567890123456789\">") +
           elements + "</Profile></Profiles>";
}

// Leaves mHigh alone, since the store works out the best total itself.
LevelResult resultOf(int kills, int healthBonus, int combo, int gems, int stars)
{
    LevelResult result;
    result.mKills = kills;
    result.mHealthBonus = healthBonus;
    result.mCombo = combo;
    result.mGems = gems;
    result.mStars = stars;
    return result;
}

class PlayerProgressTest : public testing::Test
{
protected:
    PlayerProgress& start(const std::string& profiles = "")
    {
        if (!profiles.empty())
        {
            mWorld.mUser.WriteProfiles(profiles);
        }
        return mWorld.Start();
    }

    // Looks in the file and not in the store's memory, so a setter passes only if it has already
    // saved. The match is literal: attribute order and spacing matter.
    bool saved(const std::string& text) const
    {
        return mWorld.mUser.ReadProfiles().find(text) != std::string::npos;
    }

    // Zero counts leave the stars as the only thing that varies. The world must have been started.
    void starLevel(int episode, int level, int mode, int stars)
    {
        mWorld.Progress().saveLevelResult(episode, level, mode, resultOf(0, 0, 0, 0, stars));
    }

    test::ProgressWorld mWorld;
};

TEST_F(PlayerProgressTest, FreshProfileReadsDefaultsAndWritesThemAsTheFileHasThem)
{
    PlayerProgress& progress = start();
    EXPECT_EQ(progress.getSoundVolume(), 1.0f);
    EXPECT_EQ(progress.getMusicVolume(), 1.0f);
    EXPECT_TRUE(progress.isFullscreen());
    EXPECT_EQ(progress.getGameMode(), 0);
    EXPECT_EQ(progress.getGems(), 0);
    EXPECT_TRUE(progress.isTutorialEnabled());
    EXPECT_EQ(progress.getLastEpisode(), 0);
    EXPECT_EQ(progress.getEpisodeVisited(2, 3), 0);
    EXPECT_FALSE(progress.isEventSeen(1));
    EXPECT_FALSE(mWorld.mUser.Exists("profiles.xml")); // reads do not save
    progress.save();
    // The whole file is compared, which also shows that asking for the tutorial, episode and event
    // flags above left no elements of their own.
    EXPECT_EQ(mWorld.mUser.ReadProfiles(), std::string(kHead) +
                                               "        <levels/>\n"
                                               "        <towers/>\n"
                                               "        <sound v=\"1.000000\"/>\n"
                                               "        <music v=\"1.000000\"/>\n"
                                               "        <fs v=\"1\"/>\n"
                                               "        <mode v=\"0\"/>\n"
                                               "        <gems amount=\"0\"/>\n" +
                                               kTail);
}

TEST_F(PlayerProgressTest, EverySetterSavesAndTheValuesComeBack)
{
    struct Step
    {
        std::function<void(PlayerProgress&)> set;
        const char* written;
    };
    // The order matters: addGems(3) builds on the 12 set just before and gives 15. The spot's
    // expected text is split after \xA9 because a hex escape would otherwise take the following 4
    // as another digit. That spot is written with mode 0 even though setGameMode(2) ran earlier.
    const Step steps[] = {
        {[](PlayerProgress& p) { p.setGems(12); }, "<gems amount=\"12\"/>"},
        {[](PlayerProgress& p) { p.addGems(3); }, "<gems amount=\"15\"/>"},
        {[](PlayerProgress& p) { p.setSoundVolume(0.25f); }, "<sound v=\"0.250000\"/>"},
        {[](PlayerProgress& p) { p.setMusicVolume(0.5f); }, "<music v=\"0.500000\"/>"},
        {[](PlayerProgress& p) { p.setGameMode(2); }, "<mode v=\"2\"/>"},
        {[](PlayerProgress& p) { p.setFullscreen(false); }, "<fs v=\"0\"/>"},
        {[](PlayerProgress& p) { p.setTutorialEnabled(false); }, "<tutorial avail=\"0\""},
        {[](PlayerProgress& p) { p.setTutorialStepState(3, 2); }, "<step id=\"3\" state=\"2\"/>"},
        {[](PlayerProgress& p) { p.setTutorialParam(L"dropChanceOverride", 40); },
         "<param name=\"dropChanceOverride\" v=\"40\"/>"},
        {[](PlayerProgress& p) { p.setEpisodeVisited(2, 3, 1); }, "episode2h=\"1\""},
        {[](PlayerProgress& p) { p.setEpisodeVisited(1, 0, 5); }, "episode1n=\"5\""},
        {[](PlayerProgress& p) { p.setEventSeen(1); }, "event1=\"1\""},
        {[](PlayerProgress& p) { p.addOwnedSpot(L"#\u00e94", 1, 2); },
         "<spot name=\"#\xC3\xA9" "4\" episode=\"1\" level=\"2\" mode=\"0\"/>"},
        {[](PlayerProgress& p) { p.setUpgradeLevel(7, 1); }, "<upgrade id=\"7\" level=\"1\"/>"},
    };
    PlayerProgress& progress = start();
    for (const Step& step : steps)
    {
        step.set(progress);
        EXPECT_TRUE(saved(step.written)) << step.written << "\n" << mWorld.mUser.ReadProfiles();
    }

    // From here on the values can only come from the saved file.
    PlayerProgress& again = mWorld.Restart();
    EXPECT_EQ(again.getGems(), 15);
    EXPECT_EQ(again.getSoundVolume(), 0.25f);
    EXPECT_EQ(again.getMusicVolume(), 0.5f);
    EXPECT_EQ(again.getGameMode(), 2);
    EXPECT_FALSE(again.isFullscreen());
    EXPECT_FALSE(again.isTutorialEnabled());
    EXPECT_EQ(again.getTutorialStepState(3), 2);
    EXPECT_EQ(again.getTutorialParam(L"dropChanceOverride"), 40);
    EXPECT_EQ(again.getTutorialParam(L"DropChanceOverride"), 0); // names are exact
    EXPECT_EQ(again.getEpisodeVisited(2, 3), 1);
    EXPECT_EQ(again.getEpisodeVisited(2, 0), 0);
    // The value was set for mode 0 and is read for mode 1: both share the "n" attribute, while
    // mode 3 has its own "h" one.
    EXPECT_EQ(again.getEpisodeVisited(1, 1), 5);
    EXPECT_TRUE(again.isEventSeen(1));
    EXPECT_FALSE(again.isEventSeen(2));
    EXPECT_TRUE(again.isSpotOwned(L"#\u00e94", 1, 2));
    EXPECT_EQ(again.getUpgradeLevel(7), 1);
}

TEST(PlayerProgressVolumeTest, StoredVolumesReadWithinZeroToOne)
{
    struct Case
    {
        const char* attributes; // of the "sound" and "music" elements; null: no elements
        float volume;
    };
    // Numbers are clamped, so 1.5 reads as 1 and -0.5 as 0, but "nan" falls back to the default 1.
    // An element without its attribute reads 0, whereas a missing element gives the default 1.
    const Case cases[] = {
        {" v=\"0.3\"", 0.3f}, {" v=\"1.5\"", 1.0f}, {" v=\"-0.5\"", 0.0f},
        {" v=\"nan\"", 1.0f}, {"", 0.0f}, {nullptr, 1.0f},
    };
    for (const Case& c : cases)
    {
        // A new world for each case keeps an earlier file or store from supplying the volumes.
        test::ProgressWorld world;
        const std::string attributes = c.attributes != nullptr ? c.attributes : "";
        world.mUser.WriteProfiles(profileWith(
            c.attributes != nullptr ? "<sound" + attributes + "/><music" + attributes + "/>" : ""));
        // The sound tags read the volumes through their port.
        VolumeSource& volumes = world.Start();
        EXPECT_FLOAT_EQ(volumes.getSoundVolume(), c.volume) << attributes;
        EXPECT_FLOAT_EQ(volumes.getMusicVolume(), c.volume) << attributes;
    }
}

TEST_F(PlayerProgressTest, MissingFlagAttributesReadFalseMissingElementsTrue)
{
    // Both elements are present but empty; the fresh profile above covers the case where they are
    // missing and read true.
    PlayerProgress& progress = start(profileWith("<fs/><tutorial/>"));
    EXPECT_FALSE(progress.isFullscreen());
    EXPECT_FALSE(progress.isTutorialEnabled());
}

TEST_F(PlayerProgressTest, TutorialStepsAndParamsAreCreatedAndSavedOnRead)
{
    PlayerProgress& progress = start();
    // Unlike the plain getters, these reads create the missing record with 0 and save it at once,
    // so the file changes without a setter or save().
    EXPECT_EQ(progress.getTutorialStepState(5), 0);
    EXPECT_TRUE(saved("<tutorial avail=\"1\">\n            <step id=\"5\" state=\"0\"/>"));
    EXPECT_EQ(progress.getTutorialParam(L"dropChanceOverride"), 0);
    EXPECT_TRUE(saved("<param name=\"dropChanceOverride\" v=\"0\"/>"));
}

TEST_F(PlayerProgressTest, WorseResultKeepsBestAndStarsAndGemsAreNotCountedTwice)
{
    PlayerProgress& progress = start();
    progress.setGems(10); // the wallet stored the level's gems as they came
    progress.saveLevelResult(1, 2, 0, resultOf(300, 200, 40, 4, 3));
    // The counters of the latest run replace the old ones, while high and stars keep their best.
    // The first run totals 300 + 200 = 500 and the second 100 + 50 = 150, so high stays 500 and
    // the stars stay 3.
    progress.saveLevelResult(1, 2, 0, resultOf(100, 50, 5, 1, 1)); // worse

    const LevelResult stored = progress.getLevelResult(1, 2, 0);
    EXPECT_EQ(stored.mKills, 100);
    EXPECT_EQ(stored.mHealthBonus, 50);
    EXPECT_EQ(stored.mCombo, 5);
    EXPECT_EQ(stored.mGems, 1);
    EXPECT_EQ(stored.mHigh, 500);
    EXPECT_EQ(stored.mStars, 3);
    EXPECT_EQ(stored.getTotal(), 150);
    // Neither the 4 nor the 1 gems of the results are added, because the wallet already had them.
    EXPECT_EQ(progress.getGems(), 10);
    EXPECT_EQ(progress.getLastEpisode(), 1);
    EXPECT_TRUE(saved("<level n=\"2\" episode=\"1\" mode=\"0\" combo=\"5\" kills=\"100\" "
                      "healthBonus=\"50\" gems=\"1\" high=\"500\" stars=\"3\"/>"));
}

TEST_F(PlayerProgressTest, OpenLevelIsTheFirstWithoutStars)
{
    // One episode with five levels, 0 to 4.
    mWorld.WriteSetup("0;5;2;0;x\n");
    PlayerProgress& progress = start();
    for (int level = 0; level < 3; ++level)
    {
        starLevel(0, level, 1, 1);
    }
    EXPECT_EQ(progress.getOpenLevel(0, 1), 3);
    EXPECT_TRUE(progress.isLevelOpen(0, 3, 1));
    EXPECT_FALSE(progress.isLevelOpen(0, 4, 1));
    progress.save();
    // The search stops at the first level without stars and leaves a record for it too, so levels
    // 0 to 3 are in the file. Level 4 is not, although isLevelOpen was asked about it.
    for (int level = 0; level < 5; ++level)
    {
        const std::string element = "<level n=\"" + std::to_string(level) + "\"";
        EXPECT_EQ(saved(element), level <= 3) << level; // read up to the open level
    }
    EXPECT_EQ(progress.getOpenLevel(0, 0), 0); // another mode has no stars

    starLevel(0, 3, 1, 2);
    starLevel(0, 4, 1, 1);
    EXPECT_EQ(progress.getOpenLevel(0, 1), 4); // all starred: the last level
    EXPECT_EQ(progress.getOpenLevel(0, 3), 0); // hardcore counts its own levels
    starLevel(0, 0, 3, 1);
    starLevel(0, 1, 3, 1);
    EXPECT_EQ(progress.getOpenLevel(0, 3), 1);
    EXPECT_EQ(progress.getOpenLevel(4, 0), -1); // no such episode
}

TEST_F(PlayerProgressTest, StarsOfEveryModeCount)
{
    PlayerProgress& progress = start();
    EXPECT_EQ(progress.getTotalStars(-1), 0);
    starLevel(0, 0, 0, 3);
    starLevel(0, 0, 3, 2);
    starLevel(1, 0, 2, 1);
    // Normal and hardcore stars of the same level add up, 3 + 2 = 5; episode -1 asks for the sum
    // over the episodes, 5 + 1 = 6.
    EXPECT_EQ(progress.getTotalStars(0), 5);
    EXPECT_EQ(progress.getTotalStars(1), 1);
    EXPECT_EQ(progress.getTotalStars(-1), 6);
    EXPECT_EQ(progress.getTotalStars(2), 0);
}

TEST_F(PlayerProgressTest, FurthestLevelIsTheHighestStarredLevelOfTheHighestOpenEpisode)
{
    // The second column is the number of levels and the fourth the stars that open the episode: 0,
    // 4 and 100.
    mWorld.WriteSetup("0;3;1;0;x\n1;3;1;4;x\n2;3;1;100;x\n");
    PlayerProgress& progress = start();
    // Starting at -1 proves that the call fills both in, even with no stars at all.
    int episode = -1;
    int level = -1;
    progress.getFurthestLevel(episode, level);
    EXPECT_EQ(episode, 0);
    EXPECT_EQ(level, 0);

    starLevel(0, 0, 0, 2);
    // Level 1 is skipped on purpose: the highest starred level counts, not the first gap. With 2 +
    // 1 = 3 stars, episode 1 stays closed.
    starLevel(0, 2, 0, 1);
    progress.getFurthestLevel(episode, level);
    EXPECT_EQ(episode, 0);
    EXPECT_EQ(level, 2);

    starLevel(0, 1, 0, 1); // 4 stars open episode 1
    progress.getFurthestLevel(episode, level);
    EXPECT_EQ(episode, 1);
    EXPECT_EQ(level, 0);
    starLevel(1, 1, 0, 1);
    progress.getFurthestLevel(episode, level);
    EXPECT_EQ(level, 1);
    mWorld.mContext.mMode = 3; // the levels are read in the current mode
    progress.getFurthestLevel(episode, level);
    // The episode stays open because stars of all modes count towards it, but no hardcore level
    // has stars, so the level falls back to 0.
    EXPECT_EQ(episode, 1);
    EXPECT_EQ(level, 0);
}

TEST_F(PlayerProgressTest, SpotsBoughtInHardcoreCountOnlyThereAndTheOthersOnlyOutside)
{
    PlayerProgress& progress = start();
    // A spot is bought under the mode current at that moment, so the mode has to be set before
    // each purchase, and again before each lookup below.
    mWorld.mContext.mMode = 3;
    progress.addOwnedSpot(L"#1", 0, 2);
    mWorld.mContext.mMode = 1;
    progress.addOwnedSpot(L"#2", 0, 2);
    struct Case
    {
        int mode;
        const wchar_t* name;
        int level;
        bool owned;
    };
    // The spot bought in mode 1 is also owned in mode 2, but not in hardcore. The last two cases
    // miss by level and by name.
    const Case cases[] = {
        {3, L"#1", 2, true},  {0, L"#1", 2, false}, {2, L"#2", 2, true}, {3, L"#2", 2, false},
        {0, L"#2", 1, false}, {0, L"#3", 2, false},
    };
    for (const Case& c : cases)
    {
        mWorld.mContext.mMode = c.mode;
        EXPECT_EQ(progress.isSpotOwned(c.name, 0, c.level), c.owned) << c.mode << " " << c.level;
    }
}

TEST_F(PlayerProgressTest, NoCurrentProfileKeepsProgressInMemoryAndWritesNothing)
{
    const std::string damaged = "<Profiles currentProfile=\"Ann\"><Profile";
    mWorld.mUser.WriteProfiles(damaged);
    PlayerProgress& progress = mWorld.Start(false); // the engine's store has no profile
    EXPECT_TRUE(mWorld.mLog.find(L"no player profile") != std::wstring::npos) << mWorld.mLog;
    progress.setGems(7);
    progress.setSoundVolume(0.5f);
    progress.setUpgradeLevel(1, 0);
    EXPECT_EQ(progress.getGems(), 7);
    EXPECT_EQ(progress.getSoundVolume(), 0.5f);
    EXPECT_EQ(progress.getStoredUpgradeLevel(1), 0);
    // The setters changed only the values in memory; the damaged file must be left byte for byte
    // as it was.
    EXPECT_EQ(mWorld.mUser.ReadProfiles(), damaged);
}

TEST_F(PlayerProgressTest, DamagedFileIsKeptAsideWhileTheStoreStartsAfresh)
{
    const std::string damaged = "<Profiles currentProfile=\"Ann\"><Profile name=\"Ann\"><gems";
    PlayerProgress& progress = start(damaged);
    EXPECT_EQ(progress.getGems(), 0);
    progress.setGems(3);
    EXPECT_TRUE(saved("<gems amount=\"3\"/>"));
    // The second start finds a whole file and must leave the copy set aside earlier untouched,
    // while the gems saved since come back.
    mWorld.Restart();
    EXPECT_EQ(mWorld.mUser.ReadFile("profiles.xml.bad"), damaged);
    EXPECT_EQ(mWorld.Progress().getGems(), 3);
}

} // namespace
