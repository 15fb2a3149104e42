/*
 * Sets the title screen up once in its constructor: layout and effects first, then the greeting
 * and the language picture. After that the base window does the per-frame work, and the same list
 * of emitters is advanced in update() and painted in draw(), after the base in both. refresh() can
 * be called again later, since it reads the current profile's name afresh each time.
 */
#include "Src/ostrel/Screens/HUDMainMenu.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/MenuFlow.h"
#include "Src/ostrel/Progress/PlayerProgress.h"

namespace
{

struct MenuEffect
{
    const char* mName;
    float mX;
    float mY;
};

const MenuEffect kEffects[] = {
    {"fog_01", 401, 263},
    {"blik_1", 335, 28},
    {"blik_2", 509, 100},
    {"blik_4", 380, 615},
};

const wchar_t* const kLanguages[] = {L"ru", L"en", L"de"};

// The strip below the buttons that opens the profiles screen.
constexpr int kProfileStripTop = 721;
constexpr int kProfileStripBottom = 1023;

constexpr int kMoveWithParticles = 1;
constexpr int kLoop = 1;

} // namespace

HUDMainMenu::HUDMainMenu(const HudContext* context) : HUDButtonWindow(context)
{
    playMusic(L"ostrel/data/music/main_menu.ogg");
    loadMenuLayout(L"ostrel/main_menu", false);
    if (context != nullptr && context->mController != nullptr)
    {
        context->mController->setReturnScreen(L"mmenu");
    }
    startEffects();
    setFont(boardFont(context, kFontMain42Condensed));
    refresh();
    // Without a flow the language is taken as "en". A code outside the list hides all three
    // pictures, while "de" shows the layer "de" and hides "ru" and "en".
    const std::wstring language =
        context != nullptr && context->mFlow != nullptr ? context->mFlow->getLanguage() : L"en";
    for (const wchar_t* code : kLanguages)
    {
        setLayerVisible(code, language == code);
    }
}

// Defined here because the header only forward-declares the emitter, and the unique_ptr list needs
// the complete type to delete its elements.
HUDMainMenu::~HUDMainMenu() = default;

// An effect the library lacks is left out.
void HUDMainMenu::startEffects()
{
    for (const MenuEffect& effect : kEffects)
    {
        std::unique_ptr<render::ParticleEmitter> emitter =
            render::ParticleSystem::Instance()->CreateEmitter(effect.mName);
        if (emitter == nullptr)
        {
            continue;
        }
        emitter->SetPosition({effect.mX, effect.mY, 0.0f}, kMoveWithParticles);
        emitter->SetLoopMode(kLoop);
        emitter->SetState(render::kParticlePlaying);
        mEffects.push_back(std::move(emitter));
    }
}

void HUDMainMenu::refresh()
{
    std::wstring name;
    if (mContext != nullptr && mContext->mProgress != nullptr)
    {
        name = mContext->mProgress->getCurrentProfileName();
    }
    LocalStrings* strings = LocalStrings::Instance();
    // Reached both without progress and with no current profile, so the two halves of the greeting
    // have a name between them.
    if (name.empty())
    {
        name = strings->get(L"unnamed_player");
    }
    setText(L"greet", strings->get(L"greet_1") + name + strings->get(L"greet_2"));
}

void HUDMainMenu::update(float dt)
{
    HUDButtonWindow::update(dt);
    for (const auto& effect : mEffects)
    {
        effect->Update(dt);
    }
}

void HUDMainMenu::draw(render::Graphics* graphics)
{
    HUDButtonWindow::draw(graphics);
    for (const auto& effect : mEffects)
    {
        graphics->DrawParticles(effect.get());
    }
}

void HUDMainMenu::onMouseMove(int x, int y)
{
    moveOwnButtons(x, y);
}

std::wstring HUDMainMenu::buttonNameAt(int x, int y)
{
    // Tested before the base and without looking at x, so in these rows the strip wins over a
    // button that reaches into them.
    if (kProfileStripTop <= y && y <= kProfileStripBottom)
    {
        return L"profile";
    }
    return HUDButtonWindow::buttonNameAt(x, y);
}
