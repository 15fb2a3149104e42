/*
 * Writes the whole library in one pass through a FieldWriter, so the result carries both the bytes
 * and the field ends. An overriding count changes just the number written; the loops still cover
 * the real elements.
 */
#include "Tests/Helpers/MeshWriter.h"

namespace test
{

FieldWriter MeshWriter::Build() const
{
    FieldWriter out;
    out.U32(mIndexCount.value_or(uint32_t(mIndices.size())));
    for (uint32_t index : mIndices)
    {
        out.U32(index);
    }
    out.U32(mVertexCount.value_or(uint32_t(mVertices.size())));
    for (const Vertex& vertex : mVertices)
    {
        out.F32(vertex.mX);
        out.F32(vertex.mY);
        out.F32(vertex.mZ);
        out.F32(vertex.mU);
        out.F32(vertex.mV);
    }
    out.U32(mMeshCount.value_or(uint32_t(mMeshes.size())));
    for (const Mesh& mesh : mMeshes)
    {
        // "ab" with an mNameLength of 9 is written as 9 and then two bytes.
        out.String(mesh.mName, mesh.mNameLength.value_or(uint32_t(mesh.mName.size())));
        out.String(mesh.mTexture);
        out.U32(mesh.mFirstVertex);
        out.U32(mesh.mVertexCount);
        out.U32(mesh.mFirstIndex);
        out.U32(mesh.mIndexCount);
    }
    out.U32(mVersion);
    return out;
}

} // namespace test
