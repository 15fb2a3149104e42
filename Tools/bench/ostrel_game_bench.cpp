// The whole game on the X display it runs under (Xvfb with llvmpipe), on a
// copy of the generated data root and a per-user folder of its own, in two
// measurements:
//
//   ostrel_game_bench frame <data root> [frames, default 600]
//     The busy level (busy_level.h) played on the OpenGL device and drawn
//     full frame after full frame, unpaced: frames per second, device draw
//     calls and distinct textures per frame, and the CPU milliseconds of the
//     update (input, game, frames), of the recording (the frame's draws
//     into the command stream) and of the execution (the stream played onto
//     the device, and the present). Run it under
//     xvfb-run -s "-screen 0 1366x768x24": the game starts full screen.
//
//   ostrel_game_bench startup <data root> [runs, default 10]
//     Starts the game that many times, each in a new process on a new
//     per-user folder (a first start), and prints, from the process start,
//     the first presented frame, the first presented frame of the main menu
//     with the logo pages clicked away as soon as each shows, the same with
//     the logo pages left to play out, and the first presented frame of
//     level 1, started from the main menu as the level select starts it.
//     Medians in milliseconds.
//
// The game is the real one (Game, its board and controller, the data set);
// the benchmark only starts the level, places the towers and refills the
// units through the controller, and clicks through the board.

#include "Core/App/WinMain.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Framework/GameWindow.h"
#include "Src/ostrel/Board/GameWindow.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Controller/ControllerServices.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Game.h"
#include "Src/ostrel/Hud/HUD.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Tests/Helpers/TempDir.h"
#include "Tools/bench/busy_level.h"
#include "Tools/bench/child_process.h"
#include "Tools/bench/counting_device.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr int kWarmupFrames = 60;
constexpr int kRefillEvery = 100;
constexpr float kGiveUpSeconds = 120.0f;
constexpr int kLeftButton = 1; // the board's number of the left button

enum class Mode
{
    Frame,
    StartSkipping, // a start-up run that clicks the logo pages away
    StartWaiting,  // a start-up run that lets them play out
};

Mode gMode = Mode::Frame;
int gFrames = 600;

double median(std::vector<double> values)
{
    if (values.empty())
    {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double percentile(std::vector<double> values, int percent)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * size_t(percent) / 100)];
}

double msBetween(long long from, long long to)
{
    return double(to - from) / 1e6;
}

class BenchGame : public Game
{
public:
    PvResultEnum Frame(float dt) override
    {
        mClock += dt;
        if (mClock > kGiveUpSeconds && !mDone)
        {
            std::fprintf(stderr, "bench: gave up after %.0f s in screen state %d\n",
                         kGiveUpSeconds, state());
            finish(false);
        }
        if (mDone)
        {
            return PV_OK;
        }
        return gMode == Mode::Frame ? measureFrame(dt) : startUpFrame(dt);
    }

    bool Passed() const { return mPassed; }

protected:
    // The busy frame counts the device's draws and is not paced.
    std::unique_ptr<render::Render> CreateRender() override
    {
        if (gMode != Mode::Frame)
        {
            return Game::CreateRender();
        }
        return std::make_unique<render::RenderDX9>(&bench::CreateCountingGraphicsSystem);
    }

private:
    int state() const
    {
        const OstrelMap* map = getMap();
        return map != nullptr ? map->getScreenState() : kStateNone;
    }

    void finish(bool passed)
    {
        mDone = true;
        mPassed = passed;
        GetWindow()->Terminate();
    }

    // A click of the left button at a point of the design area, as the
    // pointer gives it to the board.
    void click(float x, float y)
    {
        const math::Point3 point{x, y, 0.0f};
        getBoard()->HandleMouseDown(point, kLeftButton);
        getBoard()->HandleMouseUp(point, kLeftButton);
    }

    void clickMiddle() { click(float(GetDesignWidth()) / 2.0f, float(GetDesignHeight()) / 2.0f); }

    // A click on the button of the top window; false when it has none.
    bool clickButton(const wchar_t* name)
    {
        auto* hud = dynamic_cast<HUD*>(&getMap()->getHud());
        const HUDWindow* top = hud != nullptr ? hud->getTopWindow() : nullptr;
        const OstrelButtonFrame* button = top != nullptr ? top->findButton(name) : nullptr;
        if (button == nullptr)
        {
            return false;
        }
        click(button->mRect.x + button->mRect.width / 2.0f,
              button->mRect.y + button->mRect.height / 2.0f);
        return true;
    }

    // Level 1 of the first episode, as the level select starts it, for a
    // new player who skipped the tutorial.
    bool startLevelOne()
    {
        OstrelMap& map = *getMap();
        const ControllerServices& services = map.getServices();
        if (services.mProgress->getCurrentProfileName().empty())
        {
            services.mProgress->createProfile(L"Bench");
        }
        services.mTutorial->cancel();
        map.mEpisodeIndex = 0;
        map.mLevelIndex = 0;
        map.setGameMode(0);
        map.startLevel();
        // The level's first unlocks show over it.
        return map.getScreenState() == kStatePlaying ||
               map.getScreenState() == kStateUnlockMessage;
    }

    // ---- start-up

    PvResultEnum startUpFrame(float dt)
    {
        const int before = state();
        bool startedLevel = false;
        if (before == kStateSplash && gMode == Mode::StartSkipping && mFramesPresented > 0)
        {
            clickMiddle();
        }
        else if (before == kStateMainMenu && mMenuNs != 0)
        {
            if (!startLevelOne())
            {
                std::fprintf(stderr, "bench: level 1 does not start\n");
                finish(false);
                return PV_OK;
            }
            startedLevel = true;
        }
        const PvResultEnum result = Game::Frame(dt);
        const long long now = bench::NowNs();
        ++mFramesPresented;
        if (mFirstNs == 0)
        {
            mFirstNs = now;
        }
        if (before == kStateMainMenu && mMenuNs == 0)
        {
            mMenuNs = now;
        }
        if (startedLevel)
        {
            std::printf("first-frame-ns %lld\nmenu-frame-ns %lld\nlevel-frame-ns %lld\n",
                        mFirstNs, mMenuNs, now);
            std::fflush(stdout);
            finish(true);
        }
        return result;
    }

    // ---- the busy frame

    PvResultEnum measureFrame(float dt)
    {
        if (!mLevelReady)
        {
            return prepareLevel(dt);
        }
        OstrelMap& map = *getMap();
        if (map.getScreenState() != kStatePlaying)
        {
            std::fprintf(stderr, "bench: the level ended while measuring (state %d)\n",
                         map.getScreenState());
            finish(false);
            return PV_OK;
        }
        if (mFrame % kRefillEvery == 0)
        {
            bench::refillBusyUnits(map, *mWaves, mMade);
        }
        if (!mRender->IsReady())
        {
            return PV_OK;
        }
        const long long start = bench::NowNs();
        // The engine's frame as GameApplication::Frame runs it, in its three
        // parts.
        PvResultEnum result = UpdateFrame(dt);
        const long long updated = bench::NowNs();
        if (result == PV_OK)
        {
            result = DrawFrame();
            if (result != PV_OK)
            {
                mRender->AbandonFrame();
            }
        }
        const long long recorded = bench::NowNs();
        if (result == PV_OK)
        {
            result = mRender->Execute();
        }
        const long long end = bench::NowNs();
        if (result != PV_OK)
        {
            std::fprintf(stderr, "bench: a frame failed\n");
            finish(false);
            return result;
        }
        if (++mFrame > kWarmupFrames)
        {
            const bench::DrawCounts& counts = bench::Counts();
            mUpdateMs.push_back(msBetween(start, updated));
            mRecordMs.push_back(msBetween(updated, recorded));
            mExecuteMs.push_back(msBetween(recorded, end));
            mFrameMs.push_back(msBetween(start, end));
            mDraws.push_back(counts.mLastFrameDraws);
            mTextures.push_back(counts.mLastFrameTextures);
            mUntextured.push_back(counts.mLastFrameUntextured);
            for (int kind = 0; kind < bench::kChangeKinds; ++kind)
            {
                mChanges[size_t(kind)] += counts.mLastFrameChanges[kind];
            }
            for (const auto& [name, writes] : counts.mLastFrameConstantWrites)
            {
                mConstantWrites[name] += writes;
            }
            mUnits.push_back(double(mWaves->getUnitList().size()));
            if (mFrame == kWarmupFrames + 1)
            {
                mMeasureStart = start;
            }
            if (int(mFrameMs.size()) == gFrames)
            {
                report(msBetween(mMeasureStart, end));
                finish(true);
            }
        }
        return PV_OK;
    }

    // Frames until the main menu (the logo pages clicked away), then level 1
    // (its unlock message answered) with its towers and lives enough for the
    // whole measurement.
    PvResultEnum prepareLevel(float dt)
    {
        const int current = state();
        if (current == kStateSplash && mFramesPresented > 0)
        {
            clickMiddle();
        }
        else if (current == kStateUnlockMessage)
        {
            clickButton(L"ok");
        }
        else if (current == kStatePlaying && mLevelStarted)
        {
            OstrelMap& map = *getMap();
            if (!bench::placeBusyTowers(map, *map.getServices().mTables))
            {
                std::fprintf(stderr, "bench: level 1 has no spot for the dart towers\n");
                finish(false);
                return PV_OK;
            }
            map.mLives = 1.0e9f; // no defeat while measuring
            mLevelReady = true;
        }
        else if (current == kStateMainMenu && !mLevelStarted)
        {
            OstrelMap& map = *getMap();
            mWaves = dynamic_cast<WaveManager*>(map.getServices().mCombat);
            if (mWaves == nullptr || !startLevelOne())
            {
                std::fprintf(stderr, "bench: level 1 does not start (screen state %d)\n",
                             state());
                finish(false);
                return PV_OK;
            }
            mLevelStarted = true;
        }
        ++mFramesPresented;
        return Game::Frame(dt);
    }

    void report(double wallMs) const
    {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        std::printf("busy frame: %d x %d window (%s), off-screen target %s, %d towers, "
                    "%.0f units in the world on average\n",
                    GetLayout().mClientSize.x, GetLayout().mClientSize.y,
                    renderer != nullptr ? renderer : "unknown renderer",
                    mRenderTarget != nullptr ? "on" : "off", getMap()->getTowerCount(),
                    median(mUnits));
        std::printf("%d frames unpaced in %.0f ms: %.1f frames per second\n", gFrames, wallMs,
                    1000.0 * gFrames / wallMs);
        std::printf("CPU ms per frame, median (99th percentile): whole %.3f (%.3f), update "
                    "%.3f (%.3f), recording %.3f (%.3f), execution and present %.3f (%.3f)\n",
                    median(mFrameMs), percentile(mFrameMs, 99), median(mUpdateMs),
                    percentile(mUpdateMs, 99), median(mRecordMs), percentile(mRecordMs, 99),
                    median(mExecuteMs), percentile(mExecuteMs, 99));
        std::printf("device draw calls per frame: median %.0f, max %.0f; distinct textures "
                    "drawn per frame: median %.0f; draws without a texture: median %.0f\n",
                    median(mDraws), *std::max_element(mDraws.begin(), mDraws.end()),
                    median(mTextures), median(mUntextured));
        std::printf("draws per frame after a change of (a draw may follow several):");
        for (int kind = 0; kind < bench::kChangeKinds; ++kind)
        {
            std::printf("%s %s %.1f", kind == 0 ? "" : ",", bench::changeName(kind),
                        mChanges[size_t(kind)] / double(mFrameMs.size()));
        }
        std::printf("\nshader constant writes per frame:");
        for (const auto& [name, writes] : mConstantWrites)
        {
            std::printf(" %s %.1f", name.c_str(), writes / double(mFrameMs.size()));
        }
        std::printf("\n");
        std::printf("processor: %s; build type: %s\n", bench::processorName(),
                    ZENTH_BENCH_BUILD_TYPE);
    }

    float mClock = 0.0f;
    bool mDone = false;
    bool mPassed = false;
    int mFramesPresented = 0;
    long long mFirstNs = 0;
    long long mMenuNs = 0;

    bool mLevelStarted = false;
    bool mLevelReady = false;
    WaveManager* mWaves = nullptr;
    int mMade = 0;
    int mFrame = 0;
    long long mMeasureStart = 0;
    std::vector<double> mUpdateMs;
    std::vector<double> mRecordMs;
    std::vector<double> mExecuteMs;
    std::vector<double> mFrameMs;
    std::vector<double> mDraws;
    std::vector<double> mTextures;
    std::vector<double> mUntextured;
    std::vector<double> mUnits;
    std::array<double, bench::kChangeKinds> mChanges{};
    std::map<std::string, double> mConstantWrites;
};

// A copy of the data root in a temporary folder, so that no run writes into
// the build's data set; false when it cannot be made.
bool copyDataRoot(const char* dataRoot, const test::TempDir& copy)
{
    std::error_code error;
    std::filesystem::copy(dataRoot, copy.Path(), std::filesystem::copy_options::recursive,
                          error);
    if (error)
    {
        std::fprintf(stderr, "bench: the data root %s cannot be copied\n", dataRoot);
        return false;
    }
    return true;
}

// Runs the game on the data root with a new per-user folder.
int runGame(const char* program, const std::string& dataRoot)
{
    // Outlives the engine's services, which save the profiles when they go
    // at exit.
    static const test::TempDir home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const char* arguments[] = {program, "--data_path", dataRoot.c_str()};
    app::WinMain(3, arguments);
    const auto* game = static_cast<BenchGame*>(app::Application::Peek());
    return game != nullptr && game->Passed() ? 0 : 1;
}

long long readValue(const std::string& output, const char* key)
{
    const size_t at = output.find(key);
    return at == std::string::npos ? 0 : std::atoll(output.c_str() + at + std::strlen(key));
}

// One start-up run of a child process; false when it failed.
bool startOnce(const char* self, const char* dataRoot, const char* mode,
               std::vector<double>& first, std::vector<double>& menu,
               std::vector<double>& level)
{
    std::string output;
    long long spawned = 0;
    if (!bench::RunChild({self, mode, dataRoot}, &output, &spawned) ||
        readValue(output, "level-frame-ns ") == 0)
    {
        std::fprintf(stderr, "bench: the start-up run failed:\n%s\n", output.c_str());
        return false;
    }
    first.push_back(msBetween(spawned, readValue(output, "first-frame-ns ")));
    menu.push_back(msBetween(spawned, readValue(output, "menu-frame-ns ")));
    level.push_back(msBetween(spawned, readValue(output, "level-frame-ns ")));
    return true;
}

int measureStartUp(const char* self, const char* dataRoot, int runs)
{
    // One copy for every run: a run starts on it at once.
    const test::TempDir data;
    if (!copyDataRoot(dataRoot, data))
    {
        return 1;
    }
    const std::string root = data.Folder();
    std::vector<double> first;
    std::vector<double> menu;
    std::vector<double> level;
    std::vector<double> unusedFirst;
    std::vector<double> menuWaiting;
    std::vector<double> unusedLevel;
    for (int i = 0; i < runs; ++i)
    {
        if (!startOnce(self, root.c_str(), "start-skipping", first, menu, level) ||
            !startOnce(self, root.c_str(), "start-waiting", unusedFirst, menuWaiting,
                       unusedLevel))
        {
            return 1;
        }
        std::printf("run %2d: first frame %7.1f ms, main menu %7.1f ms (logo pages played "
                    "out: %7.1f ms), level 1 %7.1f ms\n",
                    i + 1, first.back(), menu.back(), menuWaiting.back(), level.back());
    }
    std::printf("median of %d runs from process start: first presented frame %.1f ms; main "
                "menu %.1f ms with the logo pages clicked away, %.1f ms with them played out; "
                "level 1 %.1f ms (%.1f ms after the main menu)\n",
                runs, median(first), median(menu), median(menuWaiting), median(level),
                median(level) - median(menu));
    std::printf("processor: %s; build type: %s\n", bench::processorName(),
                ZENTH_BENCH_BUILD_TYPE);
    return 0;
}

} // namespace

app::Application* app::CreateApplication()
{
    return new BenchGame;
}

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if (argc < 3 || display == nullptr || *display == '\0')
    {
        std::fprintf(stderr,
                     "usage (on an X display): %s frame|startup <data root> [frames|runs]\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int count = argc > 3 ? std::max(1, std::atoi(argv[3])) : 0;
    if (mode == "startup")
    {
        return measureStartUp("/proc/self/exe", argv[2], count != 0 ? count : 10);
    }
    if (mode == "start-skipping" || mode == "start-waiting")
    {
        gMode = mode == "start-skipping" ? Mode::StartSkipping : Mode::StartWaiting;
        return runGame(argv[0], argv[2]);
    }
    if (mode != "frame")
    {
        std::fprintf(stderr, "unknown measurement %s\n", mode.c_str());
        return 2;
    }
    gFrames = count != 0 ? count : 600;
    static const test::TempDir data;
    return copyDataRoot(argv[2], data) ? runGame(argv[0], data.Folder()) : 1;
}
