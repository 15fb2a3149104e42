/*
 * Builds the game's controller, connects its collaborators and advances them once a frame. startUp
 * creates the main collaborators that the caller left out and passes the set to attach, which adds
 * the wallet, the popups and, if needed, the wave manager. From then on update drives the frame:
 * the HUD, the tutorial and loose effects run in any screen state, the level's world only while
 * playing. Game time is frame time multiplied by the game speed, so speed 0 freezes the world
 * while the interface goes on.
 */
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Render/BMFont.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Src/ostrel/Combat/BulletManager.h"
#include "Src/ostrel/Combat/OstrelModifier.h"
#include "Src/ostrel/Combat/OstrelTower.h"
#include "Src/ostrel/Combat/ParticleList.h"
#include "Src/ostrel/Combat/SpellSheet.h"
#include "Core/Render/RenderTarget.h"
#include "Src/ostrel/Combat/OstrelTowerSpecial.h"
#include "Src/ostrel/Combat/SpecialList.h"
#include "Src/ostrel/Combat/WaveManager.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/EffectHandle.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Controller/FloatingPopups.h"
#include "Src/ostrel/Controller/TowerContextMenu.h"
#include "Src/ostrel/Controller/WaveHint.h"
#include "Src/ostrel/Hud/HUD.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Map/PathCache.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Ports/UnitView.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UnlockTable.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Screens/ScreenFactory.h"
#include "Src/ostrel/Tables/GameTables.h"

namespace
{

const wchar_t* const kPriceFont = L"ostrel/data/fonts/main_32_2";

// A playing copy of a looping effect of the library; null when the library
// lacks it, and every user skips a null effect.
std::unique_ptr<render::ParticleEmitter> startLoopingEffect(const char* name)
{
    std::unique_ptr<render::ParticleEmitter> emitter =
        render::ParticleSystem::Instance()->CreateEmitter(name);
    if (emitter != nullptr)
    {
        emitter->SetState(render::kParticlePlaying);
    }
    return emitter;
}

// Effects still playing advance; the others go.
void updateEffectList(EffectList& effects, float dt)
{
    // Stopped effects are removed before the update, so one that stops during this call stays in
    // the list until the next.
    std::erase_if(effects, [](const auto& effect) { return effect->isStopped(); });
    for (const auto& effect : effects)
    {
        effect->update(dt);
    }
}

} // namespace

// Members are initialised in the order of their declaration. The points and links must therefore
// be declared before the graph that takes them, and the graph before the path cache.
OstrelMap::OstrelMap()
    : mPickUps(std::make_unique<SpecialList>()), mBullets(std::make_unique<BulletManager>()),
      mParticles(std::make_unique<ParticleList>()), mPoints(std::make_unique<OstrelPointList>()),
      mLinks(std::make_unique<OstrelLinkList>()), mBuildSpots(std::make_unique<BuildSpotList>()),
      mDecorations(std::make_unique<DecorationList>(mDecorationEffects)),
      mSpriteEffects(std::make_unique<SpriteList>()), mGraph(*mPoints, *mLinks),
      mPathCache(std::make_unique<PathCache>(mGraph))
{
}

// The menu goes first, then the fight: the map modifiers let their effects
// go while the effect lists still exist, and the wave manager of the game's
// own start deletes its units while the controller they talk to is whole;
// the HUD's windows go while what they reach lives. The members then go in
// reverse order: the scene before the spots its entries point at, the
// decorations before the effect list they start effects into, the owned
// collaborators last. A controller of the game's own start also empties the
// sprite catalogue.
OstrelMap::~OstrelMap()
{
    w7::SoundTags* sounds = w7::SoundTags::Peek();
    // The volume source is cleared only if it is this controller's progress; a source set by
    // someone else stays in place.
    if (sounds != nullptr && sounds->getVolumeSource() == mServices.mProgress)
    {
        sounds->setVolumeSource(nullptr);
    }
    if (mContextMenu != nullptr)
    {
        mContextMenu->close();
        mContextMenu.reset();
    }
    // Nothing of a shown tutorial step stays on the board.
    if (mServices.mTutorial != nullptr)
    {
        mServices.mTutorial->hideStep();
    }
    if (mOwnedCombat != nullptr)
    {
        mOwnedCombat->clearLevel();
        mOwnedCombat.reset();
    }
    // Bullets refer to their towers, beams to the units.
    mBullets->clear();
    mParticles->clear();
    mTowers.clear();
    mMapModifiers.clear();
    mPickUps->clear();
    mOwnedHud.reset();
    deleteDrawItems();
    // Owned tables mark a controller of the game's own start. Its sprite effects go before the
    // catalogue, since their players can share frame entries with the descriptions in it.
    if (mOwnedTables != nullptr)
    {
        mSpriteEffects->clear();
        OstrelResources::Instance()->clear();
    }
}

// The order follows the dependencies: progress needs tables and upgrades, unlocks need progress,
// and the HUD needs them all. A caller that passes no progress must supply the tutorial and the
// app, because both are dereferenced to build it.
void OstrelMap::startUp(const ControllerServices& ports)
{
    ControllerServices services = ports;
    if (services.mUpgrades == nullptr)
    {
        mOwnedUpgrades = std::make_unique<UpgradeList>(L"ostrel/upgrades.xml");
        services.mUpgrades = mOwnedUpgrades.get();
    }
    loadGameResources();
    mSpotIndicator = std::make_unique<AnimationPlayer>(L"ostrel/enemy_spot", L"");
    mGameClock = 0.0f;
    mGameSpeed = 1.0f;
    mScreenState = kStateNone;
    mLevelIndex = 0;
    mEpisodeIndex = 0;
    w7::SoundTags::Instance()->load(L"ostrel/sounds_sheet.csv");

    if (services.mTables == nullptr)
    {
        mOwnedTables = std::make_unique<GameTables>();
        services.mTables = mOwnedTables.get();
    }
    if (services.mProgress == nullptr)
    {
        mOwnedProgress = std::make_unique<PlayerProgress>(*this, *services.mTables,
                                                          *services.mUpgrades,
                                                          *services.mTutorial, *services.mApp);
        services.mProgress = mOwnedProgress.get();
    }
    // Music and sounds play at the volumes the player's profile keeps.
    w7::SoundTags::Instance()->setVolumeSource(services.mProgress);
    if (services.mUnlocks == nullptr)
    {
        mOwnedUnlocks = std::make_unique<UnlockTable>(*this, *services.mProgress);
        services.mUnlocks = mOwnedUnlocks.get();
    }
    mGameMode = services.mProgress->getGameMode();
    services.mTables->load();
    // The spell sheet must exist before makeHud and attach, which both hand out its plain pointer.
    mSpells = std::make_unique<SpellSheet>();
    if (services.mHud == nullptr)
    {
        services.mHud = makeHud(services);
    }
    // The steps below go through mServices, which is filled only here.
    attach(services);
    for (const wchar_t* name : {L"speed_btn_ac", L"pause_btn_ac", L"play_btn_ac", L"options_btn_ac"})
    {
        mServices.mHud->setButtonVisible(name, false);
    }

    mAimIndicator = startLoopingEffect("active");
    mSpeedHighlight = startLoopingEffect("active_btn");
    // This comes after the highlight is created, because it also moves the highlight onto the
    // active button. At the starting speed of 1 that is "play_btn_ac".
    updateSpeedButtons();
}

// Needs a HUD and a progress, which the wallet takes by reference. The wallet is made anew on each
// call, while an existing wave hint and popup list are kept.
void OstrelMap::attach(const ControllerServices& services)
{
    mServices = services;
    mWallet = std::make_unique<LevelWallet>(*mServices.mHud, *mServices.mProgress);
    mWallet->mGems = mServices.mProgress->getGems();
    if (mWaveHint == nullptr)
    {
        mWaveHint = std::make_unique<WaveHint>();
    }
    // A combat port that was passed in is used as it is; the wave manager is made and wired only
    // when there is none.
    if (mServices.mCombat == nullptr)
    {
        // The waves and their units, talking to this controller and running
        // its map modifiers and pick-ups.
        mOwnedCombat = std::make_unique<WaveManager>(*this, *mServices.mHud, *mWaveHint,
                                                     *mServices.mTutorial);
        mOwnedCombat->setUnitWorld(this);
        mOwnedCombat->setLevelLists(&mMapModifiers, mPickUps.get());
        mOwnedCombat->setTowerLists(this, &mTowers, mBullets.get(), mParticles.get());
        mOwnedCombat->setSpells(mSpells.get());
        if (mServices.mUpgrades != nullptr)
        {
            mOwnedCombat->setUpgrades(mServices.mUpgrades, getUpgradeState());
        }
        mServices.mCombat = mOwnedCombat.get();
    }
    if (mPopups == nullptr)
    {
        mPopups = std::make_unique<FloatingPopups>();
    }
    // Set last, so that the screens see the wallet just made and not an earlier one.
    mScreenContext.mWallet = mWallet.get();
}

// The HUD over the board, this controller and the screens' factory; the
// screens reach the rest of the game through the collaborators of the start.
HudPort* OstrelMap::makeHud(const ControllerServices& services)
{
    mHudContext.mBoard = services.mBoard;
    mHudContext.mScreen = this;
    mHudContext.mController = this;
    // The factory receives the screen context while it is still being filled. That works because
    // the context is a member whose address stays the same, but no screen should be made before
    // the fields below are set.
    mOwnedWindows = std::make_unique<ScreenFactory>(mScreenContext);
    mHudContext.mWindows = mOwnedWindows.get();
    mHudContext.mProgress = services.mProgress;
    mHudContext.mTutorial = services.mTutorial;
    mHudContext.mSpells = mSpells.get();
    mHudContext.mFlow = this;
    mHudContext.mModal = services.mModal;
    mOwnedHud = std::make_unique<HUD>(&mHudContext);
    // The HUD is built from this context and also appears in it, so this field can be set only
    // once the HUD exists.
    mHudContext.mStack = mOwnedHud.get();

    mScreenContext.mHud = &mHudContext;
    mScreenContext.mHudPort = mOwnedHud.get();
    mScreenContext.mGame = this;
    mScreenContext.mProgress = services.mProgress;
    // Points into the tables, which startUp has loaded by now and which must outlive the screens.
    mScreenContext.mSetup = &services.mTables->getSetup();
    mScreenContext.mUpgrades = services.mUpgrades;
    mScreenContext.mUnlocks = services.mUnlocks;
    mScreenContext.mTutorial = services.mTutorial;
    mScreenContext.mEffects = this;
    return mOwnedHud.get();
}

void OstrelMap::setWalletGems(int gems)
{
    // Before attach there is no wallet and the call does nothing; attach then reads the gems from
    // the progress.
    if (mWallet != nullptr)
    {
        mWallet->mGems = gems;
    }
}

std::wstring& OstrelMap::shopReturnScreen()
{
    // One string serves the whole program. It starts empty, callers change it through the
    // reference, and its value outlasts any single map.
    static std::wstring screen;
    return screen;
}

UpgradeState OstrelMap::getUpgradeState() const
{
    // Both functions look up the progress and the unlocks when called, so later purchases show
    // without a new state. They capture this and must not be used after the map is gone.
    return {[this](int id) { return mServices.mProgress->getUpgradeLevel(id); },
            [this](int id) { return mServices.mUnlocks->isUnlocked(id); }};
}

MenuContext OstrelMap::getMenuContext() const
{
    MenuContext context;
    context.mTables = mServices.mTables;
    context.mUpgrades = mServices.mUpgrades;
    context.mBought = getUpgradeState();
    // Money and gems are passed as pointers into the wallet, so the menu sees changes at once. The
    // pointers hold only until attach replaces the wallet.
    context.mMoney = &mWallet->mMoney;
    context.mGems = &mWallet->mGems;
    context.mPictures = &mUiPictures;
    // The board's font: the resource manager hands out the one it loaded.
    context.mFont = resource::ResourceManager::Instance()->Get<render::BMFont>(kPriceFont);
    context.mTutorial = mServices.mTutorial;
    return context;
}

void OstrelMap::setPendingUpgrade(TowerView* tower, int levelId, float price)
{
    // Only the choice is recorded here; no money is taken and the tower is not changed.
    mPendingTower = tower;
    mPendingLevelId = levelId;
    mPendingUpgradePrice = price;
}

void OstrelMap::update(float dt)
{
    if (!mResourcesLoaded)
    {
        return;
    }
    // At speed 2 a frame of 0.016 seconds counts as 0.032 seconds of game time; at speed 0 it
    // counts as none.
    const float sdt = mGameSpeed * dt;
    mGameClock += sdt;
    mLastFrameTime = dt;

    if (mSpotIndicator != nullptr)
    {
        mSpotIndicator->update(dt);
    }
    // The selection is dropped while the unit is still dying, before this frame's combat step.
    if (mSelectedUnit != nullptr && mSelectedUnit->mState == UnitView::kDying)
    {
        mSelectedUnit = nullptr;
    }
    if (mContextMenu != nullptr)
    {
        mContextMenu->update(dt);
    }
    updateEffects(dt, sdt);
    // The state is tested after the HUD and tutorial have updated, so a change made during those
    // updates takes effect in the same frame. Leaving play also closes the tower menu.
    if (mScreenState != kStatePlaying)
    {
        if (mContextMenu != nullptr)
        {
            mContextMenu->close();
            mContextMenu.reset();
        }
        return;
    }
    updatePlaying(dt, sdt);
}

void OstrelMap::updateEffects(float dt, float sdt)
{
    // A negative spell index means that no spell is being aimed, and the indicator then stands
    // still.
    if (mAimIndicator != nullptr && mAimedSpell >= 0)
    {
        mAimIndicator->Update(sdt);
    }
    if (mSpeedHighlight != nullptr)
    {
        mSpeedHighlight->Update(sdt);
        // The highlight is set playing again whenever it has ended, so it never runs out while the
        // game is open.
        if (mSpeedHighlight->GetState() != render::kParticlePlaying)
        {
            mSpeedHighlight->SetState(render::kParticlePlaying);
        }
    }
    mServices.mHud->update(dt);
    mServices.mTutorial->update(dt);

    updateEffectList(mDecorationEffects, sdt);
    // Free emitters advance with frame time, not game time, so they play on while the game is
    // paused.
    std::erase_if(mFreeEmitters, [](const auto& emitter)
                  { return emitter->GetState() != render::kParticlePlaying; });
    for (const auto& emitter : mFreeEmitters)
    {
        emitter->Update(dt);
    }
}

// The world of a level being played; speed 0 runs it with no time.
void OstrelMap::updatePlaying(float dt, float sdt)
{
    mDecorations->update(sdt);
    // Pick-up time runs one and a half times as fast as game time, so the limit of 5 in
    // collectOldPickUps is reached after about 3.3 seconds at speed 1. The ages are advanced first
    // so that the check on the next line sees the new values.
    mServices.mCombat->updatePickUps(1.5f * sdt);
    collectOldPickUps();
    mSpriteEffects->update(sdt);
    // The wallet runs on frame time, unlike the rest of the level, so it keeps moving at speed 0.
    mWallet->update(dt);
    mServices.mCombat->updateParticles(sdt);
    updateEffectList(mWorldEffects, sdt);
    mPopups->update(sdt);
    // The fight steps last, so world effects and popups it starts get their first update in the
    // next frame.
    mServices.mCombat->step(sdt);
}

// A gem left lying for more than five seconds of pick-up time collects
// itself.
void OstrelMap::collectOldPickUps()
{
    constexpr float kLyingTime = 5.0f;
    for (OstrelTowerSpecial* special : mServices.mCombat->getPickUps())
    {
        // Exactly 5 is not yet enough, and a pick-up in any other state is left alone however old
        // it is.
        if (special->mState == OstrelTowerSpecial::kLying && special->mAge > kLyingTime)
        {
            mServices.mCombat->collectPickUp(*special);
            mWallet->addGems(1);
            mServices.mHud->refreshGemsText();
        }
    }
}

void OstrelMap::onMouseMove(int x, int y)
{
    if (mContextMenu != nullptr)
    {
        // The menu lies on the map and is tested in map coordinates, while the HUD and the
        // tutorial receive the window position unchanged.
        const math::Point3 point = toMapPoint(x, y);
        mContextMenu->mHoveredId = mContextMenu->itemAt(point.x, point.y);
    }
    mServices.mHud->onMouseMove(x, y);
    mServices.mTutorial->onMouseMove(x, y);
}

void OstrelMap::onWheel(int delta)
{
    mServices.mHud->onWheel(delta);
}

void OstrelMap::onDeactivate()
{
    // Opening the menu changes the state, so losing focus again does not push a second one.
    if (mScreenState == kStatePlaying)
    {
        openIngameMenu();
    }
}

void OstrelMap::openIngameMenu()
{
    // The speed is set before the buttons are refreshed because they are derived from it.
    mGameSpeed = 0.0f;
    updateSpeedButtons();
    mScreenState = kStateIngameMenu;
    mServices.mTutorial->hide();
    mServices.mHud->pushIngameMenu();
}

// Each of the three speed buttons has a plain and an active picture, and exactly one of the two is
// shown. The exact comparisons hold because 0, 1 and 2 have exact float values. Any other speed
// shows all three as plain and puts the highlight at the play button.
void OstrelMap::updateSpeedButtons()
{
    HudPort& hud = *mServices.mHud;
    hud.setButtonVisible(L"play_btn_ac", mGameSpeed == 1.0f);
    hud.setButtonVisible(L"play_btn", mGameSpeed != 1.0f);
    hud.setButtonVisible(L"speed_btn_ac", mGameSpeed == 2.0f);
    hud.setButtonVisible(L"speed_btn", mGameSpeed != 2.0f);
    hud.setButtonVisible(L"pause_btn_ac", mGameSpeed == 0.0f);
    hud.setButtonVisible(L"pause_btn", mGameSpeed != 0.0f);
    hud.setButtonVisible(L"options_btn_ac", false);

    const wchar_t* active = mGameSpeed == 0.0f   ? L"pause_btn_ac"
                            : mGameSpeed == 2.0f ? L"speed_btn_ac"
                                                 : L"play_btn_ac";
    if (mSpeedHighlight != nullptr)
    {
        const math::Rect<float> rect = hud.buttonRect(active);
        // The emitter goes to the middle of the button: x 100 and width 40 give 120.
        mSpeedHighlight->SetPosition(
            {rect.x + 0.5f * rect.width, rect.y + 0.5f * rect.height, 0.0f}, 0);
    }
}

// For effects that should ignore the game speed. The list owns the emitter until updateEffects
// finds it no longer playing.
void OstrelMap::startFreeEmitter(const char* name, const math::Point3& position)
{
    std::unique_ptr<render::ParticleEmitter> emitter =
        render::ParticleSystem::Instance()->CreateEmitter(name);
    if (emitter == nullptr)
    {
        return; // an effect the library does not know shows nothing
    }
    emitter->SetPosition(position, 0);
    emitter->SetLoopMode(2);
    emitter->SetState(render::kParticlePlaying);
    mFreeEmitters.push_back(std::move(emitter));
}

// The counterpart for effects that belong to the level: they advance with game time and only while
// playing, so a pause holds them in place.
void OstrelMap::startWorldEffect(const char* name, const math::Point3& position)
{
    auto effect = std::make_unique<EffectHandle>(name);
    // A handle without an emitter has nothing to show and is dropped before it reaches the list.
    if (effect->mEmitter == nullptr)
    {
        return;
    }
    effect->mEmitter->SetPosition(position, 0);
    effect->mEmitter->SetLoopMode(2);
    effect->mEmitter->SetState(render::kParticlePlaying);
    mWorldEffects.push_back(std::move(effect));
}
