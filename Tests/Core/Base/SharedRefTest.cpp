#include "Core/Base/SharedRef.h"
#include "Core/Base/DeferredDelete.h"
#include "Core/Base/Delegate.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

struct Counted : base::DeferredDeletable
{
    explicit Counted(int* deletions) : mDeletions(deletions) {}
    ~Counted() override { ++*mDeletions; }
    int* mDeletions;
};

TEST(SharedRef, LastReleaseDeletesOnce)
{
    int deletions = 0;
    base::SharedRef<Counted> a(new Counted(&deletions));
    base::SharedRef<Counted> b = a;
    EXPECT_EQ(a.GetCount(), 2);

    // Reset on a shared object only drops this holder's reference.
    b.Reset(nullptr);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(a.GetCount(), 1);
    EXPECT_FALSE(b);
    EXPECT_EQ(b.GetCount(), 0);

    a.Release();
    EXPECT_EQ(deletions, 1);
    a.Release();
    EXPECT_EQ(deletions, 1);
}

// Reset with an object some holder already has: the object lives until its
// last holder lets go, and is deleted exactly once.
TEST(SharedRef, ResetWithAnObjectAlreadyHeldSharesItsCount)
{
    struct Case
    {
        const char* what;
        // a holds X (new); b and c are empty; other is Y (new, unheld).
        std::function<void(base::SharedRef<Counted>&, base::SharedRef<Counted>&,
                           base::SharedRef<Counted>&, Counted* other)>
            act;
        int countA;
        int deletedByAct;
    };
    const Case cases[] = {
        {"the holder's own object",
         [](auto& a, auto&, auto&, Counted* other)
         {
             a.Reset(a.Get());
             delete other;
         },
         1, 1},
        {"an object a copy holds",
         [](auto& a, auto& b, auto&, Counted* other)
         {
             b = a;
             a.Reset(b.Get());
             delete other;
         },
         2, 1},
        {"an empty holder taking a held object",
         [](auto& a, auto&, auto& c, Counted* other)
         {
             c.Reset(a.Get());
             delete other;
         },
         2, 1},
        {"a holder giving up its own for a held object",
         [](auto& a, auto&, auto& c, Counted* other)
         {
             c.Reset(other);
             c.Reset(a.Get());
         },
         2, 1},
        {"the holder taking a held object back",
         [](auto& a, auto& b, auto& c, Counted* other)
         {
             b = a;
             c.Reset(other);
             a.Reset(c.Get());
             a.Reset(b.Get());
         },
         2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        int deletions = 0;
        {
            base::SharedRef<Counted> a(new Counted(&deletions));
            base::SharedRef<Counted> b;
            base::SharedRef<Counted> third;
            c.act(a, b, third, new Counted(&deletions));
            EXPECT_EQ(a.GetCount(), c.countA);
            EXPECT_EQ(deletions, c.deletedByAct);
        }
        // Every object once, whoever held it.
        EXPECT_EQ(deletions, 2);
    }
}

TEST(DeferredDeleteManager, FlushDeletesInOrderAndSkipsNull)
{
    int deletions = 0;
    base::DeferredDeleteManager manager;
    manager.Flush();
    manager.QueueDelete(new Counted(&deletions));
    manager.QueueDelete(nullptr);
    manager.QueueDelete(new Counted(&deletions));
    manager.Flush();
    EXPECT_EQ(deletions, 2);
    manager.Flush();
    EXPECT_EQ(deletions, 2);
}

struct Target
{
    int Add(int a, int b) { return a + b + mBias; }
    void Poke() { ++mPokes; }
    int mBias = 10;
    int mPokes = 0;
};

int Multiply(int a, int b)
{
    return a * b;
}

TEST(Delegate, MemberAndStaticDelegatesInvoke)
{
    Target target;
    base::MemberDelegate2<Target, int, int, int> add(&target, &Target::Add);
    base::StaticDelegate2<int, int, int> multiply(&Multiply);
    base::MemberDelegate0<Target, void> poke(&target, &Target::Poke);

    base::Delegate2<int, int, int>* delegates[] = {&add, &multiply};
    EXPECT_EQ(delegates[0]->Invoke(2, 3), 15);
    EXPECT_EQ(delegates[1]->Invoke(2, 3), 6);
    poke.Invoke();
    EXPECT_EQ(target.mPokes, 1);
    EXPECT_EQ(add.GetTarget(), &target);
    EXPECT_EQ(multiply.GetMethod(), nullptr);
}

} // namespace
