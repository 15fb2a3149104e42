/*
 * Deletes queued objects in batches, at the latest when the manager is destroyed.
 */
#include "Core/Base/DeferredDelete.h"

#include <algorithm>

namespace base
{

DeferredDeleteManager::~DeferredDeleteManager()
{
    Flush();
}

void DeferredDeleteManager::Flush()
{
    while (!mQueue.empty())
    {
        // A destructor may call QueueDelete, which would invalidate iteration over mQueue itself.
        std::vector<DeferredDeletable*> batch;
        batch.swap(mQueue);
        for (DeferredDeletable* object : batch)
        {
            delete object;
        }
    }
}

bool DeferredDeleteManager::IsQueued(const DeferredDeletable* object) const
{
    return std::find(mQueue.begin(), mQueue.end(), object) != mQueue.end();
}

} // namespace base
