#pragma once

#include "Tests/Helpers/FieldWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test
{

// Builds mesh library files: the index array, the vertex array (x, y, z, u,
// v), the meshes with their names and ranges, and the trailing version word.
// Counts and lengths can be overridden to write files that lie about their
// contents.
class MeshWriter
{
public:
    struct Vertex
    {
        float mX = 0.0f;
        float mY = 0.0f;
        float mZ = 0.0f;
        float mU = 0.0f;
        float mV = 0.0f;
    };
    struct Mesh
    {
        std::string mName;
        std::string mTexture;
        uint32_t mFirstVertex = 0;
        uint32_t mVertexCount = 0;
        uint32_t mFirstIndex = 0;
        uint32_t mIndexCount = 0;
        std::optional<uint32_t> mNameLength;
    };

    FieldWriter Build() const;

    std::vector<uint32_t> mIndices;
    std::optional<uint32_t> mIndexCount;
    std::vector<Vertex> mVertices;
    std::optional<uint32_t> mVertexCount;
    std::vector<Mesh> mMeshes;
    std::optional<uint32_t> mMeshCount;
    uint32_t mVersion = 2012;
};

} // namespace test
