#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/RenderTarget.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/EffectHandle.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Controller/FloatingPopups.h"
#include "Src/ostrel/Controller/WaveHint.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Map/PathCache.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Progress/PlayerProgress.h"

OstrelMap::OstrelMap()
    : mPoints(std::make_unique<OstrelPointList>()), mLinks(std::make_unique<OstrelLinkList>()),
      mBuildSpots(std::make_unique<BuildSpotList>()),
      mDecorations(std::make_unique<DecorationList>(mDecorationEffects)),
      mSpriteEffects(std::make_unique<SpriteList>()), mGraph(*mPoints, *mLinks),
      mPathCache(std::make_unique<PathCache>(mGraph))
{
}

// The members go in reverse order: the scene before the spots its entries
// point at, the decorations before the effect list they start effects into.
OstrelMap::~OstrelMap()
{
    // Nothing of a shown tutorial step stays on the board.
    if (mServices.mTutorial != nullptr)
    {
        mServices.mTutorial->hideStep();
    }
    deleteDrawItems();
}

void OstrelMap::update(float dt)
{
    if (!mResourcesLoaded)
    {
        return;
    }
    if (mScreenState != kStatePlaying)
    {
        return;
    }
    const float scaled = dt * mGameSpeed;
    mGameClock += scaled;
    mDecorations->update(scaled);
    for (const auto& effect : mDecorationEffects)
    {
        effect->update(scaled);
    }
    mSpriteEffects->update(scaled);
}

void OstrelMap::onMouseDown(int, int) {}

void OstrelMap::onClick(int, int) {}

void OstrelMap::onMouseMove(int, int) {}

void OstrelMap::onWheel(int) {}

void OstrelMap::onDeactivate() {}

void OstrelMap::attach(const ControllerServices& services)
{
    mServices = services;
    mWallet = std::make_unique<LevelWallet>(*mServices.mHud, *mServices.mProgress);
    mWallet->mGems = mServices.mProgress->getGems();
}

void OstrelMap::setWalletGems(int gems)
{
    if (mWallet != nullptr)
    {
        mWallet->mGems = gems;
    }
}

void OstrelMap::startFreeEmitter(const char* name, const math::Point3& position)
{
    std::unique_ptr<render::ParticleEmitter> emitter =
        render::ParticleSystem::Instance()->CreateEmitter(name);
    if (emitter == nullptr)
    {
        return; // an effect the library does not know shows nothing
    }
    emitter->SetPosition(position, 0);
    emitter->SetLoopMode(2);
    emitter->SetState(render::kParticlePlaying);
    mFreeEmitters.push_back(std::move(emitter));
}

void OstrelMap::startWorldEffect(const char* name, const math::Point3& position)
{
    auto effect = std::make_unique<EffectHandle>(name);
    if (effect->mEmitter == nullptr)
    {
        return;
    }
    effect->mEmitter->SetPosition(position, 0);
    effect->mEmitter->SetLoopMode(2);
    effect->mEmitter->SetState(render::kParticlePlaying);
    mWorldEffects.push_back(std::move(effect));
}
