#pragma once

#include "Core/Widget/Frame.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"

#include <string>

namespace widget
{

class DialogEffects;

// A frame with a name, shown and hidden through the dialog effects
// configured for that name. Entering the frame stack starts the show effect
// (or calls OnShown at once); Hide plays the hide effect and then Close takes
// the dialog out of the stack at the manager's next update, deleting it when
// asked to.
class Dialog : public Frame, public WidgetListener, public WidgetHitTestListener
{
public:
    Dialog();
    // Stops the running effects.
    ~Dialog() override;

    virtual PvResultEnum Init() { return PV_OK; }
    virtual PvResultEnum OnShown() { return PV_OK; }
    // Queues the removal from the frame manager.
    virtual PvResultEnum Close();
    virtual PvResultEnum Hide(bool destroy);
    // Stops the current effects; new ones join the frame manager's tasks and
    // show, without effects the dialog is shown at once.
    virtual PvResultEnum SetEffects(DialogEffects* effects);

    PvResultEnum OnDetachFromFrame() override;
    PvResultEnum OnAttachToManager() override;
    PvResultEnum OnDetachFromManager() override;

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }
    DialogEffects* GetEffects() const { return mEffects; }
    // The effects are going away by themselves.
    void ForgetEffects() { mEffects = nullptr; }
    bool DestroysOnClose() const { return mDestroyOnClose; }

protected:
    void StopEffects();

    std::string mName;
    DialogEffects* mEffects = nullptr;
    bool mDestroyOnClose = false;
};

} // namespace widget
