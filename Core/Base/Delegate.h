/*
 * Hides a member or free function behind an interface picked by argument count, so that a caller
 * can invoke it without knowing the callee's class. The concrete templates store the pointers and
 * forward Invoke to them. The two getters expose the callee as untyped addresses.
 */
#pragma once

namespace base
{

// Callback objects. GetTarget identifies the callee; GetMethod points at the
// stored member function pointer (null for free functions); Invoke calls it.

template <class R = void>
class Delegate0
{
public:
    virtual const void* GetTarget() const = 0;
    virtual const void* GetMethod() const = 0;
    virtual ~Delegate0() = default;
    virtual R Invoke() = 0;
};

template <class A, class R = void>
class Delegate1
{
public:
    virtual const void* GetTarget() const = 0;
    virtual const void* GetMethod() const = 0;
    virtual ~Delegate1() = default;
    virtual R Invoke(A a) = 0;
};

template <class A, class B, class R = void>
class Delegate2
{
public:
    virtual const void* GetTarget() const = 0;
    virtual const void* GetMethod() const = 0;
    virtual ~Delegate2() = default;
    virtual R Invoke(A a, B b) = 0;
};

template <class C, class R>
class MemberDelegate0 : public Delegate0<R>
{
public:
    using Method = R (C::*)();
    MemberDelegate0(C* object, Method method) : mObject(object), mMethod(method) {}
    const void* GetTarget() const override { return mObject; }
    // A member function pointer does not convert to void*, so this is the address of the copy held
    // here. Two delegates bound to the same method return different addresses; compare the
    // pointed-to values, and not after the delegate is gone.
    const void* GetMethod() const override { return &mMethod; }
    // Returning the call's result directly also compiles when R is void.
    R Invoke() override { return (mObject->*mMethod)(); }

private:
    // Not owned: the object must stay alive for as long as Invoke may be called.
    C* mObject;
    Method mMethod;
};

template <class C, class A, class R>
class MemberDelegate1 : public Delegate1<A, R>
{
public:
    using Method = R (C::*)(A);
    MemberDelegate1(C* object, Method method) : mObject(object), mMethod(method) {}
    const void* GetTarget() const override { return mObject; }
    const void* GetMethod() const override { return &mMethod; }
    R Invoke(A a) override { return (mObject->*mMethod)(a); }

private:
    C* mObject;
    Method mMethod;
};

template <class C, class A, class B, class R>
class MemberDelegate2 : public Delegate2<A, B, R>
{
public:
    using Method = R (C::*)(A, B);
    MemberDelegate2(C* object, Method method) : mObject(object), mMethod(method) {}
    const void* GetTarget() const override { return mObject; }
    const void* GetMethod() const override { return &mMethod; }
    R Invoke(A a, B b) override { return (mObject->*mMethod)(a, b); }

private:
    C* mObject;
    Method mMethod;
};

template <class A, class B, class R>
class StaticDelegate2 : public Delegate2<A, B, R>
{
public:
    using Function = R (*)(A, B);
    explicit StaticDelegate2(Function function) : mFunction(function) {}
    // With no object to report, the function's own address identifies the callee.
    const void* GetTarget() const override { return reinterpret_cast<const void*>(mFunction); }
    const void* GetMethod() const override { return nullptr; }
    R Invoke(A a, B b) override { return mFunction(a, b); }

private:
    Function mFunction;
};

} // namespace base
