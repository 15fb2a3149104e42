/*
 * Turns the layers of a scene's "fx" group into timed particle effects. DecorationList makes a
 * DecorationEffect for each layer it finds and passes it the frame time along with the shared
 * effect list. A decoration counts its own timer and, when the wait is over, pushes a newly made
 * effect into that list. It keeps no pointer to what it started, so a repeating decoration adds
 * another effect for every round.
 */
#include "Src/ostrel/Map/DecorationEffect.h"

#include "Core/Base/Random.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/ParticleEmitter.h"
#include "Src/ostrel/Content/EffectHandle.h"

namespace
{

struct EpisodeDecoration
{
    const wchar_t* mName;
    float mRepeatInterval; // 0 loops
};

// The episode is used directly as the index, so the order of the rows decides which level gets
// which effect.
constexpr EpisodeDecoration kEpisodeDecorations[] = {
    {L"btfly", 0.0f}, {L"sh_snow", 0.0f},  {L"tr1", 30.0f},
    {L"bird", 30.0f}, {L"lava_3", 30.0f}, {L"fire_fly_2", 0.0f},
};

} // namespace

DecorationEffect::DecorationEffect(float x, float y, int episode) : mX(x), mY(y)
{
    if (episode >= 0 && episode < int(std::size(kEpisodeDecorations)))
    {
        mName = kEpisodeDecorations[episode].mName;
        mRepeatInterval = kEpisodeDecorations[episode].mRepeatInterval;
    }
    // An episode outside the table keeps the interval 0 and counts as looping: its one start finds
    // no name, and update() does nothing afterwards.
    mLooping = mRepeatInterval == 0.0f;
    mFirstDelay = 3.0f + 5.0f * math::Random(0);
}

void DecorationEffect::start(EffectList& effects)
{
    // Set before the early returns, so a start that shows nothing is not tried again in the next
    // frame.
    mStarted = true;
    if (mName.empty())
    {
        return;
    }
    auto effect =
        std::make_unique<EffectHandle>(base::ToNarrowString(mName, base::StringEncoding::Utf8));
    if (effect->mEmitter == nullptr)
    {
        return; // an effect the library does not know shows nothing
    }
    effect->mEmitter->SetPosition({mX, mY, 0.0f}, 0);
    effect->mEmitter->SetLoopMode(mLooping ? 1 : 2);
    effect->mEmitter->SetState(render::kParticlePlaying);
    effects.push_back(std::move(effect));
}

void DecorationEffect::update(float dt, EffectList& effects)
{
    if (!mStarted)
    {
        mTimer += dt;
        if (mTimer > mFirstDelay)
        {
            start(effects);
            mTimer = 0.0f;
            // The first wait is drawn now too, or the effect would start again
            // in the very next frame.
            mNextWait = mLooping ? 0.0f : math::RandomRange(20.0f, mRepeatInterval);
        }
        return;
    }
    if (mLooping)
    {
        return;
    }
    mTimer += dt;
    // For "bird", with an interval of 30, the wait lies between 20 and 30 seconds; the table's
    // interval is the upper bound, not the period.
    if (mTimer > mNextWait)
    {
        start(effects);
        mNextWait = math::RandomRange(20.0f, mRepeatInterval);
        mTimer = 0.0f;
    }
}

DecorationList::DecorationList(EffectList& effects) : mEffects(effects)
{
}

DecorationList::~DecorationList() = default;

void DecorationList::addFromLayers(file::ImageContainer& container, int episode)
{
    std::vector<std::wstring> layers;
    container.ListLayers(L"fx", true, layers, false);
    for (const std::wstring& name : layers)
    {
        if (const base::ImageInfo* layer = container.FindLayer(name))
        {
            mDecorations.push_back(
                std::make_unique<DecorationEffect>(layer->mRect.x, layer->mRect.y, episode));
        }
    }
}

void DecorationList::update(float dt)
{
    for (const auto& decoration : mDecorations)
    {
        decoration->update(dt, mEffects);
    }
}
