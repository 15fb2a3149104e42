#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Resource/Resource.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace resource
{

// A counted share of a resource. The count lives in the manager's map entry;
// the last handle to let go hands the resource back through Release.
template <class T>
class ResourceHandle
{
public:
    ResourceHandle() = default;
    ResourceHandle(T* object, int* count) : mObject(object), mCount(count) {}
    ResourceHandle(const ResourceHandle& other) : mObject(other.mObject), mCount(other.mCount)
    {
        if (mCount != nullptr)
        {
            ++*mCount;
        }
    }
    // A share of a resource of a derived type (a BMFont as a Font).
    template <class U>
    requires std::is_convertible_v<U*, T*> ResourceHandle(const ResourceHandle<U>& other)
        : mObject(other.mObject), mCount(other.mCount)
    {
        if (mCount != nullptr)
        {
            ++*mCount;
        }
    }
    ResourceHandle& operator=(const ResourceHandle& other)
    {
        if (this != &other)
        {
            Release();
            mObject = other.mObject;
            mCount = other.mCount;
            if (mCount != nullptr)
            {
                ++*mCount;
            }
        }
        return *this;
    }
    ~ResourceHandle() { Release(); }

    void Release()
    {
        if (mCount != nullptr)
        {
            --*mCount;
            if (*mCount <= 0)
            {
                T* object = mObject;
                mObject = nullptr;
                mCount = nullptr;
                object->Release();
            }
        }
        mObject = nullptr;
        mCount = nullptr;
    }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    int GetCount() const { return mCount != nullptr ? *mCount : 0; }

private:
    template <class U>
    friend class ResourceHandle;

    T* mObject = nullptr;
    int* mCount = nullptr;
};

// Owns the map of one resource type.
class Destroyer
{
public:
    virtual ~Destroyer() = default;
    virtual bool Sweep() = 0;
};

template <class T>
class MapDestroyer : public Destroyer
{
public:
    struct Entry
    {
        T* mObject;
        int* mCount;
    };
    using Map = std::map<std::wstring, Entry>;

    // Unloads and deletes the entries no handle holds any more (a failed
    // unload keeps an entry with a zero count). True when it deleted any.
    bool Sweep() override
    {
        for (auto it = mMap.begin(); it != mMap.end(); ++it)
        {
            if (*it->second.mCount > 0)
            {
                continue;
            }
            Entry entry = it->second;
            mMap.erase(it);
            if (entry.mObject->IsLoaded())
            {
                entry.mObject->UnLoad();
            }
            delete entry.mObject;
            delete entry.mCount;
            return true;
        }
        return false;
    }

    Map mMap;
};

// Shares resources by type and exact, case-sensitive name.
class ResourceManager : public base::Singletone<ResourceManager>
{
public:
    ~ResourceManager() override;

    // Shares the named resource or creates it; never loads it.
    template <class T>
    ResourceHandle<T> Get(const std::wstring& name);

    // Unloads and deletes a resource whose last handle went away.
    template <class T>
    PvResultEnum Release(T* object);

private:
    template <class T>
    typename MapDestroyer<T>::Map& GetMap();

    // In creation order; the destructor deletes them in this order.
    std::vector<std::unique_ptr<Destroyer>> mDestroyers;
    std::map<std::type_index, Destroyer*> mMaps;
};

template <class T>
typename MapDestroyer<T>::Map& ResourceManager::GetMap()
{
    auto found = mMaps.find(std::type_index(typeid(T)));
    if (found != mMaps.end())
    {
        return static_cast<MapDestroyer<T>*>(found->second)->mMap;
    }
    auto created = std::make_unique<MapDestroyer<T>>();
    MapDestroyer<T>* destroyer = created.get();
    mMaps.emplace(std::type_index(typeid(T)), destroyer);
    mDestroyers.push_back(std::move(created));
    return destroyer->mMap;
}

template <class T>
ResourceHandle<T> ResourceManager::Get(const std::wstring& name)
{
    auto& map = GetMap<T>();
    auto found = map.find(name);
    if (found != map.end())
    {
        ++*found->second.mCount;
        return ResourceHandle<T>(found->second.mObject, found->second.mCount);
    }
    auto object = std::make_unique<T>();
    if (object->SetName(name) != PV_OK)
    {
        return ResourceHandle<T>();
    }
    int* count = new int(1);
    T* raw = object.release();
    map.emplace(name, typename MapDestroyer<T>::Entry{raw, count});
    return ResourceHandle<T>(raw, count);
}

template <class T>
PvResultEnum ResourceManager::Release(T* object)
{
    auto& map = GetMap<T>();
    for (auto it = map.begin(); it != map.end(); ++it)
    {
        if (it->second.mObject != object)
        {
            continue;
        }
        if (object->IsLoaded())
        {
            if (PvResultEnum result = object->UnLoad(); result != PV_OK)
            {
                return result;
            }
        }
        delete it->second.mObject;
        delete it->second.mCount;
        map.erase(it);
        return PV_OK;
    }
    return PV_OK;
}

} // namespace resource
