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
        mResultWindows.push_back(std::make_unique<RecordingResultWindow>());
        return mResultWindows.back().get();
    }
    void showUnlockMessage(const std::vector<int>& ids) override
    {
        std::wstring call = L"showUnlockMessage";
        for (const int id : ids)
        {
            call += L" " + std::to_wstring(id);
        }
        mCalls.push_back(call);
    }
    void showMessage(const std::wstring& caption, const std::wstring& text,
                     int returnState) override
    {
        mCalls.push_back(L"showMessage " + caption + L"|" + text + L"|" +
                         std::to_wstring(returnState));
    }
    void showLevelSelect() override { mCalls.push_back(L"showLevelSelect"); }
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
        mCalls.push_back(L"setUiBlock " + std::to_wstring(value));
    }

    int Count(const std::wstring& call) const
    {
        return int(std::count(mCalls.begin(), mCalls.end(), call));
    }
    // The calls whose text begins with prefix, in order.
    std::vector<std::wstring> Starting(const std::wstring& prefix) const
    {
        std::vector<std::wstring> found;
        for (const std::wstring& call : mCalls)
        {
            if (call.rfind(prefix, 0) == 0)
            {
                found.push_back(call);
            }
        }
        return found;
    }

    std::vector<std::wstring> mCalls;
    std::vector<std::unique_ptr<RecordingResultWindow>> mResultWindows;
};

} // namespace test
