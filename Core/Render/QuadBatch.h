#pragma once

#include "Core/Base/Result.h"
#include "Core/Render/Buffer.h"
#include "Core/Render/Render.h"

#include <cstdint>

namespace render
{

class GraphicsFriend;
struct SVertex2D;

// A run of textured quads in the Render's dynamic SVertex2D pool, drawn as
// one indexed triangle list. Images, glyph runs and particles draw through it.
//
// Quads need no indices of their own: the indices of quad q of a vertex buffer
// are always the same, so they come from the Render's static quad index
// buffer (Render::GetQuadIndices). Quads drawn one after the other then stay
// contiguous in one index buffer whatever vertex buffer they land in, and the
// Render merges them into one draw per vertex buffer. Only a run that starts
// off the quad grid (a vertex pool shared with other vertex counts) or a
// missing static buffer falls back to indices from the 32-bit pool.
class QuadBatch
{
public:
    // The largest run that fits an overflow buffer of either pool, so that a
    // reservation never fails only because the first buffers are full.
    static constexpr int kMaxQuads = 1706;

    // Reserves quads quads (1 to kMaxQuads); fails when a cache cannot.
    PvResultEnum Reserve(Render& render, int quads);

    SVertex2D* GetVertices() const { return mVertices; }
    int GetQuadCount() const { return mQuads; }
    int GetVertexCount() const { return mQuads * 4; }
    VertexBufferImpl* GetVertexBuffer() const { return mVertexAllocation.mBuffer->GetVertexImpl(); }
    IndexBufferImpl* GetIndexBuffer() const { return mIndexBuffer; }

    // Puts the vertex and index buffers into the context's state and applies it.
    PvResultEnum ApplyBuffers(GraphicsFriend& link) const;
    // One indexed triangle-list draw of all the quads.
    PvResultEnum Draw(Render& render) const
    {
        return render.DrawIndexed(kPrimitiveTriangleList, mFirstIndex, mQuads * 2,
                                  mVertexAllocation.mFirst, mQuads * 4);
    }

private:
    SVertex2D* mVertices = nullptr;
    BufferAllocation mVertexAllocation;
    IndexBufferImpl* mIndexBuffer = nullptr;
    int mFirstIndex = 0;
    int mQuads = 0;
};

} // namespace render
