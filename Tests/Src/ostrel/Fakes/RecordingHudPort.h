/*
 * Offers a lighter HUD for tests that care mainly about which calls were made: some commands
 * append narrow text to mCalls, the others do nothing and leave no trace. Questions get fixed
 * answers that describe a HUD with no buttons, no spells and no blocks, so nothing a command did
 * earlier changes what is answered later. Tests look the log up with count, and the texts of the
 * last confirm dialog are kept beside it.
 */
#pragma once

#include "Src/ostrel/Ports/HudPort.h"

#include <string>
#include <vector>

namespace test
{

// Records the HUD's calls by name, in order.
class RecordingHudPort : public HudPort
{
public:
    void refreshCoinsText() override { mCalls.push_back("refreshCoinsText"); }
    void refreshGemsText() override { mCalls.push_back("refreshGemsText"); }
    void refreshLivesText() override { mCalls.push_back("refreshLivesText"); }
    void refreshWaveText() override { mCalls.push_back("refreshWaveText"); }
    void resetSpellCooldowns() override { mCalls.push_back("resetSpellCooldowns"); }
    void clearSpellButtons() override { mCalls.push_back("clearSpellButtons"); }
    void addSpellButton(int spellId) override
    {
        mCalls.push_back("addSpellButton " + std::to_string(spellId));
    }
    void deleteStackedWindows() override { mCalls.push_back("deleteStackedWindows"); }
    ResultWindowPort* pushResultWindow(bool victory) override
    {
        mCalls.push_back(victory ? "pushResultWindow victory" : "pushResultWindow defeat");
        // No window is made, so the caller is handed null and must be ready for it; the log still
        // tells victory from defeat.
        return nullptr;
    }
    void showUnlockMessage(const std::vector<int>&) override
    {
        // The ids are dropped: the log shows that the message was asked for, but not what it
        // listed.
        mCalls.push_back("showUnlockMessage");
    }
    void showMessage(const std::wstring&, const std::wstring&, int returnState) override
    {
        // Only the return state is logged, so two messages with different texts and the same state
        // look alike.
        mCalls.push_back("showMessage " + std::to_string(returnState));
    }
    void showLevelSelect() override { mCalls.push_back("showLevelSelect"); }
    // An empty body leaves no entry, so count gives 0 for such a name even after the call was
    // made.
    void closeTopWindow() override {}
    void showEpisodeSelect() override {}
    void showShop(int) override {}
    void showMainMenu() override { mCalls.push_back("showMainMenu"); }
    void showNameInput() override {}
    void showProfiles() override {}
    void startNextLevel() override {}
    void pushIngameMenu() override {}
    std::wstring buttonNameAt(int, int) override { return {}; }
    int buttonIndexAt(int, int) override { return -1; }
    void setButtonVisible(const std::wstring&, bool) override {}
    math::Rect<float> buttonRect(const std::wstring&) override { return {}; }
    int getSpellButtonCount() override { return 0; }
    int getSpellButtonSpellId(int) override { return -1; }
    math::Point3 getSpellButtonPosition(int) override { return {}; }
    void startSpellCooldown(int) override {}
    int getUiBlock() override { return 0; }
    void onMouseDown(int, int) override {}
    void onMouseUp(int, int) override {}
    void onMouseMove(int, int) override {}
    void onWheel(int) override {}
    void update(float) override {}
    void refreshTopWindow() override { mCalls.push_back("refreshTopWindow"); }
    bool isShopBlocked() const override { return false; }
    void showConfirmDialog(const std::wstring& caption, const std::wstring& message,
                           int returnState) override
    {
        mCalls.push_back("showConfirmDialog " + std::to_string(returnState));
        // The texts stay out of the log and only the last dialog's are kept: a second dialog
        // overwrites the first, while both calls remain in mCalls.
        mDialogCaption = caption;
        mDialogMessage = message;
    }
    void showSplashScreens() override { mCalls.push_back("showSplashScreens"); }
    void forwardKeyDown(int key) override
    {
        mCalls.push_back("forwardKeyDown " + std::to_string(key));
    }
    void forwardChar(int character) override
    {
        mCalls.push_back("forwardChar " + std::to_string(character));
    }
    void draw(render::Graphics*) override { mCalls.push_back("draw"); }
    void drawWindows(render::Graphics*, int pass) override
    {
        mCalls.push_back("drawWindows " + std::to_string(pass));
    }
    void setShopBlock(int value) override
    {
        // Logged without being stored: isShopBlocked goes on answering false whatever value is
        // passed.
        mCalls.push_back("setShopBlock " + std::to_string(value));
    }
    void setUiBlock(int value) override
    {
        mCalls.push_back("setUiBlock " + std::to_string(value));
    }

    // Compares the full text with its argument: after drawWindows with pass 1, "drawWindows 1"
    // gives 1 and "drawWindows" alone gives 0.
    int count(const std::string& call) const
    {
        int n = 0;
        for (const auto& c : mCalls)
            n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> mCalls;
    std::wstring mDialogCaption;
    std::wstring mDialogMessage;
};

} // namespace test
