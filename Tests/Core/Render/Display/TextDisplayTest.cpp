// Text drawn through the drawing context with a bitmap font, on the OpenGL
// device in a real window on the X display the tests run under (Xvfb with
// llvmpipe in CI), read back from the back buffer. Skipped without a display.

#include "Core/App/Application.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Platform/D3D9/GlGraphicsSystem.h"
#include "Platform/Win32/Window.h"
#include "Tests/Helpers/Render/DisplayWindow.h"
#include "Tests/Helpers/Render/FontFiles.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

app::Application* app::CreateApplication()
{
    return new app::Application(true, false);
}

namespace
{

// The text covers columns 10 to 26 and rows 21 to 26, so this size leaves a black margin on all
// sides, where stray pixels would show.
constexpr int kWidth = 64;
constexpr int kHeight = 40;

// Glyphs are solid white rectangles on a transparent page, so that every
// pixel a glyph covers is exactly the text colour.
struct GlyphBox
{
    unsigned mId;
    int mX;
    int mWidth;
    int mAdvance;
};
// On the page, A fills columns 1 to 4 and B columns 8 and 9. The space has no width and draws
// nothing, but its advance of 3 still moves the pen.
constexpr GlyphBox kGlyphs[] = {{'A', 1, 4, 6}, {'B', 8, 2, 4}, {' ', 12, 0, 3}};
constexpr int kGlyphHeight = 6;
constexpr int kGlyphTop = 1; // drawn this far below the pen

// Writes a font of one 16 x 8 page and its description into the folder. The pixels and the glyph
// records come from the same table, so they cannot drift apart.
void WriteFont(const test::TempDir& dir)
{
    test::Picture page{16, 8, std::vector<uint32_t>(16 * 8, 0u)};
    test::FontDescription font;
    font.mSize = 8;
    font.mBase = 7;
    font.mLineHeight = 8;
    font.mScaleW = 16;
    font.mScaleH = 8;
    // The page is named without its folder, although it is written to fonts/ beside the .fnt file.
    font.mPages = {"display_0.tga"};
    for (const GlyphBox& box : kGlyphs)
    {
        font.mGlyphs.push_back(
            {box.mId, box.mX, 1, box.mWidth, kGlyphHeight, 0, kGlyphTop, box.mAdvance, 0});
        // Glyphs start at row 1 of the page, as their records above say, and fill rows 1 to 6.
        for (int y = 1; y < 1 + kGlyphHeight; ++y)
        {
            for (int x = box.mX; x < box.mX + box.mWidth; ++x)
            {
                page.mPixels[size_t(y * 16 + x)] = 0xFFFFFFFFu;
            }
        }
    }
    dir.WriteFile("fonts/display_0.tga", test::TgaFile(page, false));
    dir.WriteFile("fonts/display.fnt", test::FntFile(font));
}

// Compares the four 8-bit channels one by one, alpha included, and allows each to be off by 8:
// 0xF7 passes for 0xFF, 0xF6 does not.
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

class TextDisplay : public testing::Test
{
protected:
    void SetUp() override
    {
        // The display is chosen before anything else. When there is none, the skip leaves SetUp
        // here, and TearDown still runs with nothing opened.
        if (!test::UseRealDisplay(mFolder.Folder()))
        {
            GTEST_SKIP() << "no X display";
        }
        // Load failures explain themselves on stderr.
        base::MainLog::Instance()->AddOutput(std::make_unique<base::LogDebugOutput>());
        mPrevious = std::filesystem::current_path();
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                      base::ToWideString(mData.Folder(), base::StringEncoding::Utf8)),
                  PV_OK);
        ASSERT_TRUE(mWindow.Open(L"TextDisplayTest", kWidth, kHeight));
        mRender = std::make_unique<render::RenderDX9>();
        render::RenderInitParam param;
        param.mWidth = kWidth;
        param.mHeight = kHeight;
        ASSERT_EQ(mRender->InitRender(&mWindow, param), PV_OK);
    }

    void TearDown() override
    {
        // The order matters: the font goes first, while the renderer and the singletons it came
        // from still exist, then the renderer, and the singletons last.
        mFont.Release();
        mRender.reset();
        base::SingletoneBase::DestroyAll();
        // Empty when SetUp skipped before storing the folder. The temporary folders are members
        // and outlive TearDown, so the working directory is back in place before they are
        // destroyed.
        if (!mPrevious.empty())
        {
            std::filesystem::current_path(mPrevious);
        }
    }

    test::TempDir mFolder;
    test::TempDir mData;
    std::filesystem::path mPrevious;
    test::DisplayWindow mWindow;
    std::unique_ptr<render::RenderDX9> mRender;
    resource::ResourceHandle<render::BMFont> mFont;
};

TEST_F(TextDisplay, ALineOfTextLandsOnItsGlyphsPixels)
{
    WriteFont(mData);
    mFont = resource::ResourceManager::Instance()->Get<render::BMFont>(L"fonts/display");
    mFont->SetRender(mRender.get());
    ASSERT_EQ(mFont->Load(), PV_OK);

    const std::wstring text = L"AB A";
    const uint32_t yellow = 0xFFFFFF00u;
    const uint32_t black = 0xFF000000u;
    ASSERT_TRUE(mRender->IsReady());
    ASSERT_EQ(mRender->BeginFrame(), PV_OK);
    {
        // The braces end the life of the drawing context before EndFrame closes the frame.
        render::Graphics g(mRender.get());
        g.Clear(render::kClearColor, render::Color(black), 1.0f, 0);
        g.mFont = mFont.Get();
        g.SetColorRGBA(1, 1, 0, 1);
        g.DrawText(text).Translate({10, 20});
    }
    ASSERT_EQ(mRender->EndFrame(), PV_OK);
    ASSERT_EQ(mRender->Execute(), PV_OK);

    // Pens at 10, 16 and (after the space) 23; rows 21 to 26.
    struct Span
    {
        int mLeft;
        int mWidth;
    };
    // Each pen is the previous one plus the advance: 10 + 6 = 16 for B, 16 + 4 = 20 for the space,
    // 20 + 3 = 23 for the second A. The space has no span, so its columns must stay black.
    const Span spans[] = {{10, 4}, {16, 2}, {23, 4}};
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(
        platform::ReadRenderTargetPixels(*mRender->GetDevice(), 0, 0, kWidth, kHeight, &pixels));
    for (int y = 0; y < kHeight; ++y)
    {
        for (int x = 0; x < kWidth; ++x)
        {
            bool inside = false;
            for (const Span& span : spans)
            {
                inside = inside || (x >= span.mLeft && x < span.mLeft + span.mWidth &&
                                    y >= 20 + kGlyphTop && y < 20 + kGlyphTop + kGlyphHeight);
            }
            const uint32_t pixel = pixels[size_t(y * kWidth + x)];
            // An ASSERT stops at the first wrong pixel; otherwise a shifted line would report a
            // failure for many of the 2560 pixels.
            ASSERT_TRUE(Near(pixel, inside ? yellow : black))
                << "pixel " << x << "," << y << " is " << std::hex << pixel;
        }
    }
}

} // namespace
