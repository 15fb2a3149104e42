/*
 * Checks that one folder, window class and caption can be claimed by a single instance at a time,
 * and that later starts can reach the holder. Acquire takes the claim, AskRunningInstanceToRestore
 * leaves a request with its owner, and TakeRestoreRequests collects them. Destroying the claim
 * frees the name and removes its lock and socket files.
 */
#include "Platform/Win32/Instance.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

using platform::InstanceSearch;

TEST(Instance, OneClaimPerClassAndCaptionAndRequestsReachItsOwner)
{
    test::TempDir folder;
    // The test does not create this folder itself: asking there must simply report NotRunning, and
    // Acquire has to make the folder for its socket.
    std::string place = folder.Folder() + "nested/data";
    EXPECT_EQ(platform::AskRunningInstanceToRestore(place, L"ApplicationWindow", L"Game"),
              InstanceSearch::NotRunning);

    auto claim = platform::InstanceClaim::Acquire(place, L"ApplicationWindow", L"Game");
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(std::filesystem::exists(
        platform::InstanceSocketPath(place, L"ApplicationWindow", L"Game")));
    // The refusal must hold inside one process too, which POSIX fcntl record locks, being owned
    // per process, would not give.
    EXPECT_EQ(platform::InstanceClaim::Acquire(place, L"ApplicationWindow", L"Game"), nullptr);
    EXPECT_EQ(claim->TakeRestoreRequests(), 0);

    EXPECT_EQ(platform::AskRunningInstanceToRestore(place, L"ApplicationWindow", L"Game"),
              InstanceSearch::Running);
    EXPECT_EQ(platform::AskRunningInstanceToRestore(place, L"ApplicationWindow", L"Game"),
              InstanceSearch::Running);
    // Requests are counted, not merged, and taking them resets the count. Both asks returned
    // Running before the owner collected anything, so an asker does not depend on this call.
    EXPECT_EQ(claim->TakeRestoreRequests(), 2);
    EXPECT_EQ(claim->TakeRestoreRequests(), 0);

    // Another caption, or another class, is another program.
    EXPECT_EQ(platform::AskRunningInstanceToRestore(place, L"ApplicationWindow", L"Game 2"),
              InstanceSearch::NotRunning);
    EXPECT_EQ(platform::AskRunningInstanceToRestore(place, L"OtherWindow", L"Game"),
              InstanceSearch::NotRunning);

    claim.reset();
    EXPECT_EQ(platform::AskRunningInstanceToRestore(place, L"ApplicationWindow", L"Game"),
              InstanceSearch::NotRunning);
    EXPECT_NE(platform::InstanceClaim::Acquire(place, L"ApplicationWindow", L"Game"), nullptr);
}

TEST(Instance, SocketLeftByAnEndedInstanceIsReplaced)
{
    test::TempDir folder;
    std::string socket = platform::InstanceSocketPath(folder.Folder(), L"W", L"Caption");
    // A plain file stands in the socket's place while nobody holds the claim. Acquire has to clear
    // it away, since binding a socket to an existing path fails.
    folder.WriteFile(std::filesystem::path(socket).filename().string(), "stale");
    auto claim = platform::InstanceClaim::Acquire(folder.Folder(), L"W", L"Caption");
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(platform::AskRunningInstanceToRestore(folder.Folder(), L"W", L"Caption"),
              InstanceSearch::Running);
    EXPECT_EQ(claim->TakeRestoreRequests(), 1);
}

TEST(Instance, ReleasingTheClaimRemovesItsFiles)
{
    test::TempDir folder;
    const std::string lock = platform::InstanceLockPath(folder.Folder(), L"W", L"Caption");
    const std::string socket = platform::InstanceSocketPath(folder.Folder(), L"W", L"Caption");
    for (int run = 0; run < 2; ++run)
    {
        auto claim = platform::InstanceClaim::Acquire(folder.Folder(), L"W", L"Caption");
        ASSERT_NE(claim, nullptr) << run;
        EXPECT_TRUE(std::filesystem::exists(lock)) << run;
        // The refused attempt comes before the release, so the checks below also show that it
        // leaves no files behind.
        EXPECT_EQ(platform::InstanceClaim::Acquire(folder.Folder(), L"W", L"Caption"), nullptr);
        claim.reset();
        EXPECT_FALSE(std::filesystem::exists(lock)) << run;
        EXPECT_FALSE(std::filesystem::exists(socket)) << run;
    }
}

TEST(Instance, ClaimsLiveInTheRuntimeFolderElseTheProgramsOwnFolder)
{
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    // Copied because the setenv calls below may invalidate what getenv returned. The pointer
    // itself is later only tested for null, which tells an unset variable from an empty one.
    const std::string runtime = savedRuntime != nullptr ? savedRuntime : "";
    struct Case
    {
        const char* what;
        const char* runtimeFolder; // null: unset
        const char* userFolder;
        std::string expected; // empty: the per-user data folder or home
    };
    const Case cases[] = {
        {"the runtime folder", "/run/user/1000", "/home/u/.local/share/Dunmarrow/Zenth/",
         "/run/user/1000"},
        {"no runtime folder", nullptr, "/home/u/.local/share/Dunmarrow/Zenth/",
         "/home/u/.local/share/Dunmarrow/Zenth/"},
        {"a relative runtime folder", "run", "/home/u/.local/share/Dunmarrow/Zenth/",
         "/home/u/.local/share/Dunmarrow/Zenth/"},
        {"nothing known of the program yet", nullptr, "", ""},
    };
    for (const Case& c : cases)
    {
        if (c.runtimeFolder != nullptr)
        {
            setenv("XDG_RUNTIME_DIR", c.runtimeFolder, 1);
        }
        else
        {
            unsetenv("XDG_RUNTIME_DIR");
        }
        platform::SetInstanceUserFolder(c.userFolder);
        const std::string folder = platform::InstanceFolder();
        if (c.expected.empty())
        {
            // This fallback depends on the machine, so no exact path is expected. The search for
            // the name used in the earlier rows shows that their user folder is not remembered.
            EXPECT_FALSE(folder.empty()) << c.what;
            EXPECT_EQ(folder.find("Dunmarrow"), std::string::npos) << c.what;
        }
        else
        {
            EXPECT_EQ(folder, c.expected) << c.what;
        }
    }
    // The user folder and the environment are shared by the whole process. The loop uses no fatal
    // assertions, so this restoring is reached even when a row fails.
    platform::SetInstanceUserFolder("");
    if (savedRuntime != nullptr)
    {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    else
    {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

TEST(Instance, NamesAreSafeAndUnusableFoldersAreReported)
{
    std::string path = platform::InstanceSocketPath("/data", L"Class/..", L"\u041a\u0430\u043f");
    // The slash and both dots become one underscore each, so a class name cannot lead out of the
    // folder.
    EXPECT_EQ(path.rfind("/data/Class___-", 0), 0u) << path;
    EXPECT_EQ(path.size(), std::string("/data/Class___-").size() + 16 + 5);
    EXPECT_NE(path, platform::InstanceSocketPath("/data", L"Class/..", L"\u041a\u0430"));

    // At 125 characters this folder alone exceeds the 108 bytes Linux allows for a socket path.
    // Acquire returns null here as it does for a taken claim; only the ask tells Unavailable from
    // Running.
    std::string deep = "/tmp/" + std::string(120, 'x');
    EXPECT_EQ(platform::AskRunningInstanceToRestore(deep, L"W", L"C"), InstanceSearch::Unavailable);
    EXPECT_EQ(platform::InstanceClaim::Acquire(deep, L"W", L"C"), nullptr);
    EXPECT_EQ(platform::AskRunningInstanceToRestore("", L"W", L"C"), InstanceSearch::Unavailable);
}

} // namespace
