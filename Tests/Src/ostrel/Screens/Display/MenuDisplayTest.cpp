// The title screen and a message over it, drawn from the generated data on
// the OpenGL device in a real window on the X display the tests run under
// (Xvfb with llvmpipe in CI), read back from the back buffer and kept as
// main_menu.png and message.png in the build folder's artifacts directory.
// Skipped without a display or without generated data.

#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/FakeDevice.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Screens/HUDMainMenu.h"
#include "Src/ostrel/Screens/HUDModalMessage.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/Display/DisplayRig.h"
#include "Tests/Src/ostrel/Fakes/RecordingBoard.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// The canvas: 1366 wide, its design area from x = 0 at pixel 171.
constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kCanvasLeft = 171;

class MenuDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* missing = mRig.Missing(mData))
        {
            GTEST_SKIP() << missing;
        }
        ASSERT_NO_FATAL_FAILURE(mRig.Open(L"MenuDisplayTest"));
        audio::UseDevice(&mAudio);
        ASSERT_NO_FATAL_FAILURE(mRig.LoadFonts(test::BoardFonts(), mBoard));
        mContext.mBoard = &mBoard;
    }

    void TearDown() override
    {
        mRig.Close();
        audio::Free();
        audio::UseDevice(nullptr);
    }

    // One frame of the windows, bottom first, read back.
    std::vector<uint32_t> Frame(const std::vector<HUDWindow*>& windows)
    {
        return mRig.DrawFrame(
            [&](render::Graphics& graphics)
            {
                for (HUDWindow* window : windows)
                {
                    window->draw(&graphics);
                }
            });
    }
    uint32_t At(const std::vector<uint32_t>& pixels, float x, float y) const
    {
        return mRig.At(pixels, x, y);
    }
    // How many pixels of the canvas rectangle differ between two frames.
    int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                  const math::Rect<float>& rect)
    {
        int count = 0;
        for (int y = int(rect.y); y < int(rect.y + rect.height); ++y)
        {
            for (int x = int(rect.x); x < int(rect.x + rect.width); ++x)
            {
                count += At(a, float(x), float(y)) != At(b, float(x), float(y)) ? 1 : 0;
            }
        }
        return count;
    }

    test::DataRoot mData;
    test::DisplayRig mRig{kWidth, kHeight, kCanvasLeft};
    audio::FakeDevice mAudio;
    test::RecordingBoard mBoard;
    HudContext mContext;
};

TEST_F(MenuDisplay, TheTitleScreenAndAMessageOverIt)
{
    HUDMainMenu menu(&mContext);
    ASSERT_NE(menu.findOwnButton(L"play"), nullptr);
    ASSERT_EQ(menu.mTextAnchors.count(L"greet"), 1u);
    const std::vector<uint32_t> title = Frame({&menu});
    mRig.Save(title, "main_menu.png");

    // The play button: its own pixels over the backdrop.
    HUDButtonOver* play = menu.findOwnButton(L"play");
    const math::Rect<float> playRect = play->mNormal->mRect;
    play->mShown = false;
    const std::vector<uint32_t> withoutPlay = Frame({&menu});
    play->mShown = true;
    EXPECT_GT(Differing(title, withoutPlay, playRect), int(playRect.width * playRect.height) / 4);

    // The greeting stands in its box.
    const math::Rect<float> greetRect = menu.mTextAnchors.at(L"greet")->mRect;
    const std::wstring greeting = menu.findText(L"greet")->mText;
    menu.setText(L"greet", L"");
    const std::vector<uint32_t> withoutGreeting = Frame({&menu});
    menu.setText(L"greet", greeting);
    EXPECT_GT(Differing(title, withoutGreeting, greetRect), 50);

    // A message darkens the menu and lays its backdrop over the centre.
    HUDModalMessage message(&mContext, L"Caption", L"The message", -1);
    const std::vector<uint32_t> over = Frame({&menu, &message});
    mRig.Save(over, "message.png");
    EXPECT_NE(At(over, 512, 384), At(title, 512, 384));
    EXPECT_GT(Differing(over, title, {412, 334, 200, 100}), 200 * 100 * 9 / 10);
}

} // namespace
