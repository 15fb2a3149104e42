/*
 * Exercises the HUD as a whole on a tiny layout: reading that layout, stacking windows, routing
 * input, setting screen states, formatting counters and moving to the next level. Stub windows
 * write what happens to them into the factory's journal, and the fake controller keeps the state
 * the HUD sets, so most tests act on the HUD and compare one of the two. A pushed window is only
 * pending until an update puts it on the stack, so tests that need it there call update first and
 * often clear the journal after it.
 */
#include "Src/ostrel/Hud/HUD.h"

#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Hud/HUDSpellButton.h"
#include "Src/ostrel/Tables/DataSheets.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Fakes/RecordingHudController.h"
#include "Tests/Src/ostrel/Fakes/RecordingSpellCatalog.h"
#include "Tests/Src/ostrel/Fakes/RecordingWindowFactory.h"
#include "Tests/Src/ostrel/Hud/HudFixture.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <functional>

namespace
{

using Journal = std::vector<std::string>;

// Holds the HUD with the fakes it talks to. The HUD is made in SetUp, and tests that need other
// surroundings replace it or change the fakes.
class HUDTest : public test::HudTest
{
protected:
    void SetUp() override
    {
        test::HudTest::SetUp();
        // The pictures "top" and "bottom" carry the indices 5 and 1, against their listing order,
        // so that a sort by index would show. Marks are named rectangles without a picture.
        test::LayoutWriter()
            .AddPicture("top", 0, 0, 20, 10, 5)
            .AddPicture("bottom", 0, 700, 20, 10, 1)
            .AddPicture("button/pause_btn", 10, 10, 40, 40)
            .AddPicture("button/sub/nested", 300, 10, 40, 40)
            .AddMark("spell/spell_0", 100, 600, 80, 80)
            .AddMark("spell/spell_1", 200, 600, 80, 80)
            .AddMark("text/coins", 500, 10, 100, 30)
            .AddMark("text/waves", 620, 10, 100, 30)
            .Write(mData.Dir(), "ostrel/ui");
        ASSERT_EQ(mSheetXml.Parse("<data><ammo><row id=\"3000\" cooldown=\"10\"/>"
                                  "<row id=\"3001\" cooldown=\"5\"/></ammo></data>"),
                  tinyxml2::XML_SUCCESS);
        mSheets = std::make_unique<DataSheets>(mSheetXml.RootElement());
        mController.mSheets = mSheets.get();
        // At 70 units wide the icon needs no scaling, so a spell button's box is 70 x 70 around
        // its slot's centre.
        render::Image* icon = MakeImage(70, 70);
        for (int spell = 0; spell < 4; ++spell)
        {
            mSpells.mSpells[spell] = {3000 + spell, icon, icon};
        }
        mContext.mController = &mController;
        mContext.mSpells = &mSpells;
        mContext.mWindows = &mFactory;
        // Made last, because the constructor reads the layout just written and gets the context
        // that was filled above.
        mHud = std::make_unique<HUD>(&mContext);
    }
    void TearDown() override
    {
        // Deleting the HUD deletes its windows, which still write to the journal in mFactory, so
        // it goes while the fakes and the base fixture are in place.
        mHud.reset();
        test::HudTest::TearDown();
    }

    // Hands the window to the HUD and returns a bare pointer for scripting it. The pointer is good
    // only until the HUD deletes the window, and the window is not on the stack before the next
    // update.
    test::StubWindow* Push(const std::string& name)
    {
        auto window = mFactory.make(name);
        test::StubWindow* raw = window.get();
        mHud->pushWindow(std::move(window));
        return raw;
    }
    // The names of the stacked windows, bottom first.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (const auto& window : mHud->getWindows())
        {
            // The cast holds because the windows of these tests all come from mFactory, which
            // makes stubs.
            names.push_back(static_cast<test::StubWindow*>(window.get())->mName);
        }
        return names;
    }
    Journal& Log() { return mFactory.mJournal; }

    tinyxml2::XMLDocument mSheetXml;
    std::unique_ptr<DataSheets> mSheets;
    test::RecordingHudController mController;
    test::RecordingSpellCatalog mSpells;
    test::RecordingWindowFactory mFactory{&mController};
    std::unique_ptr<HUD> mHud;
};

using Strings = std::vector<std::string>;

TEST_F(HUDTest, ReadsItsLayoutWithItsOwnRules)
{
    // Root layers in listing order, not by index.
    ASSERT_EQ(mHud->mImages.size(), 2u);
    EXPECT_EQ(mHud->mImages[0]->mName, L"top");
    EXPECT_EQ(mHud->mImages[1]->mName, L"bottom");
    // Only the layers directly inside "button".
    ASSERT_EQ(mHud->mButtons.size(), 1u);
    EXPECT_EQ(mHud->mButtons[0]->mName, L"pause_btn");
    ASSERT_EQ(mHud->getSpellSlots().size(), 2u);
    // A slot is named without its folder, while a text anchor keeps the whole path as its key.
    EXPECT_EQ(mHud->getSpellSlots()[1]->mName, L"spell_1");
    EXPECT_EQ(mHud->getSpellSlots()[1]->mImage, nullptr);
    EXPECT_EQ(mHud->mTextAnchors.count(L"text/coins"), 1u);
    EXPECT_EQ(mHud->mTextAnchors.count(L"coins"), 0u);
    // The opened layout is held only while the constructor reads it.
    EXPECT_EQ(mHud->mLayout, nullptr);
    EXPECT_EQ(mHud->mFont, &Font(kFontMain42Condensed));
}

TEST_F(HUDTest, WithoutItsLayoutTheHudIsEmptyAndSaysSo)
{
    // The HUD from SetUp has already read the layout, so it is dropped and a new one is made after
    // the folder is gone.
    mHud.reset();
    std::filesystem::remove_all("ostrel/ui"); // below the data root, the current folder
    mLog.clear();
    mHud = std::make_unique<HUD>(&mContext);
    EXPECT_TRUE(mHud->mImages.empty());
    EXPECT_TRUE(mHud->getSpellSlots().empty());
    EXPECT_EQ(LogLinesWith(L"ostrel/ui cannot be opened"), 1);
    // Without slots there is no place for a button, so this adds nothing.
    mHud->addSpellButton(0);
    EXPECT_TRUE(mHud->getSpellButtons().empty());
    EXPECT_EQ(mHud->buttonIndexAt(20, 20), -1);
    // Nothing is compared here: drawing an empty HUD only has to get through.
    Frame([&](render::Graphics& graphics) { mHud->draw(&graphics); });
}

// Follows one stack through pushes, a window that ends and a direct close, to pin down when a
// pending window moves over. Input and closing look only at the stack, never at what is pending.
TEST_F(HUDTest, PushedWindowsJoinTheStackAtTheEndOfTheNextUpdate)
{
    test::StubWindow* menu = Push("menu");
    EXPECT_TRUE(mHud->getWindows().empty());
    mHud->update(0.1f);
    EXPECT_EQ(Stack(), Strings{"menu"});

    // A window pushed from a click waits for the next update; a press meanwhile
    // goes to the window below.
    Push("message");
    mHud->onMouseDown(3, 4);
    EXPECT_EQ(Log().back(), "down menu 3,4");
    mHud->update(0.1f);
    EXPECT_EQ(Stack(), (Strings{"menu", "message"}));

    // Pushed while the stack updates (from onClose here): on the stack when
    // that update ends.
    test::StubWindow* message = static_cast<test::StubWindow*>(mHud->getTopWindow());
    // A window ends by no longer being alive; the update then calls its onClose and removes it.
    // Pending windows move over after that, so "next" arrives in the same update.
    message->mAlive = false;
    message->mOnClose = [&] { Push("next"); };
    mHud->update(0.1f);
    EXPECT_EQ(Stack(), (Strings{"menu", "next"}));

    // Closing at once right after a push removes the old top.
    Push("later");
    // "later" is still pending, so the top is "next". It is deleted at once and without onClose,
    // which the two counts below confirm.
    mHud->closeTopWindow();
    EXPECT_EQ(Stack(), Strings{"menu"});
    mHud->update(0.1f);
    EXPECT_EQ(Stack(), (Strings{"menu", "later"}));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "onClose next"), 0);
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "delete next"), 1);
    EXPECT_EQ(menu->mName, "menu");
}

// An update has three passes: all windows update, then the ended ones hear onClose, then they are
// deleted. An onClose can therefore still reach another window that is ending in the same update.
TEST_F(HUDTest, WindowsClosingTogetherAllHearOnCloseBeforeAnyIsDeleted)
{
    test::StubWindow* a = Push("a");
    Push("b");
    test::StubWindow* c = Push("c");
    mHud->update(0.1f);
    a->mAlive = false;
    c->mAlive = false;
    Log().clear();
    mHud->update(0.1f);
    EXPECT_EQ(Log(), (Strings{"update a", "update b", "update c", "onClose a", "onClose c",
                              "delete a", "delete c"}));
    EXPECT_EQ(Stack(), Strings{"b"});
}

// The onClose pass must cope with a stack that changes under it. Here the first call removes a
// window the pass has not reached yet and ends another that was alive when the pass began.
TEST_F(HUDTest, AnOnCloseThatClosesOrEndsAnotherWindowIsSafe)
{
    test::StubWindow* a = Push("a");
    test::StubWindow* b = Push("b");
    test::StubWindow* c = Push("c");
    mHud->update(0.1f);
    a->mAlive = false;
    c->mAlive = false;
    // a's onClose deletes c at once and ends b, which hears onClose next time.
    a->mOnClose = [&]
    {
        // c is deleted directly, so although it had ended it never hears onClose, and its deletion
        // is logged before that of a.
        mHud->closeTopWindow();
        b->mAlive = false;
    };
    Log().clear();
    mHud->update(0.1f);
    EXPECT_EQ(Log(), (Strings{"update a", "update b", "update c", "onClose a", "delete c",
                              "delete a"}));
    EXPECT_EQ(Stack(), Strings{"b"});
    Log().clear();
    // b was ended too late for the previous pass, so it gets one more update before its onClose.
    mHud->update(0.1f);
    EXPECT_EQ(Log(), (Strings{"update b", "onClose b", "delete b"}));
    EXPECT_TRUE(mHud->getWindows().empty());
}

// Some operations set the state before making the window, so its constructor already sees the new
// value; others set it afterwards or leave it alone. Both moments are checked, because a window
// may depend on the state while it is built.
TEST_F(HUDTest, ShowOperationsSetTheScreenStateBeforeOrAfterTheWindowIsMade)
{
    struct Show
    {
        std::function<void(HUD&)> mShow;
        std::string mWindow;
        int mStateSeen; // by the window's constructor
        int mStateAfter;
    };
    // A value that none of the operations sets, so finding it again means that the state was not
    // touched.
    const int kBefore = 42;
    const Show shows[] = {
        {[](HUD& hud) { hud.showEpisodeSelect(); }, "episode select", 5, 5},
        {[](HUD& hud) { hud.showLevelSelect(); }, "level select", 6, 6},
        {[](HUD& hud) { hud.showShop(2); }, "shop 2", 8, 8},
        {[](HUD& hud) { hud.showMainMenu(); }, "main menu", 7, 7},
        {[](HUD& hud) { hud.showUnlockMessage({3000, 36}); }, "unlock 3000 36", kBefore, 11},
        {[](HUD& hud) { hud.showSplashScreens(); }, "splash", kBefore, 12},
        {[](HUD& hud) { hud.showNameInput(); }, "name input", kBefore, kBefore},
        {[](HUD& hud) { hud.showMessage(L"Title", L"Text", 6); }, "message Title|Text|6", kBefore,
         16},
        {[](HUD& hud) { hud.showConfirmDialog(L"Sure", L"Really", 0); }, "confirm Sure|Really",
         kBefore, 16},
        {[](HUD& hud) { hud.showProfiles(); }, "profiles", kBefore, 13},
        {[](HUD& hud) { hud.pushResultWindow(true); }, "victory", kBefore, kBefore},
    };
    for (const Show& show : shows)
    {
        mController.mScreenState = kBefore;
        mFactory.mMade.clear();
        show.mShow(*mHud);
        ASSERT_EQ(mFactory.mMade.size(), 1u) << show.mWindow;
        EXPECT_EQ(mFactory.mMade[0]->mName, show.mWindow);
        // For the unlock message this is still 42 while the state ends at 11, which shows that the
        // window is made first.
        EXPECT_EQ(mFactory.mMade[0]->mStateSeen, show.mStateSeen) << show.mWindow;
        EXPECT_EQ(mController.mScreenState, show.mStateAfter) << show.mWindow;
        EXPECT_EQ(mHud->getPendingCount(), 1u);
        // No update runs here, so the window is still pending. Dropping it lets the next round
        // expect a count of 1 again.
        mHud->deleteStackedWindows();
    }
}

TEST_F(HUDTest, ShowOperationsSetTheirExtras)
{
    mHud->showUnlockMessage({1});
    // Speed 0 holds the game, spell cooldowns included, while the message is up.
    EXPECT_EQ(mController.mSpeed, 0.0f);
    mHud->showMessage(L"a", L"b", 6);
    // The last argument is kept by the controller and is separate from the state 16 that the
    // message itself sets.
    EXPECT_EQ(mController.mMessageReturn, 6);
    mHud->showConfirmDialog(L"a", L"b", 3);
    EXPECT_EQ(mController.mMessageReturn, 3);
    mHud->showProfiles();
    EXPECT_EQ(mController.mReturnScreen, L"");

    ResultWindowPort* filler = mHud->pushResultWindow(false);
    ASSERT_NE(filler, nullptr);
    // The returned port writes straight into the new window, which can be filled while it is still
    // pending.
    filler->setLayerVisible(L"star1", false);
    EXPECT_EQ(mFactory.mMade.back()->mFiller.mLayers.at(L"star1"), false);
}

// Moves, presses, releases and the refresh go to the top window alone. The wheel, characters and
// keys go to every stacked window, the lowest first.
TEST_F(HUDTest, PointerButtonsReachTheTopWindowAndKeysReachThemAll)
{
    Push("below");
    Push("top");
    mHud->update(0.1f);
    // Drops the entries of the update above, so that the whole journal can be compared.
    Log().clear();
    mHud->onMouseMove(1, 2);
    mHud->onMouseDown(3, 4);
    mHud->onMouseUp(5, 6);
    mHud->onWheel(-120);
    mHud->forwardChar('a');
    mHud->forwardKeyDown(13);
    mHud->refreshTopWindow();
    EXPECT_EQ(Log(), (Strings{"move top 1,2", "down top 3,4", "up top 5,6", "wheel -120 below",
                              "wheel -120 top", "char 97 below", "char 97 top", "key 13 below",
                              "key 13 top", "refresh top"}));
    // The HUD's own buttons still follow the pointer.
    EXPECT_EQ(mHud->mPointerX, 1.0f);
}

TEST_F(HUDTest, WindowsAnswerButtonQueriesFromTheTopDown)
{
    test::StubWindow* below = Push("below");
    test::StubWindow* top = Push("top");
    mHud->update(0.1f);
    below->mIndexAnswer = 3;
    below->mNameAnswer = L"below";
    // The top window has no index to give, so the question passes on to the one below.
    EXPECT_EQ(mHud->buttonIndexAt(20, 20), 3);
    // A name is not passed on: the empty answer of the top window stands, although "below" has
    // one. The point also lies on pause_btn, so layout buttons are not asked while a window is
    // stacked.
    EXPECT_EQ(mHud->buttonNameAt(20, 20), L"");
    top->mIndexAnswer = 1;
    top->mNameAnswer = L"top";
    EXPECT_EQ(mHud->buttonIndexAt(20, 20), 1);
    EXPECT_EQ(mHud->buttonNameAt(20, 20), L"top");
}

TEST_F(HUDTest, WithoutWindowsSpellsAnswerByIndexAndLayoutButtonsByName)
{
    mHud->addSpellButton(0);
    mHud->addSpellButton(1);
    ASSERT_EQ(mHud->getSpellButtons().size(), 2u);
    const HUDSpellButton& second = *mHud->getSpellButtons()[1];
    // The button stands at the centre of its slot: 200 + 80 / 2 = 240 across and 600 + 80 / 2 =
    // 640 down.
    EXPECT_EQ(second.mX, 240.0f);
    EXPECT_EQ(second.mY, 640.0f);
    EXPECT_EQ(second.mName, L"spell_1");
    EXPECT_EQ(second.mIndex, 1);
    mHud->getSpellButtons()[0]->startCooldown();

    struct Query
    {
        int mX;
        int mY;
        // An index of -2 means a spell that is cooling and -1 no spell at all; callers that only
        // test for a negative value treat both as nothing to cast.
        int mIndex;
        const wchar_t* mName;
        int mSounds;
    };
    // The layout button lies over spell slot 0's index but answers only by
    // name, with the click sound.
    const Query queries[] = {
        {140, 640, -2, L"", 0},       // the cooling spell
        {240, 640, 1, L"spell_1", 0}, // the ready one, silent
        {20, 20, -1, L"pause_btn", 1},
        {900, 20, -1, L"", 0},
    };
    for (const Query& query : queries)
    {
        // Taken before both queries, so the difference also shows that asking for the index makes
        // no sound.
        const int sounds = ClickSounds();
        EXPECT_EQ(mHud->buttonIndexAt(query.mX, query.mY), query.mIndex) << query.mX;
        EXPECT_EQ(mHud->buttonNameAt(query.mX, query.mY), query.mName) << query.mX;
        EXPECT_EQ(ClickSounds() - sounds, query.mSounds) << query.mX;
    }
    mHud->resetSpellCooldowns();
    // The same point gave -2 before the reset.
    EXPECT_EQ(mHud->buttonIndexAt(140, 640), 0);
    EXPECT_EQ(mHud->getSpellButtons()[0]->mFlash, nullptr);
}

// A refused spell takes no slot, so the three refusals at the start leave both slots free for the
// first two requests for spell 0.
TEST_F(HUDTest, SpellButtonsNeedTheSheetAnUnlockAnIconAndAFreeSlot)
{
    mSpells.mSpells[3].mIcon = nullptr;
    mSpells.mSpells.erase(2);
    // Locks go by prototype, not by spell number: 3001 belongs to spell 1.
    mController.mLocked = {3001};
    mLog.clear();
    for (const int spell : {1, 2, 3, 0, 0, 0})
    {
        mHud->addSpellButton(spell);
    }
    // 1 is locked, 2 is not in the sheet, 3 has no usable icon; the third 0
    // finds no slot.
    ASSERT_EQ(mHud->getSpellButtons().size(), 2u);
    // mIndex is the button's place in the row and not its spell, since both buttons here hold
    // spell 0.
    EXPECT_EQ(mHud->getSpellButtons()[1]->mIndex, 1);
    EXPECT_EQ(LogLinesWith(L"Spell 3 has no usable icon"), 1);
    EXPECT_EQ(LogLinesWith(L"Spell 0 finds no free spell slot"), 1);
    mHud->clearSpellButtons();
    EXPECT_TRUE(mHud->getSpellButtons().empty());
}

TEST_F(HUDTest, CountersFormatTheirNumbers)
{
    mData.Write("ostrel/strings.csv", "game_wave;Wave\n");
    mController.mLives = 25.0f;
    mController.mMaxLives = 30.0f;
    mController.mMoney = 120;
    mController.mGems = 7;
    mHud->refreshLivesText();
    mHud->refreshCoinsText();
    mHud->refreshGemsText();
    // This layout has no mark for text/mana or text/crystals, yet refreshing them still makes a
    // text that can be found.
    EXPECT_EQ(mHud->findText(L"text/mana")->mText, L"25/30");
    EXPECT_EQ(mHud->findText(L"text/coins")->mText, L"120");
    EXPECT_EQ(mHud->findText(L"text/crystals")->mText, L"7");
    mController.mLives = 12.5f;
    mHud->refreshLivesText();
    // Whole numbers show no decimals, while a fraction is kept: 25 and 12.5.
    EXPECT_EQ(mHud->findText(L"text/mana")->mText, L"12.5/30");
    // Six significant digits at most, in the formatter's exponent form beyond.
    EXPECT_EQ(formatCounter(1234567.0f), L"1.23457e+006");
    // Six digits also hide that 0.1 has no exact float value.
    EXPECT_EQ(formatCounter(0.1f), L"0.1");

    const struct
    {
        // The wave shown is the one being played, finished plus one, held at the total: 2 of 5
        // shows 3/5, and 5 of 5 stays at 5/5.
        int mFinished;
        const char* mShown;
    } waves[] = {{0, " 1/5"}, {2, " 3/5"}, {4, " 5/5"}, {5, " 5/5"}};
    mController.mMainWaves = 5;
    for (const auto& wave : waves)
    {
        mController.mFinishedWaves = wave.mFinished;
        mHud->refreshWaveText();
        const std::wstring text = mHud->findText(L"text/waves")->mText;
        const std::string shown(wave.mShown);
        // The ending and the label are compared apart, with the label looked up, so the test does
        // not depend on which text the string table gives.
        EXPECT_EQ(text.substr(text.size() - shown.size()), std::wstring(shown.begin(), shown.end()));
        EXPECT_EQ(text.substr(0, text.size() - shown.size()),
                  LocalStrings::Instance()->get(L"game_wave"));
    }
}

TEST_F(HUDTest, TheFullScreensHideTheHudAndSomeShowTheSideImages)
{
    const struct
    {
        int mState;
        bool mHud;
        bool mSides;
    } states[] = {{0, true, false},  {5, false, true},  {6, false, true}, {7, false, false},
                  {8, true, true},   {12, false, false}, {13, true, true}, {14, true, true},
                  {15, true, true},  {16, true, true},  {11, true, false}};
    for (const auto& screen : states)
    {
        mController.mScreenState = screen.mState;
        // The count adds up over frames, so it starts again for each state.
        mBoard.mSideImageDraws = 0;
        Frame([&](render::Graphics& graphics) { mHud->draw(&graphics); });
        // Any draw call counts as the HUD being shown; the board's side images are counted
        // separately by the fake.
        EXPECT_EQ(!DrawCalls().empty(), screen.mHud) << screen.mState;
        EXPECT_EQ(mBoard.mSideImageDraws, screen.mSides ? 1 : 0) << screen.mState;
    }
}

TEST_F(HUDTest, DrawingPassesPickTheirWindows)
{
    Push("board");
    test::StubWindow* modal = Push("modal");
    // Only this window is moved to pass 1; "board" keeps its default pass and must stay out of the
    // journal.
    modal->mDrawPass = 1;
    mHud->update(0.1f);
    Log().clear();
    Frame([&](render::Graphics& graphics) { mHud->drawWindows(&graphics, 1); });
    EXPECT_EQ(Log(), Strings{"draw modal"});
}

// The level goes up first and is then compared with the number of levels: four normally, two in
// mode 3. Level 3 becomes 4 and ends the episode in mode 1, while in mode 3 level 1 becomes 2 and
// already does.
TEST_F(HUDTest, TheNextLevelStartsUntilTheEpisodeEnds)
{
    struct Case
    {
        int mMode;
        int mLevel;
        std::vector<std::string> mCalls;
        int mState;     // 0: unchanged, 5: the episode select
        int mModeAfter; // hardcore goes back to the stored mode
    };
    const Case cases[] = {
        {0, 0, {"startLevel"}, 0, 0},
        {1, 3, {}, 5, 1},
        {3, 0, {"startLevel"}, 0, 3},
        {3, 1, {}, 5, 2},
    };
    for (const Case& level : cases)
    {
        mController.mLevelCount = 4;
        mController.mHardcoreCount = 2;
        // Differs from the modes in the table, so a mode of 2 afterwards can only have come from
        // here.
        mController.mStoredMode = 2;
        mController.mMode = level.mMode;
        mController.mLevel = level.mLevel;
        mController.mScreenState = 0;
        mController.mCalls.clear();
        mHud->startNextLevel();
        // The level is raised even when the episode ends and no level starts.
        EXPECT_EQ(mController.mLevel, level.mLevel + 1);
        EXPECT_EQ(mController.mCalls, level.mCalls) << level.mMode << " " << level.mLevel;
        EXPECT_EQ(mController.mScreenState, level.mState);
        EXPECT_EQ(mController.mMode, level.mModeAfter);
        // Removes the episode select window that an ended episode leaves pending, so that it does
        // not build up over the cases.
        mHud->deleteStackedWindows();
    }
}

} // namespace
