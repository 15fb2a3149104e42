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
        ASSERT_EQ(render::ParticleSystem::Instance()->Load("effects", nullptr), PV_OK);
    }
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
    EXPECT_FLOAT_EQ(fast.mElapsed, 0.16f);
    EXPECT_FLOAT_EQ(normal.mElapsed, 0.08f);
}

TEST_F(EffectHandleTest, AnUnknownEffectHasNoEmitterAndCountsAsStopped)
{
    EffectHandle handle("no_such_effect");
    EXPECT_EQ(handle.mEmitter, nullptr);
    EXPECT_TRUE(handle.isStopped());
    handle.update(1.0f);
    EXPECT_EQ(handle.mElapsed, 0.0f);
}

} // namespace
