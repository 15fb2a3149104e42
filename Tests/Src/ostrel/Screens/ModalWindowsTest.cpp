/*
 * Opens message, dialog and name entry windows, releases the mouse on them and checks what each
 * choice does to the objects around them. A release on a dialog's button leads to onConfirm or
 * onCancel, which close the dialog, and the modal holder drops the closed window on its next
 * update. The tests keep that order: show, release, update, then look at the saved profiles and
 * the recorded calls. The layout is written first because the windows take their buttons from it
 * when built.
 */
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Screens/ConfirmDialogs.h"
#include "Src/ostrel/Screens/HUDModalInput.h"
#include "Src/ostrel/Screens/HUDModalMessage.h"
#include "Tests/Src/ostrel/Screens/ScreensFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Calls = std::vector<std::wstring>;

class ModalWindowsTest : public test::ScreensTest
{
protected:
    void SetUp() override
    {
        test::ScreensTest::SetUp();
        WriteDialogLayout();
    }

    // Whether the window's entry named "input" is shown.
    static bool fieldShown(const HUDWindow& window)
    {
        // A hidden entry and an absent one both give false, so the result alone does not tell them
        // apart.
        for (const auto& entry : window.mImages)
        {
            if (entry->mName == L"input")
            {
                return entry->mVisible;
            }
        }
        return false;
    }
};

// A dialog that notes its choice.
class ChoiceDialog : public HUDModalDialog
{
public:
    using HUDModalDialog::HUDModalDialog;
    // The choice is noted first and then passed on to the base handler. That call has to stay,
    // since the base handler is what closes the dialog.
    void onConfirm() override
    {
        mChoices.push_back(L"confirm");
        HUDModalDialog::onConfirm();
    }
    void onCancel() override
    {
        mChoices.push_back(L"cancel");
        HUDModalDialog::onCancel();
    }
    Calls mChoices;
};

TEST_F(ModalWindowsTest, AMessageShowsOneButtonMovedRightAndADialogBothAtTheirPlaces)
{
    HUDModalMessage message(&mContext, L"Caption", L"Text", 6);
    HUDModalDialog dialog(&mContext, L"Caption", L"Text");
    // The cast gives both elements the same pointer type, which a braced list in a range loop
    // needs. Both windows hold two buttons, cancel at index 0 and ok at index 1, even though the
    // message answers to ok alone.
    for (HUDModalMessage* window : {&message, static_cast<HUDModalMessage*>(&dialog)})
    {
        EXPECT_EQ(window->mDrawPass, 1);
        EXPECT_TRUE(window->mButtons.empty()); // only the labelled buttons
        ASSERT_EQ(window->mOwnButtons.size(), 2u);
        EXPECT_EQ(window->mOwnButtons[0]->mName, L"cancel");
        EXPECT_EQ(window->mOwnButtons[0]->mLabel, L"Cancel");
        EXPECT_EQ(window->mOwnButtons[1]->mLabel, L"OK");
        EXPECT_EQ(window->mOwnButtons[1]->mFont, &Font(kFontMain42Condensed));
        EXPECT_FALSE(fieldShown(*window));
        ASSERT_NE(window->findText(L"message"), nullptr);
        EXPECT_EQ(window->findText(L"caption")->mText, L"Caption");
        EXPECT_EQ(window->findText(L"message")->mText, L"Text");
    }
    // The message's ok lies at 420..620, the dialog's at 300..500 and its
    // cancel at 600..800.
    const struct
    {
        int mX;
        const wchar_t* mMessage;
        const wchar_t* mDialog;
    } clicks[] = {
        {400, L"", L"ok"},          {450, L"ok", L"ok"}, {610, L"ok", L"cancel"},
        {kCancelX, L"", L"cancel"}, {250, L"", L""},
    };
    // The message's ok is shifted by 120, so x 610 separates the windows: it is still inside the
    // message's ok but already in the dialog's cancel. At kCancelX the message gives no name
    // although it has a cancel button in its list.
    for (const auto& click : clicks)
    {
        EXPECT_EQ(message.buttonNameAt(click.mX, kButtonY), click.mMessage) << click.mX;
        EXPECT_EQ(dialog.buttonNameAt(click.mX, kButtonY), click.mDialog) << click.mX;
    }
    // One sound for each named answer: 400 gives one, 450 two, 610 two, kCancelX one and 250 none,
    // which makes six.
    EXPECT_EQ(ClickSounds(), 6);
}

TEST_F(ModalWindowsTest, ADialogReportsTheChoiceByButtonIndexAndClosesItself)
{
    const struct
    {
        int mX;
        Calls mChoices;
        bool mAlive;
    } releases[] = {
        {kCancelX, {L"cancel"}, false},
        {kOkX, {L"confirm"}, false},
        {250, {}, true},
    };
    for (const auto& release : releases)
    {
        // Every press lands on ok, and the release point decides: over cancel it cancels, over ok
        // it confirms, and at 250, outside both, the dialog stays open without a choice.
        ChoiceDialog dialog(&mContext, L"c", L"m");
        dialog.onMouseDown(kOkX, kButtonY);
        dialog.onMouseUp(release.mX, kButtonY);
        EXPECT_EQ(dialog.mChoices, release.mChoices) << release.mX;
        EXPECT_EQ(dialog.mAlive, release.mAlive) << release.mX;
        EXPECT_EQ(dialog.mOwnButtons[1]->mPressed, 1) << "a choice leaves the buttons held";
    }
    HUDModalMessage message(&mContext, L"c", L"m", -1);
    // The press is moved by 120 because the message's ok is. A release off the button clears the
    // pressed mark here, whereas the dialog above kept it at 1.
    message.onMouseDown(kOkX + 120, kButtonY);
    EXPECT_EQ(message.mOwnButtons[1]->mPressed, 1);
    message.onMouseUp(0, 0);
    EXPECT_EQ(message.mOwnButtons[1]->mPressed, 0);
    EXPECT_TRUE(message.mAlive);
}

TEST_F(ModalWindowsTest, TheControllerTakesTheReturnStateWhenTheMessageGoes)
{
    // The starting 16 differs from the 6 passed below, so a change can be seen. A message made
    // with -1 and a plain dialog leave the controller's state alone, while one made with 6 hands
    // that number over. reset destroys each window at once, before the next check.
    mController.mScreenState = 16;
    std::make_unique<HUDModalMessage>(&mContext, L"c", L"m", -1).reset();
    std::make_unique<HUDModalDialog>(&mContext, L"c", L"m").reset();
    EXPECT_EQ(mController.mScreenState, 16);
    std::make_unique<HUDModalMessage>(&mContext, L"c", L"m", 6).reset();
    EXPECT_EQ(mController.mScreenState, 6);
}

TEST_F(ModalWindowsTest, ALayoutShortOfButtonsOrFieldGivesAbsentButtonsAndNoName)
{
    StartProgress(kDefaultProfile, {});
    const struct
    {
        int mGroups;
        bool mField;
    } layouts[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& layout : layouts)
    {
        // The layout is rewritten and the log and recorded draws are emptied before any window of
        // this round is built, so the counts below belong to this round.
        WriteDialogLayout(layout.mGroups, layout.mField);
        mLog.clear();
        mTypingFont.mDraws.clear();
        mController.mScreenState = HUDModalInput::kNewProfile;
        // Without ok nothing answers it or confirms.
        const bool okMissing = layout.mGroups < 2;
        {
            // These two windows and the name entry below are each built from the same layout, and
            // each one short of buttons logs its own line, hence three lines for zero or one
            // group.
            HUDModalMessage message(&mContext, L"c", L"m", -1);
            ChoiceDialog dialog(&mContext, L"c", L"m");
            for (const int x : {400, 450, 610, kCancelX})
            {
                EXPECT_TRUE(message.buttonNameAt(x, kButtonY) != L"ok" || !okMissing) << x;
                // The dialog is a local object and lives on after its first choice, so the later
                // releases still count. With both groups present, 400 and 450 confirm while 610
                // and kCancelX cancel, which makes two confirmations.
                dialog.onMouseUp(x, kButtonY);
            }
            const auto confirmed = std::count(dialog.mChoices.begin(), dialog.mChoices.end(),
                                              std::wstring(L"confirm"));
            EXPECT_EQ(confirmed, okMissing ? 0 : 2) << layout.mGroups;
        }
        HUDModalInput input(&mContext);
        // Typing a letter and taking it back has to work without the field or the ok button. The
        // name returns to Player0, the start name when there are no profiles.
        input.onChar('a');
        input.onKeyDown(8);
        EXPECT_EQ(input.getName(), L"Player0");
        // The entry's ok is clicked just when it is missing, because a present one would go on to
        // save the profile and close the top window.
        if (okMissing)
        {
            EXPECT_EQ(input.buttonNameAt(400, kButtonY), L"") << layout.mGroups;
        }
        // The name is drawn in the field, so without one the typing font records no draw.
        Frame([&](render::Graphics& graphics) { input.draw(&graphics); });
        EXPECT_EQ(mTypingFont.mDraws.empty(), !layout.mField) << layout.mGroups;
        // One line for each window short of buttons, one for the entry
        // without its field.
        EXPECT_EQ(LogLinesWith(L"ostrel/data/mm has"), layout.mGroups < 2 ? 3 : 0);
        EXPECT_EQ(LogLinesWith(L"no field"), layout.mField ? 0 : 1);
    }
}

TEST_F(ModalWindowsTest, ConfirmedDeletionRemovesTheCurrentProfileAndCancelKeepsIt)
{
    StartProgress("Alice", {"Alice", "Bob"});
    showProfileDeletionDialog(&mContext);
    ASSERT_NE(dynamic_cast<HUDConfirmProfileDeletionDialog*>(mModal.mWindow.get()), nullptr);
    EXPECT_EQ(mModal.mWindow->findText(L"caption")->mText, L"Delete?");
    // The release closes the dialog and update then takes it out of the holder, so both are needed
    // before mWindow is checked. Cancelling changes neither the saved profiles nor the stack.
    mModal.mWindow->onMouseUp(kCancelX, kButtonY);
    mModal.update(0.1f);
    EXPECT_EQ(mModal.mWindow, nullptr);
    EXPECT_TRUE(SavedHasProfile("Alice"));
    EXPECT_TRUE(mStack.mCalls.empty());

    showProfileDeletionDialog(&mContext);
    // Kept for the comparison alone. The second call puts a new window into the holder, so this
    // pointer must not be followed afterwards.
    const HUDWindow* first = mModal.mWindow.get();
    showProfileDeletionDialog(&mContext); // replaces the one there
    EXPECT_NE(mModal.mWindow.get(), first);
    mModal.mWindow->onMouseUp(kOkX, kButtonY);
    mModal.update(0.1f);
    EXPECT_EQ(mModal.mWindow, nullptr);
    EXPECT_FALSE(SavedHasProfile("Alice"));
    EXPECT_TRUE(SavedHasProfile("Bob"));
    EXPECT_TRUE(SavedCurrentIs("Bob"));
    // The exact list asks for a single refresh of the top window and no other stack call, once Bob
    // has become the current profile.
    EXPECT_EQ(mStack.mCalls, std::vector<std::string>{"refreshTopWindow"});
}

TEST_F(ModalWindowsTest, SkippingTheTutorialAndCancellingShowsItAgainWithoutTouchingItsStep)
{
    const struct
    {
        int mX;
        Calls mCalls;
    } choices[] = {
        {kCancelX, {L"setSkipRequested 0", L"setVisible 1"}},
        {kOkX, {L"setSkipRequested 0", L"cancel", L"hideStep"}},
    };
    for (const auto& choice : choices)
    {
        // The tutorial starts hidden with a skip requested, so a shown tutorial and a cleared
        // request must both come from the dialog.
        mTutorial.mCalls.clear();
        mTutorial.mVisible = false;
        mTutorial.mSkipRequested = true;
        showTutorialCancelDialog(&mContext);
        ASSERT_NE(dynamic_cast<HUDConfirmTutorialCancelDialog*>(mModal.mWindow.get()), nullptr);
        EXPECT_EQ(mModal.mWindow->findText(L"message")->mText, L"Skip the tutorial?");
        mModal.mWindow->onMouseUp(choice.mX, kButtonY);
        mModal.update(0.1f);
        EXPECT_EQ(mModal.mWindow, nullptr);
        // The whole list is compared, so the order counts and an extra call fails. Cancelling
        // makes no call on the step, while ok cancels the tutorial and then hides the step.
        EXPECT_EQ(mTutorial.mCalls, choice.mCalls) << choice.mX;
        EXPECT_FALSE(mTutorial.mSkipRequested);
    }
}

} // namespace
