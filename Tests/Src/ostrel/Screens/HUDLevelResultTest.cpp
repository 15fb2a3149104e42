/*
 * Checks the window that sums up a finished level and the card that names an episode and level.
 * The window reads lives, kill money and combo bonus from the controller and wallet and stores the
 * result while it is built, so those values are set first. Updates then carry it through numbered
 * states: growing in, then counting kills, combo, lives and total in turn. The card has three
 * phases of its own, fading in, holding and fading out, after which it is no longer alive.
 */
#include "Src/ostrel/Screens/HUDLevelResultWindow.h"

#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Screens/HUDLevelName.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Screens/ProgressFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

class HUDLevelResultTest : public test::ProgressScreenTest
{
protected:
    void SetUp() override
    {
        test::ProgressScreenTest::SetUp();
        WriteSetup("0;4;0;0;\n1;4;0;0;\n");
        WriteResultLayout();
    }

    void Level(int episode, int level, float lives, int kills, int combo)
    {
        mGame.mEpisode = episode;
        mGame.mLevel = level;
        mController.mLives = lives;
        mWallet->mKillMoney = kills;
        mWallet->mComboBonus = combo;
    }

    std::wstring TextOf(const HUDWindow& window, const wchar_t* key) const
    {
        const HUDWindow::Text* text = window.findText(key);
        // A missing key gives a text of its own, so a check fails with a readable message instead
        // of going through null.
        return text != nullptr ? text->mText : L"<none>";
    }

    // Updates and draws one frame of dt, as the HUD does.
    void Tick(HUDWindow& window, float dt)
    {
        window.update(dt);
        Frame([&](render::Graphics& graphics) { window.draw(&graphics); });
    }

    bool StarShown(const HUDWindow& window, int i) const
    {
        // Image 0 is the back_win layer, so the stars start at 1.
        return window.mImages[1 + i]->mVisible;
    }
};

TEST_F(HUDLevelResultTest, StarsComeFromTheShareOfLivesKept)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A full share gives 3 stars, at least half gives 2 and anything else above zero gives 1, so
    // 19 of 20 is still 2. Too many lives count as full; a maximum of zero or less, or lives that
    // are not a number, give 0.
    const struct
    {
        float mLives;
        float mMax;
        int mStars;
    } cases[] = {{20, 20, 3}, {10, 20, 2}, {19, 20, 2}, {9, 20, 1}, {0.5f, 20, 1},
                 {0, 20, 0},  {25, 20, 3}, {5, 0, 0},   {5, -1, 0}, {nan, 20, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(starsForLives(c.mLives, c.mMax), c.mStars) << c.mLives << "/" << c.mMax;
    }
    mLog.clear();
    starsForLives(5, 0);
    EXPECT_EQ(LogLinesWith(L"no lives to keep"), 1);
}

TEST_F(HUDLevelResultTest, TheWindowGrowsInAndCountsEachLineUpToItsNumber)
{
    Start();
    Level(0, 1, 10.0f, 250, 40);
    HUDLevelResultWindow window(mScreens, true);
    EXPECT_EQ(window.mScale, 0.0f);
    EXPECT_EQ(mEffects.mFinished, 1);
    EXPECT_TRUE(StarShown(window, 1));
    EXPECT_FALSE(StarShown(window, 2));

    Tick(window, 0.1f);
    // The scale grows by 4 per second. The third tick would take it to 1.2, but it stops at 1 and
    // the state moves on.
    EXPECT_FLOAT_EQ(window.mScale, 0.4f);
    Tick(window, 0.1f);
    Tick(window, 0.1f);
    EXPECT_EQ(window.mState, 1);
    EXPECT_EQ(window.mScale, 1.0f);

    // Each line counts for a second and ends on its number; the combo line
    // counts in its turn.
    const struct
    {
        int mPhase;
        const wchar_t* mKey;
        const wchar_t* mHalf;
        const wchar_t* mEnd;
    } lines[] = {{1, L"killScore", L"Kills:125", L"Kills:250"},
                 {2, L"goldBonus", L"Combo:20", L"Combo:40"},
                 {3, L"lifeBonus", L"Lives:500", L"Lives:1000"},
                 {4, L"totalScore", L"Total:625", L"Total:1250"}};
    // A life is worth 100, so 10 lives give 1000. The total is 250 + 1000 = 1250; the combo's 40
    // is not added on top.
    for (const auto& line : lines)
    {
        ASSERT_EQ(window.mState, line.mPhase) << line.mKey;
        Tick(window, 0.5f);
        EXPECT_EQ(TextOf(window, line.mKey), line.mHalf);
        Tick(window, 0.5f);
        EXPECT_EQ(TextOf(window, line.mKey), line.mEnd);
        // The line is already at its end, so this tick only moves to the next state. Its 0.25 s
        // are not carried over, otherwise the next line would be past its half after 0.5 s.
        Tick(window, 0.25f);
        EXPECT_EQ(TextOf(window, line.mKey), line.mEnd);
    }
    EXPECT_EQ(window.mState, 5);
}

TEST_F(HUDLevelResultTest, WithoutKillsTheComboLineIsClearedAndTheLivesCountNext)
{
    Start();
    Level(0, 0, 20.0f, 0, 0);
    HUDLevelResultWindow window(mScreens, true);
    // The text is put in first, so that it can be seen to be cleared.
    window.setText(L"goldBonus", L"Combo:0", L"");
    for (int i = 0; i < 3; ++i)
    {
        Tick(window, 0.1f);
    }
    // With no kill money, state 3 follows straight after the growing, and neither the kill line
    // nor the combo line takes any time.
    EXPECT_EQ(window.mState, 3);
    EXPECT_EQ(TextOf(window, L"goldBonus"), L"");
    EXPECT_EQ(TextOf(window, L"lifeBonus"), L"Lives:0");
}

TEST_F(HUDLevelResultTest, KillsWithoutComboPassTheComboLineAtOnce)
{
    Start();
    Level(0, 0, 20.0f, 100, 0);
    HUDLevelResultWindow window(mScreens, true);
    window.setText(L"goldBonus", L"Combo:0", L"");
    for (int i = 0; i < 3; ++i)
    {
        Tick(window, 0.1f);
    }
    // One second ends the kill line and the next tick enters state 2. A combo of 0 has nothing to
    // count, so one more tick leaves it, and its text stays, unlike in the case without kills.
    Tick(window, 1.0f);
    Tick(window, 0.1f);
    EXPECT_EQ(window.mState, 2);
    Tick(window, 0.1f);
    EXPECT_EQ(window.mState, 3);
    EXPECT_EQ(TextOf(window, L"goldBonus"), L"Combo:0");
}

TEST_F(HUDLevelResultTest, TheBestScoreIsTheHigherOfTheStoredAndTheNew)
{
    // The new score is 200 for kills plus 20 lives at 100 each, so 2200; the stored scores lie
    // below, at and above it.
    const struct
    {
        int mStoredHigh;
        int mBest;
    } cases[] = {{100, 2200}, {2200, 2200}, {5000, 5000}};
    for (const auto& c : cases)
    {
        WriteProfile("<levels><level n=\"0\" episode=\"0\" mode=\"0\" high=\"" +
                     std::to_string(c.mStoredHigh) + "\"/></levels>");
        Start();
        Level(0, 0, 20.0f, 200, 0);
        HUDLevelResultWindow window(mScreens, true);
        EXPECT_EQ(TextOf(window, L"bestScore"), L"Best:" + std::to_wstring(c.mBest));
        EXPECT_EQ(TextOf(window, L"gems"), L"Gems: 0");
        Stop();
    }
}

TEST_F(HUDLevelResultTest, TheResultIsSavedOnceWithTheGemsCreditedOnlyOnce)
{
    WriteProfile("<gems amount=\"5\"/>");
    Start();
    Level(1, 3, 10.0f, 300, 20);
    // Three gems picked up during the level, each stored as it came.
    mWallet->addGems(3);
    EXPECT_EQ(Progress().getGems(), 8);
    {
        // The window is built, updated and destroyed before the checks, and none of these may add
        // the 3 gems again: the total stays 8 and does not become 11.
        HUDLevelResultWindow window(mScreens, true);
        Tick(window, 0.1f);
    }
    EXPECT_EQ(Progress().getGems(), 8);
    const std::string saved = mUser.ReadProfiles();
    EXPECT_NE(saved.find("lastEpisode=\"1\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("kills=\"300\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("stars=\"2\""), std::string::npos) << saved;
    // The level's own record holds the 3 gems picked up, apart from the total of 8.
    EXPECT_NE(saved.find("gems=\"3\""), std::string::npos) << saved;
    Stop();
    Start();
    EXPECT_EQ(Progress().getGems(), 8);
}

TEST_F(HUDLevelResultTest, ADefeatStoresNoStars)
{
    Start();
    Level(0, 0, 0.0f, 10, 0);
    HUDLevelResultWindow window(mScreens, false);
    EXPECT_FALSE(StarShown(window, 0));
    // A defeat is stored as well: the kills are kept while the stars stay at 0.
    EXPECT_EQ(Progress().getLevelResult(0, 0, 0).mStars, 0);
    EXPECT_TRUE(Saved("kills=\"10\""));
}

TEST_F(HUDLevelResultTest, TheEndOfTheLevelFillsTheWindowInItsFonts)
{
    Start();
    HUDLevelResultWindow window(mScreens, true);
    ResultWindowPort& port = window;
    port.setText(L"levelResult", L"Victory", kFontMain42Bold);
    port.setLayerVisible(L"back_win", false);
    // Fonts are compared by address, so the window must hold the very font of that id.
    EXPECT_EQ(window.findText(L"levelResult")->mFont, &Font(kFontMain42Bold));
    EXPECT_FALSE(window.mImages[0]->mVisible);
}

class HUDLevelNameTest : public test::ProgressScreenTest
{
};

TEST_F(HUDLevelNameTest, TheCardNamesTheEpisodeAndLevelInTheMode)
{
    // Level indices start at 0 and the card counts from 1, so index 3 reads Level 4. Of these
    // modes only kHardcoreMode adds to the title.
    const struct
    {
        int mEpisode;
        int mLevel;
        int mMode;
        const wchar_t* mTitle;
        const wchar_t* mSubtitle;
    } cases[] = {{0, 0, 0, L"Meadow", L"Level 1"},
                 {1, 3, 2, L"Snowfield", L"Level 4"},
                 {1, 0, kHardcoreMode, L"Snowfield Hard", L"Level 1"}};
    for (const auto& c : cases)
    {
        mGame.mEpisode = c.mEpisode;
        mGame.mLevel = c.mLevel;
        mGame.mMode = c.mMode;
        HUDLevelName card(&mContext, mGame);
        EXPECT_EQ(card.mTitle, c.mTitle);
        EXPECT_EQ(card.mSubtitle, c.mSubtitle);
    }
}

TEST_F(HUDLevelNameTest, TheCardFadesInHoldsAndFadesOutAboutTheScreenCentre)
{
    mScreen.mRect = {0.0f, 0.0f, 1024.0f, 768.0f};
    HUDLevelName card(&mContext, mGame);
    // Each fade takes 0.5 s, so 0.25 s gives half. Time left over at the end of a phase is
    // dropped: the 0.2 s step that ends the holding still shows alpha 1, because the fade-out
    // starts from zero. The last alpha is not checked, as the card is no longer alive.
    const struct
    {
        float mDt;
        int mPhase;
        float mAlpha;
        bool mAlive;
    } steps[] = {{0.25f, 0, 0.5f, true}, {0.3f, 1, 1.0f, true},  {1.9f, 1, 1.0f, true},
                 {0.2f, 2, 1.0f, true},  {0.25f, 2, 0.5f, true}, {0.3f, 2, 0.5f, false}};
    for (const auto& step : steps)
    {
        card.update(step.mDt);
        EXPECT_EQ(card.mPhase, step.mPhase) << step.mDt;
        if (step.mAlive)
        {
            EXPECT_NEAR(card.alpha(), step.mAlpha, 1e-4f) << step.mDt;
        }
        EXPECT_EQ(card.mAlive, step.mAlive) << step.mDt;
    }

    HUDLevelName shown(&mContext, mGame);
    // 0.6 s is past the fade-in, so the card is drawn at full alpha.
    shown.update(0.6f);
    Frame([&](render::Graphics& graphics) { shown.draw(&graphics); });
    ASSERT_EQ(Font(kFontTitle).mDraws.size(), 1u);
    EXPECT_EQ(Font(kFontTitle).mDraws[0].mText, L"Meadow");
    EXPECT_EQ(Font(kFontTitle).mDraws[0].mX, 512.0f);
    // The screen's centre is at 512, 384; the title stands 25 above it and the subtitle 25 below,
    // at 409.
    EXPECT_EQ(Font(kFontTitle).mDraws[0].mY, 359.0f);
    ASSERT_EQ(Font(kFontMain42Condensed).mDraws.size(), 1u);
    EXPECT_EQ(Font(kFontMain42Condensed).mDraws[0].mY, 409.0f);
    EXPECT_EQ(Font(kFontMain42Condensed).mDraws[0].mColor.a, 1.0f);
}

} // namespace
