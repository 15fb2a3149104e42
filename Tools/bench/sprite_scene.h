#pragma once

// What the three programs of sprite_bench share: the atlas, the sprites of a
// scene and their motion, and the timing loop. Every program draws the same
// sprites at the same positions in the same frames.

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace spritebench
{

constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kAtlasSize = 256;
constexpr int kCell = 32;

// 8 x 8 cells of soft discs in different colours, 0xAARRGGBB; alpha falls
// off to the rim.
std::vector<uint32_t> MakeAtlas();

// Start positions, velocities and atlas cells of count sprites of size x size
// pixels, the same for every program.
struct Sprites
{
    Sprites(int size, int count);

    // Position of sprite i in frame f, wrapped into the window.
    float X(size_t i, int frame) const { return Wrap(mX0[i] + mVx[i] * float(frame), kWidth); }
    float Y(size_t i, int frame) const { return Wrap(mY0[i] + mVy[i] * float(frame), kHeight); }
    size_t Count() const { return mX0.size(); }
    float Wrap(float v, int extent) const;

    int mSize;
    std::vector<float> mX0, mY0, mVx, mVy, mSourceX, mSourceY;
};

// What one program measured in one run.
struct Measure
{
    double mFps = 0.0;
    // Device draw calls of the last frame (-1: not counted).
    int mDrawCalls = -1;
    // Milliseconds per frame spent recording the frame and playing it onto
    // the device (the present included); the engine only.
    double mRecordMs = 0.0;
    double mExecuteMs = 0.0;
    // Minor page faults per timed frame and the peak resident set (MiB) of
    // the process.
    double mFaultsPerFrame = 0.0;
    double mPeakMiB = 0.0;
};

// Runs frames until `seconds` have passed, after three warm-up frames and at
// least five timed frames; fills frames per second and page faults.
Measure Time(double seconds, const std::function<void(int frame)>& frame);

// The three programs; each runs in a process of its own. False when it could
// not start.
bool RunEngine(const Sprites& sprites, double seconds, Measure* out);
bool RunSdlRenderer(const Sprites& sprites, double seconds, Measure* out);
bool RunOneDrawGl(const Sprites& sprites, double seconds, Measure* out);

} // namespace spritebench
