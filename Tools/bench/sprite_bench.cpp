// Sprite throughput in a 1366 x 768 window: alpha-blended sprites from one
// 256 x 256 atlas at positions that move every frame, drawn by three programs:
//   engine  render::Graphics (DrawImagePart + Translate per sprite) over the
//           Direct3D 9 back end on the OpenGL device (sprite_engine.cpp);
//   SDL     SDL2's own SDL_Renderer, opengl driver, batching on, one
//           SDL_RenderCopyF per sprite (sprite_sdl.cpp);
//   bound   a plain OpenGL program that writes the engine's 32-byte vertices
//           into one mapped buffer and draws them with one call (sprite_gl.cpp).
// Two scenes: 32 x 32 sprites (fill-rate bound on a software rasteriser) and
// 2 x 2 sprites (submission bound), after an empty frame (clear and present
// alone). No vertical synchronisation.
//
// Each program runs in a process of its own (this binary, started again with
// "run"), so that no program shares a heap or a driver with another. Per case
// the programs take turns for a number of rounds, and the table shows the
// median of each; the ratios are of the medians. With --against, the engine
// program of another build (its sprite_bench binary) takes its turn too, for
// before-and-after comparisons.
//
// Run under Xvfb with llvmpipe, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./sprite_bench [seconds] [rounds]
//       [--against OTHER_SPRITE_BENCH]
//   ./sprite_bench run engine|sdl|gl SIZE COUNT SECONDS   (one run, for profiling)

#include "Platform/Win32/Process.h"
#include "Tools/bench/child_process.h"
#include "Tools/bench/sprite_scene.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using spritebench::Measure;

constexpr const char* kResultTag = "sprite_bench-result";

struct Scene
{
    int mSize;
    int mCount;
};

// The empty frame first: what clearing and presenting cost alone.
constexpr Scene kScenes[] = {{32, 0},    {32, 1000}, {32, 10000}, {32, 50000},
                             {2, 10000}, {2, 50000}, {2, 200000}};

// ---------------------------------------------------------------- one run

int RunOne(const std::string& program, int size, int count, double seconds)
{
    const spritebench::Sprites sprites(size, count);
    Measure measure;
    bool started = false;
    if (program == "engine")
    {
        // As the application's start does.
        platform::KeepFreedHeapMemory();
        started = spritebench::RunEngine(sprites, seconds, &measure);
    }
    else if (program == "sdl")
    {
        started = spritebench::RunSdlRenderer(sprites, seconds, &measure);
    }
    else if (program == "gl")
    {
        started = spritebench::RunOneDrawGl(sprites, seconds, &measure);
    }
    if (!started)
    {
        std::fprintf(stderr, "sprite_bench: the %s program did not start\n", program.c_str());
        return 1;
    }
    std::printf("%s %.4f %d %.4f %.4f %.2f %.2f\n", kResultTag, measure.mFps, measure.mDrawCalls,
                measure.mRecordMs, measure.mExecuteMs, measure.mFaultsPerFrame, measure.mPeakMiB);
    return 0;
}

// ---------------------------------------------------------------- the table

// Starts binary with "run program size count seconds" and reads its result
// line; false when it failed.
bool Spawn(const std::string& binary, const char* program, const Scene& scene, double seconds,
           Measure* out)
{
    std::string output;
    const bool finished = bench::RunChild({binary, "run", program, std::to_string(scene.mSize),
                                           std::to_string(scene.mCount), std::to_string(seconds)},
                                          &output);
    const size_t line = output.find(kResultTag);
    if (!finished || line == std::string::npos ||
        std::sscanf(output.c_str() + line + std::strlen(kResultTag), "%lf %d %lf %lf %lf %lf",
                    &out->mFps, &out->mDrawCalls, &out->mRecordMs, &out->mExecuteMs,
                    &out->mFaultsPerFrame, &out->mPeakMiB) != 6)
    {
        std::fprintf(stderr, "sprite_bench: the %s run failed:\n%s\n", program, output.c_str());
        return false;
    }
    return true;
}

// The run of median frames per second; every figure of the table comes from
// it, so that they belong together.
Measure Median(std::vector<Measure> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const Measure& a, const Measure& b) { return a.mFps < b.mFps; });
    return runs[runs.size() / 2];
}

double Ratio(double a, double b)
{
    return b > 0.0 ? a / b : 0.0;
}

std::string OwnPath()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

struct Row
{
    Measure mEngine, mSdl, mBound, mAgainst;
};

void PrintTable(const std::vector<Row>& rows, bool against)
{
    std::printf("\n%-7s %7s | %10s %6s %9s %8s %7s %7s | %8s | %8s | %7s %8s", "sprite", "N",
                "engine fps", "draws", "record ms", "exec ms", "faults", "MiB", "SDL fps", "GL fps",
                "vs SDL", "vs bound");
    if (against)
    {
        std::printf(" | %9s %8s", "other fps", "vs other");
    }
    std::printf("\n");
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const Row& row = rows[i];
        const Measure& e = row.mEngine;
        std::printf("%2dx%-4d %7d | %10.2f %6d %9.2f %8.2f %7.0f %7.0f | %8.2f | %8.2f | %6.2fx "
                    "%7.2fx",
                    kScenes[i].mSize, kScenes[i].mSize, kScenes[i].mCount, e.mFps, e.mDrawCalls,
                    e.mRecordMs, e.mExecuteMs, e.mFaultsPerFrame, e.mPeakMiB, row.mSdl.mFps,
                    row.mBound.mFps, Ratio(e.mFps, row.mSdl.mFps), Ratio(e.mFps, row.mBound.mFps));
        if (against)
        {
            std::printf(" | %9.2f %7.2fx", row.mAgainst.mFps, Ratio(e.mFps, row.mAgainst.mFps));
        }
        std::printf("\n");
    }
    std::printf("\nfps: median of the rounds, each program in a process of its own; draws: "
                "device draw calls per frame;\nrecord/exec ms: per frame, recording the frame and "
                "playing it (with the present);\nfaults: minor page faults per frame; MiB: peak "
                "resident set of the engine's process.\n");
}

int RunTable(double seconds, int rounds, const std::string& against)
{
    const std::string self = OwnPath();
    if (self.empty())
    {
        std::fprintf(stderr, "sprite_bench: cannot find its own binary\n");
        return 1;
    }
    std::printf("sprite_bench: %d round(s) of %.1f s per program and case; the one-draw bound "
                "writes the engine's 32-byte vertices.\n",
                rounds, seconds);
    std::vector<Row> rows;
    for (const Scene& scene : kScenes)
    {
        std::vector<Measure> engine, sdl, bound, other;
        for (int round = 0; round < rounds; ++round)
        {
            Measure measure;
            if (!Spawn(self, "engine", scene, seconds, &measure))
            {
                return 1;
            }
            engine.push_back(measure);
            if (!Spawn(self, "sdl", scene, seconds, &measure))
            {
                return 1;
            }
            sdl.push_back(measure);
            if (!Spawn(self, "gl", scene, seconds, &measure))
            {
                return 1;
            }
            bound.push_back(measure);
            if (!against.empty())
            {
                if (!Spawn(against, "engine", scene, seconds, &measure))
                {
                    return 1;
                }
                other.push_back(measure);
            }
        }
        Row row{Median(engine), Median(sdl), Median(bound), Measure()};
        if (!other.empty())
        {
            row.mAgainst = Median(other);
        }
        std::fprintf(stderr, "%dx%d %d: engine %.2f, SDL %.2f, bound %.2f fps\n", scene.mSize,
                     scene.mSize, scene.mCount, row.mEngine.mFps, row.mSdl.mFps, row.mBound.mFps);
        rows.push_back(row);
    }
    PrintTable(rows, !against.empty());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "run") == 0)
    {
        return RunOne(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atof(argv[5]));
    }
    std::vector<std::string> positional;
    std::string against;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc)
        {
            against = argv[++i];
        }
        else
        {
            positional.push_back(argv[i]);
        }
    }
    const double seconds = positional.size() > 0 ? std::atof(positional[0].c_str()) : 2.0;
    const int rounds = positional.size() > 1 ? std::max(1, std::atoi(positional[1].c_str())) : 3;
    return RunTable(seconds, rounds, against);
}
