#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Screens/ConfirmDialogs.h"
#include "Src/ostrel/Screens/HUDMainMenu.h"
#include "Src/ostrel/Screens/HUDModalInput.h"
#include "Src/ostrel/Screens/HUDProfiles.h"
#include "Tests/Src/ostrel/Screens/ScreensFixture.h"

#include <gtest/gtest.h>

namespace
{

using Labels = std::vector<std::string>;

// The screens from the title screen to the profiles screen and back, with
// the controller's handling of the releases played by the test as the
// controller does it for these screens.
class ProfileFlowTest : public test::ScreensTest
{
protected:
    void SetUp() override
    {
        test::ScreensTest::SetUp();
        WriteDialogLayout();
        WriteMainMenuLayout();
        WriteProfilesLayout();
        mStack.mController = &mController;
    }

    void showMainMenu()
    {
        mController.mScreenState = 7;
        mStack.push("main menu", std::make_unique<HUDMainMenu>(&mContext));
    }
    void showNameInput(int state)
    {
        mController.mScreenState = state;
        mStack.push("name entry", std::make_unique<HUDModalInput>(&mContext));
    }

    // A press and a release at the point: the press reaches the top window
    // (or the board's modal window), the release is answered by the
    // controller from the top window's button name.
    void click(int x, int y)
    {
        if (mModal.mWindow != nullptr)
        {
            mModal.mWindow->onMouseDown(x, y);
            mModal.mWindow->onMouseUp(x, y);
            mModal.update(0.0f);
            return;
        }
        mStack.top()->onMouseDown(x, y);
        const std::wstring name = mStack.top()->buttonNameAt(x, y);
        const bool named = mProgress->getCurrentProfileName().empty() == false;
        switch (mController.mScreenState)
        {
        case 7:
            if (name == L"play" && !named)
            {
                mFlow.mReturnScreen = L"mmenu";
                showNameInput(14);
            }
            else if (name == L"play")
            {
                mStack.closeTopWindow();
                mStack.showEpisodeSelect();
            }
            else if (name == L"profile")
            {
                mStack.closeTopWindow();
                mStack.push("profiles", std::make_unique<HUDProfiles>(&mContext));
                mController.mScreenState = 13;
                mFlow.mReturnScreen = L"";
            }
            break;
        case 13:
            if (name == L"create")
            {
                showNameInput(14);
            }
            else if (name == L"back" || name == L"confirm")
            {
                mStack.closeTopWindow();
                showMainMenu();
            }
            break;
        case 14:
            if (name == L"cancel")
            {
                mStack.closeTopWindow();
                const bool menu = mFlow.mReturnScreen == L"mmenu" || mFlow.mReturnScreen == L"shop";
                mController.mScreenState = menu ? 7 : 13;
            }
            break;
        default:
            break;
        }
    }
    // Clears the offered name and types another, by key events.
    void typeName(const std::wstring& name)
    {
        for (int i = 0; i < 20; ++i)
        {
            mStack.top()->onKeyDown(8);
        }
        for (const wchar_t character : name)
        {
            mStack.top()->onChar(int(character));
        }
    }
    std::wstring text(const std::wstring& key) const { return TextOf(*mStack.top(), key); }
};

TEST_F(ProfileFlowTest, FromTheTitleScreenThroughTheNameEntryAndTheProfilesScreen)
{
    StartProgress(kDefaultProfile, {});
    showMainMenu();
    EXPECT_EQ(text(L"greet"), L"Hi <stranger>");

    // Play without a profile asks for a name first.
    click(500, 260);
    EXPECT_EQ(mStack.labels(), (Labels{"main menu", "name entry"}));
    EXPECT_EQ(text(L"caption"), L"Your name");
    EXPECT_EQ(static_cast<HUDModalInput*>(mStack.top())->getName(), L"Player0");
    typeName(L"Ann");
    EXPECT_EQ(mFlow.mTypedName, L"Ann");
    click(kOkX, kButtonY);
    EXPECT_EQ(mStack.labels(), Labels{"episode select"});
    EXPECT_EQ(mController.mScreenState, 5);
    EXPECT_TRUE(SavedHasProfile("Ann"));
    EXPECT_TRUE(SavedCurrentIs("Ann"));

    // Back on the title screen, the strip leads to the profiles.
    mStack.clear();
    showMainMenu();
    EXPECT_EQ(text(L"greet"), L"Hi <Ann>");
    click(500, 750);
    EXPECT_EQ(mStack.labels(), Labels{"profiles"});
    EXPECT_EQ(text(L"profile1"), L"Ann");
    EXPECT_EQ(text(L"profile2"), L"(free)");

    // A second profile; the entry returns to the refreshed list.
    click(300, 620);
    EXPECT_EQ(mStack.labels(), (Labels{"profiles", "name entry"}));
    EXPECT_EQ(static_cast<HUDModalInput*>(mStack.top())->getName(), L"Player1");
    typeName(L"Ann");
    EXPECT_FALSE(static_cast<HUDModalInput*>(mStack.top())->ownButton(1)->mShown);
    typeName(L"Ben");
    click(kOkX, kButtonY);
    EXPECT_EQ(mStack.labels(), Labels{"profiles"});
    EXPECT_EQ(mController.mScreenState, 13);
    EXPECT_EQ(text(L"profile2"), L"Ben");
    EXPECT_TRUE(static_cast<HUDProfiles*>(mStack.top())->findOwnButton(L"p2")->mShown);
    EXPECT_TRUE(SavedCurrentIs("Ben"));

    // The first by its slot.
    click(500, SlotY(1));
    EXPECT_TRUE(SavedCurrentIs("Ann"));
    EXPECT_TRUE(static_cast<HUDProfiles*>(mStack.top())->findOwnButton(L"p1")->mShown);

    // The second deleted through the confirmation.
    click(500, SlotY(2));
    click(600, 620);
    ASSERT_NE(mModal.mWindow, nullptr);
    EXPECT_EQ(mModal.mWindow->findText(L"caption")->mText, L"Delete?");
    click(kOkX, kButtonY);
    EXPECT_EQ(mModal.mWindow, nullptr);
    EXPECT_FALSE(SavedHasProfile("Ben"));
    EXPECT_TRUE(SavedCurrentIs("Ann"));
    EXPECT_EQ(mStack.labels(), Labels{"profiles"});
    EXPECT_EQ(text(L"profile1"), L"Ann");
    EXPECT_EQ(text(L"profile2"), L"(free)");

    // Confirm goes back to the title screen, which greets Ann.
    click(150, 620);
    EXPECT_EQ(mStack.labels(), Labels{"main menu"});
    EXPECT_EQ(text(L"greet"), L"Hi <Ann>");
}

TEST_F(ProfileFlowTest, ACancelledEntryGoesBackToTheScreenBelow)
{
    StartProgress(kDefaultProfile, {});
    showMainMenu();
    click(500, 260);
    click(kCancelX, kButtonY);
    EXPECT_EQ(mStack.labels(), Labels{"main menu"});
    EXPECT_EQ(mController.mScreenState, 7);
    EXPECT_EQ(mProgress->getProfileNames().size(), 0u);
    EXPECT_FALSE(SavedHasProfile("Player0"));
}

} // namespace
