/*
 * Loads a keyframe animation in two stages: parsing fills the time span and the objects from a
 * stream, then mesh resolution points objects at meshes inside mesh libraries. DoLoad runs them in
 * that order, since the names to resolve come out of the parse, and empties the animation when
 * either fails, so nothing stays half filled. Objects that name the same library share one handle
 * in the library map, which must outlive the mesh pointers set from it.
 */
#include "Core/Animation/AnimData.h"

#include "Core/Animation/BinaryReader.h"
#include "Core/Base/Log.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileManager.h"
#include "Core/File/Path.h"

namespace animation
{

namespace
{
// Library and mesh names that stand for no mesh.
const char kNoMesh[] = "null";
const char kScreenLibrary[] = "screen_res";
} // namespace

void AnimData::Release()
{
    resource::ResourceManager::Instance()->Release(this);
}

PvResultEnum AnimData::DoLoad()
{
    // Done here as well as in Parse, so that a file that will not open also leaves no earlier
    // contents behind.
    Clear();
    std::unique_ptr<file::FileInfo> info(
        file::FileManager::Instance()->Open(mName, nullptr, 0, nullptr));
    std::unique_ptr<base::Stream> stream(info != nullptr ? info->OpenStream() : nullptr);
    if (stream == nullptr)
    {
        PV_LOG(L"Cannot open animation '%s'\n") % mName;
        return PV_FAIL;
    }
    PvResultEnum result = Parse(*stream);
    stream.reset();
    if (result == PV_OK)
    {
        result = ResolveMeshes();
    }
    if (result != PV_OK)
    {
        Clear();
    }
    return result;
}

PvResultEnum AnimData::DoUnload()
{
    Clear();
    return PV_OK;
}

void AnimData::Clear()
{
    // Objects go before the libraries their mesh pointers lead into. The image loader is kept, so
    // a later load binds its libraries to the same one.
    mObjects.clear();
    mLibraries.clear();
    mAnimName.clear();
    mStartTime = 0.0f;
    mEndTime = 0.0f;
}

AnimObject* AnimData::GetObject(int index) const
{
    return index >= 0 && index < int(mObjects.size()) ? mObjects[size_t(index)].get() : nullptr;
}

PvResultEnum AnimData::Parse(base::Stream& stream)
{
    Clear();
    lightwave::BinaryReader reader(stream);
    uint32_t count = 0;
    reader.ReadString(mAnimName);
    reader.ReadFiniteFloat(mStartTime);
    reader.ReadFiniteFloat(mEndTime);
    reader.ReadU32(count);
    // An object takes at least 148 bytes, so a count of 1000 needs 148000 bytes left. A count the
    // file cannot back fails here, before reserve allocates for it.
    bool damaged = !reader.CanHold(count, AnimObject::kMinFileSize);
    if (!damaged)
    {
        mObjects.reserve(count);
    }
    for (uint32_t i = 0; i < count && !damaged; ++i)
    {
        auto object = std::make_unique<AnimObject>(this);
        damaged = object->Parse(reader) != PV_OK;
        mObjects.push_back(std::move(object));
    }
    if (damaged || reader.HasFailed())
    {
        if (reader.HasNonFinite())
        {
            PV_LOG(L"Animation '%s' holds a number that is not finite\n") % mName;
        }
        else
        {
            PV_LOG(L"Animation '%s' is damaged or truncated\n") % mName;
        }
        Clear();
        return PV_FAIL;
    }
    for (auto& object : mObjects)
    {
        // Checked only once all objects are read, since a parent may come later in the file. With
        // 3 objects, parent indices 0 to 2 are kept and 3 is cleared; the object itself stays.
        if (object->HasParent() && object->GetParentIndex() >= int(mObjects.size()))
        {
            PV_LOG(L"Object '%s' of animation '%s' names a missing parent\n") %
                lightwave::WidenBytes(object->GetName()) % mName;
            object->ClearParent();
        }
    }
    return PV_OK;
}

PvResultEnum AnimData::ResolveMeshes()
{
    for (auto& object : mObjects)
    {
        const std::string& library = object->GetLibraryName();
        // These objects keep a null mesh, and the load still succeeds.
        if (library == kNoMesh || library == kScreenLibrary || object->GetMeshName() == kNoMesh)
        {
            continue;
        }
        if (PvResultEnum result = ResolveMesh(*object); result != PV_OK)
        {
            return result;
        }
    }
    return PV_OK;
}

PvResultEnum AnimData::ResolveMesh(AnimObject& object)
{
    const std::string& libraryName = object.GetLibraryName();
    auto found = mLibraries.find(libraryName);
    if (found == mLibraries.end())
    {
        std::wstring path =
            file::GetDirectoryWithoutDrive(mName) + lightwave::WidenBytes(libraryName) + L".lib";
        // The library name comes from the file, so the finished path is checked before a resource
        // is requested for it.
        if (!file::CheckDataPath(path))
        {
            PV_LOG(L"Animation '%s' names a mesh library outside the data folder: '%s'\n") % mName %
                path;
            return PV_FAIL;
        }
        auto library = resource::ResourceManager::Instance()->Get<lightwave::MeshLibrary>(path);
        if (!library)
        {
            return PV_FAIL;
        }
        found = mLibraries.emplace(libraryName, library).first;
        // A library that is already loaded keeps the image loader it has.
        if (!library->IsLoaded())
        {
            library->SetImageLoader(mImageLoader);
            if (PvResultEnum result = library->Load(); result != PV_OK)
            {
                return result;
            }
        }
    }
    const lightwave::Mesh* mesh = found->second->FindMesh(object.GetMeshName());
    if (mesh == nullptr)
    {
        PV_LOG(L"Animation '%s' needs mesh '%s', which '%s' lacks\n") % mName %
            lightwave::WidenBytes(object.GetMeshName()) % found->second->GetName();
        return PV_FAIL;
    }
    object.SetMesh(mesh);
    return PV_OK;
}

} // namespace animation
