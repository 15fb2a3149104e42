#pragma once

#include "Core/Animation/AnimData.h"
#include "Core/Animation/LayerAnim.h"
#include "Core/Widget/DialogEffects.h"

#include <memory>
#include <string>

namespace widget
{

using AnimHandle = resource::ResourceHandle<animation::AnimData>;

// An effect made of two keyframe animations, one to show and one to hide
// the dialog, each with a single object that poses the dialog's root layer.
class DialogAnimEffectsData : public DialogEffectsData
{
public:
    // "show_anim_data" and "hide_anim_data" name the animations; with
    // "preload" (whatever its value) both load now and every dialog using
    // this effect shares them.
    PvResultEnum Load(const tinyxml2::XMLElement* element) override;
    PvResultEnum CreateEffects(Dialog* dialog, DialogEffects** effects) override;

    // Gets the named animation from the resource manager, binds its meshes
    // to the effects manager's image loader and loads it unless it is loaded.
    PvResultEnum LoadShowAnim(AnimHandle& anim) const;
    PvResultEnum LoadHideAnim(AnimHandle& anim) const;

    const std::wstring& GetShowAnimName() const { return mShowAnimName; }
    const std::wstring& GetHideAnimName() const { return mHideAnimName; }
    const AnimHandle& GetShowAnim() const { return mShowAnim; }
    const AnimHandle& GetHideAnim() const { return mHideAnim; }
    bool IsPreloaded() const { return mPreload; }

private:
    std::wstring mShowAnimName;
    std::wstring mHideAnimName;
    AnimHandle mShowAnim;
    AnimHandle mHideAnim;
    bool mPreload = false;
};

// Plays the show or the hide animation on the dialog's root layer, one tick
// of the frame manager at a time. The end of the show tells the dialog it is
// shown (and starts a hide asked for meanwhile); the end of the hide closes
// the dialog and finishes the task.
class DialogAnimEffects : public DialogEffects
{
public:
    enum State
    {
        kIdle,
        kShowing,
        kShown,
        kHiding,
        kHidden,
    };

    DialogAnimEffects() : DialogEffects(true, false, true) {}

    PvResultEnum Update(float dt) override;
    // Refused: these effects are bound to their dialog by Attach only.
    PvResultEnum SetDialog(Dialog* dialog) override;
    PvResultEnum Show() override;
    // While the show plays, the hide waits for its end.
    PvResultEnum Hide() override;
    // Binds the dialog and takes the animations: the data's preloaded ones,
    // else loaded now. 1 unless both exist with exactly one object each.
    PvResultEnum Attach(Dialog* dialog, const DialogAnimEffectsData* data);

    int GetState() const { return mState; }
    bool IsHidePending() const { return mHidePending; }
    const AnimHandle& GetShowAnim() const { return mShowAnim; }
    const AnimHandle& GetHideAnim() const { return mHideAnim; }
    const animation::LayerAnim* GetLayerAnim() const { return mLayerAnim.get(); }

private:
    // Replaces the running layer animation with the first object of anim,
    // posed at its start time.
    PvResultEnum Start(const AnimHandle& anim, State state);

    AnimHandle mShowAnim;
    AnimHandle mHideAnim;
    int mState = kIdle;
    std::unique_ptr<animation::LayerAnim> mLayerAnim;
    float mTime = 0.0f;
    float mEndTime = 0.0f;
    bool mHidePending = false;
};

} // namespace widget
