/*
 * Builds object prototypes from single XML rows and checks how every column, list, colour, tier
 * and picture is read. RowProto parses a row and keeps the document with the prototype made from
 * it, and most tests then only compare fields. A table of column cases covers the plain values,
 * while separate tests cover the columns with rules of their own. The last fixture adds a data
 * folder and a log, because a row's description is looked up in the shared sprite catalogue.
 */
#include "Src/ostrel/Tables/ObjectProto.h"

#include "Core/Base/Singletone.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// A prototype read from one row written as XML.
struct RowProto
{
    // The flag asks for child rows to be read as tiers, so each row built through this helper may
    // have them.
    explicit RowProto(const std::string& row)
    {
        EXPECT_EQ(document.Parse(row.c_str()), tinyxml2::XML_SUCCESS) << row;
        // It is created in the body because the document must be parsed before it has a root
        // element to read.
        proto = std::make_unique<ObjectProto>(document.RootElement(), true);
    }

    tinyxml2::XMLDocument document;
    std::unique_ptr<ObjectProto> proto;
};

using Field = std::function<double(const ObjectProto&)>;

// One column with its text, the field it should land in and the value expected there. A column may
// appear several times with different texts.
struct ColumnCase
{
    const char* column;
    const char* text;
    Field field;
    double expected;
};

// Turns a member into a function that returns it as a double, so numbers and flags fit into one
// table. A flag that is set compares as 1.
#define FIELD(member) [](const ObjectProto& p) { return double(p.member); }

// Each column alone in a row must land in its own field: a field reading
// another column's name stays at its default.
const std::vector<ColumnCase> kColumns = {
    {"parent", "7", FIELD(mParent), 7},
    {"type", "3", FIELD(mType), 3},
    {"id", "12abc", FIELD(mId), 12},
    {"strength", "2.5", FIELD(mStrength), 2.5},
    {"cooldown", "0.75", FIELD(mCooldown), 0.75},
    {"health", "65", FIELD(mHealth), 65},
    {"speed", "38", FIELD(mSpeed), 38},
    {"r", "300", FIELD(mR), 300},
    {"haste_buff", "1", FIELD(mHasteBuff), 1},
    {"fire_dmg_only", "true", FIELD(mFireDmgOnly), 1},
    {"explodeStr", "40", FIELD(mExplodeStr), 40},
    {"explodeRadius", "60", FIELD(mExplodeRadius), 60},
    {"debufftower", "0.5", FIELD(mDebuffTower), 1},
    {"debufftower", "0", FIELD(mDebuffTower), 0},
    {"poisonImmun", "1", FIELD(mPoisonImmun), 1},
    {"regen", "1", FIELD(mRegen), 1},
    {"raiseDead", "1", FIELD(mRaiseDead), 1},
    {"invisible", "1", FIELD(mInvisible), 1},
    {"invisibleArea", "1", FIELD(mInvisibleArea), 1},
    {"blocktower", "1", FIELD(mBlockTower), 1},
    {"healer", "1", FIELD(mHealer), 1},
    {"commander", "1", FIELD(mCommander), 1},
    {"summon", "1", FIELD(mSummon), 1},
    {"carrier", "1", FIELD(mCarrier), 1},
    {"straight", "1", FIELD(mStraight), 1},
    {"ice", "1", FIELD(mIce), 1},
    {"stone", "2", FIELD(mStone), 1},
    {"pierce", "1", FIELD(mPierce), 1},
    {"splash", "1", FIELD(mSplash), 1},
    {"firesplash", "1", FIELD(mFireSplash), 1},
    {"dot", "1", FIELD(mDot), 1},
    {"aoe", "1", FIELD(mAoe), 1},
    {"hold", "1", FIELD(mHold), 1},
    {"stun", "1", FIELD(mStun), 1},
    {"boostTower", "1", FIELD(mBoostTower), 1},
    {"showInvisible", "1", FIELD(mShowInvisible), 1},
    {"air", "1", FIELD(mAir), 1},
    {"air", "true", FIELD(mAir), 0}, // only the number 1 makes a flyer
    {"air", "2", FIELD(mAir), 0},
    {"aimed", "1", FIELD(mAimed), 1},
    {"rotating", "1", FIELD(mRotating), 1},
    {"ammoid", "2101", FIELD(mAmmoId), 2101},
    {"tierUpdates", "3", FIELD(mTierUpdates), 3},
    {"tierK", "0.25", FIELD(mTierK), 0.25},
    {"cost", "12.5", FIELD(mCost), 12.5},
    {"tierCost", "30", FIELD(mTierCost), 30},
    {"require", "2", FIELD(mRequire), 2},
    {"levelid", "4", FIELD(mLevelId), 4},
    {"level", "5", FIELD(mLevel), 5},
    {"fps", "16", FIELD(mFps), 16},
    {"timeout", "1.5", FIELD(mTimeout), 1.5},
    {"teleportEnemy", "1", FIELD(mTeleportEnemy), 1},
    {"goldIncome", "25", FIELD(mGoldIncome), 25},
    {"stars", "2", FIELD(mStars), 2},
    {"dropChance", "3", FIELD(mDropChance), 3},
    {"cost", "x", FIELD(mCost), 0},
    {"haste_buff", "yes", FIELD(mHasteBuff), 0},
};

// Flags accept more than 1: "true", 2 and 0.5 each set one in the table, while "yes" does not. The
// air column is stricter and takes only the number 1. Numbers read as far as they can, so the id
// "12abc" gives 12, and a cost of "x" gives 0.
TEST(ObjectProtoTest, EveryColumnFillsItsField)
{
    for (const ColumnCase& c : kColumns)
    {
        RowProto row(std::string("<unit ") + c.column + "=\"" + c.text + "\"/>");
        EXPECT_DOUBLE_EQ(c.field(*row.proto), c.expected) << c.column << "=" << c.text;
        // Only the parent column may change the parent. For all others it must still be -1, which
        // shows that an absent parent does not read as 0.
        if (std::string(c.column) != "parent")
        {
            EXPECT_EQ(row.proto->mParent, -1) << c.column;
        }
    }
}

TEST(ObjectProtoTest, TextColumnsAsWritten)
{
    // These columns are kept as plain text: "aim air" is not split in the field itself, only by
    // specialWords().
    RowProto row("<unit special=\"aim air\" psd=\"dart_0\" onFire=\"shot_2001\" "
                 "onAmmo=\"trail_2001\" onHit=\"hit_2001\"/>");
    EXPECT_EQ(row.proto->mSpecial, "aim air");
    EXPECT_EQ(row.proto->mPsd, "dart_0");
    EXPECT_EQ(row.proto->mOnFire, "shot_2001");
    EXPECT_EQ(row.proto->mOnAmmo, "trail_2001");
    EXPECT_EQ(row.proto->mOnHit, "hit_2001");
}

TEST(ObjectProtoTest, AbsentOrEmptyParentIsMinusOne)
{
    EXPECT_EQ(RowProto("<unit/>").proto->mParent, -1);
    EXPECT_EQ(RowProto("<unit parent=\"\"/>").proto->mParent, -1);
    // Text that is no number counts as no parent, whereas 0 in the next line is a real id and is
    // kept.
    EXPECT_EQ(RowProto("<unit parent=\"x\"/>").proto->mParent, -1);
    EXPECT_EQ(RowProto("<unit parent=\"0\"/>").proto->mParent, 0);
}

// Each character moves the colour four bits to the left and adds its digit. With ten digits the
// first two are pushed out of the 32 bits, so 12345678ab ends as 345678ab. A character that is no
// hex digit still takes its place as 0: ff00zz00 gives ff000000. Without any text the colour is
// opaque white.
TEST(ObjectProtoTest, FillColorShiftsInHexDigits)
{
    struct Case
    {
        const char* row;
        uint32_t color;
    };
    const Case cases[] = {
        {"<unit/>", 0xffffffffu},
        {"<unit fillColor=\"\"/>", 0xffffffffu},
        {"<unit fillColor=\"80ff0000\"/>", 0x80ff0000u},
        {"<unit fillColor=\"FFa8C4ff\"/>", 0xffa8c4ffu},
        {"<unit fillColor=\"ff00zz00\"/>", 0xff000000u},
        {"<unit fillColor=\"12345678ab\"/>", 0x345678abu},
        {"<unit fillColor=\"7\"/>", 0x7u},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(RowProto(c.row).proto->mFillColor, c.color) << c.row;
    }
}

// Addons are split at slashes, trimmed, and dropped when blank, so "a//b/ /c" gives three words.
// The special text is split at both spaces and slashes. The combined list puts its words first and
// the addons after them, with nothing sorted.
TEST(ObjectProtoTest, SpecialListIsSpecialWordsThenAddons)
{
    struct Case
    {
        const char* row;
        std::vector<std::string> addons;
        std::vector<std::string> special;
    };
    const Case cases[] = {
        {"<unit/>", {}, {}},
        {"<unit addons=\"a//b/ /c\"/>", {"a", "b", "c"}, {"a", "b", "c"}},
        {"<unit special=\"aim air star1\"/>", {}, {"aim", "air", "star1"}},
        {"<unit special=\" dot/aim  air\" addons=\"x / y\"/>", {"x", "y"},
         {"dot", "aim", "air", "x", "y"}},
    };
    for (const Case& c : cases)
    {
        RowProto row(c.row);
        EXPECT_EQ(row.proto->mAddons, c.addons) << c.row;
        EXPECT_EQ(row.proto->specialWords(), c.special) << c.row;
    }
}

// Reading goes one level deep: the children of the base row become its tiers, but the row with id
// 5 inside a tier is ignored.
TEST(ObjectProtoTest, ChildRowsBecomeTiersOnlyWhenAsked)
{
    const char* row = "<unit id=\"10000\"><unit id=\"10001\" parent=\"10000\"/>"
                      "<unit id=\"10002\" parent=\"10000\"><unit id=\"5\"/></unit></unit>";
    RowProto base(row);
    ASSERT_EQ(base.proto->mTiers.size(), 2u);
    EXPECT_EQ(base.proto->mTiers[0]->mId, 10001);
    EXPECT_EQ(base.proto->mTiers[1]->mId, 10002);
    EXPECT_TRUE(base.proto->mTiers[1]->mTiers.empty()); // a tier has no tiers

    tinyxml2::XMLDocument document;
    document.Parse(row);
    // The same row read without the flag ignores its children altogether.
    EXPECT_TRUE(ObjectProto(document.RootElement(), false).mTiers.empty());
}

TEST(ObjectProtoTest, CopyTakesEverythingButTheTiers)
{
    RowProto source("<unit id=\"3\" strength=\"9\" r=\"40\" special=\"aim\" addons=\"a/b\" "
                    "fillColor=\"80ff0000\" air=\"1\"><unit id=\"4\"/></unit>");
    // Source and target have different tiers, one against two, so the checks below can tell whose
    // tiers remain after the copy.
    RowProto target("<unit id=\"8\"><unit id=\"9\"/><unit id=\"10\"/></unit>");
    target.proto->copyFrom(*source.proto);
    EXPECT_EQ(target.proto->mId, 3);
    EXPECT_EQ(target.proto->mStrength, 9.0f);
    EXPECT_EQ(target.proto->mSpecial, "aim");
    EXPECT_EQ(target.proto->mAddons, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(target.proto->mFillColor, 0x80ff0000u);
    EXPECT_TRUE(target.proto->mAir);
    // The target keeps its own two tiers, although its id is now that of the source.
    ASSERT_EQ(target.proto->mTiers.size(), 2u);
    EXPECT_EQ(target.proto->mTiers[0]->mId, 9);

    // Clearing runs on the copied values, so strength 9 and range 40 have to drop to 0 while the
    // id stays.
    target.proto->clearCombatStats();
    EXPECT_EQ(target.proto->mStrength, 0.0f);
    EXPECT_EQ(target.proto->mR, 0.0f);
    EXPECT_EQ(target.proto->mCooldown, 0.0f);
    EXPECT_EQ(target.proto->mId, 3);
}

// The row's picture comes from the game's sprite catalogue.
class ObjectProtoDescriptionTest : public testing::Test
{
protected:
    // The sprite catalogue is a singleton, so it is destroyed after each test. The log text and
    // the data folder are members and still exist at this point.
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    std::wstring mLog; // first, so that it outlives the log
    test::DataRoot mData;
};

TEST_F(ObjectProtoDescriptionTest, RowsWithTheSameSpriteFolderShareItsDescription)
{
    // Capturing starts before the first row is read, so that any message from a lookup is caught.
    test::LogText::Capture(&mLog);
    RowProto dart("<unit id=\"10000\" psd=\"dart_0\"/>");
    // This row has both columns. It must end up with the description of dart_0, which shows that
    // psd is preferred and img is used only without it, as in the next row.
    RowProto again("<unit id=\"10001\" psd=\"dart_0\" img=\"ammo/dart\"/>");
    RowProto shell("<unit id=\"2001\" img=\"ammo/shell\"/>");
    ASSERT_NE(dart.proto->mDescription, nullptr);
    EXPECT_EQ(dart.proto->mDescription,
              OstrelResources::Instance()->findDescription(L"ostrel/dart_0"));
    // Comparing addresses proves that the rows share one description and do not each hold an equal
    // copy.
    EXPECT_EQ(again.proto->mDescription, dart.proto->mDescription);
    ASSERT_NE(shell.proto->mDescription, nullptr);
    EXPECT_EQ(shell.proto->mDescription->mImagePath, L"ostrel/ammo/shell");

    // A row that names no picture has no description.
    EXPECT_EQ(RowProto("<unit id=\"1\"/>").proto->mDescription, nullptr);
    // A path that climbs out of the data folder is refused: the row gets no description and the
    // log says why.
    EXPECT_EQ(RowProto("<unit id=\"2\" psd=\"../dart_0\"/>").proto->mDescription, nullptr);
    EXPECT_NE(mLog.find(L"outside the data folder"), std::wstring::npos) << mLog;
}

} // namespace
