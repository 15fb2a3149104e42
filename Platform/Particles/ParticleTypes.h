#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace particles
{

// A position in the emitter's coordinate space (pixels, y down).
struct Point
{
    float x = 0.0f;
    float y = 0.0f;
};

// A rectangle of an atlas image, in pixels.
struct AtlasFrame
{
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A static atlas: the image file name (relative, '/'-separated, as the effect
// file gives it) and its size and frames in pixels.
struct Atlas
{
    std::string image;
    int width = 0;
    int height = 0;
    std::vector<AtlasFrame> frames;
};

// One corner of a rendered particle: position and texture coordinates.
struct ParticleCorner
{
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

// One rendered particle: four corners going round the quad (top-left,
// top-right, bottom-right, bottom-left before rotation), so the triangles
// (0, 1, 2) and (0, 2, 3) cover it, and its colour packed as 0xAARRGGBB.
struct ParticleQuad
{
    ParticleCorner corners[4];
    uint32_t color = 0;
};

// Particles drawn with one atlas and one blend kind, in drawing order. Intense
// particles are meant to be drawn additively.
struct RenderedList
{
    int atlasIndex = 0;
    bool intense = false;
    std::span<const ParticleQuad> quads;
};

// Kinds of entries to list while walking an effect file's folders.
enum FindKind
{
    kFindFolders = 1,
    kFindEmitters = 2,
    kFindAll = kFindFolders | kFindEmitters,
};

// How SetPosition moves an emitter.
enum PositionMode
{
    // The emitter moves; particles already emitted stay where they are and,
    // with interpolation on, the next update emits along the path.
    kPositionMove = 0,
    // The emitter and all its living particles move together.
    kPositionJump = 1,
};

// Loop modes of an emitter.
enum LoopMode
{
    kLoopAsAuthored = 0, // loop when the effect file says so
    kLoopForever = 1,    // repeat the emission cycle until stopped or interrupted
    kLoopOnce = 2,       // one emission cycle, then the effect runs out and ends
};

} // namespace particles
