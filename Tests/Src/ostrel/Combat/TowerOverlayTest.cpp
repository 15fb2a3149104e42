/*
 * Draws a tower's overlay into a captured frame and checks which star picture count is requested
 * and how many quads come out.
 */
#include "Src/ostrel/Combat/OstrelTower.h"

#include "Tests/Core/Render/GraphicsFixture.h"
#include "Tests/Src/ostrel/Fakes/TowerFightWorld.h"

namespace
{

class TowerOverlayTest : public test::GraphicsTest
{
protected:
    test::TowerFightWorld mWorld;
};

TEST_F(TowerOverlayTest, StarsAreDrawnUpToTheThreePicturesThereAre)
{
    ObjectProto& proto = mWorld.addProto(10000);
    mWorld.mStar = mImage.get();
    struct Case
    {
        int stars;
        std::vector<int> asked;
        size_t drawn;
    };
    // A count of 0 asks for nothing, and 7 is cut to 3 before the request.
    const Case cases[] = {{0, {}, 0}, {2, {2}, 2}, {3, {3}, 3}, {7, {3}, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stars);
        proto.mStars = c.stars;
        mWorld.mTowers.clear();
        mWorld.mStarsAsked.clear();
        // Placed after the star count is set and the former tower is cleared.
        OstrelTower& tower = mWorld.placeTower(10000, mWorld.addSpot(100.0f, 100.0f));
        Frame([&](render::Graphics& graphics) { tower.drawOverlay(&graphics); });
        EXPECT_EQ(mWorld.mStarsAsked, c.asked);
        // Four corners a star.
        const auto vertices = Vertices2D(4 * c.drawn);
        // The stars share one left edge, 15 right of the spot less half a pixel.
        for (size_t i = 0; i < c.drawn; ++i)
            EXPECT_FLOAT_EQ(vertices[4 * i].x, 115.0f - 0.5f) << i;
    }
}

} // namespace
