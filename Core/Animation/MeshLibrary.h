#pragma once

#include "Core/Animation/MeshImage.h"
#include "Core/Base/MathTypes.h"
#include "Core/Resource/Resource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace base
{
class Stream;
}

namespace lightwave
{

class BinaryReader;

// A vertex laid out as the 2D vertex format: position, w, the diffuse and
// tint colours, texture coordinates (32 bytes).
struct MeshVertex
{
    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    float mW = 1.0f;
    uint32_t mDiffuse = 0xFFFFFFFF;
    uint32_t mTint = 0xFFFFFFFF;
    float mU = 0.0f;
    float mV = 0.0f;
};
static_assert(sizeof(MeshVertex) == 32, "MeshVertex matches the 2D vertex format");

// A named part of a library: a run of the library's indices, each an index
// into the mesh's own run of the library's vertices, and its texture.
struct Mesh
{
    std::string mName;
    std::wstring mTextureName;
    int mIndexCount = 0;
    const uint32_t* mIndices = nullptr;
    int mVertexCount = 0;
    const MeshVertex* mVertices = nullptr;
    math::AABB mBounds;
    MeshImage* mTexture = nullptr;
};

// A mesh library (".lib"): one index array, one vertex array and the named
// meshes cut from them, exported with keyframe animations. The textures are
// read from the "images/" folder beside the library. Little-endian:
//   u32 index count, the indices (u32 each, counted from 1 across the
//   library's vertices);
//   u32 vertex count, the vertices (x, y, z, u, v as floats);
//   u32 mesh count, per mesh its name and texture name (u32 byte length and
//   bytes each), then u32 first vertex, vertex count, first index, index
//   count;
//   u32 version, 2011 or 2012.
class MeshLibrary : public resource::Resource
{
public:
    void Release() override;
    PvResultEnum DoLoad() override;
    PvResultEnum DoUnload() override;

    // Where the textures come from; needed before a library with meshes
    // loads.
    void SetImageLoader(MeshImageLoader* loader) { mImageLoader = loader; }
    MeshImageLoader* GetImageLoader() const { return mImageLoader; }

    // Reads a library from the stream, replacing what was held. A damaged
    // library leaves the library empty. Textures are not loaded.
    PvResultEnum Parse(base::Stream& stream);

    // The first mesh of exactly that name, or null.
    const Mesh* FindMesh(const std::string& name) const;

    const std::vector<uint32_t>& GetIndices() const { return mIndices; }
    const std::vector<MeshVertex>& GetVertices() const { return mVertices; }
    const std::vector<Mesh>& GetMeshes() const { return mMeshes; }
    // Texture name to image; the images are null until the textures load.
    const std::map<std::wstring, std::unique_ptr<MeshImage>>& GetTextures() const
    {
        return mTextures;
    }

    static constexpr uint32_t kVertexFileSize = 20;
    // Two name lengths and four counts.
    static constexpr uint32_t kMinMeshFileSize = 24;

private:
    PvResultEnum ReadContents(BinaryReader& reader);
    PvResultEnum ParseMesh(BinaryReader& reader, Mesh& mesh, std::vector<bool>& claimed);
    PvResultEnum LoadTextures();
    void Clear();

    std::vector<uint32_t> mIndices;
    std::vector<MeshVertex> mVertices;
    std::vector<Mesh> mMeshes;
    std::map<std::wstring, std::unique_ptr<MeshImage>> mTextures;
    MeshImageLoader* mImageLoader = nullptr;
};

} // namespace lightwave
