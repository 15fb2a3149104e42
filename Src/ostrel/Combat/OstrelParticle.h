#pragma once

#include "Core/Base/MathTypes.h"
#include "Core/Base/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Graphics;
class ParticleEmitter;
}

class OstrelUnit;

// A small group of particle effects drawn through one transform, kept in
// the controller's particle list until an effect of it has stopped.
class OstrelParticle
{
public:
    // A non-empty name adds one looping, playing effect of that name.
    explicit OstrelParticle(const std::string& effect);
    OstrelParticle(const OstrelParticle&) = delete;
    OstrelParticle& operator=(const OstrelParticle&) = delete;

    virtual void draw(render::Graphics* graphics);
    virtual void update(float dt);
    // Virtual: the list deletes beams through this class.
    virtual ~OstrelParticle();
    // The unit leaves play; only beams care.
    virtual void forgetUnit(const OstrelUnit& unit);

    std::vector<std::unique_ptr<render::ParticleEmitter>> mEmitters;
    math::Transform2D mTransform;

protected:
    // A new looping, playing copy of the effect; null when it is unknown.
    static std::unique_ptr<render::ParticleEmitter> startEffect(const std::string& effect);
};

// The teleport tower's beam: copies of one effect laid every 30 map units
// from the muzzle to the unit, following it and growing to full length in a
// tenth of a second.
class OstrelBeamParticle : public OstrelParticle
{
public:
    static constexpr float kSegmentLength = 30.0f;

    OstrelBeamParticle(float startX, float startY, OstrelUnit& target, const std::string& effect);

    void draw(render::Graphics* graphics) override;
    // Grows, follows the unit and gives up one segment per update while it
    // has more than its length needs.
    void update(float dt) override;
    // A unit leaving play leaves the beam ending where it was last seen.
    void forgetUnit(const OstrelUnit& unit) override;

    // Has segments, all of them playing.
    bool isPlaying() const;
    // Every segment finishes its particles.
    void stop();
    // Where the beam ends now: the unit's draw position while it is known.
    math::Point3 getEnd() const;
    // Where segment i of the chain lies along the beam before growing: every
    // 30 units, the last one placed so that the chain ends on the unit.
    float segmentOffset(size_t i) const;

    std::string mEffect;
    float mSegmentLength = kSegmentLength;
    float mGrow = 0.0f;
    math::Point3 mStart;
    math::Point3 mEnd;
    OstrelUnit* mTarget = nullptr;

private:
    void aim();
    size_t segmentsNeeded() const;
};
