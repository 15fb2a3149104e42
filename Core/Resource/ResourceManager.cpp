#include "Core/Resource/ResourceManager.h"

namespace resource
{

namespace
{

// Deletes the entries nobody holds until nothing changes: deleting one may
// let go of the last handle to another.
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

// Resources nobody holds are unloaded and deleted. Resources still held stay
// with their holders (deleting them here would leave those handles pointing
// at freed memory) but are unloaded, so their device objects go while the
// device still exists; unloading lets their own handles go, which may leave
// more resources unheld.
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
