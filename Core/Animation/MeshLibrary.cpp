/*
 * Loads a mesh library into shared index and vertex arrays and cuts its named meshes from them.
 * DoLoad opens the file, Parse reads it through a BinaryReader, and LoadTextures then fetches one
 * image for each texture name that the meshes gave. A mesh only points into the library's arrays
 * and images, so these must stay unchanged while its meshes are in use. A load that fails at any
 * stage leaves the library empty.
 */
#include "Core/Animation/MeshLibrary.h"

#include "Core/Animation/BinaryReader.h"
#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"
#include "Core/Resource/ResourceManager.h"

namespace lightwave
{

namespace
{
constexpr uint32_t kVersionFirst = 2011;
constexpr uint32_t kVersionLast = 2012;
} // namespace

// Leaves the release to the resource manager instead of freeing anything here.
void MeshLibrary::Release()
{
    resource::ResourceManager::Instance()->Release(this);
}

PvResultEnum MeshLibrary::DoLoad()
{
    Clear();
    std::unique_ptr<file::FileInfo> info(
        file::FileManager::Instance()->Open(mName, nullptr, 0, nullptr));
    // A missing file info also gives a null stream, so both ways of failing to open end in the one
    // check below.
    std::unique_ptr<base::Stream> stream(info != nullptr ? info->OpenStream() : nullptr);
    if (stream == nullptr)
    {
        PV_LOG(L"Cannot open mesh library '%s'\n") % mName;
        return PV_FAIL;
    }
    PvResultEnum result = Parse(*stream);
    // The library file has been read by now, so its stream is closed before the textures are
    // loaded.
    stream.reset();
    if (result == PV_OK)
    {
        result = LoadTextures();
    }
    // This also catches a texture failure, where meshes and some images are already held.
    if (result != PV_OK)
    {
        Clear();
    }
    return result;
}

PvResultEnum MeshLibrary::DoUnload()
{
    Clear();
    return PV_OK;
}

void MeshLibrary::Clear()
{
    // Meshes go first because they hold raw pointers into the other three containers.
    mMeshes.clear();
    mTextures.clear();
    mIndices.clear();
    mVertices.clear();
}

PvResultEnum MeshLibrary::Parse(base::Stream& stream)
{
    Clear();
    BinaryReader reader(stream);
    if (ReadContents(reader) != PV_OK)
    {
        // A bad run, index or version has already been logged where it was found, so only a failed
        // read is reported here.
        if (reader.HasFailed())
        {
            PV_LOG(L"Mesh library '%s' is damaged or truncated\n") % mName;
        }
        Clear();
        return PV_FAIL;
    }
    return PV_OK;
}

// Reads the sections in file order. Each count must pass CanHold before it sizes an array, so a
// damaged count is refused before memory is taken for it. The loops ignore single read results;
// ParseMesh asks HasFailed and the version read checks its own result.
PvResultEnum MeshLibrary::ReadContents(BinaryReader& reader)
{
    uint32_t indexCount = 0;
    reader.ReadU32(indexCount);
    if (!reader.CanHold(indexCount, 4))
    {
        return PV_FAIL;
    }
    mIndices.resize(indexCount);
    for (uint32_t& index : mIndices)
    {
        reader.ReadU32(index);
    }

    uint32_t vertexCount = 0;
    reader.ReadU32(vertexCount);
    if (!reader.CanHold(vertexCount, kVertexFileSize))
    {
        return PV_FAIL;
    }
    mVertices.resize(vertexCount);
    for (MeshVertex& vertex : mVertices)
    {
        float v = 0.0f;
        reader.ReadFloat(vertex.mX);
        reader.ReadFloat(vertex.mY);
        reader.ReadFloat(vertex.mZ);
        reader.ReadFloat(vertex.mU);
        reader.ReadFloat(v);
        // The exporter counts v from the bottom of the picture.
        vertex.mV = 1.0f - v;
    }

    uint32_t meshCount = 0;
    reader.ReadU32(meshCount);
    if (!reader.CanHold(meshCount, kMinMeshFileSize))
    {
        return PV_FAIL;
    }
    // The index and vertex arrays have their final size by now, so the pointers that ParseMesh
    // stores in the meshes stay valid.
    mMeshes.resize(meshCount);
    // Which indices a mesh has already rebased: runs may not overlap, or a
    // second rebasing would spoil the first mesh's indices.
    std::vector<bool> claimed(mIndices.size(), false);
    for (Mesh& mesh : mMeshes)
    {
        if (ParseMesh(reader, mesh, claimed) != PV_OK)
        {
            return PV_FAIL;
        }
    }

    uint32_t version = 0;
    // The version closes the file, so an unknown one is found only after everything is parsed, and
    // Parse then drops it all.
    if (!reader.ReadU32(version))
    {
        return PV_FAIL;
    }
    if (version < kVersionFirst || version > kVersionLast)
    {
        PV_LOG(L"Mesh library '%s' has unknown version %u\n") % mName % unsigned(version);
        return PV_FAIL;
    }
    return PV_OK;
}

// Reads one mesh record, checks its two runs against the arrays, then rebases its indices in place
// while growing its bounds. The mesh's pointers are set only once every index has passed.
PvResultEnum MeshLibrary::ParseMesh(BinaryReader& reader, Mesh& mesh, std::vector<bool>& claimed)
{
    std::string textureName;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    reader.ReadString(mesh.mName);
    reader.ReadString(textureName);
    reader.ReadU32(firstVertex);
    reader.ReadU32(vertexCount);
    reader.ReadU32(firstIndex);
    reader.ReadU32(indexCount);
    if (reader.HasFailed())
    {
        return PV_FAIL;
    }
    const std::wstring meshName = WidenBytes(mesh.mName);
    // The sums are made in 64 bits: in 32 bits, a first index of 0xFFFFFFFF and a count of 2 would
    // wrap to 1 and pass. Passing also means that the 32-bit loop bound below cannot wrap.
    if (uint64_t(firstIndex) + indexCount > mIndices.size() ||
        uint64_t(firstVertex) + vertexCount > mVertices.size())
    {
        PV_LOG(L"Mesh '%s' of '%s' reaches past the library's arrays\n") % meshName % mName;
        return PV_FAIL;
    }

    mesh.mBounds.Reset();
    for (uint32_t i = firstIndex; i < firstIndex + indexCount; ++i)
    {
        // Stored indices count from 1 across the whole vertex array and must
        // fall in the mesh's own vertices.
        uint32_t stored = mIndices[i];
        // With first vertex 10 and 4 vertices, stored values 11 to 14 pass and become 0 to 3.
        // Testing against firstVertex first keeps the unsigned subtraction from wrapping.
        if (claimed[i] || stored <= firstVertex || stored - firstVertex > vertexCount)
        {
            PV_LOG(L"Mesh '%s' of '%s' has a bad index\n") % meshName % mName;
            return PV_FAIL;
        }
        // The vertex is looked up by the library-wide number, before the entry is overwritten with
        // the mesh's own.
        const MeshVertex& vertex = mVertices[stored - 1];
        mesh.mBounds.Extend({vertex.mX, vertex.mY, vertex.mZ});
        mIndices[i] = stored - firstVertex - 1;
        claimed[i] = true;
    }

    mesh.mTextureName = WidenBytes(textureName);
    mesh.mIndexCount = int(indexCount);
    mesh.mIndices = mIndices.data() + firstIndex;
    mesh.mVertexCount = int(vertexCount);
    mesh.mVertices = mVertices.data() + firstVertex;
    // An existing entry is left alone, so meshes that name the same texture share one image.
    mTextures.emplace(mesh.mTextureName, nullptr);
    return PV_OK;
}

PvResultEnum MeshLibrary::LoadTextures()
{
    // Every parsed mesh adds a texture name, so an empty map means there are no meshes and no
    // loader is needed.
    if (mTextures.empty())
    {
        return PV_OK;
    }
    if (mImageLoader == nullptr)
    {
        PV_LOG(L"Mesh library '%s' has no renderer to load its textures\n") % mName;
        return PV_FAIL;
    }
    const std::wstring folder = file::GetDirectoryWithoutDrive(mName) + L"images/";
    for (auto& [name, image] : mTextures)
    {
        std::wstring path = folder + name;
        // The name comes from the file, so the joined path is checked before the loader sees it.
        if (!file::CheckDataPath(path))
        {
            PV_LOG(L"Mesh library '%s' names a texture outside the data folder: '%s'\n") % mName %
                name;
            return PV_FAIL;
        }
        // A loader that reports success but leaves no image counts as a failure too.
        if (PvResultEnum result = mImageLoader->LoadImage(path, image);
            result != PV_OK || image == nullptr)
        {
            PV_LOG(L"Cannot load texture '%s' of mesh library '%s'\n") % path % mName;
            image.reset();
            return result != PV_OK ? result : PV_FAIL;
        }
    }
    for (Mesh& mesh : mMeshes)
    {
        // The map owns the images and the meshes only borrow them.
        auto found = mTextures.find(mesh.mTextureName);
        mesh.mTexture = found != mTextures.end() ? found->second.get() : nullptr;
        if (mesh.mTexture == nullptr)
        {
            return PV_FAIL;
        }
    }
    return PV_OK;
}

const Mesh* MeshLibrary::FindMesh(const std::string& name) const
{
    // The pointer returned is good only until the library is next cleared or parsed.
    for (const Mesh& mesh : mMeshes)
    {
        if (mesh.mName == name)
        {
            return &mesh;
        }
    }
    return nullptr;
}

} // namespace lightwave
