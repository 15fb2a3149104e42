/*
 * Loads images by name from files in a temporary folder, from an atlas layout and from PSD layers,
 * and checks the texture that reaches a fake device. LoadImage turns a name into a shared texture
 * resource, and the Image keeps that resource and its device texture alive; the device's call log
 * shows how often one was created or released. The fixture points the file manager at the folder
 * and starts the render before a test runs. The current directory, the image scale and the
 * managers are global, so TearDown resets them after the test's own images are gone.
 */
#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Image.h"
#include "Core/Render/ResourceTexture.h"
#include "Core/Render/Texture.h"
#include "Core/Render/VertexFormat.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Platform/Win32/Debug.h"
#include "Tests/Helpers/DdsWriter.h"
#include "Tests/Helpers/PsdWriter.h"
#include "Core/Render/Headless/DeviceRender.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

// A picture w pixels wide and one high, every pixel opaque.
std::string Png(int width)
{
    return test::DevilFile({width, 1, std::vector<uint32_t>(size_t(width), 0xFF808080u)}, L".png");
}

std::string Dds(uint32_t width, uint32_t height, test::DdsFormat format)
{
    test::DdsWriter writer(width, height, format);
    writer.mPixels.assign(writer.LevelSize(), 0xFF);
    std::vector<uint8_t> bytes = writer.Build();
    return std::string(bytes.begin(), bytes.end());
}

class TextureResourceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPrevious = std::filesystem::current_path();
        ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                      base::ToWideString(mDir.Folder(), base::StringEncoding::Utf8)),
                  PV_OK);
        ASSERT_EQ(mRender.Start(), PV_OK);
        mDevice.ClearCalls();
    }
    void TearDown() override
    {
        // The scale is static and would carry over into later tests. DestroyAll comes last here,
        // while mRender and mDevice are still alive, since members outlive TearDown.
        file::ImageContainer::SetImageScale(1.0f);
        std::filesystem::current_path(mPrevious);
        base::SingletoneBase::DestroyAll();
    }

    // Checks the result and the pointer together: an image must exist exactly when PV_OK is
    // expected. These checks are not fatal, so a caller that goes on to use the image tests it for
    // null first.
    std::unique_ptr<render::Image> Load(const std::wstring& name,
                                        file::ImageContainer* container = nullptr,
                                        PvResultEnum expected = PV_OK)
    {
        std::unique_ptr<render::Image> image;
        EXPECT_EQ(mRender.LoadImage(name, container, &image, nullptr), expected)
            << std::string(name.begin(), name.end());
        EXPECT_EQ(image != nullptr, expected == PV_OK);
        return image;
    }

    std::unique_ptr<file::ImageContainer> OpenLayout(const std::wstring& path)
    {
        return std::unique_ptr<file::ImageContainer>(
            file::FileManager::Instance()->OpenImageContainer(path));
    }

    // A texture resource by name, created when missing: a fresh one is not
    // loaded.
    bool IsResourceLoaded(const std::wstring& name)
    {
        // Get makes an unloaded resource for an unknown name, so false means that an earlier one
        // was let go or never loaded, not that a lookup failed. The handle ends with the call and
        // keeps nothing alive.
        auto handle = resource::ResourceManager::Instance()->Get<resource::ResourceTexture>(name);
        return handle->IsLoaded();
    }

    test::TempDir mDir;
    std::filesystem::path mPrevious;
    platform::FakeGraphicsDevice mDevice;
    // Holds a pointer to mDevice, so it is declared after it and destroyed before it.
    render::DeviceRender mRender{&mDevice};
};

TEST_F(TextureResourceTest, CandidateExtensionsAreTriedInOrder)
{
    // Each file's width says which one was taken.
    mDir.WriteFile("x.dds", Dds(1, 1, test::DdsFormat::Bgra));
    mDir.WriteFile("x.png", Png(2));
    mDir.WriteFile("x.tga", test::TgaFile({3, 1, {0, 0, 0}}, false));
    mDir.WriteFile("j.jpg",
                   test::DevilFile({4, 1, std::vector<uint32_t>(4, 0xFF000000u)}, L".jpg"));
    mDir.WriteFile("j.png", Png(2));
    mDir.WriteFile("y.png", Png(2));
    mDir.WriteFile("y.tga", test::TgaFile({3, 1, {0, 0, 0}}, false));
    mDir.WriteFile("z.tga", test::TgaFile({3, 1, {0, 0, 0}}, true));
    // Bare and with ".png" appended: the bare file, decoded by its own extension.
    mDir.WriteFile("n.png", Png(2));
    mDir.WriteFile("n.png.png", Png(5));
    mDir.WriteFile("n.dds.tga", test::TgaFile({3, 1, {0, 0, 0}}, false));
    mDir.WriteFile("n.dds", Dds(6, 1, test::DdsFormat::Dxt1));
    // Only a bare file without an extension: no decoder.
    mDir.WriteFile("bare", Png(2));

    struct Case
    {
        const wchar_t* name;
        int width; // 0: the load fails
    };
    // The name "x." has to fail although x.dds, x.png and x.tga exist: a trailing dot is part of
    // the name, not an extension left to fill in.
    const Case cases[] = {
        {L"x", 1},     {L"j", 4},    {L"y", 2},  {L"z", 3},       {L"n.png", 2},
        {L"n.dds", 6}, {L"bare", 0}, {L"x.", 0}, {L"missing", 0},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<render::Image> image = Load(c.name, nullptr, c.width ? PV_OK : PV_FAIL);
        if (image != nullptr)
        {
            EXPECT_EQ(image->GetWidth(), float(c.width));
            EXPECT_EQ(image->GetHeight(), 1.0f);
            ASSERT_NE(image->GetTexture(), nullptr);
            EXPECT_EQ(image->GetTexture()->GetWidth(), c.width);
        }
    }
}

TEST_F(TextureResourceTest, OneNameSharesOneTexture)
{
    mDir.WriteFile("ui/icon.png", Png(3));
    std::unique_ptr<render::Image> first = Load(L"ui/icon.png");
    base::ImageInfo info;
    std::unique_ptr<render::Image> second;
    ASSERT_EQ(mRender.LoadImage(L"ui/icon.png", nullptr, &second, &info), PV_OK);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetResource(), second->GetResource());
    EXPECT_EQ(first->GetTexture(), second->GetTexture());
    EXPECT_EQ(mDevice.CallsNamed("CreateTexture"),
              (std::vector<std::string>{"CreateTexture(tex1, 3, 1, 1, None, A8R8G8B8, Managed)"}));
    EXPECT_EQ(info.mRect.width, 3.0f);
    EXPECT_FALSE(info.mInAtlas);

    // The last image lets the texture and the resource go.
    first.reset();
    EXPECT_EQ(mDevice.CountCalls("Release"), 0);
    second.reset();
    EXPECT_EQ(mDevice.CallsNamed("Release"), (std::vector<std::string>{"Release(tex1)"}));
    // Asked last, since the question itself creates a resource of that name.
    EXPECT_FALSE(IsResourceLoaded(L"ui/icon.png"));
}

TEST_F(TextureResourceTest, DdsFilesStayCompressedOnTheDevice)
{
    // A mip chain on disk; only level 0 is filled, so the texture has one level.
    test::DdsWriter writer(8, 4, test::DdsFormat::Dxt5);
    writer.mLevelCount = 3;
    // DXT5 stores 16 bytes per 4 x 4 block: 8 x 4 takes 32, while 4 x 2 and 2 x 1 take one block
    // each, 64 in all. Steps of 7 wrap at 256 without repeating within those 64 bytes, so a copy
    // from a wrong offset or level would show.
    for (size_t i = 0; i < writer.LevelSize(8, 4) + writer.LevelSize(4, 2) + writer.LevelSize(2, 1);
         ++i)
    {
        writer.mPixels.push_back(uint8_t(i * 7));
    }
    const std::vector<uint8_t> bytes = writer.Build();
    mDir.WriteFile("chain.dds", std::string(bytes.begin(), bytes.end()));
    std::unique_ptr<render::Image> image = Load(L"chain");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(mDevice.CallsNamed("CreateTexture"),
              (std::vector<std::string>{"CreateTexture(tex1, 8, 4, 1, None, Dxt5, Managed)"}));
    const auto* gpu = static_cast<platform::FakeTexture*>(
        static_cast<render::DeviceTexture*>(image->GetTexture())->GetGpu());
    EXPECT_EQ(gpu->GetLevel0(),
              std::vector<uint8_t>(writer.mPixels.begin(),
                                   writer.mPixels.begin() + long(writer.LevelSize())));
}

TEST_F(TextureResourceTest, FailedLoadsMakeNoImageAndKeepNoResource)
{
    mDir.WriteFile("broken.png", "not a picture");
    // A DDS file has 128 bytes of magic and header, so the cut leaves 2 of the 8 bytes that the
    // one DXT1 block needs.
    mDir.WriteFile("short.dds", Dds(4, 4, test::DdsFormat::Dxt1).substr(0, 130));
    mDir.WriteFile("huge.dds", Dds(4097, 1, test::DdsFormat::Bgra));
    mDir.WriteFile("dxt.dds", Dds(4, 4, test::DdsFormat::Dxt3));
    std::vector<std::string> logged;
    // The sink refers to logged, so it is taken off again before the vector ends. LogDebugOutput
    // is what passes the main log's lines on to it.
    platform::SetDebugOutputSink([&](const std::string& text) { logged.push_back(text); });
    base::MainLog::Instance()->AddOutput(std::make_unique<base::LogDebugOutput>());

    Load(L"broken.png", nullptr, PV_FAIL);
    Load(L"short.dds", nullptr, PV_FAIL);
    // Beyond the device's 4096 pixels: refused before the device is asked.
    Load(L"huge.dds", nullptr, PV_FAIL);
    EXPECT_EQ(mDevice.CountCalls("CreateTexture"), 0);
    // A device without DXT3.
    platform::DeviceCapabilities caps = platform::FakeGraphicsDevice::DefaultCapabilities();
    caps.mDxt3 = false;
    // The count below goes from 0 to 1: this format is refused by the device when asked, while the
    // oversized picture never got that far.
    mDevice.SetCapabilities(caps);
    Load(L"dxt.dds", nullptr, PV_FAIL);
    EXPECT_EQ(mDevice.CountCalls("CreateTexture"), 1);

    platform::SetDebugOutputSink(nullptr);
    for (const char* line :
         {"Cannot decode image broken.png\n", "Cannot decode image short.dds\n",
          "Cannot create a texture for huge.dds\n", "Cannot create a texture for dxt.dds\n"})
    {
        EXPECT_NE(std::find(logged.begin(), logged.end(), line), logged.end()) << line;
    }
    for (const wchar_t* name : {L"broken.png", L"short.dds", L"huge.dds", L"dxt.dds"})
    {
        EXPECT_FALSE(IsResourceLoaded(name));
    }
}

// A layout folder: two layers in the atlas "atlas.png" (4 x 4, its right
// half opaque), one layer in a file of its own.
class AtlasTest : public TextureResourceTest
{
protected:
    void SetUp() override
    {
        TextureResourceTest::SetUp();
        std::vector<uint32_t> atlas(16, 0x00000000u);
        for (int y = 0; y < 4; ++y)
        {
            atlas[size_t(y * 4 + 2)] = 0xFFFFFFFFu;
            atlas[size_t(y * 4 + 3)] = 0xFFFFFFFFu;
        }
        mDir.WriteFile("ui/menu/atlas.png", test::DevilFile({4, 4, atlas}, L".png"));
        mDir.WriteFile("ui/menu/plain.png", Png(2));
        // The v coordinates count up from the bottom: z has tv1 0.5 and tv2 1, which is the top
        // half, and b has 0 and 0.5, the bottom half. The plain layer names no atlas, so it comes
        // from plain.png beside this file.
        mDir.WriteFile(
            "ui/menu/layers.xml",
            "<Layers>"
            "<Layer name=\"z\" x=\"10\" y=\"20\" width=\"2\" height=\"2\" atlas=\"atlas.png\""
            " tu1=\"0.5\" tv1=\"0.5\" tu2=\"1\" tv2=\"1\"/>"
            "<Layer name=\"b\" x=\"0\" y=\"0\" width=\"2\" height=\"2\" atlas=\"atlas.png\""
            " tu1=\"0\" tv1=\"0\" tu2=\"0.5\" tv2=\"0.5\"/>"
            "<Layer name=\"plain\" x=\"0\" y=\"0\" width=\"2\" height=\"1\"/>"
            "</Layers>");
        mLayout = OpenLayout(L"ui/menu");
        ASSERT_NE(mLayout, nullptr);
    }

    std::unique_ptr<file::ImageContainer> mLayout;
};

TEST_F(AtlasTest, MembersShareTheAtlasTexture)
{
    base::ImageInfo info;
    std::unique_ptr<render::Image> z;
    ASSERT_EQ(mRender.LoadImage(L"z", mLayout.get(), &z, &info), PV_OK);
    std::unique_ptr<render::Image> b = Load(L"b", mLayout.get());
    ASSERT_TRUE(z && b);
    EXPECT_EQ(mDevice.CountCalls("CreateTexture"), 1);
    EXPECT_EQ(z->GetTexture(), b->GetTexture());
    EXPECT_EQ(z->GetTexture()->GetWidth(), 4);
    EXPECT_NE(z->GetResource(), b->GetResource());
    EXPECT_EQ(z->GetResource()->GetName(), L"ui/menu/z");
    EXPECT_EQ(z->GetResource()->GetAtlasParent()->GetName(), L"ui/menu/atlas.png");
    EXPECT_EQ(z->GetResource()->GetAtlasParent().Get(), b->GetResource()->GetAtlasParent().Get());
    EXPECT_TRUE(info.mInAtlas);
    EXPECT_EQ(info.mAtlasTexture, L"ui/menu/atlas.png");
    EXPECT_EQ(info.mRect.x, 10.0f);

    // z is the top-right quarter (opaque), b the bottom-left one (clear).
    EXPECT_EQ(z->GetWidth(), 2.0f);
    // Offsets are pixels from the top left: x is tu1 * 4 = 2 for z, and y is (1 - tv2) * 4, so 0
    // for z and (1 - 0.5) * 4 = 2 for b.
    EXPECT_EQ(z->GetTextureOffsetX(), 2);
    EXPECT_EQ(z->GetTextureOffsetY(), 0);
    EXPECT_EQ(b->GetTextureOffsetY(), 2);
    // Image points are shifted by the offset before the alpha is looked up: (0, 1) means atlas
    // pixel (2, 1) for z, opaque, and (0, 3) for b, clear.
    for (float x : {0.0f, 1.0f})
    {
        EXPECT_TRUE(z->HitTest(x, 1.0f));
        EXPECT_FALSE(b->HitTest(x, 1.0f));
    }
    // The range is half open, so a point at the width misses. -0.5 must miss as well and not be
    // cut to column 0, which is opaque.
    EXPECT_FALSE(z->HitTest(2.0f, 0.0f));
    EXPECT_FALSE(z->HitTest(-0.5f, 0.0f));

    // Texture coordinates move into the member's quarter.
    render::SVertex2D quad[2] = {};
    quad[1].u = 1.0f;
    quad[1].v = 1.0f;
    // Works in place, scaling by the member's share of the atlas and then shifting: u becomes 0.5
    // + u * 0.5 and v becomes v * 0.5, so (1, 1) ends at (1, 0.5).
    ASSERT_EQ(z->MapTexCoords(quad, 2, 0, &render::SVertex2D::GetFormat()), PV_OK);
    EXPECT_EQ((std::vector<float>{quad[0].u, quad[0].v, quad[1].u, quad[1].v}),
              (std::vector<float>{0.5f, 0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(z->MapTexCoords(quad, 2, 1, &render::SVertex2D::GetFormat()), PV_FAIL);
    EXPECT_EQ(z->MapTexCoords(quad, 2, 0, &render::SVertexGeom::GetFormat()), PV_FAIL);

    // A layer with its own file keeps its coordinates.
    std::unique_ptr<render::Image> plain = Load(L"plain", mLayout.get());
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain->GetTexture(), z->GetTexture());
    ASSERT_EQ(plain->MapTexCoords(quad, 2, 0, &render::SVertex2D::GetFormat()), PV_OK);
    EXPECT_EQ(quad[1].u, 1.0f);

    // The atlas goes with its last member.
    z.reset();
    // b still holds the atlas through its parent. plain keeps its own texture to the end of the
    // test, so the one release after b is the atlas.
    EXPECT_EQ(mDevice.CountCalls("Release"), 0);
    b.reset();
    EXPECT_EQ(mDevice.CountCalls("Release"), 1);
    EXPECT_FALSE(IsResourceLoaded(L"ui/menu/atlas.png"));
}

TEST_F(TextureResourceTest, PsdLayersLoadTheirOwnPixels)
{
    test::PsdWriter writer(16, 16);
    writer.AddLayer("background", 0, 0, 1, 1, {0xFF000000u});
    // Alpha 9 and 10 sit on either side of the hit limit: the first pixel must miss and the second
    // must hit.
    writer.AddLayer("icon", 3, 4, 2, 1, {0x09FFFFFFu, 0x0AFFFFFFu});
    std::vector<uint8_t> bytes = writer.Build();
    mDir.WriteFile("ui/hud.psd", std::string(bytes.begin(), bytes.end()));

    struct Case
    {
        float scale;
        float width;
        float hitX; // the image point over the second pixel
    };
    // At scale 2 the image reports a width of 4 while the texture stays 2 wide, so a hit point is
    // divided by the scale: 2.0 / 2 is pixel 1.
    for (const Case& c : {Case{1.0f, 2.0f, 1.0f}, Case{2.0f, 4.0f, 2.0f}})
    {
        file::ImageContainer::SetImageScale(c.scale);
        std::unique_ptr<file::ImageContainer> layout = OpenLayout(L"ui/hud");
        ASSERT_NE(layout, nullptr);
        std::unique_ptr<render::Image> icon = Load(L"icon", layout.get());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetResource()->GetName(), L"ui/hud.psd/icon");
        EXPECT_EQ(icon->GetWidth(), c.width);
        EXPECT_EQ(icon->GetTexture()->GetWidth(), 2);
        EXPECT_EQ(icon->GetTexture()->GetHeight(), 1);
        EXPECT_FALSE(icon->HitTest(0.0f, 0.0f)) << c.scale;
        EXPECT_TRUE(icon->HitTest(c.hitX, 0.0f)) << c.scale;
        Load(L"missing", layout.get(), PV_FAIL);
    }
}

} // namespace
