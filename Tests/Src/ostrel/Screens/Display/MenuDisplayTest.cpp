// The title screen and a message over it, drawn from the generated data on
// the OpenGL device in a real window on the X display the tests run under
// (Xvfb with llvmpipe in CI), read back from the back buffer and kept as
// main_menu.png and message.png in the build folder's artifacts directory.
// Skipped without a display or without generated data.

#include "Core/Base/Singletone.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Resource/ResourceManager.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/FakeDevice.h"
#include "Platform/D3D9/GlGraphicsSystem.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Screens/HUDMainMenu.h"
#include "Src/ostrel/Screens/HUDModalMessage.h"
#include "Tests/Helpers/GeneratedData.h"
#include "Tests/Helpers/Render/DisplayWindow.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Helpers/TempDir.h"
#include "Tests/Src/ostrel/Fakes/FakeGameApplication.h"
#include "Tests/Src/ostrel/Fakes/RecordingBoard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace
{

// The canvas: 1366 wide, its design area from x = 0 at pixel 171.
constexpr int kWidth = 1366;
constexpr int kHeight = 768;
constexpr int kCanvasLeft = 171;

const wchar_t* const kFonts[] = {kFontMain32Regular, kFontMain32Bold,      kFontMain42Regular,
                                 kFontMain42Bold,    kFontMain42Condensed, kFontTitle};

class MenuDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!test::UseRealDisplay(mUser.Folder()))
        {
            GTEST_SKIP() << "no X display";
        }
        if (!test::CopyGeneratedData(mData))
        {
            GTEST_SKIP() << "no generated data";
        }
        mPrevious = std::filesystem::current_path();
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                      base::ToWideString(mData.Folder(), base::StringEncoding::Utf8)),
                  PV_OK);
        ASSERT_TRUE(mWindow.Open(L"MenuDisplayTest", kWidth, kHeight));
        mRender = std::make_unique<render::RenderDX9>();
        render::RenderInitParam param;
        param.mWidth = kWidth;
        param.mHeight = kHeight;
        ASSERT_EQ(mRender->InitRender(&mWindow, param), PV_OK);
        new test::FakeGameApplication(mRender.get()); // owned by the singleton registry
        audio::UseDevice(&mAudio);
        for (const wchar_t* name : kFonts)
        {
            auto font = resource::ResourceManager::Instance()->Get<render::BMFont>(name);
            ASSERT_TRUE(font) << base::ToNarrowString(name);
            font->SetRender(mRender.get());
            ASSERT_EQ(font->Load(), PV_OK) << base::ToNarrowString(name);
            mBoard.mFonts[name] = font.Get();
            mFonts.push_back(font);
        }
        mContext.mBoard = &mBoard;
    }

    void TearDown() override
    {
        mFonts.clear();
        base::SingletoneBase::DestroyAll();
        mRender.reset();
        audio::Free();
        audio::UseDevice(nullptr);
        if (!mPrevious.empty())
        {
            std::filesystem::current_path(mPrevious);
        }
    }

    // One frame of the windows, bottom first, read back.
    std::vector<uint32_t> Frame(const std::vector<HUDWindow*>& windows)
    {
        EXPECT_TRUE(mRender->IsReady());
        EXPECT_EQ(mRender->BeginFrame(), PV_OK);
        {
            render::Graphics graphics(mRender.get());
            graphics.Clear(render::kClearColor, render::Color(0xFF000000u), 1.0f, 0);
            math::Transform3D canvas;
            canvas.Translate(float(kCanvasLeft), 0.0f, 0.0f);
            graphics.mWorldTransform = &canvas;
            for (HUDWindow* window : windows)
            {
                window->draw(&graphics);
            }
        }
        EXPECT_EQ(mRender->EndFrame(), PV_OK);
        EXPECT_EQ(mRender->Execute(), PV_OK);
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(platform::ReadRenderTargetPixels(*mRender->GetDevice(), 0, 0, kWidth, kHeight,
                                                     &pixels));
        pixels.resize(size_t(kWidth) * kHeight);
        return pixels;
    }

    // The pixel at a canvas point of the design area.
    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y)
    {
        return pixels[size_t(int(y) * kWidth + int(x) + kCanvasLeft)];
    }
    // How many pixels of the canvas rectangle differ between two frames.
    static int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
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
    static void Save(const std::vector<uint32_t>& pixels, const char* name)
    {
        const std::filesystem::path folder = ZENTH_ARTIFACTS_DIR;
        std::filesystem::create_directories(folder);
        const std::string bytes = test::DevilFile(test::Picture{kWidth, kHeight, pixels}, L".png");
        std::ofstream(folder / name, std::ios::binary)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }

    test::TempDir mUser;
    test::TempDir mData;
    std::filesystem::path mPrevious;
    test::DisplayWindow mWindow;
    std::unique_ptr<render::RenderDX9> mRender;
    audio::FakeDevice mAudio;
    std::vector<resource::ResourceHandle<render::BMFont>> mFonts;
    test::RecordingBoard mBoard;
    HudContext mContext;
};

TEST_F(MenuDisplay, TheTitleScreenAndAMessageOverIt)
{
    HUDMainMenu menu(&mContext);
    ASSERT_NE(menu.findOwnButton(L"play"), nullptr);
    ASSERT_EQ(menu.mTextAnchors.count(L"greet"), 1u);
    const std::vector<uint32_t> title = Frame({&menu});
    Save(title, "main_menu.png");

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
    Save(over, "message.png");
    EXPECT_NE(At(over, 512, 384), At(title, 512, 384));
    EXPECT_GT(Differing(over, title, {412, 334, 200, 100}), 200 * 100 * 9 / 10);
}

} // namespace
