/*
 * Checks how build spots are read from XML: which elements count as spots, how their parameters
 * become prices, type, tower and boosts, and which values stand in for absent or unusable ones.
 * Each test passes a short document to Load and inspects the resulting list.
 */
#include "Src/ostrel/Map/BuildSpot.h"

#include "Src/ostrel/Tables/AttributeBag.h"
#include "Tests/Helpers/LogText.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace
{

class BuildSpotTest : public testing::Test
{
protected:
    void SetUp() override { test::LogText::Capture(&mLog); }
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    // The list belongs to the fixture, so the returned reference stays valid for the whole test.
    const BuildSpotList& Load(const char* spots)
    {
        mXml.Parse(spots);
        mSpots.loadFromXML(mXml.RootElement());
        return mSpots;
    }

    std::wstring mLog;
    tinyxml2::XMLDocument mXml;
    BuildSpotList mSpots;
};

TEST_F(BuildSpotTest, SpotsStartAtTheFirstSpotAndTakeEveryLaterElement)
{
    // The element before the first spot is left out, whereas the one after it is taken although it
    // has another name. Hence two spots, the second at x 7.
    const BuildSpotList& spots = Load(R"(<spots>
      <other x="1"/>
      <spot x="300" y="250.5"><p name="cost_gold" value="40.9"/><p name="cost_real" value="2"/>
        <p name="type" value="2"/><p name="tower_id" value="10000"/></spot>
      <anything x="7"/>
    </spots>)");
    ASSERT_EQ(spots.getSpots().size(), 2u);
    const BuildSpot& first = *spots.getSpots()[0];
    EXPECT_EQ(first.mX, 300.0f);
    EXPECT_EQ(first.mY, 250.5f);
    // The fraction of a price is cut off, not rounded: 40.9 becomes 40.
    EXPECT_EQ(first.mGoldCost, 40);
    EXPECT_EQ(first.mGemCost, 2);
    EXPECT_EQ(first.mType, 2);
    EXPECT_EQ(first.getTowerId(), 10000);
    EXPECT_FALSE(first.mOwned);
    const BuildSpot& bare = *spots.getSpots()[1];
    EXPECT_EQ(bare.mX, 7.0f);
    EXPECT_TRUE(bare.mOwned); // both prices 0: free
    EXPECT_EQ(bare.getTowerId(), 0);
}

// Boosts are multipliers: 1, and an absent or 0 value, mean none.
TEST_F(BuildSpotTest, BoostsReadOneWhenAbsentOrZero)
{
    const BuildSpotList& spots = Load(R"(<spots><spot>
      <p name="radius_mult" value="1.25"/><p name="damage_mult" value="0"/>
    </spot></spots>)");
    const BuildSpot& spot = *spots.getSpots()[0];
    EXPECT_EQ(spot.getBoost("radius_mult"), 1.25f);
    EXPECT_EQ(spot.getBoost("damage_mult"), 1.0f);
    EXPECT_EQ(spot.getBoost("income_mult"), 1.0f);
}

TEST_F(BuildSpotTest, ATypeWithoutASpriteShowsTheFirst)
{
    // Both values lie outside the types 0 to 2, one above and one below.
    for (const char* type : {"3", "-1"})
    {
        const std::string spots =
            std::string(R"(<spots><spot x="5" y="6"><p name="type" value=")") + type +
            R"("/></spot></spots>)";
        EXPECT_EQ(Load(spots.c_str()).getSpots()[0]->mType, 0) << type;
    }
    // The message names the spot by its position and gives the type it asked for.
    EXPECT_NE(mLog.find(L"The build spot at (5, 6) has type 3; it shows type 0"),
              std::wstring::npos);
}

} // namespace
