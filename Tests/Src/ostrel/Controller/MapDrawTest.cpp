/*
 * Runs a small level through its drawing code and checks the result at three depths: the order and
 * colour of the queued draw items, the text handed to a recording font, and the draw calls that
 * reach the render device. A test either calls collectGroundItems itself and clears up with
 * deleteDrawItems, or lets DrawFrame run a whole frame. The pictures must be on disk before
 * StartDrawn, because the map picks up its brush and icons there and then stamps the road mask
 * with them.
 */
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Controller/WaveHint.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Tests/Src/ostrel/Controller/LevelFixture.h"
#include "Tests/Src/ostrel/Fakes/RecordingFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>


namespace
{

constexpr float kPi = 3.14159265f;

// The small level with a scene of a plain ground, a bridge above the ground
// items and a depth-sorted tree, and the UI pictures the drawing uses.
class MapDrawTest : public test::LevelTest
{
protected:
    // The base set-up comes first because the layouts below are written into the data folder of
    // its world. Nothing is loaded here, so a test can still replace or add files before it starts
    // the level.
    void SetUp() override
    {
        test::LevelTest::SetUp();
        test::LayoutWriter()
            .AddPicture("ground", -171, 0, 64, 32, 1)
            .AddPicture("^bridge", 180, 80, 40, 40, 2)
            .AddPicture("$tree", 100, 60, 50, 80, 3)
            .Write(mWorld.mData.Dir(), "ostrel/data/scenes/test");
        // The sizes matter to the tests: a wave_hint of 20 by 20 gives the half size of 10 from
        // which the countdown positions are worked out.
        test::LayoutWriter()
            .AddPicture("spots/s", 0, 0, 40, 40)
            .AddPicture("spots/g", 0, 0, 40, 40)
            .AddPicture("spots/p", 0, 0, 40, 40)
            .AddPicture("ui/radius_boost", 0, 0, 20, 20)
            .AddPicture("ui/power_boost", 0, 0, 20, 20)
            .AddPicture("ui/brush", 0, 0, 16, 16)
            .AddPicture("ui/wave_hint", 0, 0, 20, 20)
            .Write(mWorld.mData.Dir(), "ostrel/data/ui_parts");
    }

    // The mask is rendered again after the resources are loaded because the stamping needs the
    // brush picture. In the other order the mask would hold no road and the glow tests would have
    // nothing to find.
    OstrelMap& StartDrawn()
    {
        OstrelMap& map = StartLevel();
        map.loadGameResources();
        map.renderRoadMask(); // now with the brush
        return map;
    }

    // The index of an aimed spell button.
    static int AnySpell() { return 0; }

    // Sets just a name and a depth, which is all the ordering checks look at.
    static OstrelFrameEntry Sprite(const wchar_t* name, float depth)
    {
        OstrelFrameEntry sprite;
        sprite.mName = name;
        sprite.mDepth = depth;
        return sprite;
    }

    // Entries named "##" are dropped so that expected lists need not mention them. An empty name
    // is kept, which is how the road glow shows up as L"" in an expected order.
    static std::vector<std::wstring> Names(const std::vector<OstrelFrameEntry*>& items)
    {
        std::vector<std::wstring> names;
        for (const OstrelFrameEntry* item : items)
        {
            if (item->mName != L"##")
            {
                names.push_back(item->mName);
            }
        }
        return names;
    }

    // A context for what the queueing is handed.
    render::Graphics mGraphics{&mWorld.mRig.mRender};

    // One frame drawn through the map into the back buffer.
    void DrawFrame(OstrelMap& map)
    {
        // The graphics object is made inside the callback so that it begins and ends within the
        // frame it draws.
        mWorld.mRig.Frame(
            [&]
            {
                render::Graphics graphics(&mWorld.mRig.mRender);
                map.draw(graphics);
            });
    }
};

TEST_F(MapDrawTest, AFrameDrawsPlainSceneEntriesGlowSortedItemsBridgesMarkersThenTheUpperList)
{
    OstrelMap& map = StartDrawn();
    // The glow is queued only while a spell is aimed; with -1 here the fourth entry of the
    // expected list would be absent.
    map.mAimedSpell = AnySpell();
    // The sprites are handed over deepest first, so the expected order can only come from sorting:
    // tower 50, tree 60 + 80 = 140, unit 150.
    mWorld.mCombat.mGroundSprites = {Sprite(L"unit", 150.0f), Sprite(L"tower", 50.0f)};
    mWorld.mCombat.mUpperSprites = {Sprite(L"flyer", 10.0f)};
    map.mWaveHint->addMarker(100.0f, 100.0f);
    // The name serves the comparison alone; it makes the marker recognisable in the list.
    map.mWaveHint->getMarkers()[0]->mName = L"marker";

    map.collectGroundItems(mGraphics);
    // The spot with the tower on it is hidden; the tree's depth is its
    // bottom line, 140.
    EXPECT_EQ(Names(map.mGroundList),
              (std::vector<std::wstring>{L"ground", L"#1", L"#0", L"", L"tower", L"$tree",
                                         L"unit", L"^bridge", L"marker", L"flyer"}));
    // The items borrow their pictures from the scene, the UI and the road mask, so deleting the
    // items must leave those pictures alone.
    for (const OstrelFrameEntry* item : map.mGroundList)
    {
        EXPECT_FALSE(item->mOwnsImage) << std::string(item->mName.begin(), item->mName.end());
    }
    // Index 3 is the unnamed entry of the order checked above, so it is identified by its image.
    const OstrelFrameEntry& glow = *map.mGroundList[3];
    EXPECT_EQ(glow.mImage, map.getRoadMask());
    EXPECT_TRUE(glow.mAdditive);
    // Collecting moves the upper sprites to the end of the ground list, which is why "flyer" was
    // found there and nothing remains here.
    EXPECT_TRUE(map.mUpperList.empty());
    map.deleteDrawItems();
    EXPECT_TRUE(map.mGroundList.empty());
}

TEST_F(MapDrawTest, TheRoadGlowIsGoldenInTheFirstEpisodeAndCyanLaterAndPulsesBetweenTwoBounds)
{
    OstrelMap& map = StartDrawn();
    map.mAimedSpell = AnySpell();
    struct Case
    {
        int mEpisode;
        float mClock;
        float mRed;
        float mAlpha;
    };
    // The alpha follows 0.2 + 0.2 * (sin(5 * clock) + 1) / 2. At clock 0 the sine is 0 and gives
    // 0.3, at pi/10 it is 1 and gives 0.4, and at 3 * pi/10 it is -1 and gives 0.2. Episodes 1 and
    // 2 share the colour without red.
    const Case cases[] = {{0, 0.0f, 0.804f, 0.3f},
                          {0, kPi / 10.0f, 0.804f, 0.4f},
                          {1, 3.0f * kPi / 10.0f, 0.0f, 0.2f},
                          {2, 1.0f, 0.0f, 0.2f + 0.2f * (std::sin(5.0f) + 1.0f) * 0.5f}};
    for (const Case& c : cases)
    {
        map.mEpisodeIndex = c.mEpisode;
        map.mGameClock = c.mClock;
        map.collectGroundItems(mGraphics);
        const auto glow = std::find_if(map.mGroundList.begin(), map.mGroundList.end(),
                                       [&](const OstrelFrameEntry* item)
                                       { return item->mImage == map.getRoadMask(); });
        // Stops the test before the end iterator would be dereferenced below.
        ASSERT_NE(glow, map.mGroundList.end());
        EXPECT_NEAR((*glow)->mColor.r, c.mRed, 1e-5f) << c.mEpisode;
        EXPECT_NEAR((*glow)->mColor.a, c.mAlpha, 1e-5f) << c.mClock;
        EXPECT_GE((*glow)->mColor.a, 0.2f - 1e-6f);
        EXPECT_LE((*glow)->mColor.a, 0.4f + 1e-6f);
        // Emptied before the next case so that the search cannot hit the glow of this one.
        map.deleteDrawItems();
    }

    // With no spell aimed the same collection must leave the glow out entirely.
    map.mAimedSpell = -1;
    map.collectGroundItems(mGraphics);
    EXPECT_EQ(std::count_if(map.mGroundList.begin(), map.mGroundList.end(),
                            [&](const OstrelFrameEntry* item)
                            { return item->mImage == map.getRoadMask(); }),
              0);
    map.deleteDrawItems();
}

TEST_F(MapDrawTest, CountdownsStandBesideTheirMarkersAndStackUpwardAtTheBottom)
{
    OstrelMap& map = StartDrawn();
    test::RecordingFont font;
    // The board keeps the address of this local font, so the font has to exist for as long as
    // frames are drawn with it.
    mWorld.mBoard.mFonts[L"ostrel/data/fonts/main_42_3"] = &font;
    // 600 and 601 lie on either side of the point where the text changes sides: 600 + 42 = 642
    // starts there, 601 - 42 = 559 ends there.
    map.mWaveHint->addMarker(600.0f, 300.0f);
    map.mWaveHint->addMarker(601.0f, 300.0f);
    // The lift at the bottom counts the earlier markers wherever they stand. The third marker has
    // two before it, so its text is at 740 - 35 - 50 = 655, and the fourth has three, which gives
    // 630.
    map.mWaveHint->addMarker(100.0f, 740.0f);
    map.mWaveHint->addMarker(200.0f, 740.0f);
    map.mWaveHint->setTime(0.9f);

    DrawFrame(map);
    ASSERT_EQ(font.mDraws.size(), 4u);
    const std::wstring incoming = LocalStrings::Instance()->get(L"game_incoming");
    struct Expected
    {
        float mX;
        float mY;
        int mHorizontal;
    };
    // Markers are 20 units wide and high: the text starts 10 + 32 right of a
    // marker up to x 600 and ends 10 + 32 left of one beyond; at the bottom
    // it stands 20 + 15 above the marker, 25 higher for each marker before.
    const Expected expected[] = {{642.0f, 300.0f, render::kAlignStart},
                                 {559.0f, 300.0f, render::kAlignEnd},
                                 {142.0f, 740.0f - 35.0f - 50.0f, render::kAlignStart},
                                 {242.0f, 740.0f - 35.0f - 75.0f, render::kAlignStart}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(font.mDraws[i].mText, incoming) << i;
        EXPECT_FLOAT_EQ(font.mDraws[i].mX, expected[i].mX) << i;
        EXPECT_FLOAT_EQ(font.mDraws[i].mY, expected[i].mY) << i;
        EXPECT_EQ(font.mDraws[i].mHorizontal, expected[i].mHorizontal) << i;
        EXPECT_EQ(font.mDraws[i].mVertical, render::kAlignCentre) << i;
    }

    // Cleared so that entry 0 belongs to the next frame. Below one second the text is the
    // "incoming" one; from exactly 1.0 it changes to the countdown with the whole number.
    font.mDraws.clear();
    map.mWaveHint->setTime(1.0f);
    DrawFrame(map);
    ASSERT_FALSE(font.mDraws.empty());
    EXPECT_EQ(font.mDraws[0].mText, LocalStrings::Instance()->get(L"game_nextwave") + L"1");
}

TEST_F(MapDrawTest, MenuStatesDrawNoWorldButTheHud)
{
    OstrelMap& map = StartDrawn();
    for (const int state : {6, 7, 12, 16})
    {
        map.setScreenState(state);
        // Both recorders are cleared in each round, so the counts describe a single frame of a
        // single state.
        mWorld.mCombat.mCalls.clear();
        mWorld.mHud.mCalls.clear();
        DrawFrame(map);
        EXPECT_EQ(std::count(mWorld.mCombat.mCalls.begin(), mWorld.mCombat.mCalls.end(),
                             "queueSprites"),
                  0)
            << state;
        EXPECT_EQ(std::count(mWorld.mCombat.mCalls.begin(), mWorld.mCombat.mCalls.end(),
                             "drawBullets"),
                  0)
            << state;
        // The HUD draws itself first and its windows afterwards in two passes, 0 and 1; the
        // comparison fixes that order too.
        EXPECT_EQ(mWorld.mHud.Starting(L"draw"),
                  (std::vector<std::wstring>{L"draw", L"drawWindows 0", L"drawWindows 1"}))
            << state;
    }
    // The counter-check: in play the same call is recorded exactly once, so the zeros above are
    // not due to a misspelt name.
    map.setScreenState(kStatePlaying);
    mWorld.mCombat.mCalls.clear();
    DrawFrame(map);
    EXPECT_EQ(std::count(mWorld.mCombat.mCalls.begin(), mWorld.mCombat.mCalls.end(),
                         "queueSprites"),
              1);
}

TEST_F(MapDrawTest, TheRoadMaskCoversTheScreenAndStampsTheBrushEvery25Units)
{
    OstrelMap& map = StartDrawn();
    const render::RenderTarget* mask = map.getRoadMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->GetWidth(), 1366.0f);
    EXPECT_EQ(mask->GetHeight(), 768.0f);
    EXPECT_EQ(map.mScreenRect.x, -171.0f);

    std::unique_ptr<render::RenderTarget> target;
    // A small target of its own keeps the stamping apart from the mask. The calls are cleared
    // after it is created, so only the brush quads are compared.
    ASSERT_EQ(mWorld.mRig.mRender.CreateRenderTarget(64, 64, &target, true), PV_OK);
    mWorld.mRig.mDevice.ClearCalls();
    {
        // At one stamp per 25 units, 200 units give 8 steps. The end of the link, t = 1, gets no
        // stamp; including it would make 36 vertices.
        render::Graphics graphics(target.get());
        // The first link runs 200 units straight: t = 0, 1/8, ... 7/8.
        map.stampBrushAlongLink(*map.mLinks->getLinks()[0], graphics, map.mBrush);
    }
    // Eight quads of the brush in one batch: 32 vertices, 16 triangles.
    EXPECT_EQ(mWorld.mRig.Draws(),
              (std::vector<std::string>{"DrawIndexedPrimitive(TriangleList, 0, 0, 32, 0, 16)"}));
}

TEST_F(MapDrawTest, MissingUiPicturesAreToldAndLeftOut)
{
    // Replaces the layouts written by SetUp, so it has to come before the level starts.
    mWorld.WriteSmallData(); // a UI without the road brush and the radius picture
    OstrelMap& map = StartLevel();
    map.loadGameResources();
    EXPECT_EQ(map.mBrush, nullptr);
    EXPECT_EQ(map.mUiPictures.mRadius, nullptr);
    EXPECT_NE(mWorld.mLog.find(L"ui/brush"), std::wstring::npos);
    // The aimed spell and the debug display lead the frame into the drawing that would use the
    // missing pictures.
    map.mAimedSpell = AnySpell();
    map.mDebugDisplay2 = true;
    DrawFrame(map); // nothing null is drawn
    // A finished frame leaves no items behind, so nothing is carried over into the next one.
    EXPECT_TRUE(map.mGroundList.empty());
}

TEST_F(MapDrawTest, WithoutTheUiPicturesAtAllOneLineTellsIt)
{
    OstrelMap& map = StartLevel();
    // Cleared after the start, so that loadUiIcons finds no UI pictures at all rather than a set
    // with gaps.
    OstrelResources::Instance()->clear();
    map.loadUiIcons();
    EXPECT_NE(mWorld.mLog.find(L"\"ostrel/ui\" are not loaded"), std::wstring::npos);
    // "lack" belongs to the messages about single pictures; when the whole set is absent, one line
    // replaces them.
    EXPECT_EQ(mWorld.mLog.find(L"lack"), std::wstring::npos);
    EXPECT_EQ(map.mUiPictures.mSell, nullptr);
    EXPECT_EQ(map.mUiPictures.towerIcon(10000), nullptr);
}

TEST_F(MapDrawTest, TheSelectedUnitsMarkerIsDrawnAlsoWithoutAFrameToStandOn)
{
    // Written before StartDrawn so that the picture is there when the marker is needed.
    test::LayoutWriter().AddPicture("spot", 0, 0, 10, 10).Write(mWorld.mData.Dir(),
                                                                "ostrel/enemy_spot");
    OstrelMap& map = StartDrawn();
    // Adds up the vertices instead of counting calls, because quads can share one batch: an extra
    // quad may enlarge an existing call without adding another. The third number is the vertex
    // count, 32 in "0, 0, 32, 0, 16".
    const auto vertices = [&]
    {
        int count = 0;
        for (const std::string& draw : mWorld.mRig.Draws())
        {
            int first = 0;
            int start = 0;
            int number = 0;
            if (std::sscanf(draw.c_str(), "DrawIndexedPrimitive(TriangleList, %d, %d, %d", &first,
                            &start, &number) == 3)
            {
                count += number;
            }
        }
        return count;
    };
    // The first frame without a selection gives the baseline, so the test does not depend on how
    // much else is drawn.
    mWorld.mRig.mDevice.ClearCalls();
    DrawFrame(map);
    const int without = vertices();

    test::FakeUnit unit; // its prototype is missing
    unit.mDrawPosition = {300.0f, 200.0f, 0.0f};
    map.mSelectedUnit = &unit;
    mWorld.mRig.mDevice.ClearCalls();
    DrawFrame(map);
    EXPECT_EQ(vertices(), without + 4); // one more quad
    // The unit is a local variable and the map outlives it, so the pointer is taken back before
    // the unit goes.
    map.mSelectedUnit = nullptr;
}

TEST_F(MapDrawTest, AnOpenMenuIsDrawnWithTheFrameAndAFadedOneIsForgotten)
{
    OstrelMap& map = StartDrawn();
    const auto lines = [&]
    {
        int count = 0;
        for (const std::string& draw : mWorld.mRig.Draws())
        {
            // A search from the end limited to position 0 is a test for the prefix; its result
            // adds 1 or 0.
            count += draw.rfind("DrawPrimitive(LineList", 0) == 0;
        }
        return count;
    };
    map.onClick(300, 250); // the free spot
    ASSERT_NE(map.mContextMenu, nullptr);
    // One step of 0.25 is longer than the opening takes, so the menu is open at once.
    map.mContextMenu->update(0.25f); // open
    map.mContextMenu->mHoveredId = 10000; // its range is shown
    mWorld.mRig.mDevice.ClearCalls();
    DrawFrame(map);
    EXPECT_GT(lines(), 0);

    map.mContextMenu->close();
    map.mContextMenu->update(0.25f); // faded out
    // The fade ends in the menu's update, and by the end of this frame the map has let go of the
    // menu. A pointer to it kept from before would be dangling.
    DrawFrame(map);
    EXPECT_EQ(map.mContextMenu, nullptr);
}

TEST_F(MapDrawTest, TheControllerTakesAShownTutorialStepOffTheBoardWhenItGoes)
{
    StartLevel();
    // Starting the level may have made calls of its own; after clearing, the list holds just what
    // the destruction causes.
    mWorld.mTutorial.mCalls.clear();
    mWorld.DestroyMap();
    EXPECT_EQ(mWorld.mTutorial.mCalls, (std::vector<std::wstring>{L"hideStep"}));
}

} // namespace
