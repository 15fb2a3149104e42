#pragma once

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Core/Render/ParticleSystem.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/TowerFightWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test
{

inline constexpr float kTowerDt = 1.0f / 60.0f;

// Every effect the combat starts by name loops for ever here; "t_line" is
// the beam's segment.
inline const char* const kCombatEffects = R"(<effects version="1" textures="fx">
  <atlas image="sparks.png" width="16" height="16">
    <frame name="dot" x="0" y="0" width="16" height="16"/>
  </atlas>
  <emitter name="t_line" duration="1000">
    <particles frames="dot" rate="20" life="200" speed="10"/>
  </emitter>
  <emitter name="trail" duration="1000">
    <particles frames="dot" rate="20" life="200" speed="10"/>
  </emitter>
</effects>)";

inline const char* const kCombatStrings = "convertCristallToMoneyDialogTitle;Not enough gold\n"
                                          "convertCristallToMoneyDialogText;Trade %d gems?\n"
                                          "towerUpgradeInfoRange;Range +%d\n"
                                          "towerUpgradeInfoDamage;Damage +%d\n"
                                          "towerUpgradeInfoRof;Rate +%d\n"
                                          "towerUpgradeInfoIncome;Income +%d\n";

// A world of real towers, bullets and particles over a data root with the
// effects and strings the combat uses; tower and ammunition rows are made
// by the test.
class TowerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        LogText::Capture(&mLog);
        math::Random(777);
        mData.Write("fx/effects.ptc", kCombatEffects);
        mData.Write("ostrel/strings.csv", kCombatStrings);
        render::ParticleSystem::Instance()->SetFolder("fx/");
        ASSERT_EQ(render::ParticleSystem::Instance()->Load("effects", nullptr), PV_OK);
    }
    void TearDown() override
    {
        mWorld.reset();
        mPictures.clear();
        base::SingletoneBase::DestroyAll();
    }

    // A tower row: range r / 2, one shot a second, flying bullets of the
    // ammunition row.
    ObjectProto& addTower(int id, float r, float strength, int ammo)
    {
        ObjectProto& tower = mWorld->addProto(id);
        tower.mR = r;
        tower.mStrength = strength;
        tower.mCooldown = 1.0f;
        tower.mSpeed = 300.0f;
        tower.mAmmoId = ammo;
        return tower;
    }
    ObjectProto& addAmmo(int id, float r)
    {
        ObjectProto& ammo = mWorld->addProto(id);
        ammo.mR = r;
        return ammo;
    }
    ObjectProto& addUnitProto(int id, float health)
    {
        ObjectProto& unit = mWorld->addProto(id);
        unit.mHealth = health;
        unit.mSpeed = 30.0f;
        // Straight walkers on a map without points stand where they are put.
        unit.mStraight = true;
        return unit;
    }
    // A picture with the frame counts per animation; each frame a 10 x 10
    // box at (i, 2i).
    SpriteDescription& givePicture(ObjectProto& proto,
                                   const std::vector<std::pair<std::string, int>>& animations)
    {
        auto picture = std::make_unique<SpriteDescription>(L"none");
        for (const auto& [name, count] : animations)
        {
            auto& frames = picture->mAnimations[name];
            for (int i = 0; i < count; ++i)
            {
                auto frame = std::make_unique<OstrelFrameEntry>();
                frame->mRect = {float(i), float(2 * i), 10.0f, 10.0f};
                frames.push_back(std::move(frame));
            }
        }
        proto.mDescription = picture.get();
        mPictures.push_back(std::move(picture));
        return *mPictures.back();
    }
    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            mWorld->step(kTowerDt);
    }

    std::wstring mLog; // first, so that it outlives the log
    DataRoot mData;
    std::vector<std::unique_ptr<SpriteDescription>> mPictures;
    std::unique_ptr<TowerFightWorld> mWorld = std::make_unique<TowerFightWorld>();
};

} // namespace test
