#include "Platform/Win32/Instance.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using platform::InstanceSearch;

TEST(Instance, OneClaimPerClassAndCaptionAndRequestsReachItsOwner)
{
    test::TempDir folder;
    std::string place = folder.Folder() + "nested/data";
    EXPECT_EQ(platform::AskRunningInstanceToRestore(place, L"ApplicationWindow", L"Game"),
              InstanceSearch::NotRunning);

    auto claim = platform::InstanceClaim::Acquire(place, L"ApplicationWindow", L"Game");
    ASSERT_NE(claim, nullptr);
    EXPECT_TRUE(std::filesystem::exists(
        platform::InstanceSocketPath(place, L"ApplicationWindow", L"Game")));
    EXPECT_EQ(platform::InstanceClaim::Acquire(place, L"ApplicationWindow", L"Game"), nullptr);
    EXPECT_EQ(claim->TakeRestoreRequests(), 0);

    EXPECT_EQ(platform::AskRunningInstanceToRestore(place, L"ApplicationWindow", L"Game"),
              InstanceSearch::Running);
    EXPECT_EQ(platform::AskRunningInstanceToRestore(place, L"ApplicationWindow", L"Game"),
              InstanceSearch::Running);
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
    folder.WriteFile(std::filesystem::path(socket).filename().string(), "stale");
    auto claim = platform::InstanceClaim::Acquire(folder.Folder(), L"W", L"Caption");
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(platform::AskRunningInstanceToRestore(folder.Folder(), L"W", L"Caption"),
              InstanceSearch::Running);
    EXPECT_EQ(claim->TakeRestoreRequests(), 1);
}

TEST(Instance, NamesAreSafeAndUnusableFoldersAreReported)
{
    std::string path = platform::InstanceSocketPath("/data", L"Class/..", L"\u041a\u0430\u043f");
    EXPECT_EQ(path.rfind("/data/Class___-", 0), 0u) << path;
    EXPECT_EQ(path.size(), std::string("/data/Class___-").size() + 16 + 5);
    EXPECT_NE(path, platform::InstanceSocketPath("/data", L"Class/..", L"\u041a\u0430"));

    std::string deep = "/tmp/" + std::string(120, 'x');
    EXPECT_EQ(platform::AskRunningInstanceToRestore(deep, L"W", L"C"), InstanceSearch::Unavailable);
    EXPECT_EQ(platform::InstanceClaim::Acquire(deep, L"W", L"C"), nullptr);
    EXPECT_EQ(platform::AskRunningInstanceToRestore("", L"W", L"C"), InstanceSearch::Unavailable);
}

} // namespace
