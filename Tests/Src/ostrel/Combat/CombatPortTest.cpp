/*
 * Drives the wave manager through the CombatPort interface, the way the map does, and looks behind
 * it at the manager and the world to check the results. The fixture loads a road, one unit
 * prototype and two waves with three entries in all. From there the tests ask for lanes and
 * schedule, make units by hand or by running the clock, and then end or restart the level. Ending
 * a level clears what is in play but keeps the waves, while a restart also rewinds them.
 */
#include "Src/ostrel/Combat/WaveManager.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Src/ostrel/Combat/OstrelTowerSpecial.h"
#include "Src/ostrel/Combat/ShamanModifiers.h"
#include "Src/ostrel/Combat/UnitModifiers.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/FightWorld.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <typeinfo>

namespace
{

// The wave manager as the map sees it, over a two-link road.
class CombatPortTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        math::Random(3);
        mWorld.loadMap(R"(<points><point id="0" x="0" y="0" spawn="1"/>
                           <point id="1" x="100" y="0"/><point id="2" x="200" y="0" goal="1"/>
                         </points>)",
                       R"(<links><link sid="0" eid="1" anchor_x="50"/>
                           <link sid="1" eid="2" anchor_x="150"/></links>)");
        // Unit id 1 is the one that every entry in the waves below refers to.
        mWorld.addProto(1, 30.0f, 5.0f);
        tinyxml2::XMLDocument document;
        document.Parse(R"(<waves timeout="1.5">
            <wave spawn="-1" timeout="2"><unit id="1" upgrade="1" x="45" y="0"/>
              <unit id="1" upgrade="1" x="90" y="-130"/></wave>
            <wave spawn="0" linked="0"><unit id="1" upgrade="1" x="0" y="-65"/></wave>
          </waves>)");
        EXPECT_TRUE(mPort.loadWaves(document.RootElement()));
    }
    // The fixture's members are destroyed after TearDown, so mWorld is still alive while the
    // singletons go.
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    WaveEntry& entry(size_t wave, size_t index)
    {
        // No range check: wave and index must exist in the XML loaded by SetUp.
        return *mWorld.mWaves.getWaves()[wave]->mEntries[index];
    }

    // Declared first and so destroyed last, which keeps the captured log text valid while the
    // world is torn down.
    std::wstring mLog;
    test::DataRoot mData;
    test::FightWorld mWorld;
    // Has to stay below mWorld: members are initialised in the order of declaration, and this one
    // binds to a part of it.
    CombatPort& mPort = mWorld.mWaves;
};

TEST_F(CombatPortTest, TellsTheLanesAndTheScheduleOfTheWaves)
{
    const std::vector<WaveLanes> lanes = mPort.waveLanes();
    ASSERT_EQ(lanes.size(), 2u);
    EXPECT_EQ(lanes[0].mSpawner, -1);
    // One y per entry, in the order of the XML, duplicates or not being left to the wave's author.
    EXPECT_EQ(lanes[0].mEntryYs, (std::vector<float>{0.0f, -130.0f}));
    EXPECT_EQ(lanes[1].mEntryYs, std::vector<float>{-65.0f});

    const WaveScheduleView schedule = mPort.getWaveSchedule();
    EXPECT_FLOAT_EQ(schedule.mDelay, 1.5f);
    ASSERT_EQ(schedule.mWaves.size(), 2u);
    EXPECT_EQ(schedule.mWaves[0].mTimeout, 3);
    // An entry is told as its unit id and its x from the XML, here id 1 at x = 90.
    EXPECT_EQ(schedule.mWaves[0].mEntries[1], std::make_pair(1, 90.0f));
}

TEST_F(CombatPortTest, MakesUnitsWithTheirInnateAbilitiesAndRunTimeEntries)
{
    const OstrelPoint& spawn = *mWorld.mPoints.findPoint(0);
    UnitView* unit = mPort.addUnit(entry(0, 0), spawn);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(entry(0, 0).mSpawned, 1);
    EXPECT_EQ(mPort.getUnits(), std::vector<UnitView*>{unit});

    struct Case
    {
        InnateModifier kind;
        // A reference, because std::type_info cannot be copied.
        const std::type_info& made;
    };
    const Case cases[] = {{InnateModifier::HasteArea, typeid(HasteAreaModifier)},
                          {InnateModifier::InvisibleArea, typeid(InvisibleAreaModifier)},
                          {InnateModifier::Invisible, typeid(InvisibleModifier)},
                          {InnateModifier::Regen, typeid(RegenModifier)},
                          {InnateModifier::Healer, typeid(HealerModifier)},
                          {InnateModifier::Shaman, typeid(ShamanModifier)}};
    for (const Case& c : cases)
        mPort.addInnateModifier(*unit, c.kind, 2.5f);
    // The port hands out UnitView; the modifiers are in the OstrelUnit behind it.
    const auto& held = static_cast<OstrelUnit*>(unit)->mModifiers;
    ASSERT_EQ(held.size(), std::size(cases));
    for (size_t i = 0; i < held.size(); ++i)
    {
        // typeid compares the exact class, so a class derived from the expected one would fail
        // here, and the order of the list must match the order of the calls.
        EXPECT_EQ(typeid(*held[i]), cases[i].made) << i;
        EXPECT_TRUE(held[i]->mInnate);
        EXPECT_FLOAT_EQ(held[i]->mPeriod, 2.5f); // as the spawner drew it
    }

    WaveEntryView* added = mPort.addRuntimeEntry(*unit);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->mAddedAtRunTime);
    // The new entry joins the wave its unit came from, wave 0, behind the two loaded ones.
    EXPECT_EQ(mWorld.mWaves.getWaves()[0]->mEntries.back().get(), added);
}

TEST_F(CombatPortTest, ALevelsEndClearsUnitsModifiersAndPickUpsAndCountsTheLyingGems)
{
    mPort.addUnit(entry(0, 0), *mWorld.mPoints.findPoint(0));
    // Gives clearLevel a modifier on the map to remove, next to the unit and the gems.
    mWorld.addMapModifier(std::make_unique<FireSplashModifier>(mWorld, 0.0f, 0.0f, 10.0f, 1.0f,
                                                               5.0f, 1.0f, nullptr));
    for (int state : {OstrelTowerSpecial::kFlyingIn, OstrelTowerSpecial::kLying,
                      OstrelTowerSpecial::kLying, OstrelTowerSpecial::kCollected})
    {
        auto gem = std::make_unique<OstrelCrystallSpecial>(math::Point3{}, math::Point3{}, false,
                                                           &mWorld.mTutorial);
        gem->mState = state;
        mWorld.mPickUps.add(std::move(gem));
    }
    // Counts the one flying in and the two lying, and takes those three out of the list; the
    // collected one is neither counted nor removed.
    EXPECT_EQ(mPort.takeLyingPickUps(), 3);
    EXPECT_EQ(mWorld.mPickUps.getSpecials().size(), 1u); // the one flying off stays
    mPort.clearLevel();
    EXPECT_TRUE(mPort.getUnits().empty());
    EXPECT_TRUE(mWorld.mMapModifiers.empty());
    EXPECT_TRUE(mWorld.mPickUps.getSpecials().empty());
    EXPECT_EQ(mWorld.mWaves.getWaves().size(), 2u); // the waves stay for the restart
}

TEST_F(CombatPortTest, ARestartStartsTheWavesOverWithoutTheRunTimeEntries)
{
    // Six seconds at 60 updates a second, enough for both waves to send out all their units: 2 + 1
    // = 3.
    for (int frame = 0; frame < 60 * 6; ++frame)
        mWorld.mWaves.update(1.0f / 60.0f);
    ASSERT_EQ(mPort.getUnits().size(), 3u);
    mPort.addRuntimeEntry(*mPort.getUnits()[0]);
    mPort.resetWaves();
    EXPECT_TRUE(mPort.getUnits().empty());
    EXPECT_EQ(mWorld.mWaves.getNextWaveIndex(), 0);
    EXPECT_FLOAT_EQ(mWorld.mWaves.getClock(), 0.0f);
    // Back to the two entries from the XML: the one added at run time has been dropped, and the
    // spawn counts start from 0 again.
    EXPECT_EQ(mWorld.mWaves.getWaves()[0]->mEntries.size(), 2u);
    EXPECT_EQ(entry(0, 1).mSpawned, 0);
}

TEST_F(CombatPortTest, TowersAreNotTheWavesToPlace)
{
    ObjectProto tower;
    tower.mId = 10000;
    SpotEntry spot;
    // The wave manager places no towers: it returns null and writes the tower's id to the log.
    EXPECT_EQ(mPort.placeTower(tower, spot), nullptr);
    EXPECT_NE(mLog.find(L"tower 10000"), std::wstring::npos);
}

} // namespace
