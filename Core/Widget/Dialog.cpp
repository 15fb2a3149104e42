/*
 * Ties a dialog's time in the frame manager to its effects object. Attaching looks up effects by
 * the dialog's name and hands the result, which may be null, to SetEffects; detaching or
 * destruction stops them. Hide goes through the effects when there are some, and they call Close
 * at the end.
 */
#include "Core/Widget/Dialog.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Layer/RectHitLayer.h"
#include "Core/Widget/DialogEffects.h"
#include "Core/Widget/FrameManager.h"

namespace widget
{

Dialog::Dialog() : WidgetHitTestListener(this)
{
    SetListener(this, true);
    mHitLayer->mListener = static_cast<WidgetHitTestListener*>(this);
}

Dialog::~Dialog()
{
    StopEffects();
}

void Dialog::StopEffects()
{
    if (mEffects != nullptr)
    {
        DialogEffects* effects = mEffects;
        // Cleared before Stop, so nothing reached from it finds these effects still attached.
        mEffects = nullptr;
        effects->Stop();
    }
}

PvResultEnum Dialog::Close()
{
    if (mManager == nullptr)
    {
        return PV_FAIL;
    }
    return mManager->RemoveFrame(this, mDestroyOnClose, true);
}

PvResultEnum Dialog::Hide(bool destroy)
{
    // Kept in a member because the effects call Close later, without this argument.
    mDestroyOnClose = destroy;
    return mEffects != nullptr ? mEffects->Hide() : Close();
}

PvResultEnum Dialog::SetEffects(DialogEffects* effects)
{
    StopEffects();
    mEffects = effects;
    if (effects == nullptr)
    {
        return OnShown();
    }
    if (mManager != nullptr)
    {
        mManager->AddChild(effects);
    }
    return effects->Show();
}

PvResultEnum Dialog::OnAttachToManager()
{
    if (mName.empty())
    {
        return SetEffects(nullptr);
    }
    DialogEffects* effects = nullptr;
    if (PvResultEnum result = DialogEffectsManager::Instance()->CreateEffects(this, &effects);
        result != PV_OK)
    {
        // Without its effects the dialog still has to appear and take input.
        PV_LOG(L"Dialog %s: its effects cannot be made, shown without them\n") %
            base::ToWideString(mName);
        return SetEffects(nullptr);
    }
    // Still null when no effects are configured for the name; OnShown then follows at once.
    return SetEffects(effects);
}

PvResultEnum Dialog::OnDetachFromFrame()
{
    StopEffects();
    return PV_OK;
}

PvResultEnum Dialog::OnDetachFromManager()
{
    // The effects run as tasks of that manager.
    StopEffects();
    return PV_OK;
}

} // namespace widget
