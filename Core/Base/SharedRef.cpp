/*
 * Maps the address of each held object to its count, behind one mutex. The map only borrows the
 * count pointers: the holders create and delete them.
 */
#include "Core/Base/SharedRef.h"

#include <map>
#include <mutex>

namespace base::shared_counts
{

namespace
{

struct Counts
{
    std::mutex mLock;
    std::map<const void*, int*> mByObject;
};

// Never freed: holders inside singletons let go at exit, after the statics.
Counts& All()
{
    static Counts* counts = new Counts;
    return *counts;
}

} // namespace

int* Find(const void* object)
{
    Counts& counts = All();
    std::lock_guard<std::mutex> hold(counts.mLock);
    auto found = counts.mByObject.find(object);
    return found != counts.mByObject.end() ? found->second : nullptr;
}

void Add(const void* object, int* count)
{
    Counts& counts = All();
    std::lock_guard<std::mutex> hold(counts.mLock);
    counts.mByObject[object] = count;
}

void Remove(const void* object)
{
    Counts& counts = All();
    std::lock_guard<std::mutex> hold(counts.mLock);
    // Must happen before the object is freed, or a new object at the same address would find the
    // old count.
    counts.mByObject.erase(object);
}

} // namespace base::shared_counts
