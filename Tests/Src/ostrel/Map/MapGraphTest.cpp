/*
 * Loads small road networks from XML text and checks what the point list, the link list and the
 * graph over them answer: lookups by id and flag, link weights, curve geometry and shortest
 * routes. The graph refers to the two lists, so a second load within a test changes what it sees.
 * For lookups and routes a link joins its ends in both directions. A null link, a missing end or a
 * goal out of reach gives an empty or neutral answer.
 */
#include "Src/ostrel/Map/Dijkstra.h"
#include "Src/ostrel/Map/MapGraph.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Tests/Helpers/LogText.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <type_traits>

namespace
{

// A road network read from the "points" and "links" elements of a level.
class MapGraphTest : public testing::Test
{
protected:
    void Load(const char* points, const char* links, float scale = 1.0f)
    {
        // A failed assertion leaves only this helper, not the test that called it, and the lists
        // then stay as they were.
        ASSERT_EQ(mPointsXml.Parse(points), tinyxml2::XML_SUCCESS);
        ASSERT_EQ(mLinksXml.Parse(links), tinyxml2::XML_SUCCESS);
        mPoints.loadFromXML(mPointsXml.RootElement(), scale);
        mLinks.loadFromXML(mLinksXml.RootElement(), scale);
    }
    void TearDown() override { base::SingletoneBase::DestroyAll(); }

    const OstrelPoint& Point(int id) const { return *mPoints.findPoint(id); }
    std::vector<int> Path(int start, int goal) const
    {
        return mGraph.findPath(mPoints.findPoint(start), mPoints.findPoint(goal));
    }

    std::wstring mLog; // outlives the log, which the tear-down destroys
    tinyxml2::XMLDocument mPointsXml;
    tinyxml2::XMLDocument mLinksXml;
    OstrelPointList mPoints;
    OstrelLinkList mLinks;
    MapGraph mGraph{mPoints, mLinks};
};

TEST_F(MapGraphTest, PointsTakeTheirAttributesAndNamedChildrenScaled)
{
    // The capture comes before the load because the loading itself writes the lines checked at the
    // end.
    test::LogText::Capture(&mLog);
    // Element names do not matter: point, anything, link and x are all read as entries. A missing
    // attribute counts as 0, which gives the second point its id.
    Load(R"(<points>
      <point id="4" x="10" y="-2.5" spawn="1" upper="1"><p name="upper" value="0"/></point>
      <anything goal="1"/>
    </points>)",
         R"(<links><link sid="4" eid="0" anchor_x="3" anchor_y="5"/><x/></links>)", 2.0f);

    ASSERT_EQ(mPoints.getPoints().size(), 2u);
    const OstrelPoint& spawn = *mPoints.getPoints()[0];
    EXPECT_EQ(spawn.mId, 4);
    EXPECT_FLOAT_EQ(spawn.mX, 20.0f);
    EXPECT_FLOAT_EQ(spawn.mY, -5.0f);
    EXPECT_TRUE(spawn.hasFlag("spawn"));
    EXPECT_EQ(spawn.getAttribute("upper"), 0.0f); // the child wins
    EXPECT_EQ(spawn.getAttribute("nothing"), 0.0f);
    const OstrelPoint& bare = *mPoints.getPoints()[1];
    EXPECT_EQ(bare.mId, 0);
    EXPECT_EQ(bare.mX, 0.0f);

    ASSERT_EQ(mLinks.getLinks().size(), 2u);
    EXPECT_FLOAT_EQ(mLinks.getLinks()[0]->mAnchorX, 6.0f);
    EXPECT_FLOAT_EQ(mLinks.getLinks()[0]->mAnchorY, 10.0f);
    EXPECT_EQ(mLinks.getLinks()[1]->mSid, 0);
    // The position is logged as written, before scaling.
    EXPECT_NE(mLog.find(L"new ostrel point (10, -2.5)#4!"), std::wstring::npos);
    EXPECT_NE(mLog.find(L"link loaded!"), std::wstring::npos);
}

TEST_F(MapGraphTest, SpawnAndGoalAreTheFirstFlaggedPoints)
{
    // Point 1 is passed over, so a flag is set by the value 1 and not by just any number above 0.
    // Point 3 is spawn and goal at once.
    Load(R"(<points><p id="1" spawn="2"/><p id="2" spawn="1"/><p id="3" spawn="1" goal="1"/>
           <p id="4" goal="1"/></points>)",
         "<links/>");
    EXPECT_EQ(mPoints.findSpawnPoint()->mId, 2);
    EXPECT_EQ(mPoints.findGoalPoint()->mId, 3);
    EXPECT_EQ(mPoints.findSpawnPoints().size(), 2u);

    // The new points replace the old ones; were they added, 2 and 3 would still be found.
    Load("<points><p id=\"1\"/></points>", "<links/>");
    EXPECT_EQ(mPoints.findSpawnPoint(), nullptr);
    EXPECT_EQ(mPoints.findGoalPoint(), nullptr);
}

TEST_F(MapGraphTest, TheFirstOfTwoLinksIsFoundAndWeighsTheStraightDistanceEitherWay)
{
    // The first link is stored from 1 to 0 and still answers for 0 to 1, ahead of the second. The
    // weight is the distance between the ends, the root of 30 x 30 + 40 x 40 = 50; the anchors
    // play no part.
    Load(R"(<points><p id="0"/><p id="1" x="30" y="40"/><p id="2" x="90"/></points>)",
         R"(<links><l sid="1" eid="0" anchor_x="7"/><l sid="0" eid="1" anchor_x="8"/></links>)");
    EXPECT_EQ(mLinks.findLink(Point(0), Point(1)), mLinks.getLinks()[0].get());
    EXPECT_EQ(mLinks.findLink(Point(1), Point(0)), mLinks.getLinks()[0].get());
    EXPECT_FLOAT_EQ(mLinks.getLinkWeight(Point(0), Point(1)), 50.0f);
    EXPECT_FLOAT_EQ(mLinks.getLinkWeight(Point(1), Point(0)), 50.0f);
    EXPECT_EQ(mLinks.findLink(Point(0), Point(2)), nullptr);
    // -1 marks a pair without a link. 0 could not, being the distance of two points on the same
    // spot.
    EXPECT_EQ(mLinks.getLinkWeight(Point(0), Point(2)), -1.0f);
    EXPECT_EQ(mLinks.indexOf(mLinks.getLinks()[1].get()), 1);
}

TEST_F(MapGraphTest, NeighboursAreListedOnceInLinkOrder)
{
    Load(R"(<points><p id="0"/><p id="1"/><p id="2"/><p id="3"/></points>)",
         R"(<links><l sid="0" eid="2"/><l sid="1" eid="0"/><l sid="2" eid="0"/>
            <l sid="0" eid="9"/><l sid="3" eid="3"/></links>)");
    std::vector<int> ids;
    for (const OstrelPoint* point : mGraph.getNeighbours(0))
    {
        ids.push_back(point->mId);
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 1})); // 2 once; the missing point 9 left out
    ASSERT_EQ(mGraph.getNeighbours(3).size(), 1u); // a loop has the point itself
    EXPECT_EQ(mGraph.getNeighbours(3)[0]->mId, 3);
}

TEST_F(MapGraphTest, LinkCurvesAreMeasuredSteppedAndTurned)
{
    // One link for each case: a chord of 500, a level one of 100 along x, one whose end point 7
    // does not exist, and one whose start, end and anchor all lie at (5, 5).
    Load(R"(<points><p id="0"/><p id="1" x="300" y="400"/><p id="2" x="100"/>
           <p id="3" x="5" y="5"/></points>)",
         R"(<links><l sid="0" eid="1" anchor_x="150" anchor_y="200"/>
            <l sid="0" eid="2" anchor_x="50"/><l sid="0" eid="7"/>
            <l sid="3" eid="3" anchor_x="5" anchor_y="5"/></links>)");
    const OstrelLink* chord = mLinks.getLinks()[0].get();
    const OstrelLink* straight = mLinks.getLinks()[1].get();
    const OstrelLink* dangling = mLinks.getLinks()[2].get();
    const OstrelLink* still = mLinks.getLinks()[3].get();

    // An anchor at the chord's midpoint makes the curve the chord itself.
    EXPECT_NEAR(mGraph.getLinkLength(chord), 500.0f, 0.001f);
    EXPECT_EQ(mGraph.getLinkLength(nullptr), 0.0f);
    EXPECT_EQ(mGraph.getLinkLength(dangling), 0.0f);

    const math::Point3 normal = mGraph.getLinkNormal(straight, 3.0f); // t taken as 1
    EXPECT_NEAR(normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-6f);
    // This curve has no direction at any t, so there is nothing to turn and the zero vector comes
    // back.
    EXPECT_EQ(mGraph.getLinkNormal(still, 0.5f), (math::Point3{}));

    const struct
    {
        float mT;
        float mDistance;
        float mOffset;
        float mExpected;
    } advances[] = {
        {0.3f, 0.0f, 0.0f, 0.3f},   // nothing to walk
        {0.0f, 25.0f, 0.0f, 0.25f}, // a quarter of the 100 units
        {0.0f, 25.0f, 10.0f, 0.25f},
        {0.9f, 25.0f, 0.0f, 1.0f}, // the end of the link
    };
    // From 0.9 a walk of 25 would need 115 of the 100 units and stops at 1. The offset of 10
    // changes nothing, as a line beside a straight one is just as long. The tolerance of 0.0015 is
    // 0.15 units on this link.
    for (const auto& advance : advances)
    {
        EXPECT_NEAR(mGraph.advanceOnLink(straight, advance.mT, advance.mDistance, advance.mOffset),
                    advance.mExpected, 0.0015f)
            << advance.mT << " " << advance.mDistance;
    }
    // A link without an end point is reported as walked through, not as standing still.
    EXPECT_EQ(mGraph.advanceOnLink(dangling, 0.0f, 25.0f, 0.0f), 1.0f);
}

// A square whose two sides are equally long: of equal candidates the node
// visited first, the earlier in the point list, sets the route.
TEST_F(MapGraphTest, EqualRoutesFollowThePointOrder)
{
    // Both ways from 0 to 3 measure 100 + 100. The links are the same text in both cases, so only
    // the swap of points 1 and 2 in the list can change the route.
    const char* links = R"(<links><l sid="0" eid="1"/><l sid="0" eid="2"/>
                           <l sid="1" eid="3"/><l sid="2" eid="3"/></links>)";
    const struct
    {
        const char* mPoints;
        std::vector<int> mRoute;
    } cases[] = {
        {R"(<points><p id="0"/><p id="1" x="100"/><p id="2" y="100"/>
            <p id="3" x="100" y="100"/></points>)",
         {0, 1, 3}},
        {R"(<points><p id="0"/><p id="2" y="100"/><p id="1" x="100"/>
            <p id="3" x="100" y="100"/></points>)",
         {0, 2, 3}},
    };
    for (const auto& test : cases)
    {
        Load(test.mPoints, links);
        EXPECT_EQ(Path(0, 3), test.mRoute);
    }
}

TEST_F(MapGraphTest, TheShortestRouteWeighsStraightDistancesNotCurves)
{
    // The detour through 2 is curved far out but straight-line shorter.
    Load(R"(<points><p id="0"/><p id="1" x="60" y="80"/><p id="2" x="50" y="-10"/>
           <p id="3" x="100"/></points>)",
         R"(<links><l sid="0" eid="1"/><l sid="1" eid="3"/>
            <l sid="2" eid="0" anchor_x="0" anchor_y="-900"/><l sid="3" eid="2"/></links>)");
    // Through 2 the straight distances are about 51 + 51 = 102, through 1 they are 100 + 89 = 189.
    // The links are stored as 2-0 and 3-2, against the way from 0 to 3, and are walked all the
    // same.
    EXPECT_EQ(Path(0, 3), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(Path(3, 0), (std::vector<int>{3, 2, 0}));
}

TEST_F(MapGraphTest, RoutesThatCannotBeWalkedAreEmpty)
{
    Load(R"(<points><p id="0"/><p id="1" x="10"/><p id="2" x="20"/></points>)",
         R"(<links><l sid="0" eid="1"/></links>)");
    // A second list supplies a point that exists but is unknown to mGraph.
    OstrelPointList others;
    tinyxml2::XMLDocument stranger;
    stranger.Parse(R"(<points><p id="7"/></points>)");
    others.loadFromXML(stranger.RootElement(), 1.0f);

    EXPECT_EQ(Path(0, 1), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Path(0, 2).empty()); // out of reach
    EXPECT_TRUE(Path(1, 1).empty()); // already there
    EXPECT_TRUE(mGraph.findPath(others.findPoint(7), mPoints.findPoint(1)).empty());
    EXPECT_TRUE(mGraph.findPath(nullptr, mPoints.findPoint(1)).empty());
    EXPECT_TRUE(mGraph.findPath(mPoints.findPoint(0), nullptr).empty());
    // The route's links; a pair no link joins gives null.
    EXPECT_EQ(mGraph.getRouteLinks({0, 1, 2}),
              (std::vector<const OstrelLink*>{mLinks.getLinks()[0].get(), nullptr}));
}

// Searches are made through the extractor interface and deleted through it.
static_assert(std::has_virtual_destructor_v<DijkstraDataExtractor>);

} // namespace
