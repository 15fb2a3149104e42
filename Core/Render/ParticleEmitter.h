#pragma once

#include "Core/Base/MathTypes.h"
#include "Core/Base/Result.h"
#include "Core/Render/DrawRecords.h"

#include <memory>
#include <string>

namespace particles
{
class Emitter;
struct RenderedList;
} // namespace particles

namespace render
{

class DrawParam;
class Graphics;
class ShaderTextured;

// Play states of a particle effect.
enum ParticleState
{
    kParticleStopped = 0,
    kParticlePlaying = 1,
    // No new particles; the living ones run out, then the effect stops.
    kParticleFinishing = 2,
};

// One playing particle effect: a copy of a prototype loaded by the particle
// system, with its own play state, position, direction and loop mode. It
// advances in Update and draws its living particles into the dynamic caches.
// A new effect is stopped; it owns its library emitter.
class ParticleEmitter : private GraphicsFriend
{
public:
    // atlasBase: the particle system's index of the first atlas of the file
    // the emitter came from.
    ParticleEmitter(std::unique_ptr<particles::Emitter> emitter, const std::string& textureFolder,
                    bool hasStaticAtlases, int atlasBase);
    ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    // A stopped, independent copy with this effect's settings.
    std::unique_ptr<ParticleEmitter> Duplicate() const;

    // ParticleState values. Stopping a playing effect clears its particles;
    // stopping a finishing one only stops drawing and updating it. Playing
    // and finishing restart an effect that was stopped or has left its
    // visible interval. Other values are stored without effect.
    void SetState(int state);
    int GetState() const { return mState; }

    // Advances a playing or finishing effect by seconds (by the emitter's own
    // update step when it does not interpolate). Non-zero while the effect
    // goes on; when it ends the state becomes stopped and 0 is returned. Any
    // other state is returned unchanged, without advancing.
    int Update(double seconds);

    // mode: 0 moves the emitter alone (the particles already emitted stay),
    // 1 moves it with all its living particles.
    void SetPosition(const math::Point3& position, int mode);
    math::Point3 GetPosition() const;
    // Degrees from +x towards +y.
    void SetDirection(float degrees);
    // 1 loops, 2 plays once; any other value plays as the effect file says.
    void SetLoopMode(int mode);

    // Draws the living particles of a playing or finishing effect inside its
    // visible interval with the context's image shader: one draw per
    // rendered list, alpha blended, or additive for intense particles. The
    // positions go through transform (null: none), then the context's world
    // transform. The context's blend mode is kept. Lists whose atlas is
    // missing are skipped. Optional outputs: the number of particles drawn,
    // and the boxes of their corners before and after transform.
    // Normally called through Graphics::DrawParticles.
    PvResultEnum Draw(Graphics* graphics, const DrawParam* transform, int* count,
                      math::AABB* before, math::AABB* after);

    const std::string& GetTextureFolder() const { return mTextureFolder; }
    bool HasStaticAtlases() const { return mHasStaticAtlases; }
    int GetAtlasBase() const { return mAtlasBase; }
    particles::Emitter* GetLibraryEmitter() const { return mEmitter.get(); }

private:
    // The interval step of play and finish: a stopped effect, or one outside
    // its visible interval, starts again from the beginning of the interval.
    void EnterInterval();
    PvResultEnum DrawList(ShaderTextured* shader, const particles::RenderedList& list,
                          const DrawParam* transform, math::AABB* before, math::AABB* after,
                          int* drawn);

    std::unique_ptr<particles::Emitter> mEmitter;
    std::string mTextureFolder;
    bool mHasStaticAtlases = false;
    int mState = kParticleStopped;
    int mAtlasBase = 0;
};

} // namespace render
