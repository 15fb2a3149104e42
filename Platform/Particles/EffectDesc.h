#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Particles/ParticleTypes.h"

// The parsed, validated contents of an effect file. Emitters keep a shared
// pointer to their description, so they outlive the file they came from.
namespace particles
{

// Curves are sampled into tables of this many steps once they are read, so a
// particle's values cost a table look-up instead of a walk over the keys.
constexpr int kCurveSteps = 256;

// Where life fraction t falls in a curve table: 0..kCurveSteps.
inline float TablePosition(float t)
{
    return std::clamp(t, 0.0f, 1.0f) * static_cast<float>(kCurveSteps);
}

// A value over a particle's life: keys at life fractions 0..1 in increasing
// order, linear between keys, held flat before the first and after the last.
struct Curve
{
    struct Key
    {
        float t = 0.0f;
        float value = 0.0f;
    };
    std::vector<Key> keys;
    std::vector<float> table; // kCurveSteps + 1 samples, filled by Bake

    float EvaluateKeys(float t) const;
    void Bake();
    // From the table, linear between samples; t is clamped to 0..1.
    float Evaluate(float t) const
    {
        const float x = TablePosition(t);
        const int i = std::min(static_cast<int>(x), kCurveSteps - 1);
        const float f = x - static_cast<float>(i);
        return table[i] + (table[i + 1] - table[i]) * f;
    }
};

// Colour over life, channels 0..1, packed to 0xAARRGGBB.
struct ColorCurve
{
    struct Key
    {
        float t = 0.0f;
        float r = 1.0f;
        float g = 1.0f;
        float b = 1.0f;
        float a = 1.0f;
    };
    std::vector<Key> keys;
    std::vector<uint32_t> table; // kCurveSteps + 1 packed samples, filled by Bake

    uint32_t EvaluateKeys(float t) const;
    void Bake();
    // The nearest sample of the table; t is clamped to 0..1.
    uint32_t Evaluate(float t) const
    {
        return table[static_cast<std::size_t>(TablePosition(t) + 0.5f)];
    }
};

// One atlas frame in texture coordinates, with its height over its width.
struct FrameUv
{
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    float aspect = 1.0f;
};

enum class AreaKind
{
    Point,
    Rect,
    Circle
};

enum class FrameMode
{
    Random,  // each particle keeps one frame picked at birth
    Animate, // the frames play in order, evenly over the particle's life
};

// One kind of particle inside an emitter. Times are milliseconds, distances
// pixels, angles degrees measured from +x towards +y.
struct ParticleTypeDesc
{
    float rate = 0.0f; // particles per second during the emission cycle
    int burst = 0;     // particles at the start of every cycle
    int limit = 20000; // live particles at most; births beyond it are dropped

    float life = 1000.0f;
    float lifeSpread = 0.0f;
    float speed = 0.0f; // pixels per second
    float speedSpread = 0.0f;
    float direction = 0.0f;
    float directionSpread = 0.0f;
    float gravityX = 0.0f; // pixels per second squared
    float gravityY = 0.0f;
    float sizeSpread = 0.0f; // fraction of the size, +-
    float rotationSpread = 0.0f;

    AreaKind area = AreaKind::Point;
    float areaWidth = 0.0f;
    float areaHeight = 0.0f;
    float areaRadius = 0.0f;

    Curve size;           // quad width in pixels; the height follows the frame's aspect
    Curve rotation;       // degrees
    bool rotates = false; // false when every angle is 0, so drawing skips the turn
    ColorCurve color;

    int atlasIndex = 0;
    std::vector<FrameUv> frames;
    FrameMode frameMode = FrameMode::Random;
    bool intense = false;
};

struct EmitterDesc
{
    std::string name;
    float duration = 1000.0f; // one emission cycle
    bool loop = false;
    float intervalStart = 0.0f;
    float intervalEnd = 0.0f; // 0: the visible interval lasts until the effect ends
    uint32_t seed = 0;
    float updateStep = 1000.0f / 60.0f;
    bool interpolation = true;
    float direction = 0.0f;
    std::vector<ParticleTypeDesc> types;
};

// A folder of the tree: sub-folders and emitters in file order.
struct FolderDesc
{
    struct Entry
    {
        std::unique_ptr<FolderDesc> folder;         // set for a folder
        std::shared_ptr<const EmitterDesc> emitter; // set for an emitter
        const std::string& Name() const { return folder ? folder->name : emitter->name; }
    };
    std::string name;
    FolderDesc* parent = nullptr;
    std::vector<Entry> entries;
};

struct EffectDesc
{
    std::string textureFolder;
    std::vector<Atlas> atlases;
    FolderDesc root;
};

} // namespace particles
