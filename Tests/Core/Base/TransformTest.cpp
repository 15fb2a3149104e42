/*
 * Builds 2D and 3D transforms from lists of operations and compares their matrices with a plain
 * reference that moves a point through the same operations one by one. A transform keeps separate
 * components while the operations fit that form and changes to matrix mode when they do not; the
 * mapping must be the same in both. Build feeds a list to the matching Apply overload, Map sends a
 * point through the resulting matrix, and ExpectFollows compares the two paths over the sample
 * points. In a list, an operation acts on the result of those before it.
 */
#include "Core/Base/Transform.h"
#include "Core/Base/MathUtils.h"
#include "Tests/Core/Base/MathTestPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <type_traits>
#include <vector>

using math::kPi;
using math::Point3;
using math::Transform2D;
using math::Transform3D;

namespace
{

// RotateDegrees means degrees in the 2D helpers only. The 3D helpers treat it just like Rotate, so
// its values would be taken as radians there.
enum class Kind
{
    Translate,
    Rotate,
    RotateDegrees,
    Scale,
};

// The meaning of the numbers depends on the kind. A 2D rotation takes its angle from x and ignores
// y, while a 3D rotation takes the angles about the three axes from x, y and z. As z defaults to
// 0, a 3D scale that leaves it out flattens the point onto the xy plane.
struct Op
{
    Kind kind;
    float x;
    float y;
    float z = 0;
};

// Sample points for comparing a transform with a step-by-step reference.
const Point3 kSamples[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, -3, 5}};

// --- 2D ---------------------------------------------------------------------

void Apply(Transform2D& t, const Op& op)
{
    switch (op.kind)
    {
    case Kind::Translate:
        t.Translate(op.x, op.y);
        break;
    case Kind::Rotate:
        t.Rotate(op.x);
        break;
    case Kind::RotateDegrees:
        t.RotateDegrees(op.x);
        break;
    case Kind::Scale:
        t.Scale(op.x, op.y);
        break;
    }
}

// Applies the operations to a point one at a time, in double precision.
Point3 Reference2D(const std::vector<Op>& ops, Point3 p)
{
    double x = p.x, y = p.y;
    for (const Op& op : ops)
    {
        switch (op.kind)
        {
        case Kind::Translate:
            x += op.x, y += op.y;
            break;
        case Kind::Rotate:
        case Kind::RotateDegrees:
        {
            const double a = op.kind == Kind::Rotate ? op.x : op.x * std::numbers::pi / 180.0;
            // Positive angles take +x toward -y: a quarter turn moves (10, 0) to (0, -10). The new
            // x waits in rx because the line for y still needs the old one.
            const double rx = std::cos(a) * x + std::sin(a) * y;
            y = -std::sin(a) * x + std::cos(a) * y;
            x = rx;
            break;
        }
        case Kind::Scale:
            x *= op.x, y *= op.y;
            break;
        }
    }
    return {float(x), float(y), 0};
}

// Works on x and y and sets z to 0, as Reference2D does, so samples that differ only in z count as
// the same point here.
Point3 Map(const Transform2D& t, const Point3& p)
{
    const float in[2] = {p.x, p.y};
    float out[2];
    t.GetMatrix().TransformPoint(in, out);
    return {out[0], out[1], 0};
}

// The expected origin is written by hand, which gives a check that does not depend on the
// reference function.
struct Case2D
{
    const char* name;
    std::vector<Op> ops;
    bool matrixMode;
    Point3 origin; // where the origin ends up
};

// Used by both tables, but with opposite senses: in 2D it takes +x to -y, in 3D a turn about z
// takes +x to +y.
const float q = kPi / 2; // a quarter turn
// Component form survives a translation, then scales or rotations, then a further translation,
// within limits. Matrix mode is expected when a scale follows a translation, when scale and
// rotation are combined, when a rotation follows the second translation, for a negative y factor
// and for a second mirror. In "rotate after post-translation" the origin goes to (1, 0), (0, -1),
// (3, -1) and ends at (-1, -3). In the last case it goes to (5, 0), (10, 0), (11, 1), (1, -11) and
// ends at (1, 11).
const Case2D kCases2D[] = {
    {"translate then rotate", {{Kind::Translate, 10, 0}, {Kind::Rotate, q, 0}}, false, {0, -10}},
    {"rotate then translate", {{Kind::Rotate, q, 0}, {Kind::Translate, 10, 0}}, false, {10, 0}},
    {"degrees", {{Kind::RotateDegrees, 90, 0}, {Kind::Translate, 10, 0}}, false, {10, 0}},
    {"rotations add",
     {{Kind::Translate, 3, 0}, {Kind::Rotate, 0.3f, 0}, {Kind::Rotate, 0.4f, 0}},
     false,
     {3 * std::cos(0.7f), -3 * std::sin(0.7f)}},
    {"scale then translate", {{Kind::Scale, 2, 3}, {Kind::Translate, 4, 5}}, false, {4, 5}},
    {"scales multiply", {{Kind::Scale, 2, 3}, {Kind::Scale, 0.5f, 2}}, false, {0, 0}},
    {"mirror", {{Kind::Scale, -1, 1}}, false, {0, 0}},
    {"mirror of a half scale", {{Kind::Scale, 0.5f, 1}, {Kind::Scale, -2, 1}}, false, {0, 0}},
    {"mirror twice", {{Kind::Scale, -1, 1}, {Kind::Scale, -1, 1}}, true, {0, 0}},
    {"negative y scale", {{Kind::Scale, 1, -1}}, true, {0, 0}},
    {"scale after translation", {{Kind::Translate, 5, 0}, {Kind::Scale, 2, 2}}, true, {10, 0}},
    {"scale after post-translation",
     {{Kind::Scale, 2, 2}, {Kind::Translate, 5, 0}, {Kind::Scale, 3, 3}},
     true,
     {15, 0}},
    {"rotate after post-translation",
     {{Kind::Translate, 1, 0}, {Kind::Rotate, q, 0}, {Kind::Translate, 3, 0}, {Kind::Rotate, q, 0}},
     true,
     {-1, -3}},
    {"rotate after scale", {{Kind::Scale, 2, 2}, {Kind::Rotate, q, 0}}, true, {0, 0}},
    {"scale after rotate",
     {{Kind::Translate, 1, 0}, {Kind::Rotate, q, 0}, {Kind::Scale, 2, 2}},
     true,
     {0, -2}},
    {"operations after matrix mode",
     {{Kind::Translate, 5, 0},
      {Kind::Scale, 2, 2},
      {Kind::Translate, 1, 1},
      {Kind::Rotate, q, 0},
      {Kind::Scale, 1, -1}},
     true,
     {1, 11}},
};

// --- 3D ---------------------------------------------------------------------

void Apply(Transform3D& t, const Op& op)
{
    switch (op.kind)
    {
    case Kind::Translate:
        t.Translate(op.x, op.y, op.z);
        break;
    case Kind::Rotate:
    // No conversion takes place: the three values go on as they are for both kinds.
    case Kind::RotateDegrees:
        t.Rotate(op.x, op.y, op.z);
        break;
    case Kind::Scale:
        t.Scale(op.x, op.y, op.z);
        break;
    }
}

// Rotations turn about z, then x, then y, each in the sense that takes +x
// toward +y, +y toward +z and +z toward +x.
Point3 Reference3D(const std::vector<Op>& ops, Point3 p)
{
    double x = p.x, y = p.y, z = p.z;
    for (const Op& op : ops)
    {
        switch (op.kind)
        {
        case Kind::Translate:
            x += op.x, y += op.y, z += op.z;
            break;
        case Kind::Rotate:
        case Kind::RotateDegrees:
        {
            // The three turns build on each other, so their order matters. Within a turn, rx or ry
            // holds the new coordinate until its partner has been computed from the old one. A
            // quarter turn about z takes (1, 0, 0) to (0, 1, 0).
            double c = std::cos(op.z), s = std::sin(op.z);
            double rx = x * c - y * s;
            y = x * s + y * c;
            x = rx;
            c = std::cos(op.x), s = std::sin(op.x);
            double ry = y * c - z * s;
            z = y * s + z * c;
            y = ry;
            c = std::cos(op.y), s = std::sin(op.y);
            rx = x * c + z * s;
            // The minus sign belongs to x here, unlike in the other two turns, because this one
            // takes +z toward +x: a quarter turn moves (0, 0, 1) to (1, 0, 0).
            z = -x * s + z * c;
            x = rx;
            break;
        }
        case Kind::Scale:
            x *= op.x, y *= op.y, z *= op.z;
            break;
        }
    }
    return {float(x), float(y), float(z)};
}

Point3 Map(const Transform3D& t, const Point3& p)
{
    Point3 out;
    t.GetMatrix().TransformPoint(p, out);
    return out;
}

// An empty list returns the transform as constructed, which the Append cases use as an identity.
template <typename Transform>
Transform Build(const std::vector<Op>& ops)
{
    Transform t;
    for (const Op& op : ops)
    {
        Apply(t, op);
    }
    return t;
}

// Compares the transform's matrix with the step-by-step reference on every
// sample point.
template <typename Transform>
void ExpectFollows(const Transform& t, const std::vector<Op>& ops)
{
    // The origin and the three unit points fix an affine map completely: the first shows the
    // offset, the others the columns of the linear part. The fifth sample mixes all axes with
    // unequal values and signs.
    for (const Point3& p : kSamples)
    {
        // The reference has to match the dimension, since the two turn in opposite senses and only
        // the 3D one keeps z.
        if constexpr (std::is_same_v<Transform, Transform2D>)
        {
            EXPECT_EQ(Map(t, p), Reference2D(ops, p)) << testing::PrintToString(p);
        }
        else
        {
            EXPECT_EQ(Map(t, p), Reference3D(ops, p)) << testing::PrintToString(p);
        }
    }
}

struct Case3D
{
    const char* name;
    std::vector<Op> ops;
    bool matrixMode;
    Point3 origin;
};

// The limits differ from the 2D table. A scale after a first translation stays in component form,
// because the factor can be multiplied into the offset: 1 times 2 gives 2. A negative x factor
// needs the matrix here, and so does a second rotation, as turns about different axes do not
// simply add up. A zero factor is allowed in component form. In the last case the rotations leave
// the origin alone, the translation moves it to (1, 2, 3) and the scale to (2, -2, 3).
const Case3D kCases3D[] = {
    {"translate then scale",
     {{Kind::Translate, 1, 0, 0}, {Kind::Scale, 2, 2, 2}},
     false,
     {2, 0, 0}},
    {"scale then translate",
     {{Kind::Scale, 2, 2, 2}, {Kind::Translate, 1, 0, 0}},
     false,
     {1, 0, 0}},
    {"scales multiply", {{Kind::Scale, 2, 1, 1}, {Kind::Scale, 3, 0, 1}}, false, {0, 0, 0}},
    {"rotate then translate",
     {{Kind::Translate, 1, 0, 0}, {Kind::Rotate, 0, 0, q}, {Kind::Translate, 0, 0, 4}},
     false,
     {0, 1, 4}},
    {"scale after post-translation",
     {{Kind::Scale, 2, 2, 2}, {Kind::Translate, 1, 0, 0}, {Kind::Scale, 3, 3, 3}},
     true,
     {3, 0, 0}},
    {"negative scale", {{Kind::Translate, 1, 0, 0}, {Kind::Scale, -1, 1, 1}}, true, {-1, 0, 0}},
    {"second rotation", {{Kind::Rotate, q, 0, 0}, {Kind::Rotate, 0, q, 0}}, true, {0, 0, 0}},
    {"rotate after scale",
     {{Kind::Translate, 1, 0, 0}, {Kind::Scale, 2, 2, 2}, {Kind::Rotate, 0, 0, q}},
     true,
     {0, 2, 0}},
    {"scale after rotate",
     {{Kind::Translate, 1, 0, 0}, {Kind::Rotate, 0, 0, q}, {Kind::Scale, 1, 3, 1}},
     true,
     {0, 3, 0}},
    {"operations after matrix mode",
     {{Kind::Rotate, 0.1f, 0.2f, 0.3f},
      {Kind::Rotate, 0.4f, 0, 0},
      {Kind::Translate, 1, 2, 3},
      {Kind::Scale, 2, -1, 1}},
     true,
     {2, -2, 3}},
};

} // namespace

TEST(Transform2DTest, ModeAndMappingFollowTheOperations)
{
    for (const Case2D& c : kCases2D)
    {
        SCOPED_TRACE(c.name);
        const Transform2D t = Build<Transform2D>(c.ops);
        // Checked apart from the mapping, because a transform that changed mode too early would
        // still move points correctly.
        EXPECT_EQ(t.IsMatrixMode(), c.matrixMode);
        EXPECT_EQ(Map(t, {}), c.origin);
        ExpectFollows(t, c.ops);
    }
}

TEST(Transform2DTest, ComponentsRecordWhereOffsetsGo)
{
    struct Case
    {
        const char* name;
        std::vector<Op> ops;
        Point3 translation;
        Point3 postTranslation;
        Point3 scale;
        bool hasRotation;
        bool hasScale;
    };
    // Offsets add to the first translation until a scale or rotation has been recorded; later ones
    // go to the post-translation. So (1, 2) and (3, 4) sum to (4, 6), while (4, 5) after a scale
    // is stored unscaled.
    const Case cases[] = {
        {"translation only",
         {{Kind::Translate, 1, 2}, {Kind::Translate, 3, 4}},
         {4, 6},
         {0, 0},
         {1, 1},
         false,
         false},
        {"after a scale",
         {{Kind::Scale, 2, 3}, {Kind::Translate, 4, 5}},
         {0, 0},
         {4, 5},
         {2, 3},
         false,
         true},
        {"after a rotation",
         {{Kind::Translate, 1, 0}, {Kind::Rotate, 1, 0}, {Kind::Translate, 2, 0}},
         {1, 0},
         {2, 0},
         {1, 1},
         true,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Transform2D t = Build<Transform2D>(c.ops);
        // The values below describe the transform only in component form, so the test stops here
        // if it is in matrix mode.
        ASSERT_FALSE(t.IsMatrixMode());
        // The outer parentheses are needed: the preprocessor would otherwise split the macro
        // arguments at the comma inside the braces. With two coordinates given, z takes the same
        // value as in the table.
        EXPECT_EQ((Point3{t.GetTranslation()[0], t.GetTranslation()[1]}), c.translation);
        EXPECT_EQ((Point3{t.GetPostTranslation()[0], t.GetPostTranslation()[1]}),
                  c.postTranslation);
        EXPECT_EQ((Point3{t.GetScale()[0], t.GetScale()[1]}), c.scale);
        EXPECT_EQ(t.HasRotation(), c.hasRotation);
        EXPECT_EQ(t.HasScale(), c.hasScale);
    }
}

TEST(Transform2DTest, SetIdentityLeavesMatrixMode)
{
    Transform2D t;
    t.Translate(5, 0);
    // A scale after a translation is what forces matrix mode in 2D.
    t.Scale(2, 2);
    ASSERT_TRUE(t.IsMatrixMode());
    t.SetIdentity();
    EXPECT_FALSE(t.IsMatrixMode());
    EXPECT_FALSE(t.HasScale());
    EXPECT_EQ(Map(t, {3, 4}), (Point3{3, 4}));
    // A mirror stays in component form only without an earlier translation or mirror, so this also
    // shows that nothing of the old state is left.
    t.Scale(-1, 1);
    EXPECT_FALSE(t.IsMatrixMode());
    EXPECT_EQ(Map(t, {3, 4}), (Point3{-3, 4}));
}

TEST(Transform3DTest, ModeAndMappingFollowTheOperations)
{
    for (const Case3D& c : kCases3D)
    {
        SCOPED_TRACE(c.name);
        const Transform3D t = Build<Transform3D>(c.ops);
        EXPECT_EQ(t.IsMatrixMode(), c.matrixMode);
        EXPECT_EQ(Map(t, {}), c.origin);
        ExpectFollows(t, c.ops);
    }
}

TEST(Transform3DTest, AppendAppliesThisThenOther)
{
    struct Case
    {
        const char* name;
        std::vector<Op> self;
        std::vector<Op> other;
        bool matrixMode;
    };
    // The expected mode is that of the joined list. In "scale onto translation" the origin goes to
    // (1, 0, 0), (1, 1, 0), (2, 3, 0) and ends at (2, 3, 5), all within component form. A rotation
    // appended to a scale does not fit, and neither does anything appended to a transform already
    // in matrix mode.
    const Case cases[] = {
        {"component onto identity",
         {},
         {{Kind::Translate, 1, 2, 3}, {Kind::Scale, 2, 2, 2}},
         false},
        {"translations", {{Kind::Translate, 1, 0, 0}}, {{Kind::Translate, 0, 2, 0}}, false},
        {"scale onto translation",
         {{Kind::Translate, 1, 0, 0}},
         {{Kind::Translate, 0, 1, 0}, {Kind::Scale, 2, 3, 4}, {Kind::Translate, 0, 0, 5}},
         false},
        {"rotation onto scale",
         {{Kind::Scale, 2, 2, 2}},
         {{Kind::Translate, 1, 0, 0}, {Kind::Rotate, 0, 0, q}, {Kind::Translate, 0, 0, 1}},
         true},
        {"matrix-mode other",
         {{Kind::Translate, 1, 0, 0}},
         {{Kind::Rotate, q, 0, 0}, {Kind::Rotate, 0, q, 0}, {Kind::Translate, 3, 0, 0}},
         true},
        {"component other onto matrix mode",
         {{Kind::Scale, 1, -1, 1}, {Kind::Translate, 0, 1, 0}},
         {{Kind::Translate, 1, 1, 1}, {Kind::Rotate, 0.2f, 0.3f, 0.4f}},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform3D t = Build<Transform3D>(c.self);
        t.Append(Build<Transform3D>(c.other));
        EXPECT_EQ(t.IsMatrixMode(), c.matrixMode);
        // Appending must equal running both lists in one go, with the operations of self first.
        std::vector<Op> both = c.self;
        both.insert(both.end(), c.other.begin(), c.other.end());
        ExpectFollows(t, both);
    }
}

TEST(Transform3DTest, AppendToItselfUsesTheOriginalParts)
{
    const std::vector<Op> ops = {{Kind::Translate, 1, 0, 0}, {Kind::Scale, 2, 2, 2}};
    Transform3D t = Build<Transform3D>(ops);
    // Source and target are the same object, so parts changed early must not be read again as
    // input. The origin has to go to 1, 2, 3 and 6 along x.
    t.Append(t);
    std::vector<Op> twice = ops;
    twice.insert(twice.end(), ops.begin(), ops.end());
    ExpectFollows(t, twice);
}

TEST(Transform3DTest, ResetLeavesMatrixMode)
{
    // Turns about two different axes bring the transform into matrix mode, the state that Reset
    // has to leave.
    Transform3D t = Build<Transform3D>({{Kind::Rotate, 1, 0, 0}, {Kind::Rotate, 0, 1, 0}});
    ASSERT_TRUE(t.IsMatrixMode());
    t.Reset();
    EXPECT_FALSE(t.IsMatrixMode());
    EXPECT_FALSE(t.HasRotation());
    EXPECT_EQ(Map(t, {1, 2, 3}), (Point3{1, 2, 3}));
}
