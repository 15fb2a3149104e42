// The game played over and over in one process for a number of minutes, on
// the fake graphics device, at four times real time: the HUD's speed button
// (2x) with frames of twice the usual length. Each loop plays the first level
// to its end three times, each time coming back to the level select another
// way, so that the result window, the shop, the in-game menu and its restart
// all come and go in every loop. At the end it prints the loops done, the
// resident memory and the open file descriptors after the first loop and at
// the end, and every log line that reports a failure; it fails when the memory changed by 5 MB
// or more (not checked under AddressSanitizer, whose leak check runs at exit
// instead), when descriptors were left open, or when such a line was logged.
//
//   ostrel_soak [--minutes N]     (default 10; ZENTH_DATA_DIR picks another data root)

#include "Core/Base/Log.h"
#include "Platform/Win32/Process.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Hud/HUD.h"
#include "Src/ostrel/Hud/HUDSpellButton.h"
#include "Tests/Src/ostrel/Play/PlayTest.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace
{

double gMinutes = 10.0;

// Twice the usual frame at the HUD's speed 2: the game runs four times as
// fast as the clock of a player at 60 frames a second.
constexpr float kSoakFrameTime = 2.0f * play::kFrameTime;
// A point on the lane of the first level, where aimed spells find units.
constexpr float kLaneX = 482.0f;
constexpr float kLaneY = 427.0f;
constexpr double kMaxGrowthMegabytes = 5.0;
// Under AddressSanitizer freed memory waits in its quarantine and the
// resident size says little; its leak check at exit stands in for the limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryLimit = false;
#else
constexpr bool kMemoryLimit = true;
#endif

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int openDescriptors()
{
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error), end;
         !error && it != end; it.increment(error))
    {
        ++count;
    }
    return count - 1; // the folder being read
}

// Every log text split into lines; the lines that report a failure are
// counted. The log has no levels: the engine logs its failures in the plain
// style, in words like these.
class FailureLines : public base::LogOutput
{
public:
    void Write(const std::wstring& text) override
    {
        size_t from = 0;
        while (from < text.size())
        {
            size_t end = text.find(L'\n', from);
            if (end == std::wstring::npos)
            {
                end = text.size();
            }
            take(text.substr(from, end - from));
            from = end + 1;
        }
    }

    static bool reportsFailure(const std::wstring& line)
    {
        std::wstring lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](wchar_t c) { return wchar_t(std::towlower(wint_t(c))); });
        static const wchar_t* const kWords[] = {
            L"error",      L"cannot",    L"fail",         L"not found",    L"missing",
            L"refused",    L"not valid", L"does not load", L"not read",    L"not supported",
            L"unknown",    L"is not a",  L"not drawn",    L"not shown",    L"not placed",
            L"does not exist"};
        for (const wchar_t* word : kWords)
        {
            if (lower.find(word) != std::wstring::npos)
            {
                return true;
            }
        }
        return false;
    }

    std::map<std::wstring, int> mFailures;
    int mLines = 0;

private:
    void take(const std::wstring& line)
    {
        if (line.empty() || line == L"log initialized" || line == L"log terminated")
        {
            return;
        }
        ++mLines;
        if (reportsFailure(line))
        {
            ++mFailures[line];
        }
    }
};

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
    {
        out += c < 128 ? char(c) : '?';
    }
    return out;
}

class Soak : public play::PlayTest
{
protected:
    // The tutorial of the first level, skipped when it shows.
    void skipTutorialIfShown()
    {
        if (player().waitFor([&] { return player().skipButton().has_value(); }, 1.0f))
        {
            ASSERT_NO_FATAL_FAILURE(skipTutorial());
        }
    }
    // The first spell button, cast at the lane when it is aimed.
    void castSpell()
    {
        ASSERT_GT(player().spellButtonCount(), 0u) << "the level has no spell";
        player().click(*player().spellButton(0));
        if (player().hud().getSpellButtons()[0]->mPressed == 0)
        {
            player().click(player().onScreen(kLaneX, kLaneY));
        }
    }
    // Towers on two spots, an upgrade when the kills soon pay one, a spell, and
    // the waves at speed 2 up to the victory.
    void win()
    {
        ASSERT_NO_FATAL_FAILURE(buildTower(0));
        ASSERT_NO_FATAL_FAILURE(buildTower(3));
        if (player().map().mGameSpeed == 0.0f)
        {
            ASSERT_TRUE(player().pressButton(L"play_btn")) << player().describe();
        }
        if (player().waitFor([&] { return player().coins() >= 100; }, 60.0f))
        {
            player().click(*player().spot(0));
            ASSERT_NO_FATAL_FAILURE(pressMenuItem(-1, "the tower's upgrade"));
        }
        ASSERT_NO_FATAL_FAILURE(castSpell());
        ASSERT_NO_FATAL_FAILURE(playOut(kStateWon));
    }

    // One loop: the level played the three ways, each from the level
    // select back to it.
    void loop()
    {
        for (int way = 0; way < 3; ++way)
        {
            SCOPED_TRACE("way " + std::to_string(way + 1));
            ASSERT_NO_FATAL_FAILURE(play(way));
        }
    }
    // One way of playing the level, from the level select back to it.
    void play(int way)
    {
        ASSERT_NO_FATAL_FAILURE(startLevel(0));
        ASSERT_NO_FATAL_FAILURE(skipTutorialIfShown());
        switch (way)
        {
        case 0: // won; the shop after the level starts the next one, left by the in-game menu
            ASSERT_NO_FATAL_FAILURE(win());
            ASSERT_TRUE(player().pressButton(L"done")) << "result: " << player().describe();
            ASSERT_NO_FATAL_FAILURE(expectScreen(kStateShop, 2.0f, "the result's done"));
            ASSERT_TRUE(player().pressButton(L"return_ac")) << "shop: " << player().describe();
            ASSERT_NO_FATAL_FAILURE(enterLevel("the shop's return"));
            ASSERT_NO_FATAL_FAILURE(leaveLevel(L"levels", kStateLevelSelect, "the next level"));
            break;
        case 1: // restarted from the in-game menu, lost without towers, retried, left
            ASSERT_NO_FATAL_FAILURE(openIngameMenu("the menu before the waves"));
            ASSERT_TRUE(player().pressButton(L"restart")) << player().describe();
            ASSERT_NO_FATAL_FAILURE(enterLevel("the menu's restart"));
            ASSERT_NO_FATAL_FAILURE(skipTutorialIfShown());
            ASSERT_NO_FATAL_FAILURE(playOut(kStateLost));
            ASSERT_TRUE(player().pressButton(L"restart")) << "defeat: " << player().describe();
            ASSERT_NO_FATAL_FAILURE(enterLevel("the defeat's retry"));
            ASSERT_NO_FATAL_FAILURE(leaveLevel(L"levels", kStateLevelSelect, "the retry"));
            break;
        default: // won; the result's menu, the level select's shop and back
            ASSERT_NO_FATAL_FAILURE(win());
            ASSERT_TRUE(player().pressButton(L"menu")) << "result: " << player().describe();
            ASSERT_NO_FATAL_FAILURE(expectScreen(kStateLevelSelect, 2.0f, "the result's menu"));
            ASSERT_TRUE(player().pressButton(L"upgrade")) << player().describe();
            ASSERT_NO_FATAL_FAILURE(expectScreen(kStateShop, 2.0f, "the level select's shop"));
            ASSERT_TRUE(player().pressButton(L"back_ac")) << player().describe();
            ASSERT_NO_FATAL_FAILURE(expectScreen(kStateLevelSelect, 2.0f, "the shop's back"));
            break;
        }
    }
};

TEST_F(Soak, PlayedOverAndOver)
{
    auto lines = std::make_unique<FailureLines>();
    FailureLines& log = *lines;
    base::MainLog::Instance()->AddTextOutput(std::move(lines));
    player().setFrameTime(kSoakFrameTime);

    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L"Soak"));
    ASSERT_TRUE(player().pressButton(L"play")) << "episode select: " << player().describe();
    ASSERT_NO_FATAL_FAILURE(expectScreen(kStateLevelSelect, 2.0f, "the episode's play"));

    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::duration<double, std::ratio<60>>(gMinutes);
    int loops = 0;
    double firstMegabytes = 0.0;
    int firstDescriptors = 0;
    do
    {
        SCOPED_TRACE("loop " + std::to_string(loops + 1));
        ASSERT_NO_FATAL_FAILURE(loop());
        ++loops;
        std::printf("loop %d: %.1f MB resident, %.2f MB allocated, %d descriptors\n", loops,
                    residentMegabytes(), double(mallinfo2().uordblks) / (1024.0 * 1024.0),
                    openDescriptors());
        std::fflush(stdout);
        if (loops == 1)
        {
            firstMegabytes = residentMegabytes();
            firstDescriptors = openDescriptors();
        }
    } while (std::chrono::steady_clock::now() < until);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const double endMegabytes = residentMegabytes();
    const int endDescriptors = openDescriptors();
    const double growth = endMegabytes - firstMegabytes;
    std::printf("loops: %d in %.0f s\n", loops, seconds);
    std::printf("resident memory: %.1f MB after the first loop, %.1f MB at the end, "
                "difference %+.1f MB\n",
                firstMegabytes, endMegabytes, growth);
    std::printf("open file descriptors: %d after the first loop, %d at the end\n",
                firstDescriptors, endDescriptors);
    int failures = 0;
    for (const auto& [line, count] : log.mFailures)
    {
        std::printf("failure logged %d times: %s\n", count, narrow(line).c_str());
        failures += count;
    }
    std::printf("log lines: %d, of them reporting a failure: %d\n", log.mLines, failures);

    if (kMemoryLimit)
    {
        EXPECT_LT(std::abs(growth), kMaxGrowthMegabytes) << "resident memory";
    }
    EXPECT_LE(endDescriptors, firstDescriptors) << "open file descriptors";
    EXPECT_EQ(failures, 0) << "log lines reporting a failure";
}

} // namespace

int main(int argc, char** argv)
{
    // The heap kept as the program keeps it, so that memory is measured as
    // the program uses it.
    platform::KeepFreedHeapMemory();
    testing::InitGoogleTest(&argc, argv);
    // The build's generated data root, unless another one is given.
    setenv("ZENTH_DATA_DIR", ZENTH_SOAK_DATA_DIR, 0);
    for (int i = 1; i + 1 < argc; ++i)
    {
        if (std::strcmp(argv[i], "--minutes") == 0)
        {
            gMinutes = std::atof(argv[i + 1]);
        }
    }
    return RUN_ALL_TESTS();
}
