/*
 * Drives the window task on simulated windows: tests post messages or call platform functions, the
 * task's Update handles the messages, and the results are read from the recording listener, the
 * activation counters and the platform's window state. The fixture switches the simulation on
 * before opening its window and off only after the window and the singletons are gone. The last
 * test does without the fixture and uses a video driver that does not exist, to cover a failed
 * creation.
 */
#include "Core/App/Window.h"
#include "Core/Base/Log.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Platform/Win32/Counter.h"
#include "Platform/Win32/Debug.h"
#include "Platform/Win32/VirtualKeys.h"
#include "Platform/Win32/Window.h"
#include "Tests/Core/App/Win32/TestApplication.h"
#include "Tests/Core/Input/RecordingListener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

app::Application* app::CreateApplication()
{
    return new test::TestApplication;
}

namespace
{

namespace vk = platform::vk;
using platform::MakeParam;
using platform::MessageType;

// Counts the activation callbacks, so that a message which changes nothing can be told from a real
// change of state.
class ProbeWindow : public app::Window
{
public:
    explicit ProbeWindow(input::InputWin32* input) : app::Window(input, false, false, true) {}
    void OnActivate() override { ++mActivations; }
    void OnDeactivate() override { ++mDeactivations; }

    int mActivations = 0;
    int mDeactivations = 0;
};

// A window without a display: its messages are posted by the tests and taken
// by the window task's own Update, one per tick.
class SimulatedWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::SetSimulatedWindows(true);
        // The last argument is the window under the pointer; 0 means none of the test's windows.
        platform::SetSimulatedPointer(0, 0, 0);
        mWindow = Open(L"Window test");
        mHandle = mWindow->GetHandle();
    }
    void TearDown() override
    {
        // The window goes first, while the singletons and the simulation it was created under
        // still exist.
        mWindow.reset();
        base::SingletoneBase::DestroyAll();
        platform::SetSimulatedWindows(false);
    }

    // Windowed at (100, 50) with an 800 x 600 client area.
    std::unique_ptr<ProbeWindow> Open(const wchar_t* caption)
    {
        auto window = std::make_unique<ProbeWindow>(&mInput);
        // AdjustWindowSize turns a client size into the size of the whole window; Create needs
        // both.
        app::IntPoint size = window->AdjustWindowSize({800, 600});
        window->Create({100, 50}, size, {800, 600}, true, caption);
        return window;
    }
    // Delivers what has been posted. Since one tick takes one message, a test that queues more
    // than 32 before a single Pump would leave the rest undelivered.
    void Pump()
    {
        for (int tick = 0; tick < 32; ++tick)
        {
            mWindow->Update(0.0f);
        }
    }
    // The character is what the keyboard layout typed with the key, 0 for nothing. The window
    // still produces characters of its own for keys such as Return.
    void Key(unsigned key, bool down, bool repeat = false, char32_t character = 0)
    {
        platform::PostKeyEvent(mHandle, key, down, repeat, character);
    }
    void Post(MessageType type, std::uintptr_t wParam, std::intptr_t lParam)
    {
        platform::PostMessage(mHandle, type, wParam, lParam);
    }
    // A failing ASSERT_TRUE in here returns from this helper only; the calling test goes on.
    void ExpectPlacement(int x, int y)
    {
        platform::ShowState state;
        int placedX = 0;
        int placedY = 0;
        ASSERT_TRUE(platform::GetWindowPlacement(mHandle, state, placedX, placedY));
        EXPECT_EQ(placedX, x);
        EXPECT_EQ(placedY, y);
    }

    // The order of these members matters: mInput is given the address of mListener, and the window
    // that of mInput, so destruction in reverse order never leaves one pointing at a dead object.
    test::RecordingListener mListener;
    input::InputWin32 mInput{&mListener, nullptr};
    std::unique_ptr<ProbeWindow> mWindow;
    platform::WindowHandle mHandle = 0;
};

// Return pressed while Alt is down becomes the toggle request, so neither its key event nor its
// character reaches the listener. Its release is not held back and arrives as "keyup 271".
TEST_F(SimulatedWindow, AltEnterRequestsToggleWithoutKeyEvent)
{
    Key(vk::kLeftAlt, true);
    Key(vk::kReturn, true);
    Key(vk::kReturn, false);
    Key(vk::kLeftAlt, false);
    Pump();
    EXPECT_TRUE(mWindow->IsToggleRequested());
    // Alt alone is a key of its own, with no engine code.
    const std::vector<std::wstring> expected = {L"key 0", L"keyup 271", L"keyup 0"};
    EXPECT_EQ(mListener.mEvents, expected);

    // Once Alt is up, Return is an ordinary key again.
    mWindow->ClearToggleRequest();
    mListener.mEvents.clear();
    Key(vk::kReturn, true);
    Pump();
    EXPECT_FALSE(mWindow->IsToggleRequested());
    EXPECT_EQ(mListener.mEvents, (std::vector<std::wstring>{L"key 271", L"char 13"}));
    Key(vk::kReturn, false);
}

// Only the first of the three key-down messages is a press. The two marked as repeats add a
// character each, which makes one "key", three "char" and one "keyup".
TEST_F(SimulatedWindow, HeldKeyPressesOnceAndTypesPerRepeat)
{
    Key('A', true, false, U'a');
    Key('A', true, true, U'a');
    Key('A', true, true, U'a');
    Key('A', false);
    Pump();
    const std::vector<std::wstring> expected = {L"key 97", L"char 97", L"char 97", L"char 97",
                                                L"keyup 97"};
    EXPECT_EQ(mListener.mEvents, expected);
}

TEST_F(SimulatedWindow, KeysGiveEngineCodesAndTheirCharacters)
{
    struct Case
    {
        unsigned mModifier; // held around the key, 0 none
        unsigned mKey;
        char32_t mTyped; // what the keyboard layout typed
        std::vector<std::wstring> mEvents;
    };
    // The key code does not depend on Shift: Shift+A is key 97, the code of 'a', and only the
    // character changes, to 65. Keys with no engine code, here the modifiers and kPacket, report
    // key 0. Return, Backspace, Tab and Escape give a character although the layout typed none,
    // and F1 gives none. Control+C gives character 3, the control code of the third letter.
    const Case cases[] = {
        {0, vk::kReturn, 0, {L"key 271", L"char 13"}},
        {0, vk::kBackspace, 0, {L"key 8", L"char 8"}},
        {0, vk::kTab, 0, {L"key 9", L"char 9"}},
        {0, vk::kEscape, 0, {L"key 27", L"char 27"}},
        {0, vk::kF1, 0, {L"key 282"}},
        {0, vk::kSemicolon, U';', {L"key 59", L"char 59"}},
        {0, vk::kPacket, U'\u00e9', {L"key 0", L"char 233"}},
        {vk::kLeftShift, 'A', U'A', {L"key 0", L"key 97", L"char 65"}},
        {vk::kRightControl, 'C', 0, {L"key 0", L"key 99", L"char 3"}},
    };
    for (const Case& c : cases)
    {
        mListener.mEvents.clear();
        if (c.mModifier != 0)
        {
            Key(c.mModifier, true);
        }
        Key(c.mKey, true, false, c.mTyped);
        // Pumped before the releases are posted, so the expected lists hold presses and characters
        // only. The second Pump drains the releases, and the clear at the top of the next case
        // drops their events.
        Pump();
        EXPECT_EQ(mListener.mEvents, c.mEvents) << "key " << c.mKey;
        Key(c.mKey, false);
        if (c.mModifier != 0)
        {
            Key(c.mModifier, false);
        }
        Pump();
    }
}

// A move with the left button held is a drag, unless the button went down as a double click: the
// move to (-3,40) then arrives as a plain move. The -3 also has to keep its sign through the
// packed parameter.
TEST_F(SimulatedWindow, MoveWithButtonDragsButNotAfterDoubleClick)
{
    Post(MessageType::LeftButtonDown, 0, MakeParam(10, 10));
    Post(MessageType::MouseMove, platform::kMouseLeftButton, MakeParam(20, 25));
    Post(MessageType::LeftButtonUp, 0, MakeParam(20, 25));
    Post(MessageType::LeftButtonDoubleClick, 0, MakeParam(20, 25));
    Post(MessageType::MouseMove, platform::kMouseLeftButton, MakeParam(-3, 40));
    Post(MessageType::RightButtonDown, 0, MakeParam(1, 2));
    Pump();
    const std::vector<std::wstring> expected = {L"down 1 (10,10)", L"drag (20,25)",
                                                L"up 1 (20,25)",   L"double 1 (20,25)",
                                                L"move (-3,40)",   L"down 3 (1,2)"};
    EXPECT_EQ(mListener.mEvents, expected);
}

TEST_F(SimulatedWindow, WheelPositionIsMadeRelativeToTheClientArea)
{
    // A wheel message carries a screen position, unlike the other mouse messages here. Converting
    // screen (0, 0) gives minus the client origin, so 5 - clientX is the screen x of client x 5.
    // With a client origin at x 104, clientX is -104 and the message carries 109, which must come
    // back as 5.
    int clientX = 0;
    int clientY = 0;
    platform::ScreenToClient(mHandle, clientX, clientY); // minus the client origin
    // The wheel amount sits in the upper half of wParam and is signed, so -240 must not come out
    // as a large positive number.
    std::uintptr_t wParam = std::uintptr_t(MakeParam(0, -240));
    Post(MessageType::MouseWheel, wParam, MakeParam(5 - clientX, 7 - clientY));
    Pump();
    EXPECT_EQ(mListener.mEvents, (std::vector<std::wstring>{L"wheel -240 (5,7)"}));
}

TEST_F(SimulatedWindow, MinimiseDeactivatesAndRestoreActivates)
{
    struct Step
    {
        MessageType mType;
        std::uintptr_t mWParam;
        bool mActive;
        int mActivations;
        int mDeactivations;
    };
    // Each row holds the state expected after its message. A repeated minimise adds no second
    // deactivation, and neither does minimising a window that ActivateApp has already made
    // inactive. ActivateApp with 1 does not activate a minimised window; that waits for the
    // restore in the last row.
    const Step steps[] = {
        {MessageType::Size, platform::kSizeMinimized, false, 0, 1},
        {MessageType::Size, platform::kSizeMinimized, false, 0, 1},
        {MessageType::Size, platform::kSizeRestored, true, 1, 1},
        {MessageType::ActivateApp, 0, false, 1, 2},
        {MessageType::Size, platform::kSizeMinimized, false, 1, 2},
        {MessageType::ActivateApp, 1, false, 1, 2}, // still minimised
        {MessageType::Size, platform::kSizeRestored, true, 2, 2},
    };
    for (const Step& step : steps)
    {
        Post(step.mType, step.mWParam, MakeParam(800, 600));
        Pump();
        EXPECT_EQ(mWindow->IsActive(), step.mActive);
        EXPECT_EQ(mWindow->mActivations, step.mActivations);
        EXPECT_EQ(mWindow->mDeactivations, step.mDeactivations);
    }
    // From here the platform function is called instead of a message being posted, and the change
    // must show without a Pump. The table left both counters at 2, so each call takes one of them
    // to 3.
    platform::ShowWindow(mHandle, platform::ShowCommand::Minimize);
    EXPECT_TRUE(mWindow->IsMinimized());
    EXPECT_EQ(mWindow->mDeactivations, 3);
    platform::ShowWindow(mHandle, platform::ShowCommand::Restore);
    EXPECT_FALSE(mWindow->IsMinimized());
    EXPECT_EQ(mWindow->mActivations, 3);
}

TEST_F(SimulatedWindow, DisabledWindowStaysMinimised)
{
    platform::EnableWindow(mHandle, false);
    EXPECT_TRUE(mWindow->IsDisabled());
    // Minimising still works on a disabled window; only the restore is refused, until the window
    // is enabled again.
    platform::ShowWindow(mHandle, platform::ShowCommand::Minimize);
    platform::ShowWindow(mHandle, platform::ShowCommand::Restore);
    EXPECT_TRUE(mWindow->IsMinimized());
    platform::EnableWindow(mHandle, true);
    platform::ShowWindow(mHandle, platform::ShowCommand::Restore);
    EXPECT_FALSE(mWindow->IsMinimized());
}

TEST_F(SimulatedWindow, CloseEndsTheTaskOnceTheWindowIsDestroyed)
{
    Post(MessageType::Close, 0, 0);
    mWindow->Update(0.0f); // dispatches Close: the task finishes
    // Finishing and terminated are separate states: the handle is still valid in the first and no
    // longer names a window in the second.
    EXPECT_TRUE(mWindow->IsFinishing());
    EXPECT_FALSE(mWindow->IsTerminated());
    EXPECT_TRUE(platform::IsWindow(mHandle));
    mWindow->Update(0.0f); // destroys the window
    EXPECT_TRUE(mWindow->IsTerminated());
    EXPECT_FALSE(platform::IsWindow(mHandle));
}

TEST_F(SimulatedWindow, SwitchingModesKeepsTheWindowedPlace)
{
    platform::SetWindowBounds(mHandle, 300, 200, 808, 634); // the user moved it
    EXPECT_EQ(mWindow->GetPosition(), (app::IntPoint{300, 200}));

    app::IntPoint windowedSize = mWindow->GetSize();
    // Full screen puts the real window at (0, 0), but GetPosition goes on giving the windowed
    // place. The switch back relies on it to return the window to (300, 200).
    mWindow->SwitchWindowMode({1920, 1080}, false);
    EXPECT_FALSE(mWindow->IsWindowed());
    ExpectPlacement(0, 0);
    EXPECT_EQ(mWindow->GetClientSize(), (app::IntPoint{1920, 1080}));
    EXPECT_EQ(mWindow->GetPosition(), (app::IntPoint{300, 200}));

    mWindow->SetWindowedSize(windowedSize);
    mWindow->SwitchWindowMode(windowedSize, true);
    EXPECT_TRUE(mWindow->IsWindowed());
    ExpectPlacement(300, 200);
    EXPECT_EQ(mWindow->GetClientSize(), (app::IntPoint{800, 600}));
}

TEST_F(SimulatedWindow, MouseLeaveUsesTheClientSizeAfterAModeSwitch)
{
    // The pointer position used below, (1500, 900), is outside 800 x 600 but inside 1920 x 1080,
    // so a window that kept its old client size would take the mouse for gone.
    mWindow->SwitchWindowMode({1920, 1080}, false);
    auto waitForTimer = [this]
    {
        // Twice the timer's period leaves time for it to fall due before the messages are pumped.
        platform::SleepMilliseconds(2 * app::WindowWin32::kMouseTimerMilliseconds);
        Pump();
    };
    platform::SetSimulatedPointer(1500, 900, mHandle);
    waitForTimer();
    EXPECT_TRUE(mWindow->IsMouseInside());
    // No mouse message was posted: the timer alone notices that the pointer is inside, and this
    // gives the listener no event.
    EXPECT_TRUE(mListener.mEvents.empty());

    platform::SetSimulatedPointer(1500, 900, 0); // another window covers it now
    waitForTimer();
    EXPECT_FALSE(mWindow->IsMouseInside());
    // Leaving reports the last position twice, first as a move and then as the leave, so a
    // listener knows where the pointer was when it left.
    EXPECT_EQ(mListener.mEvents,
              (std::vector<std::wstring>{L"move (1500,900)", L"leave (1500,900)"}));
}

TEST_F(SimulatedWindow, SecondCreateRestoresTheFirstWindowAndFinishesTheApplication)
{
    platform::ShowWindow(mHandle, platform::ShowCommand::Minimize);
    // The first window must be inactive at this point, or finding it active at the end would prove
    // nothing.
    ASSERT_FALSE(mWindow->IsActive());

    std::unique_ptr<ProbeWindow> second = Open(L"Window test");
    // The caption is already in use, so Create makes no window. It restores the first one and
    // marks the application as a second instance that is finishing, all before it returns, as no
    // Pump runs here.
    EXPECT_FALSE(second->IsCreated());
    EXPECT_EQ(second->GetHandle(), 0u);
    EXPECT_TRUE(app::Application::Instance()->IsSecondInstance());
    EXPECT_TRUE(app::Application::Instance()->IsFinishing());
    EXPECT_FALSE(mWindow->IsMinimized());
    EXPECT_TRUE(mWindow->IsActive());

    // Another caption is another program.
    std::unique_ptr<ProbeWindow> other = Open(L"Other caption");
    EXPECT_TRUE(other->IsCreated());
}

TEST(WindowWithoutDisplay, FailedCreationLogsAndClosingStillEndsTheTask)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = driver != nullptr ? driver : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string logged;
    platform::SetDebugOutputSink([&](const std::string& text) { logged += text; });
    // The creation error is written to the main log; this output carries it on to the sink above.
    base::MainLog::Instance()->AddOutput(std::make_unique<base::LogDebugOutput>());

    test::RecordingListener listener;
    input::InputWin32 input(&listener, nullptr);
    ProbeWindow window(&input);
    window.Create({0, 0}, {640, 480}, {640, 480}, false, L"No display");
    // A failed creation still counts as created, with handle 0, unlike a second instance, where
    // IsCreated stays false. After Finish a single Update ends the task, as there is no window to
    // destroy first.
    EXPECT_TRUE(window.IsCreated());
    EXPECT_EQ(window.GetHandle(), 0u);
    EXPECT_NE(logged.find("Cannot create the window 'No display'"), std::string::npos) << logged;
    window.Finish();
    window.Update(0.0f);
    EXPECT_TRUE(window.IsTerminated());

    // The log's outputs are destroyed while the sink can still take their text. The sink is
    // cleared afterwards, because it refers to the local string.
    base::SingletoneBase::DestroyAll();
    platform::SetDebugOutputSink(nullptr);
    if (saved.empty())
    {
        unsetenv("SDL_VIDEODRIVER");
    }
    else
    {
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    }
}

} // namespace
