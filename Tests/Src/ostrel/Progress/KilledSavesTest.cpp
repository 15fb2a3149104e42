// The player's progress survives the game process being killed at any
// moment: a child process starts the progress store on the same per-user
// folder, saves changing progress as fast as it can, and is killed with
// SIGKILL after a random delay, many times over. After every kill
// profiles.xml parses and holds either the last save the child finished or
// the one it was writing, and the next start reads exactly that.

#include "Src/ostrel/Progress/PlayerProgress.h"

#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"

#include "Tests/Helpers/StoredProfiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{

constexpr int kKills = 200;
// Up to this long after the child reported its start.
constexpr int kLongestDelayMicroseconds = 20000;
// A child never killed stops on its own after this many saves.
constexpr int kMostSaves = 100000;

LevelResult resultOf(int round)
{
    LevelResult result;
    result.mKills = round;
    result.mGems = round % 7;
    result.mStars = 1 + round % 3;
    return result;
}

// The child: starts the store on what the last child left, reports the gems
// it read, then saves, reporting each count of gems once its save returned.
// Level results and tutorial values change with each save, so that the file
// grows and its writes take a while.
[[noreturn]] void SaveUntilKilled(test::ProgressWorld& world, int report)
{
    PlayerProgress& progress = world.Start();
    int gems = progress.getGems();
    bool reported = write(report, &gems, sizeof(gems)) == ssize_t(sizeof(gems));
    for (int save = 0; reported && save < kMostSaves; ++save)
    {
        progress.saveLevelResult(1, save % 40, save % 2, resultOf(gems));
        progress.setTutorialParam(L"step" + std::to_wstring(save % 50), gems);
        progress.setGems(++gems);
        reported = write(report, &gems, sizeof(gems)) == ssize_t(sizeof(gems));
    }
    _exit(reported ? 0 : 1);
}

struct Round
{
    int mStarted = -1;  // the gems the child's start read
    int mFinished = -1; // the last gems whose save had returned
};

// Forks the child, kills it after delay and collects what it reported.
Round KillDuringSaves(test::ProgressWorld& world, std::chrono::microseconds delay)
{
    Round round;
    int pipes[2];
    if (pipe(pipes) != 0)
    {
        return round;
    }
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipes[0]);
        SaveUntilKilled(world, pipes[1]);
    }
    close(pipes[1]);
    int value = 0;
    if (child > 0 && read(pipes[0], &value, sizeof(value)) == ssize_t(sizeof(value)))
    {
        round.mStarted = value;
        round.mFinished = value;
        std::this_thread::sleep_for(delay);
    }
    if (child > 0)
    {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    while (read(pipes[0], &value, sizeof(value)) == ssize_t(sizeof(value)))
    {
        round.mFinished = value;
    }
    close(pipes[0]);
    return round;
}

TEST(KilledSavesTest, EveryKillLeavesTheLastOrTheNextSaveWhole)
{
    test::ProgressWorld world;
    world.mUser.WriteProfiles("<Profiles currentProfile=\"Player01234567890123456789\">"
                              "<Profile name=\"Player01234567890123456789\">"
                              "<gems amount=\"0\"/></Profile></Profiles>");
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> delays(0, kLongestDelayMicroseconds);
    int expected = 0;
    int afterRename = 0;
    for (int kill = 0; kill < kKills; ++kill)
    {
        SCOPED_TRACE("kill " + std::to_string(kill));
        const Round round = KillDuringSaves(world, std::chrono::microseconds(delays(random)));
        ASSERT_EQ(round.mStarted, expected) << "the start did not read what the last kill left";
        ASSERT_FALSE(world.mUser.Exists("profiles.xml.bad")) << "a start found the file damaged";
        const int stored = test::StoredGems(world.mUser.ReadProfiles());
        ASSERT_TRUE(stored == round.mFinished || stored == round.mFinished + 1)
            << "profiles.xml holds " << stored << " gems, the last finished save "
            << round.mFinished << "\n"
            << world.mUser.ReadProfiles();
        afterRename += stored == round.mFinished + 1 ? 1 : 0;
        expected = stored;
    }
    // The last start removes what the killed saves left behind.
    world.Start();
    for (const auto& entry : std::filesystem::directory_iterator(world.mUser.UserFolder()))
    {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
    std::printf("%d kills; %d landed after a save replaced the file, before it returned\n", kKills,
                afterRename);
}

} // namespace
