#include "Platform/Particles/Emitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Particles/EffectDesc.h"
#include "Platform/Particles/Random.h"

namespace particles
{

namespace
{

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// Update steps in a call with interpolation off count as whole when they fall
// short of it by no more than this (milliseconds), so a caller that passes
// the update step itself always gets one step.
constexpr double kStepTolerance = 1e-6;

// Births one particle kind may consider in one update. Only an update after a
// very long stall of an emitter with extreme settings comes near it; the
// births beyond it are dropped rather than stalling the caller further.
constexpr uint64_t kMaxBirthsPerUpdate = 1000000;

// The angle from a to b along the shorter way round, in degrees.
float AngleBetween(float a, float b)
{
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f)
    {
        d -= 360.0f;
    }
    else if (d < -180.0f)
    {
        d += 360.0f;
    }
    return d;
}

// Sine of an angle in degrees, good to about 1e-7: the angle is brought into
// [-180, 180], folded into [-90, 90] and the Taylor polynomial of degree 11
// taken there. Several times quicker than the library's sine and cosine,
// which dominated the building of quads.
float SinDegrees(float degrees)
{
    // Straight-line arithmetic and selects only: particle angles are random,
    // so branches would be mispredicted, and a loop over many particles can
    // overlap the long chains of arithmetic.
    const float turns = degrees * (1.0f / 360.0f);
    const float nearest =
        static_cast<float>(static_cast<int32_t>(turns + std::copysign(0.5f, turns)));
    const float x = degrees - 360.0f * nearest; // -180..180
    const float folded = std::copysign(180.0f, x) - x;
    const float r = (std::fabs(x) > 90.0f ? folded : x) * kDegreesToRadians;
    const float r2 = r * r;
    return r * (1.0f + r2 * (-1.0f / 6.0f +
                             r2 * (1.0f / 120.0f +
                                   r2 * (-1.0f / 5040.0f +
                                         r2 * (1.0f / 362880.0f + r2 * (-1.0f / 39916800.0f))))));
}

} // namespace

Emitter::Emitter(std::shared_ptr<const EmitterDesc> desc)
    : mDesc(std::move(desc)), mParticles(mDesc->types.size()), mInterpolation(mDesc->interpolation),
      mDirection(mDesc->direction), mPathStartDirection(mDesc->direction), mSeed(mDesc->seed)
{
}

Emitter::~Emitter() = default;

std::unique_ptr<Emitter> Emitter::Duplicate()
{
    std::unique_ptr<Emitter> copy(new Emitter(*this));
    ++mCopies;
    copy->mSeed = static_cast<uint32_t>(Mix64((uint64_t{mSeed} << 32) | mCopies));
    copy->mCopies = 0;
    copy->mQuads.clear(); // the copied lists point into this emitter's quads
    copy->mLists.clear();
    return copy;
}

const std::string& Emitter::GetName() const
{
    return mDesc->name;
}

void Emitter::SetInterrupt(bool interrupt)
{
    mInterrupt = interrupt;
}

void Emitter::Stop()
{
    Rewind();
}

void Emitter::Rewind()
{
    for (auto& particles : mParticles)
    {
        particles.clear();
    }
    mTime = 0.0;
    mStepRemainder = 0.0;
    mEnded = false;
    mPathStart = mPosition;
    mPathStartDirection = mDirection;
}

bool Emitter::InInterval() const
{
    if (mEnded || mTime < mDesc->intervalStart)
    {
        return false;
    }
    return IsLooping() || mDesc->intervalEnd <= 0.0f || mTime < mDesc->intervalEnd;
}

void Emitter::JumpToIntervalStart()
{
    Rewind();
    if (mDesc->intervalStart > 0.0f)
    {
        Advance(mDesc->intervalStart, false);
    }
}

bool Emitter::Update(double milliseconds)
{
    if (mEnded)
    {
        return false;
    }
    if (!(milliseconds > 0.0) || !std::isfinite(milliseconds))
    {
        milliseconds = 0.0;
    }
    if (mInterpolation)
    {
        Advance(milliseconds, true);
    }
    else
    {
        const double step = mDesc->updateStep;
        mStepRemainder += milliseconds;
        const double steps = std::floor((mStepRemainder + kStepTolerance) / step);
        mStepRemainder = std::max(0.0, mStepRemainder - steps * step);
        Advance(steps * step, false);
    }
    return !mEnded;
}

double Emitter::GetUpdateStep() const
{
    return mDesc->updateStep;
}

void Emitter::SetPosition(const Point& position)
{
    if (!std::isfinite(position.x) || !std::isfinite(position.y))
    {
        return;
    }
    if (mPositionMode == kPositionJump)
    {
        const float dx = position.x - mPosition.x;
        const float dy = position.y - mPosition.y;
        for (auto& particles : mParticles)
        {
            for (Particle& p : particles)
            {
                p.x += dx;
                p.y += dy;
            }
        }
    }
    mPosition = position;
    // A jump leaves no path; neither does a move before the timeline has run.
    if (mPositionMode == kPositionJump || mTime == 0.0)
    {
        mPathStart = position;
    }
}

void Emitter::SetDirection(float degrees)
{
    if (!std::isfinite(degrees))
    {
        return;
    }
    mDirection = degrees;
    if (mTime == 0.0)
    {
        mPathStartDirection = degrees;
    }
}

void Emitter::SetLoopMode(int mode)
{
    mLoopMode = (mode == kLoopForever || mode == kLoopOnce) ? mode : kLoopAsAuthored;
}

bool Emitter::IsLooping() const
{
    if (mLoopMode == kLoopAsAuthored)
    {
        return mDesc->loop;
    }
    return mLoopMode == kLoopForever;
}

int Emitter::GetParticleCount() const
{
    std::size_t count = 0;
    for (const auto& particles : mParticles)
    {
        count += particles.size();
    }
    return static_cast<int>(count);
}

// Moves the timeline from mTime to mTime + milliseconds: the living particles
// age first (the dead make room), then every kind emits the births of the
// interval [from, to).
void Emitter::Advance(double milliseconds, bool alongPath)
{
    const double from = mTime;
    const double to = from + milliseconds;
    if (milliseconds > 0.0)
    {
        for (auto& particles : mParticles)
        {
            AgeParticles(particles, static_cast<float>(milliseconds));
        }
        if (!mInterrupt)
        {
            for (std::size_t kind = 0; kind < mParticles.size(); ++kind)
            {
                EmitKind(kind, from, to, alongPath);
            }
        }
    }
    mTime = to;
    mPathStart = mPosition;
    mPathStartDirection = mDirection;
    if (HasEnded())
    {
        for (auto& particles : mParticles)
        {
            particles.clear();
        }
        mEnded = true;
    }
}

void Emitter::AgeParticles(std::vector<Particle>& particles, float milliseconds) const
{
    for (Particle& p : particles)
    {
        p.age += milliseconds;
    }
    // Keeps the birth order, which is also the drawing order.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.life; });
}

// Births of one kind in [from, to). Cycle c starts at c * duration with the
// burst; the steady births of a cycle follow every 1000 / rate ms until the
// cycle ends. Every birth has a fixed serial number (its cycle and its place
// in the cycle), which seeds its random values.
void Emitter::EmitKind(std::size_t kind, double from, double to, bool alongPath)
{
    const ParticleTypeDesc& type = mDesc->types[kind];
    const double cycle = mDesc->duration;
    const bool looping = IsLooping();
    const double interval = type.rate > 0.0f ? 1000.0 / type.rate : 0.0;
    const uint64_t steadyPerCycle =
        interval > 0.0 ? static_cast<uint64_t>(std::ceil(cycle / interval)) + 1 : 0;
    const uint64_t perCycle = static_cast<uint64_t>(type.burst) + steadyPerCycle;
    if (perCycle == 0)
    {
        return;
    }

    // Births older than the longest life would be dead by the end of the step.
    const double first = std::max(from, to - (type.life + type.lifeSpread));
    uint64_t c = static_cast<uint64_t>(std::max(0.0, std::floor(first / cycle) - 1.0));
    uint64_t budget = kMaxBirthsPerUpdate;
    for (;; ++c)
    {
        const double start = static_cast<double>(c) * cycle;
        if (start >= to || (!looping && c > 0))
        {
            return;
        }
        const uint64_t base = c * perCycle;
        if (start >= first)
        {
            for (int j = 0; j < type.burst; ++j)
            {
                if (budget-- == 0 ||
                    !Spawn(kind, base + static_cast<uint64_t>(j), start, from, to, alongPath))
                {
                    return;
                }
            }
        }
        if (interval <= 0.0)
        {
            continue;
        }
        uint64_t k =
            start >= first ? 0 : static_cast<uint64_t>(std::ceil((first - start) / interval));
        while (k > 0 && start + static_cast<double>(k - 1) * interval >= first)
        {
            --k;
        }
        for (;; ++k)
        {
            const double birth = start + static_cast<double>(k) * interval;
            if (birth >= start + cycle || birth >= to)
            {
                break;
            }
            if (birth >= first &&
                (budget-- == 0 || !Spawn(kind, base + type.burst + k, birth, from, to, alongPath)))
            {
                return;
            }
        }
    }
}

// Adds one particle unless it would already be dead; false once the kind
// holds as many particles as it may.
bool Emitter::Spawn(std::size_t kind, uint64_t serial, double birth, double from, double to,
                    bool alongPath)
{
    const ParticleTypeDesc& type = mDesc->types[kind];
    std::vector<Particle>& particles = mParticles[kind];
    if (particles.size() >= static_cast<std::size_t>(type.limit))
    {
        return false;
    }
    Pcg32 random(Mix64((uint64_t{mSeed} << 32) ^ serial), kind);
    Particle p;
    p.life = std::max(1.0f, type.life + type.lifeSpread * random.NextSigned());
    const float speed = type.speed + type.speedSpread * random.NextSigned();
    const float angleOffset = type.directionSpread * random.NextSigned();
    p.sizeScale = std::max(0.0f, 1.0f + type.sizeSpread * random.NextSigned());
    p.rotation = type.rotationSpread * random.NextSigned();
    const float framePick = random.NextUnit();
    const float areaA = random.NextUnit();
    const float areaB = random.NextUnit();

    p.age = static_cast<float>(to - birth);
    if (p.age >= p.life)
    {
        return true;
    }
    p.invLife = 1.0f / p.life;
    p.frame = std::min(static_cast<uint32_t>(framePick * static_cast<float>(type.frames.size())),
                       static_cast<uint32_t>(type.frames.size() - 1));

    // Where the emitter stood at the moment of birth.
    Point at = mPosition;
    float direction = mDirection;
    if (alongPath && to > from)
    {
        const float f = static_cast<float>((birth - from) / (to - from));
        at.x = mPathStart.x + (mPosition.x - mPathStart.x) * f;
        at.y = mPathStart.y + (mPosition.y - mPathStart.y) * f;
        direction = mPathStartDirection + AngleBetween(mPathStartDirection, mDirection) * f;
    }
    switch (type.area)
    {
    case AreaKind::Point:
        break;
    case AreaKind::Rect:
        at.x += (areaA - 0.5f) * type.areaWidth;
        at.y += (areaB - 0.5f) * type.areaHeight;
        break;
    case AreaKind::Circle:
    {
        const float radius = type.areaRadius * std::sqrt(areaA);
        const float theta = areaB * 2.0f * std::numbers::pi_v<float>;
        at.x += radius * std::cos(theta);
        at.y += radius * std::sin(theta);
        break;
    }
    }
    p.x = at.x;
    p.y = at.y;
    const float angle = (direction + type.direction + angleOffset) * kDegreesToRadians;
    p.vx = speed * std::cos(angle) / 1000.0f;
    p.vy = speed * std::sin(angle) / 1000.0f;
    particles.push_back(p);
    return particles.size() < static_cast<std::size_t>(type.limit);
}

bool Emitter::HasEnded() const
{
    const bool looping = IsLooping();
    if (!looping && mDesc->intervalEnd > 0.0f && mTime >= mDesc->intervalEnd)
    {
        return true;
    }
    const bool emissionOver = mInterrupt || (!looping && mTime >= mDesc->duration);
    return emissionOver && GetParticleCount() == 0;
}

const std::vector<RenderedList>& Emitter::BuildRenderedLists()
{
    mLists.clear();
    mQuads.resize(static_cast<std::size_t>(GetParticleCount()));
    // Runs of kinds that share atlas and blend kind become one list.
    std::size_t next = 0;
    for (std::size_t kind = 0; kind < mParticles.size(); ++kind)
    {
        const std::vector<Particle>& particles = mParticles[kind];
        if (particles.empty())
        {
            continue;
        }
        const ParticleTypeDesc& type = mDesc->types[kind];
        if (mLists.empty() || mLists.back().atlasIndex != type.atlasIndex ||
            mLists.back().intense != type.intense)
        {
            RenderedList list;
            list.atlasIndex = type.atlasIndex;
            list.intense = type.intense;
            list.quads = std::span<const ParticleQuad>(mQuads.data() + next, 0);
            mLists.push_back(list);
        }
        BuildQuads(type, particles, mQuads.data() + next);
        next += particles.size();
        std::span<const ParticleQuad>& quads = mLists.back().quads;
        quads = std::span<const ParticleQuad>(quads.data(), quads.size() + particles.size());
    }
    return mLists;
}

// Works through the particles in chunks, one quantity at a time: the sine
// and cosine of each particle's angle are long chains of dependent
// arithmetic, and a loop doing only them lets the processor overlap many
// particles.
void Emitter::BuildQuads(const ParticleTypeDesc& type, const std::vector<Particle>& particles,
                         ParticleQuad* out) const
{
    constexpr std::size_t kChunk = 64;
    float lifeFraction[kChunk];
    float sine[kChunk];
    float cosine[kChunk];
    const float gravityX = 0.5f * type.gravityX * 1e-6f;
    const float gravityY = 0.5f * type.gravityY * 1e-6f;
    const std::size_t frameCount = type.frames.size();
    for (std::size_t begin = 0; begin < particles.size(); begin += kChunk)
    {
        const std::size_t n = std::min(kChunk, particles.size() - begin);
        const Particle* p = particles.data() + begin;
        for (std::size_t i = 0; i < n; ++i)
        {
            lifeFraction[i] = std::min(1.0f, p[i].age * p[i].invLife);
        }
        if (type.rotates)
        {
            for (std::size_t i = 0; i < n; ++i)
            {
                sine[i] = type.rotation.Evaluate(lifeFraction[i]) + p[i].rotation;
            }
            for (std::size_t i = 0; i < n; ++i)
            {
                const float angle = sine[i];
                sine[i] = SinDegrees(angle);
                cosine[i] = SinDegrees(angle + 90.0f);
            }
        }
        else
        {
            std::fill_n(sine, n, 0.0f);
            std::fill_n(cosine, n, 1.0f);
        }
        for (std::size_t i = 0; i < n; ++i)
        {
            const float t = lifeFraction[i];
            const float age = p[i].age;
            const float cx = p[i].x + p[i].vx * age + gravityX * age * age;
            const float cy = p[i].y + p[i].vy * age + gravityY * age * age;
            std::size_t frameIndex = p[i].frame;
            if (type.frameMode == FrameMode::Animate)
            {
                frameIndex = std::min(static_cast<std::size_t>(t * static_cast<float>(frameCount)),
                                      frameCount - 1);
            }
            const FrameUv& frame = type.frames[frameIndex];
            const float halfWidth = 0.5f * type.size.Evaluate(t) * p[i].sizeScale;
            const float halfHeight = halfWidth * frame.aspect;

            // The quad's half axes after rotation; corners go round from top-left.
            const float ax = halfWidth * cosine[i];
            const float ay = halfWidth * sine[i];
            const float bx = -halfHeight * sine[i];
            const float by = halfHeight * cosine[i];
            ParticleQuad& q = out[begin + i];
            q.corners[0] = {cx - ax - bx, cy - ay - by, frame.u0, frame.v0};
            q.corners[1] = {cx + ax - bx, cy + ay - by, frame.u1, frame.v0};
            q.corners[2] = {cx + ax + bx, cy + ay + by, frame.u1, frame.v1};
            q.corners[3] = {cx - ax + bx, cy - ay + by, frame.u0, frame.v1};
            q.color = type.color.Evaluate(t);
        }
    }
}

} // namespace particles
