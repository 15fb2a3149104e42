/*
 * Exercises selecting, creating, renaming and deleting player profiles, and checks PlayerProgress
 * against the engine's own profile list behind it. A test writes a profiles.xml, starts progress
 * from it through mWorld, runs one or more of these operations, then compares names, gems and the
 * values recorded by the fakes. The engine list holds a default profile in first place that
 * PlayerProgress leaves out, so "nobody selected" is an empty name on one side and the default
 * name on the other.
 */
#include "Src/ostrel/Progress/PlayerProgress.h"

#include "Core/File/Profiles.h"
#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"

#include <gtest/gtest.h>

namespace
{

using Names = std::vector<std::wstring>;

// Has to equal the first profile name written by profilesOf, since the tests expect the engine to
// fall back to it.
const wchar_t* const kDefault = L"Player01234567890123456789";

// profiles.xml with the default profile first, then the player profiles.
std::string profilesOf(const std::string& current, const std::vector<std::string>& players)
{
    // Names go into the XML unescaped, so they must not contain quotes, ampersands or angle
    // brackets.
    std::string text = "<Profiles currentProfile=\"" + current +
                       "\"><Profile name=\"Player01234567890123456789\"/>";
    for (const std::string& player : players)
    {
        // Gems and mode follow from the name's length, so an assertion can tell whose data was
        // loaded: Bob gives 3 gems and mode 3, Cyrus gives 5 gems and mode 5 % 4 = 1.
        text += "<Profile name=\"" + player + "\"><gems amount=\"" +
                std::to_string(player.size()) + "\"/><mode v=\"" +
                std::to_string(player.size() % 4) + "\"/><fs v=\"0\"/></Profile>";
    }
    return text + "</Profiles>";
}

class ProfileListTest : public testing::Test
{
protected:
    PlayerProgress& start(const std::string& current, const std::vector<std::string>& players)
    {
        mWorld.mUser.WriteProfiles(profilesOf(current, players));
        return mWorld.Start();
    }

    // Asks the engine singleton rather than PlayerProgress, so a test notices when the two
    // disagree about the current profile.
    std::wstring engineCurrent() const
    {
        return file::Profiles::Instance()->GetCurrentProfileName();
    }

    test::ProgressWorld mWorld;
};

TEST_F(ProfileListTest, PlayerProfilesAreTheEngineListWithoutItsFirst)
{
    EXPECT_EQ(start("Alice", {"Alice", "Bob"}).getProfileNames(), (Names{L"Alice", L"Bob"}));
    EXPECT_EQ(mWorld.Progress().getCurrentProfileName(), L"Alice");

    PlayerProgress& alone = mWorld.Restart();
    // Two calls for two players: the first removes Alice and moves on to Bob, the second removes
    // Bob.
    alone.deleteCurrentProfile();
    alone.deleteCurrentProfile();
    EXPECT_TRUE(alone.getProfileNames().empty());
    EXPECT_EQ(alone.getCurrentProfileName(), L""); // only the default: nobody selected
}

TEST_F(ProfileListTest, DeletingThePlayerSelectsTheFirstPlayerLeft)
{
    PlayerProgress& progress = start("Alice", {"Alice", "Bob"});
    progress.deleteCurrentProfile();
    EXPECT_EQ(progress.getCurrentProfileName(), L"Bob");
    EXPECT_EQ(engineCurrent(), L"Bob");
    EXPECT_EQ(progress.getProfileNames(), Names{L"Bob"});
    // The single entry also means that starting with Alice handed nothing to the wallet; her 5
    // would stand before the 3 otherwise.
    EXPECT_EQ(mWorld.mContext.mWalletGems, std::vector<int>{3}); // Bob's gems

    progress.deleteCurrentProfile(); // the last player: back to the default profile
    EXPECT_EQ(progress.getCurrentProfileName(), L"");
    EXPECT_EQ(engineCurrent(), kDefault);
    EXPECT_TRUE(progress.getProfileNames().empty());
    EXPECT_EQ(file::Profiles::Instance()->GetProfileNames(), Names{kDefault});
}

TEST_F(ProfileListTest, DeletingWithNobodySelectedDoesNothing)
{
    // The default profile is current and there are no players, so a delete that acted on the
    // engine's current entry would remove the default itself.
    PlayerProgress& progress = start("Player01234567890123456789", {});
    progress.deleteCurrentProfile();
    EXPECT_EQ(file::Profiles::Instance()->GetProfileNames(), Names{kDefault});
    EXPECT_TRUE(mWorld.mContext.mWalletGems.empty());
}

TEST_F(ProfileListTest, SelectingHandsGemsModeTutorialAndScreenModeOver)
{
    PlayerProgress& progress = start("Alice", {"Alice", "Cyrus"});
    // Set to full screen first, so that loading a profile with fs 0 needs exactly one switch.
    mWorld.mApp.mWindowed = false;
    progress.selectProfile(L"Cyrus");
    EXPECT_EQ(engineCurrent(), L"Cyrus");
    EXPECT_EQ(mWorld.mContext.mWalletGems, std::vector<int>{5});
    EXPECT_EQ(mWorld.mContext.mModesSet, std::vector<int>{1});
    EXPECT_EQ(mWorld.mTutorial.mCalls, std::vector<std::wstring>{L"loadStepStates"});
    EXPECT_EQ(mWorld.mApp.mSwitches, 1); // Cyrus plays windowed
    progress.selectProfile(L"Alice");
    EXPECT_EQ(mWorld.mApp.mSwitches, 1); // already windowed
    EXPECT_EQ(progress.getGems(), 5);
}

TEST_F(ProfileListTest, SelectingForgetsTheUpgradeLevelsOfTheLastProfile)
{
    // Written by hand because profilesOf gives its players no upgrades.
    mWorld.mUser.WriteProfiles(
        "<Profiles currentProfile=\"Ann\"><Profile name=\"Player01234567890123456789\"/>"
        "<Profile name=\"Ann\"><upgrades><upgrade id=\"2\" level=\"1\"/></upgrades></Profile>"
        "<Profile name=\"Ben\"><upgrades><upgrade id=\"2\" level=\"0\"/></upgrades></Profile>"
        "</Profiles>");
    PlayerProgress& progress = mWorld.Start();
    // Ann's level is queried before the change of profile, so a value remembered from her would
    // show up as 1 for Ben.
    EXPECT_EQ(progress.getUpgradeLevel(2), 1);
    progress.selectProfile(L"Ben");
    EXPECT_EQ(progress.getUpgradeLevel(2), 0);
}

TEST_F(ProfileListTest, CreatedProfileGetsItsStructure)
{
    PlayerProgress& progress = start("Alice", {"Alice"});
    progress.createProfile(L"Dana");
    EXPECT_EQ(progress.getProfileNames(), (Names{L"Alice", L"Dana"}));
    EXPECT_EQ(progress.getCurrentProfileName(), L"Dana");
    progress.save();
    const std::string saved = mWorld.mUser.ReadProfiles();
    // Compares from Dana's element to the end of the file, so it fixes the indentation, the
    // element order and her place as the last profile.
    EXPECT_EQ(saved.substr(saved.find("<Profile name=\"Dana\"")),
              "<Profile name=\"Dana\" version=\"4\">\n"
              "        <gems amount=\"0\"/>\n"
              "        <mode v=\"0\"/>\n"
              "        <fs v=\"1\"/>\n"
              "        <levels/>\n"
              "        <towers/>\n"
              "    </Profile>\n"
              "</Profiles>\n");
}

TEST_F(ProfileListTest, RenameKeepsTheProfileAndRefusesATakenName)
{
    PlayerProgress& progress = start("Alice", {"Alice", "Bob"});
    EXPECT_TRUE(progress.renameProfile(L"Alma"));
    EXPECT_EQ(progress.getProfileNames(), (Names{L"Alma", L"Bob"}));
    EXPECT_EQ(progress.getCurrentProfileName(), L"Alma");
    // Gems stay at 5; a profile rebuilt from the four-letter name would not have them.
    EXPECT_EQ(progress.getGems(), 5); // Alice's progress

    EXPECT_FALSE(progress.renameProfile(L"Bob"));
    EXPECT_EQ(progress.getProfileNames(), (Names{L"Alma", L"Bob"}));
    EXPECT_EQ(engineCurrent(), L"Alma");
    EXPECT_EQ(progress.getGems(), 5);
    // There is no save() call in this test, so renameProfile has to write the file itself.
    EXPECT_NE(mWorld.mUser.ReadProfiles().find("currentProfile=\"Alma\""), std::string::npos);
}

} // namespace
