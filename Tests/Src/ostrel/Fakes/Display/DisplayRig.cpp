/*
 * Takes the game's drawing through a real window and renderer and hands back the finished frame as
 * pixels. Open has to succeed before fonts are loaded or frames drawn, because both use the
 * renderer it creates. The rig keeps the font handles while the board uses the fonts, and Close
 * takes everything but the window down in dependency order.
 */
#include "Tests/Src/ostrel/Fakes/Display/DisplayRig.h"

#include "Core/Base/Singletone.h"
#include "Core/Base/StringUtils.h"
#include "Platform/D3D9/GlGraphicsSystem.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Tests/Helpers/GeneratedData.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/FakeGameApplication.h"
#include "Tests/Src/ostrel/Fakes/RecordingBoard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace test
{

std::vector<const wchar_t*> BoardFonts()
{
    return {kFontMain32Regular, kFontMain32Bold,      kFontMain42Regular,
            kFontMain42Bold,    kFontMain42Condensed, kFontTitle};
}

const char* DisplayRig::Missing() const
{
    return UseRealDisplay(mUser.Folder()) ? nullptr : "no X display";
}

const char* DisplayRig::Missing(const DataRoot& data) const
{
    // The display is checked first, so no data is copied for a test that will be skipped anyway.
    if (const char* missing = Missing())
    {
        return missing;
    }
    return CopyGeneratedData(data.Dir()) ? nullptr : "no generated data set";
}

void DisplayRig::Open(const wchar_t* name)
{
    ASSERT_TRUE(mWindow.Open(name, mWidth, mHeight));
    mRender = std::make_unique<render::RenderDX9>();
    render::RenderInitParam param;
    param.mWidth = mWidth;
    param.mHeight = mHeight;
    // A failed ASSERT returns from this function only, so the application is not made but the
    // caller carries on unless it checks for the failure.
    ASSERT_EQ(mRender->InitRender(&mWindow, param), PV_OK);
    // Owned by the singleton registry from here on; it borrows the renderer.
    new FakeGameApplication(mRender.get());
}

void DisplayRig::LoadFonts(const std::vector<const wchar_t*>& names, RecordingBoard& board)
{
    for (const wchar_t* name : names)
    {
        auto font = resource::ResourceManager::Instance()->Get<render::BMFont>(name);
        ASSERT_TRUE(font) << base::ToNarrowString(name);
        font->SetRender(mRender.get());
        ASSERT_EQ(font->Load(), PV_OK) << base::ToNarrowString(name);
        board.mFonts[name] = font.Get();
        // The handle kept here holds the font until Close, while the board uses what Get returned.
        mFonts.push_back(font);
    }
}

void DisplayRig::Close()
{
    // The order matters: fonts and application both refer to the renderer, so it is released last.
    mFonts.clear();
    base::SingletoneBase::DestroyAll();
    mRender.reset();
}

std::vector<uint32_t> DisplayRig::DrawFrame(const std::function<void(render::Graphics&)>& draws)
{
    EXPECT_TRUE(mRender->IsReady());
    EXPECT_EQ(mRender->BeginFrame(), PV_OK);
    {
        render::Graphics graphics(mRender.get());
        graphics.Clear(render::kClearColor, render::Color(0xFF000000u), 1.0f, 0);
        // Design coordinates start at the design area's left edge.
        math::Transform3D canvas;
        // With a design left of 171, something drawn at x = 0 lands on pixel column 171. At adds
        // the same offset when it looks a pixel up.
        if (mDesignLeft != 0)
        {
            canvas.Translate(float(mDesignLeft), 0.0f, 0.0f);
            graphics.mWorldTransform = &canvas;
        }
        draws(graphics);
    }
    EXPECT_EQ(mRender->EndFrame(), PV_OK);
    EXPECT_EQ(mRender->Execute(), PV_OK);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(
        platform::ReadRenderTargetPixels(*mRender->GetDevice(), 0, 0, mWidth, mHeight, &pixels));
    // Keeps the buffer at full canvas size even if the read failed, so that At can still index it.
    pixels.resize(size_t(mWidth) * size_t(mHeight));
    return pixels;
}

void DisplayRig::Save(const std::vector<uint32_t>& pixels, const std::string& name) const
{
    const std::filesystem::path folder = ZENTH_ARTIFACTS_DIR;
    std::filesystem::create_directories(folder);
    const std::string bytes = DevilFile(Picture{mWidth, mHeight, pixels}, L".png");
    // Binary mode keeps newline bytes in the picture from being translated on Windows.
    std::ofstream(folder / name, std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace test
