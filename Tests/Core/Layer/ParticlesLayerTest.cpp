/*
 * Writes a one-particle effect and its atlas to a temporary folder, loads them through the
 * particle system and draws the effect through a layer. The tests compare the recorded vertices
 * with the emitter's own quad and check who frees an emitter. SetUp has to set the file root and
 * write the files before it loads the effect.
 */
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Platform/Particles/Emitter.h"
#include "Tests/Core/Render/GraphicsFixture.h"
#include "Tests/Helpers/DdsWriter.h"
#include "Tests/Helpers/TempDir.h"

#include <filesystem>
#include <memory>

namespace
{

// One still, opaque white particle on an 8 x 8 atlas.
const char* const kEffects = R"(<effects version="1">
  <atlas image="a.dds" width="8" height="8"><frame name="p" width="8" height="8"/></atlas>
  <emitter name="one" loop="1">
    <particles frames="p" burst="1" life="1000" size="8"/>
  </emitter>
</effects>)";

class ParticlesLayerTest : public test::GraphicsTest
{
protected:
    void SetUp() override
    {
        test::GraphicsTest::SetUp();
        // Kept so that TearDown can put the process's current folder back.
        mPrevious = std::filesystem::current_path();
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                      base::ToWideString(mDir.Folder(), base::StringEncoding::Utf8)),
                  PV_OK);
        test::DdsWriter atlas(8, 8, test::DdsFormat::Bgra);
        atlas.mPixels.assign(atlas.LevelSize(), 0xFF);
        const std::vector<uint8_t> bytes = atlas.Build();
        mDir.WriteFile("fx/effects.ptc", kEffects);
        mDir.WriteFile("fx/a.dds", std::string(bytes.begin(), bytes.end()));
        render::ParticleSystem::Instance()->SetFolder("fx/");
        ASSERT_EQ(render::ParticleSystem::Instance()->Load("effects", &mRig.mRender), PV_OK);
    }
    void TearDown() override
    {
        // The atlases are released while the particle system still exists; DestroyAll comes last.
        render::ParticleSystem::Instance()->ReleaseAtlases();
        std::filesystem::current_path(mPrevious);
        base::SingletoneBase::DestroyAll();
    }

    // The caller owns the returned pointer and must hand it to a layer with true or wrap it in a
    // unique_ptr.
    render::ParticleEmitter* Playing()
    {
        std::unique_ptr<render::ParticleEmitter> emitter =
            render::ParticleSystem::Instance()->CreateEmitter("one");
        EXPECT_NE(emitter, nullptr);
        emitter->SetState(render::kParticlePlaying);
        // A short first step lets the burst emit its particle before anything reads the quads.
        emitter->Update(0.001);
        return emitter.release();
    }

    test::TempDir mDir;
    std::filesystem::path mPrevious;
};

} // namespace

TEST_F(ParticlesLayerTest, DrawsTheEffectThroughTheLayersPlaceAndLook)
{
    layer::Layer root;
    layer::ParticlesLayer sparks;
    root.AddChild(&sparks);
    sparks.SetEmitter(Playing(), true);
    sparks.SetPosition(10.0f, 20.0f, 0.0f);
    sparks.mOpacity = 0.5f;
    // The quad is in the emitter's own space, without the layer's position, so it serves as the
    // base for the expected vertices.
    const particles::ParticleQuad quad =
        sparks.GetEmitter()->GetLibraryEmitter()->BuildRenderedLists().at(0).quads[0];

    Frame([&](render::Graphics& g) { root.Draw(&g); });
    ASSERT_EQ(DrawCalls().size(), 1u);
    const auto v = Vertices2D(4);
    for (int c = 0; c < 4; ++c)
    {
        // Direct3D 9 puts pixel centres at whole coordinates, hence the shift by half a pixel
        // after the layer's offset.
        EXPECT_FLOAT_EQ(v[size_t(c)].x, quad.corners[c].x + 10.0f - 0.5f);
        EXPECT_FLOAT_EQ(v[size_t(c)].y, quad.corners[c].y + 20.0f - 0.5f);
    }
    // 0.5 * 255 = 127.5, cut down to 127.
    EXPECT_EQ(v[0].diffuse >> 24, 127u); // the effective opacity as alpha

    // No box, never hit.
    bool consumed = true;
    root.DispatchMouseDown({12.0f, 22.0f, 0.0f}, {}, &consumed);
    EXPECT_FALSE(consumed);
}

TEST_F(ParticlesLayerTest, ANewEmitterReplacesAndFreesTheOwnedOne)
{
    layer::ParticlesLayer sparks;
    render::ParticleEmitter* first = Playing();
    sparks.SetEmitter(first, true);
    // The layer must notice that the pointer is the same before it frees the old emitter, or it
    // would keep a dangling one.
    sparks.SetEmitter(first, true); // the same one again: kept
    EXPECT_EQ(sparks.GetEmitter(), first);
    std::unique_ptr<render::ParticleEmitter> borrowed(Playing());
    // The unique_ptr still owns this emitter, so the layer must not delete it when it is replaced.
    sparks.SetEmitter(borrowed.get(), false); // frees the first
    EXPECT_FALSE(sparks.OwnsEmitter());
    sparks.SetEmitter(nullptr, false);
    // A layer without an emitter draws nothing and still succeeds.
    Frame([&](render::Graphics& g) { EXPECT_EQ(sparks.Draw(&g), PV_OK); });
    EXPECT_TRUE(DrawCalls().empty());
}
