/*
 * Applies draw transforms to vertex positions in place, walking raw vertex memory as floats by the
 * layout a VertexFormat describes. A rotating or matrix transform goes through its full matrix;
 * otherwise the parts run as translation, scale, post-translation. AppendAxisSteps describes that
 * second path as a step list for callers that compute a quad's few distinct coordinates
 * themselves. Both routes must make the same choices in the same order, or quads written from
 * steps would differ from vertices moved one by one.
 */
#include "Core/Render/DrawParam.h"

#include "Core/Render/VertexFormat.h"

#include <cmath>

namespace render
{

namespace
{

// True only when every component is within the epsilon, bounds included. A NaN fails the
// comparison, so it counts as an offset to apply.
bool Negligible(float x, float y, float z = 0.0f)
{
    return std::fabs(x) <= math::Point3::kEpsilon && std::fabs(y) <= math::Point3::kEpsilon &&
           std::fabs(z) <= math::Point3::kEpsilon;
}

// Calls move(p) with p pointing at the x, y, z floats of the position of
// every vertex; only positions of 3 or 4 float components are visited.
// Vertex layouts keep their float elements at multiples of 4 bytes.
template <class Move>
void ForEachPosition(void* vertices, const VertexFormat* format, int count, Move move)
{
    // Null memory, a null format or another component count is a silent no-op, so callers get no
    // sign that nothing moved.
    if (vertices == nullptr || format == nullptr ||
        (format->mPositionComponents != 3 && format->mPositionComponents != 4))
    {
        return;
    }
    // Stride and offset are in bytes but the pointer steps in floats: a stride of 24 with an
    // offset of 8 starts at float 2 and advances by 6.
    const size_t stride = size_t(format->mStride) / sizeof(float);
    float* position = static_cast<float*>(vertices) + format->mPositionOffset / sizeof(float);
    for (int i = 0; i < count; ++i, position += stride)
    {
        move(position);
    }
}

} // namespace

void TranslatePositions(void* vertices, const VertexFormat* format, int count, float x, float y)
{
    ForEachPosition(vertices, format, count,
                    [x, y](float* p)
                    {
                        p[0] += x;
                        p[1] += y;
                    });
}

void OffsetPositionsToPixelCenters(void* vertices, const VertexFormat* format, int count)
{
    ForEachPosition(vertices, format, count,
                    [](float* p)
                    {
                        p[0] -= 0.5f;
                        p[1] -= 0.5f;
                        p[2] = 0.0f;
                    });
}

void TransformPositions(void* vertices, const VertexFormat* format, int count,
                        const math::Transform2D& transform)
{
    // In these cases the separate translation and scale do not describe the whole transform, so
    // the matrix does all the work and the parts below must not be applied as well.
    if (transform.HasRotation() || transform.IsMatrixMode())
    {
        const math::Matrix3& matrix = transform.GetMatrix();
        ForEachPosition(vertices, format, count,
                        [&matrix](float* p) { matrix.TransformPointInPlace(p); });
        return;
    }
    const float* translation = transform.GetTranslation();
    // The order matters: with translation 10, scale 2 and post-translation 5, x = 3 becomes (3 +
    // 10) * 2 + 5 = 31. Scaling first would give 21.
    if (!Negligible(translation[0], translation[1]))
    {
        TranslatePositions(vertices, format, count, translation[0], translation[1]);
    }
    if (transform.HasScale())
    {
        const float sx = transform.GetScale()[0];
        const float sy = transform.GetScale()[1];
        ForEachPosition(vertices, format, count,
                        [sx, sy](float* p)
                        {
                            p[0] *= sx;
                            p[1] *= sy;
                        });
    }
    const float* post = transform.GetPostTranslation();
    if (!Negligible(post[0], post[1]))
    {
        TranslatePositions(vertices, format, count, post[0], post[1]);
    }
}

void TransformPositions(void* vertices, const VertexFormat* format, int count,
                        const math::Transform3D& transform)
{
    // Same choice as in the 2D overload, but here z is transformed too.
    if (transform.HasRotation() || transform.IsMatrixMode())
    {
        const math::Matrix4& matrix = transform.GetMatrix();
        ForEachPosition(vertices, format, count,
                        [&matrix](float* p)
                        {
                            // The matrix call takes a Point3, so the three floats are copied out
                            // and back; a fourth position component stays as it was.
                            math::Point3 point{p[0], p[1], p[2]};
                            matrix.TransformPointInPlace(point);
                            p[0] = point.x;
                            p[1] = point.y;
                            p[2] = point.z;
                        });
        return;
    }
    const math::Point3 translation = transform.GetTranslation();
    const math::Point3 scale = transform.GetScale();
    const math::Point3 post = transform.GetPostTranslation();
    // The tests are made once, before the loop, and cover z: an offset of (0, 0, 5) is not
    // negligible and still runs the translation.
    const bool translate = !Negligible(translation.x, translation.y, translation.z);
    const bool scaled = transform.HasScale();
    const bool translateAfter = !Negligible(post.x, post.y, post.z);
    if (!translate && !scaled && !translateAfter)
    {
        return;
    }
    // One pass does all three parts per vertex, in the same order as the 2D overload. The captures
    // by reference are good only because the visit ends before this function returns.
    ForEachPosition(vertices, format, count,
                    [&](float* p)
                    {
                        if (translate)
                        {
                            p[0] += translation.x;
                            p[1] += translation.y;
                            p[2] += translation.z;
                        }
                        if (scaled)
                        {
                            p[0] *= scale.x;
                            p[1] *= scale.y;
                            p[2] *= scale.z;
                        }
                        if (translateAfter)
                        {
                            p[0] += post.x;
                            p[1] += post.y;
                            p[2] += post.z;
                        }
                    });
}

bool AppendAxisSteps(const math::Transform2D& transform, AxisSteps* steps)
{
    // A rotation mixes x and y, which steps that treat each axis on its own cannot express.
    // Nothing has been appended at this point.
    if (transform.HasRotation() || transform.IsMatrixMode())
    {
        return false;
    }
    const float* translation = transform.GetTranslation();
    const float* scale = transform.GetScale();
    const float* post = transform.GetPostTranslation();
    // The && chain appends in application order and stops at the first step that does not fit.
    // Steps appended before that stay in the list, so after false the list may hold part of the
    // transform and must not be used. The negligible tests match those in TransformPositions and
    // have to change with them.
    return (Negligible(translation[0], translation[1]) ||
            steps->Translate(translation[0], translation[1])) &&
           (!transform.HasScale() || steps->Scale(scale[0], scale[1])) &&
           (Negligible(post[0], post[1]) || steps->Translate(post[0], post[1]));
}

bool AppendAxisSteps(const math::Transform3D& transform, AxisSteps* steps)
{
    if (transform.HasRotation() || transform.IsMatrixMode())
    {
        return false;
    }
    const math::Point3 translation = transform.GetTranslation();
    const math::Point3 scale = transform.GetScale();
    const math::Point3 post = transform.GetPostTranslation();
    // Negligibility includes z although the steps carry only x and y. A translation of (0, 0, 5)
    // therefore takes up a step that adds 0 to both, just as the vertex path adds 0 to them.
    return (Negligible(translation.x, translation.y, translation.z) ||
            steps->Translate(translation.x, translation.y)) &&
           (!transform.HasScale() || steps->Scale(scale.x, scale.y)) &&
           (Negligible(post.x, post.y, post.z) || steps->Translate(post.x, post.y));
}

} // namespace render
