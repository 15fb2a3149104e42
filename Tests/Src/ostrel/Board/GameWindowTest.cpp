/*
 * Tests the board window at three depths. Windows that log their calls are put into its modal and
 * overlay slots to show how input, drawing and deletion are passed on. The Game object is checked
 * alone, for its starting screen mode and for events that come before there is a board. The last
 * group starts a whole board on a copy of the generated data and plays through splash, debug keys
 * and title cards; it is skipped when that data is absent.
 */
#include "Core/Base/Singletone.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/FakeDevice.h"
#include "Src/ostrel/Board/GameWindow.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Game.h"
#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Screens/HUDLevelName.h"
#include "Tests/Src/ostrel/Fakes/LevelWorld.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// A slot window that records what reaches it ("down 3,4") and can be told
// to close itself during its next update.
class RecordingWindow : public HUDWindow
{
public:
    // The list is held by reference and is written to even by the destructor, so it must outlive
    // the window. The tests declare it before the board that owns the window.
    explicit RecordingWindow(std::vector<std::string>& calls, const char* name)
        : mCalls(calls), mName(name)
    {
    }
    ~RecordingWindow() override { mCalls.push_back(mName + " deleted"); }

    void update(float) override
    {
        mCalls.push_back(mName + " update");
        if (mCloseOnUpdate)
        {
            // The window only marks itself as finished. Its owner deletes it later, so the object
            // is still valid when update returns.
            mAlive = false;
        }
    }
    void draw(render::Graphics*) override { mCalls.push_back(mName + " draw"); }
    void onMouseDown(int x, int y) override { Record("down", x, y); }
    void onMouseUp(int x, int y) override { Record("up", x, y); }
    void onMouseMove(int x, int y) override { Record("move", x, y); }

    bool mCloseOnUpdate = false;

private:
    void Record(const char* what, int x, int y)
    {
        mCalls.push_back(mName + " " + what + " " + std::to_string(x) + "," +
                         std::to_string(y));
    }

    std::vector<std::string>& mCalls;
    std::string mName;
};

TEST(GameWindowTest, OnlyLeftPressesReachTheModalWindowWhichTakesPressesReleasesMovesAndDrags)
{
    std::vector<std::string> calls;
    GameWindow board;
    board.setModalWindow(std::make_unique<RecordingWindow>(calls, "modal"));
    board.setOverlayWindow(std::make_unique<RecordingWindow>(calls, "title"));

    // A left press reaches the modal window as a down followed by a move to the same point, and a
    // drag arrives as a plain move. Coordinates lose their fraction, so -4.6 becomes -4, where
    // rounding down would give -5. The overlay window gets no mouse call at all.
    board.HandleMouseDown({3.7f, 4.2f, 0.0f}, 2);  // right: nowhere
    board.HandleMouseDown({3.7f, -4.6f, 0.0f}, 1); // truncated toward zero
    board.HandleMouseUp({5.0f, 6.0f, 0.0f}, 2);    // any button
    board.HandleMouseMove({7.0f, 8.0f, 0.0f});
    board.HandleMouseDrag({9.0f, 10.0f, 0.0f});
    EXPECT_EQ(calls, (std::vector<std::string>{"modal down 3,-4", "modal move 3,-4",
                                               "modal up 5,6", "modal move 7,8",
                                               "modal move 9,10"}));
    // The pointer position is that of the last move. The drag to (9, 10) reached the window but
    // did not change it.
    EXPECT_EQ(board.getPointerPosition().x, 7.0f);
    EXPECT_EQ(board.getPointerPosition().y, 8.0f);

    calls.clear();
    board.OnAfterDraw(nullptr, nullptr);
    // The overlay is drawn after the modal window and so lies on top of it.
    EXPECT_EQ(calls, (std::vector<std::string>{"modal draw", "title draw"}));
}

TEST(GameWindowTest, AWindowThatClosedItselfIsDeletedAtTheNextUpdate)
{
    std::vector<std::string> calls;
    GameWindow board;
    auto title = std::make_unique<RecordingWindow>(calls, "title");
    title->mCloseOnUpdate = true;
    board.setOverlayWindow(std::move(title));

    board.Update(0.1f);
    // The first update runs the window, which closes itself but stays in its slot. The second
    // deletes it without updating it again, hence a single "update" in the list.
    EXPECT_NE(board.getOverlayWindow(), nullptr);
    board.Update(0.1f);
    EXPECT_EQ(board.getOverlayWindow(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"title update", "title deleted"}));
}

TEST(GameTest, TheProfileDecidesTheStartingScreenMode)
{
    struct Case
    {
        const char* mProfile;
        bool mWindowed;
    };
    // A missing fs element means fullscreen, but one that is present counts as fullscreen only
    // when its value reads as true. An empty or unreadable value therefore starts the game
    // windowed.
    const Case cases[] = {
        {"<Profile/>", false},                     // a new player starts fullscreen
        {"<Profile><fs v=\"true\"/></Profile>", false},
        {"<Profile><fs v=\"false\"/></Profile>", true},
        {"<Profile><fs/></Profile>", true},         // no value: not fullscreen
        {"<Profile><fs v=\"maybe\"/></Profile>", true},
    };
    for (const Case& c : cases)
    {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(c.mProfile), tinyxml2::XML_SUCCESS);
        EXPECT_EQ(Game::startsWindowed(document.RootElement()), c.mWindowed) << c.mProfile;
    }
    // Without any profile element the answer is the same as for a new player.
    EXPECT_FALSE(Game::startsWindowed(nullptr));
}

TEST(GameTest, BeforeTheBoardFocusChangesAndTheBarsReachNoController)
{
    audio::FakeDevice device;
    // The fake device is put in place before the game is made and taken out last, after the game
    // has been deleted and the audio freed, while the local object still exists.
    audio::UseDevice(&device);
    auto* game = new Game; // the singleton registry deletes it
    EXPECT_EQ(Game::Get(), game);
    EXPECT_EQ(game->getMap(), nullptr);
    game->OnDeactivate();
    game->OnActivate();
    // Without a board there is no screen state to draw the sides in, and
    // without side pictures nothing is scaled by their height.
    EXPECT_EQ(game->DrawLetterbox(nullptr), PV_OK);
    EXPECT_EQ(game->drawSideImages(nullptr), PV_OK);
    base::SingletoneBase::DestroyAll();
    EXPECT_EQ(Game::Get(), nullptr);
    audio::Free();
    audio::UseDevice(nullptr);
}

// The board over the generated data root: the controller, its first screen
// the first level, and the debug keys.
class BoardOnDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!mWorld.CopyGeneratedData())
        {
            GTEST_SKIP() << "no generated data root";
        }
    }
    // The board goes while mWorld, whose application it was given, is still there. After a skipped
    // SetUp the pointer is null and this does nothing.
    void TearDown() override { mBoard.reset(); }

    // The board made and initialised after the files named are removed from
    // the data root.
    GameWindow& StartBoard(const std::vector<std::string>& removed = {})
    {
        for (const std::string& file : removed)
        {
            // Only the test's own copy of the data is changed. It has to happen before the world
            // and the board start, as they would otherwise find the files.
            std::filesystem::remove(mWorld.mData.Dir().Path() / file);
        }
        mWorld.Start();
        mBoard = std::make_unique<GameWindow>(&mWorld.mApp);
        EXPECT_EQ(mBoard->Init(), PV_OK);
        return *mBoard;
    }

    test::LevelWorld mWorld;
    std::unique_ptr<GameWindow> mBoard;
};

TEST_F(BoardOnDataTest, TheFirstScreenIsTheLogoSplashWithTheBoardsFonts)
{
    StartBoard();
    OstrelMap& map = *mBoard->getMap();
    EXPECT_EQ(map.getScreenState(), kStateSplash);
    EXPECT_EQ(map.mLevelPath, L"");
    // The HUD's windows put their questions into the board's modal slot.
    ASSERT_NE(map.getHudContext(), nullptr);
    EXPECT_EQ(map.getHudContext()->mModal, static_cast<ModalSlot*>(mBoard.get()));
    EXPECT_NE(map.getSpells(), nullptr);
    for (const std::wstring& name : GameWindow::fontNames())
    {
        EXPECT_NE(mBoard->font(name), nullptr) << std::string(name.begin(), name.end());
    }
    EXPECT_EQ(mBoard->font(L"ostrel/data/fonts/none"), nullptr);
}

TEST_F(BoardOnDataTest, DebugKeysWorkOnlyWithTheCheatFlagWhileALevelIsPlayed)
{
    StartBoard();
    OstrelMap& map = *mBoard->getMap();
    const int money = map.mWallet->mMoney;
    mBoard->OnKeyDown('m');
    EXPECT_EQ(map.mWallet->mMoney, money); // no cheat flag

    map.mCheatKeys = true;
    // The cheat flag alone is not enough: in these screen states the keys leave the money as it
    // was.
    for (const int state : {6, 7, 4})
    {
        map.setScreenState(state);
        mBoard->OnKeyDown('m');
        mBoard->OnKeyDown('h');
        EXPECT_EQ(map.mWallet->mMoney, money) << state;
    }
    map.setScreenState(kStatePlaying);
    mBoard->OnKeyDown('m');
    mBoard->OnKeyDown('h');
    mBoard->OnKeyDown('3');
    // The earlier presses have added nothing, so the total is exactly one gift of 1000 above the
    // starting money.
    EXPECT_EQ(map.mWallet->mMoney, money + 1000);
    EXPECT_EQ(map.mLives, 100.0f);
    EXPECT_EQ(map.mMaxLives, 100.0f);
    EXPECT_TRUE(map.mDebugDisplay2);
}

TEST_F(BoardOnDataTest, EveryLevelStartPutsItsTitleCardInTheOverlaySlotUntilItFades)
{
    StartBoard();
    OstrelMap& map = *mBoard->getMap();
    constexpr float kDt = 0.1f;
    const struct
    {
        int mEpisode;
        const wchar_t* mTitle;
        bool mUnlocks; // the level opens with the unlock message
    } cases[] = {{2, L"Ashlands", false}, {0, L"Greenmeadow", true}};
    for (const auto& c : cases)
    {
        // The level to open is chosen by setting the two indices directly before startLevel. The
        // second round begins on the same board after the first card has gone, so it also shows
        // that the slot can be used again.
        map.mEpisodeIndex = c.mEpisode;
        map.mLevelIndex = 0;
        map.startLevel();
        mBoard->Update(kDt); // the HUD takes in what was shown
        // Each "ok" shows the next new item; the last one lets the level begin.
        for (int press = 0; press < 10 && map.getScreenState() == kStateUnlockMessage; ++press)
        {
            // Only a level marked as unlocking may get here. The title card must not appear while
            // the message is open, and the limit of ten presses turns a message that never closes
            // into a failure instead of an endless loop.
            EXPECT_TRUE(c.mUnlocks);
            EXPECT_EQ(mBoard->getOverlayWindow(), nullptr);
            mBoard->HandleMouseUp({512.0f, 558.0f, 0.0f}, 1);
            mBoard->Update(kDt);
        }
        ASSERT_EQ(map.getScreenState(), kStatePlaying) << c.mEpisode;
        auto* card = dynamic_cast<HUDLevelName*>(mBoard->getOverlayWindow());
        ASSERT_NE(card, nullptr) << c.mEpisode;
        EXPECT_EQ(card->mTitle, c.mTitle);
        EXPECT_EQ(card->mSubtitle, L"Level 1");
        // Fading in, holding and fading out take 3 s; the board then lets it go.
        for (float shown = kDt; shown < 2.9f; shown += kDt)
        {
            mBoard->Update(kDt);
            ASSERT_EQ(mBoard->getOverlayWindow(), card) << shown;
        }
        // The loop above stops just short of 3 s. These three frames of 0.1 s carry the card past
        // its end and leave the board the further update it needs to delete a finished window.
        for (int frame = 0; frame < 3; ++frame)
        {
            mBoard->Update(kDt);
        }
        EXPECT_EQ(mBoard->getOverlayWindow(), nullptr);
    }
}

TEST_F(BoardOnDataTest, AFontOrEffectLibraryThatDoesNotLoadIsToldAndLeftOut)
{
    // One font and one effect library are removed. StartBoard still expects Init to return PV_OK,
    // so a file that fails to load costs only itself: it is named in the log, the other font is
    // there and the splash comes up as usual.
    StartBoard({"ostrel/data/fonts/main_80.fnt", "ostrel/fx/fx2.ptc"});
    EXPECT_EQ(mBoard->font(L"ostrel/data/fonts/main_80"), nullptr);
    EXPECT_NE(mBoard->font(L"ostrel/data/fonts/main_42_3"), nullptr);
    EXPECT_NE(mWorld.mLog.find(L"main_80 does not load"), std::wstring::npos);
    EXPECT_NE(mWorld.mLog.find(L"fx2.ptc does not load"), std::wstring::npos);
    EXPECT_EQ(mBoard->getMap()->getScreenState(), kStateSplash);
}

} // namespace
