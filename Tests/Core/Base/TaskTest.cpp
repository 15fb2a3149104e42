/*
 * Ticks small task trees and compares the order of their hooks with an expected list. Probe
 * overrides the hooks and writes their names to the shared trace gTrace. In a tick the children
 * run before their parent's own update, and children added earlier are moved from the pending list
 * into the child list only at the end. Tests therefore spend one tick per tree level on linking,
 * then clear the trace before the tick they examine.
 */
#include "Core/Base/Task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<std::string> gTrace;

// A task that records its hooks and can be told to fail.
class Probe : public base::Task
{
public:
    // Pass true for deleteOnFinish only with a probe made by new, because the parent deletes such
    // a child when it drops it. Probes on the stack are destroyed by their scope.
    Probe(std::string name, bool deleteOnFinish = false, bool autoFinish = false,
          bool keepsParentAlive = false)
        : base::Task(deleteOnFinish, autoFinish, keepsParentAlive, true), mName(std::move(name))
    {
    }
    ~Probe() override { gTrace.push_back(mName + ".delete"); }

    PvResultEnum OnStart() override
    {
        gTrace.push_back(mName + ".start");
        return PV_OK;
    }
    PvResultEnum Update(float) override
    {
        gTrace.push_back(mName + ".update");
        return mFail ? PV_FAIL : PV_OK;
    }
    // Traces first, then calls the base version, whose work this override would otherwise cut off.
    void Terminate() override
    {
        gTrace.push_back(mName + ".terminate");
        base::Task::Terminate();
    }

    std::string mName;
    // Read after the update has been traced, so a failing update still appears in gTrace.
    bool mFail = false;
};

class TaskTick : public testing::Test
{
protected:
    // Stack probes add their delete entries while the previous test is ending, so the trace is not
    // empty when the next one begins.
    void SetUp() override { gTrace.clear(); }
};

TEST_F(TaskTick, ChildAddedDuringTickRunsNextTickAfterExistingChildren)
{
    Probe root("root");
    Probe first("first");
    root.AddChild(&first);
    root.Process(0.0f); // merges first
    gTrace.clear();

    Probe late("late");
    root.AddChild(&late);
    // During this tick late is still pending, so it leaves no entry; it is merged at the end and
    // starts in the next one.
    root.Process(0.0f);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"first.start", "first.update", "root.update"}));
    gTrace.clear();
    root.Process(0.0f);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"first.update", "late.start", "late.update",
                                                "root.update"}));
}

TEST_F(TaskTick, ErrorStopsLaterSiblingsAndParentUpdate)
{
    Probe root("root");
    Probe bad("bad");
    Probe after("after");
    root.AddChild(&bad);
    root.AddChild(&after);
    root.Process(0.0f); // merge only
    // The merging tick did not run bad, so its start hook still appears in the failing tick.
    bad.mFail = true;
    gTrace.clear();

    Probe pending("pending");
    root.AddChild(&pending);
    // The child's error becomes the parent's result and ends the tick at once: after never starts
    // and root does not update.
    EXPECT_EQ(root.Process(0.0f), PV_FAIL);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"bad.start", "bad.update"}));
    // Nothing was merged in the failed tick.
    EXPECT_EQ(root.GetPending().size(), 1u);
}

TEST_F(TaskTick, AutoFinishWithoutChildrenFinishesAfterFirstUpdate)
{
    Probe task("task", false, true);
    task.Process(0.0f);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"task.start", "task.update", "task.terminate"}));
    EXPECT_TRUE(task.IsFinishing());
    EXPECT_TRUE(task.IsTerminated());
    gTrace.clear();
    // Once terminated and without children, a task runs no hooks when it is ticked again.
    task.Process(0.0f);
    EXPECT_TRUE(gTrace.empty());
}

TEST_F(TaskTick, AutoFinishWaitsForChildThatKeepsParentAlive)
{
    Probe parent("parent", false, true);
    Probe keeper("keeper", false, false, true);
    parent.AddChild(&keeper);
    parent.Process(0.0f); // pending was not empty at the check
    EXPECT_FALSE(parent.IsFinishing());
    parent.Process(0.0f);
    EXPECT_FALSE(parent.IsFinishing());

    keeper.Finish();
    parent.Process(0.0f); // keeper is removed, then the parent finishes
    EXPECT_TRUE(parent.GetChildren().empty());
    EXPECT_TRUE(parent.IsFinishing());
}

TEST_F(TaskTick, FinishedChildRemovedOnlyWhenChildless)
{
    Probe root("root");
    // On the heap with deleteOnFinish set, so root deletes it; kept has the flag off and must only
    // be unlinked.
    auto* owned = new Probe("owned", true);
    Probe kept("kept", false);
    Probe grandchild("grandchild");
    root.AddChild(owned);
    root.AddChild(&kept);
    owned->AddChild(&grandchild);
    // The first tick links owned to root. Only in the second does owned run, and so link its own
    // pending child.
    root.Process(0.0f);
    root.Process(0.0f); // grandchild merged into owned
    ASSERT_EQ(owned->GetChildren().size(), 1u);

    // Terminate without finishing the grandchild: owned still has a child.
    owned->Terminate();
    kept.Terminate();
    gTrace.clear();
    root.Process(0.0f);
    EXPECT_EQ(root.GetChildren().size(), 1u); // kept unlinked, owned stays
    EXPECT_EQ(root.GetChildren().front(), owned);
    // A terminated task with children goes on running its children and update.
    EXPECT_NE(std::find(gTrace.begin(), gTrace.end(), "grandchild.update"), gTrace.end());
    EXPECT_NE(std::find(gTrace.begin(), gTrace.end(), "owned.update"), gTrace.end());

    // Finishing writes a terminate entry, which the next line clears, so the trace below shows the
    // tick alone.
    grandchild.Finish();
    gTrace.clear();
    root.Process(0.0f); // owned drops grandchild, then root drops and deletes owned
    EXPECT_TRUE(root.GetChildren().empty());
    EXPECT_EQ(gTrace, (std::vector<std::string>{"owned.update", "owned.delete", "root.update"}));
    EXPECT_TRUE(kept.IsTerminated());
}

TEST_F(TaskTick, FinishGoesDeepestFirst)
{
    Probe root("root");
    Probe child("child");
    Probe grandchild("grandchild");
    root.AddChild(&child);
    child.AddChild(&grandchild);
    // Two levels need two ticks before grandchild is in its parent's child list.
    root.Process(0.0f);
    root.Process(0.0f);
    gTrace.clear();
    root.Finish();
    EXPECT_EQ(gTrace, (std::vector<std::string>{"grandchild.terminate", "child.terminate",
                                                "root.terminate"}));
}

} // namespace
