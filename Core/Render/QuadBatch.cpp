#include "Core/Render/QuadBatch.h"

#include "Core/Render/DrawRecords.h"
#include "Core/Render/Render.h"
#include "Core/Render/VertexFormat.h"

namespace render
{

PvResultEnum QuadBatch::Reserve(Render& render, int quads)
{
    mQuads = 0;
    VertexCache<SVertex2D>* vertexCache = render.GetVertexCache<SVertex2D>();
    IndexCache32* indexCache = render.GetIndexCache32();
    if (vertexCache == nullptr || indexCache == nullptr || quads < 1 || quads > kMaxQuads)
    {
        return PV_FAIL;
    }
    void* vertexBits = nullptr;
    if (PvResultEnum result = vertexCache->Allocate(quads * 4, &vertexBits, &mVertexAllocation);
        result != PV_OK)
    {
        return result;
    }
    void* indexBits = nullptr;
    if (PvResultEnum result = indexCache->Allocate(quads * 6, &indexBits, &mIndexAllocation);
        result != PV_OK)
    {
        return result;
    }
    mVertices = static_cast<SVertex2D*>(vertexBits);
    mIndices = static_cast<uint32_t*>(indexBits);
    mQuads = quads;
    return PV_OK;
}

void QuadBatch::WriteQuadIndices(int quad)
{
    const uint32_t first = uint32_t(mVertexAllocation.mFirst + quad * 4);
    uint32_t* indices = mIndices + quad * 6;
    indices[0] = first;
    indices[1] = first + 1;
    indices[2] = first + 2;
    indices[3] = first;
    indices[4] = first + 2;
    indices[5] = first + 3;
}

void QuadBatch::WriteAllQuadIndices()
{
    for (int quad = 0; quad < mQuads; ++quad)
    {
        WriteQuadIndices(quad);
    }
}

PvResultEnum QuadBatch::ApplyBuffers(GraphicsFriend& link) const
{
    link.SetVertexBuffer(mVertexAllocation.mBuffer->GetVertexImpl());
    link.SetIndexBuffer(mIndexAllocation.mBuffer->GetIndexImpl());
    return link.ApplyState();
}

PvResultEnum QuadBatch::Draw(Render& render) const
{
    return render.DrawIndexed(kPrimitiveTriangleList, mIndexAllocation.mFirst, mQuads * 2,
                              mVertexAllocation.mFirst, mQuads * 4);
}

} // namespace render
