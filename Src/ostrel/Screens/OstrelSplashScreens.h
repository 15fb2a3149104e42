#pragma once

#include "Src/ostrel/Hud/HUDWindow.h"

#include <memory>
#include <string>
#include <vector>

class HudPort;
class SplashPage;

// The logo pages shown once at start-up, in the order "logo/logo.ini" lists
// them, over the main menu's music. A press skips to the next page; after
// the last page the main menu opens.
class OstrelSplashScreens : public HUDWindow
{
public:
    static constexpr const wchar_t* kMusic = L"ostrel/data/music/main_menu.ogg";

    // Reads the pages and starts the main menu's music. The HUD opens the
    // main menu when the pages have run out.
    OstrelSplashScreens(const HudContext* context, HudPort* hud);
    ~OstrelSplashScreens() override;

    // The current page.
    void draw(render::Graphics* graphics) override;
    // Runs the current page while the window is alive; past the last page
    // the window closes itself.
    void update(float dt) override;
    void onClose() override;
    // Any press skips the current page, silently: "done" once there is no
    // page left, else "".
    std::wstring buttonNameAt(int x, int y) override;

    int getCurrentPage() const { return mCurrentPage; }
    const std::vector<std::unique_ptr<SplashPage>>& getPages() const { return mPages; }

private:
    bool hasCurrentPage() const { return mCurrentPage < int(mPages.size()); }

    HudPort* mHud;
    std::vector<std::unique_ptr<SplashPage>> mPages;
    int mCurrentPage = 0;
};
