/*
 * Draws particle effects through the graphics context onto a fake device and compares the recorded
 * device calls, vertices and outputs with what the effect data implies. SetUp writes the effects
 * file and two of its three atlases to a temporary folder and loads them with the rig's renderer.
 * Each test then takes a playing copy of one effect, draws it inside a frame and reads the device
 * log. The particle system is a singleton, so atlases and singletons are torn down after each
 * test.
 */
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Platform/Particles/Emitter.h"
#include "Platform/Win32/Files.h"
#include "Tests/Core/Render/GraphicsFixture.h"
#include "Tests/Helpers/DdsWriter.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

namespace
{

using render::ParticleEmitter;
using render::ParticleSystem;

// Atlases: 0 "a" (8 x 8), 1 "b" (16 x 16), 2 missing. "lists" gives three
// rendered lists: a alpha, a additive, b alpha. "one" is a single still
// particle; "mixed" has a list on the missing atlas between two that draw;
// "crowd" bursts more particles than one cache run holds.
const char* const kEffects = R"(<effects version="1">
  <atlas image="a.dds" width="8" height="8"><frame name="p" width="8" height="8"/></atlas>
  <atlas image="b.dds" width="16" height="16"><frame name="q" width="16" height="16"/></atlas>
  <atlas image="gone.dds" width="8" height="8"><frame name="g" width="8" height="8"/></atlas>
  <emitter name="lists" loop="1">
    <particles frames="p" burst="2" life="1000"/>
    <particles frames="p" burst="1" life="1000" intense="1"/>
    <particles frames="q" burst="3" life="1000"/>
  </emitter>
  <emitter name="one" loop="1">
    <particles frames="p" burst="1" life="1000" size="8" rotation="30" color="#ff00ffff"/>
  </emitter>
  <emitter name="mixed" loop="1">
    <particles frames="p" burst="1" life="1000"/>
    <particles frames="g" burst="4" life="1000"/>
    <particles frames="q" burst="2" life="1000"/>
  </emitter>
  <emitter name="crowd" loop="1">
    <particles frames="p" burst="5000" life="1000" area="rect" area_width="500" area_height="300"/>
  </emitter>
</effects>)";

// Builds a square texture file with every byte of the top level at 0xFF, so all texels are opaque
// white. The string only carries bytes; building it from a range keeps the zero bytes of the
// header.
std::string Dds(uint32_t size)
{
    test::DdsWriter writer(size, size, test::DdsFormat::Bgra);
    writer.mPixels.assign(writer.LevelSize(), 0xFF);
    const std::vector<uint8_t> bytes = writer.Build();
    return std::string(bytes.begin(), bytes.end());
}

class ParticleDrawTest : public test::GraphicsTest
{
protected:
    void SetUp() override
    {
        test::GraphicsTest::SetUp();
        // Remembered before SetRoot and restored in TearDown, so the process has left the
        // temporary folder by the time mDir is destroyed.
        ASSERT_TRUE(platform::GetCurrentFolder(mPreviousFolder));
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                      base::ToWideString(mDir.Folder(), base::StringEncoding::Utf8)),
                  PV_OK);
        // Capture has to start before Load, because one test looks for the missing atlas message
        // that Load writes.
        test::LogText::Capture(&mLog);
        mDir.WriteFile("fx/effects.ptc", kEffects);
        mDir.WriteFile("fx/a.dds", Dds(8));
        mDir.WriteFile("fx/b.dds", Dds(16));
        ParticleSystem::Instance()->SetFolder("fx/");
        // gone.dds is never written, yet Load must still succeed: a missing atlas image costs only
        // the lists that use it.
        ASSERT_EQ(ParticleSystem::Instance()->Load("effects", &mRig.mRender), PV_OK);
        // Drops the calls made while loading, so that texture creation does not show up in the
        // logs the tests read.
        mRig.mDevice.ClearCalls();
    }
    void TearDown() override
    {
        // Goes first, while both the singleton holding the atlases and the rig's device still
        // exist.
        ParticleSystem::Instance()->ReleaseAtlases();
        platform::SetCurrentFolder(mPreviousFolder);
        base::SingletoneBase::DestroyAll();
    }

    // A playing copy of the named effect after its first millisecond.
    std::unique_ptr<ParticleEmitter> Playing(const std::string& name)
    {
        // Update takes seconds, so 0.001 is 1 ms of a 1000 ms life: the whole burst is out and no
        // particle has died yet.
        std::unique_ptr<ParticleEmitter> emitter = ParticleSystem::Instance()->CreateEmitter(name);
        EXPECT_NE(emitter, nullptr);
        emitter->SetPosition({100.0f, 50.0f, 0.0f}, 0);
        emitter->SetState(render::kParticlePlaying);
        emitter->Update(0.001);
        return emitter;
    }

    // Translates an atlas index, counted in file order, to the name the fake device gave its
    // texture. Expected calls are built from it, so the tests don't depend on the order in which
    // textures were created.
    std::string TextureOfAtlas(int index) const
    {
        const render::Image* atlas = ParticleSystem::Instance()->GetAtlas(index);
        return atlas != nullptr
                   ? mRig.mDevice.NameOf(
                         static_cast<render::DeviceTexture*>(atlas->GetTexture())->GetGpu())
                   : "none";
    }

    // The blend factors, textures and draws of the device log, in order.
    test::Calls Trace() const
    {
        test::Calls trace;
        for (const std::string& call : mRig.mDevice.GetCalls())
        {
            // rfind with position 0 is a prefix test. The destination factor alone tells the two
            // blends apart here: InverseSourceAlpha for alpha, One for additive.
            if (call.rfind("SetRenderState(DestinationBlend", 0) == 0 ||
                call.rfind("SetTexture(0", 0) == 0 || call.rfind("DrawIndexed", 0) == 0)
            {
                trace.push_back(call);
            }
        }
        return trace;
    }

    test::TempDir mDir;
    std::string mPreviousFolder;
    std::wstring mLog;
};

TEST_F(ParticleDrawTest, EachRenderedListIsOneDrawWithItsAtlasAndBlend)
{
    auto effect = Playing("lists");
    int count = -1;
    int blendAfter = -1;
    Frame(
        [&](render::Graphics& graphics)
        {
            // Opaque is neither of the blends the lists use, so reading it back after the draw
            // shows that the context's own mode was restored.
            graphics.SetBlendMode(render::kBlendOpaque);
            graphics.DrawParticles(effect.get()).Outputs(&count, nullptr, nullptr);
            blendAfter = graphics.GetState().mBlendMode;
        });
    EXPECT_EQ(count, 6);
    EXPECT_EQ(blendAfter, render::kBlendOpaque);
    const std::string a = TextureOfAtlas(0);
    const std::string b = TextureOfAtlas(1);
    // Each particle is a quad of 4 vertices, 6 indices and 2 triangles, and all lists share one
    // run of vertices. The 2 particles of the first list take vertices 0 to 7 and indices 0 to 11,
    // so the second starts at vertex 8 and index 12, the third at 12 and 18. The second list has
    // the same atlas as the first, hence no second SetTexture.
    EXPECT_EQ(Trace(), (test::Calls{
                           "SetRenderState(DestinationBlend, InverseSourceAlpha)",
                           "SetTexture(0, " + a + ")",
                           "DrawIndexedPrimitive(TriangleList, 0, 0, 8, 0, 4)",
                           "SetRenderState(DestinationBlend, One)",
                           "DrawIndexedPrimitive(TriangleList, 0, 8, 4, 12, 2)",
                           "SetRenderState(DestinationBlend, InverseSourceAlpha)",
                           "SetTexture(0, " + b + ")",
                           "DrawIndexedPrimitive(TriangleList, 0, 12, 12, 18, 6)",
                       }));
}

TEST_F(ParticleDrawTest, VerticesAreTheLibraryQuadsThroughTheTransformsInTheContextColour)
{
    auto effect = Playing("one");
    // The library's own quad serves as the reference, so the test checks only what drawing adds to
    // it: offset, translation and colour.
    const particles::ParticleQuad quad =
        effect->GetLibraryEmitter()->BuildRenderedLists().at(0).quads[0];
    math::AABB before;
    math::AABB after;
    Frame(
        [&](render::Graphics& graphics)
        {
            // Multiplies the particle's colour: red and alpha 255 * 0.5 = 127.5 are cut to 0x7F,
            // green stays 0 and blue 0xFF. The vertex stores alpha first, which gives 0x7F7F00FF.
            graphics.SetColorRGBA(0.5f, 1.0f, 1.0f, 0.5f);
            graphics.DrawParticles(effect.get())
                .Outputs(nullptr, &before, &after)
                .Translate({10.0f, 20.0f, 0.0f});
        });
    const std::vector<render::SVertex2D> vertices = Vertices2D(4);
    math::AABB expectedBefore;
    math::AABB expectedAfter;
    for (int c = 0; c < 4; ++c)
    {
        const particles::ParticleCorner& corner = quad.corners[c];
        // The half pixel is subtracted because Direct3D 9 puts pixel centres at whole coordinates.
        ExpectCorner(vertices[size_t(c)], corner.x + 10.0f - 0.5f, corner.y + 20.0f - 0.5f,
                     corner.u, corner.v);
        // #ff00ffff at half red and half alpha; specular stays white.
        EXPECT_EQ(vertices[size_t(c)].diffuse, 0x7F7F00FFu);
        EXPECT_EQ(vertices[size_t(c)].specular, 0xFFFFFFFFu);
        // The boxes hold the corners without the half pixel: the first before the translation, the
        // second after it, although Outputs is chained ahead of Translate.
        expectedBefore.Extend({corner.x, corner.y, 0.0f});
        expectedAfter.Extend({corner.x + 10.0f, corner.y + 20.0f, 0.0f});
    }
    EXPECT_EQ(before.min, expectedBefore.min);
    EXPECT_EQ(before.max, expectedBefore.max);
    EXPECT_EQ(after.min, expectedAfter.min);
    EXPECT_EQ(after.max, expectedAfter.max);
    // A square of side 8 turned by 30 degrees is 8 * (sin 30 + cos 30) wide, about 10.93.
    EXPECT_NEAR(before.max.x - before.min.x, 8.0f * (0.5f + 0.5f * 1.7320508f), 1e-3f);
}

TEST_F(ParticleDrawTest, StoppedEffectsDrawNothingAndEmptyTheirOutputs)
{
    auto effect = Playing("one");
    struct Case
    {
        int state;
        int drawn;
    };
    // One emitter goes through both rows, so the second also shows that a stopped effect can be
    // played again.
    for (const Case& c : {Case{render::kParticleStopped, 0}, Case{render::kParticlePlaying, 1}})
    {
        effect->SetState(c.state);
        effect->Update(0.001);
        int count = -1;
        math::AABB before;
        // Filled beforehand so that the stopped row proves the box is reset to empty, with min.x
        // at FLT_MAX, and not merely left alone.
        before.Extend({1.0f, 2.0f, 3.0f});
        Frame([&](render::Graphics& graphics)
              { graphics.DrawParticles(effect.get()).Outputs(&count, &before, nullptr); });
        EXPECT_EQ(count, c.drawn) << c.state;
        EXPECT_EQ(int(DrawCalls().size()), c.drawn) << c.state;
        EXPECT_EQ(before.min.x, c.drawn == 0 ? FLT_MAX : before.min.x) << c.state;
    }
}

TEST_F(ParticleDrawTest, AListWithoutItsAtlasIsSkippedAndLoggedOnce)
{
    EXPECT_NE(mLog.find(L"Cannot load the particle atlas 'fx/gone.dds'"), std::wstring::npos)
        << mLog;
    auto effect = Playing("mixed");
    int count = -1;
    for (int frame = 0; frame < 2; ++frame)
    {
        Frame([&](render::Graphics& graphics)
              { graphics.DrawParticles(effect.get()).Outputs(&count, nullptr, nullptr); });
        // 1 particle of "p" and 2 of "q"; the 4 on the missing atlas are neither drawn nor
        // counted.
        EXPECT_EQ(count, 3);
        EXPECT_EQ(DrawCalls().size(), 2u);
    }
    // Both frames met the missing atlas, but only one report may exist. The load message has a
    // quoted path after the word atlas, so it can't match this search.
    const size_t reported = mLog.find(L"atlas 2 ");
    ASSERT_NE(reported, std::wstring::npos) << mLog;
    EXPECT_EQ(mLog.find(L"atlas 2 ", reported + 1), std::wstring::npos) << mLog;

    // Without atlases at all (released at exit) nothing is drawn.
    ParticleSystem::Instance()->ReleaseAtlases();
    Frame([&](render::Graphics& graphics)
          { graphics.DrawParticles(effect.get()).Outputs(&count, nullptr, nullptr); });
    // count still held 3 from the loop, so 0 shows that the output is written even when nothing is
    // drawn.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(DrawCalls().empty());
}

TEST_F(ParticleDrawTest, AListLargerThanOneCacheRunIsStillOneDrawCall)
{
    auto effect = Playing("crowd");
    int count = -1;
    Frame([&](render::Graphics& graphics)
          { graphics.DrawParticles(effect.get()).Outputs(&count, nullptr, nullptr); });
    EXPECT_EQ(count, 5000);
    // 5000 quads make 20000 vertices and 10000 triangles, all in a single call starting at vertex
    // 0.
    EXPECT_EQ(DrawCalls(),
              (test::Calls{"DrawIndexedPrimitive(TriangleList, 0, 0, 20000, 0, 10000)"}));
}

} // namespace
