/*
 * Checks the catalogue that turns layouts and picture files into shared sprite descriptions.
 * Descriptions enter it by loading a layout folder, by name through getDescription, or from an XML
 * row through getProtoDescription; the find calls only look. The fixture loads one layout with two
 * folders, so the catalogue starts with two descriptions and later counts build on that. The last
 * test stands apart: it builds its own application to see that the textures are released before
 * the renderer goes.
 */
#include "Src/ostrel/Content/SpriteDescription.h"

#include "Core/File/ImageContainer.h"
#include "Core/Render/Image.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Tests/Helpers/LogText.h"
#include "Core/Render/Headless/DeviceRender.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

namespace
{

// The animation must exist: getAnimation can give null, and the result is dereferenced directly.
std::vector<std::wstring> FrameNames(const SpriteDescription* description,
                                     const std::string& animation)
{
    std::vector<std::wstring> names;
    for (const auto& frame : *description->getAnimation(animation))
    {
        names.push_back(frame->mName);
    }
    return names;
}

class SpriteDescriptionTest : public test::GameDataTest
{
protected:
    void SetUp() override
    {
        test::GameDataTest::SetUp();
        // The deep layer stands between walk/0 and walk/1, so a match by path prefix alone would
        // put it among walk's frames.
        test::LayoutWriter()
            .AddPicture("imp/0", 10, 20, 8, 4)
            .AddPicture("imp/walk/0", 0, 0, 2, 2)
            .AddPicture("imp/walk/deep/0", 0, 0, 2, 2)
            .AddPicture("imp/walk/1", 0, 0, 2, 2)
            .AddMark("imp/s_point/p", 40, 50)
            .AddPicture("footman/0", 0, 0, 4, 4)
            .AddPicture("footman/death/0", 0, 0, 4, 4)
            .Write(mData.Dir(), "ostrel/units/t1units");
        // This layout is left unloaded, so the tests can tell finding from loading.
        test::LayoutWriter()
            .AddPicture("0", 0, 0, 6, 6)
            .AddPicture("1", 0, 0, 6, 6)
            .Write(mData.Dir(), "ostrel/enemy_spot");
        const test::Picture shell{3, 5, std::vector<uint32_t>(15, 0xFFFFFFFFu)};
        mData.Write("ostrel/ammo/shell.tga", test::TgaFile(shell, true));
        mData.Write("ostrel/ammo/dart.tga", test::TgaFile(shell, true));
        mResources = OstrelResources::Instance();
        mResources->loadAnimationFolder(L"ostrel/units/t1units");
    }

    SpriteDescription* Row(const char* attributes)
    {
        // The document dies on return, so the row element is valid during this call alone.
        tinyxml2::XMLDocument document;
        document.Parse((std::string("<row ") + attributes + "/>").c_str());
        return mResources->getProtoDescription(document.FirstChildElement("row"));
    }

    OstrelResources* mResources = nullptr;
    std::wstring mLog;
};

TEST_F(SpriteDescriptionTest, AFolderOfTheLayoutIsOneDescription)
{
    const auto& descriptions = mResources->getDescriptions();
    ASSERT_EQ(descriptions.size(), 2u);
    // The catalogue does not keep the order of the layout, where imp was added first.
    const SpriteDescription* footman = descriptions[0].get();
    const SpriteDescription* imp = descriptions[1].get();
    EXPECT_EQ(footman->mName, L"ostrel/footman");
    EXPECT_EQ(imp->mName, L"ostrel/imp");
    EXPECT_EQ(imp->mImagePath, L"ostrel/imp");
    EXPECT_TRUE(imp->mAnimated);
    // A description from a loaded folder holds no layout of its own, unlike one made by name.
    EXPECT_EQ(imp->mContainer, nullptr);

    // Every name is read, empty where no layer matched; only the layers
    // directly in a folder are its frames.
    EXPECT_EQ(imp->mAnimations.size(), spriteAnimationNames().size());
    EXPECT_EQ(FrameNames(imp, ""), (std::vector<std::wstring>{L"imp/0"}));
    EXPECT_EQ(FrameNames(imp, "walk"), (std::vector<std::wstring>{L"imp/walk/0", L"imp/walk/1"}));
    EXPECT_TRUE(FrameNames(imp, "death").empty());
    EXPECT_EQ(FrameNames(footman, "death"), (std::vector<std::wstring>{L"footman/death/0"}));

    const OstrelFrameEntry* root = imp->findFrame(L"imp/0", L"");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->mRect.x, 10.0f);
    EXPECT_EQ(root->mRect.width, 8.0f);
    ASSERT_NE(root->mImage, nullptr);
    EXPECT_EQ(root->mImage->GetWidth(), 8.0f);
    // A mark has no picture.
    EXPECT_EQ(imp->findFrame(L"imp/s_point/p", L"s_point")->mImage, nullptr);

    // The arguments are the description, the frame's full path and the animation; the animation
    // has to fit as well, and letter case counts.
    EXPECT_EQ(mResources->findFrame(L"ostrel/imp", L"imp/walk/1", L"walk"),
              imp->getAnimation("walk")->back().get());
    EXPECT_EQ(mResources->findFrame(L"ostrel/imp", L"imp/walk/1", L""), nullptr);
    EXPECT_EQ(mResources->findFrame(L"ostrel/imp", L"IMP/walk/1", L"walk"), nullptr);
    EXPECT_EQ(mResources->findFrame(L"ostrel/enemy_spot", L"0", L""), nullptr);
    EXPECT_EQ(mResources->findDescription(L"ostrel/enemy_spot"), nullptr);
    EXPECT_EQ(descriptions.size(), 2u); // finding loads nothing
}

TEST_F(SpriteDescriptionTest, ADescriptionByNameKeepsItsLayoutAndIsMadeOnce)
{
    SpriteDescription* spot = mResources->getDescription(L"ostrel/enemy_spot");
    EXPECT_EQ(mResources->getDescription(L"ostrel/enemy_spot"), spot);
    EXPECT_NE(spot->mContainer, nullptr);
    EXPECT_TRUE(spot->mImagePath.empty());
    EXPECT_EQ(FrameNames(spot, ""), (std::vector<std::wstring>{L"0", L"1"}));

    SpriteDescription* missing = mResources->getDescription(L"ostrel/missing");
    // A name without a layout still gives a description rather than null, but one without
    // animations.
    EXPECT_EQ(missing->getAnimation(""), nullptr);
    // footman and imp from the fixture, then enemy_spot and missing.
    EXPECT_EQ(mResources->getDescriptions().size(), 4u);

    // spot and missing are not used after this, because the catalogue held their descriptions.
    mResources->clear();
    EXPECT_TRUE(mResources->getDescriptions().empty());
    EXPECT_EQ(mResources->findDescription(L"ostrel/imp"), nullptr);
}

TEST_F(SpriteDescriptionTest, RowsShareDescriptionsByLayoutElseByPicture)
{
    SpriteDescription* imp = mResources->findDescription(L"ostrel/imp");
    SpriteDescription* shell = Row("img=\"ammo/shell\"");
    ASSERT_NE(shell, nullptr);
    EXPECT_FALSE(shell->mAnimated);
    EXPECT_EQ(shell->mImagePath, L"ostrel/ammo/shell");
    ASSERT_NE(shell->mImage, nullptr);
    EXPECT_EQ(shell->mImage->GetHeight(), 5.0f);

    // A row with a layout that shares the shell's picture still gets the
    // animations of its own layout.
    SpriteDescription* lobbed = Row("psd=\"lobbed\" img=\"ammo/shell\"");
    ASSERT_NE(lobbed, nullptr);
    EXPECT_NE(lobbed, shell);
    EXPECT_EQ(lobbed->mName, L"ostrel/lobbed");
    EXPECT_TRUE(lobbed->mAnimated);

    // The layout decides when there is one: imp is returned although the row names dart. An empty
    // attribute counts as absent, and with neither a layout nor a picture there is no description.
    const std::pair<const char*, SpriteDescription*> cases[] = {
        {"psd=\"imp\"", imp},
        {"psd=\"imp\" img=\"ammo/dart\"", imp},
        {"img=\"ammo/shell\"", shell},
        {"psd=\"lobbed\"", lobbed},
        {"psd=\"\" img=\"ammo/shell\"", shell},
        {"", nullptr},
        {"psd=\"\" img=\"\"", nullptr},
    };
    for (const auto& [attributes, shared] : cases)
    {
        EXPECT_EQ(Row(attributes), shared) << attributes;
    }
    // Dart has the same pixels as shell, so sharing goes by the picture's path and not by its
    // content.
    SpriteDescription* dart = Row("img=\"ammo/dart\"");
    EXPECT_NE(dart, shell);
    // footman, imp, shell, lobbed and dart; the rows of the table added none.
    EXPECT_EQ(mResources->getDescriptions().size(), 5u);
}

TEST_F(SpriteDescriptionTest, NamesOutsideTheDataFolderAreRefused)
{
    test::LogText::Capture(&mLog);
    // One bad name refuses the whole row: the third has a valid layout, but its picture path
    // climbs out.
    for (const char* attributes : {"psd=\"../imp\"", "img=\"/etc/passwd\"",
                                   "psd=\"imp\" img=\"a/../../b\"", "psd=\"C:imp\""})
    {
        EXPECT_EQ(Row(attributes), nullptr) << attributes;
    }
    EXPECT_EQ(mResources->getDescriptions().size(), 2u);
    EXPECT_NE(mLog.find(L"../imp"), std::wstring::npos) << testing::PrintToString(mLog);

    // Asking by name gives an empty description where a row gives null.
    SpriteDescription* byName = mResources->getDescription(L"../ostrel/enemy_spot");
    EXPECT_EQ(byName->mContainer, nullptr);
    EXPECT_TRUE(byName->mAnimations.empty());
}

// Counts the textures still registered when it goes.
class TrackingRender : public render::DeviceRender
{
public:
    TrackingRender(platform::GraphicsDevice* device, size_t* left)
        : render::DeviceRender(device), mLeft(left)
    {
    }
    // Runs before the base destructor, so the texture list can still be read.
    ~TrackingRender() override { *mLeft = GetTextures().size(); }

    // Points at a local of the test that has to outlive the renderer.
    size_t* mLeft;
};

TEST(SpriteCatalogueTest, DescriptionsGoWhileTheRendererStillExists)
{
    // The application is made first, so creation order alone would delete
    // it (and its renderer) before the catalogue's pictures.
    platform::FakeGraphicsDevice device;
    // A start value other than 0, so the final check fails if the destructor never ran.
    size_t texturesLeft = 99;
    {
        test::DataRoot data;
        auto render = std::make_unique<TrackingRender>(&device, &texturesLeft);
        // Started before the move below, which leaves render empty.
        ASSERT_EQ(render->Start(), PV_OK);
        // No pointer is kept here: DestroyAll deletes the application and with it the renderer.
        new test::FakeGameApplication(std::move(render));
        test::LayoutWriter().AddPicture("imp/0", 0, 0, 2, 2).Write(data.Dir(), "ostrel/units");
        OstrelResources::Instance()->loadAnimationFolder(L"ostrel/units");
        // Makes sure a picture was really made; otherwise zero textures at the end would prove
        // nothing.
        ASSERT_NE(OstrelResources::Instance()->findFrame(L"ostrel/imp", L"imp/0", L"")->mImage,
                  nullptr);
        base::SingletoneBase::DestroyAll();
    }
    EXPECT_EQ(texturesLeft, 0u);
}

} // namespace
