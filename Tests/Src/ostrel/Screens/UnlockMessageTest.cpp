/*
 * Shows a list of unlocked items one at a time in a message window laid out from files written by
 * the fixture. The constructor keeps only the ids that have an icon in the layout and shows the
 * first. Each press on the button is made through buttonNameAt(), which itself advances to the
 * next item and answers "ok" only at the last. Icons are switched by their visible flag in
 * mImages, so the tests read the shown item from there and its text from the captions.
 */
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Screens/HUDUnlockMessage.h"
#include "Tests/Src/ostrel/Screens/ScreensFixture.h"

#include <gtest/gtest.h>

namespace
{

using Ids = std::vector<int>;

class UnlockMessageTest : public test::ScreensTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the message's own layout is then added to its data
        // folder.
        test::ScreensTest::SetUp();
        // The last number of a picture is its place in the drawing order. The three icons lie on
        // the same spot, so only one may be visible at a time.
        test::LayoutWriter()
            .AddPicture("back", 200, 100, 624, 560, 2)
            .AddPicture("icons/id7", 462, 200, 100, 100, 5)
            .AddPicture("icons/id9", 462, 200, 101, 100, 3)
            .AddPicture("icons/id12", 462, 200, 102, 100, 6)
            .AddPicture("button/ok", 412, 560, 200, 70, 7)
            .AddMark("text/caption", 312, 110, 400, 60)
            .AddMark("text/message", 312, 320, 400, 120)
            .AddMark("text/button", 412, 560, 200, 70)
            .Write(mData.Dir(), "ostrel/data/message");
    }

    // The names of the shown icons.
    static std::vector<std::wstring> shownIcons(const HUDUnlockMessage& message)
    {
        std::vector<std::wstring> shown;
        for (const auto& entry : message.mImages)
        {
            // Finding the prefix at position 0 means that the name starts with it, which leaves
            // out pictures such as the background.
            if (entry->mVisible && entry->mName.rfind(L"icons/", 0) == 0)
            {
                shown.push_back(entry->mName);
            }
        }
        return shown;
    }
};

TEST_F(UnlockMessageTest, EachOkShowsTheNextItemAndTheLastOneEndsTheMessage)
{
    HUDUnlockMessage message(&mContext, {7, 9, 12});
    EXPECT_EQ(message.getItems(), (Ids{7, 9, 12}));
    EXPECT_EQ(TextOf(message, L"caption"), L"New");
    EXPECT_EQ(TextOf(message, L"button"), L"Next");
    const struct
    {
        const wchar_t* mIcon;
        const wchar_t* mText;
        const wchar_t* mAnswer;
    } steps[] = {{L"icons/id7", L"Seven", L""},
                 {L"icons/id9", L"Nine", L""},
                 {L"icons/id12", L"Twelve", L"ok"}};
    // A step checks the item on show before pressing, since the press already brings up the next
    // one. The point (500, 600) lies inside the button, which spans 412 to 612 across and 560 to
    // 630 down.
    for (const auto& step : steps)
    {
        EXPECT_EQ(shownIcons(message), std::vector<std::wstring>{step.mIcon});
        EXPECT_EQ(TextOf(message, L"message"), step.mText);
        // Beside the button nothing answers and nothing changes.
        EXPECT_EQ(message.buttonNameAt(300, 300), L"");
        // This query hits the button too but must not advance: otherwise the next step would find
        // an icon skipped.
        EXPECT_EQ(message.buttonIndexAt(500, 600), -1);
        EXPECT_EQ(message.buttonNameAt(500, 600), step.mAnswer);
    }
    // One sound for each of the three presses on the button, none for the misses or the index
    // queries.
    EXPECT_EQ(ClickSounds(), 3);
}

TEST_F(UnlockMessageTest, IdsWithoutAnIconAreSkippedAndWithNoneTheFirstOkEnds)
{
    // Of these ids only 9 has an icon in the layout, so it is both the first and the last item.
    HUDUnlockMessage some(&mContext, {5, 9, 6});
    EXPECT_EQ(some.getItems(), Ids{9});
    // The answer depends on the layout alone: 12 has an icon although it is not among this
    // message's items.
    EXPECT_TRUE(some.hasIcon(12));
    EXPECT_FALSE(some.hasIcon(1));
    EXPECT_EQ(shownIcons(some), std::vector<std::wstring>{L"icons/id9"});
    EXPECT_EQ(some.buttonNameAt(500, 600), L"ok");

    HUDUnlockMessage none(&mContext, {5, 6});
    EXPECT_TRUE(none.getItems().empty());
    EXPECT_TRUE(shownIcons(none).empty());
    EXPECT_EQ(TextOf(none, L"message"), L"<none>");
    // Drawing must also work with no item to show.
    Frame([&](render::Graphics& graphics) { none.draw(&graphics); });
    EXPECT_EQ(none.buttonNameAt(500, 600), L"ok");
}

TEST_F(UnlockMessageTest, IconsSortWithThePicturesAndTheTextsTakeTheirFonts)
{
    HUDUnlockMessage message(&mContext, {9});
    std::vector<std::wstring> order;
    for (const auto& entry : message.mImages)
    {
        order.push_back(entry->mName);
    }
    // The order follows the layout's numbers 2, 3, 5 and 6, not the order in which the pictures
    // were added. The button's picture is not kept in this list.
    EXPECT_EQ(order,
              (std::vector<std::wstring>{L"back", L"icons/id9", L"icons/id7", L"icons/id12"}));
    // An item can be shown directly by id, even one that was not in the constructor's list.
    message.showItem(12);
    EXPECT_EQ(shownIcons(message), std::vector<std::wstring>{L"icons/id12"});
    EXPECT_EQ(TextOf(message, L"message"), L"Twelve");

    Frame([&](render::Graphics& graphics) { message.draw(&graphics); });
    auto drawn = [](const test::RecordingFont& font)
    {
        std::vector<std::wstring> texts;
        for (const auto& draw : font.mDraws)
        {
            texts.push_back(draw.mText);
        }
        return texts;
    };
    // Caption and button label share the title font, while the message is drawn in the typing font
    // alone.
    EXPECT_EQ(drawn(Font(kFontTitle)), (std::vector<std::wstring>{L"New", L"Next"}));
    EXPECT_EQ(drawn(mTypingFont), std::vector<std::wstring>{L"Twelve"});
}

} // namespace
