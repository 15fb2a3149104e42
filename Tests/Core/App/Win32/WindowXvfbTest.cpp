// Real windows on the X display the tests run under (Xvfb in CI); skipped
// when there is no display.

#include "Core/App/WinMain.h"
#include "Core/App/Window.h"
#include "Core/Base/Log.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Platform/Win32/Counter.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/Window.h"
#include "Tests/Core/App/Win32/TestApplication.h"
#include "Tests/Core/Input/RecordingListener.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{

// Both processes of the second-start test pass this caption to Create. It has to be the same in
// both, since a window with another caption counts as another program.
const wchar_t kInstanceCaption[] = L"Zenth second instance test";

class CountingWindow : public app::Window
{
public:
    explicit CountingWindow(input::InputWin32* input) : app::Window(input, false, false, true) {}
    void OnActivate() override { ++mActivations; }

    int mActivations = 0;
};

class RealWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as none. The skip leaves SetUp at once and the test body does
        // not run, but TearDown still does.
        if (display == nullptr || *display == '\0')
        {
            GTEST_SKIP() << "no X display";
        }
        platform::SetSimulatedWindows(false);
        // The single-instance socket lives in the user's data folder.
        setenv("XDG_DATA_HOME", mFolder.Folder().c_str(), 1);
    }
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    // Ticks the window task until done() or the time runs out.
    static bool TickUntil(app::WindowWin32& window, const std::function<bool()>& done)
    {
        // Twenty seconds, in counter ticks. The condition is tested before the clock, so one that
        // already holds returns true without a tick, however late it is.
        const std::uint64_t limit = platform::CounterFrequency() * 20;
        const std::uint64_t start = platform::QueryCounter();
        for (unsigned tick = 0; !done(); ++tick)
        {
            if (platform::QueryCounter() - start > limit)
            {
                return false;
            }
            window.Update(0.0f);
            // A pause of one millisecond in every 16 ticks keeps the loop from taking a whole
            // processor while it waits, yet still lets a queue of messages drain quickly.
            if (tick % 16 == 0)
            {
                platform::SleepMilliseconds(1);
            }
        }
        return true;
    }

    test::TempDir mFolder;
    test::RecordingListener mListener;
    input::InputWin32 mInput{&mListener, nullptr};
};

// Finds the event anywhere in the list, because a real display can add moves and other events
// between the ones that were sent.
bool Saw(const std::vector<std::wstring>& events, const wchar_t* event)
{
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Narrows character by character, which keeps ASCII event text readable in a failure message.
std::string Joined(const std::vector<std::wstring>& events)
{
    std::string text;
    for (const std::wstring& event : events)
    {
        text += std::string(event.begin(), event.end()) + "; ";
    }
    return text;
}

TEST_F(RealWindow, SyntheticKeyAndClickReachTheListener)
{
    CountingWindow window(&mInput);
    window.Create({40, 40}, window.AdjustWindowSize({320, 240}), {320, 240}, true,
                  L"Zenth input test");
    ASSERT_NE(window.GetHandle(), 0u);
    // xdotool finds the window by its caption once it is mapped, then sends
    // the events to it alone, whatever else is on the display.
    int started = std::system("timeout 20 xdotool search --sync --onlyvisible "
                              "--name '^Zenth input test$' "
                              "key --window %1 a mousemove --window %1 12 34 "
                              "click --window %1 1 >/dev/null 2>&1 &");
    // The trailing '&' leaves xdotool running in the background while the window is ticked below,
    // without which it would see no input. A status of 0 therefore says only that the shell
    // started it; if xdotool is missing, the wait below times out instead.
    ASSERT_EQ(started, 0);
    // Waits for the last event of each input, the character after the key press and the release
    // after the button press, so the earlier ones checked below should be in the list by then.
    bool arrived = TickUntil(
        window, [this]
        { return Saw(mListener.mEvents, L"char 97") && Saw(mListener.mEvents, L"up 1 (12,34)"); });
    EXPECT_TRUE(arrived) << Joined(mListener.mEvents);
    EXPECT_TRUE(Saw(mListener.mEvents, L"key 97"));
    EXPECT_TRUE(Saw(mListener.mEvents, L"char 97"));
    EXPECT_TRUE(Saw(mListener.mEvents, L"down 1 (12,34)"));
    EXPECT_TRUE(Saw(mListener.mEvents, L"up 1 (12,34)"));
}

TEST_F(RealWindow, SecondStartEndsAtOnceAndRestoresTheFirstWindow)
{
    CountingWindow window(&mInput);
    window.Create({40, 40}, window.AdjustWindowSize({320, 240}), {320, 240}, true,
                  kInstanceCaption);
    ASSERT_NE(window.GetHandle(), 0u);
    platform::ShowWindow(window.GetHandle(), platform::ShowCommand::Minimize);
    ASSERT_TRUE(window.IsMinimized());
    // Taken after the minimise, so that only an activation caused by the second start can raise
    // the count.
    int activations = window.mActivations;

    std::string exe;
    // The second start is this same test program, filtered down to the SecondInstance test. The
    // environment variable makes that test run instead of skipping itself, and the data folder set
    // in SetUp is inherited, so both processes look for the socket in the same place.
    ASSERT_TRUE(platform::GetExecutablePath(exe));
    std::string output = mFolder.Folder() + "second.txt";
    std::string command = "ZENTH_SECOND_INSTANCE=1 timeout 20 '" + exe +
                          "' --gtest_filter=SecondInstance.EndsWithoutCreatingAWindow >'" + output +
                          "' 2>&1";
    const std::uint64_t start = platform::QueryCounter();
    // The call blocks until the child ends, and the first window is not ticked meanwhile, so the
    // child cannot depend on a tick of this window to finish. The timeout stops a child that
    // hangs.
    int status = std::system(command.c_str());
    double seconds =
        double(platform::QueryCounter() - start) / double(platform::CounterFrequency());
    EXPECT_EQ(status, 0) << mFolder.ReadFile("second.txt");
    // A status of 0 is not enough: a skipped test or a filter that matches nothing gives it too.
    // The report has to show one test passed.
    EXPECT_NE(mFolder.ReadFile("second.txt").find("[  PASSED  ] 1 test"), std::string::npos);
    // The duration is recorded in the test report and not checked against a limit.
    RecordProperty("second_start_seconds", std::to_string(seconds));

    EXPECT_TRUE(TickUntil(window, [&] { return !window.IsMinimized(); }));
    EXPECT_GT(window.mActivations, activations);
    EXPECT_TRUE(window.IsActive());
}

// Run by the test above as the second start of the program: it must find the
// first window, ask for it, and end without making a window of its own.
TEST(SecondInstance, EndsWithoutCreatingAWindow)
{
    if (std::getenv("ZENTH_SECOND_INSTANCE") == nullptr)
    {
        GTEST_SKIP() << "started by RealWindow.SecondStartEndsAtOnceAndRestoresTheFirstWindow";
    }
    test::RecordingListener listener;
    input::InputWin32 input(&listener, nullptr);
    CountingWindow window(&input);
    // Init runs this inside WinMain. It returns PV_OK although no window is made, so the early end
    // has to come from Create marking the application as finishing, not from a failed start. The
    // window is declared outside the hook so that it can be examined after WinMain returns.
    test::TestApplication::sInitHook = [&window]
    {
        window.Create({0, 0}, window.AdjustWindowSize({320, 240}), {320, 240}, true,
                      kInstanceCaption);
        return PV_OK;
    };
    const char* argv[] = {"zenth"};
    EXPECT_EQ(app::WinMain(1, argv), 0);
    // The hook is static and refers to the local window, so it must not outlive this test.
    test::TestApplication::sInitHook = nullptr;
    EXPECT_TRUE(app::Application::Instance()->IsSecondInstance());
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(window.GetHandle(), 0u);
    // There is no fixture here to destroy the singletons.
    base::SingletoneBase::DestroyAll();
}

} // namespace
