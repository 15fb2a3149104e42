/*
 * Loads the menu once and keeps one picture out of the base's pass, so that draw() can paint it
 * last, over the buttons.
 */
#include "Src/ostrel/Screens/HUDIngameMenu.h"

#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Hud/HudContext.h"

namespace
{

const wchar_t* const kIcon = L"main_menu_ico";

} // namespace

HUDIngameMenu::HUDIngameMenu(const HudContext* context) : HUDButtonWindow(context)
{
    loadMenuLayout(L"ostrel/data/ingame", true);
    // Hidden from the base's drawing only; draw() finds the entry by name and paints it itself.
    setLayerVisible(kIcon, false);
    setFont(boardFont(context, kFontTitle));
    setText(L"caption", LocalStrings::Instance()->get(L"ingame_caption"));
    sortImages();
}

void HUDIngameMenu::draw(render::Graphics* graphics)
{
    HUDButtonWindow::draw(graphics);
    for (const auto& entry : mImages)
    {
        if (entry->mName == kIcon)
        {
            drawImage(graphics, *entry);
        }
    }
}

void HUDIngameMenu::update(float dt)
{
    HUDWindow::update(dt);
    updateOwnButtons(dt);
}
