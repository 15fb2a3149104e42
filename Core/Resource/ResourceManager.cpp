#include "Core/Resource/ResourceManager.h"

namespace resource
{

ResourceManager::~ResourceManager()
{
    // Everything is unloaded before anything is deleted, so that handles one
    // resource holds on another are let go while both still exist.
    for (auto& destroyer : mDestroyers)
    {
        destroyer->UnloadAll();
    }
    for (auto& destroyer : mDestroyers)
    {
        destroyer.reset();
    }
}

} // namespace resource
