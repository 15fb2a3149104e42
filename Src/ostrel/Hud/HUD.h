#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/ScreenStack.h"

#include <memory>
#include <string>
#include <vector>

class AnimationPlayer;
class HudWindowFactory;
class HUDSpellButton;

// The in-game head-up display and the manager of every game screen. As a
// window it shows the layout "ostrel/ui" with its buttons, the spell buttons
// and the counters of lives, waves, coins and gems. As the screen manager it
// keeps a stack of windows: it updates them, gives them input, deletes those
// that closed themselves and opens new screens through its show operations,
// each of which also sets the controller's screen state.
//
// Its layout is read with its own rules: root layers in listing order, only
// the layers directly inside "button" as buttons, the layers directly inside
// "spell" as spell slots, and text anchors keyed by full layer name
// ("text/coins").
class HUD : public HUDWindow, public HudPort, public ScreenStack
{
public:
    // The screen states the show operations set.
    enum Screen
    {
        kEpisodeSelect = 5,
        kLevelSelect = 6,
        kMainMenu = 7,
        kShop = 8,
        kUnlockMessage = 11,
        kSplash = 12,
        kProfiles = 13,
        kNewProfileName = 14,
        kRenameProfile = 15,
        kMessage = 16,
    };
    static constexpr int kHardcoreMode = 3;

    // Reads "ostrel/ui"; a layout that cannot be opened leaves the HUD empty,
    // with one log line.
    explicit HUD(const HudContext* context);
    ~HUD() override;

    // The HUD's own parts, then the spell buttons, then every stacked
    // window bottom to top; windows that closed themselves get onClose (all
    // of them first), are deleted, and the windows pushed meanwhile join.
    void update(float dt) override;
    // The aimed spell's cursor, the spell buttons and the layout, except on
    // the full screens; the side images on the screens that leave them free.
    // Stacked windows are drawn by drawWindows.
    void draw(render::Graphics* graphics) override;
    void onMouseMove(int x, int y) override;
    void onMouseUp(int x, int y) override;
    void onMouseDown(int x, int y) override;
    void onWheel(int delta) override;
    // With windows stacked, the first answer other than -1 from the top down.
    // Without, the index of the first spell button that can be cast at the
    // point, -2 when a cooling one is hit first, -1 otherwise; a point on
    // one of the HUD's layout buttons is -1, as their names handle them.
    int buttonIndexAt(int x, int y) override;
    // With windows stacked, the top window's answer. Without, the name of a
    // spell button that can be cast at the point (silent), else the HUD's
    // own layout button (with the click sound).
    std::wstring buttonNameAt(int x, int y) override;

    // The window stack.
    // The window joins the stack at the end of the next update; until then
    // it receives nothing.
    void pushWindow(std::unique_ptr<HUDWindow> window);
    // Deletes the top window at once, without onClose.
    void closeTopWindow() override;
    void refreshTopWindow() override;
    // Every stacked window of that drawing pass, bottom to top.
    void drawWindows(render::Graphics* graphics, int pass);
    void forwardChar(int character);
    void forwardKeyDown(int key);
    HUDWindow* getTopWindow() const;
    const std::vector<std::unique_ptr<HUDWindow>>& getWindows() const { return mWindows; }
    size_t getPendingCount() const { return mPending.size(); }

    // The show operations.
    void showEpisodeSelect() override;
    void showLevelSelect() override;
    void showShop(int mode) override;
    void showMainMenu() override;
    void showUnlockMessage(const std::vector<int>& ids) override;
    void showSplashScreens() override;
    // The caller sets the state (new profile or rename) first.
    void showNameInput() override;
    void showMessage(const std::wstring& caption, const std::wstring& text,
                     int returnState) override;
    void showConfirmDialog(const std::wstring& caption, const std::wstring& text,
                           int returnState) override;
    void showProfiles() override;
    // The in-game menu pushed over the level; the screen state stays.
    void pushIngameMenu() override;
    ResultWindowPort* pushResultWindow(bool victory) override;
    void deleteStackedWindows() override;

    // The next level of the episode, or the episode select after its last.
    void startNextLevel() override;

    // Spell buttons.
    // A button for the spell at the next free spell slot, when the spells
    // sheet has the spell, its prototype is unlocked, it has a usable icon
    // and a slot is left (else one log line).
    void addSpellButton(int spellId) override;
    void resetSpellCooldowns() override;
    void clearSpellButtons() override;
    int getSpellButtonCount() override { return int(mSpellButtons.size()); }
    // The spell and centre of the button at the index; -1 and the origin
    // for an index that names no button.
    int getSpellButtonSpellId(int index) override;
    math::Point3 getSpellButtonPosition(int index) override;
    void startSpellCooldown(int index) override;

    // The HUD's own layout buttons by name; an unknown name changes nothing
    // and has an empty rectangle.
    void setButtonVisible(const std::wstring& name, bool visible) override;
    math::Rect<float> buttonRect(const std::wstring& name) override;
    int getUiBlock() override { return mUiBlock; }
    const std::vector<std::unique_ptr<HUDSpellButton>>& getSpellButtons() const
    {
        return mSpellButtons;
    }
    const std::vector<std::unique_ptr<OstrelFrameEntry>>& getSpellSlots() const
    {
        return mSpellSlots;
    }

    // The counters.
    void refreshLivesText() override;
    void refreshWaveText() override;
    void refreshCoinsText() override;
    void refreshGemsText() override;

    bool isShopBlocked() const override { return mShopBlock != 0; }

    void setShopBlock(int value) override { mShopBlock = value; }
    void setUiBlock(int value) override { mUiBlock = value; }
    int mShopBlock = 0; // set by the tutorial, read by the shop
    int mUiBlock = 0;   // set by the tutorial, read by the click handling

private:
    void readLayout();
    // The factory, with one log line when there is none.
    HudWindowFactory* windows(const wchar_t* screen) const;
    void setScreenState(int state);

    std::vector<std::unique_ptr<OstrelFrameEntry>> mSpellSlots;
    std::unique_ptr<AnimationPlayer> mSpellCursor;
    std::vector<std::unique_ptr<HUDWindow>> mWindows; // bottom first
    std::vector<std::unique_ptr<HUDWindow>> mPending;
    std::vector<std::unique_ptr<HUDSpellButton>> mSpellButtons;
};

// A counter's number: at most six significant digits, no trailing zeros
// (25.0 is "25").
std::wstring formatCounter(float value);
