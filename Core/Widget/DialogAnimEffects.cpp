/*
 * Loads a pair of animations per configured effect and plays them on a dialog's root layer.
 * DialogAnimEffectsData checks the names and makes a DialogAnimEffects for each dialog; Attach
 * gives it both animations, preloaded or fetched on the spot. Show and Hide then go through Start,
 * and Update advances the time until the end. There it moves the state on and calls the dialog's
 * OnShown or Close. Attach must succeed before Show, since Start fails without a dialog or
 * animation.
 */
#include "Core/Widget/DialogAnimEffects.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/Path.h"
#include "Core/Widget/Dialog.h"

#include <tinyxml2.h>

namespace widget
{

// ---------------------------------------------------------------------------
// DialogAnimEffectsData

namespace
{

// Animation names come from game.xml: relative paths within the data folder.
bool IsDataPath(std::wstring& name)
{
    if (file::CheckDataPath(name))
    {
        return true;
    }
    PV_LOG(L"Dialog effects: animation '%s' lies outside the data folder\n") % name;
    return false;
}

PvResultEnum LoadAnim(const std::wstring& name, AnimHandle& anim)
{
    std::wstring path = name;
    if (!IsDataPath(path))
    {
        return PV_FAIL;
    }
    anim = resource::ResourceManager::Instance()->Get<animation::AnimData>(path);
    if (!anim)
    {
        PV_LOG(L"Dialog effects: no animation '%s'\n") % name;
        return PV_FAIL;
    }
    // Done before Load, and also for an animation that is loaded already, which returns just
    // below.
    anim->SetImageLoader(DialogEffectsManager::Instance()->GetImageLoader());
    if (anim->IsLoaded())
    {
        return PV_OK;
    }
    if (PvResultEnum result = anim->Load(); result != PV_OK)
    {
        PV_LOG(L"Dialog effects: animation '%s' cannot be loaded\n") % name;
        return result;
    }
    return PV_OK;
}

// The effects play the first object of each animation, and only that one.
bool HasOneObject(const AnimHandle& anim)
{
    if (anim && anim->GetObjectCount() == 1)
    {
        return true;
    }
    PV_LOG(L"Dialog effects: animation '%s' needs exactly one object\n") %
        (anim ? anim->GetName() : std::wstring());
    return false;
}

} // namespace

PvResultEnum DialogAnimEffectsData::Load(const tinyxml2::XMLElement* element)
{
    const char* show = element->Attribute("show_anim_data");
    const char* hide = element->Attribute("hide_anim_data");
    if (show == nullptr || hide == nullptr)
    {
        PV_LOG(L"Dialog effects: an animation effect needs show_anim_data and hide_anim_data\n");
        return PV_FAIL;
    }
    mShowAnimName = base::ToWideString(show, base::StringEncoding::Utf8);
    mHideAnimName = base::ToWideString(hide, base::StringEncoding::Utf8);
    // Checked here even without preload, so a bad path fails while the configuration is read and
    // not when a dialog first appears.
    if (!IsDataPath(mShowAnimName) || !IsDataPath(mHideAnimName))
    {
        return PV_FAIL;
    }
    mPreload = element->Attribute("preload") != nullptr;
    if (!mPreload)
    {
        return PV_OK;
    }
    if (PvResultEnum result = LoadShowAnim(mShowAnim); result != PV_OK)
    {
        return result;
    }
    return LoadHideAnim(mHideAnim);
}

PvResultEnum DialogAnimEffectsData::CreateEffects(Dialog* dialog, DialogEffects** effects)
{
    *effects = nullptr;
    // On a failed Attach the unique_ptr deletes the half-made effects, and the caller keeps the
    // null set above.
    auto made = std::make_unique<DialogAnimEffects>();
    if (PvResultEnum result = made->Attach(dialog, this); result != PV_OK)
    {
        return result;
    }
    *effects = made.release();
    return PV_OK;
}

PvResultEnum DialogAnimEffectsData::LoadShowAnim(AnimHandle& anim) const
{
    return LoadAnim(mShowAnimName, anim);
}

PvResultEnum DialogAnimEffectsData::LoadHideAnim(AnimHandle& anim) const
{
    return LoadAnim(mHideAnimName, anim);
}

// ---------------------------------------------------------------------------
// DialogAnimEffects

PvResultEnum DialogAnimEffects::SetDialog(Dialog*)
{
    return PV_FAIL;
}

PvResultEnum DialogAnimEffects::Attach(Dialog* dialog, const DialogAnimEffectsData* data)
{
    mDialog = dialog;
    if (data->IsPreloaded())
    {
        mShowAnim = data->GetShowAnim();
        mHideAnim = data->GetHideAnim();
    }
    else
    {
        if (PvResultEnum result = data->LoadShowAnim(mShowAnim); result != PV_OK)
        {
            return result;
        }
        if (PvResultEnum result = data->LoadHideAnim(mHideAnim); result != PV_OK)
        {
            return result;
        }
    }
    // Preloaded animations are checked here too, as Load does not count their objects. When the
    // show animation fails, the hide animation is not looked at.
    return HasOneObject(mShowAnim) && HasOneObject(mHideAnim) ? PV_OK : PV_FAIL;
}

PvResultEnum DialogAnimEffects::Start(const AnimHandle& anim, State state)
{
    const animation::AnimObject* object = anim ? anim->GetObject(0) : nullptr;
    // Checked before any member changes, so a failed start keeps the old state and layer
    // animation.
    if (object == nullptr || mDialog == nullptr)
    {
        return PV_FAIL;
    }
    mLayerAnim = std::make_unique<animation::LayerAnim>(mDialog->GetLayer(), object);
    mTime = anim->GetStartTime();
    mEndTime = anim->GetEndTime();
    mState = state;
    // Puts the layer in its first pose at once, without waiting for the first Update.
    return mLayerAnim->Apply(mTime);
}

PvResultEnum DialogAnimEffects::Show()
{
    return Start(mShowAnim, kShowing);
}

PvResultEnum DialogAnimEffects::Hide()
{
    // Starting at once would replace the show's layer animation midway, and OnShown would not be
    // called.
    if (mState == kShowing)
    {
        mHidePending = true;
        return PV_OK;
    }
    return Start(mHideAnim, kHiding);
}

PvResultEnum DialogAnimEffects::Update(float dt)
{
    if (mState != kShowing && mState != kHiding)
    {
        return PV_OK;
    }
    mTime += dt;
    const bool finished = mEndTime <= mTime;
    if (finished)
    {
        // The last pose is applied exactly: with an end of 0.5, a time of 0.48 and a dt of 0.1,
        // mTime comes to 0.58 and is set back to 0.5.
        mTime = mEndTime;
    }
    mLayerAnim->Apply(mTime);
    if (!finished)
    {
        return PV_OK;
    }
    mLayerAnim.reset();
    // The state moves on before the dialog hears of the end, so that a
    // failing dialog does not leave the effects playing without an animation.
    if (mState == kShowing)
    {
        mState = kShown;
        if (PvResultEnum result = mDialog->OnShown(); result != PV_OK)
        {
            return result;
        }
        if (mHidePending)
        {
            mHidePending = false;
            // The state is kShown by now, so this call starts the hide instead of marking it
            // pending again.
            return Hide();
        }
        return PV_OK;
    }
    mState = kHidden;
    // Finish leaves mDialog set, unlike Stop, and the Close call needs it.
    Finish();
    return mDialog->Close();
}

} // namespace widget
