/*
 * Checks how named resources are shared, loaded, unloaded and deleted through counted handles. The
 * test resources write their calls into one global record, which also tells them when to fail, so
 * the counts can still be read after a resource is gone. SetUp clears the record and TearDown
 * destroys the singletons, so no entry passes from one test to the next.
 */
#include "Core/Resource/ResourceManager.h"
#include "Core/Base/Log.h"

#include <gtest/gtest.h>

namespace
{

struct Events
{
    int loads = 0;
    int unloads = 0;
    int deletes = 0;
    bool failInit = false;
    bool failUnload = false;
};
Events gEvents;

class Blob : public resource::Resource
{
public:
    ~Blob() override { ++gEvents.deletes; }
    void Release() override { resource::ResourceManager::Instance()->Release(this); }
    PvResultEnum Init() override { return gEvents.failInit ? PV_FAIL : PV_OK; }
    PvResultEnum DoLoad() override
    {
        ++gEvents.loads;
        return PV_OK;
    }
    PvResultEnum DoUnload() override
    {
        ++gEvents.unloads;
        return gEvents.failUnload ? PV_FAIL : PV_OK;
    }
};

// A second type: each type has a map of its own.
class Other : public Blob
{
public:
    // The body reads like the one in Blob, but here `this` is an Other*, so the manager is called
    // for the type Other.
    void Release() override { resource::ResourceManager::Instance()->Release(this); }
};

struct Recorder : base::LogOutput
{
    explicit Recorder(std::vector<std::wstring>* texts) : mTexts(texts) {}
    void Write(const std::wstring& text) override { mTexts->push_back(text); }
    std::vector<std::wstring>* mTexts;
};

class ResourceManagerTest : public testing::Test
{
protected:
    void SetUp() override { gEvents = Events{}; }
    // Handles that are locals of a test body are gone by now, so none of them outlives the
    // manager.
    void TearDown() override { base::SingletoneBase::DestroyAll(); }
    resource::ResourceManager& Manager() { return *resource::ResourceManager::Instance(); }
};

TEST_F(ResourceManagerTest, SharesByNameUntilLastHandleGoes)
{
    auto first = Manager().Get<Blob>(L"Font");
    auto second = Manager().Get<Blob>(L"Font");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first.GetCount(), 2);
    EXPECT_FALSE(first->IsLoaded()); // Get never loads
    // Loaded so that the last release has something to unload; the unload count below depends on
    // it.
    ASSERT_EQ(first->Load(), PV_OK);
    Blob* original = first.Get();

    first.Release();
    EXPECT_EQ(gEvents.deletes, 0);
    second.Release();
    EXPECT_EQ(gEvents.unloads, 1);
    EXPECT_EQ(gEvents.deletes, 1);

    // A count of 1 and an unloaded state show that this is a new entry. Comparing addresses would
    // prove nothing, since freed memory may be handed out again.
    auto third = Manager().Get<Blob>(L"Font");
    EXPECT_EQ(third.GetCount(), 1);
    EXPECT_FALSE(third->IsLoaded());
    (void)original;
}

TEST_F(ResourceManagerTest, NamesAreCaseSensitiveAndTypesSeparate)
{
    auto upper = Manager().Get<Blob>(L"Font");
    auto lower = Manager().Get<Blob>(L"font");
    auto other = Manager().Get<Other>(L"Font");
    EXPECT_NE(upper.Get(), lower.Get());
    EXPECT_NE(static_cast<Blob*>(other.Get()), upper.Get());
    EXPECT_EQ(upper.GetCount(), 1);
}

TEST_F(ResourceManagerTest, CopyKeepsResourceAliveAndAssignmentReleases)
{
    auto a = Manager().Get<Blob>(L"a");
    resource::ResourceHandle<Blob> copy = a;
    a.Release();
    EXPECT_EQ(gEvents.deletes, 0);
    EXPECT_EQ(copy.GetCount(), 1);

    // The assignment drops the last handle to "a", so deletes goes from 0 to 1 while "b" lives on.
    copy = Manager().Get<Blob>(L"b");
    EXPECT_EQ(gEvents.deletes, 1);
    EXPECT_EQ(copy->GetName(), L"b");
}

TEST_F(ResourceManagerTest, FailedInitGivesEmptyHandle)
{
    gEvents.failInit = true;
    auto handle = Manager().Get<Blob>(L"broken");
    EXPECT_FALSE(handle);
    // The failed object is deleted inside Get, before the caller could hold it.
    EXPECT_EQ(gEvents.deletes, 1);
}

TEST_F(ResourceManagerTest, FailedUnloadKeepsEntryUntilExit)
{
    auto handle = Manager().Get<Blob>(L"sticky");
    handle->Load();
    // Set only now, so the failure hits the unload in Release. The entry then stays loaded with no
    // handle, and the next Get finds it again with a count of 1.
    gEvents.failUnload = true;
    handle.Release();
    EXPECT_EQ(gEvents.deletes, 0);
    auto again = Manager().Get<Blob>(L"sticky");
    EXPECT_TRUE(again->IsLoaded());
    EXPECT_EQ(again.GetCount(), 1);
    gEvents.failUnload = false;
    again.Release();
    EXPECT_EQ(gEvents.deletes, 1);
}

TEST_F(ResourceManagerTest, DoubleLoadAndUnloadAreLoggedAsBlocks)
{
    // Outlives the test body: the log writes its closing text at teardown.
    static std::vector<std::wstring> html;
    // Being static, the vector keeps its texts if the test runs again in the same process.
    html.clear();
    base::MainLog::Instance()->AddHtmlOutput(std::make_unique<Recorder>(&html));
    auto handle = Manager().Get<Blob>(L"twice");
    EXPECT_EQ(handle->Load(), PV_OK);
    EXPECT_EQ(handle->Load(), PV_OK);
    EXPECT_EQ(gEvents.loads, 1);
    EXPECT_EQ(handle->UnLoad(), PV_OK);
    EXPECT_EQ(handle->UnLoad(), PV_OK);
    // One text comes before the two blocks; each repeated call then adds one.
    ASSERT_EQ(html.size(), 3u);
    EXPECT_EQ(html[1],
              L"<div class=\"block\">Trying to Load already loaded resource 'twice'.\n</div>");
    EXPECT_EQ(html[2],
              L"<div class=\"block\">Trying to UnLoad already unloaded resource 'twice'.\n</div>");
}

TEST_F(ResourceManagerTest, ResourcesLeftAtExitAreUnloadedAndDeleted)
{
    // An entry whose unload failed stays in the map until the manager goes.
    auto handle = Manager().Get<Blob>(L"leftover");
    handle->Load();
    gEvents.failUnload = true;
    handle.Release();
    // Cleared so that the second try, at exit, succeeds: one failed unload plus this one makes 2.
    gEvents.failUnload = false;
    EXPECT_EQ(gEvents.deletes, 0);
    base::SingletoneBase::DestroyAll();
    EXPECT_EQ(gEvents.unloads, 2);
    EXPECT_EQ(gEvents.deletes, 1);
}

} // namespace
