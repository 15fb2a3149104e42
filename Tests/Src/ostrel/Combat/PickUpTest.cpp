/*
 * Follows a dropped gem from its flight in, through lying on the ground, to its flight to the
 * counter, and checks when a click finds it. The tests drop gems into a SpecialList and move them
 * with update(). Picking goes by the position set at the last draw, so a test has to call draw()
 * after a gem has moved and before it looks for it there.
 */
#include "Src/ostrel/Combat/OstrelTowerSpecial.h"
#include "Src/ostrel/Combat/SpecialList.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/RecordingTutorialSink.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Gems over an empty data root: their pictures are missing, so drawing
// only places them (which is what picking reads).
class PickUpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::LogText::Capture(&mLog);
        math::Random(77);
    }
    void TearDown() override
    {
        // Gems go before the singletons do; left to the member's own destructor they would outlive
        // them.
        mList.clear();
        base::SingletoneBase::DestroyAll();
    }

    // The list owns the gem. The returned pointer is only for looking at it, and is dead once the
    // list has removed a collected gem.
    OstrelCrystallSpecial* drop(math::Point3 start, math::Point3 landing, bool tutorial = false)
    {
        auto gem = std::make_unique<OstrelCrystallSpecial>(start, landing, tutorial, &mTutorial);
        OstrelCrystallSpecial* raw = gem.get();
        mList.add(std::move(gem));
        return raw;
    }

    std::wstring mLog;
    test::DataRoot mData;
    test::RecordingTutorialSink mTutorial;
    SpecialList mList;
};

TEST_F(PickUpTest, OnlyALyingGemCloserThanAbout35PixelsIsPicked)
{
    OstrelCrystallSpecial* gem = drop({0, 0, 0}, {100, 100, 0});
    EXPECT_EQ(mList.findSpecialAt(0, 0), nullptr); // flying in
    // The age has to rise above 1 for the gem to land, so a step of exactly 1.0 would leave it
    // flying.
    mList.update(1.01f);
    ASSERT_EQ(gem->mState, OstrelTowerSpecial::kLying);
    EXPECT_FALSE(mList.hasSpecialAt(100, 100)); // never drawn: it is still at (0, 0)
    EXPECT_TRUE(mList.hasSpecialAt(0, 0));
    mList.draw(nullptr);
    struct Case
    {
        int x, y;
        bool picked;
    };
    // The distances from (100, 100) are 34, 35, 34, 33.9 and 35.4. The limit of 35 is itself
    // excluded, and the reach is a circle, not a box.
    for (const Case& c : std::vector<Case>{{134, 100, true},
                                           {135, 100, false},
                                           {100, 66, true},
                                           {124, 124, true},
                                           {125, 125, false}})
        EXPECT_EQ(mList.findSpecialAt(c.x, c.y) == gem, c.picked) << c.x << "," << c.y;
}

TEST_F(PickUpTest, TheGemFliesAnArcAndLies)
{
    OstrelCrystallSpecial* gem = drop({0, 100, 0}, {80, 140, 0});
    // The control point sits midway in x, (0 + 80) / 2 = 40. In y the higher end is the smaller
    // value, so it is min(100, 140) - 25 = 75.
    EXPECT_FLOAT_EQ(gem->mControl.x, 40.0f);
    EXPECT_FLOAT_EQ(gem->mControl.y, 75.0f); // the higher end, 25 above
    const math::Point3 mid = gem->positionAt(0.5f);
    EXPECT_FLOAT_EQ(mid.x, 40.0f);
    EXPECT_FLOAT_EQ(mid.y, 0.25f * 100.0f + 0.5f * 75.0f + 0.25f * 140.0f);
    // Times outside 0 to 1 are held to the ends: -0.3 gives the start and 1.2 the landing point.
    EXPECT_FLOAT_EQ(gem->positionAt(-0.3f).x, 0.0f);
    EXPECT_FLOAT_EQ(gem->positionAt(1.2f).y, 140.0f);
    mList.update(0.5f);
    mList.update(0.5f);
    EXPECT_EQ(gem->mState, OstrelTowerSpecial::kFlyingIn); // 1.0 is not above 1
    mList.update(0.25f);
    EXPECT_EQ(gem->mState, OstrelTowerSpecial::kLying);
    // The steps add up to 1.25, and landing sets the age back to 1.
    EXPECT_FLOAT_EQ(gem->mAge, 1.0f);
}

TEST_F(PickUpTest, InTheTutorialTheGemLiesAt200200AtOnce)
{
    OstrelCrystallSpecial* gem = drop({500, 500, 0}, {530, 560, 0}, true);
    // No update is needed, and the start and landing passed in are not used.
    EXPECT_EQ(gem->mState, OstrelTowerSpecial::kLying);
    EXPECT_FLOAT_EQ(gem->mAge, 1.0f);
    mList.draw(nullptr);
    EXPECT_EQ(mList.findSpecialAt(200, 200), gem);
}

TEST_F(PickUpTest, ACollectedGemWaitsUpToASecondThenFliesToTheCounter)
{
    OstrelCrystallSpecial* gem = drop({0, 0, 0}, {60, 70, 0}, true);
    mList.setStateAll(OstrelTowerSpecial::kCollected);
    EXPECT_EQ(mTutorial.mCalls, std::vector<std::wstring>{L"gem_collected"});
    // The wait is kept as a negative age, so the flight proper begins when the age reaches 0.
    EXPECT_LE(gem->mAge, 0.0f);
    EXPECT_GE(gem->mAge, -1.0f);
    EXPECT_FLOAT_EQ(gem->mStart.x, 200.0f);
    EXPECT_FLOAT_EQ(gem->mEnd.x, 150.0f);
    EXPECT_FLOAT_EQ(gem->mEnd.y, 50.0f);
    mList.draw(nullptr);
    EXPECT_EQ(mList.findSpecialAt(200, 200), nullptr); // no longer lying
    // The flight takes a fifth of a second after the delay.
    const float delay = -gem->mAge;
    // The age gains 5 per second, the wait included. This step takes it from -delay to 0.95; the
    // next adds 0.1 and passes 1, where the list drops the gem.
    mList.update((delay + 0.95f) / 5.0f);
    ASSERT_EQ(mList.getSpecials().size(), 1u);
    mList.update(0.02f);
    EXPECT_TRUE(mList.getSpecials().empty());
}

TEST_F(PickUpTest, MissingPicturesAreLoggedAndSkipped)
{
    drop({0, 0, 0}, {10, 10, 0});
    EXPECT_NE(mLog.find(L"shadows/money_shadow"), std::wstring::npos) << mLog;
    mList.update(1.5f);
    mList.draw(nullptr); // nothing to draw through
    EXPECT_TRUE(mList.hasSpecialAt(10, 10));
}

} // namespace
