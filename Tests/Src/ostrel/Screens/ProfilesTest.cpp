/*
 * Tests the profiles screen by itself, by calling its press and button-name methods directly. Each
 * screen test starts the progress store with chosen profiles or a raw file, builds the screen over
 * the shared context, and compares its texts and shown buttons with the store and the saved file.
 * One test checks without a screen how slot keys turn into indices.
 */
#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Screens/ConfirmDialogs.h"
#include "Src/ostrel/Screens/HUDProfiles.h"
#include "Tests/Src/ostrel/Screens/ScreensFixture.h"

#include <gtest/gtest.h>

namespace
{

using Names = std::vector<std::wstring>;

class ProfilesTest : public test::ScreensTest
{
protected:
    void SetUp() override
    {
        // The dialog and profile layouts must be on disk before a test builds its screen, since
        // the screen takes its texts and buttons from them.
        test::ScreensTest::SetUp();
        WriteDialogLayout();
        WriteProfilesLayout();
    }

    // Which slot buttons are shown, "1" for p1 ...
    static std::wstring shownSlots(const HUDProfiles& screen)
    {
        std::wstring shown;
        for (int i = 1; i <= 5; ++i)
        {
            // The button is used without a null check, so the layout must hold p1 to p5. With Bob
            // second and current the result is "2"; with nobody current it is empty.
            if (screen.findOwnButton(L"p" + std::to_wstring(i))->mShown)
            {
                shown += std::to_wstring(i);
            }
        }
        return shown;
    }
};

TEST_F(ProfilesTest, SlotsShowTheNamesAndOnlyTheCurrentSlotButton)
{
    StartProgress("Bob", {"Alice", "Bob"});
    HUDProfiles screen(&mContext);
    EXPECT_EQ(TextOf(screen, L"caption"), L"Players");
    EXPECT_EQ(TextOf(screen, L"select"), L"Pick one");
    // Names fill the slots in stored order and the rest read as free.
    const wchar_t* const slots[] = {L"Alice", L"Bob", L"(free)", L"(free)", L"(free)"};
    for (int i = 1; i <= 5; ++i)
    {
        EXPECT_EQ(TextOf(screen, L"profile" + std::to_wstring(i)), slots[i - 1]) << i;
        const HUDButtonOver* button = screen.findOwnButton(L"p" + std::to_wstring(i));
        EXPECT_EQ(button->mLabel, slots[i - 1]);
        // Compares addresses: the button must use this very font object, not one like it.
        EXPECT_EQ(button->mFont, &Font(kFontMain42Condensed));
    }
    EXPECT_EQ(shownSlots(screen), L"2");
    EXPECT_TRUE(screen.findOwnButton(L"confirm")->mShown);
    EXPECT_EQ(screen.mFont, &mTypingFont); // the board's main_32_2
    EXPECT_EQ(screen.findOwnButton(L"nothing"), nullptr);
}

TEST_F(ProfilesTest, APressOnASlotsTextSelectsThatProfileWhateverTheOtherAnchors)
{
    // The rows run in order on one screen and each starts from the state the last one left. Bob is
    // current at first, so the first row is a real change; the last one shows that the presses in
    // between, which select nothing, have not stopped the screen from answering.
    const struct
    {
        int mX;
        int mY;
        const wchar_t* mCurrent;
        const wchar_t* mShown;
    } presses[] = {
        {500, SlotY(1), L"Alice", L"1"}, {500, SlotY(2), L"Bob", L"2"},
        {500, SlotY(3), L"Bob", L"2"}, // an empty slot
        {500, 35, L"Bob", L"2"},       // the caption
        {500, 80, L"Bob", L"2"},       // the other text
        {300, SlotY(1), L"Bob", L"2"}, // on the edge: not inside
        {500, SlotY(1), L"Alice", L"1"},
    };
    StartProgress("Bob", {"Alice", "Bob"});
    HUDProfiles screen(&mContext);
    for (const auto& press : presses)
    {
        screen.onMouseDown(press.mX, press.mY);
        EXPECT_EQ(mProgress->getCurrentProfileName(), press.mCurrent) << press.mY;
        EXPECT_EQ(shownSlots(screen), press.mShown) << press.mY;
        // Copies the name one character at a time into a narrow string, which is right for plain
        // ASCII names like these.
        EXPECT_TRUE(
            SavedCurrentIs(std::string(press.mCurrent, press.mCurrent + wcslen(press.mCurrent))));
    }
}

TEST_F(ProfilesTest, SlotAnchorsAreKnownByTheirKeys)
{
    // Slot numbers count from 1 and indices from 0, so "profile5" gives 4. Number 12 gives 11
    // although the screen shows five slots: the function does not check the upper bound. Zero, a
    // missing number, trailing letters or another prefix give -1.
    const std::pair<const wchar_t*, int> keys[] = {
        {L"profile1", 0},   {L"profile5", 4},  {L"profile12", 11},
        {L"profile", -1},   {L"profile0", -1}, {L"profilex", -1},
        {L"profile1x", -1}, {L"caption", -1},  {L"aprofile1", -1},
    };
    for (const auto& [key, index] : keys)
    {
        EXPECT_EQ(profileSlotOfAnchor(key), index) << key;
    }
}

TEST_F(ProfilesTest, WithoutProfilesConfirmIsHiddenAndDeleteAsksNothing)
{
    StartProgress(kDefaultProfile, {});
    HUDProfiles screen(&mContext);
    EXPECT_FALSE(screen.findOwnButton(L"confirm")->mShown);
    EXPECT_EQ(shownSlots(screen), L"");
    for (int i = 1; i <= 5; ++i)
    {
        EXPECT_EQ(TextOf(screen, L"profile" + std::to_wstring(i)), L"(free)");
    }
    // Pressing a free slot selects nobody, so the delete below still has no profile to ask about.
    screen.onMouseDown(500, SlotY(1));
    // Asking for the button name also carries out the button's action on this screen, so the count
    // of placed windows is checked after it.
    EXPECT_EQ(screen.buttonNameAt(650, 620), L"delete");
    EXPECT_EQ(mModal.mPlaced, 0);
    EXPECT_EQ(screen.buttonNameAt(800, 620), L"back");
    EXPECT_EQ(screen.buttonNameAt(150, 620), L""); // confirm is hidden
}

TEST_F(ProfilesTest, DeleteAsksInTheBoardsModalSlot)
{
    StartProgress("Alice", {"Alice", "Bob"});
    HUDProfiles screen(&mContext);
    EXPECT_EQ(screen.buttonNameAt(650, 620), L"delete");
    EXPECT_EQ(mModal.mPlaced, 1);
    // The cast gives null for any other kind of window, so this checks which dialog was placed.
    EXPECT_NE(dynamic_cast<HUDConfirmProfileDeletionDialog*>(mModal.mWindow.get()), nullptr);
    EXPECT_TRUE(SavedHasProfile("Alice")); // asked, not done
}

TEST_F(ProfilesTest, AProfilesFileThatDoesNotParseLeavesAScreenWithNobody)
{
    // The text breaks off inside a tag. Alice is named as current before the break, yet she must
    // not be taken over.
    StartProgressOn("<Profiles currentProfile=\"Alice\"><Profile name=");
    HUDProfiles screen(&mContext);
    EXPECT_FALSE(screen.findOwnButton(L"confirm")->mShown);
    EXPECT_EQ(TextOf(screen, L"profile1"), L"(free)");
    screen.onMouseDown(500, SlotY(1));
    EXPECT_EQ(screen.buttonNameAt(650, 620), L"delete");
    EXPECT_EQ(mModal.mPlaced, 0);
    EXPECT_EQ(mProgress->getCurrentProfileName(), L"");
}

} // namespace
