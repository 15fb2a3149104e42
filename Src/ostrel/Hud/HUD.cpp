/*
 * Runs the in-game display: its own texts and buttons, the spell buttons and a stack of windows
 * above them. The constructor reads the layout once and keeps the spell slots; addSpellButton
 * later fills these in order. Button lookups ask the open windows first, so a window shields what
 * lies beneath it. Windows are added and removed at the end of update, after each has been
 * updated. The refresh methods copy the controller's numbers into the texts and do nothing without
 * a controller.
 */
#include "Src/ostrel/Hud/HUD.h"

#include "Core/Base/Formatter.h"
#include "Core/Base/Log.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Path.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/OstrelButtonFrame.h"
#include "Src/ostrel/Hud/HUDSpellButton.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/BoardPort.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/SpellCatalog.h"
#include "Src/ostrel/Progress/UpgradeList.h"

#include <algorithm>

namespace
{

const wchar_t* const kLayout = L"ostrel/ui";

bool isFullScreen(int state)
{
    return state == HUD::kEpisodeSelect || state == HUD::kLevelSelect ||
           state == HUD::kMainMenu || state == HUD::kSplash;
}

bool showsSideImages(int state)
{
    switch (state)
    {
    case HUD::kEpisodeSelect:
    case HUD::kLevelSelect:
    case HUD::kShop:
    case HUD::kProfiles:
    case HUD::kNewProfileName:
    case HUD::kRenameProfile:
    case HUD::kMessage:
        return true;
    default:
        return false;
    }
}

} // namespace

// A whole number shows no decimals, while a fraction is kept: 20 gives "20" and 2.5 gives "2.5".
std::wstring formatCounter(float value)
{
    base::Formatter<wchar_t> text = base::Format(L"%g") % value;
    text.Finish();
    return text.mText;
}

HUD::HUD(const HudContext* context) : HUDWindow(context)
{
    mLayout = openUiLayout(kLayout);
    mSpellCursor = std::make_unique<AnimationPlayer>(L"ostrel/spell_cast", L"");
    setFont(boardFont(context, kFontMain42Condensed));
    if (mLayout != nullptr)
    {
        readLayout();
    }
    // The layout serves the reading above alone and is released here. If it did not open, no spell
    // slots exist and addSpellButton() refuses every spell.
    mLayout.reset();
}

HUD::~HUD() = default;

void HUD::readLayout()
{
    readImages(*mLayout);
    readButtons(*mLayout, false);
    std::vector<std::wstring> names;
    // The order of this list is the order in which slots are filled, so it decides where the
    // first, second and later spell buttons appear.
    mLayout->ListLayers(L"spell", false, names, false);
    for (const std::wstring& name : names)
    {
        auto slot = makePlaceEntry(*mLayout, name);
        // This name is passed on to the button placed here, and buttonNameAt() returns it.
        slot->mName = file::GetNameWithoutExtension(name);
        mSpellSlots.push_back(std::move(slot));
    }
    readTextAnchors(*mLayout, true);
}

// Hands the state to the controller and keeps no copy; draw() asks the controller for it again.
void HUD::setScreenState(int state)
{
    if (mContext != nullptr && mContext->mController != nullptr)
    {
        mContext->mController->setScreenState(state);
    }
}

void HUD::update(float dt)
{
    HUDWindow::update(dt);
    mSpellCursor->update(dt);
    for (const auto& button : mSpellButtons)
    {
        button->update(dt);
    }
    // By index: an update may push windows, which wait in the pending list.
    for (size_t i = 0; i < mWindows.size(); ++i)
    {
        mWindows[i]->update(dt);
    }
    // The dead windows are noted before any onClose runs, because onClose may change mWindows and
    // would upset a loop over it.
    std::vector<HUDWindow*> closing;
    for (const auto& window : mWindows)
    {
        if (!window->mAlive)
        {
            closing.push_back(window.get());
        }
    }
    for (HUDWindow* window : closing)
    {
        // An earlier onClose may have deleted it (closeTopWindow).
        if (std::any_of(mWindows.begin(), mWindows.end(),
                        [window](const auto& held) { return held.get() == window; }))
        {
            window->onClose();
        }
    }
    // Only the windows told: one that closed itself meanwhile hears onClose
    // in the next update.
    std::erase_if(mWindows,
                  [&closing](const auto& window)
                  { return std::find(closing.begin(), closing.end(), window.get()) != closing.end(); });
    // Windows pushed during this update join after the removal, on top of the others, and get
    // their first update in the next call.
    for (auto& window : mPending)
    {
        mWindows.push_back(std::move(window));
    }
    mPending.clear();
}

void HUD::draw(render::Graphics* graphics)
{
    HudController* controller = mContext != nullptr ? mContext->mController : nullptr;
    const int state = controller != nullptr ? controller->getScreenState() : 0;
    // Full-screen states hide the display but not the side pictures: episode and level select
    // belong to both groups. The spell cursor is drawn first, so the spell buttons cover it.
    if (!isFullScreen(state))
    {
        if (controller != nullptr && controller->hasAimedSpell() && mContext->mBoard != nullptr)
        {
            const math::Point3 pointer = mContext->mBoard->getPointerPosition();
            mSpellCursor->draw(graphics, pointer.x, pointer.y, 0.0f);
        }
        for (const auto& button : mSpellButtons)
        {
            button->draw(graphics);
        }
        HUDWindow::draw(graphics);
    }
    if (showsSideImages(state) && mContext != nullptr && mContext->mBoard != nullptr)
    {
        mContext->mBoard->drawSideImages(graphics);
    }
    // Set on every path, so whatever is drawn next does not inherit a blend mode or tint from
    // here.
    graphics->SetBlendMode(1);
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

// Unlike a press, a move also reaches the display itself and the spell buttons while a window is
// open, so they can keep following the pointer.
void HUD::onMouseMove(int x, int y)
{
    HUDWindow::onMouseMove(x, y);
    if (HUDWindow* top = getTopWindow())
    {
        top->onMouseMove(x, y);
    }
    for (const auto& button : mSpellButtons)
    {
        button->onMouseMove(x, y);
    }
}

void HUD::onMouseDown(int x, int y)
{
    if (HUDWindow* top = getTopWindow())
    {
        top->onMouseDown(x, y);
    }
}

void HUD::onMouseUp(int x, int y)
{
    if (HUDWindow* top = getTopWindow())
    {
        top->onMouseUp(x, y);
    }
}

void HUD::onWheel(int delta)
{
    // The size is read again at each step, so the loop stays within bounds if a handler removes a
    // window. forwardChar() and forwardKeyDown() do the same.
    for (size_t i = 0; i < mWindows.size(); ++i)
    {
        mWindows[i]->onWheel(delta);
    }
}

void HUD::forwardChar(int character)
{
    for (size_t i = 0; i < mWindows.size(); ++i)
    {
        mWindows[i]->onChar(character);
    }
}

void HUD::forwardKeyDown(int key)
{
    for (size_t i = 0; i < mWindows.size(); ++i)
    {
        mWindows[i]->onKeyDown(key);
    }
}

// Returns the index of a button, -1 for none, or -2 for a spell button that is hit but cannot be
// activated now.
int HUD::buttonIndexAt(int x, int y)
{
    if (!mWindows.empty())
    {
        // Topmost window first. When no window has a button there, the answer is -1, and a spell
        // button under the windows is not found.
        for (auto window = mWindows.rbegin(); window != mWindows.rend(); ++window)
        {
            if (const int index = (*window)->buttonIndexAt(x, y); index != -1)
            {
                return index;
            }
        }
        return -1;
    }
    // The display's own buttons win over spell buttons but report -1, because the indices returned
    // below are those of spell buttons.
    if (HUDWindow::buttonIndexAt(x, y) != -1)
    {
        return -1;
    }
    for (const auto& button : mSpellButtons)
    {
        if (button->canActivateAt(x, y))
        {
            return button->mIndex;
        }
        if (button->hitTest(x, y))
        {
            return -2;
        }
    }
    return -1;
}

std::wstring HUD::buttonNameAt(int x, int y)
{
    if (HUDWindow* top = getTopWindow())
    {
        return top->buttonNameAt(x, y);
    }
    // A spell button that cannot be activated gives no name here; the search then goes on to the
    // display's own buttons.
    for (const auto& button : mSpellButtons)
    {
        if (button->canActivateAt(x, y))
        {
            return button->mName;
        }
    }
    return HUDWindow::buttonNameAt(x, y);
}

void HUD::addSpellButton(int spellId)
{
    if (mContext == nullptr || mContext->mSpells == nullptr || mContext->mController == nullptr ||
        !mContext->mSpells->hasSpell(spellId))
    {
        return;
    }
    const UpgradeState state = mContext->mController->getUpgradeState();
    // Unlocks are asked for by the spell's prototype id, not by the spell id itself.
    const int protoId = mContext->mSpells->getSpellProtoId(spellId);
    // The check itself may be unset, which counts as locked, so it is tested before it is called.
    if (!state.isUnlocked || !state.isUnlocked(protoId))
    {
        return;
    }
    const render::Image* icon = mContext->mSpells->getSpellImage(spellId, 0);
    if (icon == nullptr || icon->GetWidth() <= 0.0f)
    {
        PV_LOG(L"Spell %d has no usable icon; it gets no button\n") % spellId;
        return;
    }
    // Taken after the checks above, so a refused spell uses up no slot: if the first spell is
    // added, the second is locked and the third passes, the third gets index 1. The index is also
    // the button's place in mSpellButtons.
    const size_t index = mSpellButtons.size();
    if (index >= mSpellSlots.size())
    {
        PV_LOG(L"Spell %d finds no free spell slot in %s; it gets no button\n") % spellId %
            kLayout;
        return;
    }
    const OstrelFrameEntry& slot = *mSpellSlots[index];
    auto button = std::make_unique<HUDSpellButton>(mContext, spellId);
    // A button is placed by its centre, a slot by its corner: x 100 and width 60 give 130.
    button->mX = slot.mRect.x + slot.mRect.width * 0.5f;
    button->mY = slot.mRect.y + slot.mRect.height * 0.5f;
    button->mName = slot.mName;
    button->mIndex = int(index);
    mSpellButtons.push_back(std::move(button));
}

void HUD::resetSpellCooldowns()
{
    for (const auto& button : mSpellButtons)
    {
        button->resetCooldown();
    }
}

void HUD::clearSpellButtons()
{
    // With the list empty, the next addSpellButton() starts again at the first slot.
    mSpellButtons.clear();
}

void HUD::refreshLivesText()
{
    const HudController* controller = mContext ? mContext->mController : nullptr;
    if (controller != nullptr)
    {
        // The layout's "text/mana" shows the lives, for example "18/20".
        setText(L"text/mana", formatCounter(controller->getLives()) + L"/" +
                                  formatCounter(controller->getMaxLives()));
    }
}

void HUD::refreshWaveText()
{
    const HudController* controller = mContext ? mContext->mController : nullptr;
    if (controller == nullptr)
    {
        return;
    }
    // The running (or next) main wave: 1/5 before the first, 5/5 from the
    // start of the last on.
    const int count = controller->getMainWaveCount();
    // The limit also covers a level without main waves: the smaller of 1 and 0 gives "0/0".
    const int running = std::min(controller->getFinishedMainWaves() + 1, count);
    setText(L"text/waves", LocalStrings::Instance()->get(L"game_wave") + L" " +
                               formatCounter(float(running)) + L"/" + std::to_wstring(count));
}

// Reads the money at the moment of the call, so it has to run after the wallet has changed, not
// before. The same holds for refreshGemsText().
void HUD::refreshCoinsText()
{
    if (mContext != nullptr && mContext->mController != nullptr)
    {
        setText(L"text/coins", std::to_wstring(mContext->mController->getMoney()));
    }
}

void HUD::refreshGemsText()
{
    if (mContext != nullptr && mContext->mController != nullptr)
    {
        setText(L"text/crystals", std::to_wstring(mContext->mController->getGems()));
    }
}
