// A play-through on the X display (Xvfb in CI): the game's real window and
// OpenGL device, with the same input as on the fake device. Skipped without
// a display.

#include "Tests/Src/ostrel/Play/PlayTest.h"

#include "Core/Render/DX9/RenderDX9.h"
#include "Framework/GameWindow.h"
#include "Platform/D3D9/GlGraphicsSystem.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Game.h"

#include "Tests/Helpers/Render/ImageFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace play
{
namespace
{

class PlayDisplayTest : public PlayTest
{
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
        {
            GTEST_SKIP() << "no X display";
        }
        mDevice = Device::Display;
        PlayTest::SetUp();
    }

    // The last frame as the window shows it (rows from the top); empty when
    // the back buffer cannot be read.
    std::vector<uint32_t> lastFrame(int& width, int& height)
    {
        Game& game = player().game();
        auto* render = static_cast<render::RenderDX9*>(game.GetRender());
        width = game.GetLayout().mClientSize.x;
        height = game.GetLayout().mClientSize.y;
        std::vector<uint32_t> pixels;
        if (render->GetDevice() == nullptr ||
            !platform::ReadRenderTargetPixels(*render->GetDevice(), 0, 0, width, height, &pixels) ||
            pixels.size() != size_t(width) * size_t(height))
        {
            pixels.clear();
        }
        return pixels;
    }

    // Keeps the last frame as artifacts/name in the build folder (the
    // pictures of the game in its README are made so).
    void saveFrame(const std::string& name)
    {
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> pixels = lastFrame(width, height);
        ASSERT_FALSE(pixels.empty()) << "the back buffer cannot be read";
        const std::filesystem::path folder = ZENTH_ARTIFACTS_DIR;
        std::filesystem::create_directories(folder);
        const std::string bytes = test::DevilFile(test::Picture{width, height, pixels}, L".png");
        std::ofstream(folder / name, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }

    // The share of the design area's sampled pixels of the last frame that
    // are not black; -1 when the back buffer cannot be read.
    float drawnShare()
    {
        Game& game = player().game();
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> pixels = lastFrame(width, height);
        if (pixels.empty())
        {
            return -1.0f;
        }
        const framework::ScreenLayout& layout = game.GetLayout();
        const int left = std::max(0, int(-layout.mOffsetX));
        const int right = std::min(width, int(1024.0f / layout.mScaleX - layout.mOffsetX));
        int lit = 0;
        int counted = 0;
        for (int y = 0; y < height; y += 8)
        {
            for (int x = left; x < right; x += 8)
            {
                ++counted;
                lit += (pixels[size_t(y) * size_t(width) + size_t(x)] & 0x00FFFFFFu) != 0 ? 1 : 0;
            }
        }
        return counted > 0 ? float(lit) / float(counted) : -1.0f;
    }
};

// Short, as llvmpipe draws slowly: into the first level, a tower built
// through its radial menu, a kill paid, out through the in-game menu.
TEST_F(PlayDisplayTest, TheFirstLevelIsPlayedOnTheRealWindow)
{
    ASSERT_NO_FATAL_FAILURE(skipLogoPages());
    ASSERT_NO_FATAL_FAILURE(saveFrame("play_menu.png"));
    ASSERT_NO_FATAL_FAILURE(playFromMainMenu(L"Ann"));
    ASSERT_NO_FATAL_FAILURE(startLevel(0));
    EXPECT_GT(drawnShare(), 0.5f) << "the level is not drawn";
    ASSERT_NO_FATAL_FAILURE(skipTutorial());
    ASSERT_NO_FATAL_FAILURE(buildTower(0));
    const int coins = player().coins();
    if (player().map().mGameSpeed == 0.0f)
    {
        ASSERT_TRUE(player().pressButton(L"play_btn")) << player().describe();
    }
    ASSERT_TRUE(player().pressButton(L"speed_btn")) << player().describe();
    ASSERT_TRUE(player().waitFor([&] { return player().coins() > coins; }, 60.0f))
        << "no kill; " << player().describe();
    ASSERT_NO_FATAL_FAILURE(saveFrame("play_level.png"));
    ASSERT_NO_FATAL_FAILURE(leaveLevel(L"mmenu", kStateMainMenu, "the in-game menu's main menu"));
}

} // namespace
} // namespace play
