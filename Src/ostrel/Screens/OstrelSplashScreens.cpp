/*
 * Runs a list of pages one after another and then ends the window. The constructor builds the
 * pages; update moves mCurrentPage on when a page reports kDone, and a press moves the same index
 * through buttonNameAt. Once the index is past the end, update clears mAlive, and onClose asks the
 * HUD for the main menu.
 */
#include "Src/ostrel/Screens/OstrelSplashScreens.h"

#include "Core/Render/Image.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Screens/LogoPages.h"
#include "Src/ostrel/Screens/SplashPage.h"

OstrelSplashScreens::OstrelSplashScreens(const HudContext* context, HudPort* hud)
    : HUDWindow(context), mHud(hud)
{
    for (const std::string& name : readLogoNames(kLogoListPath))
    {
        mPages.push_back(std::make_unique<SplashPage>(loadLogoImage(name)));
    }
    playMusic(kMusic);
}

OstrelSplashScreens::~OstrelSplashScreens() = default;

void OstrelSplashScreens::draw(render::Graphics* graphics)
{
    if (hasCurrentPage())
    {
        mPages[size_t(mCurrentPage)]->draw(graphics);
    }
}

void OstrelSplashScreens::update(float dt)
{
    if (!mAlive)
    {
        return;
    }
    if (hasCurrentPage())
    {
        SplashPage& page = *mPages[size_t(mCurrentPage)];
        page.update(dt);
        if (page.getPhase() == SplashPage::kDone)
        {
            ++mCurrentPage;
        }
    }
    // Tested again after the step above, so the update that finishes the last page also ends the
    // window; an empty list ends it on the first update.
    if (!hasCurrentPage())
    {
        mAlive = false;
    }
}

void OstrelSplashScreens::onClose()
{
    if (mHud != nullptr)
    {
        mHud->showMainMenu();
    }
}

std::wstring OstrelSplashScreens::buttonNameAt(int x, int y)
{
    if (hasCurrentPage())
    {
        ++mCurrentPage;
    }
    return hasCurrentPage() ? L"" : L"done";
}
