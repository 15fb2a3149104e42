// The built program on an X server of its own: a termination signal ends it
// as Quit does, and a display that goes away ends it with a log line. Both
// leave the user-data folder without the single-instance files and with the
// player's profile whole. Skipped where no Xvfb can be started.

#include "Tests/Helpers/GeneratedData.h"
#include "Tests/Helpers/StoredProfiles.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

// Generous for the sanitizer build, which loads the data set slowly.
constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kEndTimeout = std::chrono::seconds(30);
constexpr auto kRunBeforeEnding = std::chrono::milliseconds(1500);

// The player's profile the program starts with; it has to survive the end.
constexpr int kGems = 7;
const char* const kProfiles = "<Profiles currentProfile=\"Player01234567890123456789\">"
                              "<Profile name=\"Player01234567890123456789\">"
                              "<gems amount=\"7\"/></Profile></Profiles>";

bool WaitFor(const std::function<bool()>& condition, Clock::duration timeout)
{
    const Clock::time_point end = Clock::now() + timeout;
    while (!condition())
    {
        if (Clock::now() > end)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The exit status of the child once it ended within the timeout, else -1
// (the child is then killed).
int WaitForExit(pid_t child, Clock::duration timeout)
{
    int status = 0;
    bool ended = WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; }, timeout);
    if (!ended)
    {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
    }
    return status;
}

// A private X server, on the display number it picks itself.
class XServer
{
public:
    XServer()
    {
        int report[2];
        if (pipe(report) != 0)
        {
            return;
        }
        mPid = fork();
        if (mPid == 0)
        {
            close(report[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            std::string fd = std::to_string(report[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1366x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(report[1]);
        pollfd entry{report[0], POLLIN, 0};
        char number[16] = {};
        if (mPid > 0 && poll(&entry, 1, 10000) == 1 && read(report[0], number, 15) > 0)
        {
            mDisplay = std::string(":") + std::to_string(std::atoi(number));
        }
        close(report[0]);
    }
    ~XServer() { Stop(); }

    // Empty when the server did not start.
    const std::string& Display() const { return mDisplay; }
    void Stop()
    {
        if (mPid > 0)
        {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
            mPid = -1;
        }
    }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};

class ProgramEndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (mServer.Display().empty())
        {
            GTEST_SKIP() << "no Xvfb to run the program on";
        }
        if (!test::CopyGeneratedData(mData))
        {
            GTEST_SKIP() << "no generated data root";
        }
        mFolder = mHome.Path() / "Dunmarrow" / "Zenth";
        std::filesystem::create_directories(mFolder);
        std::ofstream(mFolder / "profiles.xml") << kProfiles;
    }
    void TearDown() override
    {
        if (mGame > 0)
        {
            kill(mGame, SIGKILL);
            waitpid(mGame, nullptr, 0);
        }
    }

    // Starts the program and waits until its window holds the instance
    // claim, in the user-data folder (no XDG_RUNTIME_DIR).
    void StartGame()
    {
        mGame = fork();
        ASSERT_GE(mGame, 0);
        if (mGame == 0)
        {
            setenv("DISPLAY", mServer.Display().c_str(), 1);
            setenv("XDG_DATA_HOME", mHome.Path().c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("XDG_RUNTIME_DIR");
            int output = open((mHome.Path() / "output.txt").c_str(), O_WRONLY | O_CREAT, 0600);
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            execl(ZENTH_GAME_BINARY, ZENTH_GAME_BINARY, "--data_path", mData.Path().c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_TRUE(WaitFor([&] { return ClaimFiles() > 0; }, kStartTimeout))
            << "the window never claimed the instance; its output:\n"
            << test::ReadWholeFile(mHome.Path() / "output.txt");
        std::this_thread::sleep_for(kRunBeforeEnding);
    }

    // The lock and socket files of the single-instance claim.
    int ClaimFiles() const
    {
        int count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder, error))
        {
            const std::string extension = entry.path().extension().string();
            count += extension == ".lock" || extension == ".sock" ? 1 : 0;
        }
        return count;
    }

    void ExpectEndedCleanly(const std::string& logLine) const
    {
        EXPECT_EQ(ClaimFiles(), 0) << "the instance claim was left behind";
        const std::string log = test::ReadWholeFile(mFolder / "log.html");
        EXPECT_NE(log.find(logLine), std::string::npos) << log;
        const std::string profiles = test::ReadWholeFile(mFolder / "profiles.xml");
        EXPECT_EQ(test::StoredGems(profiles), kGems) << "the profile was lost:\n" << profiles;
    }

    XServer mServer;
    test::TempDir mData;
    test::TempDir mHome;
    std::filesystem::path mFolder;
    pid_t mGame = -1;
};

TEST_F(ProgramEndTest, TerminationSignalsEndTheProgramAsQuitDoes)
{
    const std::pair<int, const char*> signals[] = {
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [signal, name] : signals)
    {
        SCOPED_TRACE(name);
        StartGame();
        ASSERT_FALSE(HasFatalFailure());
        kill(mGame, signal);
        const int status = WaitForExit(mGame, kEndTimeout);
        mGame = -1;
        ASSERT_NE(status, -1) << "still running " << kEndTimeout.count() << " s after " << name;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        ExpectEndedCleanly(std::string(name) + " received; the program ends");
    }
}

TEST_F(ProgramEndTest, LostDisplayEndsTheProgramWithALogLine)
{
    StartGame();
    ASSERT_FALSE(HasFatalFailure());
    mServer.Stop();
    const int status = WaitForExit(mGame, kEndTimeout);
    mGame = -1;
    ASSERT_NE(status, -1) << "still running " << kEndTimeout.count() << " s after the display went";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    ExpectEndedCleanly("The connection to the display was lost; the program ends");
}

} // namespace
