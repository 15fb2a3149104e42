/*
 * Runs OstrelTutorial on a tutorial of four steps, feeding it game events, mouse input and single
 * commands. The results are read from the places the tutorial acts on: the step states in
 * PlayerProgress, the map, the recorded HUD calls, the layers on the board and the fake skip
 * button. Each test calls Make() itself, after any change to the progress that the tutorial must
 * already see when it is built.
 */
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/DrawRecords.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Tutorial/OstrelTutorial.h"
#include "Src/ostrel/Tutorial/TutorialStep.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Fakes/LevelWorld.h"
#include "Tests/Src/ostrel/Fakes/RecordingFont.h"
#include "Tests/Src/ostrel/Fakes/RecordingSkipButton.h"

#include <gtest/gtest.h>

namespace
{

// Step 0 on the first level only, step 1 everywhere, opened by the event
// that closes step 0; step 2 shows a folder with a panel and a text place.
const char* const kTutorial = R"(<tutorial>
  <step id="0" activate="tower_built" complete="wave_forced">
    <condition shop="-1" episode="0" level="0"/>
    <show folder="step0"/>
    <cmds><cmd param="pause" value="1"/><cmd param="blockUI" value="2"/></cmds>
    <onComplete><cmd param="pause" value="0"/></onComplete>
  </step>
  <step id="1" activate="wave_forced" complete="game_play">
    <condition episode="2" level="3"/>
    <show folder="step1"/>
  </step>
  <step id="2" activate="shop_open" complete="shop_upgrade_bought">
    <show folder="step2"><text place="step2/text" string="tutorial_step2"/></show>
  </step>
  <step id="3" activate="gem_dropped" complete="gem_collected">
    <show folder=""/>
  </step>
</tutorial>)";

class TutorialTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mWorld.WriteSmallData();
        mWorld.mData.Write("ostrel/tutorial.xml", kTutorial);
        // The numbers are x, y, width and height. "other/picture" belongs to no step, so a step
        // that showed more than its own folder would change the image counts.
        test::LayoutWriter()
            .AddPicture("step0/panel", 10, 20, 30, 40)
            .AddPicture("step2/panel", 100, 200, 300, 100)
            .AddMark("step2/text", 120, 210, 260, 80)
            .AddPicture("other/picture", 0, 0, 8, 8)
            .Write(mWorld.mData.Dir(), "ostrel/data/tutorial");
        mMap = &mWorld.Start();
        // Registers a known font under the tutorial's font key, so that a test can compare the
        // pointer the text layer holds.
        mWorld.mBoard.mFonts[OstrelTutorial::kTextFont] = &mFont;
    }

    // Builds the tutorial on the running map, which serves both as the context and as the receiver
    // of the commands. Without withSkip the tutorial gets a null button and mSkip stays null.
    OstrelTutorial& Make(bool withSkip = false)
    {
        OstrelTutorial::Links links;
        links.mProgress = &mWorld.Progress();
        links.mContext = mMap;
        links.mCommands = mMap;
        links.mBoard = &mWorld.mBoard;
        links.mConfirm = &mConfirm;
        std::unique_ptr<SkipButton> skip;
        if (withSkip)
        {
            auto button = std::make_unique<test::RecordingSkipButton>();
            // The tutorial takes ownership of the button; this plain pointer is kept for the
            // checks and is valid as long as mTutorial lives.
            mSkip = button.get();
            skip = std::move(button);
        }
        mTutorial = std::make_unique<OstrelTutorial>(links, std::move(skip));
        return *mTutorial;
    }

    // The state lives in the saved progress and not in the tutorial object.
    int State(int step) { return mWorld.Progress().getTutorialStepState(step); }

    test::LevelWorld mWorld;
    OstrelMap* mMap = nullptr;
    test::RecordingFont mFont;
    test::RecordingCancelConfirm mConfirm;
    test::RecordingSkipButton* mSkip = nullptr;
    // Declared last and so destroyed first: the tutorial holds pointers to the world, the confirm
    // fake and the font above.
    std::unique_ptr<OstrelTutorial> mTutorial;
};

TEST_F(TutorialTest, AStepOfOneLevelShowsThereOnceAndClosesOnItsEvent)
{
    OstrelTutorial& tutorial = Make();
    ASSERT_EQ(tutorial.getSteps().size(), 4u);

    // The condition of step 0 asks for level 0, so on level 1 the event opens nothing and the step
    // stays new.
    mMap->mLevelIndex = 1;
    tutorial.onEvent(L"tower_built");
    EXPECT_EQ(State(0), TutorialStep::kNew);
    EXPECT_FALSE(tutorial.isVisible());

    mMap->mLevelIndex = 0;
    tutorial.onEvent(L"tower_built");
    EXPECT_EQ(State(0), TutorialStep::kShown);
    EXPECT_TRUE(tutorial.isVisible());
    EXPECT_EQ(mMap->mGameSpeed, 0.0f); // paused by the step's command
    EXPECT_EQ(tutorial.getImageParent()->GetParent(), &mWorld.mBoard.mRoot);
    ASSERT_EQ(tutorial.getShownImages().size(), 1u);

    // One event does three things here: it closes step 0, runs its onComplete command, which sets
    // the speed back to 1, and opens step 1.
    tutorial.onEvent(L"wave_forced");
    EXPECT_EQ(State(0), TutorialStep::kCompleted);
    EXPECT_EQ(mMap->mGameSpeed, 1.0f);
    // The same event opened step 1, whose condition has no shop attribute:
    // it shows on any level.
    EXPECT_EQ(State(1), TutorialStep::kShown);
    EXPECT_TRUE(tutorial.isVisible());

    tutorial.onEvent(L"game_play");
    EXPECT_EQ(State(1), TutorialStep::kCompleted);
    EXPECT_FALSE(tutorial.isVisible());
    EXPECT_EQ(tutorial.getImageParent()->GetParent(), nullptr);
    EXPECT_TRUE(tutorial.getShownImages().empty());

    // The level and the event fit step 0 again, but a completed step does not reopen.
    tutorial.onEvent(L"tower_built");
    EXPECT_EQ(State(0), TutorialStep::kCompleted);
    EXPECT_FALSE(tutorial.isVisible());
}

TEST_F(TutorialTest, ADisabledTutorialIgnoresEventsAndItsSkipButton)
{
    // Switched off before Make(), so the tutorial starts disabled.
    mWorld.Progress().setTutorialEnabled(false);
    OstrelTutorial& tutorial = Make(true);
    tutorial.onEvent(L"tower_built");
    tutorial.onMouseUp(1, 1);
    tutorial.onMouseMove(1, 1);
    EXPECT_EQ(State(0), TutorialStep::kNew);
    EXPECT_EQ(mConfirm.mAsked, 0);
    EXPECT_TRUE(mSkip->mCalls.empty());
}

TEST_F(TutorialTest, ALevelRestartMakesAnUnfinishedFirstPairNewAgain)
{
    OstrelTutorial& tutorial = Make();
    tutorial.onEvent(L"tower_built");
    tutorial.onEvent(L"wave_forced");
    // At this point step 0 is completed and step 1 is still open. That is the unfinished pair:
    // rearmSteps() makes even the completed step new, so a restarted level plays both again.
    ASSERT_EQ(State(1), TutorialStep::kShown);
    mMap->mTutorialSpot = 3;
    mMap->mDropChanceOverride = 1.0f;

    tutorial.rearmSteps();
    EXPECT_EQ(State(0), TutorialStep::kNew);
    EXPECT_EQ(State(1), TutorialStep::kNew);
    EXPECT_EQ(mMap->mTutorialSpot, -1);
    EXPECT_EQ(mMap->mDropChanceOverride, 0.0f);
    // At least one call, since the test does not fix how often the blocks are lifted.
    EXPECT_GE(mWorld.mHud.Count(L"setUiBlock 0"), 1);
    EXPECT_GE(mWorld.mHud.Count(L"setShopBlock 0"), 1);
}

TEST_F(TutorialTest, CommandsChangeWhatTheyName)
{
    OstrelTutorial& tutorial = Make();
    struct Case
    {
        const wchar_t* mParam;
        int mValue;
        float mSpeedAfter;
    };
    // Starts at 2 to show that ending a pause sets the speed to 1 and does not bring back the
    // earlier speed. The cases share one map, so each starts from the speed the one before it
    // left.
    mMap->mGameSpeed = 2.0f;
    const Case cases[] = {{L"pause", 1, 0.0f}, {L"pause", 0, 1.0f}, {L"pause", 5, 1.0f},
                          {L"unknown", 1, 1.0f}};
    for (const Case& c : cases)
    {
        tutorial.runCommand({c.mParam, c.mValue});
        EXPECT_EQ(mMap->mGameSpeed, c.mSpeedAfter) << c.mParam << " " << c.mValue;
    }

    // Taken before the commands, so the checks measure the change and not the starting amounts of
    // the level.
    const int money = mMap->mWallet->mMoney;
    const int gems = mMap->mWallet->mGems;
    tutorial.runCommand({L"addMoney", 100});
    tutorial.runCommand({L"addGems", 5});
    tutorial.runCommand({L"spot", 2});
    tutorial.runCommand({L"blockUI", 2});
    tutorial.runCommand({L"blockShop", 1});
    tutorial.runCommand({L"resetSpell", 1});
    tutorial.runCommand({L"dropChanceOverride", 1});
    // Completes step 3 although it was never shown.
    tutorial.runCommand({L"completeStep", 3});
    EXPECT_EQ(mMap->mWallet->mMoney, money + 100);
    EXPECT_EQ(mMap->mWallet->mGems, gems + 5);
    EXPECT_EQ(mMap->mTutorialSpot, 2);
    EXPECT_EQ(mWorld.mHud.Count(L"setUiBlock 2"), 1);
    EXPECT_EQ(mWorld.mHud.Count(L"setShopBlock 1"), 1);
    EXPECT_EQ(mMap->mDropChanceOverride, 1.0f);
    // The override goes to two places: the map uses it now, and the progress stores it as a
    // tutorial parameter.
    EXPECT_EQ(mWorld.Progress().getTutorialParam(L"dropChanceOverride"), 1);
    EXPECT_EQ(State(3), TutorialStep::kCompleted);
}

TEST_F(TutorialTest, AStepShowsItsPicturesWhereTheyStandAndItsTextsCentredInTheirPlace)
{
    OstrelTutorial& tutorial = Make();
    mMap->mMapScale = 2.0f;
    tutorial.onEvent(L"shop_open");
    EXPECT_EQ(mMap->mMapScale, 1.0f); // the view is reset for the step

    ASSERT_EQ(tutorial.getShownImages().size(), 1u);
    const layer::ImageLayer& panel = *tutorial.getShownImages()[0];
    EXPECT_EQ(panel.GetParent(), tutorial.getImageParent());
    EXPECT_NE(panel.GetImage(), nullptr);
    // The position of step2/panel in the layout, passed on unchanged.
    EXPECT_EQ(panel.mX, 100.0f);
    EXPECT_EQ(panel.mY, 200.0f);

    ASSERT_EQ(tutorial.getShownTexts().size(), 1u);
    const layer::TextLayer& text = *tutorial.getShownTexts()[0];
    EXPECT_EQ(text.GetText(), LocalStrings::Instance()->get(L"tutorial_step2"));
    EXPECT_EQ(text.GetFont(), &mFont);
    // The text wraps at the width of its place and is anchored at the middle of it: x = 120 + 260
    // / 2 = 250 and y = 210 + 80 / 2 = 250.
    EXPECT_EQ(text.mFormat.mWrapWidth, 260.0f);
    EXPECT_EQ(text.mHorizontalAlignment, render::kAlignCentre);
    EXPECT_EQ(text.mVerticalAlignment, render::kAlignCentre);
    EXPECT_EQ(text.mX, 250.0f);
    EXPECT_EQ(text.mY, 250.0f);
}

TEST_F(TutorialTest, AStepWithoutAFolderShowsOnlyTheSkipButton)
{
    OstrelTutorial& tutorial = Make(true);
    tutorial.onEvent(L"gem_dropped");
    EXPECT_TRUE(tutorial.isVisible());
    // The layout does hold pictures of other folders; an empty folder name shows none of them.
    EXPECT_TRUE(tutorial.getShownImages().empty());
    EXPECT_TRUE(tutorial.getShownTexts().empty());
    EXPECT_EQ(mSkip->mLayer.GetParent(), &mWorld.mBoard.mRoot);
}

TEST_F(TutorialTest, TheSkipButtonAsksAndTheAnswerDecides)
{
    OstrelTutorial& tutorial = Make(true);
    tutorial.onEvent(L"gem_dropped");
    tutorial.onMouseMove(3, 4);
    tutorial.update(0.1f);
    // The whole list is compared, so an extra call or another order fails too.
    EXPECT_EQ(mSkip->mCalls, (std::vector<std::string>{"hover 3,4", "animate"}));

    tutorial.onMouseUp(50, 50); // beside the button
    EXPECT_EQ(mConfirm.mAsked, 0);
    tutorial.onMouseUp(5, 5);
    // The question hides the tutorial until it is answered. The check is fatal because the test
    // calls the stored answer next.
    ASSERT_EQ(mConfirm.mAsked, 1);
    EXPECT_FALSE(tutorial.isVisible());
    mConfirm.mNo();
    EXPECT_TRUE(tutorial.isVisible());

    tutorial.onMouseUp(5, 5);
    mConfirm.mYes();
    EXPECT_FALSE(tutorial.isEnabled());
    // A yes switches the tutorial off in the progress as well, so the choice is saved and not just
    // held by this object.
    EXPECT_FALSE(mWorld.Progress().isTutorialEnabled());
    EXPECT_EQ(mSkip->mLayer.GetParent(), nullptr);
}

TEST_F(TutorialTest, HidingKeepsTheStepAndTheEndTakesItOffTheBoard)
{
    OstrelTutorial& tutorial = Make();
    tutorial.onEvent(L"shop_open");
    ASSERT_EQ(tutorial.getImageParent()->GetParent(), &mWorld.mBoard.mRoot);
    tutorial.hide();
    // hide() only clears the visible flag; the layer stays on the board, and show() needs no new
    // event.
    EXPECT_FALSE(tutorial.getImageParent()->mVisible);
    tutorial.show();
    EXPECT_TRUE(tutorial.isVisible());
    mTutorial.reset();
    // Destroying the tutorial must detach its layers, or the board would keep children that no
    // longer exist.
    EXPECT_TRUE(mWorld.mBoard.mRoot.GetChildren().empty());
}

} // namespace
