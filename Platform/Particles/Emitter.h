#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Particles/ParticleTypes.h"

namespace particles
{

struct EmitterDesc;
struct ParticleTypeDesc;

// One simulated effect. An emitter runs along its own timeline in
// milliseconds: every emission cycle (the emitter's duration) starts with the
// bursts of its particle kinds and emits their steady rates until the cycle
// ends. Playing once, the effect ends when its cycle is over and the last
// particle has died, or when its visible interval ends; looping, the cycles
// repeat until the emitter is interrupted and runs out.
//
// Particles move in closed form from their birth (position, velocity,
// gravity) and are born at exact times on the timeline with random values
// drawn from their birth number, so updating by many short steps or one long
// one gives the same particles, up to float rounding.
class Emitter
{
public:
    explicit Emitter(std::shared_ptr<const EmitterDesc> desc);
    ~Emitter();

    // An independent copy with the same settings, timeline and particles. The
    // copy draws new particles from a seed derived from this emitter's seed
    // and the number of copies made so far, so copies do not move in step.
    std::unique_ptr<Emitter> Duplicate();

    const std::string& GetName() const;

    // While interrupted no new particles are born; an interrupted emitter
    // ends once its last particle has died.
    void SetInterrupt(bool interrupt);
    bool IsInterrupt() const { return mInterrupt; }

    // Removes every particle and rewinds the timeline to its start; the next
    // update plays the effect from the beginning. The interrupt stays as set.
    void Stop();

    // Whether the timeline stands inside the visible interval and the effect
    // has not ended.
    bool InInterval() const;
    // Rewinds, then runs the effect (at its position, without drawing) up to
    // the start of the visible interval.
    void JumpToIntervalStart();

    // Advances the effect. With interpolation on, by exactly milliseconds,
    // emitting along the path from the position of the previous update to the
    // current one; with it off, by whole update steps (the remainder waits
    // for the next call), emitting at the current position. Returns true
    // while the effect goes on, false once it has ended (and from then on,
    // until Stop or JumpToIntervalStart).
    bool Update(double milliseconds);
    // The emitter's own update step in milliseconds.
    double GetUpdateStep() const;
    // Milliseconds since the start of the timeline.
    double GetTime() const { return mTime; }

    // The mode applies to the following SetPosition calls (PositionMode;
    // other values move like kPositionMove).
    void SetPositionMode(int mode) { mPositionMode = mode; }
    int GetPositionMode() const { return mPositionMode; }
    // Positions and directions that are not finite numbers are ignored.
    void SetPosition(const Point& position);
    Point GetPosition() const { return mPosition; }

    // The emitter's direction in degrees, from +x towards +y; every particle
    // kind's own direction is turned by it.
    void SetDirection(float degrees);
    float GetDirection() const { return mDirection; }

    void SetInterpolationMode(bool on) { mInterpolation = on; }
    bool IsInterpolationMode() const { return mInterpolation; }

    // LoopMode values; any other value is taken as kLoopAsAuthored.
    void SetLoopMode(int mode);
    int GetLoopMode() const { return mLoopMode; }
    bool IsLooping() const;

    // Seeds the particles born from now on.
    void SetSeed(uint32_t seed) { mSeed = seed; }
    uint32_t GetSeed() const { return mSeed; }

    int GetParticleCount() const;

    // The living particles as quads, one list per run of particle kinds that
    // share an atlas and blend kind, in drawing order; empty lists are left
    // out. The lists stay valid until the next call on this emitter that
    // changes it or builds them again.
    const std::vector<RenderedList>& BuildRenderedLists();

private:
    struct Particle
    {
        float x = 0.0f; // birth position
        float y = 0.0f;
        float vx = 0.0f; // pixels per millisecond
        float vy = 0.0f;
        float age = 0.0f; // milliseconds
        float life = 1.0f;
        float invLife = 1.0f;
        float rotation = 0.0f; // degrees added to the kind's rotation
        float sizeScale = 1.0f;
        uint32_t frame = 0;
    };

    Emitter(const Emitter& other) = default;
    Emitter& operator=(const Emitter&) = delete;

    void Rewind();
    void Advance(double milliseconds, bool alongPath);
    void AgeParticles(std::vector<Particle>& particles, float milliseconds) const;
    void EmitKind(std::size_t kind, double from, double to, bool alongPath);
    bool Spawn(std::size_t kind, uint64_t serial, double birth, double from, double to,
               bool alongPath);
    bool HasEnded() const;
    void BuildQuads(const ParticleTypeDesc& type, const std::vector<Particle>& particles,
                    ParticleQuad* out) const;

    std::shared_ptr<const EmitterDesc> mDesc;
    std::vector<std::vector<Particle>> mParticles; // per particle kind

    double mTime = 0.0;
    double mStepRemainder = 0.0;
    bool mEnded = false;
    bool mInterrupt = false;
    bool mInterpolation = true;
    int mLoopMode = kLoopAsAuthored;
    int mPositionMode = kPositionMove;
    Point mPosition;
    Point mPathStart; // the position at the previous update
    float mDirection = 0.0f;
    float mPathStartDirection = 0.0f;
    uint32_t mSeed = 0;
    uint32_t mCopies = 0;

    std::vector<ParticleQuad> mQuads;
    std::vector<RenderedList> mLists;
};

} // namespace particles
