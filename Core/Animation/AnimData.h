#pragma once

#include "Core/Animation/AnimObject.h"
#include "Core/Animation/MeshLibrary.h"
#include "Core/Resource/ResourceManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace base
{
class Stream;
}

namespace animation
{

// A keyframe animation exported from a 3D animation package: its time span
// and its animated objects. The resource name is the file's path. Objects
// that name a mesh get it from the mesh library of that name in the
// animation's folder, loaded along with the animation. Little-endian, each
// string a u32 byte length and its bytes:
//   name; start and end time (floats); u32 object count; per object its
//   name, library name and mesh name, u32 parent (0 none, else index + 1),
//   two u32 flags, u32 colour flag (1: red, green, blue and tint envelopes
//   follow), then the ten envelopes of AnimObject::Channel.
//   An envelope: u32 key count, i32 pre- and post-behaviour, the keys of
//   Key::kFileSize bytes.
class AnimData : public resource::Resource
{
public:
    void Release() override;
    PvResultEnum DoLoad() override;
    PvResultEnum DoUnload() override;

    // Reads an animation from the stream, replacing what was held. A damaged
    // file leaves the animation empty. Meshes are not resolved.
    PvResultEnum Parse(base::Stream& stream);

    // The loader the animation's mesh libraries are bound to when they load.
    void SetImageLoader(lightwave::MeshImageLoader* loader) { mImageLoader = loader; }

    const std::string& GetAnimName() const { return mAnimName; }
    float GetStartTime() const { return mStartTime; }
    float GetEndTime() const { return mEndTime; }
    int GetObjectCount() const { return int(mObjects.size()); }
    // Null for an index outside the objects.
    AnimObject* GetObject(int index) const;
    const std::map<std::string, resource::ResourceHandle<lightwave::MeshLibrary>>&
    GetLibraries() const
    {
        return mLibraries;
    }

private:
    PvResultEnum ResolveMeshes();
    PvResultEnum ResolveMesh(AnimObject& object);
    void Clear();

    std::string mAnimName;
    float mStartTime = 0.0f;
    float mEndTime = 0.0f;
    // Declared before the objects, whose meshes point into them, so that the
    // objects go first.
    std::map<std::string, resource::ResourceHandle<lightwave::MeshLibrary>> mLibraries;
    std::vector<std::unique_ptr<AnimObject>> mObjects;
    lightwave::MeshImageLoader* mImageLoader = nullptr;
};

} // namespace animation
