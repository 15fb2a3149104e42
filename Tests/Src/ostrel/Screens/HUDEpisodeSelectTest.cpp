/*
 * Drives the episode selection screen through pointer, update and draw calls and checks the
 * carousel inside it. The sheet, profile and layout are written before Start and the screen is
 * opened after it, so it is built from those files. A drag or an arrow press changes the
 * carousel's index at once and leaves an offset, which later updates run down to zero. Title,
 * arrows, play button and hit tests follow that index and whether the strip is at rest.
 */
#include "Src/ostrel/Screens/HUDEpisodeSelectIOS.h"

#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Screens/EpisodeCarousel.h"
#include "Tests/Src/ostrel/Fakes/LayoutWriter.h"
#include "Tests/Src/ostrel/Screens/ProgressFixture.h"

#include <gtest/gtest.h>

namespace
{

// Episode 0 is open, 1 has levels but needs stars, 2 is missing from the
// sheet (3 has a row, so the sheet counts three episodes).
const char* const kSetup = "0;4;2;0;\n1;4;0;60;\n3;4;0;90;\n";

class HUDEpisodeSelectTest : public test::ProgressScreenTest
{
protected:
    void SetUp() override
    {
        test::ProgressScreenTest::SetUp();
        WriteSetup(kSetup);
        WriteEpisodeSelectLayout(true);
    }

    std::unique_ptr<HUDEpisodeSelectIOS> Open()
    {
        return std::make_unique<HUDEpisodeSelectIOS>(mScreens);
    }

    // A drag with the pointer from x0 to x1 at a free height, released after
    // the time given.
    static void Drag(HUDEpisodeSelectIOS& screen, int x0, int x1, float time)
    {
        screen.onMouseDown(x0, 400);
        screen.onMouseMove(x0, 400);
        // The time passes between press and release, so it decides whether a short drag counts as
        // a flick.
        screen.update(time);
        screen.onMouseMove(x1, 400);
        screen.onMouseUp(x1, 400);
    }
};

TEST_F(HUDEpisodeSelectTest, PlatesShowTheirLockTextAndBadge)
{
    Start();
    const auto screen = Open();
    const std::vector<EpisodePlate>& plates = screen->mCarousel->mPlates;
    ASSERT_EQ(plates.size(), 3u);
    EXPECT_EQ(plates[0].mOverlay, nullptr);
    EXPECT_EQ(plates[0].mText, L"");
    // Nothing in the open episode 0 was visited, so it is badged; the locked episode 1 is just as
    // unvisited but gets no badge.
    EXPECT_EQ(plates[0].mBadge, screen->mNew.get());
    EXPECT_EQ(plates[1].mOverlay, screen->mLock.get());
    EXPECT_EQ(plates[1].mText, L"Needs 60 stars");
    EXPECT_EQ(plates[1].mBadge, nullptr);
    EXPECT_EQ(plates[2].mOverlay, screen->mLock.get());
    EXPECT_EQ(plates[2].mText, L"Soon");
    EXPECT_EQ(screen->findText(L"levelName")->mText, L"Meadow");
    EXPECT_EQ(screen->findText(L"caption")->mText, L"Episodes");
}

TEST_F(HUDEpisodeSelectTest, TheBadgeGoesOnceBothModesWereVisited)
{
    Start();
    Progress().setEpisodeVisited(0, 0, 4);
    Progress().setEpisodeVisited(0, 3, 2);
    const auto screen = Open();
    EXPECT_EQ(screen->mCarousel->mPlates[0].mBadge, nullptr);
}

TEST_F(HUDEpisodeSelectTest, ADragOfMoreThanAQuarterMovesOnePlateAndSlidesHome)
{
    WriteSetup("0;4;0;0;\n1;4;0;0;\n");
    Start();
    const auto screen = Open();
    EpisodeCarousel& carousel = *screen->mCarousel;
    // Plates stand 320 pixels apart, so a quarter is 80 and this drag of 100 passes it. At 0.35 s
    // it is too slow for a flick, so the distance decides.
    Drag(*screen, 600, 500, 0.35f);
    EXPECT_EQ(carousel.mIndex, 1);
    // The drag had brought the offset to 100. Counted from plate 1 that is 100 - 320 = -220, so
    // the strip does not jump on release.
    EXPECT_FLOAT_EQ(carousel.mOffset, -220.0f);
    EXPECT_EQ(carousel.mPhase, EpisodeCarousel::kSlidingUp);
    EXPECT_EQ(screen->findText(L"levelName")->mText, L"Snowfield");
    // 220 pixels at 800 per second.
    screen->update(0.27f);
    EXPECT_EQ(carousel.mPhase, EpisodeCarousel::kSlidingUp);
    // The slide takes 0.275 s, so 0.27 s falls just short and 0.28 s ends it with an offset of
    // exactly zero.
    screen->update(0.01f);
    EXPECT_EQ(carousel.mPhase, EpisodeCarousel::kIdle);
    EXPECT_EQ(carousel.mOffset, 0.0f);
}

TEST_F(HUDEpisodeSelectTest, AShortDragMovesOnlyAsAQuickFlick)
{
    WriteSetup("0;4;0;0;\n1;4;0;0;\n");
    // Both drags cover 50 pixels, less than the 80 of a quarter. In 0.2 s that is a flick and
    // moves on to plate 1; in 0.35 s it is not, and the strip slides back.
    const struct
    {
        float mTime;
        int mIndex;
        int mPhase;
    } cases[] = {{0.2f, 1, EpisodeCarousel::kSlidingUp},
                 {0.35f, 0, EpisodeCarousel::kSlidingDown}};
    Start();
    for (const auto& c : cases)
    {
        const auto screen = Open();
        Drag(*screen, 600, 550, c.mTime);
        EXPECT_EQ(screen->mCarousel->mIndex, c.mIndex) << c.mTime;
        EXPECT_EQ(screen->mCarousel->mPhase, c.mPhase) << c.mTime;
    }
}

TEST_F(HUDEpisodeSelectTest, TheEndsCannotBeDraggedPast)
{
    WriteSetup("0;4;0;0;\n1;4;0;0;\n");
    Start();
    const auto screen = Open();
    EpisodeCarousel& carousel = *screen->mCarousel;
    screen->onMouseDown(500, 400);
    screen->onMouseMove(500, 400);
    screen->onMouseMove(700, 400); // towards a plate before the first
    EXPECT_EQ(carousel.mOffset, 0.0f);
    screen->onMouseMove(100, 400);
    screen->onMouseMove(-900, 400); // far beyond the last plate
    // The pointer is 1400 pixels left of the press, yet the offset stops at 320, where the last
    // plate stands in the middle.
    EXPECT_FLOAT_EQ(carousel.mOffset, 320.0f);
    screen->onMouseUp(-900, 400);
    EXPECT_EQ(carousel.mIndex, 1);
    screen->update(1.0f);
    Drag(*screen, 500, 300, 0.5f);
    EXPECT_EQ(carousel.mIndex, 1);
    EXPECT_EQ(carousel.mOffset, 0.0f);
}

TEST_F(HUDEpisodeSelectTest, APressOnAButtonOrOutsideTheBandNeverDrags)
{
    Start();
    const auto screen = Open();
    screen->onMouseDown(500, 620); // on "play"
    // The pointer is inside the band now, but the press began on the button, and that rules out a
    // drag.
    screen->onMouseMove(500, 400);
    EXPECT_EQ(screen->mCarousel->mPhase, EpisodeCarousel::kIdle);
    screen->onMouseUp(500, 400);
    screen->onMouseDown(500, 100);
    screen->onMouseMove(500, 100); // above the band
    EXPECT_EQ(screen->mCarousel->mPhase, EpisodeCarousel::kIdle);
}

TEST_F(HUDEpisodeSelectTest, TheMiddlePlateAndPlayChooseOnlyAnAvailableEpisode)
{
    WriteProfile("", "lastEpisode=\"1\"");
    Start();
    // Episode 1 needs 60 stars and this profile holds no results, so neither the plate nor the
    // play button answers.
    const auto locked = Open();
    EXPECT_EQ(locked->buttonIndexAt(512, 384), -1);
    EXPECT_EQ(locked->buttonIndexAt(500, 620), -1);
    Stop();

    WriteProfile("", "lastEpisode=\"0\"");
    Start();
    const auto open = Open();
    // x 323 answers and 322 does not, which pins the plate's left border. The last point is the
    // play button, which answers the episode in the middle.
    const struct
    {
        int mX;
        int mY;
        int mAnswer;
    } cases[] = {{512, 384, 0}, {323, 201, 0}, {701, 569, 0}, {322, 384, -1}, {500, 620, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(open->buttonIndexAt(c.mX, c.mY), c.mAnswer) << c.mX << "," << c.mY;
    }
    // Not while the strip moves.
    open->mCarousel->mPhase = EpisodeCarousel::kSlidingUp;
    EXPECT_EQ(open->buttonIndexAt(512, 384), -1);
}

TEST_F(HUDEpisodeSelectTest, ArrowsStepTheStripAndShowOnlyWhereItGoesOn)
{
    Start();
    const auto screen = Open();
    screen->update(0.0f);
    EXPECT_FALSE(screen->findButton(L"arrow_left")->mVisible);
    EXPECT_TRUE(screen->findButton(L"arrow_right")->mVisible);
    // An arrow is handled inside the hit test: the call steps the strip and answers -1, so no
    // episode counts as chosen.
    EXPECT_EQ(screen->buttonIndexAt(900, 380), -1);
    EpisodeCarousel& carousel = *screen->mCarousel;
    EXPECT_EQ(carousel.mIndex, 1);
    EXPECT_EQ(carousel.mOffset, -320.0f);
    EXPECT_EQ(carousel.mPhase, EpisodeCarousel::kSlidingUp);
    EXPECT_EQ(screen->findText(L"levelName")->mText, L"Snowfield");
    // A step of 320 pixels at 800 per second takes 0.4 s, so the strip is at rest again for the
    // second press.
    screen->update(0.5f);
    EXPECT_EQ(screen->buttonIndexAt(900, 380), -1);
    screen->update(0.0f);
    EXPECT_EQ(carousel.mIndex, 2);
    EXPECT_FALSE(screen->findButton(L"arrow_right")->mVisible);
    EXPECT_TRUE(screen->findButton(L"arrow_left")->mVisible);
}

TEST_F(HUDEpisodeSelectTest, PlayFadesOutWhileTheStripMovesAndBackAfter)
{
    Start();
    const auto screen = Open();
    OstrelButtonFrame& play = *screen->findButton(L"play");
    screen->buttonIndexAt(900, 380); // the right arrow
    screen->update(0.125f);
    // The fade runs at 4 per second, so 0.125 s leaves half and the button is gone after 0.25 s.
    EXPECT_FLOAT_EQ(play.mColor.a, 0.5f);
    screen->update(0.2f);
    EXPECT_FALSE(play.mVisible);
    EXPECT_EQ(screen->mPlayFade, HUDEpisodeSelectIOS::kHidden);
    // The strip settles 320 pixels after the step.
    screen->update(0.1f);
    EXPECT_EQ(screen->mCarousel->mPhase, EpisodeCarousel::kIdle);
    EXPECT_TRUE(play.mVisible);
    // The strip settles at 0.4 s, within this update, which ends at 0.425 s. The fade-in takes the
    // whole update, 0.1 x 4 = 0.4, not just the time after settling.
    EXPECT_FLOAT_EQ(play.mColor.a, 0.4f);
    screen->update(0.2f);
    EXPECT_EQ(play.mColor.a, 1.0f);
    EXPECT_EQ(screen->mPlayFade, HUDEpisodeSelectIOS::kShown);
}

TEST_F(HUDEpisodeSelectTest, ALastEpisodeOutsideTheStripIsClamped)
{
    for (const char* last : {"7", "-3"})
    {
        WriteProfile("", std::string("lastEpisode=\"") + last + "\"");
        Start();
        const auto screen = Open();
        // kSetup gives three plates, so 7 becomes the last index, 2, and -3 becomes 0.
        const int expected = last[0] == '7' ? 2 : 0;
        EXPECT_EQ(screen->mCarousel->mIndex, expected) << last;
        Frame([&](render::Graphics& graphics) { screen->draw(&graphics); });
        Stop();
    }
}

TEST_F(HUDEpisodeSelectTest, StripsOfNoneOrOnePlateNeverMove)
{
    // The empty sheet leaves the index at 0 without a plate 0, so the draw below has to cope with
    // an empty strip.
    for (const char* setup : {"", "0;4;0;0;\n"})
    {
        WriteSetup(setup);
        Start();
        const auto screen = Open();
        Drag(*screen, 600, 300, 0.5f);
        EXPECT_EQ(screen->mCarousel->mOffset, 0.0f) << setup;
        EXPECT_EQ(screen->mCarousel->mIndex, 0) << setup;
        Frame([&](render::Graphics& graphics) { screen->draw(&graphics); });
        Stop();
    }
}

TEST_F(HUDEpisodeSelectTest, TheStarsCountAgainstThreePerLevelOfBothModes)
{
    WriteSetup("0;10;4;0;\n1;6;4;0;\n");
    Start();
    LevelResult result;
    result.mStars = 3;
    // Levels 10 to 12 wrap round to levels 0 to 2 of mode 3. That makes 13 x 3 stars, plus 1 in
    // episode 1, so 40. The sheet has 10 + 4 + 6 + 4 = 24 levels, so 72 can be won.
    for (int level = 0; level < 13; ++level)
    {
        Progress().saveLevelResult(0, level % 10, level < 10 ? 0 : 3, result);
    }
    result.mStars = 1;
    Progress().saveLevelResult(1, 0, 0, result);
    const auto screen = Open();
    EXPECT_EQ(screen->findText(L"stars")->mText, L"40/72");
}

TEST_F(HUDEpisodeSelectTest, AMissingChapterPictureIsSkippedWithOneLogLine)
{
    WriteEpisodeSelectLayout(false);
    Start();
    // Cleared after Start, so that only lines from opening the screen are counted.
    mLog.clear();
    const auto screen = Open();
    EXPECT_EQ(screen->mCarousel->mPlates[1].mPicture, nullptr);
    EXPECT_EQ(LogLinesWith(L"chapter_02"), 1);
    Frame([&](render::Graphics& graphics) { screen->draw(&graphics); });
}

} // namespace
