#include "Core/Resource/ResourceManager.h"

namespace resource
{

// Resources nobody holds are unloaded and deleted; deleting one may let go of
// the last handle to another, so the sweep repeats until nothing changes.
// Resources still held stay with their holders: deleting them here would
// leave those handles pointing at freed memory.
ResourceManager::~ResourceManager()
{
    bool deleted = true;
    while (deleted)
    {
        deleted = false;
        for (auto& destroyer : mDestroyers)
        {
            deleted = destroyer->Sweep() || deleted;
        }
    }
    mDestroyers.clear();
}

} // namespace resource
