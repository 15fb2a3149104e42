#pragma once

#include <utility>
#include <vector>

namespace base
{

// Tag base of every singleton: singletons are never copied.
class NoCopy
{
protected:
    NoCopy() = default;
    ~NoCopy() = default;

public:
    NoCopy(const NoCopy&) = delete;
    NoCopy& operator=(const NoCopy&) = delete;
};

// Every singleton registers itself here on construction. At process exit the
// registry destroys them all, each before the singletons it depends on.
class SingletoneBase : public NoCopy
{
public:
    SingletoneBase();
    virtual ~SingletoneBase();

    // The singletons that must be destroyed after this one.
    virtual std::vector<SingletoneBase*> GetDependencies();

    // Records that first is destroyed before second.
    static void AddDependency(SingletoneBase* first, SingletoneBase* second);
    static void SortRegistry();
    // The process-exit handler; also callable directly (tests, early exits).
    static void DestroyAll();

protected:
    // Keeps this singleton until every other one is gone: used by the log, so
    // that destructors of other singletons can still write to it.
    void OutlivesAll();
};

// Orders items for teardown: each item ends up before every item it lists as a
// dependency and before the second member of each of its order pairs. Passes
// swap the first misplaced dependency into place, so a registry already in a
// valid order is kept as it is. Should the passes not settle (a declared
// cycle), the order falls back to a stable topological sort that drops the
// edges of the cycle. Items in `last` finally move, in order, to the end.
template <class T, class DepsFn>
void SortForTeardown(std::vector<T>& items, const std::vector<std::pair<T, T>>& pairs,
                     DepsFn dependencies, const std::vector<T>& last = {});

// Base of the singleton class T: the instance is created on first access.
template <class T>
class Singletone : public SingletoneBase
{
public:
    static T* Instance()
    {
        if (sInstance == nullptr)
        {
            sInstance = Create();
            sSelf = sInstance;
        }
        return sInstance;
    }

    // The instance if it exists; never creates one.
    static T* Peek() { return sInstance; }

protected:
    Singletone() = default;
    ~Singletone() override
    {
        // A later access creates a fresh instance instead of using this one.
        if (sSelf == this)
        {
            sInstance = nullptr;
            sSelf = nullptr;
        }
    }

private:
    static T* Create() { return new T(); }

    static inline T* sInstance = nullptr;
    static inline Singletone* sSelf = nullptr;
};

} // namespace base

#include "Core/Base/SingletoneSort.inl"
