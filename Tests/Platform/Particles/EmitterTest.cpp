/*
 * Plays particle emitters written as effect text and checks their clock, particle counts and drawn
 * quads. A test loads an emitter through LoadRootEmitter, which drops the effect file on return,
 * sets position, direction, seed or mode, then calls Update with milliseconds and reads
 * BuildRenderedLists. Quads flattens those lists so that SameQuads can compare two runs byte for
 * byte and ExpectNear within a tolerance. Equal seeds give equal particles, so several tests use a
 * second emitter as their reference.
 */
#include "Platform/Particles/Emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Tests/Platform/Particles/EffectText.h"

namespace
{

using particles::Emitter;
using particles::ParticleQuad;

// Every quad of every list, in drawing order.
std::vector<ParticleQuad> Quads(Emitter& emitter)
{
    std::vector<ParticleQuad> quads;
    for (const particles::RenderedList& list : emitter.BuildRenderedLists())
    {
        quads.insert(quads.end(), list.quads.begin(), list.quads.end());
    }
    return quads;
}

// Exact comparison, for runs that do the same arithmetic in the same steps. It is stricter than
// comparing floats: 0.0 and -0.0 count as different.
bool SameQuads(const std::vector<ParticleQuad>& a, const std::vector<ParticleQuad>& b)
{
    // Sizes are compared first, so memcmp never reads past the shorter vector. The empty case is
    // kept from memcmp because data() may then be null, which memcmp does not accept even for zero
    // bytes.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ParticleQuad)) == 0);
}

void ExpectNear(const std::vector<ParticleQuad>& a, const std::vector<ParticleQuad>& b,
                float tolerance)
{
    // A fatal assertion leaves only this helper, not the calling test. That is enough to keep the
    // loop below from indexing past the end of b.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(a[i].corners[c].x, b[i].corners[c].x, tolerance) << i;
            EXPECT_NEAR(a[i].corners[c].y, b[i].corners[c].y, tolerance) << i;
            EXPECT_EQ(a[i].corners[c].u, b[i].corners[c].u) << i;
            EXPECT_EQ(a[i].corners[c].v, b[i].corners[c].v) << i;
        }
        EXPECT_EQ(a[i].color, b[i].color) << i;
    }
}

// Two kinds with every random spread in use, one of them intense.
const char* const kBusy = R"(
  <emitter name="busy" duration="400" loop="1">
    <particles frames="dot tall wide" rate="50" burst="5" life="300" life_spread="100"
               speed="80" speed_spread="20" direction="-90" direction_spread="180"
               gravity_y="60" size_spread="0.3" rotation_spread="45" area="circle"
               area_radius="12">
      <size><key t="0" value="4"/><key t="1" value="12"/></size>
      <color><key t="0" value="#ffffffff"/><key t="1" value="#ff800000"/></color>
    </particles>
    <particles frames="wide" rate="33" life="250" speed="40" direction_spread="30"
               area="rect" area_width="20" area_height="6" intense="1" rotation="30"/>
  </emitter>
)";

TEST(EmitterTest, RenderedQuadMatchesAHandComputedParticle)
{
    // Born at (100, 50) moving right at 100 px/s and falling at 100 px/s^2;
    // halfway through its life it is 20 px wide (40 tall, the frame's aspect),
    // turned by 90 degrees and halfway between its colours.
    auto emitter = test::LoadRootEmitter(R"(
      <emitter name="one">
        <particles frames="tall" burst="1" life="1000" speed="100" gravity_y="100">
          <size><key t="0" value="10"/><key t="1" value="30"/></size>
          <rotation><key t="0" value="0"/><key t="1" value="180"/></rotation>
          <color><key t="0" value="#204060ff"/><key t="1" value="#6080a07f"/></color>
        </particles>
      </emitter>)",
                                         "one");
    ASSERT_TRUE(emitter);
    emitter->SetPositionMode(particles::kPositionJump);
    emitter->SetPosition({100.0f, 50.0f});
    ASSERT_TRUE(emitter->Update(500.0));

    const auto& lists = emitter->BuildRenderedLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].atlasIndex, 0);
    EXPECT_FALSE(lists[0].intense);
    ASSERT_EQ(lists[0].quads.size(), 1u);
    const ParticleQuad& quad = lists[0].quads[0];
    // Centre (150, 62.5); half extents 10 and 20 turned a quarter round.
    const float expected[4][4] = {
        {170.0f, 52.5f, 0.25f, 0.0f},
        {170.0f, 72.5f, 0.5f, 0.0f},
        {130.0f, 72.5f, 0.5f, 1.0f},
        {130.0f, 52.5f, 0.25f, 1.0f},
    };
    // The first corner lies at (-10, -20) from the centre. A quarter turn maps (x, y) to (-y, x),
    // giving (20, -10) and so (170, 52.5). The frame covers pixels 16 to 32 of 64, hence u from
    // 0.25 to 0.5, and the full atlas height, hence v from 0 to 1.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(quad.corners[i].x, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(quad.corners[i].y, expected[i][1], 1e-3f) << i;
        EXPECT_FLOAT_EQ(quad.corners[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(quad.corners[i].v, expected[i][3]) << i;
    }
    // The effect text writes colours as red, green, blue, alpha, while the quad packs alpha into
    // the top byte. Halfway, in hex, 20 and 60 give 40, 40 and 80 give 60, 60 and a0 give 80, and
    // ff and 7f give bf.
    EXPECT_EQ(quad.color, 0xbf406080u);
}

// Angles outside one turn must draw like their remainder: 725 as 5 degrees, -1000 as 80 and 3599
// as -1.
TEST(EmitterTest, QuadsTurnByAnyAngle)
{
    // A 20 px square at the origin: its first corner is (-10, -10) turned.
    const float angles[] = {0.0f,    30.0f,  -45.0f, 90.0f,    135.0f, 180.0f,
                            -179.0f, 270.0f, 725.0f, -1000.0f, 3599.0f};
    for (float angle : angles)
    {
        auto emitter = test::LoadRootEmitter(
            "<emitter name=\"r\"><particles frames=\"dot\" burst=\"1\" size=\"20\" rotation=\"" +
                std::to_string(angle) + "\"/></emitter>",
            "r");
        ASSERT_TRUE(emitter);
        emitter->Update(1.0);
        const auto quads = Quads(*emitter);
        ASSERT_EQ(quads.size(), 1u);
        const double radians = angle * 3.14159265358979323846 / 180.0;
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        // Turning (x, y) gives (x * c - y * s, x * s + y * c). At 90 degrees, for example, corner
        // 0 lands on (10, -10).
        EXPECT_NEAR(quads[0].corners[0].x, -10.0 * c + 10.0 * s, 1e-4) << angle;
        EXPECT_NEAR(quads[0].corners[0].y, -10.0 * s - 10.0 * c, 1e-4) << angle;
        EXPECT_NEAR(quads[0].corners[2].x, 10.0 * c - 10.0 * s, 1e-4) << angle;
    }
}

TEST(EmitterTest, BurstEmitterEmitsItsCountAndEnds)
{
    auto emitter = test::LoadRootEmitter(
        R"(<emitter name="b" duration="100"><particles frames="dot" burst="25" life="500"/>
           </emitter>)",
        "b");
    ASSERT_TRUE(emitter);
    ASSERT_TRUE(emitter->Update(16.0));
    EXPECT_EQ(emitter->GetParticleCount(), 25);
    // Starts at 1 for the update above. 31 updates reach 496 ms with the burst alive; the next
    // reaches 512 and returns false, so it is not counted.
    int updates = 1;
    while (emitter->Update(16.0))
    {
        EXPECT_EQ(emitter->GetParticleCount(), 25); // no further births
        ASSERT_LT(++updates, 100);
    }
    // The burst dies at 500 ms: the update that passes it ends the effect.
    EXPECT_EQ(updates, 31);
    EXPECT_EQ(emitter->GetParticleCount(), 0);
    EXPECT_FALSE(emitter->InInterval());
    EXPECT_TRUE(emitter->BuildRenderedLists().empty());
    EXPECT_FALSE(emitter->Update(16.0)); // stays ended
}

// Each burst lives for 150 ms of a 200 ms cycle, so the emitter is empty at 160, 176 and 192 ms,
// yet Update must still return true.
TEST(EmitterTest, LoopingEmitterNeverEnds)
{
    const char* const body =
        R"(<emitter name="l" duration="200" loop="1"><particles frames="dot" burst="3" life="150"/>
           </emitter>)";
    auto emitter = test::LoadRootEmitter(body, "l");
    ASSERT_TRUE(emitter);
    int emptyUpdates = 0;
    for (int i = 0; i < 5000; ++i) // 80 seconds
    {
        ASSERT_TRUE(emitter->Update(16.0)) << i;
        emptyUpdates += emitter->GetParticleCount() == 0;
    }
    // Between bursts it is empty at times, yet goes on.
    EXPECT_GT(emptyUpdates, 0);

    // Played once, the same emitter ends after its first burst.
    auto once = test::LoadRootEmitter(body, "l");
    once->SetLoopMode(particles::kLoopOnce);
    int updates = 0;
    while (once->Update(16.0))
    {
        ASSERT_LT(++updates, 100);
    }
    // The burst is gone by 160 ms, so the duration keeps the effect going until then. Steps of 16
    // ms cannot hit 200; the thirteenth lands on 208, and the clock is not cut back.
    EXPECT_EQ(once->GetTime(), 208.0); // the cycle is over at 200 ms
}

// Modes outside the known ones, here 5 and -1, fall back to the authored setting and are read back
// as 0.
TEST(EmitterTest, LoopModeOverridesTheFile)
{
    struct Case
    {
        bool mAuthored;
        int mMode;
        int mStored;
        bool mLooping;
    };
    const Case cases[] = {
        {false, particles::kLoopAsAuthored, 0, false},
        {true, particles::kLoopAsAuthored, 0, true},
        {false, particles::kLoopForever, 1, true},
        {true, particles::kLoopOnce, 2, false},
        {true, 5, 0, true},
        {false, -1, 0, false},
    };
    for (const Case& c : cases)
    {
        auto emitter = test::LoadRootEmitter(std::string("<emitter name=\"e\" loop=\"") +
                                                 (c.mAuthored ? "1" : "0") +
                                                 "\"><particles frames=\"dot\"/></emitter>",
                                             "e");
        ASSERT_TRUE(emitter);
        emitter->SetLoopMode(c.mMode);
        EXPECT_EQ(emitter->GetLoopMode(), c.mStored) << c.mMode;
        EXPECT_EQ(emitter->IsLooping(), c.mLooping) << c.mMode;
    }
}

TEST(EmitterTest, ShortStepsAndOneLongStepAgree)
{
    auto shortSteps = test::LoadRootEmitter(kBusy, "busy");
    auto longStep = test::LoadRootEmitter(kBusy, "busy");
    ASSERT_TRUE(shortSteps && longStep);
    // Both run 100 ms in place, then move 100 px right and turn 40 degrees
    // over 160 ms: in ten steps of 16 ms, or in one step.
    shortSteps->Update(100.0);
    longStep->Update(100.0);
    for (int i = 1; i <= 10; ++i)
    {
        // The target is set before the update that travels to it. Steps of 10 px and 4 degrees per
        // 16 ms follow the same line as 100 px and 40 degrees over 160 ms, so births fall in the
        // same places either way.
        shortSteps->SetPosition({10.0f * static_cast<float>(i), 0.0f});
        shortSteps->SetDirection(4.0f * static_cast<float>(i));
        ASSERT_TRUE(shortSteps->Update(16.0));
    }
    longStep->SetPosition({100.0f, 0.0f});
    longStep->SetDirection(40.0f);
    ASSERT_TRUE(longStep->Update(160.0));

    const auto a = Quads(*shortSteps);
    EXPECT_GT(a.size(), 20u);
    ExpectNear(a, Quads(*longStep), 1e-3f);
}

TEST(EmitterTest, SameSeedGivesTheSameParticlesAndCopiesGoTheirOwnWay)
{
    auto run = [](Emitter& emitter)
    {
        for (int i = 0; i < 20; ++i)
        {
            emitter.Update(16.0);
        }
        return Quads(emitter);
    };
    auto first = test::LoadRootEmitter(kBusy, "busy");
    auto second = test::LoadRootEmitter(kBusy, "busy");
    ASSERT_TRUE(first && second);
    const auto reference = run(*first);
    EXPECT_TRUE(SameQuads(reference, run(*second)));

    auto reseeded = test::LoadRootEmitter(kBusy, "busy");
    reseeded->SetSeed(reseeded->GetSeed() + 1);
    EXPECT_FALSE(SameQuads(reference, run(*reseeded)));

    // A copy starts with the original's particles, then lives on its own.
    auto copy = first->Duplicate();
    EXPECT_TRUE(SameQuads(Quads(*copy), reference));
    const auto copied = run(*copy);
    EXPECT_TRUE(SameQuads(Quads(*first), reference)); // untouched by the copy's updates
    EXPECT_FALSE(SameQuads(copied, run(*first)));     // new births differ
    // Copies are themselves repeatable: the n-th copy of equal originals is equal.
    auto otherCopy = second->Duplicate();
    // The second emitter has had the same updates as the first had when it was copied, and this is
    // its first copy too, so both copies must draw the same new random numbers.
    EXPECT_TRUE(SameQuads(copied, run(*otherCopy)));
}

TEST(EmitterTest, InterruptStopsBirthsAndEndsOnceEmpty)
{
    auto emitter = test::LoadRootEmitter(kBusy, "busy");
    ASSERT_TRUE(emitter);
    emitter->Update(200.0);
    const int living = emitter->GetParticleCount();
    ASSERT_GT(living, 0);
    emitter->SetInterrupt(true);
    EXPECT_TRUE(emitter->IsInterrupt());
    ASSERT_TRUE(emitter->Update(16.0));
    EXPECT_LE(emitter->GetParticleCount(), living);
    int updates = 0;
    while (emitter->Update(16.0))
    {
        ASSERT_LT(++updates, 100);
    }
    EXPECT_EQ(emitter->GetParticleCount(), 0);
    // Not even clearing the interrupt revives an ended effect; a stop does.
    emitter->SetInterrupt(false);
    EXPECT_FALSE(emitter->Update(16.0));
    emitter->Stop();
    EXPECT_EQ(emitter->GetTime(), 0.0);
    // The interrupt was already cleared above, so this shows that Stop undoes the end, not that it
    // clears an interrupt.
    EXPECT_TRUE(emitter->Update(16.0));
    EXPECT_GT(emitter->GetParticleCount(), 0);
}

// Stop has to reset clock, particles and random sequence together. If the random numbers went on
// from where 250 ms had left them, the replay would differ from the fresh emitter.
TEST(EmitterTest, StopRemovesParticlesAndPlaysFromTheStart)
{
    auto emitter = test::LoadRootEmitter(kBusy, "busy");
    auto fresh = test::LoadRootEmitter(kBusy, "busy");
    ASSERT_TRUE(emitter && fresh);
    emitter->Update(250.0);
    emitter->Stop();
    EXPECT_EQ(emitter->GetParticleCount(), 0);
    EXPECT_TRUE(emitter->BuildRenderedLists().empty());
    // Played again from the start, the particles are those of a fresh emitter.
    emitter->Update(48.0);
    fresh->Update(48.0);
    EXPECT_TRUE(SameQuads(Quads(*emitter), Quads(*fresh)));
}

TEST(EmitterTest, VisibleIntervalAndTheJumpToItsStart)
{
    const char* const body = R"(
      <emitter name="fog" duration="2000" interval_start="300" interval_end="900">
        <particles frames="dot" rate="40" life="600" speed="20" direction_spread="180"/>
      </emitter>)";
    auto emitter = test::LoadRootEmitter(body, "fog");
    auto ranUp = test::LoadRootEmitter(body, "fog");
    ASSERT_TRUE(emitter && ranUp);
    emitter->Update(100.0);
    EXPECT_FALSE(emitter->InInterval()); // before its start

    // The jump lands on the start with the particles of a run up to it.
    emitter->JumpToIntervalStart();
    EXPECT_EQ(emitter->GetTime(), 300.0);
    EXPECT_TRUE(emitter->InInterval());
    ranUp->Update(300.0);
    // A rate of 40 per second is one birth every 25 ms. From 0 to 275 ms that makes 12; the one
    // due at 300 belongs to the next update. None has died, as lives last 600 ms.
    EXPECT_EQ(emitter->GetParticleCount(), 12);
    ExpectNear(Quads(*emitter), Quads(*ranUp), 1e-3f);

    // Played once, the effect ends with its interval, particles or not.
    int updates = 0;
    // Eleven updates go from 350 to 850 ms, and the twelfth reaches 900 and returns false.
    // Particles born after 300 would live beyond that, so the zero count below shows that they are
    // removed and have not aged out.
    while (emitter->Update(50.0))
    {
        ASSERT_LT(++updates, 100);
        EXPECT_TRUE(emitter->InInterval());
    }
    EXPECT_EQ(emitter->GetTime(), 900.0);
    EXPECT_FALSE(emitter->InInterval());
    EXPECT_EQ(emitter->GetParticleCount(), 0);

    // Looping, the interval has no end.
    emitter->SetLoopMode(particles::kLoopForever);
    // The effect had ended, and this jump sets it playing again without a Stop. The loop then
    // covers 5000 ms, well past both the interval's end and the duration.
    emitter->JumpToIntervalStart();
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_TRUE(emitter->Update(50.0));
    }
    EXPECT_TRUE(emitter->InInterval());
}

TEST(EmitterTest, WithoutInterpolationUpdatesGoByWholeSteps)
{
    auto emitter = test::LoadRootEmitter(
        R"(<emitter name="s" step="10" interpolation="0" loop="1">
             <particles frames="dot" rate="100"/></emitter>)",
        "s");
    ASSERT_TRUE(emitter);
    EXPECT_FALSE(emitter->IsInterpolationMode());
    EXPECT_EQ(emitter->GetUpdateStep(), 10.0);
    // Each pair holds the milliseconds passed and the clock expected afterwards. The 4 is held
    // back and joins the 6 to make a step of 10; 25 makes two steps and holds back 5, which the
    // last 5 completes.
    const double calls[][2] = {{10.0, 10.0}, {4.0, 10.0}, {6.0, 20.0}, {25.0, 40.0}, {5.0, 50.0}};
    for (const auto& [milliseconds, time] : calls)
    {
        emitter->Update(milliseconds);
        EXPECT_EQ(emitter->GetTime(), time) << milliseconds;
    }
    emitter->SetInterpolationMode(true);
    emitter->Update(4.0);
    EXPECT_EQ(emitter->GetTime(), 54.0);
}

TEST(EmitterTest, JumpCarriesParticlesAndMoveLeavesATrail)
{
    const char* const body = R"(<emitter name="t" loop="1">
        <particles frames="dot" rate="100" life="1000"/></emitter>)";
    auto emitter = test::LoadRootEmitter(body, "t");
    ASSERT_TRUE(emitter);
    emitter->Update(100.0); // ten still particles at the origin
    // At 100 per second, births fall at 0, 10 and so on up to 90 ms. The one due at 100 ms opens
    // the next update, so the trail below starts at x 50.
    ASSERT_EQ(emitter->GetParticleCount(), 10);

    emitter->SetPositionMode(particles::kPositionJump);
    emitter->SetPosition({50.0f, 20.0f});
    for (const ParticleQuad& quad : Quads(*emitter))
    {
        // Opposite corners add up to twice the centre, here 2 * 50 and 2 * 20. No Update has run
        // since the jump, so it shifts living particles at once.
        EXPECT_FLOAT_EQ(quad.corners[0].x + quad.corners[2].x, 100.0f);
        EXPECT_FLOAT_EQ(quad.corners[0].y + quad.corners[2].y, 40.0f);
    }

    // A move from x 50 to x 150 over 100 ms: births every 10 ms along the way.
    emitter->SetPositionMode(particles::kPositionMove);
    emitter->SetPosition({150.0f, 20.0f});
    EXPECT_EQ(emitter->GetPosition().x, 150.0f);
    emitter->Update(100.0);
    const auto quads = Quads(*emitter);
    ASSERT_EQ(quads.size(), 20u);
    // Older particles come first: 0 to 9 stayed at x 50 because a move does not carry them, and 10
    // to 19 were born on the way, the last at 140.
    for (std::size_t i = 0; i < 10; ++i)
    {
        EXPECT_FLOAT_EQ(0.5f * (quads[i].corners[0].x + quads[i].corners[2].x), 50.0f);
        EXPECT_FLOAT_EQ(0.5f * (quads[10 + i].corners[0].x + quads[10 + i].corners[2].x),
                        50.0f + 10.0f * static_cast<float>(i));
    }
}

TEST(EmitterTest, DirectionTurnsTheParticles)
{
    auto emitter = test::LoadRootEmitter(
        R"(<emitter name="d"><particles frames="dot" burst="1" speed="1000" size="2"/></emitter>)",
        "d");
    ASSERT_TRUE(emitter);
    // Set before the first update, the direction applies in full to the burst and is not turned in
    // from 0. At 1000 px/s the particle then covers 100 px in 100 ms.
    emitter->SetDirection(90.0f); // +y, down the screen
    emitter->Update(100.0);
    const auto quads = Quads(*emitter);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(0.5f * (quads[0].corners[0].x + quads[0].corners[2].x), 0.0f, 1e-3f);
    EXPECT_NEAR(0.5f * (quads[0].corners[0].y + quads[0].corners[2].y), 100.0f, 1e-3f);
}

// Only neighbouring kinds share a list, and only when atlas and blending match. The first two give
// 1 + 2 intense quads, and the empty burst adds nothing to the 3 plain ones. The last kind gets
// its own list although the first would match, because joining them would change the drawing
// order.
TEST(EmitterTest, ListsFollowAtlasAndBlendKind)
{
    const std::string text = R"(<effects version="1">
      <atlas image="a.png" width="16" height="16"><frame name="a" width="16" height="16"/></atlas>
      <atlas image="b.png" width="16" height="16"><frame name="b" width="16" height="16"/></atlas>
      <emitter name="mix">
        <particles frames="a" burst="1" intense="1"/>
        <particles frames="a" burst="2" intense="1"/>
        <particles frames="a" burst="0"/>
        <particles frames="a" burst="3"/>
        <particles frames="b" burst="4"/>
        <particles frames="a" burst="5" intense="1"/>
      </emitter>
    </effects>)";
    auto file = test::OpenEffect(text);
    ASSERT_TRUE(file);
    auto emitter = file->LoadEmitter("mix");
    emitter->Update(16.0);
    const auto& lists = emitter->BuildRenderedLists();
    struct Expected
    {
        int mAtlas;
        bool mIntense;
        std::size_t mCount;
    };
    const Expected expected[] = {{0, true, 3}, {0, false, 3}, {1, false, 4}, {0, true, 5}};
    ASSERT_EQ(lists.size(), std::size(expected));
    for (std::size_t i = 0; i < lists.size(); ++i)
    {
        EXPECT_EQ(lists[i].atlasIndex, expected[i].mAtlas) << i;
        EXPECT_EQ(lists[i].intense, expected[i].mIntense) << i;
        EXPECT_EQ(lists[i].quads.size(), expected[i].mCount) << i;
    }
}

// Three frames share 300 ms, 100 ms each. The ages checked lie in the middle of each share, away
// from the moments where the frame changes.
TEST(EmitterTest, AnimatedFramesPlayOverTheLife)
{
    auto emitter = test::LoadRootEmitter(
        R"(<emitter name="a"><particles frames="dot tall wide" frame_mode="animate" burst="1"
             life="300"/></emitter>)",
        "a");
    ASSERT_TRUE(emitter);
    const float firstU[] = {0.0f, 0.25f, 0.5f}; // the left edges of dot, tall, wide
    for (float u : firstU)
    {
        emitter->Update(u == 0.0f ? 50.0 : 100.0); // ages 50, 150, 250
        const auto quads = Quads(*emitter);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_FLOAT_EQ(quads[0].corners[0].u, u);
    }
}

TEST(EmitterTest, LiveParticlesAreCappedAndLongUpdatesStayBounded)
{
    auto emitter = test::LoadRootEmitter(
        R"(<emitter name="c" loop="1" duration="1">
             <particles frames="dot" rate="100000" burst="1000" life="60000" limit="5000"/>
           </emitter>)",
        "c");
    ASSERT_TRUE(emitter);
    emitter->Update(1000.0);
    // In 1000 ms the 1 ms cycle repeats a thousand times with 1000 burst births each, far beyond
    // the limit of 5000, so the count sits exactly on it.
    EXPECT_EQ(emitter->GetParticleCount(), 5000);
    // Walking every cycle would mean 1e12 of them, so the update has to skip births that cannot be
    // alive any more.
    emitter->Update(1e12); // a day's stall or worse: only the last minute matters
    EXPECT_EQ(emitter->GetParticleCount(), 5000);
    EXPECT_EQ(Quads(*emitter).size(), 5000u);

    // Lives so scattered that nearly every birth of the last lifetime is dead
    // on arrival: the update gives up after a bounded number of births instead
    // of walking billions of them.
    auto scattered = test::LoadRootEmitter(
        R"(<emitter name="s" loop="1" duration="1">
             <particles frames="dot" rate="100000" burst="100000" life="36000000"
                        life_spread="36000000" limit="1000000"/>
           </emitter>)",
        "s");
    ASSERT_TRUE(scattered);
    EXPECT_TRUE(scattered->Update(1e12));
    // Only an upper bound, because an update that gives up early may leave fewer particles than
    // the limit. Ten hours of 1 ms cycles with 100000 births each would come to 3.6e12 births.
    EXPECT_LE(scattered->GetParticleCount(), 1000000);
}

} // namespace
