/*
 * Builds the controller and passes the engine's callbacks on to it, with two window slots drawn
 * above the map. Presses, releases and moves go to the modal window while one is held and
 * otherwise to the map; drags reach both, and the wheel goes to the map in either case. Characters
 * and keys go through the HUD, which is there only after Init has attached the services. A window
 * ends by no longer being alive, and Update then empties its slot.
 */
#include "Src/ostrel/Board/GameWindow.h"

#include "Core/Base/Log.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleSystem.h"
#include "Framework/GameApplication.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Game.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Hud/HUDWindow.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Screens/HUDLevelName.h"

namespace
{

// The pointer in canvas units, truncated toward zero.
int truncated(float value)
{
    // 12.9 gives 12 and -0.5 gives 0, so points just left of or above the origin count as 0.
    return int(value);
}

constexpr int kLeftButton = 1;

} // namespace

const std::vector<std::wstring>& GameWindow::fontNames()
{
    static const std::vector<std::wstring> names = {
        L"ostrel/data/fonts/main_32_1", L"ostrel/data/fonts/main_32_2",
        L"ostrel/data/fonts/main_42_1", L"ostrel/data/fonts/main_42_2",
        L"ostrel/data/fonts/main_80",   L"ostrel/data/fonts/main_42_3",
    };
    return names;
}

// The fallback is looked up once, here, so the game must exist by now when no application is
// passed; Init dereferences the result.
GameWindow::GameWindow(AppPort* app) : mApp(app != nullptr ? app : Game::Get()) {}

// Spelled out because members are destroyed in reverse order of declaration: the fonts would go
// before the map, and the tutorial inside mServices would outlive the map it points to. The
// windows go first, as the title card is given a reference to the map.
GameWindow::~GameWindow()
{
    mModal.reset();
    mOverlay.reset();
    mServices.detachTutorial();
    mMap.reset();
}

PvResultEnum GameWindow::Init()
{
    SetHitRect({-10000.0f, -10000.0f, 20000.0f, 20000.0f});
    SetFocusWidget(this);
    mPointerX = 0;
    mPointerY = 0;

    framework::GameApplication* app = framework::GameApplication::Get();
    render::Render* render = app != nullptr ? app->GetRender() : nullptr;
    render::ParticleSystem* particles = render::ParticleSystem::Instance();
    particles->SetFolder("ostrel/fx/");
    // A missing effect library or font is only logged; start-up goes on and Init still returns
    // PV_OK.
    if (particles->Load("fx2.ptc", render) != PV_OK)
    {
        PV_LOG(L"The effect library ostrel/fx/fx2.ptc does not load; effects are not shown\n");
    }
    // Loaded before the controller starts, so font() can already answer while attach runs.
    loadFonts();

    mModal.reset();
    mOverlay.reset();
    mMap = std::make_unique<OstrelMap>();
    // The board is passed twice, once as the BoardPort and once as the ModalSlot.
    mServices.attach(*mMap, *this, *this, *mApp);
    // The first screen: the logo splash, which opens the main menu.
    if (HudPort* hud = getHud())
    {
        hud->showSplashScreens();
    }
    return PV_OK;
}

void GameWindow::loadFonts()
{
    framework::GameApplication* app = framework::GameApplication::Get();
    mFonts.clear();
    for (const std::wstring& name : fontNames())
    {
        resource::ResourceHandle<render::BMFont> font =
            resource::ResourceManager::Instance()->Get<render::BMFont>(name);
        if (!font)
        {
            PV_LOG(L"The font %s cannot be made\n") % name;
            continue;
        }
        font->SetRender(app != nullptr ? app->GetRender() : nullptr);
        // The resource manager may hand back a font that is already loaded, and then Load is
        // skipped. A font that fails is left out of mFonts, so font() returns null for its name.
        if (!font->IsLoaded() && font->Load() != PV_OK)
        {
            PV_LOG(L"The font %s does not load; texts keep the current font\n") % name;
            continue;
        }
        mFonts.emplace_back(name, font);
    }
}

// Matches the full name exactly. The pointer is borrowed from the handle in mFonts; callers must
// expect null for a name that is unknown or did not load.
render::Font* GameWindow::font(const std::wstring& name)
{
    for (const auto& [fontName, handle] : mFonts)
    {
        if (fontName == name)
        {
            return handle.Get();
        }
    }
    return nullptr;
}

HudPort* GameWindow::getHud() const
{
    return mServices.getHud();
}

// A new card replaces one still showing; it ends itself after its fades.
void GameWindow::showLevelTitle()
{
    if (mMap == nullptr)
    {
        return;
    }
    setOverlayWindow(std::make_unique<HUDLevelName>(mMap->getHudContext(), *mMap));
}

void GameWindow::drawSideImages(render::Graphics* graphics)
{
    if (Game* game = Game::Get())
    {
        game->drawSideImages(graphics);
    }
}

void GameWindow::setModalWindow(std::unique_ptr<HUDWindow> window)
{
    // Destroys the previous window at once, alive or not; a null window just empties the slot.
    mModal = std::move(window);
}

void GameWindow::setOverlayWindow(std::unique_ptr<HUDWindow> window)
{
    mOverlay = std::move(window);
}

PvResultEnum GameWindow::Update(float dt)
{
    // A window that ends during its own update keeps its slot for the rest of that frame: ending
    // in frame 10, it is still drawn in frame 10 and deleted by the Update of frame 11.
    for (std::unique_ptr<HUDWindow>* slot : {&mModal, &mOverlay})
    {
        if (*slot == nullptr)
        {
            continue;
        }
        if ((*slot)->mAlive)
        {
            (*slot)->update(dt);
        }
        else
        {
            slot->reset();
        }
    }
    // The map advances even while a modal window is up; nothing here pauses it.
    if (mMap != nullptr)
    {
        mMap->update(dt);
    }
    return PV_OK;
}

PvResultEnum GameWindow::OnBeforeDraw(render::Graphics* graphics, layer::Layer*)
{
    graphics->SetBlendMode(render::kBlendAlpha);
    if (mMap != nullptr)
    {
        mMap->draw(*graphics);
    }
    return PV_OK;
}

PvResultEnum GameWindow::OnAfterDraw(render::Graphics* graphics, layer::Layer*)
{
    // Drawn after the map, with the overlay last, so the title card lies over a modal window.
    if (mModal != nullptr)
    {
        mModal->draw(graphics);
    }
    if (mOverlay != nullptr)
    {
        mOverlay->draw(graphics);
    }
    return PV_OK;
}

PvResultEnum GameWindow::HandleMouseDown(const math::Point3& point, int button)
{
    if (button != kLeftButton)
    {
        return PV_OK;
    }
    const int x = truncated(point.x);
    const int y = truncated(point.y);
    if (mModal != nullptr)
    {
        mModal->onMouseDown(x, y);
        mModal->onMouseMove(x, y);
    }
    else if (mMap != nullptr)
    {
        mMap->onMouseDown(x, y);
    }
    return PV_OK;
}

PvResultEnum GameWindow::HandleMouseUp(const math::Point3& point, int)
{
    const int x = truncated(point.x);
    const int y = truncated(point.y);
    if (mModal != nullptr)
    {
        mModal->onMouseUp(x, y);
    }
    else if (mMap != nullptr)
    {
        // For the map the release, not the press, makes the click.
        mMap->onClick(x, y);
    }
    return PV_OK;
}

PvResultEnum GameWindow::HandleMouseMove(const math::Point3& point)
{
    // Stored before forwarding, so a handler that asks getPointerPosition during this call gets
    // the new position.
    mPointerX = truncated(point.x);
    mPointerY = truncated(point.y);
    if (mModal != nullptr)
    {
        mModal->onMouseMove(mPointerX, mPointerY);
    }
    else if (mMap != nullptr)
    {
        mMap->onMouseMove(mPointerX, mPointerY);
    }
    return PV_OK;
}

PvResultEnum GameWindow::HandleMouseDrag(const math::Point3& point)
{
    const int x = truncated(point.x);
    const int y = truncated(point.y);
    // Unlike a plain move, a drag reaches the map even under a modal window, and the map gets it
    // first.
    if (mMap != nullptr)
    {
        mMap->onMouseMove(x, y);
    }
    if (mModal != nullptr)
    {
        mModal->onMouseMove(x, y);
    }
    return PV_OK;
}

PvResultEnum GameWindow::HandleMouseWheel(const math::Point3&, int16_t delta)
{
    if (mMap != nullptr)
    {
        mMap->onWheel(delta);
    }
    return PV_OK;
}

PvResultEnum GameWindow::OnChar(wchar_t character)
{
    if (HudPort* hud = getHud())
    {
        hud->forwardChar(character);
    }
    return PV_OK;
}

PvResultEnum GameWindow::OnKeyDown(int key)
{
    if (HudPort* hud = getHud())
    {
        hud->forwardKeyDown(key);
    }
    // The HUD has already had the key by now. Debug keys need both the cheat flag and a level in
    // play.
    if (mMap != nullptr && mMap->mCheatKeys && mMap->getScreenState() == kStatePlaying)
    {
        runDebugKey(key);
    }
    return PV_OK;
}

// The caller has checked that mMap is set. Letters match in lower case only: 'r' (114) restarts
// the level, while 'R' (82) falls through to the default.
void GameWindow::runDebugKey(int key)
{
    OstrelMap& map = *mMap;
    switch (key)
    {
    case 'r':
        map.restartLevel(); // rereads the sheets first
        break;
    case 'w':
        map.onVictory();
        break;
    case 'l':
        map.onDefeat();
        break;
    case '1':
        map.mDebugDisplay1 = !map.mDebugDisplay1;
        break;
    case '3':
        map.mDebugDisplay2 = !map.mDebugDisplay2;
        break;
    case 'm':
        map.mWallet->addMoney(1000);
        break;
    case 'c':
        map.mWallet->addGems(100);
        break;
    case 'h':
        // Both values are set, so the level continues at full lives, 100 of 100.
        map.mLives = 100.0f;
        map.mMaxLives = 100.0f;
        break;
    case '4':
        if (HudPort* hud = getHud())
        {
            hud->resetSpellCooldowns();
        }
        break;
    default:
        break;
    }
}
