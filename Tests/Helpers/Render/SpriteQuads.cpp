/*
 * Draws one textured square through the Render's shared vertex and index caches. The vertices are
 * reserved first, because the indices are counted from the place they were given; only then are
 * the corners filled in and the state, shader and draw call issued. A step that reports failure
 * ends the function with its result, before the draw.
 */
#include "Tests/Helpers/Render/SpriteQuads.h"

#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/VertexFormat.h"

namespace test
{

namespace
{

// Index is the element type of the cache passed in. The two triangles share the diagonal from
// corner 0 to corner 2; with firstVertex 8 the indices are 8, 9, 10, 8, 10, 11. firstVertex + 3
// has to fit Index, as the cast would cut it.
template <class Index, class Cache>
PvResultEnum ReserveIndices(Cache* cache, int firstVertex, render::BufferAllocation* allocation)
{
    void* bits = nullptr;
    if (cache == nullptr)
    {
        return PV_FAIL;
    }
    if (PvResultEnum result = cache->Allocate(6, &bits, allocation); result != PV_OK)
    {
        return result;
    }
    const int corners[6] = {0, 1, 2, 0, 2, 3};
    Index* indices = static_cast<Index*>(bits);
    for (int i = 0; i < 6; ++i)
    {
        indices[i] = Index(firstVertex + corners[i]);
    }
    return PV_OK;
}

} // namespace

PvResultEnum DrawSpriteQuad(render::Render& render, render::RenderState& state,
                            const SpriteQuad& quad)
{
    auto* vertices = render.GetVertexCache<render::SVertex2D>();
    if (vertices == nullptr || quad.mShader == nullptr)
    {
        return PV_FAIL;
    }
    void* bits = nullptr;
    render::BufferAllocation vertexAllocation;
    if (PvResultEnum result = vertices->Allocate(4, &bits, &vertexAllocation); result != PV_OK)
    {
        return result;
    }
    render::BufferAllocation indexAllocation;
    const PvResultEnum reserved =
        quad.mUse32BitIndices ? ReserveIndices<uint32_t>(render.GetIndexCache32(),
                                                         vertexAllocation.mFirst, &indexAllocation)
                              : ReserveIndices<uint16_t>(render.GetIndexCache16(),
                                                         vertexAllocation.mFirst, &indexAllocation);
    if (reserved != PV_OK)
    {
        return reserved;
    }
    // Shifts the square half a pixel up and left: mX 10 with size 16 spans 9.5 to 25.5.
    const float left = quad.mX - 0.5f;
    const float top = quad.mY - 0.5f;
    const float right = left + quad.mSize;
    const float bottom = top + quad.mSize;
    auto* corner = static_cast<render::SVertex2D*>(bits);
    const uint32_t diffuse = quad.mDiffuse;
    const uint32_t specular = quad.mSpecular;
    // Clockwise from the top left, the order the index pattern relies on.
    corner[0] = {left, top, 0.0f, 1.0f, diffuse, specular, 0.0f, 0.0f};
    corner[1] = {right, top, 0.0f, 1.0f, diffuse, specular, 1.0f, 0.0f};
    corner[2] = {right, bottom, 0.0f, 1.0f, diffuse, specular, 1.0f, 1.0f};
    corner[3] = {left, bottom, 0.0f, 1.0f, diffuse, specular, 0.0f, 1.0f};

    // These must be in the record before ApplyRenderState reads it.
    state.mVertexBuffer = vertexAllocation.mBuffer->GetVertexImpl();
    state.mIndexBuffer = indexAllocation.mBuffer->GetIndexImpl();
    state.mShaderImpl = quad.mShader->GetImpl();
    if (PvResultEnum result = render.ApplyRenderState(&state, true); result != PV_OK)
    {
        return result;
    }
    quad.mShader->SetTexture(quad.mTexture);
    quad.mShader->SetProjection(quad.mProjection);
    // The draw counts triangles, so six indices are passed as 6 / 3 = 2.
    return render.DrawIndexed(render::kPrimitiveTriangleList, indexAllocation.mFirst,
                              indexAllocation.mCount / 3, vertexAllocation.mFirst,
                              vertexAllocation.mCount);
}

} // namespace test
