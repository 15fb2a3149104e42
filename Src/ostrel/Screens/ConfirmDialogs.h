#pragma once

#include "Src/ostrel/Screens/HUDModalMessage.h"

// Asks before the current profile is deleted; yes deletes it and refreshes
// the screen below.
class HUDConfirmProfileDeletionDialog : public HUDModalDialog
{
public:
    explicit HUDConfirmProfileDeletionDialog(const HudContext* context);

    void onConfirm() override;
};

// Asks before the tutorial is skipped; yes turns it off and takes its step
// down, no shows it again as it was.
class HUDConfirmTutorialCancelDialog : public HUDModalDialog
{
public:
    explicit HUDConfirmTutorialCancelDialog(const HudContext* context);

    void onConfirm() override;
    void onCancel() override;
};

// Each places its dialog in the board's first modal window, replacing the
// one there; nothing happens without a board slot.
void showProfileDeletionDialog(const HudContext* context);
void showTutorialCancelDialog(const HudContext* context);
