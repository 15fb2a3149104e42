/*
 * Checks the Windows input object in two ways. Keyboard tests post key events to a simulated
 * window, drain its message queue and then call Update, which moves the key states on by one
 * frame. Mouse tests call the handlers directly and compare the text logged by a recording
 * listener, with positions passed through a scaling converter.
 */
#include "Core/Input/Win32/InputWin32.h"
#include "Core/Base/Log.h"
#include "Platform/Win32/Debug.h"
#include "Platform/Win32/Messages.h"
#include "Platform/Win32/VirtualKeys.h"
#include "Platform/Win32/Window.h"
#include "Tests/Core/Input/RecordingListener.h"

#include <gtest/gtest.h>

namespace
{

namespace vk = platform::vk;
using input::InputWin32;

// The window class needs a procedure; this one answers 0 to whatever it is sent.
std::intptr_t QuietProcedure(platform::WindowHandle, platform::MessageType, std::uintptr_t,
                             std::intptr_t)
{
    return 0;
}

// Keys reach the keyboard state when their messages are taken off the queue.
class KeyboardFeed
{
public:
    KeyboardFeed()
    {
        // Simulation is switched on before the class is registered and the window created, so both
        // calls run against simulated windows.
        platform::SetSimulatedWindows(true);
        platform::RegisterWindowClass(platform::WindowClass{L"InputTest", &QuietProcedure, 0});
        mWindow =
            platform::CreateWindow(L"InputTest", L"", platform::WindowStyle::Popup, 0, 0, 10, 10);
    }
    ~KeyboardFeed() { platform::DestroyWindow(mWindow); }

    void Key(unsigned key, bool down)
    {
        platform::PostKeyEvent(mWindow, key, down, false, 0);
        platform::Message message;
        // The body is empty because taking the messages off is the whole effect. The loop runs
        // until the window's queue is empty, so the key change has arrived before the next Update.
        while (platform::PeekMessage(message, mWindow))
        {
        }
    }

private:
    platform::WindowHandle mWindow = 0;
};

TEST(InputWin32Keys, EngineCodesAndVirtualKeysMapBothWays)
{
    // Neither a listener nor a converter is needed, since only the key tables are used.
    InputWin32 input(nullptr, nullptr);
    struct Case
    {
        int mKey;
        int mVk;
    };
    // Code 97, a lower-case a, gives virtual key 65, while code 65 itself gives 0. The -1 and 324
    // rows check that codes off either end also give 0.
    const Case toVk[] = {{8, 8},     {32, 32},  {48, 48},   {57, 57},   {58, 186},  {59, 186},
                         {97, 65},   {122, 90}, {127, 46},  {256, 96},  {265, 105}, {266, 110},
                         {270, 107}, {271, 13}, {273, 38},  {276, 37},  {281, 34},  {282, 112},
                         {296, 126}, {297, 0},  {300, 144}, {303, 161}, {308, 165}, {309, 0},
                         {311, 91},  {317, 44}, {65, 0},    {323, 0},   {-1, 0},    {324, 0}};
    for (const Case& c : toVk)
    {
        // The streamed code tells which row failed, as one check serves the whole table.
        EXPECT_EQ(input.KeyToVirtualKey(c.mKey), c.mVk) << "code " << c.mKey;
    }
    // Where codes share a key the highest wins; unnamed keys give 0.
    const Case toKey[] = {{271, 13}, {59, 186}, {97, 65}, {0, 18}, {0, 16}, {0, 0}, {0, 255}};
    for (const Case& c : toKey)
    {
        EXPECT_EQ(input.VirtualKeyToKey(unsigned(c.mVk)), c.mKey) << "vk " << c.mVk;
    }
}

TEST(InputWin32Keys, UpdateStepsKeysThroughPressedHeldReleased)
{
    KeyboardFeed keyboard;
    InputWin32 input(nullptr, nullptr);
    const unsigned key = 'Q';
    struct Step
    {
        bool mDown;
        int mState;
    };
    // One event and one Update per row. A key held for several frames passes through released on
    // its way up, but the last two rows show that a key let go right after its pressed frame goes
    // straight to up.
    const Step steps[] = {{true, InputWin32::kKeyPressed}, {true, InputWin32::kKeyHeld},
                          {true, InputWin32::kKeyHeld},    {false, InputWin32::kKeyReleased},
                          {false, InputWin32::kKeyUp},     {true, InputWin32::kKeyPressed},
                          {false, InputWin32::kKeyUp}};
    for (const Step& step : steps)
    {
        keyboard.Key(key, step.mDown);
        ASSERT_EQ(input.Update(), PV_OK);
        EXPECT_EQ(input.GetKeyState(key), step.mState);
    }
}

TEST(InputWin32Keys, ModifiersAreSetOnlyWhileHeld)
{
    KeyboardFeed keyboard;
    InputWin32 input(nullptr, nullptr);
    keyboard.Key(vk::kLeftShift, true);
    keyboard.Key(vk::kRightAlt, true);
    input.Update();
    EXPECT_EQ(input.GetModifiers(), 0u); // pressed in this frame, not held yet
    // Only the left shift was posted, yet the general shift key reads as pressed too.
    EXPECT_EQ(input.GetKeyState(vk::kShift), InputWin32::kKeyPressed);
    input.Update();
    EXPECT_EQ(input.GetModifiers(), InputWin32::kModLeftShift | InputWin32::kModRightAlt);
    keyboard.Key(vk::kLeftShift, false);
    keyboard.Key(vk::kRightControl, true);
    // Two updates are needed: the first makes right control pressed, the second makes it held, and
    // only then does it count as a modifier.
    input.Update();
    input.Update();
    EXPECT_EQ(input.GetModifiers(), InputWin32::kModRightAlt | InputWin32::kModRightCtrl);
    // Both keys go back up before the test ends, so that none stays down for a later one.
    keyboard.Key(vk::kRightAlt, false);
    keyboard.Key(vk::kRightControl, false);
}

TEST(InputWin32Keys, RightButtonHeldLogsNothing)
{
    KeyboardFeed keyboard;
    InputWin32 input(nullptr, nullptr);
    std::string logged;
    platform::SetDebugOutputSink([&](const std::string& text) { logged += text; });
    base::MainLog::Instance()->AddOutput(std::make_unique<base::LogDebugOutput>());
    // Drops whatever was written while the output was being attached, so only text from the
    // updates counts.
    logged.clear();
    keyboard.Key(vk::kRightButton, true);
    // Three frames take the button through pressed and into held, covering both states.
    for (int frame = 0; frame < 3; ++frame)
    {
        input.Update();
    }
    EXPECT_EQ(input.GetKeyState(vk::kRightButton), InputWin32::kKeyHeld);
    EXPECT_EQ(logged, "");
    keyboard.Key(vk::kRightButton, false);
    base::SingletoneBase::DestroyAll();
    // The sink holds a reference to the local string, so it has to be removed before the test
    // returns.
    platform::SetDebugOutputSink(nullptr);
}

TEST(InputWin32Mouse, ButtonsDecideBetweenMoveAndDrag)
{
    test::RecordingListener listener;
    // Logical is window * 2 - 1, so the first move from (1,2) is logged as (1,3).
    test::ScalingConverter converter(2.0f, -1.0f);
    InputWin32 input(&listener, &converter);
    input.MouseMove(1, 2);
    input.MouseDown(3, 4, 1);
    input.MouseMove(5, 6);
    input.MouseUp(5, 6, 1);
    input.MouseMove(7, 8);
    input.MouseDoubleClick(7, 8, 1);
    input.MouseMove(9, 10); // a double-clicked button does not drag
    input.MouseDown(9, 10, 3);
    // Button 3 is down, so this is a drag even though button 1 is still in its double-clicked
    // state.
    input.MouseMove(11, 12);
    input.MouseWheel(1, 1, -120);
    input.MouseLeave(0, 0);
    input.MouseDown(0, 0, 7); // no such button: ignored
    const std::vector<std::wstring> expected = {
        L"move (1,3)",   L"down 1 (5,7)",     L"drag (9,11)",  L"up 1 (9,11)",
        L"move (13,15)", L"double 1 (13,15)", L"move (17,19)", L"down 3 (17,19)",
        L"drag (21,23)", L"wheel -120 (1,1)", L"leave (-1,-1)"};
    EXPECT_EQ(listener.mEvents, expected);
    // No release of button 1 followed the double click, and neither the other button nor the leave
    // event reset its state.
    EXPECT_EQ(input.GetButtonState(1), InputWin32::kButtonDoubleClicked);
    // The stored position is the logical one: window 0 gives 0 * 2 - 1 = -1.
    EXPECT_EQ(input.GetPosition()[0], -1.0f);
}

} // namespace
