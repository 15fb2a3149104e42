/*
 * Types into the name entry window and follows what its ok and cancel do to the profiles, the
 * window stack and the controller. The controller's state picks the mode before the window is
 * built: 14 makes a new profile and 15 renames the current one. Typing changes the name, the copy
 * held in mFlow and whether ok is shown, so a click on ok counts when the name is free and not
 * empty. The tests therefore set the progress and state first, then build, type and click, and
 * clear the stack between cases.
 */
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Screens/HUDModalInput.h"
#include "Tests/Src/ostrel/Screens/ScreensFixture.h"

#include <gtest/gtest.h>

namespace
{

using Labels = std::vector<std::string>;

class NameEntryTest : public test::ScreensTest
{
protected:
    void SetUp() override
    {
        test::ScreensTest::SetUp();
        WriteDialogLayout();
    }

    // Feeds the keys: '\b' is a backspace (key code 8), any other character
    // is typed.
    static void type(HUDModalInput& input, const std::wstring& keys)
    {
        for (const wchar_t key : keys)
        {
            if (key == L'\b')
            {
                input.onKeyDown(8);
            }
            else
            {
                input.onChar(int(key));
            }
        }
    }
    // Index 1 is ok and index 0 is cancel.
    static bool okShown(const HUDModalInput& input) { return input.ownButton(1)->mShown; }
};

TEST_F(NameEntryTest, TypingKeepsToTheFontToSixteenCharactersAndToFreeNames)
{
    // Player0 has seven characters, so nine of the thirteen typed ones fit and the name ends in i.
    // After a backspace removes the i, Q takes its place and R meets the limit again. Seven
    // backspaces empty Player1 before a name is retyped, and nine on Player0 show that extra ones
    // on an empty name do nothing.
    const struct
    {
        int mState;
        std::vector<std::string> mPlayers;
        std::string mCurrent;
        const wchar_t* mStart;
        const wchar_t* mKeys;
        const wchar_t* mName;
        // Bobby passes through the taken name Bob while it is typed, so ok has to come back once
        // the name is free again.
        bool mOk;
    } cases[] = {
        // A new profile is offered "default_player" and the profile count.
        {14, {"Ann", "Ben", "Cid"}, "Ann", L"Player3", L"", L"Player3", true},
        // Sixteen characters at most; a backspace makes room again.
        {14, {}, kDefaultProfile, L"Player0", L"abcdefghijXYZ", L"Player0abcdefghi", true},
        {14, {}, kDefaultProfile, L"Player0", L"abcdefghijXYZ\bQR", L"Player0abcdefghQ", true},
        // Spaces and what the font cannot draw are left out.
        {14, {}, kDefaultProfile, L"Player0", L"a b!c\x263A", L"Player0abc", true},
        // A taken or empty name hides ok.
        {14, {"Bob"}, "Bob", L"Player1", L"\b\b\b\b\b\b\bBob", L"Bob", false},
        {14, {"Bob"}, "Bob", L"Player1", L"\b\b\b\b\b\b\bBobby", L"Bobby", true},
        {14, {}, kDefaultProfile, L"Player0", L"\b\b\b\b\b\b\b\b\b", L"", false},
        // Renaming starts from the own name, which is taken.
        {15, {"Alice", "Bob"}, "Alice", L"Alice", L"", L"Alice", false},
        {15, {"Alice", "Bob"}, "Alice", L"Alice", L"2", L"Alice2", true},
    };
    for (const auto& entry : cases)
    {
        StartProgress(entry.mCurrent, entry.mPlayers);
        // The state goes in before the window is built, because it decides the start name. The
        // recorded names are emptied so that the first one found below is this window's own.
        mController.mScreenState = entry.mState;
        mFlow.mTypedNames.clear();
        HUDModalInput input(&mContext);
        EXPECT_EQ(input.mDrawPass, 1);
        EXPECT_EQ(input.findText(L"caption")->mText, L"Your name");
        ASSERT_FALSE(mFlow.mTypedNames.empty());
        EXPECT_EQ(mFlow.mTypedNames.front(), entry.mStart) << entry.mKeys;
        type(input, entry.mKeys);
        EXPECT_EQ(input.getName(), entry.mName) << entry.mKeys;
        EXPECT_EQ(mFlow.mTypedName, entry.mName) << entry.mKeys;
        EXPECT_EQ(okShown(input), entry.mOk) << entry.mKeys;
        // A hidden ok gives no name even at its own place, so a taken or empty name cannot be
        // confirmed by a click.
        EXPECT_EQ(input.buttonNameAt(kOkX, kButtonY), entry.mOk ? L"ok" : L"") << entry.mKeys;
        mStack.clear(); // an "ok" closes the top window
    }
}

TEST_F(NameEntryTest, TheNameStandsInTheFieldLeftAlignedAndOtherKeysDoNothing)
{
    StartProgress(kDefaultProfile, {});
    mController.mScreenState = 14;
    HUDModalInput input(&mContext);
    input.onKeyDown(46); // delete is not backspace
    input.onKeyDown(37);
    EXPECT_EQ(input.getName(), L"Player0");
    Frame([&](render::Graphics& graphics) { input.draw(&graphics); });
    // The font notes each draw, so a count of one also shows that the name is not drawn twice in a
    // frame.
    ASSERT_EQ(mTypingFont.mDraws.size(), 1u);
    const auto& name = mTypingFont.mDraws[0];
    EXPECT_EQ(name.mText, L"Player0");
    EXPECT_FLOAT_EQ(name.mX, 300 + 10);
    EXPECT_FLOAT_EQ(name.mY, 380 + 30);
    EXPECT_EQ(name.mHorizontal, 0);
    EXPECT_EQ(name.mVertical, 2);
    // The field stays shown, the cancel button too.
    EXPECT_TRUE(input.mInput->mVisible);
    EXPECT_TRUE(input.ownButton(0)->mShown);
}

// The entry on top of the screen it was opened from; "ok" closes it (and
// with it the handler's own window) and goes on.
TEST_F(NameEntryTest, OkMakesTheProfileAndGoesOnToTheScreenItWasOpenedFor)
{
    // With a return screen, a new profile closes two windows, the entry and the one below it,
    // before the next screen opens. Without one, the entry alone closes, the profiles window is on
    // top again and the controller goes to 13. The refresh comes last in each case, when the top
    // window is settled. A shop return of "unset" means nothing was written there, and the shop
    // case alone replaces it.
    const struct
    {
        int mState;
        const wchar_t* mReturn;
        const char* mBelow;
        Labels mStack;
        std::vector<std::string> mCalls;
        int mStateAfter;
        const wchar_t* mShopReturn;
    } cases[] = {
        {14,
         L"mmenu",
         "main menu",
         {"episode select"},
         {"closeTopWindow", "closeTopWindow", "showEpisodeSelect", "refreshTopWindow"},
         14,
         L"unset"},
        {14,
         L"shop",
         "main menu",
         {"shop 0"},
         {"closeTopWindow", "closeTopWindow", "showShop 0", "refreshTopWindow"},
         14,
         L"mmenu"},
        {14, L"", "profiles", {"profiles"}, {"closeTopWindow", "refreshTopWindow"}, 13, L"unset"},
        {15, L"", "profiles", {"profiles"}, {"closeTopWindow", "refreshTopWindow"}, 13, L"unset"},
    };
    for (const auto& entry : cases)
    {
        StartProgress("Alice", {"Alice"});
        mController.mScreenState = entry.mState;
        mFlow.mReturnScreen = entry.mReturn;
        mFlow.mShopReturnScreen = L"unset";
        mStack.mCalls.clear();
        mStack.push(entry.mBelow, std::make_unique<HUDWindow>(&mContext));
        HUDWindow* input = mStack.push("name entry", std::make_unique<HUDModalInput>(&mContext));
        // Renaming needs this letter: Alice is taken and would hide ok, while AliceZ is free. For
        // a new profile it turns Player1 into Player1Z, where the 1 is the number of profiles so
        // far.
        static_cast<HUDModalInput*>(input)->onChar('Z');
        // The entry is deleted inside its own handler.
        EXPECT_EQ(input->buttonNameAt(kOkX, kButtonY), L"ok");
        // The input pointer must not be used from here on, so the checks read the stack, the
        // controller, the flow and the saved profiles instead.
        EXPECT_EQ(mStack.labels(), entry.mStack) << entry.mState;
        EXPECT_EQ(mStack.mCalls, entry.mCalls) << entry.mState;
        EXPECT_EQ(mController.mScreenState, entry.mStateAfter);
        EXPECT_EQ(mFlow.mTypedName, L"");
        EXPECT_EQ(mFlow.mShopReturnScreen, entry.mShopReturn);
        const std::string made = entry.mState == 14 ? "Player1Z" : "AliceZ";
        EXPECT_TRUE(SavedHasProfile(made)) << SavedProfiles();
        EXPECT_TRUE(SavedCurrentIs(made));
        // A new profile is added beside Alice, while a renaming leaves no profile under the old
        // name.
        EXPECT_EQ(SavedHasProfile("Alice"), entry.mState == 14);
        mStack.clear();
    }
}

TEST_F(NameEntryTest, CancelLeavesANewProfileToTheControllerAndEndsARenaming)
{
    // Cancelling a new profile keeps both windows, the state 14 and the typed name, with or
    // without a return screen. Cancelling a renaming empties the typed name, and the return screen
    // decides the rest: an empty one removes the entry and sets 13, while mmenu keeps the stack
    // and sets 7.
    const struct
    {
        int mState;
        const wchar_t* mReturn;
        Labels mStack;
        int mStateAfter;
    } cases[] = {
        {14, L"mmenu", {"below", "name entry"}, 14},
        {14, L"", {"below", "name entry"}, 14},
        {15, L"", {"below"}, 13},
        {15, L"mmenu", {"below", "name entry"}, 7},
    };
    for (const auto& entry : cases)
    {
        StartProgress("Alice", {"Alice"});
        mController.mScreenState = entry.mState;
        mFlow.mReturnScreen = entry.mReturn;
        mStack.push("below", std::make_unique<HUDWindow>(&mContext));
        HUDWindow* input = mStack.push("name entry", std::make_unique<HUDModalInput>(&mContext));
        EXPECT_EQ(input->buttonNameAt(kCancelX, kButtonY), L"cancel");
        // In the third case the entry has left the stack by now, so input is not touched after the
        // click.
        EXPECT_EQ(mStack.labels(), entry.mStack) << entry.mState;
        EXPECT_EQ(mController.mScreenState, entry.mStateAfter);
        EXPECT_EQ(mFlow.mTypedName.empty(), entry.mState == 15);
        EXPECT_TRUE(SavedHasProfile("Alice"));
        // Still one profile in each case: a cancelled name is never saved.
        EXPECT_EQ(mProgress->getProfileNames().size(), 1u);
        mStack.clear();
    }
}

} // namespace
