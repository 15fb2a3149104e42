/*
 * Checks how UpgradeList reads upgrades from XML and turns bought steps into changed game values.
 * Small builders assemble the XML text, load() writes and parses it, and state() supplies the two
 * callbacks that tell which step is bought and which objects are unlocked. The list then applies
 * the percentages in three ways: directly to an object prototype, where they compound and are
 * rounded; as a separate boost on a tower, where they add up; and as global values for the whole
 * game. The same tower row is the base in the prototype and tower tests, so expected numbers can
 * be worked out from it.
 */
#include "Src/ostrel/Progress/UpgradeList.h"

#include "Core/Base/Singletone.h"
#include "Src/ostrel/Tables/AttributeBag.h"
#include "Src/ostrel/Tables/ObjectProto.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/RecordingTowerBoostTarget.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/UserDataRoot.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <set>

namespace
{

std::string targetsOf(const std::vector<int>& ids)
{
    std::string text = "<targets>";
    for (int id : ids)
    {
        text += "<target id=\"" + std::to_string(id) + "\"/>";
    }
    return text + "</targets>";
}

// An upgrade with its targets and one step per percentage list; a list is
// written as name/value children, and "-" stands for a step without them.
std::string upgradeXml(int id, const std::vector<int>& targets,
                       const std::vector<std::string>& steps)
{
    std::string text = "<upgrade id=\"" + std::to_string(id) + "\">" + targetsOf(targets) +
                       "<steps>";
    for (const std::string& step : steps)
    {
        // A "-" step still takes up an index, so in {"-", half} the percentages belong to step 1.
        // The price is the same throughout because applying an upgrade does not depend on it here.
        text += "<step cost_r=\"10\">" +
                (step == "-" ? std::string() : "<attributes>" + step + "</attributes>") +
                "</step>";
    }
    return text + "</steps></upgrade>";
}

// Returns one element, so several can be joined with + to put more than one percentage into a
// single step.
std::string percent(const char* name, int value)
{
    return std::string("<p name=\"") + name + "\" value=\"" + std::to_string(value) + "\"/>";
}

// The base of the expected stats: for instance 25% on strength 10 gives 12.5 and 10% on cost 105
// gives 115.5, which brings out the rounding. Changing a value here means recalculating the cases
// below.
const char* const kTowerRow = "<unit id=\"10000\" r=\"305\" strength=\"10\" cost=\"105\" "
                              "cooldown=\"2\" goldIncome=\"25\" speed=\"38\"/>";

std::unique_ptr<ObjectProto> towerProto()
{
    // The document is destroyed on return, so the prototype must have taken its values from the
    // element by then.
    tinyxml2::XMLDocument document;
    document.Parse(kTowerRow);
    return std::make_unique<ObjectProto>(document.RootElement(), false);
}

// The cases fill this by position, so the field order is part of their meaning.
struct Stats
{
    float r;
    float strength;
    float cost;
    float cooldown;
    int goldIncome;
    float speed;
};

void expectStats(const ObjectProto& proto, const Stats& expected, const char* name)
{
    EXPECT_FLOAT_EQ(proto.mR, expected.r) << name;
    EXPECT_FLOAT_EQ(proto.mStrength, expected.strength) << name;
    EXPECT_FLOAT_EQ(proto.mCost, expected.cost) << name;
    EXPECT_FLOAT_EQ(proto.mCooldown, expected.cooldown) << name;
    EXPECT_EQ(proto.mGoldIncome, expected.goldIncome) << name;
    EXPECT_FLOAT_EQ(proto.mSpeed, expected.speed) << name;
}

class UpgradeListTest : public testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the singletons go while the data folder
    // and the log text still exist, and none is carried over into the next test.
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    // Replaces the previous list, so references and upgrade pointers obtained from an earlier call
    // are no longer valid.
    const UpgradeList& load(const std::string& body)
    {
        mData.Write("ostrel/upgrades.xml", "<upgrades>" + body + "</upgrades>");
        mList = std::make_unique<UpgradeList>(L"ostrel/upgrades.xml");
        return *mList;
    }

    // Bought step indices by upgrade id (none when not listed); every
    // object id but the locked ones is unlocked.
    UpgradeState state()
    {
        // The lambdas capture the fixture and look at the maps when called, so later changes to
        // mBought or mLocked count. The count() test matters: operator[] alone would insert 0 for
        // an unlisted id, which means that its first step is bought.
        return {[this](int id) { return mBought.count(id) != 0 ? mBought[id] : -1; },
                [this](int id) { return mLocked.count(id) == 0; }};
    }

    std::wstring mLog; // first, so that it outlives the log
    test::DataRoot mData;
    std::unique_ptr<UpgradeList> mList;
    std::map<int, int> mBought;
    std::set<int> mLocked;
};

TEST_F(UpgradeListTest, ReadsUpgradesFromTheFirstUpgradeOn)
{
    // The same reading rule applies at three depths: siblings before the first expected element
    // are skipped, those after it are taken whatever their tag. So note 99, other 5 and pad are
    // ignored, while extra 9 and x 3001 count.
    const UpgradeList& list = load(
        "<note id=\"99\"/>"
        "<upgrade id=\"4\" section=\"1\" icon=\"fire_spell\"><unlock episode=\"1\" level=\"2\"/>"
        "<targets><other id=\"5\"/><target id=\"3000\"/><x id=\"3001\"/></targets>"
        "<steps><pad/><step cost_g=\"2\" cost_r=\"15\"><attributes><p name=\"strength\" "
        "value=\"20\"/></attributes></step><step cost_r=\"30\"/></steps></upgrade>"
        "<extra id=\"9\" section=\"1\"/>"
        "<upgrade id=\"10\" section=\"2\"/>");
    ASSERT_EQ(list.getUpgrades().size(), 3u);
    const Upgrade* fire = list.findUpgrade(4);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->mSection, 1);
    EXPECT_EQ(fire->mIcon, L"fire_spell");
    EXPECT_EQ(fire->mUnlockEpisode, 1);
    EXPECT_EQ(fire->mUnlockLevel, 2);
    EXPECT_EQ(fire->mTargets, (std::vector<int>{3000, 3001}));
    ASSERT_EQ(fire->mSteps.size(), 2u);
    EXPECT_EQ(fire->getStep(0)->mCostG, 2);
    EXPECT_EQ(fire->getStep(0)->mCostR, 15);
    EXPECT_EQ(fire->getStep(0)->mPercentages->getFloat("strength"), 20.0f);
    EXPECT_EQ(fire->getStep(1)->mCostR, 30);
    // A step without attributes has null percentages, so code that reads them must check first.
    EXPECT_EQ(fire->getStep(1)->mPercentages, nullptr);
    // An index outside the steps gives null at either end, which lets -1 stand for "nothing
    // bought".
    EXPECT_EQ(fire->getStep(2), nullptr);
    EXPECT_EQ(fire->getStep(-1), nullptr);

    const Upgrade* later = list.findUpgrade(9); // every sibling after the first upgrade
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->mTargets.empty());
    EXPECT_TRUE(later->mIcon.empty());
    EXPECT_EQ(list.findUpgrade(99), nullptr);

    std::vector<const Upgrade*> section;
    list.collectSection(1, section);
    // Matches come in file order; upgrade 10 belongs to section 2 and is left out.
    ASSERT_EQ(section.size(), 2u);
    EXPECT_EQ(section[0]->mId, 4);
    EXPECT_EQ(section[1]->mId, 9);
}

TEST_F(UpgradeListTest, MissingOrDamagedFileGivesNoUpgrades)
{
    test::LogText::Capture(&mLog);
    // Nothing has been written yet, so this covers the missing file; the next one exists but its
    // elements are not closed.
    EXPECT_TRUE(UpgradeList(L"ostrel/upgrades.xml").getUpgrades().empty());
    mData.Write("ostrel/upgrades.xml", "<upgrades><upgrade id=\"1\">");
    // The upgrade read before the break is not kept either: a damaged file gives an empty list
    // rather than a partial one.
    EXPECT_TRUE(UpgradeList(L"ostrel/upgrades.xml").getUpgrades().empty());
    EXPECT_NE(mLog.find(L"ostrel/upgrades.xml cannot be read"), std::wstring::npos) << mLog;
}

TEST_F(UpgradeListTest, AnIconOutsideTheDataFolderIsReadAsNone)
{
    test::LogText::Capture(&mLog);
    // A parent step, a leading slash and a drive letter each blank the icon, but the upgrade
    // itself stays in the list. Two dots inside a name, as in a..b, do not climb a folder and are
    // accepted.
    const UpgradeList& list = load("<upgrade id=\"0\" icon=\"sharp_darts\"/>"
                                   "<upgrade id=\"1\" icon=\"../../etc/passwd\"/>"
                                   "<upgrade id=\"2\" icon=\"/abs/icon\"/>"
                                   "<upgrade id=\"3\" icon=\"C:\\icon\"/>"
                                   "<upgrade id=\"4\" icon=\"icons/a..b\"/>");
    EXPECT_EQ(list.findUpgrade(0)->mIcon, L"sharp_darts");
    EXPECT_EQ(list.findUpgrade(1)->mIcon, L"");
    EXPECT_EQ(list.findUpgrade(2)->mIcon, L"");
    EXPECT_EQ(list.findUpgrade(3)->mIcon, L"");
    EXPECT_EQ(list.findUpgrade(4)->mIcon, L"icons/a..b");
    EXPECT_NE(mLog.find(L"Upgrade 1 names an icon outside the data folder"), std::wstring::npos)
        << mLog;
}

TEST_F(UpgradeListTest, BoughtStepsCompoundIntoAPrototype)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> upgrades; // the percentages of each bought step
        Stats expected;
    };
    // Two 50% upgrades make 10 into 15 and then 22.5, stored as 23. A positive cooldown percentage
    // shortens: 2 * 0.75 = 1.5. For income the change is truncated, not the result: -50% of 25 is
    // -12.5, cut to -12, which leaves 13, whereas truncating 12.5 would leave 12. Speed 38 * 1.1 =
    // 41.8 becomes 41.
    const Case cases[] = {
        {"strength_rounds_up_cost_down",
         {percent("strength", 25) + percent("cost", 10)},
         {305, 13, 115, 2, 25, 38}},
        {"two_upgrades_compound", {percent("strength", 50), percent("strength", 50)},
         {305, 23, 105, 2, 25, 38}},
        {"cooldown_shortens", {percent("cooldown", 25)}, {305, 10, 105, 1.5f, 25, 38}},
        {"radius_stays_fractional", {percent("radius", 10)}, {335.5f, 10, 105, 2, 25, 38}},
        {"income_truncates_speed_rounds_down", {percent("goldIncome", 50) + percent("speed", 10)},
         {305, 10, 105, 2, 37, 41}},
        {"negative_income_truncates_toward_zero",
         {percent("goldIncome", -50) + percent("strength", -25)},
         {305, 8, 105, 2, 13, 38}},
    };
    for (const Case& c : cases)
    {
        std::string body;
        // Without this, ids bought for a longer case would still count as bought in a shorter one.
        mBought.clear();
        for (size_t i = 0; i < c.upgrades.size(); ++i)
        {
            // One upgrade per entry, with ids from 0 and its single step bought, so a case with
            // two entries tests how separate upgrades combine.
            body += upgradeXml(int(i), {10000}, {c.upgrades[i]});
            mBought[int(i)] = 0;
        }
        const UpgradeList& list = load(body);
        // applyToProto changes the prototype in place, so each case needs a fresh one.
        std::unique_ptr<ObjectProto> proto = towerProto();
        list.applyToProto(*proto, state());
        expectStats(*proto, c.expected, c.name);
    }
}

TEST_F(UpgradeListTest, OnlyBoughtStepsOfActiveUpgradesForTheObjectApply)
{
    struct Case
    {
        const char* name;
        std::vector<int> targets;
        std::vector<std::string> steps;
        int bought;
        std::set<int> locked;
        float strength;
    };
    const std::string half = percent("strength", 50);
    // Strength is 15 when the step applies and 10 when it does not. Two conditions must hold: the
    // object is among the targets, and at least one target is unlocked or is -1. The unlocked
    // target need not be this object, so with 20000 unlocked the step still reaches the locked
    // 10000.
    const Case cases[] = {
        {"bought", {10000}, {half}, 0, {}, 15},
        {"second_step", {10000}, {"-", half}, 1, {}, 15},
        {"not_bought", {10000}, {half}, -1, {}, 10},
        {"index_past_the_steps", {10000}, {half}, 1, {}, 10},
        {"step_without_percentages", {10000}, {"-"}, 0, {}, 10},
        {"target_locked", {10000}, {half}, 0, {10000}, 10},
        {"whole_game_target_keeps_it_active", {-1, 10000}, {half}, 0, {10000}, 15},
        {"another_target_unlocked", {20000, 10000}, {half}, 0, {10000}, 15},
        {"other_object", {20000}, {half}, 0, {}, 10},
        {"no_targets", {}, {half}, 0, {}, 10},
    };
    for (const Case& c : cases)
    {
        const UpgradeList& list = load(upgradeXml(3, c.targets, c.steps));
        mBought = {{3, c.bought}};
        mLocked = c.locked;
        std::unique_ptr<ObjectProto> proto = towerProto();
        list.applyToProto(*proto, state());
        EXPECT_FLOAT_EQ(proto->mStrength, c.strength) << c.name;
    }
}

TEST_F(UpgradeListTest, TowerBoostsAddUpOnTheTierValues)
{
    const UpgradeList& list =
        load(upgradeXml(0, {10000}, {percent("strength", 50)}) +
             upgradeXml(1, {10000}, {percent("strength", 50)}) +
             upgradeXml(2, {10000},
                        {percent("radius", 10) + percent("cost", 10) + percent("cooldown", 25) +
                         percent("goldIncome", 50) + percent("speed", 50)}) +
             upgradeXml(3, {20000}, {percent("strength", 100)}));
    mBought = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    std::unique_ptr<ObjectProto> tier = towerProto();
    test::RecordingTowerBoostTarget tower(tier.get());
    list.applyToTower(tower, state());
    // Shares are taken from the tier's values and added: strength 5 + 5 = 10, where compounding
    // would give 12.5. Radius gets 30.5 and cost 10.5 without rounding, cooldown is negative
    // because it shortens, and income 12.5 is cut to 12. Speed gets nothing despite its 50%, and
    // upgrade 3 aims at another object.
    expectStats(tower.mBoost, {30.5f, 10, 10.5f, -0.5f, 12, 0}, "boost");
    expectStats(*tier, {305, 10, 105, 2, 25, 38}, "tier untouched");

    // With no tier there are no base values to take a percentage of, so the boost stays at zero.
    test::RecordingTowerBoostTarget bare(nullptr);
    list.applyToTower(bare, state());
    EXPECT_EQ(bare.mBoost.mStrength, 0.0f);
}

TEST_F(UpgradeListTest, GlobalValuesComeFromUpgradesWhoseFirstTargetIsTheWholeGame)
{
    const UpgradeList& list =
        load(upgradeXml(0, {-1}, {percent("maxHP", 2)}) +
             upgradeXml(1, {-1}, {percent("maxHP", 3) + percent("enemyCost", 150)}) +
             upgradeXml(2, {5, -1}, {percent("maxHP", 9)}) +
             upgradeXml(3, {-1}, {percent("startBudget", 120)}) +
             upgradeXml(4, {}, {percent("maxHP", 7)}));
    // With nothing bought the factors are 0, not 1, so a caller has to treat 0 as "no upgrade"
    // before multiplying.
    const GlobalUpgrades none = list.applyGlobal(state());
    EXPECT_EQ(none.extraLives, 0);
    EXPECT_EQ(none.killRewardFactor, 0.0f);
    EXPECT_EQ(none.startGoldFactor, 0.0f);

    // Upgrade 3 is left out for now. Upgrade 2 is bought but has -1 in second place, and upgrade 4
    // has no targets, so their 9 and 7 must not reach extraLives.
    mBought = {{0, 0}, {1, 0}, {2, 0}, {4, 0}};
    const GlobalUpgrades bought = list.applyGlobal(state());
    // maxHP is taken as a plain count, not a percentage, and is not summed: 2 and then 3 give 3,
    // not 5.
    EXPECT_EQ(bought.extraLives, 3); // the later upgrade replaces
    EXPECT_FLOAT_EQ(bought.killRewardFactor, 1.5f);
    EXPECT_EQ(bought.startGoldFactor, 0.0f);
    // Buying upgrade 3 supplies startBudget, and 120 percent becomes the factor 1.2.
    mBought[3] = 0;
    EXPECT_FLOAT_EQ(list.applyGlobal(state()).startGoldFactor, 1.2f);
}

} // namespace
