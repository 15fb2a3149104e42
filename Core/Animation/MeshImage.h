#pragma once

#include "Core/Base/Result.h"

#include <memory>
#include <string>

namespace lightwave
{

// The picture a mesh is textured with. What it holds is up to the loader
// that made it; the mesh library owns it and deletes it when it unloads.
class MeshImage
{
public:
    virtual ~MeshImage() = default;
};

// Loads the textures of mesh libraries: the renderer in the running program,
// a fake in tests. A library is bound to one before it loads.
class MeshImageLoader
{
public:
    virtual ~MeshImageLoader() = default;
    // Loads the picture at path, a data path read without a container.
    // PV_FAIL leaves image empty.
    virtual PvResultEnum LoadImage(const std::wstring& path, std::unique_ptr<MeshImage>& image) = 0;
};

} // namespace lightwave
