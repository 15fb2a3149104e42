/*
 * Stands in for the game's HUD in tests and works in both directions: commands leave a trace in
 * mCalls or in a field of their own, and questions are answered from buttons, spell ids and flags
 * the test fills in beforehand. Several screen commands go through show, which logs the call and
 * then writes a number to an int the test may have attached, so code that reads the screen state
 * sees it change. Afterwards the test reads the fields directly, or picks calls out of the log
 * with Count and Starting.
 */
#pragma once

#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/ResultWindowPort.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test
{

// A result window that keeps what it is told: the last visibility of each
// layer and the last text and font of each anchor.
class RecordingResultWindow : public ResultWindowPort
{
public:
    void setLayerVisible(const std::wstring& name, bool visible) override
    {
        // A repeated name overwrites the earlier value, and a name never passed has no entry, so a
        // test can tell a hidden layer from one that was never touched.
        mLayers[name] = visible;
    }
    void setText(const std::wstring& anchor, const std::wstring& text,
                 const std::wstring& font) override
    {
        mTexts[anchor] = {text, font};
    }

    std::map<std::wstring, bool> mLayers;
    std::map<std::wstring, std::pair<std::wstring, std::wstring>> mTexts; // text, font
};

// Records the HUD's calls in order, each as its name followed by its
// arguments ("addSpellButton 2", "showMessage caption|text|6"), and keeps the
// result windows it is asked to push.
class RecordingHud : public HudPort
{
public:
    void refreshCoinsText() override { mCalls.push_back(L"refreshCoinsText"); }
    void refreshGemsText() override { mCalls.push_back(L"refreshGemsText"); }
    void refreshLivesText() override { mCalls.push_back(L"refreshLivesText"); }
    void refreshWaveText() override { mCalls.push_back(L"refreshWaveText"); }
    void resetSpellCooldowns() override { mCalls.push_back(L"resetSpellCooldowns"); }
    void clearSpellButtons() override { mCalls.push_back(L"clearSpellButtons"); }
    void addSpellButton(int spellId) override
    {
        mCalls.push_back(L"addSpellButton " + std::to_wstring(spellId));
    }
    void deleteStackedWindows() override { mCalls.push_back(L"deleteStackedWindows"); }
    ResultWindowPort* pushResultWindow(bool victory) override
    {
        mCalls.push_back(victory ? L"pushResultWindow victory" : L"pushResultWindow defeat");
        // The window is owned here and the caller gets a plain pointer. As each window is
        // allocated on its own, that pointer stays valid when the vector grows, until the entry is
        // removed or this HUD is destroyed.
        mResultWindows.push_back(std::make_unique<RecordingResultWindow>());
        return mResultWindows.back().get();
    }
    void showUnlockMessage(const std::vector<int>& ids) override
    {
        std::wstring call = L"showUnlockMessage";
        for (const int id : ids)
        {
            // Ids 4 and 7 give "showUnlockMessage 4 7"; an empty list leaves the bare name with no
            // trailing space.
            call += L" " + std::to_wstring(id);
        }
        mCalls.push_back(call);
    }
    void showMessage(const std::wstring& caption, const std::wstring& text,
                     int returnState) override
    {
        show(L"showMessage " + caption + L"|" + text + L"|" + std::to_wstring(returnState), 16);
        // The return state is kept apart from the screen state. With both pointers attached and
        // returnState 6, show has just written 16 to the screen state, and 6 goes only here.
        if (mMessageReturn != nullptr)
        {
            *mMessageReturn = returnState;
        }
    }
    void showLevelSelect() override { show(L"showLevelSelect", 6); }

    void closeTopWindow() override { mCalls.push_back(L"closeTopWindow"); }
    void showEpisodeSelect() override { show(L"showEpisodeSelect", 5); }
    void showShop(int mode) override { show(L"showShop " + std::to_wstring(mode), 8); }
    void showMainMenu() override { show(L"showMainMenu", 7); }
    void showNameInput() override { mCalls.push_back(L"showNameInput"); }
    void showConfirmDialog(const std::wstring& caption, const std::wstring& text,
                           int returnState) override
    {
        // Unlike showMessage, this writes neither the screen state nor mMessageReturn; returnState
        // is found only at the end of the logged text.
        mCalls.push_back(L"showConfirmDialog " + caption + L"|" + text + L"|" +
                         std::to_wstring(returnState));
    }
    void showProfiles() override { show(L"showProfiles", 13); }
    void startNextLevel() override { mCalls.push_back(L"startNextLevel"); }
    void pushIngameMenu() override { mCalls.push_back(L"pushIngameMenu"); }

    // Answers from the script: the name and the index of the first scripted
    // rectangle holding the point.
    std::wstring buttonNameAt(int x, int y) override
    {
        const Button* button = buttonAt(x, y);
        return button != nullptr ? button->mName : std::wstring();
    }
    int buttonIndexAt(int x, int y) override
    {
        const Button* button = buttonAt(x, y);
        // A Button's default index is -1 too, so one scripted with that index can be told from a
        // miss only by its name.
        return button != nullptr ? button->mIndex : -1;
    }
    void setButtonVisible(const std::wstring& name, bool visible) override
    {
        // Kept for the test to read; buttonAt does not look at it, so a button hidden here is
        // still found under its rectangle.
        mVisible[name] = visible;
    }
    math::Rect<float> buttonRect(const std::wstring& name) override
    {
        for (const Button& button : mButtons)
        {
            if (button.mName == name)
            {
                return button.mRect;
            }
        }
        // An unknown name gives an empty-braced rectangle instead of an error. Where two buttons
        // share a name, the first one added wins.
        return {};
    }

    int getSpellButtonCount() override { return int(mSpellIds.size()); }
    // at() throws std::out_of_range for an index past the list, and for a negative one too, since
    // the cast turns it into a huge size_t.
    int getSpellButtonSpellId(int index) override { return mSpellIds.at(size_t(index)); }
    math::Point3 getSpellButtonPosition(int index) override
    {
        // Buttons sit in a row 100 units apart, so index 2 is at (200, 700). The index is not
        // checked against mSpellIds.
        return {100.0f * float(index), 700.0f, 0.0f};
    }
    void startSpellCooldown(int index) override
    {
        mCalls.push_back(L"startSpellCooldown " + std::to_wstring(index));
    }
    int getUiBlock() override { return mUiBlock; }

    void onMouseDown(int x, int y) override { mCalls.push_back(L"onMouseDown " + At(x, y)); }
    void onMouseUp(int x, int y) override { mCalls.push_back(L"onMouseUp " + At(x, y)); }
    void onMouseMove(int x, int y) override
    {
        // Moves are counted instead of logged, so they add no entries to a log that a test
        // compares as a whole.
        ++mMoves;
        mLastMove = {float(x), float(y), 0.0f};
    }
    void onWheel(int delta) override { mCalls.push_back(L"onWheel " + std::to_wstring(delta)); }
    void update(float dt) override { mUpdated += dt; }

    // A scripted button: what the name and index questions answer inside
    // its rectangle.
    struct Button
    {
        std::wstring mName;
        int mIndex = -1;
        math::Rect<float> mRect;
    };
    void AddButton(const std::wstring& name, int index, const math::Rect<float>& rect)
    {
        mButtons.push_back({name, index, rect});
    }

    void refreshTopWindow() override { mCalls.push_back(L"refreshTopWindow"); }
    bool isShopBlocked() const override { return mShopBlocked; }
    void showSplashScreens() override { mCalls.push_back(L"showSplashScreens"); }
    void forwardKeyDown(int key) override
    {
        mCalls.push_back(L"forwardKeyDown " + std::to_wstring(key));
    }
    void forwardChar(int character) override
    {
        mCalls.push_back(L"forwardChar " + std::to_wstring(character));
    }
    void draw(render::Graphics*) override { mCalls.push_back(L"draw"); }
    void drawWindows(render::Graphics*, int pass) override
    {
        mCalls.push_back(L"drawWindows " + std::to_wstring(pass));
    }
    void setShopBlock(int value) override
    {
        mCalls.push_back(L"setShopBlock " + std::to_wstring(value));
    }
    void setUiBlock(int value) override
    {
        // Only logged: mUiBlock keeps its value, so getUiBlock goes on answering what the test
        // set.
        mCalls.push_back(L"setUiBlock " + std::to_wstring(value));
    }

    int Count(const std::wstring& call) const
    {
        // The whole text must match, arguments included: Count(L"draw") does not count
        // "drawWindows 0".
        return int(std::count(mCalls.begin(), mCalls.end(), call));
    }
    // The calls whose text begins with prefix, in order.
    std::vector<std::wstring> Starting(const std::wstring& prefix) const
    {
        std::vector<std::wstring> found;
        for (const std::wstring& call : mCalls)
        {
            // rfind from position 0 can match only at the start, so this is a prefix test. It does
            // not stop at word ends: L"draw" also finds "drawWindows 0".
            if (call.rfind(prefix, 0) == 0)
            {
                found.push_back(call);
            }
        }
        return found;
    }

    std::vector<std::wstring> mCalls;
    std::vector<std::unique_ptr<RecordingResultWindow>> mResultWindows;
    std::vector<Button> mButtons;
    std::map<std::wstring, bool> mVisible; // the last visibility of each button
    std::vector<int> mSpellIds;            // the spell of each spell button
    int mUiBlock = 0;
    bool mShopBlocked = false;
    int mMoves = 0;
    math::Point3 mLastMove;
    float mUpdated = 0.0f;
    // Where the screens write the screen state they stand for, as the HUD
    // does; null writes nothing.
    int* mScreenState = nullptr;
    int* mMessageReturn = nullptr; // where a message records its return state

private:
    static std::wstring At(int x, int y) { return std::to_wstring(x) + L"," + std::to_wstring(y); }
    // The call is logged whether or not a state is attached. The int behind mScreenState belongs
    // to the test and must live as long as screens are shown through this HUD.
    void show(const std::wstring& call, int state)
    {
        mCalls.push_back(call);
        if (mScreenState != nullptr)
        {
            *mScreenState = state;
        }
    }
    // Buttons are tried in the order they were added, so the earlier one wins where rectangles
    // overlap. Left and top edges belong to a rectangle, right and bottom do not: x 10 with width
    // 30 holds 10 to 39, and a neighbour starting at 40 shares no point with it. The result points
    // into mButtons, so it must be read before another button is added.
    const Button* buttonAt(int x, int y) const
    {
        for (const Button& button : mButtons)
        {
            const math::Rect<float>& r = button.mRect;
            if (float(x) >= r.x && float(x) < r.x + r.width && float(y) >= r.y &&
                float(y) < r.y + r.height)
            {
                return &button;
            }
        }
        return nullptr;
    }
};

} // namespace test
