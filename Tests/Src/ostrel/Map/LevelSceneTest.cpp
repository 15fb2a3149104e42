/*
 * Checks how a level's scene is put together: layers from a layout folder become entries of the
 * draw list, layers under "fx" also place decorations, and build spots add a sprite with a row of
 * boost icons. The fixture writes the pictures and the scene to a temporary data root and loads
 * the shared sprites into OstrelResources. Entries are compared with those sprites by pointer,
 * which shows whether a picture is shared or belongs to its entry. The last test covers the way a
 * scene's folder is cut out of a longer path.
 */
#include "Src/ostrel/Map/LevelScene.h"

#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/DecorationEffect.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Helpers/Render/ImageFiles.h"
#include "Tests/Src/ostrel/Fakes/GameDataFixture.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace
{

// Spot sprites 40 x 40 (the gem spot 30 x 20), the two boost pictures, the
// income icon, and a scene of a ground, a tree and two effect places.
class LevelSceneTest : public test::GameDataTest
{
protected:
    void SetUp() override
    {
        test::GameDataTest::SetUp();
        test::LogText::Capture(&mLog);
        test::LayoutWriter()
            .AddPicture("spots/s", 0, 0, 40, 40)
            .AddPicture("spots/g", 0, 0, 30, 20)
            .AddPicture("spots/p", 0, 0, 40, 40)
            .AddPicture("ui/radius_boost", 0, 0, 20, 20)
            .AddPicture("ui/power_boost", 0, 0, 20, 20)
            .Write(mData.Dir(), "ostrel/data/ui_parts");
        // 400 pixels fill the 20 x 20 picture. The income icon is a file of its own and not a
        // layer of the parts above.
        const test::Picture icon{20, 20, std::vector<uint32_t>(400, 0xFFFFFFFFu)};
        mData.Write("ostrel/data/context/small_icons/income.tga", test::TgaFile(icon, true));
        test::LayoutWriter()
            .AddPicture("$tree", 100, 60, 50, 80, 3)
            .AddPicture("ground", -171, 0, 64, 32, 1)
            .AddMark("fx/a", 30, 40)
            .AddMark("fx/b", 60, 70)
            .Write(mData.Dir(), "ostrel/data/scenes/test");
        // The folder is loaded last, once its layout has been written.
        OstrelResources::Instance()->loadAnimationFolder(L"ostrel/data/ui_parts");
    }

    // The document ends with this function, while the spot lives on in mSpots. The reference stays
    // valid when more spots are added, because the vector holds pointers and not the spots
    // themselves.
    BuildSpot& Spot(const char* xml)
    {
        tinyxml2::XMLDocument document;
        document.Parse(xml);
        mSpots.push_back(std::make_unique<BuildSpot>(document.RootElement()));
        return *mSpots.back();
    }
    const render::Image* Frame(const wchar_t* description, const wchar_t* name) const
    {
        return OstrelResources::Instance()->findFrame(description, name, L"")->mImage;
    }

    std::wstring mLog;
    EffectList mEffects;
    // The decorations are built over mEffects, so that list has to be declared first.
    DecorationList mDecorations{mEffects};
    std::vector<std::unique_ptr<BuildSpot>> mSpots; // outlive the scenes' entries
};

TEST_F(LevelSceneTest, EveryLayerIsAnEntryByIndexAndFxLayersPlaceDecorations)
{
    LevelScene scene(L"ostrel/data/scenes/test/", mDecorations, 3);
    std::vector<std::wstring> names;
    for (const auto& entry : scene.getDrawList())
    {
        names.push_back(entry->mName);
    }
    // The tree was written before the ground, but its index 3 places it after the ground's 1.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"fx/a", L"fx/b", L"ground", L"$tree"}));
    const OstrelFrameEntry& tree = *scene.getDrawList()[3];
    // The top at 60 plus the height of 80 gives 140.
    EXPECT_EQ(tree.mDepth, 140.0f); // its bottom line
    EXPECT_NE(tree.mImage, nullptr);
    EXPECT_TRUE(tree.mVisible);

    ASSERT_EQ(mDecorations.getDecorations().size(), 2u);
    const DecorationEffect& first = *mDecorations.getDecorations()[0];
    EXPECT_EQ(first.mX, 30.0f);
    EXPECT_EQ(first.mY, 40.0f);
    // The effect follows from the episode number 3 passed to the scene.
    EXPECT_EQ(first.mName, L"bird");
}

TEST_F(LevelSceneTest, ASpotEntryShowsItsSpriteCentredOnTheSpot)
{
    LevelScene scene;
    // A sprite is centred by taking half its size from the spot's position: 300 - 20 = 280 and 250
    // - 20 = 230. The second case shows that the fraction is dropped: 300.7 - 15 = 285.7 becomes
    // 285.
    const struct
    {
        const char* mSpot;
        bool mOwned;
        const wchar_t* mSprite;
        math::Rect<float> mRect;
    } cases[] = {
        {R"(<spot x="300" y="250"/>)", false, L"spots/s", {280, 230, 40, 40}},
        {R"(<spot x="300.7" y="250"><p name="type" value="1"/><p name="cost_real" value="2"/></spot>)",
         false, L"spots/g", {285, 240, 30, 20}},
        {R"(<spot x="300" y="250"><p name="type" value="2"/><p name="cost_gold" value="9"/></spot>)",
         false, L"spots/p", {280, 230, 40, 40}},
        // Bought: the owned sprite, whatever the type.
        {R"(<spot x="300" y="250"><p name="type" value="2"/><p name="cost_gold" value="9"/></spot>)",
         true, L"spots/s", {280, 230, 40, 40}},
    };
    for (int n = 0; n < int(std::size(cases)); ++n)
    {
        BuildSpot& spot = Spot(cases[n].mSpot);
        SpotEntry* entry = scene.addSpotEntry(spot, n, cases[n].mOwned);
        EXPECT_EQ(entry->mName, L"#" + std::to_wstring(n));
        EXPECT_EQ(entry->mLayerIndex, -1);
        EXPECT_EQ(entry->mSpot, &spot);
        EXPECT_EQ(entry->mImage, Frame(L"ostrel/spots", cases[n].mSprite)) << n;
        // The sprite is shared with OstrelResources, so the entry must not own it.
        EXPECT_FALSE(entry->mOwnsImage);
        EXPECT_EQ(entry->mRect.x, cases[n].mRect.x) << n;
        EXPECT_EQ(entry->mRect.y, cases[n].mRect.y) << n;
        EXPECT_EQ(entry->mRect.width, cases[n].mRect.width) << n;
        EXPECT_EQ(entry->mRect.height, cases[n].mRect.height) << n;
        // The first spot has no price and is therefore owned although false was passed; the others
        // follow the argument.
        EXPECT_EQ(spot.mOwned, cases[n].mOwned || n == 0) << n;
    }
    EXPECT_EQ(scene.getClickable().size(), 4u);
}

// k icons sit 33 apart in a row centred under the spot, 25 below its centre
// line; an icon's rectangle is a point, its centre.
TEST_F(LevelSceneTest, BoostIconsLineUpUnderTheSpot)
{
    LevelScene scene;
    BuildSpot& spot = Spot(R"(<spot x="500" y="250"><p name="radius_mult" value="1.2"/>
        <p name="damage_mult" value="1"/><p name="income_mult" value="2"/></spot>)");
    scene.addSpotEntry(spot, 0, false);
    // A damage boost of 1 means none and gets no icon, so two remain, radius before income.
    ASSERT_EQ(spot.mBoostIcons.size(), 2u);
    const OstrelFrameEntry& radius = *spot.mBoostIcons[0];
    const OstrelFrameEntry& income = *spot.mBoostIcons[1];
    EXPECT_EQ(radius.mName, L"##");
    EXPECT_EQ(radius.mImage, Frame(L"ostrel/ui", L"ui/radius_boost"));
    EXPECT_FALSE(radius.mOwnsImage);
    EXPECT_NE(income.mImage, nullptr);
    // This icon is read from its own file, so its entry owns the picture, unlike the radius icon
    // taken from the shared sprites.
    EXPECT_TRUE(income.mOwnsImage);
    // Two icons lie 16.5 to either side of x 500; 483.5 and 516.5 lose their fractions.
    EXPECT_EQ(radius.mRect.x, 483.0f);
    EXPECT_EQ(income.mRect.x, 516.0f);
    EXPECT_EQ(radius.mRect.y, 275.0f);
    EXPECT_EQ(radius.mDepth, 305.0f);
    EXPECT_EQ(scene.getDrawList().size(), 3u); // the entry and its icons

    BuildSpot& alone = Spot(R"(<spot x="500" y="250"><p name="damage_mult" value="1.5"/></spot>)");
    scene.addSpotEntry(alone, 1, false);
    ASSERT_EQ(alone.mBoostIcons.size(), 1u);
    // A single icon sits exactly at the spot's x.
    EXPECT_EQ(alone.mBoostIcons[0]->mRect.x, 500.0f);
    EXPECT_EQ(alone.mBoostIcons[0]->mImage, Frame(L"ostrel/ui", L"ui/power_boost"));
}

TEST_F(LevelSceneTest, TheSceneFolderFollowsTheLastMarkerAndMustBeSafe)
{
    // The result starts at the last "/ostrel/data/", without its leading slash, so the second path
    // loses its older folder too. A path lacking the marker, or leading out of the folder with
    // "..", gives an empty string.
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"/ostrel/data/scenes/e1_l01/", L"ostrel/data/scenes/e1_l01/"},
        {"x:/game/ostrel/data/old/ostrel/data/scenes/a", L"ostrel/data/scenes/a"},
        {"/scenes/e1_l01/", L""},
        {"/ostrel/data/../../secret/", L""},
        {"", L""},
    };
    for (const auto& [li, folder] : cases)
    {
        EXPECT_EQ(sceneFolderFromLi(li), folder) << li;
    }
    // The two kinds of refusal leave different messages in the log.
    EXPECT_NE(mLog.find(L"has no /ostrel/data/"), std::wstring::npos);
    EXPECT_NE(mLog.find(L"is not a path inside the data folder"), std::wstring::npos);

    // Without its trailing '/' the folder still opens.
    LevelScene scene(L"ostrel/data/scenes/test", mDecorations, 0);
    EXPECT_EQ(scene.getDrawList().size(), 4u);
    // A folder that does not exist gives a scene without entries.
    LevelScene missing(L"ostrel/data/scenes/none/", mDecorations, 0);
    EXPECT_TRUE(missing.getDrawList().empty());
}

} // namespace
