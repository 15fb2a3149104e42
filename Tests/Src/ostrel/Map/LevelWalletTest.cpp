/*
 * Plays kills, payments, gem deals and a reset on a level's wallet and reads its fields for the
 * outcome. A kill adds its money at once, while update ages the kill chain by the seconds it is
 * given and moves the displayed coins towards the real ones. Each test gets a new wallet on a
 * recording HUD and a freshly started world, and some set fields directly to reach a state without
 * playing up to it.
 */
#include "Src/ostrel/Map/LevelWallet.h"

#include "Src/ostrel/Progress/LevelResult.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"
#include "Tests/Src/ostrel/Fakes/RecordingHud.h"

#include <gtest/gtest.h>

namespace
{

class LevelWalletTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mWorld.WriteSetup("0;4;4;0;0\n");
        mWallet = std::make_unique<LevelWallet>(mHud, mWorld.Start());
    }

    // Kills at the given seconds, paying 5 each, then two seconds of frames.
    void Kills(const std::vector<float>& times)
    {
        float now = 0.0f;
        for (const float time : times)
        {
            // A frame is played only while a whole one fits before the kill, so rounding can bring
            // a kill a frame early; the gaps of 0.5 and 2 seconds stay well clear of the
            // one-second limit.
            for (; now + 0.05f <= time; now += 0.05f)
            {
                mWallet->update(0.05f);
            }
            mWallet->addKillReward(5, {});
        }
        for (int frame = 0; frame < 40; ++frame)
        {
            mWallet->update(0.05f);
        }
    }

    test::RecordingHud mHud;
    test::ProgressWorld mWorld;
    std::unique_ptr<LevelWallet> mWallet;
};

// A kill within a second of the previous one counts into the chain; the
// chain pays trunc(count x 1.3 + 0.5) once its second has passed.
TEST_F(LevelWalletTest, KillChainsPayAComboBonus)
{
    const struct
    {
        std::vector<float> mTimes;
        int mBonus;
    } cases[] = {
        {{2.0f}, 0},
        {{2.0f, 2.5f}, 0},                               // a count of 1 pays nothing
        {{2.0f, 2.5f, 3.0f}, 3},                         // 2 x 1.3 + 0.5
        {{2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f}, 7},       // 5 x 1.3 + 0.5
        {{2.0f, 2.5f, 3.0f, 5.0f, 5.5f, 6.0f}, 6},       // two chains of three
    };
    for (const auto& test : cases)
    {
        // The cases share one wallet, so the last one's sums have to go first.
        mWallet->reset();
        Kills(test.mTimes);
        EXPECT_EQ(mWallet->mComboBonus, test.mBonus) << test.mTimes.size();
        EXPECT_EQ(mWallet->mKillMoney, 5 * int(test.mTimes.size()));
        EXPECT_EQ(mWallet->mMoney, mWallet->mKillMoney + test.mBonus);
        EXPECT_EQ(mWallet->mComboCount, 0);
    }
}

TEST_F(LevelWalletTest, AKillAfterAPauseSettlesThePendingChainAndStartsNone)
{
    // The kill pays the old chain itself, without an update: 2 x 1.3 + 0.5 = 3.1 gives 3, and 10 +
    // 3 makes 13. Coming late, it is not counted, so the count ends at 0.
    mWallet->mComboCount = 2;
    mWallet->mComboTimer = 1.5f;
    mWallet->addKillReward(10, {});
    EXPECT_EQ(mWallet->mComboBonus, 3);
    EXPECT_EQ(mWallet->mComboCount, 0);
    EXPECT_EQ(mWallet->mMoney, 13);
    EXPECT_EQ(mWallet->mComboTimer, 0.0f);
}

TEST_F(LevelWalletTest, TheCoinCounterFollowsByFoursThenOnes)
{
    mWallet->addMoney(10);
    std::vector<int> shown;
    for (int frame = 0; frame < 5; ++frame)
    {
        // The steps go by calls, not time, as a frame of no length still moves the counter. With 2
        // left after 8, it slows to ones.
        mWallet->update(0.0f);
        shown.push_back(mWallet->mDisplayedMoney);
    }
    EXPECT_EQ(shown, (std::vector<int>{4, 8, 9, 10, 10}));
    mWallet->spendMoney(6);
    mWallet->update(0.0f);
    mWallet->update(0.0f);
    EXPECT_EQ(mWallet->mDisplayedMoney, 5);
    EXPECT_EQ(mWallet->mSpent, 6);
    // Every change of the money or the counter refreshes the coin text.
    EXPECT_EQ(mHud.Count(L"refreshCoinsText"), 2 + 4 + 2);
}

TEST_F(LevelWalletTest, GemsAreTheProfilesAndSpendingCanFail)
{
    PlayerProgress& progress = mWorld.Progress();
    mWallet->mGems = progress.getGems();
    mWallet->addGems(4);
    EXPECT_EQ(progress.getGems(), mWallet->mGems);
    EXPECT_EQ(mWallet->mGemsCollected, 4);

    const int gems = mWallet->mGems;
    // A refused payment must take nothing, not even the part that could be paid.
    EXPECT_FALSE(mWallet->spendGems(gems + 1));
    EXPECT_EQ(mWallet->mGems, gems);
    EXPECT_TRUE(mWallet->spendGems(3));
    EXPECT_EQ(mWallet->mGems, gems - 3);
    EXPECT_EQ(progress.getGems(), gems - 3);
    EXPECT_EQ(mHud.Count(L"refreshGemsText"), 3);
}

TEST_F(LevelWalletTest, AResetKeepsTheGemsAndTheStartMoney)
{
    mWallet->mGems = 9;
    mWallet->mStartMoney = 250;
    // 0.4 is within the second, so the kill below raises the count to 1 and gives the reset
    // something to clear.
    mWallet->mComboTimer = 0.4f;
    mWallet->addMoney(100);
    mWallet->addKillReward(5, {});
    mWallet->mLeakedStrength = 3;
    mWallet->mLeakedCount = 2;
    mWallet->reset();
    EXPECT_EQ(mWallet->mMoney, 0);
    EXPECT_EQ(mWallet->mKillMoney, 0);
    EXPECT_EQ(mWallet->mComboCount, 0);
    EXPECT_EQ(mWallet->mLeakedStrength, 0);
    EXPECT_EQ(mWallet->mLeakedCount, 0);
    EXPECT_EQ(mWallet->mGems, 9);
    EXPECT_EQ(mWallet->mStartMoney, 250);
    EXPECT_EQ(mWallet->mComboTimer, 0.0f); // the kill set it
}

TEST_F(LevelWalletTest, TheResultCountsKillsComboAndALifeBonusOfAHundredALife)
{
    mWallet->mKillMoney = 120;
    mWallet->mComboBonus = 7;
    LevelResult result;
    result.mHigh = 999;
    result.mGems = 5;
    mWallet->getLevelResult(result, 12.5f, 2);
    EXPECT_EQ(result.mKills, 120);
    EXPECT_EQ(result.mCombo, 7);
    EXPECT_EQ(result.mHealthBonus, 1250);
    EXPECT_EQ(result.mGems, 0);
    EXPECT_EQ(result.mStars, 0);
    EXPECT_EQ(result.mMode, 2);
    EXPECT_EQ(result.mHigh, 999);
    // 1370 is 120 + 1250; the combo's 7 has its own field and does not show here.
    EXPECT_EQ(result.getTotal(), 1370);
}

} // namespace
