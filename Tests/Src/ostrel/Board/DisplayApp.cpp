// The game itself on the X display it runs under (Xvfb in CI): it starts on
// a copy of the generated data root (the first argument) with a per-user
// folder of its own, waits until the board's first screen has been drawn
// for a while, reads the back buffer and checks that the design area is not
// the empty black canvas, writes the frame it checked as "display_frame.tga"
// into the folder it was started in, and quits. The exit code is 0 when the check
// held, 77 (a skip) without a display or without the data root.

#include "Core/App/WinMain.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Framework/GameWindow.h"
#include "Platform/D3D9/GlGraphicsSystem.h"
#include "Src/ostrel/Game.h"
#include "Tests/Helpers/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr float kWaitSeconds = 2.0f;
constexpr int kWaitFrames = 10;
constexpr float kGiveUpSeconds = 60.0f;

// The folder the program was started in; the game makes its data root the
// current one.
std::filesystem::path gStartFolder;

// An uncompressed 32-bit TGA, rows from the top.
void WriteTga(const std::string& path, int width, int height,
              const std::vector<uint32_t>& pixels)
{
    std::vector<unsigned char> bytes(18, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<unsigned char>(width & 0xFF);
    bytes[13] = static_cast<unsigned char>(width >> 8);
    bytes[14] = static_cast<unsigned char>(height & 0xFF);
    bytes[15] = static_cast<unsigned char>(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28; // top-left origin, 8 alpha bits
    for (const uint32_t pixel : pixels)
    {
        bytes.push_back(static_cast<unsigned char>(pixel & 0xFF));
        bytes.push_back(static_cast<unsigned char>((pixel >> 8) & 0xFF));
        bytes.push_back(static_cast<unsigned char>((pixel >> 16) & 0xFF));
        bytes.push_back(static_cast<unsigned char>(0xFF));
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class DisplayGame : public Game
{
public:
    PvResultEnum OnUpdate(float dt) override
    {
        ++mFrames;
        mClock += dt;
        if (mChecked)
        {
            return PV_OK;
        }
        if (mClock > kGiveUpSeconds)
        {
            std::fprintf(stderr, "display: no frame to check after %.0f s\n", kGiveUpSeconds);
            mChecked = true;
            GetWindow()->Terminate();
        }
        else if (mFrames >= kWaitFrames && mClock >= kWaitSeconds)
        {
            mChecked = true;
            mPassed = CheckFrame();
            GetWindow()->Terminate();
        }
        return PV_OK;
    }

    bool Passed() const { return mPassed; }

private:
    // The back buffer of the frame last presented: some pixel of the design
    // area is not the clear black.
    bool CheckFrame()
    {
        auto* render = static_cast<render::RenderDX9*>(GetRender());
        const int width = GetLayout().mClientSize.x;
        const int height = GetLayout().mClientSize.y;
        std::vector<uint32_t> pixels;
        if (render->GetDevice() == nullptr ||
            !platform::ReadRenderTargetPixels(*render->GetDevice(), 0, 0, width, height,
                                              &pixels) ||
            pixels.size() != size_t(width) * size_t(height))
        {
            std::fprintf(stderr, "display: the back buffer cannot be read\n");
            return false;
        }
        WriteTga((gStartFolder / "display_frame.tga").string(), width, height, pixels);

        // The design area, canvas (0, 0) to (1024, 768), in window pixels.
        const ScreenLayoutPixels area = DesignArea();
        int lit = 0;
        int counted = 0;
        for (int y = area.mTop; y < area.mBottom; y += 4)
        {
            for (int x = area.mLeft; x < area.mRight; x += 4)
            {
                ++counted;
                if ((pixels[size_t(y) * size_t(width) + size_t(x)] & 0x00FFFFFFu) != 0)
                {
                    ++lit;
                }
            }
        }
        std::printf("display: %d of %d sampled pixels of the design area are drawn\n", lit,
                    counted);
        if (counted == 0 || lit * 2 < counted)
        {
            std::fprintf(stderr, "display: the design area is (mostly) the empty canvas\n");
            return false;
        }
        return true;
    }

    struct ScreenLayoutPixels
    {
        int mLeft = 0;
        int mTop = 0;
        int mRight = 0;
        int mBottom = 0;
    };
    ScreenLayoutPixels DesignArea() const
    {
        const framework::ScreenLayout& layout = GetLayout();
        const auto toX = [&](float x) { return int(x / layout.mScaleX - layout.mOffsetX); };
        const auto toY = [&](float y) { return int(y / layout.mScaleY - layout.mOffsetY); };
        ScreenLayoutPixels area{toX(0.0f), toY(0.0f), toX(float(GetDesignWidth())),
                                toY(float(GetDesignHeight()))};
        area.mLeft = std::max(area.mLeft, 0);
        area.mTop = std::max(area.mTop, 0);
        area.mRight = std::min(area.mRight, layout.mClientSize.x);
        area.mBottom = std::min(area.mBottom, layout.mClientSize.y);
        return area;
    }

    int mFrames = 0;
    float mClock = 0.0f;
    bool mChecked = false;
    bool mPassed = false;
};

} // namespace

app::Application* app::CreateApplication()
{
    return new DisplayGame;
}

int main(int argc, char** argv)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
    {
        std::fprintf(stderr, "display: no X display, skipped\n");
        return 77;
    }
    std::error_code error;
    gStartFolder = std::filesystem::current_path(error);
    if (argc < 2 || !std::filesystem::is_directory(argv[1], error))
    {
        std::fprintf(stderr, "display: no generated data root given, skipped\n");
        return 77;
    }
    // Both folders outlive the engine's services, which save the profiles
    // when they go at exit.
    static const test::TempDir data;
    std::filesystem::copy(argv[1], data.Path(), std::filesystem::copy_options::recursive, error);
    if (error)
    {
        std::fprintf(stderr, "display: the data root cannot be copied\n");
        return 1;
    }
    static const test::TempDir home;
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);

    const std::string dataRoot = data.Folder();
    const char* arguments[] = {argv[0], "--data_path", dataRoot.c_str()};
    app::WinMain(3, arguments);

    const auto* game = static_cast<DisplayGame*>(app::Application::Peek());
    const bool passed = game != nullptr && game->Passed();
    std::printf(passed ? "display: passed\n" : "display: FAILED\n");
    return passed ? 0 : 1;
}
