/*
 * Checks handles that run particle effects at their own speed, and the numbers by which other code
 * refers to them. A handle finds its emitter by name in the loaded particle system and starts out
 * stopped, while startLoopingEffect adds a playing one to a list and returns its number. Later
 * calls look that number up again, so a number may outlive its effect without harm.
 */
#include "Src/ostrel/Content/EffectHandle.h"

#include "Core/Render/ParticleSystem.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"

#include <gtest/gtest.h>

namespace
{

// "spark" plays once: a burst of particles living 100 ms.
const char* const kEffects = R"(<effects version="1" textures="fx">
  <atlas image="sparks.png" width="16" height="16">
    <frame name="dot" x="0" y="0" width="16" height="16"/>
  </atlas>
  <emitter name="spark" duration="50">
    <particles frames="dot" burst="4" life="100" speed="10"/>
  </emitter>
</effects>)";

class EffectHandleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mData.Write("fx/effects.ptc", kEffects);
        render::ParticleSystem::Instance()->SetFolder("fx/");
        // The description has to be written and the folder set before the effects are loaded, and
        // loaded before a handle looks for its emitter.
        ASSERT_EQ(render::ParticleSystem::Instance()->Load("effects", nullptr), PV_OK);
    }
    // The particle system is a singleton, so it is destroyed here to keep one test's effects out
    // of the next.
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    test::DataRoot mData;
};

TEST_F(EffectHandleTest, RunsAtItsSpeedUntilTheEffectStops)
{
    // Twice as fast, the 100 ms effect is over after 80 ms of frame time.
    const std::pair<float, bool> steps[] = {{0.04f, false}, {0.04f, true}};
    EffectHandle fast("spark");
    fast.mSpeed = 2.0f;
    EffectHandle normal("spark");
    for (EffectHandle* handle : {&fast, &normal})
    {
        ASSERT_NE(handle->mEmitter, nullptr);
        EXPECT_TRUE(handle->isStopped()); // made stopped
        handle->mEmitter->SetState(render::kParticlePlaying);
    }
    for (const auto& [dt, fastStopped] : steps)
    {
        fast.update(dt);
        normal.update(dt);
        EXPECT_EQ(fast.isStopped(), fastStopped);
        EXPECT_FALSE(normal.isStopped());
    }
    // mElapsed counts the effect's own time, frame time multiplied by speed: 0.08 x 2 = 0.16 s,
    // past the 100 ms life. At normal speed 0.08 s is still short of it.
    EXPECT_FLOAT_EQ(fast.mElapsed, 0.16f);
    EXPECT_FLOAT_EQ(normal.mElapsed, 0.08f);
}

TEST_F(EffectHandleTest, AnUnknownEffectHasNoEmitterAndCountsAsStopped)
{
    EffectHandle handle("no_such_effect");
    EXPECT_EQ(handle.mEmitter, nullptr);
    EXPECT_TRUE(handle.isStopped());
    handle.update(1.0f);
    // Without an emitter, update leaves even the clock alone.
    EXPECT_EQ(handle.mElapsed, 0.0f);
}

TEST_F(EffectHandleTest, ANumberNamesItsEffectOnlyWhileTheListHoldsIt)
{
    EffectList list;
    const int first = startLoopingEffect(list, "spark", 10.0f, 20.0f);
    const int second = startLoopingEffect(list, "spark", 0.0f, 0.0f);
    // An unknown name returns 0 and adds nothing to the list.
    EXPECT_EQ(startLoopingEffect(list, "no_such_effect", 0.0f, 0.0f), 0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NE(first, second);
    EXPECT_EQ(findEffect(list, first), list[0].get());
    EXPECT_EQ(list[0]->mEmitter->GetState(), render::kParticlePlaying);

    setEffectSpeed(list, second, 0.5f);
    EXPECT_FLOAT_EQ(list[1]->mSpeed, 0.5f);
    finishEffect(list, first);
    // Finishing changes the emitter's state but leaves the handle in the list.
    EXPECT_EQ(list[0]->mEmitter->GetState(), render::kParticleFinishing);
    EXPECT_EQ(list[1]->mEmitter->GetState(), render::kParticlePlaying);

    // A level restart clears the list while a portal still holds its number:
    // the number names nothing now, and never a later effect.
    list.clear();
    EXPECT_EQ(findEffect(list, second), nullptr);
    finishEffect(list, second);
    setEffectSpeed(list, second, 2.0f);
    const int third = startLoopingEffect(list, "spark", 0.0f, 0.0f);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    finishEffect(list, second);
    // The new effect now sits at index 0. It keeps playing because the old number is not matched
    // by position and was not given out again.
    EXPECT_EQ(list[0]->mEmitter->GetState(), render::kParticlePlaying);
}
} // namespace
