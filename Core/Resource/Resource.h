#pragma once

#include "Core/Base/Result.h"

#include <string>

namespace resource
{

// A named piece of loadable data: fonts, shaders, textures, sounds,
// animations, meshes. Creation never loads; Load and UnLoad run the type's
// hooks and keep track of the loaded state.
class Resource
{
public:
    virtual ~Resource() = default;
    // Hands the resource back to the manager's map of its own type.
    virtual void Release() = 0;
    // Runs when the name is set; a failure discards the new resource.
    virtual PvResultEnum Init();
    virtual PvResultEnum DoLoad() = 0;
    virtual PvResultEnum DoUnload() = 0;

    PvResultEnum SetName(const std::wstring& name);
    PvResultEnum Load();
    PvResultEnum UnLoad();

    const std::wstring& GetName() const { return mName; }
    bool IsLoaded() const { return mLoaded; }

protected:
    std::wstring mName;
    bool mLoaded = false;
};

} // namespace resource
