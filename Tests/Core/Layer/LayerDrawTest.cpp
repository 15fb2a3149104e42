/*
 * Checks what image, text and particle layers send to a fake graphics device. The fixture writes
 * small pictures, fonts and effects into a temporary data root and loads them through the real
 * managers. Tests then draw inside a frame and inspect the recorded calls and vertices, which
 * carry a shift of half a pixel. They also cover the look restored to the drawing context,
 * pixel-exact hits, and which side owns an image or emitter.
 */
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Platform/Particles/Emitter.h"
#include "Tests/Core/Render/GraphicsFixture.h"
#include "Tests/Helpers/DdsWriter.h"
#include "Tests/Helpers/PsdWriter.h"
#include "Tests/Helpers/Render/FontFiles.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Helpers/TempDir.h"

#include <algorithm>
#include <filesystem>

namespace
{

// Layers drawn through a drawing context over the fake device, with a data
// root for layouts and fonts.
class LayerDraw : public test::GraphicsTest
{
protected:
    void SetUp() override
    {
        test::GraphicsTest::SetUp();
        // Noted before the root is set, so that TearDown can put the working directory back.
        mPrevious = std::filesystem::current_path();
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                      base::ToWideString(mDir.Folder(), base::StringEncoding::Utf8)),
                  PV_OK);
    }
    void TearDown() override
    {
        // The atlases are let go while the renderer they were loaded with still exists, and before
        // the singletons are destroyed.
        render::ParticleSystem::Instance()->ReleaseAtlases();
        std::filesystem::current_path(mPrevious);
        base::SingletoneBase::DestroyAll();
    }

    // Looks for an exact text match among the recorded calls, wherever it occurs.
    bool Called(const std::string& call) const
    {
        const test::Calls& calls = mRig.mDevice.GetCalls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    // A 16 x 8 picture of a layout whose only opaque pixel is (9, 4).
    std::unique_ptr<render::Image> MaskedImage()
    {
        std::vector<uint32_t> pixels(16 * 8, 0x00FFFFFFu);
        // Rows are stored one after another, so (9, 4) is index 4 * 16 + 9 = 73. The other pixels
        // have alpha 0.
        pixels[4 * 16 + 9] = 0xFFFFFFFFu;
        test::PsdWriter writer(16, 8);
        writer.AddLayer("background", 0, 0, 1, 1, {0xFF000000u}); // the bottom record is no layer
        writer.AddLayer("dot", 0, 0, 16, 8, pixels);
        const std::vector<uint8_t> bytes = writer.Build();
        mDir.WriteFile("ui/dot.psd", std::string(bytes.begin(), bytes.end()));
        // The container is kept in the fixture, so it lives on after this method returns; the
        // image is loaded through a plain pointer to it.
        mLayout.reset(file::FileManager::Instance()->OpenImageContainer(L"ui/dot"));
        std::unique_ptr<render::Image> image;
        EXPECT_NE(mLayout, nullptr);
        EXPECT_EQ(mRig.mRender.LoadImage(L"dot", mLayout.get(), &image, nullptr), PV_OK);
        return image;
    }

    // Size 10, every glyph 6 wide with an advance of 6.
    resource::ResourceHandle<render::BMFont> LoadFont()
    {
        test::FontDescription font;
        font.mSize = 10;
        font.mBase = 8;
        font.mLineHeight = 10;
        font.mScaleW = 32;
        font.mScaleH = 32;
        font.mPages = {"small_0.tga"};
        // Only these three characters have glyphs, so test texts must be made of them.
        for (unsigned id : {unsigned('a'), unsigned('b'), unsigned(' ')})
        {
            font.mGlyphs.push_back(test::FontGlyph{id, 0, 0, 6, 10, 0, 0, 6, 0});
        }
        const test::Picture page{32, 32, std::vector<uint32_t>(32 * 32, 0xFFFFFFFFu)};
        mDir.WriteFile("fonts/small_0.tga", test::TgaFile(page, true));
        mDir.WriteFile("fonts/small.fnt", test::FntFile(font));
        auto handle = resource::ResourceManager::Instance()->Get<render::BMFont>(L"fonts/small");
        handle->SetRender(&mRig.mRender);
        EXPECT_EQ(handle->Load(), PV_OK);
        return handle;
    }

    // A playing copy of one still, opaque white particle on an 8 x 8 atlas.
    render::ParticleEmitter* PlayingEffect()
    {
        // The files are written and loaded once per fixture. Later calls in the same test only
        // create another emitter from the loaded effect.
        if (!mEffectsLoaded)
        {
            test::DdsWriter atlas(8, 8, test::DdsFormat::Bgra);
            // Every byte is 0xFF, which makes each texel opaque white.
            atlas.mPixels.assign(atlas.LevelSize(), 0xFF);
            const std::vector<uint8_t> bytes = atlas.Build();
            mDir.WriteFile("fx/a.dds", std::string(bytes.begin(), bytes.end()));
            mDir.WriteFile("fx/effects.ptc", R"(<effects version="1">
  <atlas image="a.dds" width="8" height="8"><frame name="p" width="8" height="8"/></atlas>
  <emitter name="one" loop="1"><particles frames="p" burst="1" life="1000" size="8"/></emitter>
</effects>)");
            render::ParticleSystem::Instance()->SetFolder("fx/");
            EXPECT_EQ(render::ParticleSystem::Instance()->Load("effects", &mRig.mRender), PV_OK);
            mEffectsLoaded = true;
        }
        std::unique_ptr<render::ParticleEmitter> emitter =
            render::ParticleSystem::Instance()->CreateEmitter("one");
        EXPECT_NE(emitter, nullptr);
        emitter->SetState(render::kParticlePlaying);
        // A tiny step is enough to bring out the burst's single particle, and leaves it close to
        // the start of its life.
        emitter->Update(0.001);
        // Ownership passes to the caller, which must give it to a layer as owned or hold it in a
        // smart pointer.
        return emitter.release();
    }

    test::TempDir mDir;
    std::filesystem::path mPrevious;
    std::unique_ptr<file::ImageContainer> mLayout;
    bool mEffectsLoaded = false;
};

} // namespace

TEST_F(LayerDraw, ImageLayerDrawsWithItsTransformColourAndOpacity)
{
    layer::Layer root;
    layer::ImageLayer picture;
    // Passing false leaves the image with the fixture; the layer only borrows it.
    picture.SetImage(mImage.get(), false);
    root.AddChild(&picture);
    root.SetPosition(100.0f, 50.0f, 0.0f);
    root.mOpacity = 0.5f;
    picture.SetPosition(10.0f, 0.0f, 0.0f);
    picture.mColor = {1.0f, 0.5f, 0.0f, 1.0f};

    // An unusual colour, so that a context reset to a default would not pass for one restored.
    const render::Color before(0.2f, 0.3f, 0.4f, 1.0f);
    Frame(
        [&](render::Graphics& g)
        {
            g.SetColor(before);
            root.Draw(&g);
            // The context gets its own look back.
            EXPECT_EQ(g.mColor, before);
            EXPECT_EQ(g.mWorldTransform, nullptr);
            EXPECT_EQ(g.GetDefaultShaderKind(), render::kShaderTextured);
        });
    ASSERT_EQ(DrawCalls().size(), 1u);
    const auto v = Vertices2D(4);
    // The parent's and the layer's positions add up to (110, 50). The opposite corner at (174, 82)
    // follows from the picture's 64 x 32 size.
    ExpectCorner(v[0], 110.0f - 0.5f, 50.0f - 0.5f, 0.0f, 0.0f);
    ExpectCorner(v[2], 174.0f - 0.5f, 82.0f - 0.5f, 1.0f, 1.0f);
    // The parent's opacity multiplies the layer's alpha: 1 * 0.5 = 0.5, with the colour channels
    // unchanged.
    EXPECT_EQ(v[0].diffuse, render::Color(1.0f, 0.5f, 0.0f, 0.5f).ToARGB());
    EXPECT_FALSE(Called("SetRenderState(DestinationBlend, One)"));
}

TEST_F(LayerDraw, TintedAndAdditiveLayersSwitchShaderAndBlend)
{
    layer::ImageLayer picture;
    picture.SetImage(mImage.get(), false);
    picture.mTinted = true;
    picture.mTint = 0.75f;
    picture.mAdditive = true;
    Frame(
        [&](render::Graphics& g)
        {
            // Differs from the layer's 0.75, so the check after the draw shows that the context's
            // own tint came back.
            g.mTint = 0.1f;
            picture.Draw(&g);
            EXPECT_FLOAT_EQ(g.mTint, 0.1f);
            EXPECT_EQ(g.GetDefaultShaderKind(), render::kShaderTextured);
        });
    ASSERT_EQ(DrawCalls().size(), 1u);
    // The tint travels to the shader in the specular colour of the vertices.
    EXPECT_EQ(Vertices2D(4)[0].specular, render::TintToSpecular(0.75f));
    EXPECT_TRUE(Called("SetRenderState(DestinationBlend, One)"));

    // Nothing to draw: nothing recorded.
    layer::ImageLayer empty;
    // A layer without an image succeeds and draws nothing. The draw call of the previous frame no
    // longer shows up in the list.
    Frame([&](render::Graphics& g) { EXPECT_EQ(empty.Draw(&g), PV_OK); });
    EXPECT_TRUE(DrawCalls().empty());
}

TEST_F(LayerDraw, ImageLayerIsHitWhereItsPixelsAreOpaque)
{
    layer::Layer root;
    layer::ImageLayer picture;
    // The layer takes over the released image and has to free it.
    picture.SetImage(MaskedImage().release(), true);
    root.AddChild(&picture);
    class Counter : public layer::HitTestListener
    {
    public:
        PvResultEnum OnMouseDown(const math::Point3&, int) override
        {
            ++mHits;
            return PV_OK;
        }
        int mHits = 0;
    } counter;
    picture.mListener = &counter;

    // Points are rounded to the nearest pixel: (9.4, 3.6) gives (9, 4), while 9.6 gives column 10,
    // which is transparent. This agrees with the half pixel shift used in drawing.
    EXPECT_TRUE(picture.HitTestPoint({9.4f, 3.6f, 0.0f})); // the pixel (9, 4)
    EXPECT_FALSE(picture.HitTestPoint({9.6f, 3.6f, 0.0f}));
    bool consumed = false;
    root.DispatchMouseDown({9.0f, 4.0f, 0.0f}, {}, &consumed);
    EXPECT_TRUE(consumed);
    // The flag is still true from the hit before, so the dispatch itself must clear it on a miss.
    root.DispatchMouseDown({2.0f, 2.0f, 0.0f}, {}, &consumed);
    EXPECT_FALSE(consumed);
    EXPECT_EQ(counter.mHits, 1);
    // The box covers the full width of the picture, not just its opaque pixel.
    EXPECT_FLOAT_EQ(picture.mLocalBox.max.x, 16.0f);

    // The same image again keeps it; another one replaces (and frees) it.
    render::Image* owned = picture.GetImage();
    // Setting the owned image again must not free it, or the layer would be left with a dead
    // pointer; the hit below also shows that its mask still works.
    picture.SetImage(owned, true);
    EXPECT_EQ(picture.GetImage(), owned);
    EXPECT_TRUE(picture.HitTestPoint({9.0f, 4.0f, 0.0f}));
    // The pointer in owned is dead after this call and must not be used again.
    picture.SetImage(mImage.get(), false);
    EXPECT_FALSE(picture.OwnsImage());
}

TEST_F(LayerDraw, TextLayerMeasuresDrawsAndSnaps)
{
    resource::ResourceHandle<render::BMFont> font = LoadFont();
    layer::TextLayer text(font, L"ab");
    text.mHorizontalAlignment = render::kAlignCentre;
    text.SetPosition(20.3f, 10.0f, 0.0f);
    // The box is computed here, so it has to be called before the box is read.
    text.UpdateBounds();
    // Twelve wide, centred: -6 to 6.
    EXPECT_FLOAT_EQ(text.mLocalBox.min.x, -6.0f);
    EXPECT_FLOAT_EQ(text.mLocalBox.max.x, 6.0f);
    EXPECT_FLOAT_EQ(text.mLocalBox.max.y, 10.0f);

    // Snapping moves x from 20.3 to 20, which puts the left edge at 20 - 6 = 14, on a whole pixel.
    text.SnapToPixel();
    EXPECT_FLOAT_EQ(text.mX, 20.0f);
    EXPECT_FLOAT_EQ(text.mY, 10.0f);

    Frame(
        [&](render::Graphics& g)
        {
            text.Draw(&g);
            EXPECT_EQ(g.mFont, nullptr); // the layer's font was current only for its draw
        });
    ASSERT_EQ(DrawCalls().size(), 1u);
    // Two glyphs of four vertices each; index 4 starts the b, one advance of 6 to the right of the
    // a.
    const auto v = Vertices2D(8);
    EXPECT_FLOAT_EQ(v[0].x, 14.0f - 0.5f); // 20 - 6
    EXPECT_FLOAT_EQ(v[4].x, 20.0f - 0.5f);

    // Wrapped text box: two lines of one word.
    layer::TextLayer box(font, L"ab ab", 13.0f, 0.0f, render::kLineLeft, true);
    box.UpdateBounds();
    EXPECT_FLOAT_EQ(box.mLocalBox.max.y, 20.0f);

    layer::TextLayer silent(resource::ResourceHandle<render::Font>(), L"ab");
    silent.UpdateBounds();
    // Without a font the box stays empty, which shows as a minimum greater than its maximum.
    EXPECT_GT(silent.mLocalBox.min.x, silent.mLocalBox.max.x);
    Frame([&](render::Graphics& g) { silent.Draw(&g); });
    EXPECT_TRUE(DrawCalls().empty());
}

TEST_F(LayerDraw, ParticlesLayerDrawsItsEffectThroughItsPlaceAndLook)
{
    layer::Layer root;
    layer::ParticlesLayer sparks;
    root.AddChild(&sparks);
    sparks.SetEmitter(PlayingEffect(), true);
    sparks.SetPosition(10.0f, 20.0f, 0.0f);
    sparks.mOpacity = 0.5f;
    // A copy of the particle's corners in the emitter's own space. The drawn vertices must equal
    // them plus the layer's position, less half a pixel.
    const particles::ParticleQuad quad =
        sparks.GetEmitter()->GetLibraryEmitter()->BuildRenderedLists().at(0).quads[0];

    Frame([&](render::Graphics& g) { root.Draw(&g); });
    ASSERT_EQ(DrawCalls().size(), 1u);
    const auto v = Vertices2D(4);
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_FLOAT_EQ(v[size_t(c)].x, quad.corners[c].x + 10.0f - 0.5f);
        EXPECT_FLOAT_EQ(v[size_t(c)].y, quad.corners[c].y + 20.0f - 0.5f);
    }
    // Half of 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(v[0].diffuse >> 24, 127u); // the effective opacity as alpha

    // No box, never hit.
    bool consumed = true;
    root.DispatchMouseDown({12.0f, 22.0f, 0.0f}, {}, &consumed);
    EXPECT_FALSE(consumed);
}

TEST_F(LayerDraw, ParticlesLayerReplacesAndFreesItsOwnedEmitter)
{
    layer::ParticlesLayer sparks;
    render::ParticleEmitter* first = PlayingEffect();
    sparks.SetEmitter(first, true);
    // Freeing the old emitter without comparing pointers would destroy the very one being set.
    sparks.SetEmitter(first, true); // the same one again: kept
    EXPECT_EQ(sparks.GetEmitter(), first);
    std::unique_ptr<render::ParticleEmitter> borrowed(PlayingEffect());
    sparks.SetEmitter(borrowed.get(), false); // frees the first
    EXPECT_FALSE(sparks.OwnsEmitter());
    // The borrowed emitter is declared after the layer and so is destroyed before it; clearing the
    // pointer here keeps the layer from holding a dead one.
    sparks.SetEmitter(nullptr, false);
    Frame([&](render::Graphics& g) { EXPECT_EQ(sparks.Draw(&g), PV_OK); });
    EXPECT_TRUE(DrawCalls().empty());
}
