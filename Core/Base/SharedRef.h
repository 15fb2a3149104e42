#pragma once

namespace base
{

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

    void Reset(T* object)
    {
        Release();
        if (object != nullptr)
        {
            mObject = object;
            mCount = new int(1);
        }
    }

    void Release()
    {
        if (mCount != nullptr)
        {
            if (--*mCount <= 0)
            {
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
