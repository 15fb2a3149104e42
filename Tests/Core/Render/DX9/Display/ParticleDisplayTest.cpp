// Particle effects drawn through the drawing context by the Direct3D 9 back
// end on the OpenGL device, in a real window on the X display the tests run
// under, with the pixels read back. Skipped when there is no display at all.

#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Platform/D3D9/GlGraphicsSystem.h"
#include "Platform/Win32/Files.h"
#include "Tests/Helpers/DdsWriter.h"
#include "Tests/Helpers/Render/DisplayWindow.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

// The width holds two halves of 64 pixels with one effect in the middle of each. At 16 pixels wide
// they cover about x 24 to 40 and 88 to 104, leaving x 64 as plain background.
constexpr int kWidth = 128;
constexpr int kHeight = 96;

// "glow" and "plain" are one still white particle at half opacity, 16 pixels
// wide; glow is intense.
const char* const kEffects = R"(<effects version="1">
  <atlas image="white.dds" width="4" height="4"><frame name="w" width="4" height="4"/></atlas>
  <emitter name="glow" loop="1">
    <particles frames="w" burst="1" life="10000" size="16" color="#ffffff80" intense="1"/>
  </emitter>
  <emitter name="plain" loop="1">
    <particles frames="w" burst="1" life="10000" size="16" color="#ffffff80"/>
  </emitter>
</effects>)";

// The red, green and blue bytes of a pixel.
int Channel(uint32_t pixel, int shift)
{
    return int((pixel >> shift) & 255);
}

// Sets up in order of need: data files, window, renderer, then the particle system that loads its
// atlas through the renderer. TearDown goes back the other way and also runs after a skip or a
// failed SetUp, so it has to cope with members that were not filled.
class ParticleDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
        {
            GTEST_SKIP() << "no X display";
        }
        // Must come before the window is opened, or there would be no real surface to read pixels
        // from.
        platform::SetSimulatedWindows(false);
        // Points the per-user data folder at a temporary one, so the run leaves the user's own
        // data alone; the 1 replaces a value already set.
        setenv("XDG_DATA_HOME", mFolder.Folder().c_str(), 1);
        // Saved before SetRoot, so that TearDown can return to it.
        ASSERT_TRUE(platform::GetCurrentFolder(mPreviousFolder));
        mData.WriteFile("fx/effects.ptc", kEffects);
        test::DdsWriter dds(4, 4, test::DdsFormat::Bgra);
        dds.mPixels.assign(dds.LevelSize(), 0xFF);
        const std::vector<uint8_t> bytes = dds.Build();
        mData.WriteFile("fx/white.dds", std::string(bytes.begin(), bytes.end()));
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                      base::ToWideString(mData.Folder(), base::StringEncoding::Utf8)),
                  PV_OK);

        ASSERT_TRUE(mWindow.Open(L"ParticleDisplayTest", kWidth, kHeight));
        mRender = std::make_unique<render::RenderDX9>();
        render::RenderInitParam param;
        param.mWidth = kWidth;
        param.mHeight = kHeight;
        ASSERT_EQ(mRender->InitRender(&mWindow, param), PV_OK);
        render::ParticleSystem::Instance()->SetFolder("fx/");
        ASSERT_EQ(render::ParticleSystem::Instance()->Load("effects", mRender.get()), PV_OK);
        // An atlas that did not load stops the test here instead of showing up later as a wrong
        // pixel.
        ASSERT_NE(render::ParticleSystem::Instance()->GetAtlas(0), nullptr);
    }

    void TearDown() override
    {
        // Peek can return null, as when SetUp skipped before the particle system was used.
        if (render::ParticleSystem::Peek() != nullptr)
        {
            // The atlases were loaded through mRender, so they have to go before it is reset.
            render::ParticleSystem::Peek()->ReleaseAtlases();
        }
        mRender.reset();
        // Still empty when SetUp skipped before saving the folder.
        if (!mPreviousFolder.empty())
        {
            platform::SetCurrentFolder(mPreviousFolder);
        }
        base::SingletoneBase::DestroyAll();
    }

    std::unique_ptr<render::ParticleEmitter> Playing(const std::string& name, float x, float y)
    {
        auto emitter = render::ParticleSystem::Instance()->CreateEmitter(name);
        EXPECT_NE(emitter, nullptr) << name;
        if (emitter != nullptr)
        {
            // Placed before the first update, so that the burst already starts at x, y.
            emitter->SetPosition({x, y, 0.0f}, 0);
            emitter->SetState(render::kParticlePlaying);
            emitter->Update(0.016);
        }
        return emitter;
    }

    uint32_t Pixel(int x, int y)
    {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(platform::ReadRenderTargetPixels(*mRender->GetDevice(), x, y, 1, 1, &pixels));
        // A failed read gives 0, which also misses the expected channel values, the lowest being
        // 0x3F.
        return pixels.empty() ? 0 : pixels[0];
    }

    test::TempDir mFolder;
    test::TempDir mData;
    std::string mPreviousFolder;
    test::DisplayWindow mWindow;
    std::unique_ptr<render::RenderDX9> mRender;
};

TEST_F(ParticleDisplay, AnIntenseEffectBrightensThePixelsUnderIt)
{
    auto glow = Playing("glow", 32.0f, 48.0f);
    auto plain = Playing("plain", 96.0f, 48.0f);
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(plain, nullptr);
    // 0.25 * 255 = 63.75, cut down to 63, or 0x3F.
    const render::Color grey(0.25f, 0.25f, 0.25f, 1.0f);

    ASSERT_TRUE(mRender->IsReady());
    ASSERT_EQ(mRender->BeginFrame(), PV_OK);
    {
        // The inner block destroys the drawing context before the frame is ended. The pixels are
        // read only after Execute.
        render::Graphics graphics(mRender.get());
        ASSERT_EQ(graphics.Clear(render::kClearColor, grey, 1.0f, 0), PV_OK);
        graphics.DrawParticles(glow.get());
        graphics.DrawParticles(plain.get());
    }
    ASSERT_EQ(mRender->EndFrame(), PV_OK);
    ASSERT_EQ(mRender->Execute(), PV_OK);

    // Grey 0x3F plus half of white: 0xBF; mixed half and half instead: 0x9F.
    const uint32_t background = Pixel(64, 48);
    // The particle's alpha 0x80 is about half, so it adds 128 to the full background: 63 + 128 =
    // 191, or 0xBF.
    const uint32_t brightened = Pixel(32, 48);
    // Ordinary blending first scales the background down: 63 * 0.498 + 255 * 0.502 is about 159,
    // or 0x9F.
    const uint32_t mixed = Pixel(96, 48);
    // The shifts cover the three colour bytes and leave out alpha.
    for (int shift : {0, 8, 16})
    {
        EXPECT_NEAR(Channel(background, shift), 0x3F, 1) << std::hex << background;
        EXPECT_NEAR(Channel(brightened, shift), 0xBF, 2) << std::hex << brightened;
        EXPECT_NEAR(Channel(mixed, shift), 0x9F, 2) << std::hex << mixed;
    }
}

} // namespace
