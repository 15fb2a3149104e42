#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/TowerView.h"
#include "Src/ostrel/Controller/TowerContextMenu.h"
#include "Src/ostrel/Controller/WaveHint.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Tests/Src/ostrel/Fakes/LevelWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace
{

constexpr float kDt = 1.0f / 60.0f;

// The first level of the generated data set played through the controller's
// own frame and input at a fixed frame time with a scripted HUD: the fight is
// the controller's own wave manager and enemy units, or, where towers must
// kill, the combat driver.
class ControllerSimulationTest : public testing::Test
{
protected:
    enum Fight
    {
        kOwnFight,
        kDriver,
    };

    // False when there is no generated data set.
    bool Start(int mode, Fight fight)
    {
        if (!mWorld.CopyGeneratedData())
        {
            return false;
        }
        OstrelMap& map = fight == kOwnFight ? mWorld.StartFight() : mWorld.Start();
        if (fight == kDriver)
        {
            mWorld.mCombat.bind(map);
        }
        mWorld.mHud.mScreenState = &map.mScreenState;
        map.mResourcesLoaded = true;
        map.mGameMode = mode;
        map.startLevel();
        EXPECT_EQ(map.getScreenState(), kStatePlaying);
        return true;
    }
    OstrelMap& Map() { return mWorld.Map(); }
    void Frames(int count)
    {
        for (int i = 0; i < count && Map().getScreenState() == kStatePlaying; ++i)
        {
            Map().update(kDt);
        }
    }
    void Click(int x, int y)
    {
        Map().onMouseDown(x, y);
        Map().onClick(x, y);
    }
    // Plays on until the level ends; false when it did not within an hour.
    bool PlayToTheEnd()
    {
        Frames(60 * 60 * 60);
        return Map().getScreenState() != kStatePlaying;
    }
    // A press on the first wave-hint marker, inside its box.
    void PressHint()
    {
        const math::Rect<float>& box = Map().mWaveHint->getMarkers().at(0)->mRect;
        const float x = box.x <= 512.0f ? box.x + 1.0f : box.x - 1.0f;
        const float y = box.y > 700.0f ? box.y - 1.0f : box.y;
        Map().onMouseDown(int(x), int(y));
    }
    void Report(const char* what)
    {
        const LevelWallet& wallet = *Map().mWallet;
        std::cout << what << ": kill money " << wallet.mKillMoney << ", "
                  << wallet.mLeakedCount << " leaks, money " << wallet.mMoney << ", lives "
                  << Map().mLives << "\n";
    }

    test::LevelWorld mWorld;
};

TEST_F(ControllerSimulationTest, ABuiltTowerAndAnEarlyWaveWinTheLevel)
{
    if (!Start(1, kOwnFight))
    {
        GTEST_SKIP() << "no generated data root";
    }
    OstrelMap& map = Map();
    const int money = map.mWallet->mMoney;

    // A build menu on the free spot, opened for 0.2 s, and the dart item on
    // its left.
    Click(300, 250);
    ASSERT_NE(map.mContextMenu, nullptr);
    ASSERT_EQ(map.mContextMenu->mKind, TowerContextMenu::kBuildMenu);
    Frames(13);
    const float price = map.mContextMenu->getItemPrice(10000);
    EXPECT_GT(price, 0.0f);
    map.onMouseDown(220, 250);
    EXPECT_EQ(map.mWallet->mMoney, money - int(price));
    EXPECT_EQ(map.getTowerCount(), 2); // with the one the level places
    EXPECT_FALSE(map.mScene->getClickable()[0]->mVisible);

    // The first wave called early pays two gold for each second it saves.
    ASSERT_TRUE(map.mWaveHint->hasMarkers());
    const float saved = map.mWaveHint->getTime() - map.getServices().mCombat->getClock();
    const int before = map.mWallet->mMoney;
    PressHint();
    EXPECT_EQ(map.mWallet->mMoney - before, int(2.0f * saved));
    EXPECT_GT(map.mWallet->mMoney, before);
    EXPECT_FLOAT_EQ(map.getServices().mCombat->getClock(), map.mWaveHint->getTime());

    ASSERT_TRUE(PlayToTheEnd());
    Report("victory run");
    // The real towers shot the waves down: kills paid, few got through.
    EXPECT_EQ(map.getScreenState(), kStateWon);
    EXPECT_GT(map.mWallet->mKillMoney, 0);
    EXPECT_LT(map.mWallet->mLeakedCount, 25);
    EXPECT_EQ(map.mLives, 25.0f - float(map.mWallet->mLeakedStrength));
    EXPECT_EQ(mWorld.mHud.Starting(L"pushResultWindow"),
              std::vector<std::wstring>{L"pushResultWindow victory"});
}

TEST_F(ControllerSimulationTest, UndefendedInHardcoreTheFirstLeakLosesTheLevel)
{
    if (!Start(kHardcoreMode, kOwnFight))
    {
        GTEST_SKIP() << "no generated data root";
    }
    OstrelMap& map = Map();
    // Undefended: the tower the level places is sold before the waves come.
    for (TowerView* tower : map.getServices().mCombat->getTowers())
    {
        map.sellTower(*tower);
    }
    EXPECT_EQ(map.getTowerCount(), 0);
    ASSERT_TRUE(PlayToTheEnd());
    Report("defeat run");
    EXPECT_EQ(map.getScreenState(), kStateLost);
    EXPECT_EQ(map.mWallet->mLeakedCount, 1);
    EXPECT_EQ(map.mWallet->mKillMoney, 0);
    EXPECT_EQ(map.mLives, 0.0f);
    EXPECT_EQ(mWorld.mHud.Starting(L"pushResultWindow"),
              std::vector<std::wstring>{L"pushResultWindow defeat"});
}

TEST_F(ControllerSimulationTest, TheGameSpeedScalesHowFarTheWorldGoesAndFocusLossStopsIt)
{
    if (!Start(1, kOwnFight))
    {
        GTEST_SKIP() << "no generated data root";
    }
    OstrelMap& map = Map();
    const WaveManager& waves = mWorld.Waves();
    Frames(1); // the hint marks the first wave
    PressHint();
    for (int i = 0; i < 600 && waves.getUnitList().empty(); ++i)
    {
        Frames(1);
    }
    ASSERT_FALSE(waves.getUnitList().empty());
    Frames(60); // well on its way
    const UnitView& unit = *waves.getUnitList().front();
    auto stride = [&]
    {
        const math::Point3 from = unit.mPosition;
        Frames(1);
        return std::hypot(unit.mPosition.x - from.x, unit.mPosition.y - from.y);
    };
    const float normal = stride();
    map.mGameSpeed = 2.0f;
    const float fast = stride();
    EXPECT_NEAR(fast, 2.0f * normal, 0.05f * normal);
    map.mGameSpeed = 0.0f;
    EXPECT_EQ(stride(), 0.0f);

    map.mGameSpeed = 1.0f;
    map.onDeactivate();
    EXPECT_EQ(map.getScreenState(), kStateIngameMenu);
    EXPECT_EQ(map.mGameSpeed, 0.0f);
    const float clock = waves.getClock();
    const math::Point3 at = unit.mPosition;
    for (int i = 0; i < 30; ++i)
    {
        map.update(kDt);
    }
    EXPECT_EQ(waves.getClock(), clock);
    EXPECT_EQ(unit.mPosition.x, at.x);
}

} // namespace
