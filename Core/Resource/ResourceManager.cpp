#include "Core/Resource/ResourceManager.h"

namespace resource
{

ResourceManager::~ResourceManager()
{
    for (auto& destroyer : mDestroyers)
    {
        destroyer.reset();
    }
}

} // namespace resource
