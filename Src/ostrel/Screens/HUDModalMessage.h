#pragma once

#include "Src/ostrel/Screens/HUDButtonWindow.h"

#include <string>

// A caption, a message and one button, drawn above the map (pass 1) from the
// layout "ostrel/data/mm": the field "input" is hidden, the first button
// (cancel) too, and the second (ok) stands 120 to the right of its place.
// When it goes, the controller takes the return state, unless it is -1.
class HUDModalMessage : public HUDButtonWindow
{
public:
    HUDModalMessage(const HudContext* context, const std::wstring& caption,
                    const std::wstring& message, int returnState);
    ~HUDModalMessage() override;

    int mReturnState = -1;
};

// A message with both buttons at their places, which reports the choice: a
// release on the first button cancels, on the second confirms. Both close
// the dialog here.
class HUDModalDialog : public HUDModalMessage
{
public:
    HUDModalDialog(const HudContext* context, const std::wstring& caption,
                   const std::wstring& message);

    // The choice; the buttons stay as pressed as they were.
    void onMouseUp(int x, int y) override;
    virtual void onConfirm();
    virtual void onCancel();

    // The holder deletes the dialog at its next update.
    void close() { mAlive = false; }
};
