#pragma once

#include "Core/Base/Result.h"
#include "Core/Render/Buffer.h"

#include <cstdint>

namespace render
{

class GraphicsFriend;
class Render;
struct SVertex2D;

// A run of textured quads in the Render's dynamic caches: 4 SVertex2D and 6
// indices per quad, drawn as one indexed triangle list. Images, glyph runs
// and particles draw through it.
//
// The indices come from the 32-bit pool: its first buffer (61440 indices)
// holds the indices of exactly as many quads as the first SVertex2D buffer
// (40960 vertices) holds vertices, so quads drawn one after the other from a
// full first vertex buffer stay contiguous in both buffers and the Render
// merges them into one draw call. The 16-bit pool's first buffer would end
// after 1706 quads and break the run every 170 quads after that.
class QuadBatch
{
public:
    // The largest run that fits an overflow buffer of either pool, so that a
    // reservation never fails only because the first buffers are full.
    static constexpr int kMaxQuads = 1706;

    // Reserves quads quads (1 to kMaxQuads); fails when either cache cannot.
    PvResultEnum Reserve(Render& render, int quads);

    SVertex2D* GetVertices() const { return mVertices; }
    int GetQuadCount() const { return mQuads; }
    int GetVertexCount() const { return mQuads * 4; }

    // The six indices of quad `quad`: corners 0, 1, 2 and 0, 2, 3.
    void WriteQuadIndices(int quad);
    void WriteAllQuadIndices();
    // Puts the two buffers into the context's state and applies it.
    PvResultEnum ApplyBuffers(GraphicsFriend& link) const;
    // One indexed triangle-list draw of all the quads.
    PvResultEnum Draw(Render& render) const;

private:
    SVertex2D* mVertices = nullptr;
    uint32_t* mIndices = nullptr;
    BufferAllocation mVertexAllocation;
    BufferAllocation mIndexAllocation;
    int mQuads = 0;
};

} // namespace render
