/*
 * Opens the message box on a real frame manager and checks its layers, its fonts and how it
 * closes. The fixture's board supplies fonts and layout files, openModalDialog() hands the box to
 * the manager, and a Tick() must follow each opening or click before the stack is examined. The
 * second test takes the label of the OK button out of the layout and expects the box to be
 * refused.
 */
#include "Src/ostrel/Screens/TMessageBox.h"

#include "Core/Layer/TextLayer.h"
#include "Src/ostrel/Screens/CorvaneButton.h"
#include "Tests/Src/ostrel/Fakes/RecordingFont.h"
#include "Tests/Src/ostrel/Screens/ScreenFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class MessageBoxTest : public test::ScreenTest
{
protected:
    // Only the address is passed on, so a box that has already been closed can still be asked
    // about.
    bool OnStack(const widget::Frame* frame) const { return mManager->IsInStack(frame); }

    test::RecordingFont mTextFont;
    test::RecordingFont mTitleFont;
};

TEST_F(MessageBoxTest, AppearsAtOnceAndItsOkButtonClosesIt)
{
    Start();
    // The two fonts are registered under the paths the box asks for, and before it is built. Being
    // separate objects, they show by address which caption took which font.
    mBoard.mFonts[L"ostrel/data/fonts/main_32_2"] = &mTextFont;
    mBoard.mFonts[L"ostrel/data/fonts/main_80"] = &mTitleFont;
    auto* box = new TMessageBox(mBoard);
    ASSERT_TRUE(openModalDialog(box, mManager.get()));
    EXPECT_EQ(box->GetName(), "");
    // A tick of zero length is enough to bring the box onto the stack, since no effect has to
    // play.
    Tick(0.0f);
    ASSERT_TRUE(OnStack(box));
    EXPECT_FALSE(box->IsLocked()); // no effects: shown as it entered

    CorvaneButton* ok = box->getOkButton();
    ASSERT_NE(ok, nullptr);
    EXPECT_FLOAT_EQ(ok->mX, TMessageBox::kButtonX);
    EXPECT_FLOAT_EQ(ok->mY, TMessageBox::kButtonY);
    // The label is the last caption, standing on the button.
    const auto& created = box->GetCreatedLayers();
    auto* label = dynamic_cast<layer::TextLayer*>(created.back());
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->mX, TMessageBox::kButtonX);
    EXPECT_FLOAT_EQ(label->mY, TMessageBox::kButtonY);
    EXPECT_EQ(label->GetFont(), &mTitleFont);
    // The captions are the last layers created: the message comes just before the label.
    auto* message = dynamic_cast<layer::TextLayer*>(created[created.size() - 2]);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetFont(), &mTextFont);

    Click(TMessageBox::kButtonX, TMessageBox::kButtonY);
    Tick(0.0f);
    EXPECT_FALSE(OnStack(box));
    EXPECT_TRUE(mManager->GetFrames().empty());
}

TEST_F(MessageBoxTest, IsNotShownWithoutItsOkLabel)
{
    // The full layout is deleted first, so that no file of the label survives beside the reduced
    // one written next.
    std::filesystem::remove_all(mWorld.mData.Dir().Path() / "ostrel/data/mm");
    test::MessageLayout(false).Write(mWorld.mData.Dir(), "ostrel/data/mm");
    Start();
    EXPECT_FALSE(openModalDialog(new TMessageBox(mBoard), mManager.get()));
    // The tick shows that the refused box was not left waiting to enter later.
    Tick(0.0f);
    EXPECT_TRUE(mManager->GetFrames().empty());
    EXPECT_NE(mWorld.mLog.find(L"button/b1_ok/label"), std::wstring::npos) << mWorld.mLog;
}

} // namespace
