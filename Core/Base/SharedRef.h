#pragma once

#include <type_traits>

namespace base
{

namespace shared_counts
{
// The count of every object some SharedRef holds, by the object's address,
// so that a holder given an object that others already hold joins their
// count instead of starting a second one.
int* Find(const void* object);
void Add(const void* object, int* count);
void Remove(const void* object);
} // namespace shared_counts

// A reference-counted owning pointer. The count lives on the heap and is
// shared by every holder of the same object; the last release deletes both.
template <class T>
class SharedRef
{
public:
    SharedRef() = default;
    explicit SharedRef(T* object) { Reset(object); }
    SharedRef(const SharedRef& other) : mObject(other.mObject), mCount(other.mCount)
    {
        if (mCount != nullptr)
        {
            ++*mCount;
        }
    }
    SharedRef& operator=(const SharedRef& other)
    {
        if (this != &other)
        {
            SharedRef copy(other);
            Swap(copy);
        }
        return *this;
    }
    ~SharedRef() { Release(); }

    // Holds object instead. The object already held is kept as it is; an
    // object other holders hold is shared with their count.
    void Reset(T* object)
    {
        if (object == mObject)
        {
            return;
        }
        int* shared = object != nullptr ? shared_counts::Find(Identity(object)) : nullptr;
        if (shared != nullptr)
        {
            // Counted before this holder lets go of its own, which may be the
            // same object seen through another type.
            ++*shared;
        }
        Release();
        if (object == nullptr)
        {
            return;
        }
        mObject = object;
        mCount = shared;
        if (mCount == nullptr)
        {
            mCount = new int(1);
            shared_counts::Add(Identity(object), mCount);
        }
    }

    void Release()
    {
        if (mCount != nullptr)
        {
            if (--*mCount <= 0)
            {
                if (mObject != nullptr)
                {
                    shared_counts::Remove(Identity(mObject));
                }
                delete mObject;
                delete mCount;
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
    // The address of the whole object, whatever base it is seen through.
    static const void* Identity(T* object)
    {
        if constexpr (std::is_polymorphic_v<T>)
        {
            return dynamic_cast<const void*>(object);
        }
        else
        {
            return object;
        }
    }

    void Swap(SharedRef& other)
    {
        T* object = mObject;
        int* count = mCount;
        mObject = other.mObject;
        mCount = other.mCount;
        other.mObject = object;
        other.mCount = count;
    }

    T* mObject = nullptr;
    int* mCount = nullptr;
};

} // namespace base
