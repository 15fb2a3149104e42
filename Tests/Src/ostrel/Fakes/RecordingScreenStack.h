#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/ScreenStack.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test
{

// A window stack as the HUD keeps it, with a label per window, that records
// the screens' calls in order ("closeTopWindow", "showShop 0"). The screens
// it is asked to show are stand-ins labelled by the call; with a controller
// it sets their screen states as the HUD does (episode select 5, shop 8).
class RecordingScreenStack : public ScreenStack
{
public:
    ~RecordingScreenStack() override { clear(); }

    // Windows go top first, as the HUD deletes them.
    void clear()
    {
        while (!mWindows.empty())
        {
            mWindows.pop_back();
        }
    }
    HUDWindow* push(const std::string& label, std::unique_ptr<HUDWindow> window)
    {
        mWindows.emplace_back(label, std::move(window));
        return mWindows.back().second.get();
    }
    HUDWindow* top() const { return mWindows.empty() ? nullptr : mWindows.back().second.get(); }
    // The labels bottom to top.
    std::vector<std::string> labels() const
    {
        std::vector<std::string> labels;
        for (const auto& entry : mWindows)
        {
            labels.push_back(entry.first);
        }
        return labels;
    }

    void closeTopWindow() override
    {
        mCalls.push_back("closeTopWindow");
        if (!mWindows.empty())
        {
            mWindows.pop_back();
        }
    }
    void refreshTopWindow() override
    {
        mCalls.push_back("refreshTopWindow");
        if (HUDWindow* window = top())
        {
            window->refresh();
        }
    }
    void showEpisodeSelect() override
    {
        mCalls.push_back("showEpisodeSelect");
        setState(5);
        push("episode select", std::make_unique<HUDWindow>());
    }
    void showShop(int mode) override
    {
        mCalls.push_back("showShop " + std::to_string(mode));
        setState(8);
        push("shop " + std::to_string(mode), std::make_unique<HUDWindow>());
    }

    std::vector<std::pair<std::string, std::unique_ptr<HUDWindow>>> mWindows; // bottom first
    std::vector<std::string> mCalls;
    HudController* mController = nullptr;

private:
    void setState(int state)
    {
        if (mController != nullptr)
        {
            mController->setScreenState(state);
        }
    }
};

} // namespace test
