/*
 * Runs the options dialog against the engine's own application instead of a recording fake, to see
 * the window mode really change. A click on a switch goes from the frame manager to the dialog,
 * through ApplicationScreenMode to the application, and the test then reads the mode back from the
 * application's layout. Displays and windows are simulated and the device is fake, so the desktop
 * is not touched. The simulation has to be on before the application starts and stay on until it
 * is destroyed.
 */
#include "Core/Render/DX9/RenderDX9.h"
#include "Framework/GameApplication.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Platform/Win32/Displays.h"
#include "Platform/Win32/Window.h"
#include "Src/ostrel/Ports/AppPort.h"
#include "Src/ostrel/Screens/CorvaneSwitchButton.h"
#include "Src/ostrel/Screens/OptionsDialog.h"
#include "Src/ostrel/Screens/TMessageBox.h"
#include "Tests/Src/ostrel/Fakes/HeadlessGame.h"
#include "Tests/Src/ostrel/Screens/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{

// The engine's application brought up on the fake graphics device with
// simulated windows, started windowed or fullscreen; the game starts nothing.
class SwitchingGame : public framework::GameApplication
{
public:
    // Sets the starting mode in the constructor, so it is in place before InitPlatform() and
    // Init() run.
    explicit SwitchingGame(bool windowed) { mStartWindowed = windowed; }
    PvResultEnum Start() override { return PV_OK; }
    PvResultEnum OnUpdate(float) override { return PV_OK; }

protected:
    std::unique_ptr<render::Render> CreateRender() override
    {
        return test::MakeFakeDeviceRender();
    }
};

// The application as the options see it.
class ApplicationScreenMode : public AppPort
{
public:
    // Keeps a reference and no copy of the mode, so the dialog sees the application's current
    // state at every query; the game must outlive this port.
    explicit ApplicationScreenMode(framework::GameApplication& game) : mGame(game) {}
    bool isWindowed() const override { return mGame.GetLayout().mWindowed; }
    void switchScreenMode() override { mGame.SwitchScreenMode(); }
    bool windowExceedsWorkArea() const override { return mGame.WindowExceedsWorkArea(); }
    void drawLoadingFrame() override {}
    void quit() override {}
    void openOptionsDialog() override {}

    framework::GameApplication& mGame;
};

class ScreenModeTest : public test::ScreenTest
{
protected:
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        platform::SetSimulatedWindows(true);
    }
    void TearDown() override
    {
        // The base goes first because it destroys the singletons, the application among them, and
        // that has to happen while windows are still simulated.
        test::ScreenTest::TearDown();
        platform::SetSimulatedWindows(false);
    }
    // The application on a screen of that size, then the progress store.
    framework::GameApplication* StartOn(int width, int height, bool windowed)
    {
        platform::SetSimulatedDisplays({test::DesktopScreen(width, height)});
        auto* game = new SwitchingGame(windowed); // the singleton registry deletes it
        const std::string root = mWorld.mData.Dir().Folder();
        // Points the application at the temporary data root where the fixture wrote the layouts.
        game->SetArguments({L"--data_path", std::wstring(root.begin(), root.end())});
        EXPECT_EQ(game->InitPlatform(), PV_OK);
        EXPECT_EQ(game->Init(), PV_OK);
        // Starts the world directly and not through ScreenTest::Start(), which would create a
        // FakeGameApplication beside the real one.
        mWorld.Start();
        mManager = std::make_unique<widget::FrameManager>();
        return game;
    }
    OptionsDialog* Open(AppPort& app)
    {
        // Built by hand because Services() would pass the world's recording application in place
        // of the given port.
        auto* dialog = new OptionsDialog({&app, &mBoard, &mWorld.Progress(), &mCheats});
        EXPECT_TRUE(openModalDialog(dialog, mManager.get()));
        Tick(0.0f);
        return dialog;
    }
};

TEST_F(ScreenModeTest, TheSwitchesToggleTheApplicationsMode)
{
    framework::GameApplication* game = StartOn(1920, 1080, true);
    ApplicationScreenMode app(*game);
    OptionsDialog* dialog = Open(app);
    EXPECT_TRUE(dialog->mWindowSwitch->isSelected());
    Click(550.0f, 370.0f); // fullscreen
    EXPECT_FALSE(game->GetLayout().mWindowed);
    EXPECT_TRUE(dialog->mFullscreenSwitch->isSelected());
    Click(350.0f, 370.0f); // windowed again
    EXPECT_TRUE(game->GetLayout().mWindowed);
    EXPECT_TRUE(dialog->mWindowSwitch->isSelected());
    Tick(0.0f);
    // Only the dialog is on the stack: a 1920 by 1080 screen has room for the window, so no
    // message was opened.
    EXPECT_EQ(mManager->GetFrames().size(), 1u);
}

TEST_F(ScreenModeTest, OnAScreenTooSmallForTheWindowTheMessageOpensAndTheModeStays)
{
    framework::GameApplication* game = StartOn(1366, 768, false);
    // The case depends on this: the window must not fit on 1366 by 768, or the click below would
    // simply switch the mode.
    ASSERT_TRUE(game->WindowExceedsWorkArea());
    ApplicationScreenMode app(*game);
    OptionsDialog* dialog = Open(app);
    EXPECT_TRUE(dialog->mFullscreenSwitch->isSelected());
    Click(350.0f, 370.0f);
    Tick(0.0f);
    EXPECT_FALSE(game->GetLayout().mWindowed);
    EXPECT_TRUE(dialog->mFullscreenSwitch->isSelected());
    // The dialog and the message above it make two frames; the newest is at the back, and the
    // count is asserted before back() is used.
    ASSERT_EQ(mManager->GetFrames().size(), 2u);
    EXPECT_NE(dynamic_cast<TMessageBox*>(mManager->GetFrames().back().mFrame), nullptr);
}

} // namespace
