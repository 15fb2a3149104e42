/*
 * Checks the effects that decorate a map: the episode number selects the effect's name and whether
 * it loops or returns after a pause. Time is driven by hand through update, which adds to the list
 * of effects it is given, so a start shows as growth of that list. The effects come from a small
 * library written into a temporary data root, which lacks some of the names on purpose.
 */
#include "Src/ostrel/Map/DecorationEffect.h"

#include "Core/Base/Random.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Src/ostrel/Content/EffectHandle.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"

#include <gtest/gtest.h>

namespace
{

// The decorations of episodes 0 and 2; the library has no "bird" (episode 3).
const char* const kEffects = R"(<effects version="1" textures="fx">
  <atlas image="dots.png" width="16" height="16">
    <frame name="dot" x="0" y="0" width="16" height="16"/>
  </atlas>
  <emitter name="btfly" duration="1000"><particles frames="dot" burst="1" life="100"/></emitter>
  <emitter name="tr1" duration="1000"><particles frames="dot" burst="1" life="100"/></emitter>
</effects>)";

class DecorationEffectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The library has to be on disk and its folder set before Load can find it.
        mData.Write("fx/effects.ptc", kEffects);
        render::ParticleSystem::Instance()->SetFolder("fx/");
        ASSERT_EQ(render::ParticleSystem::Instance()->Load("effects", nullptr), PV_OK);
        math::Random(7);
    }
    void TearDown() override
    {
        // The effects hold emitters, so they are released before the singletons, the particle
        // system among them, are destroyed.
        mEffects.clear();
        base::SingletoneBase::DestroyAll();
    }

    // The times at which the decoration started an effect, stepping 0.1 s.
    std::vector<float> Starts(DecorationEffect& decoration, float seconds)
    {
        std::vector<float> starts;
        // The time is worked out from the step number, so the loop's own rounding errors do not
        // add up: 120 seconds are 1200 steps.
        for (int step = 1; float(step) * 0.1f <= seconds; ++step)
        {
            const size_t before = mEffects.size();
            decoration.update(0.1f, mEffects);
            if (mEffects.size() > before)
            {
                starts.push_back(float(step) * 0.1f);
            }
        }
        return starts;
    }

    test::DataRoot mData;
    EffectList mEffects;
};

TEST_F(DecorationEffectTest, TheEpisodeChoosesTheEffect)
{
    const struct
    {
        int mEpisode;
        const wchar_t* mName;
        float mInterval;
    } cases[] = {{0, L"btfly", 0.0f},   {1, L"sh_snow", 0.0f},   {2, L"tr1", 30.0f},
                 {3, L"bird", 30.0f},   {4, L"lava_3", 30.0f},   {5, L"fire_fly_2", 0.0f},
                 {6, L"", 0.0f},        {-1, L"", 0.0f}};
    for (const auto& test : cases)
    {
        const DecorationEffect decoration(10.0f, 20.0f, test.mEpisode);
        EXPECT_EQ(decoration.mName, test.mName) << test.mEpisode;
        EXPECT_EQ(decoration.mRepeatInterval, test.mInterval) << test.mEpisode;
        // An interval of 0 goes with looping, even for the episodes 6 and -1, which have no effect
        // at all.
        EXPECT_EQ(decoration.mLooping, test.mInterval == 0.0f) << test.mEpisode;
        EXPECT_GE(decoration.mFirstDelay, 3.0f);
        EXPECT_LE(decoration.mFirstDelay, 8.0f);
    }
}

// A repeating decoration first plays 3 to 8 seconds in, then every 20 to 30
// seconds; a looping one plays once for good.
TEST_F(DecorationEffectTest, RepeatingEffectsComeBackLoopingOnesStay)
{
    DecorationEffect repeating(10.0f, 20.0f, 2);
    const std::vector<float> starts = Starts(repeating, 120.0f);
    // Four starts are certain within 120 seconds: even the latest first start and three of the
    // longest gaps end at about 8.1 + 3 * 30.2 = 98.7.
    ASSERT_GE(starts.size(), 4u);
    EXPECT_GE(starts[0], 3.0f);
    // An effect can start up to one step of 0.1 seconds after its delay has run out, so the upper
    // limits here and for the gaps leave some room.
    EXPECT_LE(starts[0], 8.1f);
    for (size_t i = 1; i < starts.size(); ++i)
    {
        const float gap = starts[i] - starts[i - 1];
        EXPECT_GE(gap, 19.9f) << i;
        EXPECT_LE(gap, 30.2f) << i;
    }
    EXPECT_EQ(mEffects.size(), starts.size());
    const EffectHandle& effect = *mEffects.front();
    EXPECT_EQ(effect.mEmitter->GetState(), render::kParticlePlaying);
    EXPECT_EQ(effect.mEmitter->GetPosition(), (math::Point3{10.0f, 20.0f, 0.0f}));

    // The list is emptied so that the count at the end covers the looping effect alone.
    mEffects.clear();
    DecorationEffect looping(0.0f, 0.0f, 0);
    EXPECT_EQ(Starts(looping, 120.0f).size(), 1u);
    EXPECT_EQ(mEffects.size(), 1u);
}

TEST_F(DecorationEffectTest, WithoutAnEffectNothingIsAdded)
{
    for (const int episode : {6, 3}) // no name; a name the library lacks
    {
        DecorationEffect decoration(0.0f, 0.0f, episode);
        // Nine seconds exceed the longest first delay of 8, so a single update is enough to make
        // the start due. It counts as started even though no effect was added.
        decoration.update(9.0f, mEffects);
        EXPECT_TRUE(decoration.mStarted);
        EXPECT_TRUE(mEffects.empty());
    }
}

} // namespace
