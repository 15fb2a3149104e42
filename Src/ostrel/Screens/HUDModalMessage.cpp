/*
 * Shows a modal text with one button or two on the same layout. The message constructor hides
 * cancel and shifts ok, and the dialog constructor, which runs after it, undoes both. A dialog's
 * release goes to onConfirm() or onCancel(), which derived dialogs can override and which here
 * just mark it for deletion.
 */
#include "Src/ostrel/Screens/HUDModalMessage.h"

#include "Src/ostrel/Hud/HUDButton.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/HudController.h"

namespace
{

// A message's single button stands this far right of its layout place.
constexpr float kSingleButtonShift = 120.0f;

} // namespace

HUDModalMessage::HUDModalMessage(const HudContext* context, const std::wstring& caption,
                                 const std::wstring& message, int returnState)
    : HUDButtonWindow(context)
{
    mDrawPass = 1;
    loadModalLayout();
    mReturnState = returnState;
    setLayerVisible(L"input", false);
    setText(L"caption", caption);
    setText(L"message", message);
    if (HUDButtonOver* ok = ownButton(1))
    {
        ok->mShiftX = kSingleButtonShift;
    }
    if (HUDButtonOver* cancel = ownButton(0))
    {
        cancel->mShown = false;
    }
}

HUDModalMessage::~HUDModalMessage()
{
    // The state is handed over at destruction, so the context and its controller must outlive the
    // window. Dialogs pass -1 and leave the state alone.
    if (mReturnState != -1 && mContext != nullptr && mContext->mController != nullptr)
    {
        mContext->mController->setScreenState(mReturnState);
    }
}

HUDModalDialog::HUDModalDialog(const HudContext* context, const std::wstring& caption,
                               const std::wstring& message)
    : HUDModalMessage(context, caption, message, -1)
{
    if (HUDButtonOver* ok = ownButton(1))
    {
        ok->mShiftX = 0.0f;
    }
    if (HUDButtonOver* cancel = ownButton(0))
    {
        cancel->mShown = true;
    }
}

void HUDModalDialog::onMouseUp(int x, int y)
{
    // The first hit ends the search, so one release gives one answer, and cancel wins where the
    // two buttons overlap.
    for (size_t i = 0; i < mOwnButtons.size() && i < 2; ++i)
    {
        if (mOwnButtons[i]->hitTest(x, y))
        {
            if (i == 0)
            {
                onCancel();
            }
            else
            {
                onConfirm();
            }
            return;
        }
    }
}

void HUDModalDialog::onConfirm()
{
    close();
}

void HUDModalDialog::onCancel()
{
    close();
}
