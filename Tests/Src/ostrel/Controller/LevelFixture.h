#pragma once

#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Controller/TowerContextMenu.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Fakes/LevelWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace test
{

// A road from the spawn point 0 over point 1 to the goal 2, 400 units
// straight along y = 100; point 1 lies on a bridge. Three spots: a free one,
// a gem-priced one with two boosts, and one with a dart tower standing on it.
// One wave from point 0 of a walker on the centre lane and a brute on lane 10.
inline const char* const kSmallLevel = R"(<map>
  <li>/ostrel/data/scenes/test/</li>
  <budget>250</budget>
  <points>
    <point id="0" x="0" y="100" spawn="1"/>
    <point id="1" x="200" y="100" upper="1"/>
    <point id="2" x="400" y="100" goal="1"/>
  </points>
  <links>
    <link sid="0" eid="1" anchor_x="100" anchor_y="100"/>
    <link sid="1" eid="2" anchor_x="300" anchor_y="100"/>
  </links>
  <spots>
    <note x="1" y="1"/>
    <spot x="300" y="250"><p name="type" value="0"/><p name="cost_gold" value="0"/>
      <p name="cost_real" value="0"/><p name="tower_id" value="0"/></spot>
    <spot x="500" y="250"><p name="type" value="2"/><p name="cost_gold" value="50"/>
      <p name="cost_real" value="1"/><p name="radius_mult" value="1.2"/>
      <p name="damage_mult" value="1"/><p name="income_mult" value="2"/></spot>
    <spot x="600" y="300"><p name="tower_id" value="10000"/></spot>
  </spots>
  <waves timeout="3">
    <wave spawn="0" timeout="2"><unit id="0" upgrade="1" x="0" y="-65"/>
      <unit id="1" upgrade="1" x="45" y="-100"/></wave>
  </waves>
</map>)";

// The controller on the small data set with the small level as the first
// level of the first episode, in both modes; its scene has a ground, a tree
// and two effect places.
class LevelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mWorld.WriteSmallData();
        LayoutWriter()
            .AddPicture("ground", -171, 0, 64, 32, 1)
            .AddPicture("$tree", 100, 60, 50, 80, 3)
            .AddMark("fx/a", 30, 40)
            .AddMark("fx/b", 60, 70)
            .Write(mWorld.mData.Dir(), "ostrel/data/scenes/test");
        WriteLevel(kSmallLevel);
        mWorld.WriteLevel(0, 0, true, kSmallLevel);
    }

    void WriteLevel(const std::string& xml) const { mWorld.WriteLevel(0, 0, false, xml); }
    // The small level with one text replaced.
    static std::string SmallLevelWith(const std::string& from, const std::string& to)
    {
        std::string xml = kSmallLevel;
        const size_t at = xml.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
        {
            xml.replace(at, from.size(), to);
        }
        return xml;
    }

    OstrelMap& Start(int mode = 1)
    {
        OstrelMap& map = mWorld.Start();
        map.mGameMode = mode;
        return map;
    }
    OstrelMap& StartLevel(int mode = 1)
    {
        OstrelMap& map = Start(mode);
        map.startLevel();
        return map;
    }
    // The small level played with every tower unlocked, the records empty,
    // the scripted HUD setting the screen states. The controller is made
    // once; each further play starts the level again.
    OstrelMap& Play()
    {
        if (!mPlaying)
        {
            mWorld.mData.Write("ostrel/unlocks.csv", "0;0;-1\n");
        }
        OstrelMap& map = mPlaying ? mWorld.Map() : Start();
        mPlaying = true;
        map.mContextMenu.reset();
        map.mGameSpeed = 1.0f;
        map.mGameMode = 1;
        map.startLevel();
        map.mResourcesLoaded = true;
        mWorld.mHud.mScreenState = &map.mScreenState;
        mWorld.mHud.mMessageReturn = &map.mMessageReturnState;
        mWorld.mHud.mCalls.clear();
        mWorld.mCombat.mCalls.clear();
        mWorld.mTutorial.mCalls.clear();
        return map;
    }

    LevelWorld mWorld;
    bool mPlaying = false;
};

} // namespace test
