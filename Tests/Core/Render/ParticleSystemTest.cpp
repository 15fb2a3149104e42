/*
 * Loads particle effect files from a data folder and checks the prototypes, the copies made from
 * them and the atlases behind them. Most tests call Create, which loads the shared effects file on
 * first use without a renderer, then drive the copy with SetState and Update and look at the
 * library emitter inside it. Times given to Update are seconds, while the library's clock and the
 * file count milliseconds. System-wide modes are set before the first Create, so that they are in
 * place when the file loads.
 */
#include "Core/Render/ParticleSystem.h"

#include "Core/Render/Image.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Platform/Particles/Emitter.h"
#include "Tests/Core/File/DataFolderFixture.h"
#include "Tests/Helpers/DdsWriter.h"
#include "Tests/Helpers/LogText.h"
#include "Core/Render/Headless/DeviceRender.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using render::ParticleEmitter;
using render::ParticleSystem;

// "spark" plays once: a burst of 4 living 100 ms. "fog" loops. "slow" does not
// interpolate and steps by 10 ms. "late" becomes visible at 200 ms. "twin"
// exists three times; the one in folder b is found last and bursts 3.
const char* const kEffects = R"(<effects version="1" textures="tex">
  <atlas image="sparks.png" width="64" height="32">
    <frame name="dot" x="0" y="0" width="16" height="16"/>
  </atlas>
  <emitter name="spark" duration="50">
    <particles frames="dot" burst="4" life="100" speed="10"/>
  </emitter>
  <emitter name="twin"><particles frames="dot" burst="1"/></emitter>
  <folder name="a">
    <emitter name="fog" loop="1" duration="100">
      <particles frames="dot" rate="100" life="300"/>
    </emitter>
    <folder name="b">
      <emitter name="twin"><particles frames="dot" burst="3"/></emitter>
    </folder>
    <emitter name="slow" interpolation="0" step="10" loop="1">
      <particles frames="dot" rate="100" life="300"/>
    </emitter>
  </folder>
  <emitter name="late" interval_start="200" loop="1">
    <particles frames="dot" rate="100" life="1000"/>
  </emitter>
</effects>)";

class ParticleSystemTest : public test::DataFolderTest
{
protected:
    void SetUp() override
    {
        test::DataFolderTest::SetUp();
        test::LogText::Capture(&mLog);
        mDir.WriteFile("fx/effects.ptc", kEffects);
        mSystem = ParticleSystem::Instance();
        // The folder is put in front of each name passed to Load, so "effects" is read from
        // fx/effects.ptc.
        mSystem->SetFolder("fx/");
    }

    std::unique_ptr<ParticleEmitter> Create(const std::string& name)
    {
        // Loading waits for the first call, which lets a test set modes on the system beforehand.
        // Later calls reuse the prototypes already there, so a second copy does not read the file
        // again.
        if (mSystem->GetPrototypes().empty())
        {
            EXPECT_EQ(mSystem->Load("effects", nullptr), PV_OK);
        }
        std::unique_ptr<ParticleEmitter> emitter = mSystem->CreateEmitter(name);
        EXPECT_NE(emitter, nullptr) << name;
        return emitter;
    }

    // The reference points into the wrapper and must not be used after the wrapper is gone.
    static particles::Emitter& Library(const std::unique_ptr<ParticleEmitter>& emitter)
    {
        return *emitter->GetLibraryEmitter();
    }

    // Dangles after SingletoneBase::DestroyAll, so a test that calls it has to fetch the instance
    // and set the folder again.
    ParticleSystem* mSystem = nullptr;
    std::wstring mLog;
};

TEST_F(ParticleSystemTest, LoadsEveryEmitterOfTheTreeUnderTheBareNameOrWithPtc)
{
    for (const char* name : {"effects", "effects.ptc"})
    {
        // A fresh system for each spelling; otherwise the second pass would find the prototypes of
        // the first and prove nothing.
        base::SingletoneBase::DestroyAll();
        mSystem = ParticleSystem::Instance();
        mSystem->SetFolder("fx/");
        EXPECT_EQ(mSystem->Load(name, nullptr), PV_OK) << name;
        std::vector<std::string> names;
        for (const auto& prototype : mSystem->GetPrototypes())
        {
            names.push_back(prototype.first);
            EXPECT_EQ(prototype.second->GetState(), render::kParticleStopped);
            EXPECT_EQ(prototype.second->GetTextureFolder(), "tex");
            EXPECT_TRUE(prototype.second->HasStaticAtlases());
        }
        // Six emitters give five names, because the two called "twin" share one entry. Names come
        // out sorted and without their folders: "fog" is not "a/fog".
        EXPECT_EQ(names, (std::vector<std::string>{"fog", "late", "slow", "spark", "twin"}));
    }
}

TEST_F(ParticleSystemTest, AMissingOrInvalidFileIsLoggedAndLoadsNothing)
{
    // Well-formed XML, but the emitter has no particles and the file no atlas, so rejecting it is
    // up to the effects parser.
    mDir.WriteFile("fx/broken.ptc", "<effects version=\"1\"><emitter name=\"x\"/></effects>");
    EXPECT_EQ(mSystem->Load("none", nullptr), PV_FAIL);
    EXPECT_NE(mLog.find(L"Cannot read the particle effects file 'fx/none'"), std::wstring::npos)
        << mLog;
    EXPECT_EQ(mSystem->Load("broken", nullptr), PV_FAIL);
    EXPECT_NE(mLog.find(L"'fx/broken' is not valid"), std::wstring::npos) << mLog;
    EXPECT_NE(mLog.find(L"line 1"), std::wstring::npos) << mLog; // the parser's own report
    EXPECT_TRUE(mSystem->GetPrototypes().empty());
    EXPECT_EQ(mSystem->CreateEmitter("spark"), nullptr);
    EXPECT_EQ(mSystem->GetAtlasCount(), 0);
}

TEST_F(ParticleSystemTest, OfTwoEmittersOfOneNameTheOneFoundLastIsThePrototype)
{
    auto twin = Create("twin");
    twin->SetState(render::kParticlePlaying);
    twin->Update(0.001);
    // The "twin" at the root bursts 1 particle and the one in folder b bursts 3, so the count
    // tells which of them became the prototype.
    EXPECT_EQ(Library(twin).GetParticleCount(), 3);
    EXPECT_EQ(mSystem->CreateEmitter("nothing"), nullptr);
}

TEST_F(ParticleSystemTest, CopiesAreIndependentAndStartStopped)
{
    auto first = Create("fog");
    auto second = Create("fog");
    first->SetState(render::kParticlePlaying);
    first->Update(0.05);
    EXPECT_GT(Library(first).GetParticleCount(), 0);
    EXPECT_EQ(second->GetState(), render::kParticleStopped);
    // Only the first copy was advanced; particles or time in the second would mean that the two
    // share a library emitter.
    EXPECT_EQ(Library(second).GetParticleCount(), 0);
    EXPECT_EQ(Library(second).GetTime(), 0.0);
}

TEST_F(ParticleSystemTest, StoppingStopsTheLibraryEmitterOnlyWhenPlaying)
{
    struct Case
    {
        int from;
        bool stopsLibrary;
    };
    // State 7 has no name, yet leaving it stops the library just as leaving playing does. Of these
    // three rows only finishing leaves the library emitter as it was.
    for (const Case& c : {Case{render::kParticlePlaying, true},
                          Case{render::kParticleFinishing, false}, Case{7, true}})
    {
        auto fog = Create("fog");
        fog->SetState(render::kParticlePlaying);
        fog->Update(0.05);
        fog->SetState(c.from);
        ASSERT_GT(Library(fog).GetParticleCount(), 0);
        // Read after the switch to c.from, so the comparison below covers nothing but the step to
        // stopped.
        const double time = Library(fog).GetTime();

        fog->SetState(render::kParticleStopped);
        EXPECT_EQ(fog->GetState(), render::kParticleStopped);
        EXPECT_EQ(Library(fog).GetParticleCount() == 0, c.stopsLibrary) << c.from;
        // Stopping the library rewinds its clock to 0 and removes its particles. Coming from
        // finishing, the 50 ms already played and the living particles remain, although the state
        // reads stopped.
        EXPECT_EQ(Library(fog).GetTime(), c.stopsLibrary ? 0.0 : time) << c.from;
    }
}

TEST_F(ParticleSystemTest, UpdateAdvancesOnlyPlayingAndFinishingEffects)
{
    auto fog = Create("fog");
    EXPECT_EQ(fog->Update(0.1), render::kParticleStopped);
    EXPECT_EQ(Library(fog).GetTime(), 0.0);
    // An unknown state is stored as given and returned by Update, but the clock stands still.
    fog->SetState(9);
    EXPECT_EQ(fog->Update(0.1), 9);
    EXPECT_EQ(Library(fog).GetTime(), 0.0);

    fog->SetState(render::kParticlePlaying);
    EXPECT_NE(fog->Update(0.1), 0);
    EXPECT_DOUBLE_EQ(Library(fog).GetTime(), 100.0);
    fog->SetState(render::kParticleFinishing);
    // Finishing interrupts the library emitter but does not freeze it: the next Update still takes
    // the clock from 100 to 200 ms.
    EXPECT_TRUE(Library(fog).IsInterrupt());
    EXPECT_NE(fog->Update(0.1), 0);
    EXPECT_DOUBLE_EQ(Library(fog).GetTime(), 200.0);
}

TEST_F(ParticleSystemTest, WithoutInterpolationUpdateTakesOneLibraryStep)
{
    // Must come before Create, which loads the file. Mode 0 leaves "slow" with its
    // interpolation="0" and its step of 10.
    mSystem->SetInterpolationMode(0); // keep the file's setting
    auto slow = Create("slow");
    slow->SetState(render::kParticlePlaying);
    slow->Update(1.0);
    // Update was given 1000 ms, but without interpolation one call advances a single step of 10
    // ms, whatever time has passed.
    EXPECT_DOUBLE_EQ(Library(slow).GetTime(), 10.0);
}

TEST_F(ParticleSystemTest, AnEffectThatEndsStopsTheLibraryOnlyWhenItWasPlaying)
{
    // spark ends after 100 ms; a finishing fog ends when its particles died.
    auto spark = Create("spark");
    spark->SetState(render::kParticlePlaying);
    // At 50 ms the burst, which lives 100 ms, is still there. The next call would reach 150 ms, so
    // the effect ends, and Update reports that with 0.
    EXPECT_NE(spark->Update(0.05), 0);
    EXPECT_EQ(spark->Update(0.1), 0);
    EXPECT_EQ(spark->GetState(), render::kParticleStopped);
    EXPECT_EQ(Library(spark).GetTime(), 0.0); // stopped: rewound

    auto fog = Create("fog");
    fog->SetState(render::kParticlePlaying);
    fog->Update(0.1);
    fog->SetState(render::kParticleFinishing);
    // Any value but 0 will do; it only lets the loop start.
    int result = 1;
    // The limit keeps a fog that never ends from hanging the test. Finishing starts at 100 ms and
    // particles live 300 ms, so the last should be gone by about 400 ms, well within ten steps of
    // 100 ms.
    for (int i = 0; i < 10 && result != 0; ++i)
    {
        result = fog->Update(0.1);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(fog->GetState(), render::kParticleStopped);
    EXPECT_GT(Library(fog).GetTime(), 0.0); // not stopped: left where it ended
}

TEST_F(ParticleSystemTest, PlayAndFinishEnterTheVisibleInterval)
{
    auto late = Create("late");
    // Finishing straight from stopped also enters the interval, so the clock jumps to
    // interval_start, 200 ms, without any Update.
    late->SetState(render::kParticleFinishing);
    EXPECT_DOUBLE_EQ(Library(late).GetTime(), 200.0);
    EXPECT_TRUE(Library(late).IsInterrupt());
    // Particles live 1000 ms, so those emitted during the skipped 200 ms are all still alive.
    EXPECT_GT(Library(late).GetParticleCount(), 0); // already thick at the start

    // Back to playing inside the interval: interrupt cleared, not rewound.
    late->Update(0.05);
    // The clock is at 200 + 50 = 250 ms, already inside the interval, so playing must not jump
    // back to 200.
    late->SetState(render::kParticlePlaying);
    EXPECT_FALSE(Library(late).IsInterrupt());
    EXPECT_DOUBLE_EQ(Library(late).GetTime(), 250.0);

    // Stopped, then played: from the start of the interval again.
    late->SetState(render::kParticleStopped);
    late->SetState(render::kParticlePlaying);
    EXPECT_DOUBLE_EQ(Library(late).GetTime(), 200.0);
}

TEST_F(ParticleSystemTest, LoopModesOtherThanLoopAndOnceBecomeAsAuthored)
{
    auto fog = Create("fog");
    for (int mode : {1, 2, 0, 5, -1, 3})
    {
        fog->SetLoopMode(mode);
        // Only 1 and 2 are kept; 0, 5, -1 and 3 all read back as 0. The file gives fog loop="1",
        // so the 0 is the mode that was set and not the file's own flag.
        EXPECT_EQ(Library(fog).GetLoopMode(), mode == 1 || mode == 2 ? mode : 0) << mode;
    }
}

TEST_F(ParticleSystemTest, InterpolationAndLoopModesApplyToEveryLoadedEmitter)
{
    struct Case
    {
        int interpolation;
        bool fog;  // the file says on
        bool slow; // the file says off
    };
    // Mode 0 keeps what the file says for each emitter, 1 turns interpolation on for both and 2
    // turns it off for both. Having one emitter of each kind in the file tells 0 apart from the
    // other two.
    for (const Case& c : {Case{0, true, false}, Case{1, true, true}, Case{2, false, false}})
    {
        // Create loads only when there are no prototypes, so each row needs a new system for its
        // modes to meet a fresh load.
        base::SingletoneBase::DestroyAll();
        mSystem = ParticleSystem::Instance();
        mSystem->SetFolder("fx/");
        mSystem->SetInterpolationMode(c.interpolation);
        mSystem->SetLoopMode(2);
        auto fog = Create("fog");
        auto slow = Create("slow");
        EXPECT_EQ(Library(fog).IsInterpolationMode(), c.fog) << c.interpolation;
        EXPECT_EQ(Library(slow).IsInterpolationMode(), c.slow) << c.interpolation;
        EXPECT_EQ(Library(fog).GetLoopMode(), 2);
    }
}

TEST_F(ParticleSystemTest, PositionAndDirectionReachTheLibrary)
{
    auto fog = Create("fog");
    fog->SetState(render::kParticlePlaying);
    fog->Update(0.05);
    const int count = Library(fog).GetParticleCount();
    // A corner of the first living particle is the probe. No Update runs from here on, so any
    // change in it comes from SetPosition alone.
    const float before = Library(fog).BuildRenderedLists()[0].quads[0].corners[0].x;

    fog->SetPosition({30.0f, 40.0f, 5.0f}, 1); // jump: the particles come along
    // Effects are flat: the z of 5 is dropped and reads back as 0.
    EXPECT_EQ(fog->GetPosition(), (math::Point3{30.0f, 40.0f, 0.0f}));
    EXPECT_EQ(Library(fog).GetPositionMode(), 1);
    EXPECT_EQ(Library(fog).GetParticleCount(), count);
    EXPECT_FLOAT_EQ(Library(fog).BuildRenderedLists()[0].quads[0].corners[0].x, before + 30.0f);

    fog->SetPosition({0.0f, 0.0f, 0.0f}, 0); // move: they stay
    EXPECT_EQ(Library(fog).GetPositionMode(), 0);
    // The emitter went back to 0, but the particle keeps the 30 it gained from the jump, since a
    // move affects only the emitter.
    EXPECT_FLOAT_EQ(Library(fog).BuildRenderedLists()[0].quads[0].corners[0].x, before + 30.0f);

    fog->SetDirection(45.0f);
    EXPECT_FLOAT_EQ(Library(fog).GetDirection(), 45.0f);
}

TEST_F(ParticleSystemTest, AtlasesKeepTheirPlacesWhenOneFailsAndFilesFollowEachOther)
{
    test::DdsWriter dds(8, 4, test::DdsFormat::Bgra);
    dds.mPixels.assign(dds.LevelSize(), 0xFF);
    const std::vector<uint8_t> bytes = dds.Build();
    mDir.WriteFile("fx/atlas/a.dds", std::string(bytes.begin(), bytes.end()));
    // The second atlas is written with a backslash and still has to find the file stored as
    // atlas/a.dds.
    mDir.WriteFile("fx/two.ptc", R"(<effects version="1">
      <atlas image="atlas/missing.dds" width="8" height="4"><frame name="m" width="8" height="4"/></atlas>
      <atlas image="atlas\a.dds" width="8" height="4"><frame name="a" width="8" height="4"/></atlas>
      <emitter name="second"><particles frames="a" burst="1"/></emitter>
    </effects>)");
    platform::FakeGraphicsDevice device;
    render::DeviceRender render(&device);
    ASSERT_EQ(render.Start(), PV_OK);

    // Indices run on across files: sparks.png takes 0, then the two atlases of "two" take 1 and 2.
    // Failed images keep their place, because emitters find an atlas by adding its index in the
    // file to their base.
    ASSERT_EQ(mSystem->Load("effects", &render), PV_OK); // sparks.png is missing too
    ASSERT_EQ(mSystem->Load("two", &render), PV_OK);
    EXPECT_EQ(mSystem->GetAtlasCount(), 3);
    EXPECT_EQ(mSystem->GetAtlas(0), nullptr);
    EXPECT_EQ(mSystem->GetAtlas(1), nullptr);
    ASSERT_NE(mSystem->GetAtlas(2), nullptr);
    EXPECT_EQ(mSystem->GetAtlas(2)->GetWidth(), 8.0f);
    // Frame "a" is on atlas 1 of its file, and base 1 + 1 = 2 is the one atlas that loaded.
    EXPECT_EQ(mSystem->CreateEmitter("second")->GetAtlasBase(), 1);
    EXPECT_EQ(mSystem->CreateEmitter("spark")->GetAtlasBase(), 0);
    EXPECT_NE(mLog.find(L"Cannot load the particle atlas 'fx/atlas/missing.dds'"),
              std::wstring::npos)
        << mLog;

    // A missing atlas is reported once, however often it is asked for.
    mLog.clear();
    // Already reported when it was asked for above, so clearing the log must not bring the message
    // back.
    mSystem->GetAtlas(1);
    // Beyond the three known atlases. Such an index is reported as well, and also just once.
    mSystem->GetAtlas(7);
    mSystem->GetAtlas(7);
    EXPECT_EQ(mLog.find(L"atlas 1 "), std::wstring::npos) << mLog; // reported above
    // Needed before the next check: with no report at all, find and rfind would both return npos
    // and compare equal.
    ASSERT_NE(mLog.find(L"atlas 7 "), std::wstring::npos) << mLog;
    EXPECT_EQ(mLog.find(L"atlas 7 "), mLog.rfind(L"atlas 7 "));

    // Called while the local renderer and device still exist, as the remaining atlas holds a
    // texture made by them.
    mSystem->ReleaseAtlases();
    EXPECT_EQ(mSystem->GetAtlasCount(), 0);
    EXPECT_EQ(device.CountCalls("Release"), 1) << "the one texture";
}

} // namespace
