/*
 * Wraps looping particle emitters as one effect to update and draw. The base class plays a single
 * emitter, while the beam lays a chain of them from a fixed start to a unit and refits the chain
 * in each update as the unit moves. Both get their emitters from startEffect(), which may return
 * null. The beam reads its target through a plain pointer, so forgetUnit() has to be called before
 * that unit is deleted.
 */
#include "Src/ostrel/Combat/OstrelParticle.h"

#include "Core/Base/Random.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Content/ContentMath.h"
#include "Src/ostrel/Map/MapMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

constexpr float kSpreadSeconds = 3.5f;
constexpr float kGrowRate = 10.0f;

} // namespace

OstrelParticle::OstrelParticle(const std::string& effect)
{
    // The beam passes an empty name to get a base without emitters and then fills the list itself.
    if (effect.empty())
        return;
    if (auto emitter = startEffect(effect))
        mEmitters.push_back(std::move(emitter));
}

OstrelParticle::~OstrelParticle() = default;

std::unique_ptr<render::ParticleEmitter> OstrelParticle::startEffect(const std::string& effect)
{
    std::unique_ptr<render::ParticleEmitter> emitter =
        render::ParticleSystem::Instance()->CreateEmitter(effect);
    if (emitter != nullptr)
    {
        emitter->SetLoopMode(1);
        emitter->SetState(render::kParticlePlaying);
    }
    return emitter;
}

void OstrelParticle::draw(render::Graphics* graphics)
{
    for (const auto& emitter : mEmitters)
        graphics->DrawParticles(emitter.get()).Transform(mTransform);
}

void OstrelParticle::update(float dt)
{
    for (const auto& emitter : mEmitters)
        emitter->Update(dt);
}

void OstrelParticle::forgetUnit(const OstrelUnit&) {}

OstrelBeamParticle::OstrelBeamParticle(float startX, float startY, OstrelUnit& target,
                                       const std::string& effect)
    : OstrelParticle(std::string()), mEffect(effect), mStart{startX, startY, 0.0f},
      mEnd(target.mDrawPosition), mTarget(&target)
{
    aim();
    const size_t n = segmentsNeeded();
    for (size_t i = 0; i < n; ++i)
    {
        std::unique_ptr<render::ParticleEmitter> emitter = startEffect(mEffect);
        if (emitter == nullptr)
            break;
        // The copies start out of step, so that the chain does not pulse.
        emitter->Update(0.0);
        emitter->Update(double(math::Random(0) * kSpreadSeconds));
        mEmitters.push_back(std::move(emitter));
    }
}

math::Point3 OstrelBeamParticle::getEnd() const
{
    return mTarget != nullptr ? mTarget->mDrawPosition : mEnd;
}

size_t OstrelBeamParticle::segmentsNeeded() const
{
    // Rounded up so that the chain is never short: with segments of 50 a distance of 120 needs 3.
    // A distance of 0 needs none.
    return size_t(std::ceil(distanceBetween(mStart, getEnd()) / mSegmentLength));
}

void OstrelBeamParticle::aim()
{
    const math::Point3 end = getEnd();
    const float degrees = std::atan2(end.x - mStart.x, end.y - mStart.y) * 180.0f /
                          std::numbers::pi_v<float>;
    mTransform.SetIdentity();
    mTransform.RotateDegrees(toHeadingDegrees(degrees + 90.0f));
}

void OstrelBeamParticle::update(float dt)
{
    // At this rate, growing from 0 to full length takes a tenth of a second.
    mGrow = std::min(1.0f, mGrow + kGrowRate * dt);
    // Saved in each update so that the beam keeps its last end point once the target is forgotten.
    if (mTarget != nullptr)
        mEnd = mTarget->mDrawPosition;
    const size_t n = segmentsNeeded();
    // A chain that is too long loses one segment per update, whereas the missing ones are all
    // added at once below.
    if (mEmitters.size() > n)
    {
        mEmitters.back()->SetState(render::kParticleFinishing);
        mEmitters.pop_back();
    }
    while (mEmitters.size() < n)
    {
        std::unique_ptr<render::ParticleEmitter> emitter = startEffect(mEffect);
        // Without this exit, an effect that cannot be created would keep the loop running for
        // ever.
        if (emitter == nullptr)
            break;
        mEmitters.push_back(std::move(emitter));
    }
    aim();
    for (const auto& emitter : mEmitters)
        emitter->Update(dt);
}

float OstrelBeamParticle::segmentOffset(size_t i) const
{
    const float along = mSegmentLength * float(i);
    if (i + 1 != mEmitters.size())
        return along;
    // The last segment is pulled back to end exactly at the target. With segments of 50 and a
    // length of 120 the third would start at 100; it becomes 100 - (50 - 20) = 70 and covers 70 to
    // 120, overlapping the second.
    const float length = distanceBetween(mStart, getEnd());
    return along - (mSegmentLength - (length - along));
}

void OstrelBeamParticle::draw(render::Graphics* graphics)
{
    const float angle = mTransform.GetAngle();
    for (size_t i = 0; i < mEmitters.size(); ++i)
    {
        // Scaling the offsets makes the segments slide out from the start while the beam grows.
        const float along = mGrow * segmentOffset(i);
        math::Transform2D placed;
        placed.Rotate(angle);
        placed.Translate(mStart.x + along * std::sin(angle), mStart.y + along * std::cos(angle));
        graphics->DrawParticles(mEmitters[i].get()).Transform(placed);
    }
}

void OstrelBeamParticle::forgetUnit(const OstrelUnit& unit)
{
    if (mTarget == &unit)
        mTarget = nullptr;
}

bool OstrelBeamParticle::isPlaying() const
{
    // The empty case is tested separately because all_of is true for an empty list.
    return !mEmitters.empty() &&
           std::all_of(mEmitters.begin(), mEmitters.end(), [](const auto& emitter)
                       { return emitter->GetState() == render::kParticlePlaying; });
}

void OstrelBeamParticle::stop()
{
    // The emitters stay in the list, so update() and draw() still carry them while they finish.
    for (const auto& emitter : mEmitters)
        emitter->SetState(render::kParticleFinishing);
}
