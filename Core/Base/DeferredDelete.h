#pragma once

#include <vector>

namespace base
{

// Objects that may be deleted later, once event delivery is over.
class DeferredDeletable
{
public:
    virtual ~DeferredDeletable() = default;
};

// A queue of objects deleted together by Flush.
class DeferredDeleteManager
{
public:
    virtual ~DeferredDeleteManager();

    void QueueDelete(DeferredDeletable* object) { mQueue.push_back(object); }
    // Deletes the queued objects in queue order, skipping null entries. Objects
    // queued by those destructors are deleted in the same flush.
    void Flush();
    bool IsQueued(const DeferredDeletable* object) const;

protected:
    std::vector<DeferredDeletable*> mQueue;
};

} // namespace base
