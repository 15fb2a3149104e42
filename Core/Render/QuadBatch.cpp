/*
 * Fills the Render's static quad index buffer and places runs of quads in the sprite vertex pool.
 * Reserve allocates the vertices first, because where they land decides whether the static indices
 * fit or the run needs its own. The caller then writes the vertices, and ApplyBuffers selects the
 * buffers that the draw reads.
 */
#include "Core/Render/QuadBatch.h"

#include "Core/Render/DrawRecords.h"
#include "Core/Render/Render.h"
#include "Core/Render/VertexFormat.h"

namespace render
{

namespace
{

// Corners of the two triangles of a quad.
constexpr uint32_t kQuadCorners[6] = {0, 1, 2, 0, 2, 3};

// Indices count from the start of the vertex buffer: with firstVertex 8 the first quad gets 8, 9,
// 10, 8, 10, 11.
void WriteQuadIndices(uint32_t* indices, uint32_t firstVertex, int quads)
{
    for (int quad = 0; quad < quads; ++quad, firstVertex += 4, indices += 6)
    {
        for (int i = 0; i < 6; ++i)
        {
            indices[i] = firstVertex + kQuadCorners[i];
        }
    }
}

} // namespace

IndexBufferImpl* Render::MakeQuadIndices()
{
    const VertexCache<SVertex2D>* vertices = GetSpriteVertexCache();
    if (vertices == nullptr)
    {
        return nullptr;
    }
    // Set before the steps that can fail, so a failed attempt counts as tried too. A missing
    // vertex pool, handled above, does not count.
    mQuadIndicesTried = true;
    const int quads = vertices->GetFirstBuffer()->GetImpl()->GetElementCount() / 4;
    std::unique_ptr<IndexBufferImpl> buffer;
    if (quads <= 0 || CreateIndexBuffer(4, quads * 6, false, &buffer) != PV_OK ||
        buffer->Lock() != PV_OK)
    {
        return nullptr;
    }
    void* bits = nullptr;
    int reserved = 0;
    const bool filled =
        buffer->Reserve(quads * 6, &bits, &reserved) == PV_OK && reserved == quads * 6;
    if (filled)
    {
        WriteQuadIndices(static_cast<uint32_t*>(bits), 0, quads);
    }
    // Unlock stands first in the condition so that it runs even when the fill failed; the buffer
    // is locked at this point.
    if (buffer->Unlock() != PV_OK || !filled)
    {
        return nullptr;
    }
    mQuadIndices = std::move(buffer);
    mQuadIndexCapacity = quads;
    return mQuadIndices.get();
}

PvResultEnum QuadBatch::Reserve(Render& render, int quads)
{
    // Cleared first, so a failed reservation does not keep the previous run's count.
    mQuads = 0;
    VertexCache<SVertex2D>* vertexCache = render.GetSpriteVertexCache();
    if (vertexCache == nullptr || quads < 1 || quads > kMaxQuads)
    {
        return PV_FAIL;
    }
    void* vertexBits = nullptr;
    if (PvResultEnum result = vertexCache->Allocate(quads * 4, &vertexBits, &mVertexAllocation);
        result != PV_OK)
    {
        return result;
    }
    const int firstVertex = mVertexAllocation.mFirst;
    IndexBufferImpl* shared = render.GetQuadIndices();
    // A run at vertex 40 is quad 10 of the buffer and starts at index 60. One at vertex 42 is off
    // the grid, so it takes the other branch.
    if (shared != nullptr && firstVertex % 4 == 0 &&
        firstVertex / 4 + quads <= render.GetQuadIndexCapacity())
    {
        mIndexBuffer = shared;
        mFirstIndex = firstVertex / 4 * 6;
    }
    else
    {
        IndexCache32* indexCache = render.GetIndexCache32();
        void* indexBits = nullptr;
        BufferAllocation indices;
        if (indexCache == nullptr)
        {
            return PV_FAIL;
        }
        if (PvResultEnum result = indexCache->Allocate(quads * 6, &indexBits, &indices);
            result != PV_OK)
        {
            return result;
        }
        WriteQuadIndices(static_cast<uint32_t*>(indexBits), uint32_t(firstVertex), quads);
        mIndexBuffer = indices.mBuffer->GetIndexImpl();
        mFirstIndex = indices.mFirst;
    }
    mVertices = static_cast<SVertex2D*>(vertexBits);
    mQuads = quads;
    return PV_OK;
}

PvResultEnum QuadBatch::ApplyBuffers(GraphicsFriend& link) const
{
    link.SetVertexBuffer(GetVertexBuffer());
    link.SetIndexBuffer(mIndexBuffer);
    return link.ApplyState();
}

} // namespace render
