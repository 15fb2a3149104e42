/*
 * Tests image layouts that come from two sources, a PSD file with named groups or a folder with a
 * layers.xml index, through the one container interface. OpenLayout asks the file manager for a
 * layout by path without extension, and the tests then look up layers, list folders and open
 * pixels or image files. Layouts are written fresh into the temporary folder, which SetUp makes
 * the current folder because the layout paths are relative. The later tests cover names that point
 * outside the layout and damaged input.
 */
#include "Core/File/ImageContainer.h"
#include "Core/File/FileManager.h"
#include "Tests/Helpers/PsdWriter.h"
#include "Tests/Helpers/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace
{

using Names = std::vector<std::wstring>;

class ImageContainerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mDir.Path());
    }
    void TearDown() override
    {
        // Must come before the fixture's members are destroyed, since mDir is the current folder
        // until then.
        std::filesystem::current_path(mPrevious);
        base::SingletoneBase::DestroyAll();
    }

    // Takes ownership of the container; the result is null when there is no layout at the path.
    std::unique_ptr<file::ImageContainer> OpenLayout(const std::wstring& path)
    {
        return std::unique_ptr<file::ImageContainer>(
            file::FileManager::Instance()->OpenImageContainer(path));
    }

    void WritePsd(const std::string& path, const test::PsdWriter& writer)
    {
        std::vector<uint8_t> bytes = writer.Build();
        mDir.WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }

    test::TempDir mDir;
    std::filesystem::path mPrevious;
};

TEST_F(ImageContainerTest, PsdLayersTakeGroupPathsAndMarkers)
{
    // Layers are written bottom to top, so a group is closed before it is opened: AddGroupEnd
    // comes first and AddGroupStart, which carries the name, comes after the contents. The
    // container lists from the top, so the expected names run in the reverse order of these calls.
    test::PsdWriter writer(200, 100);
    writer.AddLayer("background", 0, 0, 2, 1, {0xff000000u, 0xff000000u}); // never a layer
    writer.AddLayer("loose", 1, 2, 1, 1, {0x80112233u});
    writer.AddGroupEnd();
    writer.AddGroupEnd();
    // Stores this layer's pixels compressed; they must read back below just as the plain values
    // given here.
    writer.AddLayer("play", 10, 20, 2, 2, {1, 2, 3, 4}).mRle = true;
    // The |center marker turns the rectangle into its middle point: 100 + 20 / 2 = 110 and 50 + 10
    // / 2 = 55, with width 0.
    writer.AddLayer("spot|center", 100, 50, 20, 10, std::vector<uint32_t>(200, 0xffffffffu));
    writer.AddGroupStart("buttons");
    writer.AddLayer("area|box", 5, 6, 7, 8, std::vector<uint32_t>(56, 0xffffffffu));
    writer.AddGroupStart("menu");
    WritePsd("ui/menu.psd", writer);
    mDir.WriteFile("ui/menu", "a file of the same name comes second");

    auto layout = OpenLayout(L"ui/menu");
    ASSERT_NE(layout, nullptr);
    // The PSD serves as a folder, hence the slash after its name.
    EXPECT_EQ(layout->GetFullPath(), L"ui/menu.psd/");
    ASSERT_EQ(layout->GetLayerCount(), 4);
    Names names;
    for (int i = 0; i < layout->GetLayerCount(); ++i)
    {
        names.push_back(layout->GetLayer(i)->mName);
    }
    EXPECT_EQ(names, (Names{L"menu/area|box", L"menu/buttons/spot|center", L"menu/buttons/play",
                            L"loose"}));

    const base::ImageInfo* spot = layout->FindLayer(L"menu/buttons/spot|center");
    ASSERT_NE(spot, nullptr);
    EXPECT_FALSE(spot->mIsImage);
    EXPECT_EQ(spot->mRect.x, 110.0f);
    EXPECT_EQ(spot->mRect.y, 55.0f);
    EXPECT_EQ(spot->mRect.width, 0.0f);
    EXPECT_FALSE(layout->FindLayer(L"menu/area|box")->mIsImage);
    EXPECT_EQ(layout->FindLayer(L"loose")->mRect.y, 2.0f);

    std::unique_ptr<base::Stream> pixels(layout->OpenFile(L"menu/buttons/play"));
    ASSERT_NE(pixels, nullptr);
    // The layer has 2 x 2 pixels of 4 bytes each, 16 in all, and the last one was written as 4.
    uint32_t values[4] = {};
    ASSERT_EQ(pixels->Read(values, 16), 16);
    EXPECT_EQ(values[3], 4u);
    EXPECT_EQ(layout->OpenFile(L"background"), nullptr);

    Names folders;
    layout->ListFolders(L"menu", folders, true);
    EXPECT_EQ(folders, Names{L"buttons"});
    Names direct;
    layout->ListLayers(L"menu", false, direct, true);
    EXPECT_EQ(direct, Names{L"area|box"});
    EXPECT_TRUE(layout->HasFolder(L"menu")); // it holds a group
    // This group holds only layers and no further group, so HasFolder denies it although its
    // layers can be found.
    EXPECT_FALSE(layout->HasFolder(L"menu/buttons"));
    EXPECT_TRUE(layout->HasLayerFile(L"loose"));

    int matched = -1;
    std::unique_ptr<file::ImageFileInfo> info(layout->OpenLayerFile(
        L"menu/buttons/play", file::kImageExtensions, file::kImageExtensionCount, &matched));
    ASSERT_NE(info, nullptr);
    // A PSD layer reports index 0 and raw pixels; in a folder layout the index tells which
    // extension was found.
    EXPECT_EQ(matched, 0);
    EXPECT_TRUE(info->mInPack);
    EXPECT_TRUE(info->mRawPixels);
}

TEST_F(ImageContainerTest, LayerFolderReadsIndexWithAtlasAndDefaults)
{
    mDir.WriteFile("ui/shop/layers.xml",
                   "<Layers>"
                   "<Layer name=\"ui/a/x\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
                   "<Layer name=\"ui/a/y\" opacity=\"7\" ind=\"3\" atlas=\"atlas.png\""
                   " tu1=\"0.25\" tv1=\"0.5\" tu2=\"0.5\" tv2=\"1\"/>"
                   "<Layer name=\"ui/b/z\"/>"
                   "<Layer/>"
                   "<Layer name=\"after\"/>"
                   "<Layer name=\"ui/c/evil\" atlas=\"../../secret.png\"/>"
                   "</Layers>");
    mDir.WriteFile("ui/shop/ui/a/x.png", "png bytes");

    auto layout = OpenLayout(L"ui/shop");
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->GetLayerCount(), 3); // the nameless layer ends the list

    const base::ImageInfo* x = layout->FindLayer(L"ui/a/x");
    // Attributes left out of the index take defaults: full opacity 255 and index 0.
    EXPECT_EQ(x->mOpacity, 255);
    EXPECT_EQ(x->mIndex, 0);
    EXPECT_EQ(x->mRect.height, 4.0f);

    const base::ImageInfo* y = layout->FindLayer(L"ui/a/y");
    EXPECT_TRUE(y->mInAtlas);
    // The atlas name is taken relative to the layout folder.
    EXPECT_EQ(y->mAtlasTexture, L"ui/shop/atlas.png");
    // The size is the difference of the two corners: 0.5 - 0.25 = 0.25 across and 1 - 0.5 = 0.5
    // down. The vertical offset 0 equals 1 - tv2, not tv1, so it is measured from the opposite
    // edge.
    EXPECT_FLOAT_EQ(y->mAtlasOffset[0], 0.25f);
    EXPECT_FLOAT_EQ(y->mAtlasOffset[1], 0.0f);
    EXPECT_FLOAT_EQ(y->mAtlasSize[0], 0.25f);
    EXPECT_FLOAT_EQ(y->mAtlasSize[1], 0.5f);
    EXPECT_EQ(y->mOpacity, 7);

    Names folders;
    layout->ListFolders(L"ui", folders, true);
    // Folders are derived from the layer names, and ui/a appears once although two layers lie in
    // it.
    EXPECT_EQ(folders, (Names{L"a", L"b"}));

    int matched = -1;
    std::unique_ptr<file::ImageFileInfo> found(layout->OpenLayerFile(
        L"ui/a/x", file::kImageExtensions, file::kImageExtensionCount, &matched));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(matched, 4);
    // The path is relative to the layout folder, so ui/shop is not part of it.
    EXPECT_EQ(found->mFullPath, L"ui/a/x.png");
    // Being named in the index is enough for a layer to be counted, but not for it to have a file.
    EXPECT_EQ(layout->OpenLayerFile(L"ui/b/z", file::kImageExtensions, file::kImageExtensionCount,
                                    nullptr),
              nullptr); // no image file
    EXPECT_TRUE(layout->HasLayerFile(L"ui/a/x"));
    EXPECT_FALSE(layout->HasLayerFile(L"ui/b/z"));
}

// A layer's name is the path of its file within the layout: one that leaves
// the layout folder is left out, whatever file lies where it points.
TEST_F(ImageContainerTest, LayerNamesLeavingTheLayoutAreLeftOut)
{
    mDir.WriteFile("ui/x.png", "outside the layout");
    mDir.WriteFile("ui/shop/ok.png", "inside");
    // Several of these do reach a real file: "ui/../../x" from ui/shop ends at ui/x.png, written
    // above. A null result therefore shows that the name was refused, not that the file was
    // missing.
    for (const char* name : {"../x", "ui/../../x", "/x", "C:/x", "..\\x"})
    {
        mDir.WriteFile("ui/shop/layers.xml", std::string("<Layers><Layer name=\"") + name +
                                                 "\"/><Layer name=\"ok\"/></Layers>");
        auto layout = OpenLayout(L"ui/shop");
        ASSERT_NE(layout, nullptr) << name;
        // Widens character by character, which is enough because these names are plain ASCII.
        const std::wstring wide(name, name + std::strlen(name));
        EXPECT_EQ(layout->FindLayer(wide), nullptr) << name;
        EXPECT_FALSE(layout->HasLayerFile(wide)) << name;
        // A refused name drops just its own layer and reading goes on to "ok", whereas a nameless
        // layer ends the list.
        EXPECT_EQ(layout->GetLayerCount(), 1) << name;
        EXPECT_TRUE(layout->HasLayerFile(L"ok")) << name;
    }
}

TEST_F(ImageContainerTest, MissingOrBrokenLayoutsAreEmptyOrNull)
{
    EXPECT_EQ(OpenLayout(L"ui/none"), nullptr);
    mDir.WriteFile("ui/broken/layers.xml", "<Layers><Layer name=");
    // Null means that nothing was found at the path. A layout that exists but cannot be parsed
    // still gives a container, with no layers in it.
    auto broken = OpenLayout(L"ui/broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetLayerCount(), 0);
    mDir.WriteFile("ui/bad.psd", "8BPS but not really");
    auto bad = OpenLayout(L"ui/bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetLayerCount(), 0);
}

} // namespace
