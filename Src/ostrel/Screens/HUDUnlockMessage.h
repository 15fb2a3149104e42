#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"

#include <string>
#include <vector>

// Tells the player, before a level starts, what it unlocks: one item at a
// time, its icon "icons/id<n>" of the layout "ostrel/data/message" and its
// text "unlock_<n>". Each "ok" shows the next item; the "ok" after the last
// answers "ok", on which the level begins. Ids without an icon are skipped.
class HUDUnlockMessage : public HUDWindow
{
public:
    HUDUnlockMessage(const HudContext* context, const std::vector<int>& ids);

    // Pictures, visible layout buttons, then the texts: "button" in the
    // title font, "caption" in the title font too, the others in main_32_2.
    void draw(render::Graphics* graphics) override;
    int buttonIndexAt(int x, int y) override;
    // "ok" after the last item; "" for every other press.
    std::wstring buttonNameAt(int x, int y) override;

    bool hasIcon(int id) const;
    // Shows the item's icon alone and its text.
    void showItem(int id);

    const std::vector<int>& getItems() const { return mItems; }
    int getCurrent() const { return mCurrent; }

private:
    void readIcons();

    std::vector<int> mItems; // the given ids that have an icon, in order
    int mCurrent = 0;
    std::vector<OstrelFrameEntry*> mIcons; // owned by the image entries
};
