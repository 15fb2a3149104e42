/*
 * Runs the application's start path without a window: WinMain gets hand-made argument lists, the
 * application singleton built by the factory below is inspected afterwards, and two counters
 * shared with the test class show how far the start got. The singletons outlive WinMain, so the
 * fixture destroys them after each test, and it zeroes the counters before each one. The log test
 * skips WinMain and calls InitPlatform and then InitLogFile itself.
 */
#include "Core/App/Application.h"
#include "Core/App/TimerLocal.h"
#include "Core/App/WinMain.h"
#include "Core/Base/Log.h"
#include "Platform/Win32/Counter.h"
#include "Platform/Win32/Debug.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

int gInitCalls = 0;
int gUpdates = 0;

class TestApplication : public app::Application
{
public:
    TestApplication() : app::Application(true, false) {}
    PvResultEnum Init() override
    {
        ++gInitCalls;
        return PV_FAIL; // a failed start still runs one tick
    }
    PvResultEnum Update(float dt) override
    {
        ++gUpdates;
        return app::Application::Update(dt);
    }
};

class ApplicationRun : public testing::Test
{
protected:
    void SetUp() override
    {
        gInitCalls = 0;
        gUpdates = 0;
        // The two trailing slashes must come back as one: GetAppDataPath is expected to give
        // "/tmp/zenth-appdata/".
        setenv("XDG_DATA_HOME", "/tmp/zenth-appdata//", 1);
    }
    void TearDown() override
    {
        // The log test's sink refers to a string local to the test body, which is gone by now, so
        // the sink is cleared before DestroyAll runs code that could write to it.
        platform::SetDebugOutputSink(nullptr);
        base::SingletoneBase::DestroyAll();
    }
};

} // namespace

app::Application* app::CreateApplication()
{
    return new TestApplication;
}

namespace
{

TEST_F(ApplicationRun, ArgumentsDropProgramNameAndLoopEndsAfterOneTick)
{
    // The bytes C3 A9 are UTF-8 for U+00E9, so the last argument must arrive as four wide
    // characters.
    const char* argv[] = {"zenth", "--data_path", "a folder", "caf\xC3\xA9"};
    EXPECT_EQ(app::WinMain(4, argv), 0);
    app::Application* application = app::Application::Instance();
    EXPECT_EQ(application->GetArguments(),
              (std::vector<std::wstring>{L"--data_path", L"a folder", L"caf\u00e9"}));
    EXPECT_EQ(gInitCalls, 1);
    EXPECT_EQ(gUpdates, 1);
    EXPECT_TRUE(application->IsTerminated());
    EXPECT_EQ(application->GetAppDataPath(), L"/tmp/zenth-appdata/");
    EXPECT_EQ(application->GetExePath().back(), L'/');
}

TEST_F(ApplicationRun, OnlyProgramNameGivesNoArguments)
{
    const char* argv[] = {"zenth"};
    EXPECT_EQ(app::WinMain(1, argv), 0);
    EXPECT_TRUE(app::Application::Instance()->GetArguments().empty());
}

TEST_F(ApplicationRun, NoUserFolderFailsStartWithNonZeroStatus)
{
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Copied because unsetenv may invalidate the pointer that getenv returned.
    std::string savedHome = home != nullptr ? home : "";
    unsetenv("HOME");
    const char* argv[] = {"zenth"};
    int status = app::WinMain(1, argv);
    if (!savedHome.empty())
    {
        setenv("HOME", savedHome.c_str(), 1);
    }
    EXPECT_NE(status, 0);
    EXPECT_EQ(gInitCalls, 0);
}

TEST_F(ApplicationRun, DebuggerSeesStartLineThenLogFileLine)
{
    std::string debugText;
    platform::SetDebugOutputSink([&](const std::string& text) { debugText += text; });
    app::Application* application = app::Application::Instance();
    ASSERT_EQ(application->InitPlatform(), PV_OK);
    application->InitLogFile(L"/nonexistent-zenth-folder/");
    EXPECT_EQ(debugText, "log initialized\n/nonexistent-zenth-folder/log.html(0): Html log file\n");
}

TEST(TimerLocal, FirstTickMeasuresFromReset)
{
    app::TimerLocal timer;
    timer.Reset();
    platform::SleepMilliseconds(20);
    timer.Tick();
    // Only a lower bound is checked, since a sleep may last longer than asked.
    EXPECT_GE(timer.GetElapsed(), 0.02f);
}

} // namespace
