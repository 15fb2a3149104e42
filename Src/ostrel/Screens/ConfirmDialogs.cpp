/*
 * Implements two yes/no dialogs with localised texts and the functions that put them into the
 * board's modal slot. The dialogs act on the game through the ports of their HudContext, any of
 * which may be null, so each is tested before use. The answers handled here close the dialog first
 * and then act.
 */
#include "Src/ostrel/Screens/ConfirmDialogs.h"

#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/ModalSlot.h"
#include "Src/ostrel/Ports/ScreenStack.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Progress/PlayerProgress.h"

#include <memory>

namespace
{

std::wstring text(const wchar_t* key)
{
    return LocalStrings::Instance()->get(key);
}

// The slot is tested before the dialog is built, so nothing is created without one. Ownership
// moves to the slot.
template <typename Dialog>
void showInModalSlot(const HudContext* context)
{
    if (context != nullptr && context->mModal != nullptr)
    {
        context->mModal->setModalWindow(std::make_unique<Dialog>(context));
    }
}

} // namespace

HUDConfirmProfileDeletionDialog::HUDConfirmProfileDeletionDialog(const HudContext* context)
    : HUDModalDialog(context, text(L"profile_delete_caption"), text(L"profile_delete_message"))
{
}

void HUDConfirmProfileDeletionDialog::onConfirm()
{
    // Members are still read after this call, so it relies on close() not destroying the dialog at
    // once.
    close();
    if (mContext == nullptr)
    {
        return;
    }
    if (mContext->mProgress != nullptr)
    {
        mContext->mProgress->deleteCurrentProfile();
    }
    // Comes after the deletion, so that the window below refreshes against the changed profiles.
    if (mContext->mStack != nullptr)
    {
        mContext->mStack->refreshTopWindow();
    }
}

HUDConfirmTutorialCancelDialog::HUDConfirmTutorialCancelDialog(const HudContext* context)
    : HUDModalDialog(context, text(L"tutorial_skip_caption"), text(L"tutorial_skip_message"))
{
}

void HUDConfirmTutorialCancelDialog::onConfirm()
{
    close();
    if (mContext != nullptr && mContext->mTutorial != nullptr)
    {
        // Cleared on both answers, so that no skip request stays pending after the dialog.
        mContext->mTutorial->setSkipRequested(false);
        mContext->mTutorial->cancel();
        mContext->mTutorial->hideStep();
    }
}

void HUDConfirmTutorialCancelDialog::onCancel()
{
    close();
    if (mContext != nullptr && mContext->mTutorial != nullptr)
    {
        mContext->mTutorial->setSkipRequested(false);
        mContext->mTutorial->setVisible(true);
    }
}

void showProfileDeletionDialog(const HudContext* context)
{
    showInModalSlot<HUDConfirmProfileDeletionDialog>(context);
}

void showTutorialCancelDialog(const HudContext* context)
{
    showInModalSlot<HUDConfirmTutorialCancelDialog>(context);
}
