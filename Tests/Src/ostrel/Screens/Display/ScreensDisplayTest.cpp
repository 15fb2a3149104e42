// The options dialog and a logo page drawn on the OpenGL device in a real
// window on the X display the tests run under (Xvfb with llvmpipe in CI),
// read back, checked at a few pixels and saved as pictures in the build
// folder's artifacts directory. Skipped without a display.

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Graphics.h"
#include "Core/Widget/FrameManager.h"
#include "Src/ostrel/Screens/LogoPages.h"
#include "Src/ostrel/Screens/OptionsDialog.h"
#include "Src/ostrel/Screens/SplashPage.h"
#include "Tests/Helpers/Render/FontFiles.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Src/ostrel/Fakes/Display/DisplayRig.h"
#include "Tests/Src/ostrel/Fakes/ProgressWorld.h"
#include "Tests/Src/ostrel/Fakes/RecordingBoard.h"
#include "Tests/Src/ostrel/Fakes/RecordingCheatKeys.h"
#include "Tests/Src/ostrel/Screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

// As wide as the game's canvas: the design area, then a strip beside it.
constexpr int kWidth = 1366;
constexpr int kHeight = 768;

constexpr uint32_t kTitle = 0xFF203040u;
constexpr uint32_t kBar = 0xFF00C000u;
constexpr uint32_t kBack = 0xFF101010u;
constexpr uint32_t kThumb = 0xFFE0C000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kLogo = 0xFFC04020u;

bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        if (std::abs(int((actual >> shift) & 255) - int((expected >> shift) & 255)) > 8)
        {
            return false;
        }
    }
    return true;
}

// A font whose '?' (what a missing text shows) is a solid 12 x 24 box.
void WriteFont(const test::DataRoot& data, const std::string& name)
{
    test::Picture page{16, 32, std::vector<uint32_t>(16 * 32, 0u)};
    for (int y = 0; y < 24; ++y)
    {
        for (int x = 0; x < 12; ++x)
        {
            page.mPixels[size_t(y * 16 + x)] = 0xFFFFFFFFu;
        }
    }
    test::FontDescription font;
    font.mSize = 24;
    font.mBase = 24;
    font.mLineHeight = 24;
    font.mScaleW = 16;
    font.mScaleH = 32;
    font.mPages = {name + "_0.tga"};
    font.mGlyphs = {{'?', 0, 0, 12, 24, 0, 0, 12, 0}, {' ', 0, 0, 0, 0, 0, 0, 6, 0}};
    data.Write("ostrel/data/fonts/" + name + "_0.tga", test::TgaFile(page, true));
    data.Write("ostrel/data/fonts/" + name + ".fnt", test::FntFile(font));
}

class ScreensDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* missing = mRig.Missing())
        {
            GTEST_SKIP() << missing;
        }
        test::OptionsLayout().Write(mWorld.mData.Dir(), "ostrel/options");
        WriteFont(mWorld.mData, "main_32_2");
        WriteFont(mWorld.mData, "main_80");
        const test::Picture logo{200, 100, std::vector<uint32_t>(200 * 100, kLogo)};
        mWorld.mData.Write("logo/studio.tga", test::TgaFile(logo, true));
        mWorld.mUser.WriteProfiles("<Profiles currentProfile=\"Player\"><Profile name=\"Player\">"
                                   "<sound v=\"0.25\"/><music v=\"0.75\"/></Profile></Profiles>");
        mWorld.Start();

        ASSERT_NO_FATAL_FAILURE(mRig.Open(L"ScreensDisplayTest"));
        ASSERT_NO_FATAL_FAILURE(
            mRig.LoadFonts({L"ostrel/data/fonts/main_32_2", L"ostrel/data/fonts/main_80"}, mBoard));
    }
    void TearDown() override
    {
        mManager.RemoveAllFrames(true, true);
        mRig.Close();
    }

    uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) const
    {
        return mRig.At(pixels, x, y);
    }

    test::AudioRig mAudio; // outlives the sound system, which goes with the world
    test::ProgressWorld mWorld;
    test::DisplayRig mRig{kWidth, kHeight};
    test::RecordingBoard mBoard;
    test::RecordingCheatKeys mCheats;
    widget::FrameManager mManager;
};

TEST_F(ScreensDisplay, TheOptionsShowTheStoredVolumesAndTheirCaptions)
{
    auto* dialog = new OptionsDialog({&mWorld.mApp, &mBoard, &mWorld.Progress(), &mCheats});
    ASSERT_TRUE(openModalDialog(dialog, &mManager));
    mManager.Update(0.0f);
    const std::vector<uint32_t> pixels =
        mRig.DrawFrame([&](render::Graphics& g) { mManager.Draw(&g); });
    mRig.Save(pixels, "options.png");

    // The sound thumb at 0.25 stands at 270, the music thumb at 0.75 at 370;
    // each bar is lit up to its thumb.
    const struct
    {
        float mX;
        float mY;
        uint32_t mColour;
    } probes[] = {
        {272.0f, 210.0f, kThumb},
        {230.0f, 205.0f, kBar},
        {350.0f, 205.0f, kBack},
        {372.0f, 270.0f, kThumb},
        {330.0f, 265.0f, kBar},
        {420.0f, 265.0f, kBack},
        // The title's "???" centred in its box, the box's edge plain.
        {500.0f, 80.0f, kWhite},
        {590.0f, 80.0f, kTitle},
        {120.0f, 60.0f, kTitle},
    };
    for (const auto& probe : probes)
    {
        EXPECT_TRUE(Near(At(pixels, probe.mX, probe.mY), probe.mColour))
            << probe.mX << "," << probe.mY << " is " << std::hex << At(pixels, probe.mX, probe.mY);
    }
}

TEST_F(ScreensDisplay, ALogoPageHoldsAtTheCentreWithTheStripsLeftAlone)
{
    SplashPage page(loadLogoImage("studio.tga"));
    page.update(0.6f); // holding
    ASSERT_EQ(page.getPhase(), SplashPage::kHolding);
    const std::vector<uint32_t> pixels =
        mRig.DrawFrame([&](render::Graphics& g) { page.draw(&g); });
    mRig.Save(pixels, "logo.png");
    EXPECT_TRUE(Near(At(pixels, 512.0f, 384.0f), kLogo)) << std::hex << At(pixels, 512.0f, 384.0f);
    EXPECT_TRUE(Near(At(pixels, 413.0f, 335.0f), kLogo));
    EXPECT_TRUE(Near(At(pixels, 405.0f, 384.0f), kBlack));
    EXPECT_TRUE(Near(At(pixels, 1100.0f, 384.0f), kBlack)); // the strip beside the design area
}

} // namespace
