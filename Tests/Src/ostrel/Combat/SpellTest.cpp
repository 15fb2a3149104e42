/*
 * Checks how the spell sheet is read and what a cast does to a tower-fight world. A test fills a
 * prototype row with addSpell, places units and calls castSpell, which does its immediate part at
 * once; updateBullets then runs whatever area the cast left behind. That helper advances the
 * bullet manager alone, so units stand where they were placed and do not walk. An upgrade factor
 * has to be set before the cast that should use it.
 */
#include "Src/ostrel/Combat/OstrelSpell.h"

#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/OstrelUnit.h"
#include "Src/ostrel/Combat/SpellSheet.h"
#include "Src/ostrel/Combat/UnitModifiers.h"
#include "Src/ostrel/Content/OstrelSprite.h"
#include "Tests/Src/ostrel/Combat/TowerFixture.h"

namespace
{

constexpr int kGrunt = 1;

class SpellTest : public test::TowerFixture
{
protected:
    void SetUp() override
    {
        TowerFixture::SetUp();
        addUnitProto(kGrunt, 100.0f);
    }
    // A spell row: r 100 (reach 50), strength 10, lasting the seconds.
    ObjectProto& addSpell(int id, float seconds)
    {
        ObjectProto& spell = mWorld->addProto(id);
        spell.mR = 100.0f;
        spell.mStrength = 10.0f;
        spell.mSpeed = seconds;
        spell.mCooldown = 5.0f;
        return spell;
    }
    void updateBullets(int frames)
    {
        // Sixty frames make one second of spell time.
        for (int i = 0; i < frames; ++i)
            mWorld->mBullets.update(test::kTowerDt);
    }
};

TEST_F(SpellTest, TheSheetSkipsCommentsRepeatsMissingIdsAndDropsUnsafePictures)
{
    // A first cell of just # skips its row, while #a is an ordinary name, so 3001 stays. Row b has
    // an empty id and takes over 3001 from the row above. Row c names an absolute path and row d a
    // path with .. in it; one such picture drops the whole row, even when the other is fine.
    // Spaces around cells and either line ending must not end up in the names.
    mData.Write("ostrel/spells_sheet.csv",
                "#;3000;ostrel/spells/spell0_icon;ostrel/spells/spell0_cover;0\n"
                "#a ; 3001 ; ostrel/spells/spell1_icon ; ostrel/spells/spell1_cover ; 1\r\n"
                "\n"
                "b;;ostrel/spells/x;ostrel/spells/y\r\n"
                "c;3003;/etc/passwd;ostrel/spells/z;3\n"
                "d;3004;ostrel/spells/spell4_icon;ostrel/../spell4_cover;4\n"
                "e;3002;ostrel/spells/spell2_icon;ostrel/spells/spell2_cover;2\r\n");
    const SpellSheet sheet;
    struct Row
    {
        int protoId, spellId;
        std::wstring first, second;
    };
    const Row expected[] = {
        {3001, 1, L"ostrel/spells/spell1_icon", L"ostrel/spells/spell1_cover"},
        {3001, 1, L"ostrel/spells/x", L"ostrel/spells/y"},
        {3002, 2, L"ostrel/spells/spell2_icon", L"ostrel/spells/spell2_cover"},
    };
    ASSERT_EQ(sheet.getSpells().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        const SpellProto& spell = *sheet.getSpells()[i];
        EXPECT_EQ(spell.mProtoId, expected[i].protoId);
        EXPECT_EQ(spell.mSpellId, expected[i].spellId);
        EXPECT_EQ(spell.mFirstImageName, expected[i].first);
        EXPECT_EQ(spell.mSecondImageName, expected[i].second);
    }
    // Rows a and b both carry spell 1; the lookup gives the earlier one.
    EXPECT_EQ(sheet.findSpell(1), sheet.getSpells()[0].get());
    // Spell 0 stood only in the skipped row and spell 3 only in a dropped one, and both lookups
    // answer null.
    EXPECT_EQ(sheet.findSpell(0), nullptr);
    EXPECT_EQ(sheet.findSpell(3), nullptr);
    EXPECT_TRUE(sheet.hasSpell(2));
    EXPECT_EQ(sheet.getSpellProtoId(2), 3002);
    EXPECT_EQ(sheet.getSpellProtoId(4), 0); // dropped with its unsafe picture
    EXPECT_EQ(sheet.getSpellImage(2, 2), nullptr);
    EXPECT_NE(mLog.find(L"/etc/passwd"), std::wstring::npos);
    EXPECT_NE(mLog.find(L"ostrel/../spell4_cover"), std::wstring::npos);
}

TEST_F(SpellTest, ASpellWithoutDurationIsGoneAtItsFirstUpdate)
{
    addSpell(3000, 0.0f);
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 10.0f, 0.0f);
    castSpell(*mWorld, 3000, 0.0f, 0.0f);
    // A single update ends an area lasting 0 s. The unit at 10 is within the reach of 50 and still
    // keeps its full health.
    updateBullets(1);
    EXPECT_TRUE(mWorld->mBullets.getBullets().empty());
    EXPECT_FLOAT_EQ(unit.mHealth, 100.0f);
}

TEST_F(SpellTest, ASplashSpellHurtsEachUnitOnce)
{
    addSpell(3000, 2.0f).mSplash = true;
    mWorld->mUpgradeFactor = 2.0f; // the cast uses the upgraded strength
    OstrelUnit& inside = mWorld->makeUnit(kGrunt, 30.0f, 0.0f);
    // At 200 it is beyond the reach of 50, so the cast itself misses it.
    OstrelUnit& later = mWorld->makeUnit(kGrunt, 200.0f, 0.0f);
    castSpell(*mWorld, 3000, 0.0f, 0.0f);
    // The hit lands during the cast, before an update: 10 * 2 = 20 off 100.
    EXPECT_FLOAT_EQ(inside.mHealth, 80.0f);
    updateBullets(30);
    // Half a second into the 2 s spell the unit moves to 40 from the centre, inside the reach. The
    // 30 updates that follow may take its 10 health only once.
    test::TowerFightWorld::place(later, 0.0f, 40.0f);
    updateBullets(30);
    EXPECT_FLOAT_EQ(inside.mHealth, 80.0f);
    EXPECT_FLOAT_EQ(later.mHealth, 90.0f); // the lingering area: the base strength
    EXPECT_EQ(mWorld->mTutorial.mCalls, std::vector<std::wstring>{L"spell_casted"});
}

TEST_F(SpellTest, AStunningSpellStunsEachUnitEnteringOnceForItsBaseDuration)
{
    addSpell(3001, 3.0f).mStun = true;
    mWorld->mUpgradeFactor = 2.0f;
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 200.0f, 0.0f);
    castSpell(*mWorld, 3001, 0.0f, 0.0f);
    EXPECT_TRUE(unit.mModifiers.empty());
    test::TowerFightWorld::place(unit, 20.0f, 0.0f);
    // One second with the unit inside the area: stunning it at every update would leave far more
    // than one modifier.
    updateBullets(60);
    ASSERT_EQ(unit.mModifiers.size(), 1u);
    const auto* stun = dynamic_cast<StunModifier*>(unit.mModifiers[0].get());
    ASSERT_NE(stun, nullptr);
    // The upgraded duration would be 3 * 2 = 6 s.
    EXPECT_FLOAT_EQ(stun->mDuration, 3.0f);
    EXPECT_EQ(stun->mSource, nullptr);
    EXPECT_FLOAT_EQ(unit.mHealth, 90.0f);
}

TEST_F(SpellTest, TheCastPlacesItsAreasEffectAndSprites)
{
    ObjectProto& fire = addSpell(3000, 2.0f);
    fire.mFireSplash = true;
    fire.mDot = true;
    fire.mHold = true;
    fire.mBoostTower = true;
    fire.mOnAmmo = "cast_3000";
    fire.mPsd = "spell_fire";
    fire.mFps = 12.0f;
    givePicture(fire, {{"", 4}});
    mWorld->mUpgradeFactor = 2.0f;
    castSpell(*mWorld, 3000, 0.0f, 0.0f);
    // One for each of the four flags set above.
    EXPECT_EQ(mWorld->mMapModifiers.size(), 4u);
    // The upgraded spell lasts twice as long: its effect plays at half speed.
    EXPECT_EQ(mWorld->mEffects, std::vector<std::wstring>{L"cast_3000 at 0.500000"});
    ASSERT_EQ(mWorld->mSprites.getSprites().size(), 3u);
    // The sprites of one cast start staggered: the second after half a second, the third a quarter
    // of a second later.
    const float delays[] = {0.0f, 0.5f, 0.75f};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(mWorld->mSprites.getSprites()[i]->mStartDelay, delays[i]);
}

TEST_F(SpellTest, AnUpgradedDurationOfZeroPlaysTheEffectAtItsOwnSpeed)
{
    addSpell(3000, 2.0f).mOnAmmo = "cast_3000";
    mWorld->mUpgradeFactor = 0.0f;
    // The base 2 s over an upgraded 2 * 0 = 0 s gives no usable ratio, so the speed falls back to
    // 1.
    castSpell(*mWorld, 3000, 0.0f, 0.0f);
    EXPECT_EQ(mWorld->mEffects, std::vector<std::wstring>{L"cast_3000 at 1.000000"});
}

TEST_F(SpellTest, AMissingPrototypeCastsNothing)
{
    OstrelUnit& unit = mWorld->makeUnit(kGrunt, 0.0f, 0.0f);
    // The cast has to stop before it tells the tutorial or leaves an area, and the log names the
    // id it did not find.
    castSpell(*mWorld, 3999, 0.0f, 0.0f);
    updateBullets(1);
    EXPECT_TRUE(mWorld->mBullets.getBullets().empty());
    EXPECT_TRUE(mWorld->mTutorial.mCalls.empty());
    EXPECT_FLOAT_EQ(unit.mHealth, 100.0f);
    EXPECT_NE(mLog.find(L"3999"), std::wstring::npos);
}

} // namespace
