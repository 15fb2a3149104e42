#include "Core/Render/ParticleEmitter.h"

#include "Platform/Particles/Emitter.h"

namespace render
{

ParticleEmitter::ParticleEmitter(std::unique_ptr<particles::Emitter> emitter,
                                 const std::string& textureFolder, bool hasStaticAtlases,
                                 int atlasBase)
    : mEmitter(std::move(emitter)), mTextureFolder(textureFolder),
      mHasStaticAtlases(hasStaticAtlases), mAtlasBase(atlasBase)
{
}

ParticleEmitter::~ParticleEmitter() = default;

std::unique_ptr<ParticleEmitter> ParticleEmitter::Duplicate() const
{
    return std::make_unique<ParticleEmitter>(mEmitter->Duplicate(), mTextureFolder,
                                             mHasStaticAtlases, mAtlasBase);
}

void ParticleEmitter::EnterInterval()
{
    if (mState == kParticleStopped || !mEmitter->InInterval())
    {
        mEmitter->JumpToIntervalStart();
    }
}

void ParticleEmitter::SetState(int state)
{
    if (state == mState)
    {
        return;
    }
    switch (state)
    {
    case kParticleStopped:
        // A finishing effect keeps its particles: it only stops being updated
        // and drawn.
        if (mState != kParticleFinishing)
        {
            mEmitter->Stop();
        }
        break;
    case kParticlePlaying:
        if (mEmitter->IsInterrupt())
        {
            mEmitter->SetInterrupt(false);
        }
        EnterInterval();
        break;
    case kParticleFinishing:
        EnterInterval();
        mEmitter->SetInterrupt(true);
        break;
    default:
        break;
    }
    mState = state;
}

int ParticleEmitter::Update(double seconds)
{
    if (mState != kParticlePlaying && mState != kParticleFinishing)
    {
        return mState;
    }
    const double milliseconds =
        mEmitter->IsInterpolationMode() ? seconds * 1000.0 : mEmitter->GetUpdateStep();
    if (mEmitter->Update(milliseconds))
    {
        return 1;
    }
    if (mState == kParticlePlaying)
    {
        mEmitter->Stop();
    }
    mState = kParticleStopped;
    return 0;
}

void ParticleEmitter::SetPosition(const math::Point3& position, int mode)
{
    mEmitter->SetPositionMode(mode);
    mEmitter->SetPosition({position.x, position.y});
}

math::Point3 ParticleEmitter::GetPosition() const
{
    const particles::Point position = mEmitter->GetPosition();
    return {position.x, position.y, 0.0f};
}

void ParticleEmitter::SetDirection(float degrees)
{
    mEmitter->SetDirection(degrees);
}

void ParticleEmitter::SetLoopMode(int mode)
{
    mEmitter->SetLoopMode(mode == particles::kLoopForever || mode == particles::kLoopOnce
                              ? mode
                              : particles::kLoopAsAuthored);
}

} // namespace render
