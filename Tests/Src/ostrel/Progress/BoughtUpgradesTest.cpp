/*
 * Checks how the upgrade steps stored in a player's profile take effect on the level queries, on a
 * tower prototype and on the extra lives. start() lays down the upgrade list, a one-row tower
 * sheet and, if asked, a profile, and it has to run first because the helpers use the started
 * world. From then on state() passes the store's levels to the upgrade code, so a purchase or a
 * change of mode shows at the next call. Levels are zero-based step indexes, with -1 for nothing
 * bought.
 */
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/DataSheets.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"

#include <gtest/gtest.h>

namespace
{

const char* const kUpgrades =
    "<upgrades>"
    "<upgrade id=\"0\" section=\"0\"><targets><target id=\"10000\"/></targets><steps>"
    "<step cost_r=\"5\"><attributes><p name=\"strength\" value=\"50\"/></attributes></step>"
    "<step cost_r=\"9\"><attributes><p name=\"strength\" value=\"100\"/></attributes></step>"
    "</steps></upgrade>"
    "<upgrade id=\"9\" section=\"2\"><targets><target id=\"-1\"/></targets><steps>"
    "<step cost_r=\"5\"><attributes><p name=\"maxHP\" value=\"2\"/></attributes></step>"
    "</steps></upgrade>"
    "</upgrades>";

// Bought upgrades as the game reads them from the player's profile.
class BoughtUpgradesTest : public testing::Test
{
protected:
    // Without elements no profiles.xml is written, which gives the first-start case; otherwise
    // they become the content of the current profile "Ann".
    PlayerProgress& start(const std::string& elements = "")
    {
        mWorld.WriteUpgrades(kUpgrades);
        mWorld.mData.Write("ostrel/towers_sheet.csv", "id;strength\n10000;10\n");
        if (!elements.empty())
        {
            mWorld.mUser.WriteProfiles(
                "<Profiles currentProfile=\"Ann\"><Profile name=\"Ann\">" + elements +
                "</Profile></Profiles>");
        }
        return mWorld.Start();
    }

    // Asks the store anew at each call and answers true for every id in the second callback, so
    // only the stored level and the mode decide the result. The lambda holds the fixture's pointer
    // and must not outlive it.
    UpgradeState state()
    {
        return {[this](int id) { return mWorld.Progress().getUpgradeLevel(id); },
                [](int) { return true; }};
    }

    // Needs the sheet row of 10000 from start(), because the prototype is used without a null
    // check.
    float upgradedStrength()
    {
        std::unique_ptr<ObjectProto> proto = makeUpgradedProto(
            *mWorld.Tables().getSheets(), mWorld.Upgrades(), state(), 10000);
        return proto->mStrength;
    }

    bool saved(const std::string& text) const
    {
        return mWorld.mUser.ReadProfiles().find(text) != std::string::npos;
    }

    test::ProgressWorld mWorld;
};

TEST_F(BoughtUpgradesTest, FirstReadRecordsEveryUpgradeAsNotBought)
{
    PlayerProgress& progress = start();
    // Asking for id 9 alone also records id 0, as the saved text shows.
    EXPECT_EQ(progress.getUpgradeLevel(9), -1);
    EXPECT_TRUE(saved("<upgrades>\n"
                      "            <upgrade id=\"0\" level=\"-1\"/>\n"
                      "            <upgrade id=\"9\" level=\"-1\"/>\n"
                      "        </upgrades>"))
        << mWorld.mUser.ReadProfiles();
}

TEST_F(BoughtUpgradesTest, AnIdWithoutARecordHasBoughtNothingEveryTime)
{
    PlayerProgress& progress = start("<upgrades><upgrade id=\"0\" level=\"1\"/></upgrades>");
    EXPECT_EQ(progress.getUpgradeLevel(9), -1);
    // The second read guards against the first one leaving something behind that changes the
    // answer.
    EXPECT_EQ(progress.getUpgradeLevel(9), -1);
    progress.setUpgradeLevel(9, 0);
    EXPECT_TRUE(saved("<upgrade id=\"0\" level=\"1\"/>\n            <upgrade id=\"9\" level=\"0\"/>"));
    EXPECT_EQ(progress.getUpgradeLevel(0), 1);
    EXPECT_EQ(progress.getUpgradeLevel(9), 0);
}

TEST_F(BoughtUpgradesTest, UpgradedPrototypeIsACopyWithTheBoughtStep)
{
    PlayerProgress& progress = start("<upgrades><upgrade id=\"0\" level=\"1\"/></upgrades>");
    // Level 1 picks the second step, worth 100 percent: 10 + 10 = 20. Adding both steps up would
    // give 25.
    EXPECT_FLOAT_EQ(upgradedStrength(), 20.0f);
    EXPECT_FLOAT_EQ(mWorld.Tables().findProto(10000)->mStrength, 10.0f);
    EXPECT_EQ(makeUpgradedProto(*mWorld.Tables().getSheets(), mWorld.Upgrades(), state(), 5),
              nullptr);
    EXPECT_EQ(mWorld.Upgrades().applyGlobal(state()).extraLives, 0);
    progress.setUpgradeLevel(9, 0);
    // Level 0 is already a bought step, so its maxHP value of 2 arrives as two extra lives.
    EXPECT_EQ(mWorld.Upgrades().applyGlobal(state()).extraLives, 2);
}

TEST_F(BoughtUpgradesTest, HardcoreAppliesNoUpgradeButTheShopKeepsTheStoredSteps)
{
    PlayerProgress& progress = start("<upgrades><upgrade id=\"0\" level=\"1\"/>"
                                     "<upgrade id=\"9\" level=\"0\"/></upgrades>");
    mWorld.mContext.mMode = 3;
    EXPECT_EQ(progress.getUpgradeLevel(0), -1);
    EXPECT_EQ(progress.getUpgradeLevel(9), -1);
    EXPECT_FLOAT_EQ(upgradedStrength(), 10.0f);
    EXPECT_EQ(mWorld.Upgrades().applyGlobal(state()).extraLives, 0);

    // The shop reads the stored step whatever the mode: nothing is offered
    // twice, and an older step never overwrites a bought one.
    EXPECT_EQ(progress.getStoredUpgradeLevel(0), 1);
    EXPECT_EQ(progress.getStoredUpgradeLevel(9), 0);
    progress.setUpgradeLevel(0, 0);
    EXPECT_NE(mWorld.mLog.find(L"Upgrade 0 keeps its bought step 1; step 0 is refused"),
              std::wstring::npos)
        << mWorld.mLog;
    EXPECT_EQ(progress.getStoredUpgradeLevel(0), 1);

    // Leaving hardcore and reading the file again shows that the refused step 0 never replaced the
    // stored step 1.
    mWorld.mContext.mMode = 0;
    mWorld.Restart();
    EXPECT_EQ(mWorld.Progress().getUpgradeLevel(0), 1);
    EXPECT_FLOAT_EQ(upgradedStrength(), 20.0f);
}

} // namespace
