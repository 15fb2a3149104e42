/*
 * Runs a whole game application through start-up, drawing, mode switches, input, screen changes
 * and exit, on simulated windows and displays and a fake graphics device. The application
 * singleton is a TestGame, made by the CreateApplication defined here, which counts its hooks and
 * can be told to fail. Make records the log and runs InitPlatform, Started goes on through Init,
 * and Tick then drives the tasks by calling Process. Static switches, the simulated display and
 * files in the temporary folders have to be set before the step that reads them. Tests that start
 * several games destroy the singletons between rounds; TearDown does it for the last one.
 */
#include "Core/Base/Log.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/File/FileManager.h"
#include "Core/File/Profiles.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Widget/BaseBoard.h"
#include "Core/Widget/FrameManager.h"
#include "Framework/GameApplication.h"
#include "Framework/GameWindow.h"
#include "Framework/PackScreen.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Platform/Win32/Displays.h"
#include "Platform/Win32/Messages.h"
#include "Platform/Win32/VirtualKeys.h"
#include "Platform/Win32/Window.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Appends each log record to a vector it does not own, so the vector has to outlive the log that
// holds this output.
class Records : public base::LogOutput
{
public:
    explicit Records(std::vector<std::wstring>* records) : mRecords(records) {}
    void Write(const std::wstring& text) override { mRecords->push_back(text); }

private:
    std::vector<std::wstring>* mRecords;
};

// An empty screen that counts its calls and can fail a set number of draws. Its deletion is
// counted outside the object, because its own fields are gone by then.
class Board : public widget::BaseBoard
{
public:
    explicit Board(int* deletions = nullptr) : mDeletions(deletions) {}
    ~Board() override
    {
        if (mDeletions != nullptr)
        {
            ++*mDeletions;
        }
    }
    PvResultEnum Init() override
    {
        ++mInits;
        // Takes the focus so that key presses sent to the window end up in OnKeyDown, which
        // KeysReachTheScreen relies on.
        SetFocusWidget(this);
        return PV_OK;
    }
    PvResultEnum OnKeyDown(int key) override
    {
        mKeys.push_back(key);
        return PV_OK;
    }
    PvResultEnum OnBeforeDraw(render::Graphics*, layer::Layer*) override
    {
        ++mDraws;
        // The count is tested before it is lowered, so it stops at 0: with mFailingDraws at 1 the
        // first draw fails and leaves 0, and the next one succeeds.
        return mFailingDraws > 0 && mFailingDraws-- > 0 ? PV_FAIL : PV_OK;
    }

    int mInits = 0;
    int mDraws = 0;
    int mFailingDraws = 0;
    std::vector<int> mKeys;
    // Not owned; null when the test does not count deletions.
    int* mDeletions;
};

// The game of these tests: runs on the fake graphics device, counts its
// hooks and starts with an empty board.
class TestGame : public framework::GameApplication
{
public:
    TestGame()
    {
        // The two folder names give the user folder Tests/Game below XDG_DATA_HOME, which
        // UserFolder repeats. The caption is repeated in the second instance test, so they have to
        // change together.
        mCompanyFolder = L"Tests";
        mProductFolder = L"Game";
        mCaption = L"Game application test";
    }

    PvResultEnum Start() override
    {
        // Counted before the result is looked at, so a start that is told to fail still shows as
        // one start.
        ++mStarts;
        if (mStartResult != PV_OK)
        {
            return mStartResult;
        }
        // The screen takes over the board: a later SetScreen leads to its deletion, so mBoard is
        // good only until the screen is replaced.
        mBoard = new Board;
        return SetScreen(mBoard);
    }
    PvResultEnum OnUpdate(float) override
    {
        ++mUpdates;
        return PV_OK;
    }
    PvResultEnum LoadSettings() override
    {
        mStartWindowed = sStartWindowed;
        if (sLoadProfiles)
        {
            file::Profiles::Instance()->Load();
        }
        return PV_OK;
    }
    PvResultEnum DrawLetterbox(render::Graphics* graphics) override
    {
        // Counts the call whether or not it fails. A failure is returned before the base class
        // draws anything, and the counter works as in Board::OnBeforeDraw.
        ++mLetterboxes;
        if (mFailingLetterboxes > 0 && mFailingLetterboxes-- > 0)
        {
            return PV_FAIL;
        }
        return GameApplication::DrawLetterbox(graphics);
    }

    platform::FakeGraphicsSystem* GetSystem() const { return mSystem; }
    void SetScreenLayoutForTest(const framework::ScreenLayout& layout) { mLayout = layout; }

    int mStarts = 0;
    int mUpdates = 0;
    int mLetterboxes = 0;
    int mFailingLetterboxes = 0;
    PvResultEnum mStartResult = PV_OK;
    Board* mBoard = nullptr;
    // Static, so that a test can choose them before the game object exists. SetUp puts both back,
    // since they would otherwise carry over into the next test.
    static inline bool sStartWindowed = true;
    static inline bool sLoadProfiles = false;

protected:
    std::unique_ptr<render::Render> CreateRender() override
    {
        // The render calls this function when it needs its graphics system. The render owns the
        // system; mSystem just points at it for the tests and must not be used after the render is
        // gone.
        auto render = std::make_unique<render::RenderDX9>(
            [this]
            {
                auto system = std::make_unique<platform::FakeGraphicsSystem>();
                mSystem = system.get();
                return system;
            });
        // Replaces the render's sleeps with nothing, so no test waits in real time.
        render->SetSleepFunction([](unsigned) {});
        return render;
    }

private:
    platform::FakeGraphicsSystem* mSystem = nullptr;
};

// Describes a primary display whose work area is the screen less a panel: 1920 by 1080 with the
// default panel of 40 leaves 1920 by 1040 for windows.
platform::DisplayInfo Display(int width, int height, int panel = 40)
{
    platform::DisplayInfo display;
    display.mWidth = width;
    display.mHeight = height;
    display.mWorkWidth = width;
    display.mWorkHeight = height - panel;
    display.mPrimary = true;
    return display;
}

void ExpectRect(const math::Rect<float>& actual, const math::Rect<float>& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// Gives each test its own data and user folders, simulated windows and one 1920 by 1080 display.
// The folders and mLog are members, so they still exist while TearDown destroys the singletons
// that may use them.
class GameApplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetSimulatedWindows(true);
        platform::SetSimulatedDisplays({Display(1920, 1080)});
        // Sends the user folder into a temporary one, so the log and profiles of a test stay out
        // of the real user's data.
        setenv("XDG_DATA_HOME", mUserData.Path().c_str(), 1);
        TestGame::sStartWindowed = true;
        TestGame::sLoadProfiles = false;
        // Start-up makes the data root the current folder.
        mPreviousFolder = std::filesystem::current_path();
    }
    void TearDown() override
    {
        // Leaves the data root first, so the temporary folder is no longer the current one when it
        // is removed with the fixture.
        std::filesystem::current_path(mPreviousFolder);
        // The game goes while windows are still simulated, because its exit still deals with its
        // window.
        base::SingletoneBase::DestroyAll();
        platform::SetSimulatedWindows(false);
        unsetenv("XDG_DATA_HOME");
    }

    // The application with the log recorded, up to InitPlatform.
    TestGame* Make(std::vector<std::wstring> arguments)
    {
        // Added before InitPlatform so that the records of the earliest steps are caught too. It
        // is added on each call, since tests destroy the singletons between games.
        base::MainLog::Instance()->AddHtmlOutput(std::make_unique<Records>(&mLog));
        auto* game = static_cast<TestGame*>(app::Application::Instance());
        game->SetArguments(std::move(arguments));
        EXPECT_EQ(game->InitPlatform(), PV_OK);
        return game;
    }
    // Without arguments the game starts on the temporary data folder, so an empty command line
    // cannot be tested through this method.
    TestGame* Started(std::vector<std::wstring> arguments = {})
    {
        if (arguments.empty())
        {
            arguments = {L"--data_path", DataRoot()};
        }
        TestGame* game = Make(std::move(arguments));
        EXPECT_EQ(game->Init(), PV_OK);
        return game;
    }
    std::wstring DataRoot() const
    {
        const std::string folder = mData.Folder();
        return std::wstring(folder.begin(), folder.end());
    }
    std::filesystem::path UserFolder() const { return mUserData.Path() / "Tests" / "Game"; }
    // Ticks the application task: its window task pumps and draws.
    static void Tick(TestGame* game, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            game->Process(0.016f);
        }
    }
    bool Logged(const std::wstring& text) const
    {
        // Matches any part of a record, so the text around a message does not matter.
        return std::any_of(mLog.begin(), mLog.end(), [&](const std::wstring& record)
                           { return record.find(text) != std::wstring::npos; });
    }
    // The switch records in the order they were logged.
    std::vector<std::wstring> SwitchRecords() const
    {
        std::vector<std::wstring> found;
        for (const std::wstring& record : mLog)
        {
            for (const wchar_t* line :
                 {L"mRender->PrepareSwitchScreenMode()", L"SwitchWindowMode(false)",
                  L"mRender->SwitchScreenMode()", L"mWindow->SetWindowedSize()",
                  L"SwitchWindowMode(true)"})
            {
                // The "mRender->" in front keeps the two render lines apart:
                // "mRender->SwitchScreenMode()" does not occur inside
                // "mRender->PrepareSwitchScreenMode()". The bare line is stored instead of the
                // record, so tests compare the order and nothing else.
                if (record.find(line) != std::wstring::npos)
                {
                    found.push_back(line);
                }
            }
        }
        return found;
    }

    test::TempDir mData;
    test::TempDir mUserData;
    std::filesystem::path mPreviousFolder;
    std::vector<std::wstring> mLog;
};

} // namespace

// Stands outside the unnamed namespace because it defines a function that is declared in app and
// called from the framework.
app::Application* app::CreateApplication()
{
    return new TestGame;
}

namespace
{

TEST_F(GameApplicationTest, MalformedCommandLineFailsBeforeAnythingIsMade)
{
    for (std::vector<std::wstring> arguments :
         {std::vector<std::wstring>{L"--data_path"}, {L"--data_path", L"a", L"b"}, {L"--pack"},
          {L"--pack", L"a", L"b"}})
    {
        // Make expects InitPlatform to succeed even here; the bad command line is refused by Init.
        TestGame* game = Make(arguments);
        EXPECT_NE(game->Init(), PV_OK) << arguments[0] << " with " << arguments.size() - 1;
        EXPECT_NE(game->GetExitCode(), 0);
        EXPECT_EQ(game->GetWindow(), nullptr);
        EXPECT_EQ(game->GetRender(), nullptr);
        EXPECT_EQ(game->mStarts, 0);
        // No user folder means that not even the log file was created.
        EXPECT_FALSE(std::filesystem::exists(UserFolder()));
        // Without this the next round would get the same, already failed application back from
        // Instance.
        base::SingletoneBase::DestroyAll();
    }
}

TEST_F(GameApplicationTest, StartsWindowedWithTheCanvasOneToOne)
{
    TestGame* game = Started();
    EXPECT_EQ(game->mStarts, 1);
    EXPECT_TRUE(std::filesystem::exists(UserFolder() / "log.html"));
    ASSERT_NE(game->GetWindow(), nullptr);
    EXPECT_TRUE(game->GetWindow()->IsWindowed());
    EXPECT_EQ(game->GetWindow()->GetClientSize(), (app::IntPoint{1366, 768}));
    EXPECT_EQ(game->GetRenderTarget(), nullptr);
    // The canvas stands centred at scale one, with 171 extra units on the left. The window's
    // centre x of 683 therefore becomes 683 - 171 = 512, and its left edge becomes -171.
    ExpectRect(game->GetVirtualScreen(), {-171.0f, 0.0f, 1366.0f, 768.0f});
    EXPECT_EQ(game->GetScreen(), game->mBoard);
    EXPECT_EQ(game->mBoard->mInits, 1);

    const float centre[2] = {683.0f, 384.0f};
    float canvas[2];
    game->ScreenToLogical(canvas, centre);
    EXPECT_FLOAT_EQ(canvas[0], 512.0f);
    EXPECT_FLOAT_EQ(canvas[1], 384.0f);
    const float corner[2] = {0.0f, 0.0f};
    game->ScreenToLogical(canvas, corner);
    EXPECT_FLOAT_EQ(canvas[0], -171.0f);
    EXPECT_FALSE(game->WindowExceedsWorkArea());
}

TEST_F(GameApplicationTest, FullscreenDrawsThroughATargetAndTheCentreStaysPut)
{
    TestGame::sStartWindowed = false;
    TestGame* game = Started();
    EXPECT_FALSE(game->GetWindow()->IsWindowed());
    ASSERT_NE(game->GetRenderTarget(), nullptr);
    // The target keeps the canvas height of 768 and takes its width from the screen's shape: 1920
    // * 768 / 1080 = 1365.33, held as 1365. This is one less than the window's 1366.
    EXPECT_EQ(game->GetRenderTarget()->GetWidth(), 1365);
    EXPECT_EQ(game->GetRenderTarget()->GetHeight(), 768);

    // One canvas unit covers 1080 / 768 = 1.40625 screen pixels, so y 540 becomes 540 / 1.40625 =
    // 384, the same canvas centre as in the window.
    const float centre[2] = {960.0f, 540.0f};
    float canvas[2];
    game->ScreenToLogical(canvas, centre);
    EXPECT_FLOAT_EQ(canvas[0], 512.0f);
    EXPECT_FLOAT_EQ(canvas[1], 384.0f);

    // A frame goes through the target to the back buffer and is presented.
    Tick(game, 3);
    EXPECT_GE(game->mUpdates, 1);
    const std::vector<std::string>& calls = game->GetSystem()->GetLastDevice()->GetCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Present()"), calls.end());
}

TEST_F(GameApplicationTest, AFailedDrawEndsItsFrameAndTheNextFramesPresent)
{
    struct Case
    {
        const char* what;
        bool windowed;
        int screenWidth;
        bool letterbox; // the letterbox fails, else the screen's drawing
    };
    // The display width decides whether there is a letterbox: 2560 by 1080 gives a layout with
    // bars and 1920 by 1080 one without, which the assertion on mBars confirms before a failure is
    // set up.
    const Case cases[] = {
        {"the screen in a window", true, 1920, false},
        {"the screen through the off-screen target", false, 1920, false},
        {"the letterbox", false, 2560, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        platform::SetSimulatedDisplays({Display(c.screenWidth, 1080)});
        TestGame::sStartWindowed = c.windowed;
        TestGame* game = Started();
        Tick(game, 2); // the board joins the frame stack
        ASSERT_EQ(game->GetLayout().mBars, c.letterbox);
        (c.letterbox ? game->mFailingLetterboxes : game->mBoard->mFailingDraws) = 1;
        // Refers to a counter inside the game or its board, so it is valid only until DestroyAll
        // at the end of the round.
        int& draws = c.letterbox ? game->mLetterboxes : game->mBoard->mDraws;
        const int drawsBefore = draws;
        platform::FakeGraphicsDevice* device = game->GetSystem()->GetLastDevice();
        // Drops the calls of the start and the first ticks, so the counts below cover just the
        // three frames run here.
        device->ClearCalls();
        // Calls Frame directly, because the test needs the result of the single frame, which Tick
        // does not hand back.
        EXPECT_NE(game->Frame(0.016f), PV_OK);
        EXPECT_EQ(device->CountCalls("Present"), 0);
        for (int frame = 0; frame < 2; ++frame)
        {
            EXPECT_EQ(game->Frame(0.016f), PV_OK);
        }
        EXPECT_EQ(device->CountCalls("Present"), 2);
        EXPECT_EQ(device->CountCalls("BeginScene"), 2);
        // The failing hook ran in all three frames, one failed and two good, while Present and
        // BeginScene were each called twice.
        EXPECT_EQ(draws, drawsBefore + 3);
        base::SingletoneBase::DestroyAll();
        mLog.clear();
    }
}

TEST_F(GameApplicationTest, ASecondInstanceNeverSavesTheProfiles)
{
    // The window of the instance already running: the game's class and
    // caption.
    platform::RegisterWindowClass(
        platform::WindowClass{L"ApplicationWindow", &platform::DefaultWindowProcedure, 0});
    // Has to exist before Started, since the game looks for a running instance during its start.
    const platform::WindowHandle first = platform::CreateWindow(
        L"ApplicationWindow", L"Game application test", platform::WindowStyle::Popup, 0, 0, 64, 64);
    ASSERT_NE(first, 0u);
    const std::string running = "<Profiles currentProfile=\"Ann\"><Profile name=\"Ann\"/></Profiles>";
    mUserData.WriteFile("Tests/Game/profiles.xml", running);

    // Has the second start read the file, so that it holds profiles it could write back.
    TestGame::sLoadProfiles = true;
    TestGame* game = Started();
    EXPECT_TRUE(game->IsSecondInstance());
    EXPECT_EQ(game->mStarts, 0);
    // Changes the profiles in memory, so a save on exit would show up as a difference in the file.
    file::Profiles::Instance()->SetCurrentProfile(L"Second");
    base::SingletoneBase::DestroyAll(); // the exit of the second start
    platform::DestroyWindow(first);
    EXPECT_EQ(mUserData.ReadFile("Tests/Game/profiles.xml"), running);
}

TEST_F(GameApplicationTest, RotateTurnsAboutTheClientArea)
{
    TestGame* game = Started();
    const float point[2] = {100.0f, 30.0f};
    float out[2];
    // With a client area of 1366 by 768, a value of 1 takes (x, y) to (width - y, x), so (100, 30)
    // becomes (1336, 100). A value of 3 takes it to (y, height - x), which is (30, 668), and 2
    // gives the point back as it was.
    game->Rotate(out, point, 1);
    const float width = float(game->GetWindow()->GetClientWidth());
    const float height = float(game->GetWindow()->GetClientHeight());
    EXPECT_EQ(out[0], width - 30.0f);
    EXPECT_EQ(out[1], 100.0f);
    game->Rotate(out, point, 3);
    EXPECT_EQ(out[0], 30.0f);
    EXPECT_EQ(out[1], height - 100.0f);
    game->Rotate(out, point, 2);
    EXPECT_EQ(out[0], 100.0f);
    EXPECT_EQ(out[1], 30.0f);
}

TEST_F(GameApplicationTest, SwitchGoesFullscreenAndBackInTheLoggedOrder)
{
    TestGame* game = Started();
    ASSERT_EQ(game->SwitchScreenMode(), PV_OK);
    EXPECT_FALSE(game->GetWindow()->IsWindowed());
    ASSERT_NE(game->GetRenderTarget(), nullptr);
    EXPECT_EQ(game->GetRenderTarget()->GetWidth(), 1365);
    EXPECT_EQ(game->GetLayout().mClientSize, (app::IntPoint{1920, 1080}));

    ASSERT_EQ(game->SwitchScreenMode(), PV_OK);
    EXPECT_TRUE(game->GetWindow()->IsWindowed());
    EXPECT_EQ(game->GetRenderTarget(), nullptr);
    EXPECT_EQ(game->GetLayout().mClientSize, (app::IntPoint{1366, 768}));

    // The window changes its mode before the render switches on the way to fullscreen, but after
    // it on the way back, where only the windowed size is set first. The list also shows that the
    // start itself logs none of these lines.
    EXPECT_EQ(SwitchRecords(), (std::vector<std::wstring>{
                                   L"mRender->PrepareSwitchScreenMode()",
                                   L"SwitchWindowMode(false)", L"mRender->SwitchScreenMode()",
                                   L"mRender->PrepareSwitchScreenMode()",
                                   L"mWindow->SetWindowedSize()", L"mRender->SwitchScreenMode()",
                                   L"SwitchWindowMode(true)"}));
}

TEST_F(GameApplicationTest, SwitchToAWindowThatDoesNotFitChangesNothing)
{
    // 1366 × 768 plus the window frame does not fit a 1366 × 768 screen.
    platform::SetSimulatedDisplays({Display(1366, 768)});
    TestGame* game = Started();
    // A windowed start was asked for, yet the game comes up fullscreen, because the framed window
    // is larger than the work area of 1366 by 728.
    EXPECT_FALSE(game->GetWindow()->IsWindowed());
    EXPECT_TRUE(game->WindowExceedsWorkArea());
    // A copy, so it still holds the old values after the call below.
    const framework::ScreenLayout before = game->GetLayout();

    // The refused switch returns PV_OK, so a caller cannot tell it from a switch that was made;
    // the window and layout have to be looked at.
    EXPECT_EQ(game->SwitchScreenMode(), PV_OK);
    EXPECT_FALSE(game->GetWindow()->IsWindowed());
    EXPECT_EQ(game->GetLayout().mClientSize, before.mClientSize);
    EXPECT_EQ(game->GetLayout().mScaleX, before.mScaleX);
    EXPECT_TRUE(SwitchRecords().empty());
}

TEST_F(GameApplicationTest, AltEnterSwitchesInsteadOfThatTicksFrame)
{
    TestGame* game = Started();
    Tick(game, 3);
    const int updates = game->mUpdates;
    ASSERT_GT(updates, 0);

    const platform::WindowHandle window = game->GetWindow()->GetHandle();
    // Alt is posted first, so that it is already down when the Enter press is taken.
    platform::PostKeyEvent(window, platform::vk::kLeftAlt, true, false, 0);
    platform::PostKeyEvent(window, platform::vk::kReturn, true, false, 0);
    // Each tick takes one message; the tick that takes the Enter press
    // switches instead of drawing.
    int switchedAt = -1;
    // The limit of 64 ticks makes a switch that does not come fail at the assertion below instead
    // of looping for ever.
    for (int tick = 0; tick < 64 && switchedAt < 0; ++tick)
    {
        const int before = game->mUpdates;
        Tick(game);
        if (!game->GetWindow()->IsWindowed())
        {
            switchedAt = tick;
            EXPECT_EQ(game->mUpdates, before) << "no frame in the tick that switches";
        }
    }
    ASSERT_GE(switchedAt, 0);
    // A request still set here would switch the mode again on a later tick.
    EXPECT_FALSE(game->GetWindow()->IsToggleRequested());
    const int after = game->mUpdates;
    Tick(game);
    EXPECT_EQ(game->mUpdates, after + 1);
}

TEST_F(GameApplicationTest, NoFrameInTheTickTheWindowGoes)
{
    TestGame* game = Started();
    Tick(game, 2);
    const int updates = game->mUpdates;
    game->GetWindow()->Terminate();
    // The later ticks let the window task finish; the unchanged update count shows that none of
    // them ran a frame.
    Tick(game, 4);
    EXPECT_EQ(game->mUpdates, updates);
    EXPECT_TRUE(game->GetWindow()->IsTerminated());
    EXPECT_TRUE(game->GetChildren().empty()) << "the window task left the application";
}

TEST_F(GameApplicationTest, KeysReachTheScreen)
{
    TestGame* game = Started();
    Tick(game, 2); // the board joins the frame stack
    const platform::WindowHandle window = game->GetWindow()->GetHandle();
    platform::PostKeyEvent(window, platform::vk::kEscape, true, false, 0);
    Tick(game, 2);
    // Asserts that a key arrived, not which one or how many.
    ASSERT_FALSE(game->mBoard->mKeys.empty());
}

TEST_F(GameApplicationTest, SetScreenDeletesTheOldScreenAfterTheUpdate)
{
    TestGame* game = Started();
    Tick(game, 2);
    int deletions = 0;
    // Set by hand, because Start creates its board without a counter. The counter is a local, so
    // the board has to be deleted before the test ends, which the ticks below see to.
    game->mBoard->mDeletions = &deletions;
    auto* next = new Board;
    ASSERT_EQ(game->SetScreen(next), PV_OK);
    EXPECT_EQ(game->GetScreen(), next);
    // The new screen has its hit area as soon as SetScreen returns, before any tick.
    ExpectRect(next->GetHitLayer()->mRect, game->GetVirtualScreen());
    Tick(game, 2);
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(game->GetFrameManager()->IsInStack(next));
}

TEST_F(GameApplicationTest, FailureAfterTheWindowRunsClosesIt)
{
    struct Case
    {
        const char* name;
        std::string gameXml;
        PvResultEnum startResult;
    };
    // The two cases fail on either side of Start: bad effect data stops Init before it, giving 0
    // starts, while the second fails inside it, giving 1. An empty game.xml is accepted, so the
    // second failure comes from Start alone.
    for (const Case& c :
         {Case{"malformed effects", "<Game><DialogEffects><Data><Fade name=\"x\"/></Data>"
                                    "</DialogEffects></Game>",
               PV_OK},
          Case{"failing start", "", PV_FAIL}})
    {
        mData.WriteFile("data/game.xml", c.gameXml);
        // Uses Make, because Started expects Init to succeed and the start result has to be set in
        // between.
        TestGame* game = Make({L"--data_path", DataRoot()});
        game->mStartResult = c.startResult;
        EXPECT_NE(game->Init(), PV_OK) << c.name;
        EXPECT_EQ(game->mStarts, c.startResult == PV_OK ? 0 : 1) << c.name;
        // Init has already failed, but the window task needs ticks to close the window and leave
        // the application.
        Tick(game, 4);
        EXPECT_TRUE(game->GetWindow()->IsTerminated()) << c.name;
        EXPECT_TRUE(game->GetChildren().empty()) << c.name;
        EXPECT_TRUE(Logged(L"The game cannot start")) << c.name;
        EXPECT_NE(game->GetExitCode(), 0) << c.name;
        base::SingletoneBase::DestroyAll();
        mLog.clear();
    }
}

TEST_F(GameApplicationTest, MissingOrForeignGameXmlLeavesEffectsUnconfigured)
{
    // An empty file, another root element, no effects and XML that breaks off all start normally.
    // Effect data that can be read but is malformed stops the start instead, as in
    // FailureAfterTheWindowRunsClosesIt.
    for (const char* text : {"", "<Other/>", "<Game/>", "<Game><DialogEffects"})
    {
        mData.WriteFile("data/game.xml", text);
        TestGame* game = Make({L"--data_path", DataRoot()});
        EXPECT_EQ(game->Init(), PV_OK) << text;
        EXPECT_EQ(game->mStarts, 1) << text;
        base::SingletoneBase::DestroyAll();
    }
}

TEST_F(GameApplicationTest, PackReplacesTheGame)
{
    // The list is not empty, so Started adds no data path and the command line is exactly the pack
    // option with its value.
    TestGame* game = Started({L"--pack", L"all"});
    EXPECT_EQ(game->mStarts, 0);
    auto* screen = dynamic_cast<gui::PackScreen*>(game->GetScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetValue(), L"all");
}

TEST_F(GameApplicationTest, PackScreenWritesOnePackPerMount)
{
    mData.WriteFile("sounds/b.txt", "hello");
    mData.WriteFile("sounds/deep/a.txt", "abc");
    file::FileManager* files = file::FileManager::Instance();
    // Pack files are given by relative names, so the root has to point at the temporary folder
    // before any are written.
    ASSERT_EQ(files->SetRoot(DataRoot()), PV_OK);
    gui::PackScreen none(L"");
    EXPECT_EQ(none.Init(), PV_OK) << "no mounts, nothing written";

    files->AddMount(L"sounds", L"sounds.pak");
    // The test creates no folder named "empty", yet its mount still gives a pack, 14 bytes long
    // with no bodies in it.
    files->AddMount(L"empty", L"empty.pak");
    gui::PackScreen screen(L"");
    ASSERT_EQ(screen.Init(), PV_OK);
    EXPECT_EQ(std::filesystem::file_size(mData.Path() / "empty.pak"), 14u);
    const std::string pack = mData.ReadFile("sounds.pak");
    // "b.txt" sorts before "deep/a.txt", so the 5 bytes "hello" are followed directly by "abc".
    EXPECT_NE(pack.find("helloabc"), std::string::npos) << "bodies in name order";

    // A mount whose pack cannot be created fails the screen.
    files->AddMount(L"sounds", L"missing/folder/sounds.pak");
    // The two earlier mounts are still registered and could be packed before, so the failure comes
    // from the new one, whose target folder does not exist.
    gui::PackScreen failing(L"");
    EXPECT_NE(failing.Init(), PV_OK);
}

} // namespace
