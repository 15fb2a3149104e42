/*
 * Checks the geometry of lanes that run beside a road's curve: normals, shifted points, resampling
 * into evenly spaced samples, and walking along those samples by a fraction from 0 to 1. Most
 * expectations rest on a straight road on which x is 200 * t, so distances can be worked out in
 * the head. A second curve whose points coincide covers the cases without a direction or length.
 */
#include "Src/ostrel/Map/LaneGeometry.h"

#include "Core/Base/Random.h"
#include "Src/ostrel/Map/MapMath.h"

#include <gtest/gtest.h>

namespace
{

// A straight road 200 units long along x, and one that does not move.
const LinkCurve kStraight{{0.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}, {200.0f, 0.0f, 0.0f}};
const LinkCurve kStill{{5.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}, {5.0f, 5.0f, 0.0f}};

// The pointers are borrowed: the samples must outlive the returned list.
std::vector<PathSample*> Pointers(const LaneSamples& samples)
{
    std::vector<PathSample*> pointers;
    for (const auto& sample : samples)
    {
        pointers.push_back(sample.get());
    }
    return pointers;
}

TEST(LaneGeometryTest, OffsetsTruncateTowardZero)
{
    // -100 and -30 both lie 35 away from -65 and give 10 and -10. Rounding down instead of toward
    // zero would not treat the two sides alike.
    const std::pair<float, int> cases[] = {
        {-65.0f, 0}, {-100.0f, 10}, {-30.0f, -10}, {0.0f, -20}, {-130.0f, 20}};
    for (const auto& [y, offset] : cases)
    {
        EXPECT_EQ(laneOffsetForY(y), offset) << y;
    }
}

TEST(LaneGeometryTest, NormalsKeepTheirSideToTheEnd)
{
    // The last value lies far beyond the end of the curve, where the normal must still point the
    // same way.
    for (const float t : {0.0f, 0.5f, 0.995f, 1.0f, 4.0f})
    {
        const math::Point3 normal = curveNormalAt(kStraight, t);
        EXPECT_NEAR(normal.x, 0.0f, 1e-6f) << t;
        EXPECT_NEAR(normal.y, 1.0f, 1e-6f) << t;
    }
    // A curve that does not move has no direction, and the result is the zero vector.
    EXPECT_EQ(curveNormalAt(kStill, 0.5f), (math::Point3{}));
    const math::Point3 shifted = offsetCurvePointAt(kStraight, -20.0f, 0.5f);
    EXPECT_NEAR(shifted.x, 100.0f, 1e-3f);
    EXPECT_NEAR(shifted.y, -20.0f, 1e-3f);
}

TEST(LaneGeometryTest, LanesAreEvenlySpacedFromTheStart)
{
    EXPECT_NEAR(offsetCurveLength(kStraight, 10.0f), 200.0f, 0.05f);
    // Past the end of the curve its formula goes on.
    EXPECT_NEAR(advanceOnOffsetCurve(kStraight, 0.95f, 20.0f, 0.0f), 1.05f, 0.0002f);
    EXPECT_EQ(advanceOnOffsetCurve(kStraight, 0.3f, 0.0f, 0.0f), 0.3f);

    LaneSamples lane;
    resampleLane(kStraight, 10.0f, 20, lane);
    // 20 gaps of 10 units give samples at 0 to 190. Whether one more fits at the end depends on
    // how far the small overshoots have added up, so 20 and 21 are both right.
    ASSERT_GE(lane.size(), 20u);
    ASSERT_LE(lane.size(), 21u);
    EXPECT_FLOAT_EQ(lane[0]->mX, 0.0f);
    for (size_t i = 0; i < lane.size(); ++i)
    {
        // Each gap overshoots by at most one step of 0.0001 (0.02 units here).
        EXPECT_NEAR(lane[i]->mX, 10.0f * float(i), 0.02f * float(i) + 0.001f) << i;
        EXPECT_NEAR(lane[i]->mY, 10.0f, 1e-3f) << i;
        EXPECT_NEAR(lane[i]->mNormalY, 1.0f, 1e-6f) << i;
        EXPECT_EQ(lane[i]->mExtra, 0.0f);
    }
}

// A curve of no length would be stepped for ever: it gets one sample.
TEST(LaneGeometryTest, ARoadOfNoLengthHasOneSample)
{
    LaneSamples lane;
    resampleLane(kStill, 0.0f, 20, lane);
    ASSERT_EQ(lane.size(), 1u);
    EXPECT_FLOAT_EQ(lane[0]->mX, 5.0f);
}

TEST(LaneGeometryTest, ProgressWalksTheSpacingAndPositionsInterpolate)
{
    LaneSamples lane;
    resampleLane(kStraight, 0.0f, 20, lane);
    const std::vector<PathSample*> samples = Pointers(lane);
    // Progress is a fraction of the gaps, not of the samples: a walk of 10 units covers one gap
    // and adds 1 / n.
    const float n = float(samples.size() - 1);
    EXPECT_NEAR(advancePathProgress(samples, 0.25f, 10.0f), 0.25f + 1.0f / n, 1e-3f);

    const struct
    {
        float mFraction;
        float mX;
    } positions[] = {
        {0.0f, 0.0f}, {1.0f, samples.back()->mX}, {1.5f, samples.back()->mX}, // clamped
        {-0.5f, 0.0f},                                                       // clamped
        {0.5f / n, 5.0f},                                                    // between two
    };
    for (const auto& test : positions)
    {
        // The start value lies off the road, so a position that was not written would be noticed.
        math::Point3 position{-1.0f, -1.0f, 0.0f};
        ASSERT_TRUE(samplePathAt(samples, test.mFraction, position));
        EXPECT_NEAR(position.x, test.mX, 0.01f) << test.mFraction;
        EXPECT_NEAR(position.y, 0.0f, 1e-3f);
    }
}

// Lanes a walker cannot measure are walked at once, and a lane without
// samples leaves the walker where it is.
TEST(LaneGeometryTest, LanesTooShortToMeasureAreDoneAtOnce)
{
    // Both samples keep their default position, so the distance between them is 0 and no spacing
    // can be measured.
    PathSample a;
    PathSample b;
    EXPECT_EQ(advancePathProgress({}, 0.2f, 5.0f), 1.0f);
    EXPECT_EQ(advancePathProgress({&a}, 0.2f, 5.0f), 1.0f);
    EXPECT_EQ(advancePathProgress({&a, &b}, 0.2f, 5.0f), 1.0f); // the samples coincide

    math::Point3 position{7.0f, 8.0f, 0.0f};
    EXPECT_FALSE(samplePathAt({}, 0.5f, position));
    EXPECT_EQ(position, (math::Point3{7.0f, 8.0f, 0.0f}));
}

TEST(LaneGeometryTest, RingPointsLieBetweenTheRadii)
{
    math::Random(42);
    for (int i = 0; i < 50; ++i)
    {
        // After the centre comes the outer radius, then the inner one.
        const math::Point3 point = randomPointInRing(100.0f, 50.0f, 40.0f, 10.0f);
        const float distance = distanceBetween(point.x, point.y, 100.0f, 50.0f);
        EXPECT_GE(distance, 10.0f - 1e-3f);
        EXPECT_LE(distance, 40.0f + 1e-3f);
    }
}

} // namespace
