#include "Core/Base/MathUtils.h"
#include "Core/Base/Matrix.h"
#include "Tests/Core/Base/MathTestPrint.h"

#include <gtest/gtest.h>

using math::kPi;
using math::Matrix3;
using math::Matrix4;
using math::Point3;

namespace
{

Point3 Map(const Matrix4& m, const Point3& p)
{
    Point3 out;
    m.TransformPoint(p, out);
    return out;
}

Matrix4 Translation(const Point3& offset)
{
    Matrix4 m(true);
    m.SetTranslation(offset);
    return m;
}

} // namespace

TEST(Matrix4Test, ConstructionAndIdentity)
{
    const Matrix4 identity(true);
    const Point3 p{1, -2, 3};
    EXPECT_EQ(Map(identity, p), p);
    const Matrix4 zero(false);
    EXPECT_EQ(Map(zero, p), Point3{});
}

TEST(Matrix4Test, ProductAppliesTheLeftMatrixFirst)
{
    Matrix4 scale(true);
    scale.SetScale({2, 3, 4});
    const Matrix4 move = Translation({1, 1, 1});

    EXPECT_EQ(Map(Matrix4::Multiply(move, scale), Point3{}), (Point3{2, 3, 4}));
    EXPECT_EQ(Map(Matrix4::Multiply(scale, move), Point3{1, 1, 1}), (Point3{3, 4, 5}));

    Matrix4 inPlace = move;
    inPlace.MultiplyInPlace(scale);
    EXPECT_EQ(Map(inPlace, Point3{1, 0, 0}), (Point3{4, 3, 4}));
}

TEST(Matrix4Test, AppendedTranslateAndScaleApplyAfterTheMatrix)
{
    Matrix4 m = Translation({1, 2, 3});
    m.m3 = 0.25f; // not part of the affine mapping; must survive
    m.Scale({2, 10, -1});
    EXPECT_EQ(Map(m, Point3{}), (Point3{2, 20, -3}));
    EXPECT_EQ(Map(m, Point3{1, 1, 1}), (Point3{4, 30, -4}));
    EXPECT_EQ(m.m3, 0.25f);

    m.Translate({-2, 0, 3});
    EXPECT_EQ(Map(m, Point3{}), (Point3{0, 20, 0}));

    // SetScale writes the diagonal only.
    m.SetScale({5, 5, 5});
    EXPECT_EQ(Map(m, Point3{}), (Point3{0, 20, 0}));
    EXPECT_EQ(Map(m, Point3{1, 0, 0}), (Point3{5, 20, 0}));
}

TEST(Matrix4Test, RotationTurnsRollThenPitchThenYaw)
{
    const float q = kPi / 2;
    struct Case
    {
        Point3 angles;
        Point3 in;
        Point3 expected;
    };
    const Case cases[] = {
        {{0, 0, q}, {1, 0, 0}, {0, 1, 0}}, // roll about z
        {{0, 0, q}, {0, 1, 0}, {-1, 0, 0}},
        {{q, 0, 0}, {0, 1, 0}, {0, 0, 1}}, // pitch about x
        {{q, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, q, 0}, {1, 0, 0}, {0, 0, -1}}, // yaw about y
        {{0, q, 0}, {0, 0, 1}, {1, 0, 0}},
        // All three: z, then x, then y.
        {{q, q, q}, {1, 0, 0}, {1, 0, 0}},
        {{q, q, q}, {0, 1, 0}, {0, 0, 1}},
        {{q, q, q}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases)
    {
        Matrix4 m(true);
        m.SetRotation(c.angles);
        EXPECT_EQ(Map(m, c.in), c.expected) << testing::PrintToString(c.angles);
    }
}

TEST(Matrix4Test, SetRotationWritesOnlyTheRotationPart)
{
    Matrix4 m;
    m.m3 = 1, m.m7 = 2, m.m11 = 3, m.m12 = 4, m.m13 = 5, m.m14 = 6, m.m15 = 7;
    m.SetRotation({0.1f, 0.2f, 0.3f});
    EXPECT_EQ((Point3{m.m3, m.m7, m.m11}), (Point3{1, 2, 3}));
    EXPECT_EQ((Point3{m.m12, m.m13, m.m14}), (Point3{4, 5, 6}));
    EXPECT_EQ(m.m15, 7);
}

TEST(Matrix4Test, RotateTurnsTheTranslationRowAndKeepsTheLastColumn)
{
    Matrix4 m = Translation({1, 0, 0});
    m.m3 = 0.5f, m.m7 = 0.25f;
    m.Rotate({0, 0, kPi / 2});
    EXPECT_EQ((Point3{m.m12, m.m13, m.m14}), (Point3{0, 1, 0}));
    EXPECT_EQ((Point3{m.m3, m.m7, m.m11}), (Point3{0.5f, 0.25f, 0}));
    EXPECT_EQ(m.m15, 1);
    EXPECT_EQ(Map(m, Point3{1, 0, 0}), (Point3{0, 2, 0}));
}

TEST(Matrix4Test, TransformPointInPlace)
{
    Matrix4 m = Translation({1, 2, 3});
    m.Scale({2, 2, 2});
    Point3 p{1, 1, 1};
    m.TransformPointInPlace(p);
    EXPECT_EQ(p, (Point3{4, 6, 8}));
}

TEST(Matrix3Test, ProductAppliesTheRightMatrixFirstOnColumnVectors)
{
    Matrix3 move;
    move.SetIdentity();
    move.m2 = 10;
    move.m5 = -1;
    Matrix3 scale;
    scale.SetIdentity();
    scale.m0 = 2;
    scale.m4 = 3;

    float p[2] = {1, 1};
    Matrix3::Multiply(move, scale).TransformPointInPlace(p);
    EXPECT_FLOAT_EQ(p[0], 12);
    EXPECT_FLOAT_EQ(p[1], 2);

    const float in[2] = {1, 1};
    float out[2];
    Matrix3::Multiply(scale, move).TransformPoint(in, out);
    EXPECT_FLOAT_EQ(out[0], 22);
    EXPECT_FLOAT_EQ(out[1], 0);
}
