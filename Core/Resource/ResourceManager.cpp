#include "Core/Resource/ResourceManager.h"

namespace resource
{

namespace
{

void SweepAll(std::vector<std::unique_ptr<Destroyer>>& destroyers)
{
    bool deleted = true;
    while (deleted)
    {
        deleted = false;
        for (auto& destroyer : destroyers)
        {
            deleted = destroyer->Sweep() || deleted;
        }
    }
}

} // namespace

// Resources nobody holds are unloaded and deleted; deleting one may let go of
// the last handle to another, so the sweep repeats until nothing changes.
// Resources still held are then unloaded, so that what they keep on the
// device goes while the device still exists, but they stay allocated for
// their holders: deleting them here would leave those handles pointing at
// freed memory. Unloading them may let go of others, which a last sweep
// deletes.
ResourceManager::~ResourceManager()
{
    SweepAll(mDestroyers);
    for (auto& destroyer : mDestroyers)
    {
        destroyer->UnloadAll();
    }
    SweepAll(mDestroyers);
    mDestroyers.clear();
}

} // namespace resource
