// Feeds arbitrary bytes to the mesh library reader: a refused file keeps
// nothing; an accepted one holds no more indices and vertices than its bytes
// can, and every mesh's indices and vertices lie inside the library's arrays,
// each index naming a vertex of the mesh's own run.

#include "Core/Animation/MeshLibrary.h"
#include "Core/Base/MemoryStream.h"
#include "Tools/fuzz/formats/FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
    {
        return 0;
    }
    base::MemoryStream stream(data, unsigned(size));
    lightwave::MeshLibrary library;
    if (library.Parse(stream) != PV_OK)
    {
        fuzz::Check(library.GetMeshes().empty() && library.GetIndices().empty() &&
                        library.GetVertices().empty(),
                    "mesh_fuzz", "a refused library keeps contents");
        return 0;
    }
    const auto& indices = library.GetIndices();
    const auto& vertices = library.GetVertices();
    fuzz::Check(indices.size() * 4 + vertices.size() * lightwave::MeshLibrary::kVertexFileSize <=
                    size,
                "mesh_fuzz", "more elements than the file holds");
    for (const lightwave::Mesh& mesh : library.GetMeshes())
    {
        fuzz::Check(mesh.mIndexCount >= 0 && mesh.mVertexCount >= 0, "mesh_fuzz",
                    "a negative count");
        const bool indicesInside =
            mesh.mIndexCount == 0 ||
            (mesh.mIndices >= indices.data() &&
             mesh.mIndices + mesh.mIndexCount <= indices.data() + indices.size());
        const bool verticesInside =
            mesh.mVertexCount == 0 ||
            (mesh.mVertices >= vertices.data() &&
             mesh.mVertices + mesh.mVertexCount <= vertices.data() + vertices.size());
        fuzz::Check(indicesInside && verticesInside, "mesh_fuzz", "a mesh outside the arrays");
        for (int i = 0; i < mesh.mIndexCount; ++i)
        {
            fuzz::Check(mesh.mIndices[i] < uint32_t(mesh.mVertexCount), "mesh_fuzz",
                        "an index outside the mesh's vertices");
        }
    }
    return 0;
}
