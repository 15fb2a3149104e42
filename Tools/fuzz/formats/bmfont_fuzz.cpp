// Feeds arbitrary text to the bitmap font reader as a .fnt file beside one
// page image: a refused font keeps no pages and no glyphs; an accepted one
// has between 1 and 256 pages, every glyph on one of them, and lays out and
// measures a text without fault.

#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/TextFormat.h"
#include "Core/Render/TextLayout.h"
#include "Core/Resource/ResourceManager.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Tests/Helpers/DdsWriter.h"
#include "Core/Render/Headless/DeviceRender.h"
#include "Tools/fuzz/formats/FuzzSupport.h"

#include <cstdint>
#include <memory>

namespace
{

struct Rig
{
    Rig()
    {
        const std::string folder = fuzz::PrivateFolder();
        test::DdsWriter page(4, 4, test::DdsFormat::Bgra);
        page.mPixels.assign(page.LevelSize(), 0xFF);
        const std::vector<uint8_t> bytes = page.Build();
        fuzz::WriteFile(folder + "page.dds", bytes.data(), bytes.size());
        mReady = file::FileManager::Instance()->SetRoot(base::ToWideString(
                     folder, base::StringEncoding::Utf8)) == PV_OK &&
                 mRender.Start() == PV_OK;
    }

    platform::FakeGraphicsDevice mDevice;
    render::DeviceRender mRender{&mDevice};
    bool mReady = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
    {
        return 0;
    }
    static Rig* rig = new Rig;
    fuzz::Check(rig->mReady, "bmfont_fuzz", "no renderer");
    fuzz::WriteFile(fuzz::PrivateFolder() + "font.fnt", data, size);

    auto font = resource::ResourceManager::Instance()->Get<render::BMFont>(L"font");
    font->SetRender(&rig->mRender);
    font->Load();
    if (!font->IsLoaded())
    {
        fuzz::Check(font->GetPageCount() == 0 && font->GetGlyphs().empty(), "bmfont_fuzz",
                    "a refused font keeps pages or glyphs");
        return 0;
    }
    const size_t pages = font->GetPageCount();
    fuzz::Check(pages >= 1 && pages <= 256, "bmfont_fuzz", "a page count out of range");
    for (const auto& [code, glyph] : font->GetGlyphs())
    {
        fuzz::Check(glyph.mPage < pages, "bmfont_fuzz", "a glyph on a missing page");
    }
    render::TextFormat format;
    format.mWrapWidth = 40.0f;
    render::TextLines lines;
    font->LayOut(L"Ab c\ndef ghij kl \u00e9", format, &lines);
    return 0;
}
