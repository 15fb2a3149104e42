#include "Core/Base/MathTypes.h"
#include "Tests/Core/Base/MathTestPrint.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using math::AABB;
using math::Point3;
using math::Rect;

namespace
{

std::tuple<int, int, int, int> Fields(const Rect<int>& r)
{
    return {r.x, r.y, r.width, r.height};
}

} // namespace

TEST(Point3Test, EqualityToleratesDifferencesUpToTwoTenThousandths)
{
    struct Case
    {
        Point3 a;
        Point3 b;
        bool equal;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},        {{1, 2, 3}, {1.0002f, 2, 3}, true},
        {{1, 2, 3}, {1.0003f, 2, 3}, false}, {{1, 2, 3}, {1, 1.9998f, 3}, true},
        {{1, 2, 3}, {1, 2, 2.9997f}, false}, {{-5, 0, 0}, {-5.0001f, 0.0001f, -0.0001f}, true},
        {{0, 0, 0}, {0, 0, 0.001f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b));
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(Point3Test, ArithmeticIsComponentWise)
{
    Point3 p{1, 2, 3};
    p += {10, 20, 30};
    EXPECT_EQ(p, (Point3{11, 22, 33}));
    EXPECT_EQ((p + Point3{1, 1, 1}), (Point3{12, 23, 34}));
    EXPECT_EQ((p - Point3{1, 2, 3}), (Point3{10, 20, 30}));
}

TEST(RectTest, UnionIsTheSmallestRectangleHoldingBoth)
{
    struct Case
    {
        Rect<int> a;
        Rect<int> b;
        Rect<int> expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}},   // overlapping
        {{0, 0, 2, 2}, {10, 20, 1, 1}, {0, 0, 11, 21}},     // disjoint
        {{-5, -5, 20, 20}, {0, 0, 1, 1}, {-5, -5, 20, 20}}, // containing
        {{3, 4, 5, 6}, {-2, 10, 1, 1}, {-2, 4, 10, 7}},     // left of and below
    };
    for (const Case& c : cases)
    {
        for (const auto& [first, second] : {std::pair{c.a, c.b}, std::pair{c.b, c.a}})
        {
            EXPECT_EQ(Fields(first.Union(second)), Fields(c.expected));
        }
    }

    const Rect<float> f = Rect<float>{0.5f, 0, 1, 1}.Union({2, 0.25f, 0.5f, 0.25f});
    EXPECT_FLOAT_EQ(f.x, 0.5f);
    EXPECT_FLOAT_EQ(f.width, 2.0f);
    EXPECT_FLOAT_EQ(f.height, 1.0f);
}

TEST(AABBTest, ExtendAndMergeGrowFromTheEmptyBox)
{
    AABB box;
    box.Extend({1, -2, 3});
    EXPECT_EQ(box.min, (Point3{1, -2, 3}));
    EXPECT_EQ(box.max, (Point3{1, -2, 3}));
    box.Extend({-1, 5, 3});
    EXPECT_EQ(box.min, (Point3{-1, -2, 3}));
    EXPECT_EQ(box.max, (Point3{1, 5, 3}));

    // An empty box merged in changes nothing; merged into an empty box it
    // yields the other box.
    AABB merged = box;
    merged.Merge(AABB());
    EXPECT_EQ(merged.min, box.min);
    EXPECT_EQ(merged.max, box.max);
    AABB empty;
    empty.Merge(box);
    EXPECT_EQ(empty.min, box.min);
    EXPECT_EQ(empty.max, box.max);

    AABB other;
    other.Extend({0, 0, -4});
    other.Extend({7, 1, 0});
    merged.Merge(other);
    EXPECT_EQ(merged.min, (Point3{-1, -2, -4}));
    EXPECT_EQ(merged.max, (Point3{7, 5, 3}));

    merged.Reset();
    EXPECT_EQ(merged.min.x, FLT_MAX);
    EXPECT_EQ(merged.max.z, -FLT_MAX);
}

TEST(AABBTest, CornersFollowTheFixedOrder)
{
    AABB box;
    box.Extend({1, 2, 3});
    box.Extend({4, 5, 6});
    const Point3 expected[] = {{1, 2, 3}, {1, 2, 6}, {4, 2, 6}, {4, 2, 3},
                               {4, 5, 6}, {1, 5, 6}, {1, 5, 3}, {4, 5, 3}};
    std::set<std::tuple<float, float, float>> distinct;
    for (int i = 0; i < 8; ++i)
    {
        const Point3 corner = box.GetCorner(i);
        EXPECT_EQ(corner, expected[i]) << "corner " << i;
        distinct.insert({corner.x, corner.y, corner.z});
    }
    EXPECT_EQ(distinct.size(), 8u);
    for (int outside : {-1, 8, 1000})
    {
        EXPECT_EQ(box.GetCorner(outside), Point3{}) << "index " << outside;
    }
}
