// The game itself, headless, killed with SIGKILL again and again on one
// per-user folder: half of the kills land while it starts, half while it
// stores a gem every frame. After every kill profiles.xml parses and holds
// the last save the game finished or the one it was writing, and the next
// start reads exactly that.

#include "Tests/Helpers/GeneratedData.h"
#include "Tests/Helpers/StoredProfiles.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

constexpr int kKills = 10;
// How long after its start report a kill may come.
constexpr int kLongestSavingMilliseconds = 300;
// A start is given up after this long.
constexpr auto kStartTimeout = std::chrono::seconds(120);

// What the game wrote before the kill.
struct Round
{
    int mStarted = -1; // the gems its start read, -1 when it had not started
    int mSaved = -1;   // the last gems whose save returned, -1 when none
    Clock::duration mStartTime{};
};

// Reads the game's report lines into round.
class ReportReader
{
public:
    explicit ReportReader(int fd) : mFd(fd) {}

    // Waits for output until the deadline; false once the pipe is closed.
    bool ReadUntil(Clock::time_point deadline, Round& round, Clock::time_point begin)
    {
        for (;;)
        {
            const auto left = std::chrono::duration_cast<Milliseconds>(deadline - Clock::now());
            if (left.count() < 0)
            {
                return true;
            }
            pollfd entry{mFd, POLLIN, 0};
            if (poll(&entry, 1, int(left.count()) + 1) <= 0)
            {
                continue;
            }
            char buffer[4096];
            const ssize_t got = read(mFd, buffer, sizeof(buffer));
            if (got <= 0)
            {
                return false;
            }
            mPending.append(buffer, size_t(got));
            TakeLines(round, begin);
        }
    }

private:
    void TakeLines(Round& round, Clock::time_point begin)
    {
        for (size_t end = mPending.find('\n'); end != std::string::npos; end = mPending.find('\n'))
        {
            const std::string line = mPending.substr(0, end);
            mPending.erase(0, end + 1);
            int value = 0;
            if (std::sscanf(line.c_str(), "start %d", &value) == 1)
            {
                round.mStarted = value;
                round.mStartTime = Clock::now() - begin;
            }
            else if (std::sscanf(line.c_str(), "saved %d", &value) == 1)
            {
                round.mSaved = value;
            }
        }
    }

    int mFd;
    std::string mPending;
};

class KilledGameTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::CopyGeneratedData(mData))
        {
            GTEST_SKIP() << "no generated data root";
        }
        mFolder = mHome.Path() / "Dunmarrow" / "Zenth";
        std::filesystem::create_directories(mFolder);
        std::ofstream(mFolder / "profiles.xml")
            << "<Profiles currentProfile=\"Player01234567890123456789\">"
               "<Profile name=\"Player01234567890123456789\"><gems amount=\"0\"/></Profile>"
               "</Profiles>";
    }

    // Starts the game and kills it once killAt returns true for what it
    // reported so far and the time since the start.
    Round
    RunAndKill(const std::function<Clock::time_point(const Round&, Clock::time_point)>& killAt)
    {
        Round round;
        int report[2];
        if (pipe(report) != 0)
        {
            return round;
        }
        const Clock::time_point begin = Clock::now();
        const pid_t child = fork();
        if (child == 0)
        {
            dup2(report[1], STDOUT_FILENO);
            close(report[0]);
            close(report[1]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDERR_FILENO);
            setenv("XDG_DATA_HOME", mHome.Path().c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("XDG_RUNTIME_DIR");
            unsetenv("DISPLAY");
            execl(ZENTH_KILLED_GAME_BINARY, ZENTH_KILLED_GAME_BINARY, mData.Folder().c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(report[1]);
        ReportReader reader(report[0]);
        bool open = child > 0;
        for (Clock::time_point deadline = killAt(round, begin); open && Clock::now() < deadline;
             deadline = killAt(round, begin))
        {
            open =
                reader.ReadUntil(std::min(deadline, Clock::now() + Milliseconds(20)), round, begin);
        }
        if (child > 0)
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        while (open)
        {
            open = reader.ReadUntil(Clock::now() + Milliseconds(1000), round, begin);
        }
        close(report[0]);
        return round;
    }

    test::TempDir mData;
    test::TempDir mHome;
    std::filesystem::path mFolder;
};

TEST_F(KilledGameTest, EveryKillLeavesTheLastOrTheNextSaveWhole)
{
    std::mt19937 random(1219);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    Clock::duration startTime = std::chrono::seconds(1);
    int expected = 0;
    int duringStart = 0;
    for (int kill = 0; kill < kKills; ++kill)
    {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const bool whileStarting = kill % 2 == 1;
        const double at = fraction(random);
        const Round round = RunAndKill(
            [&](const Round& now, Clock::time_point begin)
            {
                if (whileStarting)
                {
                    return begin + std::chrono::duration_cast<Clock::duration>(startTime * at);
                }
                if (now.mStarted < 0)
                {
                    return begin + kStartTimeout;
                }
                return begin + now.mStartTime + Milliseconds(int(at * kLongestSavingMilliseconds));
            });
        ASSERT_TRUE(whileStarting || round.mStarted >= 0) << "the game never started";
        if (round.mStarted >= 0)
        {
            startTime = round.mStartTime;
            ASSERT_EQ(round.mStarted, expected) << "the start did not read what the last kill left";
        }
        else
        {
            ++duringStart;
        }
        ASSERT_FALSE(std::filesystem::exists(mFolder / "profiles.xml.bad"))
            << "a start found the file damaged";
        const int finished = round.mSaved >= 0 ? round.mSaved : expected;
        const std::string saved = test::ReadWholeFile(mFolder / "profiles.xml");
        const int stored = test::StoredGems(saved);
        ASSERT_TRUE(stored == finished || (round.mStarted >= 0 && stored == finished + 1))
            << "profiles.xml holds " << stored << " gems, the last finished save " << finished
            << "\n"
            << saved;
        expected = stored;
    }
    std::printf("%d kills of the game, %d before its progress store had started\n", kKills,
                duringStart);
}

} // namespace
