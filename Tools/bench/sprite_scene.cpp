/*
 * Builds the atlas and the moving sprites from fixed arithmetic, with no outside input, and times
 * a frame callback. A renderer uploads the atlas once, then hands Time a callback that asks the
 * sprites for their positions by frame number. Positions depend on that number alone, so a slow
 * renderer draws the same frames as a fast one, only fewer.
 */
#include "Tools/bench/sprite_scene.h"

#include <sys/resource.h>

#include <cmath>

namespace spritebench
{

namespace
{

using Clock = std::chrono::steady_clock;

long MinorFaults()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double PeakMiB()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

std::vector<uint32_t> MakeAtlas()
{
    std::vector<uint32_t> pixels(kAtlasSize * kAtlasSize);
    for (int y = 0; y < kAtlasSize; ++y)
    {
        for (int x = 0; x < kAtlasSize; ++x)
        {
            const int cell = (y / kCell) * 8 + x / kCell;
            // 15.5 is the middle of pixels 0 to 31. A corner pixel has d = 1.37 and alpha 0, while
            // one next to the centre gets 254.
            const float dx = float(x % kCell) - 15.5f;
            const float dy = float(y % kCell) - 15.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / 16.0f;
            const uint32_t alpha = d >= 1.0f ? 0u : uint32_t(255.0f * (1.0f - d * d));
            const uint32_t r = uint32_t(64 + cell * 3) & 255;
            const uint32_t g = uint32_t(255 - cell * 2) & 255;
            const uint32_t b = uint32_t(cell * 4) & 255;
            pixels[size_t(y * kAtlasSize + x)] = (alpha << 24) | (r << 16) | (g << 8) | b;
        }
    }
    return pixels;
}

Sprites::Sprites(int size, int count) : mSize(size)
{
    uint32_t seed = 12345;
    // Takes the top 24 bits of the seed, which a float holds exactly, so the result is at least 0
    // and below 1. Each sprite draws five numbers in a fixed order; reordering the calls changes
    // the scene.
    auto next = [&seed]
    {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    const float spanX = float(kWidth - mSize);
    const float spanY = float(kHeight - mSize);
    for (int i = 0; i < count; ++i)
    {
        mX0.push_back(next() * spanX);
        mY0.push_back(next() * spanY);
        mVx.push_back(next() * 6.0f - 3.0f);
        mVy.push_back(next() * 6.0f - 3.0f);
        const int cell = int(next() * 64.0f) & 63;
        // Small sprites take the middle of their cell's disc.
        const int inset = mSize < kCell ? (kCell - mSize) / 2 : 0;
        mSourceX.push_back(float((cell % 8) * kCell + inset));
        mSourceY.push_back(float((cell / 8) * kCell + inset));
    }
}

float Sprites::Wrap(float v, int extent) const
{
    const float span = float(extent - mSize);
    v = std::fmod(v, span);
    // fmod keeps the sign of v. With a span of 1334, -10 becomes 1324 and 1340 becomes 6. The
    // extent must be larger than the sprite.
    return v < 0.0f ? v + span : v;
}

Measure Time(double seconds, const std::function<void(int frame)>& frame)
{
    for (int i = 0; i < 3; ++i)
    {
        frame(i);
    }
    // Read after the warm-up, so faults from first-time allocations there stay out of the figure.
    const long faults = MinorFaults();
    const Clock::time_point start = Clock::now();
    int frames = 0;
    double elapsed = 0.0;
    while (elapsed < seconds || frames < 5)
    {
        frame(3 + frames);
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    Measure measure;
    measure.mFps = double(frames) / elapsed;
    measure.mFaultsPerFrame = double(MinorFaults() - faults) / double(frames);
    measure.mPeakMiB = PeakMiB();
    return measure;
}

} // namespace spritebench
