/*
 * Keeps a list of live singletons, which constructors join and destructors leave, and deletes them
 * all at process exit. The first use of the registry creates it and installs the exit handler.
 * Teardown sorts the list once, then deletes the front entry until none is left, including
 * singletons created by destructors on the way.
 */
#include "Core/Base/Singletone.h"

#include <cstdlib>

namespace base
{

namespace
{

struct Registry
{
    std::vector<SingletoneBase*> mSingletons;
    std::vector<std::pair<SingletoneBase*, SingletoneBase*>> mOrderPairs;
    std::vector<SingletoneBase*> mLast;
    bool mDestroying = false;
};

Registry* gRegistry = nullptr;

void DestroyAllAtExit()
{
    SingletoneBase::DestroyAll();
}

Registry& GetRegistry()
{
    if (gRegistry == nullptr)
    {
        gRegistry = new Registry;
        // DestroyAll frees the registry, and a later singleton may create another; this flag
        // outlives both, so the handler is installed once.
        static bool handlerRegistered = false;
        if (!handlerRegistered)
        {
            handlerRegistered = true;
            std::atexit(DestroyAllAtExit);
        }
    }
    return *gRegistry;
}

bool IsLast(const Registry& registry, SingletoneBase* singleton)
{
    return std::find(registry.mLast.begin(), registry.mLast.end(), singleton) !=
           registry.mLast.end();
}

} // namespace

SingletoneBase::SingletoneBase()
{
    Registry& registry = GetRegistry();
    if (registry.mDestroying)
    {
        // Created by a destructor during teardown: destroyed in turn, but still
        // before the singletons that outlive all others.
        auto insertAt = std::find_if(registry.mSingletons.begin(), registry.mSingletons.end(),
                                     [&](SingletoneBase* s) { return IsLast(registry, s); });
        // The list is not sorted again, so the place must be right now: with C new and Log in
        // mLast, [A, Log] becomes [A, C, Log].
        registry.mSingletons.insert(insertAt, this);
        return;
    }
    registry.mSingletons.push_back(this);
}

SingletoneBase::~SingletoneBase()
{
    // A singleton destroyed outside the teardown leaves the registry.
    if (gRegistry == nullptr)
    {
        return;
    }
    auto& list = gRegistry->mSingletons;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    auto& pairs = gRegistry->mOrderPairs;
    // Pairs hold raw pointers, so those naming this object must go before a later sort could meet
    // them.
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                               [this](const auto& pair)
                               { return pair.first == this || pair.second == this; }),
                pairs.end());
    auto& last = gRegistry->mLast;
    last.erase(std::remove(last.begin(), last.end(), this), last.end());
}

std::vector<SingletoneBase*> SingletoneBase::GetDependencies()
{
    return {};
}

void SingletoneBase::AddDependency(SingletoneBase* first, SingletoneBase* second)
{
    GetRegistry().mOrderPairs.emplace_back(first, second);
}

void SingletoneBase::OutlivesAll()
{
    GetRegistry().mLast.push_back(this);
}

void SingletoneBase::SortRegistry()
{
    Registry& registry = GetRegistry();
    SortForTeardown(
        registry.mSingletons, registry.mOrderPairs,
        [](SingletoneBase* singleton) { return singleton->GetDependencies(); }, registry.mLast);
}

void SingletoneBase::DestroyAll()
{
    // Makes a repeated call harmless, such as the exit handler running after a direct call.
    if (gRegistry == nullptr)
    {
        return;
    }
    // Comes before any delete, because sorting calls the virtual GetDependencies on the
    // singletons.
    SortRegistry();
    gRegistry->mDestroying = true;
    // Starts again from the front each round, since a destructor may add or remove entries and
    // invalidate an iterator.
    while (!gRegistry->mSingletons.empty())
    {
        // The destructor unlinks the singleton from the list.
        SingletoneBase* first = gRegistry->mSingletons.front();
        delete first;
    }
    delete gRegistry;
    gRegistry = nullptr;
}

} // namespace base
