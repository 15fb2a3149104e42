#pragma once

// A graphics system whose devices pass every call on to the machine's OpenGL
// device and count, per frame (from one Present to the next), the draw calls,
// the distinct textures bound on unit 0 when a draw is made, and the kinds of
// change made between consecutive draws (what kept them apart).

#include "Platform/D3D9/GraphicsDevice.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace bench
{

// What was set on the device between one draw and the one before it; a
// draw after such a change could not join the one before.
enum ChangeKind
{
    kChangeTexture,       // another texture on unit 0
    kChangeTextureAgain,  // a texture drawn before in the frame, bound again
    kChangeShader,        // another vertex or pixel program
    kChangeConstants,     // shader constants written
    kChangeRenderState,   // a render state set to another value
    kChangeStream,        // another vertex buffer, offset or stride
    kChangeIndices,       // another index buffer
    kChangeScissor,       // the scissor rectangle
    kChangeTarget,        // the render target or the viewport
    kChangeKinds
};

const char* changeName(int kind);

struct DrawCounts
{
    // The frame being drawn, since the last present.
    int mDraws = 0;
    std::set<const void*> mTextures; // the textures those draws read (unit 0)
    int mUntexturedDraws = 0;
    int mChanges[kChangeKinds] = {};
    std::map<std::string, int> mConstantWrites; // by constant name

    // The same for the last presented frame.
    int mLastFrameDraws = 0;
    int mLastFrameTextures = 0;
    int mLastFrameUntextured = 0;
    int mLastFrameChanges[kChangeKinds] = {};
    std::map<std::string, int> mLastFrameConstantWrites;
};

// The counts of the device the system made last (one device a renderer).
DrawCounts& Counts();

// The machine's graphics system with counting devices.
std::unique_ptr<platform::GraphicsSystem> CreateCountingGraphicsSystem();

} // namespace bench
