/*
 * Draws single units over a fake graphics device and checks where, in which list and in which
 * colours they appear. A unit from unitAt is put into the state under test by hand; queueSprite
 * then hands its animation frame to a ground or an upper queue, whose entries the tests read. The
 * static image and the health bar bypass the queues and are found in the device's draw calls and
 * vertices. The picture is shared by the units of a test through their prototype, so a change to
 * it shows in the next draw.
 */
#include "Src/ostrel/Combat/OstrelUnit.h"

#include "Core/Base/Random.h"
#include "Core/Base/Singletone.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/SpriteDescription.h"
#include "Tests/Core/Render/GraphicsFixture.h"
#include "Tests/Helpers/LogText.h"
#include "Tests/Src/ostrel/Fakes/DataRoot.h"
#include "Tests/Src/ostrel/Fakes/RecordingFrameQueue.h"
#include "Tests/Src/ostrel/Fakes/RecordingUnitWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace
{

// Units with a picture whose root frame is 40 x 60 and whose frames are
// 20 x 50, drawn over the fake device with a 64 x 32 image at hand.
class UnitDrawTest : public test::GraphicsTest
{
protected:
    void SetUp() override
    {
        test::GraphicsTest::SetUp();
        // Capturing starts before anything else is set up, so messages from the steps below are
        // kept too.
        test::LogText::Capture(&mLog);
        math::Random(7);
        // The frame under the empty name is the root: it gives the unit its size and the box the
        // other frames are placed in.
        auto root = std::make_unique<OstrelFrameEntry>();
        root->mRect = {0.0f, 0.0f, 40.0f, 60.0f};
        mPicture.mAnimations[""].push_back(std::move(root));
        for (const char* name : {"walk", "death", "special"})
        {
            for (int i = 0; i < 3; ++i)
            {
                auto frame = std::make_unique<OstrelFrameEntry>();
                // Each frame is shifted and stretched by its index, so a wrong frame shows in the
                // numbers: frame 1 starts at 11 and is 51 high.
                frame->mRect = {10.0f + float(i), 5.0f, 20.0f, 50.0f + float(i)};
                // Widens the plain ASCII name and adds the index, giving names such as walk1 for
                // the tests to compare.
                frame->mName = std::wstring(name, name + std::strlen(name)) + std::to_wstring(i);
                mPicture.mAnimations[name].push_back(std::move(frame));
            }
        }
        ObjectProto& proto = mWorld.addProto(1, 100.0f);
        // The prototype borrows the picture; the fixture keeps it.
        proto.mDescription = &mPicture;
        proto.mFillColor = 0x80FF0000u;
    }
    void TearDown() override
    {
        // Units go first, while the singletons still exist.
        mWorld.mUnits.clear();
        base::SingletoneBase::DestroyAll();
    }

    // Sets the logical and the drawn position alike, and a full fade, so that the alpha seen in a
    // queue is the unit's own mAlpha.
    OstrelUnit& unitAt(float x, float y)
    {
        OstrelUnit& unit = mWorld.makeUnit(1);
        unit.mDrawPosition = unit.mPosition = {x, y, 0.0f};
        unit.mFade = 1.0f;
        return unit;
    }
    // What the unit queues in one draw, the ground list first.
    std::vector<std::wstring> queued(OstrelUnit& unit)
    {
        // New queues for each call, so the result holds one draw and nothing from earlier ones.
        test::RecordingFrameQueue ground;
        test::RecordingFrameQueue upper;
        Frame([&](render::Graphics& graphics) { unit.queueSprite(graphics, ground, upper); });
        std::vector<std::wstring> names;
        for (const auto& entry : ground.mQueued)
            names.push_back(L"ground " + entry->mName);
        for (const auto& entry : upper.mQueued)
            names.push_back(L"upper " + entry->mName);
        return names;
    }

    std::wstring mLog;
    test::DataRoot mData;
    // Declared before mWorld and therefore destroyed after it: the prototypes in there point to
    // this picture.
    SpriteDescription mPicture{L"none"};
    test::RecordingUnitWorld mWorld;
};

TEST_F(UnitDrawTest, TheFrameStandsOnItsFeetAtTheDrawPosition)
{
    OstrelUnit& unit = unitAt(100.0f, 200.0f);
    // The other frames reach at most 12 + 20 = 32 to the right and 5 + 52 = 57 down, so the root
    // decides both sizes.
    EXPECT_FLOAT_EQ(unit.mSizeX, 40.0f); // the widest right edge: the root's
    EXPECT_FLOAT_EQ(unit.mSizeY, 60.0f);
    // 0.15 s x 10 fps = 1.5, rounded down to frame 1.
    unit.mAnimationTime = 0.15f; // frame 1 at 10 fps
    unit.mAlpha = 0.5f;
    for (bool left : {false, true})
    {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        unit.mFacingLeft = left;
        test::RecordingFrameQueue ground;
        test::RecordingFrameQueue upper;
        Frame([&](render::Graphics& graphics) { unit.queueSprite(graphics, ground, upper); });
        ASSERT_EQ(ground.mQueued.size(), 1u);
        EXPECT_TRUE(upper.mQueued.empty());
        const OstrelFrameEntry& entry = *ground.mQueued[0];
        EXPECT_EQ(entry.mName, L"walk1");
        // The unit remembers the picture's own frame, not the queued entry, which is gone after
        // the draw.
        EXPECT_EQ(unit.mCurrentFrame, mPicture.mAnimations["walk"][1].get());
        // The frame's centre: 11 + 10 - 20 = 1 right of the root's centre
        // (mirrored: left), 5 + 25.5 - 60 above its bottom.
        const float* at = entry.mTransform.GetTranslation();
        EXPECT_FLOAT_EQ(at[0], left ? 99.0f : 101.0f);
        // 200 + 5 + 25.5 - 60 = 170.5; mirroring changes x alone.
        EXPECT_FLOAT_EQ(at[1], 170.5f);
        const math::Rect<float> box = unit.getHitRect();
        EXPECT_FLOAT_EQ(box.x + box.width / 2.0f, at[0]); // hit where it is drawn
        EXPECT_FLOAT_EQ(box.y + box.height / 2.0f, at[1]);
        EXPECT_EQ(entry.mMirror, left);
        // The image still belongs to the picture; an entry that owned it would free it along with
        // the queue.
        EXPECT_FALSE(entry.mOwnsImage);
        EXPECT_FLOAT_EQ(entry.mColor.a, 0.5f);
        EXPECT_EQ(entry.mTint.ToARGB(), 0x80FF0000u);
        // Equal to the y of the draw position.
        EXPECT_FLOAT_EQ(entry.mDepth, 200.0f);
    }
}

TEST_F(UnitDrawTest, EachStateShowsItsAnimationInItsList)
{
    struct Case
    {
        const char* name;
        int state;
        bool air;
        float upper;
        bool ice;
        std::vector<std::wstring> queued;
    };
    // The upper list takes units that fly or have mUpper set; the state picks the animation. Dying
    // and dead share one, and a beamed ice unit keeps its walk instead of flickering.
    const std::vector<Case> cases = {
        {"walking", UnitView::kWalking, false, 0.0f, false, {L"ground walk0"}},
        {"on a bridge", UnitView::kWalking, false, 1.0f, false, {L"upper walk0"}},
        {"flying", UnitView::kWalking, true, 0.0f, false, {L"upper walk0"}},
        {"dying", UnitView::kDying, false, 0.0f, false, {L"ground death0"}},
        {"dead", UnitView::kDead, false, 0.0f, false, {L"ground death0"}},
        {"special", OstrelUnit::kSpecial, false, 0.0f, false, {L"ground special0"}},
        {"beamed ice", OstrelUnit::kBeamed, false, 0.0f, true, {L"ground walk0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The prototype is edited in place, so both flags are written for each case and none is
        // left over from the one before.
        mWorld.mProtos[1]->mAir = c.air;
        mWorld.mProtos[1]->mIce = c.ice;
        OstrelUnit& unit = unitAt(50.0f, 50.0f);
        unit.mAnimationTime = 0.0f;
        unit.mState = c.state;
        unit.mUpper = c.upper;
        EXPECT_EQ(queued(unit), c.queued);
    }
}

TEST_F(UnitDrawTest, AFlyersShadowGoesUnderItIntoTheUpperList)
{
    mWorld.mProtos[1]->mAir = true;
    OstrelUnit& unit = unitAt(100.0f, 200.0f);
    // The unit takes over the fixture's image, and the queued shadow just refers to it.
    unit.mShadow = std::move(mImage);
    unit.mAlpha = 0.4f;
    unit.mAnimationTime = 0.0f;
    for (bool left : {false, true})
    {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        unit.mFacingLeft = left;
        test::RecordingFrameQueue ground;
        test::RecordingFrameQueue upper;
        Frame([&](render::Graphics& graphics) { unit.queueSprite(graphics, ground, upper); });
        EXPECT_TRUE(ground.mQueued.empty());
        ASSERT_EQ(upper.mQueued.size(), 2u);
        // The shadow must be queued before the flyer, or it would be painted over it.
        const OstrelFrameEntry& shadow = *upper.mQueued[0];
        EXPECT_EQ(shadow.mImage, unit.mShadow.get());
        EXPECT_FALSE(shadow.mOwnsImage);
        // The shadow is 5 to the side the unit faces and 15 below: 100 + 5 and 200 + 15.
        EXPECT_FLOAT_EQ(shadow.mTransform.GetTranslation()[0], left ? 95.0f : 105.0f);
        EXPECT_FLOAT_EQ(shadow.mTransform.GetTranslation()[1], 215.0f);
        EXPECT_EQ(shadow.mMirror, left);
        EXPECT_FLOAT_EQ(shadow.mColor.a, 0.4f);
        EXPECT_EQ(upper.mQueued[1]->mName, L"walk0");
    }
}

TEST_F(UnitDrawTest, ABeamedUnitFlickersWithoutTouchingTheFightsRandomNumbers)
{
    OstrelUnit& unit = unitAt(50.0f, 50.0f);
    unit.mState = OstrelUnit::kBeamed;
    // A known seed right before the draws gives the sequence that is compared after them.
    math::Random(11);
    std::set<std::wstring> shown;
    // Forty draws make it as good as certain that both flicker frames turn up.
    for (int i = 0; i < 40; ++i)
    {
        const std::vector<std::wstring> names = queued(unit);
        ASSERT_EQ(names.size(), 1u);
        shown.insert(names[0]);
    }
    EXPECT_EQ(shown, (std::set<std::wstring>{L"ground death1", L"ground death2"}));
    const float afterDrawing = math::Random(0);
    // With the same seed the first number must match the one taken after the forty draws. Had
    // drawing used this generator, the sequence would have moved on and fights would depend on how
    // often the screen is painted.
    math::Random(11);
    EXPECT_EQ(math::Random(0), afterDrawing);

    // A time other than 0, so that the reset can be seen.
    unit.mAnimationTime = 0.3f;
    unit.update(1.0f / 60.0f); // the walk starts over once it is let go
    EXPECT_FLOAT_EQ(unit.mAnimationTime, 0.0f);
}

TEST_F(UnitDrawTest, WithoutFramesTheStaticImageIsDrawnAtHalfSize)
{
    mPicture.mAnimations.erase("special");
    OstrelUnit& unit = unitAt(100.0f, 80.0f);
    unit.mState = OstrelUnit::kSpecial;
    EXPECT_TRUE(queued(unit).empty()); // no static image either: logged, skipped
    EXPECT_NE(mLog.find(L"Unit 1 has no frames and no static image"), std::wstring::npos);

    mPicture.mImage = std::move(mImage);
    // The queues stay empty because the static image is painted at once; the draw call below is
    // the proof.
    EXPECT_TRUE(queued(unit).empty());
    ASSERT_EQ(DrawCalls().size(), 1u);
    const auto quad = Vertices2D(4);
    // 64 x 32 at half size, centred; quads sit half a pixel up and left, on
    // the pixel centres.
    EXPECT_FLOAT_EQ(quad[0].x, 100.0f - 16.0f - 0.5f);
    EXPECT_FLOAT_EQ(quad[0].y, 80.0f - 8.0f - 0.5f);
    EXPECT_FLOAT_EQ(quad[2].x - quad[0].x, 32.0f);
}

TEST_F(UnitDrawTest, MissingPicturesAreSkippedWithOneLogLineEach)
{
    OstrelUnit& unit = unitAt(100.0f, 80.0f);
    mPicture.mAnimations.erase("");
    // Drawn twice, since a message per draw would flood the log; the loop below expects one line.
    EXPECT_TRUE(queued(unit).empty());
    EXPECT_TRUE(queued(unit).empty());
    EXPECT_EQ(unit.mCurrentFrame, nullptr); // never hit either
    mWorld.mProtos[1]->mDescription = nullptr;
    EXPECT_TRUE(queued(unit).empty());
    for (const wchar_t* line : {L"Unit 1 has no root frame", L"Unit 1 has no picture"})
    {
        const size_t first = mLog.find(line);
        ASSERT_NE(first, std::wstring::npos) << line;
        // Searching again from just behind the first match finds a repeated line.
        EXPECT_EQ(mLog.find(line, first + 1), std::wstring::npos) << line;
    }
}

TEST_F(UnitDrawTest, TheHealthBarShowsWhatIsLeftAndFadesOut)
{
    OstrelUnit& unit = unitAt(100.0f, 200.0f);
    HealthBarLook look;
    look.mBar = mImage.get();
    look.mMapScale = 2.0f;
    look.mMapOffset = {10.0f, 20.0f, 0.0f};
    // Leaves 75 of 100 and starts the timer without which no bar is drawn.
    unit.damage(25.0f);
    Frame([&](render::Graphics& graphics) { unit.drawHealthBar(graphics, look); });
    ASSERT_EQ(DrawCalls().size(), 1u); // both quads in one batch
    // The first four vertices are the full red bar, the next four the green part on top.
    const auto quads = Vertices2D(8);
    // x = int(2 x 100 + 10 - 32); y = 2 x 200 + 20 - 2 x 0.75 x 60; quads
    // sit on the pixel centres, half a pixel up and left.
    EXPECT_FLOAT_EQ(quads[0].x, 178.0f - 0.5f);
    EXPECT_FLOAT_EQ(quads[0].y, 330.0f - 0.5f);
    EXPECT_FLOAT_EQ(quads[2].x - quads[0].x, 64.0f);
    EXPECT_EQ(quads[0].diffuse, 0xFFFF0000u);
    // 64 x 0.75 = 48, measured from the same left edge.
    EXPECT_FLOAT_EQ(quads[6].x - quads[4].x, 48.0f); // three quarters left
    EXPECT_EQ(quads[4].diffuse, 0xFF00FF00u);

    unit.mHealthBarTimer = 0.25f; // the last half second fades
    Frame([&](render::Graphics& graphics) { unit.drawHealthBar(graphics, look); });
    // 0.25 of 0.5 s is half: 127.5 cut down to 0x7F.
    EXPECT_EQ(Vertices2D(1)[0].diffuse >> 24, 0x7Fu);

    struct Case
    {
        const char* name;
        float timer, health;
        int state;
    };
    // Each case breaks one of the conditions for a bar and meets the others. Values at or below 0
    // health must not give a quad of negative width.
    for (const Case& c : std::vector<Case>{{"timer out", 0.0f, 50.0f, UnitView::kWalking},
                                           {"unhurt", 1.0f, 100.0f, UnitView::kWalking},
                                           {"no health", 1.0f, 0.0f, UnitView::kWalking},
                                           {"below none", 1.0f, -5.0f, UnitView::kWalking},
                                           {"dying", 1.0f, 50.0f, UnitView::kDying}})
    {
        SCOPED_TRACE(c.name);
        unit.mHealthBarTimer = c.timer;
        unit.mHealth = c.health;
        unit.mState = c.state;
        Frame([&](render::Graphics& graphics) { unit.drawHealthBar(graphics, look); });
        EXPECT_TRUE(DrawCalls().empty());
        EXPECT_FLOAT_EQ(unit.mHealth, c.health); // drawing changes nothing
    }
}

} // namespace
