/*
 * Ties the engine's application callbacks to the game board. LoadSettings settles the caption and
 * the starting screen mode, then Start loads the shader and pictures and creates the board. From
 * then on keys, deactivation and the options dialog reach the game through mBoard or its map, and
 * either may still be null, so each path checks first. Missing pictures or a missing shader do not
 * stop the start.
 */
#include "Src/ostrel/Game.h"


#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Profiles.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Sound/SoundSystem.h"
#include "Core/Widget/FrameManager.h"
#include "Framework/GameWindow.h"
#include "Src/ostrel/Board/GameWindow.h"
#include "Src/ostrel/Board/MobShader.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Screens/OptionsDialog.h"

#include <tinyxml2.h>

namespace
{

// The menu screens whose side bars show the side pictures: the episode and
// level select, the upgrade shop and a modal message.
bool showsSides(int state)
{
    return state == 5 || state == 6 || state == 8 || state == 16;
}

} // namespace

Game::Game()
{
    mDesignWidth = 1024;
    mDesignHeight = 768;
    mWideWidth = 1366;
    mCompanyFolder = L"Dunmarrow";
    mProductFolder = L"Zenth";
    sGame = this;
}

Game::~Game()
{
    // This body runs before the members and the engine base are destroyed, so the atlases, frames
    // and pictures are released while the base's renderer still exists.
    if (render::ParticleSystem* particles = render::ParticleSystem::Peek())
    {
        particles->ReleaseAtlases();
    }
    if (mFrameManager != nullptr)
    {
        mFrameManager->RemoveAllFrames(true, false);
    }
    // Removing the frames deleted the board, so the plain pointers to it are cleared and getMap()
    // answers null from here on.
    mBoard = nullptr;
    mScreen = nullptr;
    mLoading.reset();
    mLeftSide.reset();
    mRightSide.reset();
    mMobShader = resource::ResourceHandle<TMobShader>();
    // Clears the shared pointer only if it still names this object, so another Game that has since
    // registered itself stays reachable.
    if (sGame == this)
    {
        sGame = nullptr;
    }
}

bool Game::startsWindowed(const tinyxml2::XMLElement* profile)
{
    const tinyxml2::XMLElement* fullscreen =
        profile != nullptr ? profile->FirstChildElement("fs") : nullptr;
    if (fullscreen == nullptr)
    {
        return false;
    }
    // An "fs" element whose "v" is true gives false here; one without a readable "v" counts as not
    // fullscreen and gives true. That differs from a missing "fs", which starts fullscreen.
    return !fullscreen->BoolAttribute("v", false);
}

PvResultEnum Game::LoadSettings()
{
    mCaption = LocalStrings::Instance()->get(L"game_caption");
    file::Profiles* profiles = file::Profiles::Instance();
    profiles->Load();
    // No window exists yet, so the choice is kept in mStartWindowed, which isWindowed() answers
    // with until there is one.
    mStartWindowed = startsWindowed(profiles->GetCurrentProfile());
    return PV_OK;
}

PvResultEnum Game::Start()
{
    // A failed load is not an error for Start: the handle goes back to empty and the start
    // continues.
    if (mRender->LoadShader<TMobShader>(L"ostrel/Shaders/MobShader/DX/", &mMobShader) != PV_OK)
    {
        PV_LOG(L"The mob shader does not load; units are drawn without their tint\n");
        mMobShader = resource::ResourceHandle<TMobShader>();
    }

    // The container has to live just long enough for the two loads. If it does not open, both
    // pictures stay null and drawSides() draws nothing.
    std::unique_ptr<file::ImageContainer> sides(
        file::FileManager::Instance()->OpenImageContainer(L"ostrel/data/sides"));
    if (sides != nullptr)
    {
        mLeftSide.reset(LoadImage(L"l", sides.get()));
        mRightSide.reset(LoadImage(L"r", sides.get()));
    }
    mLoading.reset(LoadImage(L"ostrel/data/loading", nullptr));

    // SetScreen puts the board among the engine's frames, which the destructor removes; mBoard is
    // a plain pointer beside that and must not be deleted here.
    mBoard = new GameWindow(this);
    SetScreen(mBoard);
    return PV_OK;
}

PvResultEnum Game::OnUpdate(float)
{
    return PV_OK;
}

OstrelMap* Game::getMap() const
{
    return mBoard != nullptr ? mBoard->getMap() : nullptr;
}

TMobShader* Game::getMobShader() const
{
    return mMobShader.Get();
}

// ---------------------------------------------------------------------------
// Bars, sides and the loading frame

PvResultEnum Game::DrawLetterbox(render::Graphics* graphics)
{
    const OstrelMap* map = getMap();
    // Without a controller, or on a screen that has no sides, nothing is drawn into the bars, not
    // even the engine's black.
    if (map == nullptr || !showsSides(map->getScreenState()))
    {
        return PV_OK;
    }
    if (!mLayout.mSideBars)
    {
        return framework::GameApplication::DrawLetterbox(graphics);
    }
    const math::Rect<float>& left = mLayout.mDrawBar1;
    const math::Rect<float>& right = mLayout.mDrawBar2;
    // The pictures meet the inner edges of the bars: with a left bar from 0 to 171 and a right bar
    // starting at 1195, the left picture ends at 171 and the right one begins at 1195.
    drawSides(graphics, left.x + left.width, right.x, left.y, left.height);
    return PV_OK;
}

PvResultEnum Game::drawSideImages(render::Graphics* graphics)
{
    // In design coordinates the pictures lie outside the 1024 x 768 area: the left one ends at 0
    // and reaches into negative x, the right one begins at 1024.
    drawSides(graphics, 0.0f, float(mDesignWidth), 0.0f, float(mDesignHeight));
    return PV_OK;
}

void Game::drawSides(render::Graphics* graphics, float leftX, float rightX, float y,
                     float height)
{
    if (mLeftSide == nullptr || mRightSide == nullptr || mLeftSide->GetHeight() <= 0.0f)
    {
        return; // nothing to scale by
    }
    // Both pictures take the left one's scale, so they match in height only if their files do. A
    // height of 768 and a picture 1536 high give 0.5.
    const float scale = height / mLeftSide->GetHeight();
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    graphics->DrawImage(mLeftSide.get())
        .Anchor(render::kAnchorEnd, render::kAnchorStart)
        .Translate({leftX, y, 0.0f})
        .Scale(scale);
    graphics->DrawImage(mRightSide.get())
        .Anchor(render::kAnchorStart, render::kAnchorStart)
        .Translate({rightX, y, 0.0f})
        .Scale(scale);
}

void Game::drawLoadingFrame()
{
    // BeginFrame comes last in the test because once it succeeds the frame must be finished with
    // EndFrame below.
    if (mRender == nullptr || !mRender->IsReady() || mRender->BeginFrame() != PV_OK)
    {
        return;
    }
    {
        // The inner block destroys the Graphics before EndFrame, so it does not outlive the frame
        // it draws into.
        render::Graphics backBuffer(mRender.get());
        backBuffer.Clear(render::kClearColor, render::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        if (mLoading != nullptr)
        {
            // With a render target in use the picture needs the layout's target scale; without one
            // it is drawn at its own size.
            if (mRenderTarget != nullptr)
            {
                backBuffer.DrawImage(mLoading.get())
                    .ScaleXY({mLayout.mTargetScaleX, mLayout.mTargetScaleY, 0.0f});
            }
            else
            {
                backBuffer.DrawImage(mLoading.get());
            }
        }
    }
    mRender->EndFrame();
    mRender->Present();
    mRender->Execute();
}

// ---------------------------------------------------------------------------
// Activation, screen mode and keys

void Game::OnActivate()
{
    SoundSystem::Instance()->ResumeAll();
}

void Game::OnDeactivate()
{
    // Sound stops even when there is no map yet. OnActivate resumes the sound but tells the map
    // nothing.
    SoundSystem::Instance()->PauseAll();
    if (OstrelMap* map = getMap())
    {
        map->onDeactivate();
    }
}

PvResultEnum Game::SwitchScreenMode()
{
    // The mode is compared before and after, since a successful call alone does not prove a
    // change. The profile is written only when the mode really differs, and not at all when no
    // progress is loaded.
    const bool wasWindowed = isWindowed();
    if (PvResultEnum result = framework::GameApplication::SwitchScreenMode(); result != PV_OK)
    {
        return result;
    }
    const OstrelMap* map = getMap();
    if (isWindowed() != wasWindowed && map != nullptr && map->getServices().mProgress != nullptr)
    {
        map->getServices().mProgress->setFullscreen(!isWindowed());
    }
    return PV_OK;
}

bool Game::isWindowed() const
{
    return mWindow != nullptr ? mWindow->IsWindowed() : mStartWindowed;
}

void Game::switchScreenMode()
{
    SwitchScreenMode();
}

void Game::quit()
{
    Finish();
}

PvResultEnum Game::OnKeyDown(int key)
{
    return mBoard != nullptr ? mBoard->OnKeyDown(key) : PV_OK;
}

PvResultEnum Game::OnKeyUp(int key)
{
    // The cast selects the OnKeyUp that the board inherits from WidgetListener; being a base class
    // call, it needs no runtime check.
    return mBoard != nullptr ? static_cast<widget::WidgetListener*>(mBoard)->OnKeyUp(key) : PV_OK;
}

PvResultEnum Game::OnChar(wchar_t character)
{
    return mBoard != nullptr ? mBoard->OnChar(character) : PV_OK;
}

void Game::openOptionsDialog()
{
    OstrelMap* map = getMap();
    OptionsServices services;
    services.mApp = this;
    services.mBoard = mBoard;
    // Progress is read from the map at each opening, so the dialog gets the current one. Without a
    // map, both progress and cheats are null, yet the dialog still opens.
    services.mProgress = map != nullptr ? map->getServices().mProgress : nullptr;
    services.mCheats = map;
    openModalDialog(new OptionsDialog(services), GetFrameManager());
}
