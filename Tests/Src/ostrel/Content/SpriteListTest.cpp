/*
 * Checks the list that updates, draws and deletes sprites. A test sprite appends its letter to a
 * shared string on update, d and the letter on draw, and ~ and the letter when deleted, so one
 * comparison covers both what happened and in which order. The list deletes what it removes, so
 * the tests use no sprite pointer after that.
 */
#include "Src/ostrel/Content/SpriteList.h"

#include "Src/ostrel/Content/OstrelSprite.h"
#include "Tests/Src/ostrel/Fakes/RecordingFollowTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A sprite that lives for a number of updates and records what happens to it.
class CountdownSprite : public OstrelSprite
{
public:
    CountdownSprite(char name, int updates, std::string* log)
        : mName(name), mLeft(updates), mLog(log)
    {
    }
    ~CountdownSprite() override { *mLog += std::string("~") + mName; }
    void update(float) override
    {
        *mLog += mName;
        // With mLeft at 2, the first call leaves 1 and the sprite lives; the second leaves 0 and
        // ends it.
        mAlive = --mLeft > 0;
    }
    void draw(render::Graphics*) override { *mLog += std::string("d") + mName; }

    char mName;
    int mLeft;
    std::string* mLog;
};

TEST(SpriteListTest, UpdateDeletesEveryEndedSpriteInOnePass)
{
    std::string log;
    SpriteList list;
    list.add(new CountdownSprite('a', 1, &log));
    list.add(new CountdownSprite('b', 2, &log));
    list.add(nullptr);
    list.add(new CountdownSprite('c', 1, &log));
    list.add(new CountdownSprite('d', 1, &log));
    list.update(0.1f);
    // An ended sprite is deleted before the next one is updated. b goes from 2 to 1 and stays, the
    // null is skipped, and c and d end side by side, so a deletion must not skip the neighbour.
    EXPECT_EQ(log, "a~abc~cd~d");
    ASSERT_EQ(list.getSprites().size(), 1u);

    log.clear();
    list.draw(nullptr);
    list.update(0.1f);
    EXPECT_EQ(log, "dbb~b");
    EXPECT_TRUE(list.getSprites().empty());
}

TEST(SpriteListTest, RemoveTakesTheFirstOccurrenceAndClearGoesFrontFirst)
{
    std::string log;
    SpriteList list;
    auto* a = new CountdownSprite('a', 9, &log);
    auto* b = new CountdownSprite('b', 9, &log);
    list.add(a);
    list.add(b);
    list.add(new CountdownSprite('c', 9, &log));
    // Lives on the stack, so remove must not delete a sprite that the list does not hold.
    CountdownSprite stranger('x', 9, &log);
    list.remove(&stranger);
    list.remove(b);
    EXPECT_EQ(log, "~b");
    list.clear();
    EXPECT_EQ(log, "~b~a~c");
    EXPECT_TRUE(list.getSprites().empty());
    log.clear();
}

TEST(SpriteListTest, ForgettingATargetLeavesItsFollowersWhereItWas)
{
    std::string log;
    test::RecordingFollowTarget leaving;
    test::RecordingFollowTarget staying;
    leaving.mPosition = {30, 40, 0};
    SpriteList list;
    auto* first = new CountdownSprite('a', 9, &log);
    auto* second = new CountdownSprite('b', 9, &log);
    auto* other = new CountdownSprite('c', 9, &log);
    first->mFollow = &leaving;
    second->mFollow = &leaving;
    other->mFollow = &staying;
    list.add(first);
    list.add(second);
    list.add(other);

    // The followers take over the target's position as their own, so they no longer need the
    // target.
    list.forgetTarget(&leaving);
    for (OstrelSprite* follower :
         {static_cast<OstrelSprite*>(first), static_cast<OstrelSprite*>(second)})
    {
        EXPECT_EQ(follower->mFollow, nullptr);
        EXPECT_EQ(follower->mX, 30.0f);
        EXPECT_EQ(follower->mY, 40.0f);
    }
    EXPECT_EQ(other->mFollow, &staying);
    // Null matches no follower here, so other keeps its target.
    list.forgetTarget(nullptr);
    EXPECT_EQ(other->mFollow, &staying);
}

} // namespace
