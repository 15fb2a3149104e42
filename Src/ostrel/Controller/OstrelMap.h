#pragma once

#include "Core/Base/MathTypes.h"
#include "Core/Base/Transform.h"
#include "Src/ostrel/Controller/ControllerServices.h"
#include "Src/ostrel/Controller/UiPictures.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Map/DecorationEffect.h"
#include "Src/ostrel/Map/MapGraph.h"
#include "Src/ostrel/Ports/CheatKeys.h"
#include "Src/ostrel/Ports/FrameQueue.h"
#include "Src/ostrel/Ports/GameContext.h"
#include "Src/ostrel/Ports/HudController.h"
#include "Src/ostrel/Ports/MenuFlow.h"
#include "Src/ostrel/Ports/ScreenRectSource.h"
#include "Src/ostrel/Ports/TowerWorld.h"
#include "Src/ostrel/Ports/WaveWorld.h"
#include "Src/ostrel/Ports/WorldEffects.h"
#include "Src/ostrel/Ports/TutorialCommands.h"
#include "Src/ostrel/Screens/ScreenContext.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Font;
class Graphics;
class Image;
class ParticleEmitter;
class RenderTarget;
} // namespace render

namespace tinyxml2
{
class XMLDocument;
}

class AnimationPlayer;
class BulletManager;
class BuildSpotList;
class OstrelTower;
class ParticleList;
class SpellSheet;
class FloatingPopups;
class GameTables;
class HUD;
class HudPort;
class ScreenFactory;
class SpecialList;
class WaveManager;
struct MenuContext;
class PlayerProgress;
class TowerContextMenu;
class UnlockTable;
class UpgradeList;
struct UpgradeState;
class WaveHint;
struct ObjectColumns;
class LevelScene;
class LevelWallet;
class ResultWindowPort;
class ObjectProto;
class OstrelLink;
class OstrelFrameEntry;
class OstrelLinkList;
class OstrelPoint;
class OstrelPointList;
class PathCache;
struct PathSample;
class SpotEntry;
class SpriteList;
class TowerView;
class UnitView;
class WaveEntryView;
class WaveHint;

// What the screen states mean to the controller: which screen has the input.
enum ScreenState
{
    kStateNone = -1,
    kStatePlaying = 0,
    kStateWon = 1,
    kStateLost = 2,
    kStateLoading = 3,
    kStateIngameMenu = 4,
    kStateEpisodeSelect = 5,
    kStateLevelSelect = 6,
    kStateMainMenu = 7,
    kStateShop = 8,
    kStateUnlockMessage = 11,
    kStateSplash = 12,
    kStateProfiles = 13,
    kStateNewProfile = 14,
    kStateRenameProfile = 15,
    kStateMessage = 16,
    kStateGemExchange = 21,
};

// The depth order of the map's draw items: a's depth key is smaller.
bool compareDrawDepth(const OstrelFrameEntry* a, const OstrelFrameEntry* b);

// The game controller: the current level with its map graph, lane paths,
// build spots, scene, wallet and lives, the level flow from loading to
// victory or defeat, and the spawning of units. The world objects of the
// combat, the HUD, the board, the tutorial and the application are reached
// through its services. It is the world the waves and their units talk to,
// and the controller the HUD and its screens see.
class OstrelMap : public GameContext,
                  public ScreenRectSource,
                  public FrameQueue,
                  public TutorialCommands,
                  public HudController,
                  public WorldEffects,
                  public CheatKeys,
                  public MenuFlow,
                  public WaveWorld,
                  public TowerWorld
{
public:
    static constexpr int kLives = 25;
    static constexpr int kSpellButtons = 5;
    static constexpr int kCarriedUnitId = 11;

    // Every field as before the first level; no services yet.
    OstrelMap();
    ~OstrelMap() override;
    OstrelMap(const OstrelMap&) = delete;
    OstrelMap& operator=(const OstrelMap&) = delete;

    // The game's own start: the tables, progress store, upgrades and unlocks
    // are made and owned here (those the ports leave null), the game
    // resources loaded, the sound tags read, the sheets loaded, the speed
    // effects started; then attach. Without a HUD port the real HUD is made,
    // with the screens' factory.
    void startUp(const ControllerServices& ports);
    // The collaborators; the wallet is made over the HUD and the progress
    // store, with the profile's gems, and the wave hint and the popups with
    // the interface pictures. Without a combat port the wave manager is made
    // here, over this controller, its map modifiers and its pick-ups.
    void attach(const ControllerServices& services);
    const ControllerServices& getServices() const { return mServices; }
    // What the HUD of the game's own start and its windows reach.
    const HudContext* getHudContext() const { return &mHudContext; }

    // GameContext
    int getEpisodeIndex() const override { return mEpisodeIndex; }
    int getLevelIndex() const override { return mLevelIndex; }
    int getGameMode() const override { return mGameMode; }
    void setGameMode(int mode) override { mGameMode = mode; }
    void setWalletGems(int gems) override;

    // HudController
    float getGameSpeed() const override { return mGameSpeed; }
    float getMaxLives() const override { return mMaxLives; }
    int getMoney() const override;
    int getGems() const override;
    int getMainWaveCount() const override;
    int getFinishedMainWaves() const override;
    bool hasAimedSpell() const override { return mAimedSpell >= 0; }
    int getTowerCount() const override;
    // The shop's way back.
    void setReturnScreen(const std::wstring& name) override { shopReturnScreen() = name; }
    void setMessageReturnState(int state) override { mMessageReturnState = state; }
    void setLevelIndex(int level) override { mLevelIndex = level; }
    int getStoredGameMode() override;
    int getLevelCount() const override;
    int getHardcoreLevelCount() const override;
    const DataSheets* getSheets() const override;
    const UpgradeList* getUpgrades() const override { return mServices.mUpgrades; }

    // WorldEffects: the decorations' effects stop making particles.
    void finishSecondList() override;
    // CheatKeys
    // The board's debug keys answer from now on.
    void enableCheatKeys() override { mCheatKeys = true; }
    bool areCheatKeysEnabled() const { return mCheatKeys; }

    // MenuFlow
    void setTypedProfileName(const std::wstring& name) override { mTypedProfileName = name; }
    std::wstring getReturnScreen() const override { return mReturnTo; }
    void setShopReturnScreen(const std::wstring& name) override { shopReturnScreen() = name; }
    // The menus' pictures come in one language.
    std::wstring getLanguage() const override { return L"en"; }

    // WaveWorld
    bool findSpawnPoint(WavePoint& out) const override;
    bool findPoint(int id, WavePoint& out) const override;
    const ObjectProto* findProto(int id) const override { return findUnitProto(id); }
    UnitView* spawnUnit(WaveEntryView& entry, const WavePoint& point) override;
    float getLives() const override { return mLives; }
    void addMoney(int amount) override;
    float getDropChanceOverride() const override { return mDropChanceOverride; }
    // A gem flying from the point to a landing place near it; in the
    // tutorial it lies at once.
    void addCrystall(const math::Point3& at) override;

    // UnitWorld
    const ObjectProto* findUnitProto(int id) const override;
    uint64_t getProtoGeneration() const override;
    float getKillRewardFactor() const override { return mKillRewardFactor; }
    void addKillReward(int gold, const math::Point3& point) override;
    void addPopup(float x, float y, int kind, const std::wstring& text) override;
    void startWorldEffect(const std::wstring& name, float x, float y) override;
    int startLoopingWorldEffect(const std::wstring& name, float x, float y) override;
    void finishWorldEffect(int handle) override;
    void setWorldEffectSpeed(int handle, float speed) override;
    float getUpgradedSpeed(int id) const override;
    void addMapModifier(std::unique_ptr<OstrelModifier> modifier) override;
    void playSound(const std::wstring& tag) override;
    void addSpriteEffect(const std::wstring& description, float x, float y,
                         const FollowTarget* follow) override;
    bool findPointPosition(int id, math::Point3& out) const override;
    float getLinkLength(int from, int to) const override;
    std::vector<PathSample*> findLanePath(int from, int to, int offset) override;
    bool findGoalPoint(math::Point3& out) const override;
    std::vector<OstrelUnit*> getUnits() const override;
    std::vector<CombatTower*> getTowers() const override;
    void spawnCarriedUnits(OstrelUnit& carrier, int count) override;
    OstrelUnit* spawnUnit(WaveEntryView& entry, int pointId) override;
    // ScreenRectSource
    math::Rect<float> getScreenRect() override { return mScreenRect; }
    // FrameQueue
    // TutorialCommands (and HudController's speed)
    void setGameSpeed(float speed) override { mGameSpeed = speed; }
    void refreshSpeedButtons() override;
    void setDropChanceOverride(float chance) override { mDropChanceOverride = chance; }
    void setTutorialSpot(int spot) override { mTutorialSpot = spot; }
    void addWalletGems(int gems) override;
    void addWalletMoney(int gold) override;
    void resetMapView() override;
    void setShopBlock(int value) override;
    void setUiBlock(int value) override;
    void resetSpellCooldowns() override;

    // Into the ground list; upperQueue() queues into the upper list.
    void queueFrameEntry(OstrelFrameEntry* entry) override;
    FrameQueue& upperQueue() { return mUpperQueue; }

    // Drawing.
    // The sprite folders of the units, towers and map parts, then the UI
    // pictures; update and draw do nothing before.
    void loadGameResources();
    void loadUiIcons();
    // One frame: the world in the playing states, the overlays and the HUD
    // in every state.
    void draw(render::Graphics& graphics);
    // The road network of the loaded links, stamped with the brush into a
    // picture as large as the screen rectangle.
    void renderRoadMask();
    void drawRoadLinks(render::Graphics& graphics, const render::Image* brush) const;
    void stampBrushAlongLink(const OstrelLink& link, render::Graphics& graphics,
                             const render::Image* brush) const;
    const render::RenderTarget* getRoadMask() const { return mRoadMask.get(); }
    // The ground list of the frame in drawing order: what the units, towers
    // and world effects queued and the scene's depth-sorted entries, sorted,
    // behind the scene's plain entries and the road glow, followed by the
    // scene's "^" entries, the wave markers and the upper list.
    void collectGroundItems(render::Graphics& graphics);
    // Deletes every queued item; both lists are empty afterwards.
    void deleteDrawItems();

    // The map graph.
    std::vector<OstrelPoint*> getNeighbours(int id) const;
    float getLinkLength(const OstrelLink* link) const;
    math::Point3 getLinkNormal(const OstrelLink* link, float t) const;
    float advanceOnLink(const OstrelLink* link, float t, float distance, float offset) const;
    std::vector<int> findPath(const OstrelPoint* start, const OstrelPoint* goal) const;
    // The lane of the link at the offset, computed when the cache lacks it.
    std::vector<PathSample*> lanePath(const OstrelLink* link, int offset);

    // The level flow.
    // "ostrel/levels_<normal|hardcore>/level_EE_LL.xml", hardcore in mode 3.
    static std::wstring getLevelPath(int episode, int level, int mode);
    // Starts the current episode's current level in the current mode.
    void startLevel() override;
    // Resets the level state and loads the level again. A level that does
    // not load is never played: the player is sent to the level select with
    // a message, and false is returned.
    bool restartLevel();
    // Reads the level file into the map; false (with everything of the old
    // level gone) when the file is missing, malformed or names what does not
    // exist.
    bool loadLevel(const std::wstring& path);
    // The unlock message of the items the level adds, or the level title.
    void showNewUnlocks();
    // A tower of the prototype on the spot, free: the spot entry is hidden,
    // the tower stands at its centre, with the build sound and effect.
    TowerView* placeTower(const ObjectProto& prototype, SpotEntry& entry);

    // Units.
    // The unit of a due wave entry, with its innate modifiers and route. A
    // unit that cannot walk to a goal is not made: its entry counts as done
    // without reward, and the result is null.
    UnitView* spawnUnit(WaveEntryView& entry, const OstrelPoint* spawn);
    // The passengers of a carrier that died, spread behind it on its link.
    void spawnCarriedUnits(UnitView& carrier, int count);
    void onUnitReachedGoal(UnitView& unit) override;
    // Everything that points at the unit lets it go; called before it goes.
    void forgetUnit(UnitView& unit) override;
    // The unit's upper-layer flag from the point it is at.
    void updateUpperLayer(UnitView& unit) const override;
    bool isTowerBlocked(const TowerView& tower) const override;
    bool isTowerDebuffed(const TowerView& tower) const override;

    // TowerWorld
    void spendMoney(int amount) override;
    float getFrameTime() const override { return mLastFrameTime; }
    const UnitView* getSelectedUnit() const override { return mSelectedUnit; }
    void sortTowers() override;
    BulletManager& getBullets() override { return *mBullets; }
    ParticleList& getParticles() override { return *mParticles; }
    SpriteList& getSpriteEffects() override { return *mSpriteEffects; }
    void startOneShotEffect(const std::wstring& name, float x, float y) override;
    void startDirectedWorldEffect(const std::wstring& name, float x, float y,
                                  float direction) override;
    void startPacedWorldEffect(const std::wstring& name, float x, float y,
                               float speed) override;
    void addTextPopup(float x, float y, const std::wstring& text, float seconds) override;
    std::unique_ptr<ObjectProto> makeUpgradedProto(int id) const override;
    void applyUpgrades(ObjectProto& proto) const override;
    void setPendingUpgrade(OstrelTower* tower, int levelId, float price) override;
    HudPort& getHud() override { return *mServices.mHud; }
    TutorialSink& getTutorial() override { return *mServices.mTutorial; }
    FrameQueue& getGroundQueue() override { return *this; }
    bool isDebugOverlayOn() const override { return mDebugDisplay1; }
    float getMapScale() const override { return mMapScale; }
    math::Point3 getMapOffset() const override { return mMapOffset; }
    render::Image* getStarImage(int stars) const override;
    render::Image* getBoostMarkerImage() const override { return mBoostMarker; }
    // The spells the HUD's buttons and the casts look up; null before the
    // game's own start read them.
    const SpellSheet* getSpells() const { return mSpells.get(); }

    // The end of a level; each acts only while the level is being played.
    void onVictory() override;
    void onDefeat();
    // Scales enemy health: -0.1 in mode 0, +0.1 in mode 2, else 0.
    float getDifficultyBonus() const override;

    void setScreenState(int state) override { mScreenState = state; }
    int getScreenState() const override { return mScreenState; }

    // The frame: the world advances by the game speed only while a level is
    // played; the HUD, the tutorial, the menu and the combo run in real time.
    void update(float dt);
    // Input from the board, in canvas units.
    void onMouseDown(int x, int y);
    // The release dispatcher by screen state; what it leaves goes to the HUD.
    void onClick(int x, int y);
    void onMouseMove(int x, int y);
    void onWheel(int delta);
    // Losing the focus while playing opens the in-game menu.
    void onDeactivate();
    // Stops time and opens the in-game menu.
    void openIngameMenu();
    // Shows the speed buttons of the game speed and moves the highlight onto
    // the active one.
    void updateSpeedButtons();

    // The in-level commands.
    // Pays the upgraded prototype's cost and places its tower on the spot;
    // when the money is short, offers the gems that make up for it (or does
    // nothing). Null when no tower was built.
    TowerView* buildTower(const ObjectProto& prototype, SpotEntry& entry);
    // Refunds the sell ratio of the tower's and its parent's costs and takes
    // it off the map.
    void sellTower(TowerView& tower);
    // The first tower within 50 units of the point, or whose pick-up lies
    // there.
    TowerView* findTowerAt(float x, float y) const;
    // The upgrade a tower offers for gems while the money is short.
    void setPendingUpgrade(TowerView* tower, int levelId, float price);
    // What the context menus read.
    MenuContext getMenuContext() const;
    UpgradeState getUpgradeState() const override;

    // The shop's way back, for the whole run: "game", "episodes", "levels",
    // "mmenu" or empty.
    static std::wstring& shopReturnScreen();

private:
    // The collaborators the game's own start makes; they outlive every
    // other member.
    std::unique_ptr<GameTables> mOwnedTables;
    std::unique_ptr<UpgradeList> mOwnedUpgrades;
    std::unique_ptr<PlayerProgress> mOwnedProgress;
    std::unique_ptr<UnlockTable> mOwnedUnlocks;
    // The HUD, its screens' factory and the wave manager of the game's own
    // start, with what the HUD's windows and the screens reach.
    HudContext mHudContext;
    ScreenContext mScreenContext;
    std::unique_ptr<ScreenFactory> mOwnedWindows;
    std::unique_ptr<HUD> mOwnedHud;
    std::unique_ptr<WaveManager> mOwnedCombat;

public:
    // The fields of the level and its flow.
    int mMessageReturnState = kStatePlaying; // where "ok" of a message returns
    std::wstring mReturnTo; // where a cancelled profile-name entry returns
    std::wstring mTypedProfileName; // what the name entry last accepted
    float mLastFrameTime = 0.0f;
    int mInTierCredit = 0;
    math::Rect<float> mScreenRect;
    float mMapScale = 1.0f;
    math::Point3 mMapOffset;
    int mResultFollowUp = -1; // 1 restarts the level, 2 starts the next one
    int mTutorialSpot = -1;
    int mGameMode = 0;
    float mDropChanceOverride = 0.0f;
    float mGameSpeed = 1.0f;
    int mAimedSpell = -1; // the index of the spell button being aimed; -1 none
    int mScreenState = kStateNone;
    int mLevelIndex = 0;
    int mEpisodeIndex = 0;
    float mKillRewardFactor = 0.0f;
    float mStartGoldFactor = 0.0f;
    int mExtraLives = 0;
    int mLevelBudget = 0;
    std::wstring mLevelPath;
    std::string mLevelTitle; // the level's "li" text
    UnitView* mSelectedUnit = nullptr;
    float mPointScale = 1.0f;
    float mMaxLives = 0.0f;
    float mLives = 0.0f;

    // The first world-effect list holds the effects the fight starts, the
    // second the decorations' effects.
    EffectList mWorldEffects;
    EffectList mDecorationEffects;
    // The modifiers the fight hands to the map (portals, boosts) and the
    // gems lying on it; the wave manager runs and clears them.
    std::vector<std::unique_ptr<OstrelModifier>> mMapModifiers;
    std::unique_ptr<SpecialList> mPickUps;
    // The towers in update order (boosting towers first), the shots and
    // lingering spells, the beams and game particles, and the spells.
    std::vector<std::unique_ptr<OstrelTower>> mTowers;
    std::unique_ptr<BulletManager> mBullets;
    std::unique_ptr<ParticleList> mParticles;
    std::unique_ptr<SpellSheet> mSpells;
    std::vector<std::unique_ptr<render::ParticleEmitter>> mFreeEmitters;
    std::unique_ptr<OstrelPointList> mPoints;
    std::unique_ptr<OstrelLinkList> mLinks;
    std::unique_ptr<BuildSpotList> mBuildSpots;
    std::unique_ptr<LevelScene> mScene;
    std::unique_ptr<DecorationList> mDecorations;
    std::unique_ptr<SpriteList> mSpriteEffects;
    std::unique_ptr<LevelWallet> mWallet;
    MapGraph mGraph;
    std::unique_ptr<PathCache> mPathCache;

    // The drawing: the per-frame draw lists (owned items, empty between
    // frames), the road mask of the level and the pictures of the sprite
    // store it draws with (not owned; null when the data lacks them).
    bool mResourcesLoaded = false;
    std::vector<OstrelFrameEntry*> mGroundList;
    std::vector<OstrelFrameEntry*> mUpperList;
    std::unique_ptr<render::RenderTarget> mRoadMask;
    float mGameClock = 0.0f; // advances with the game speed
    bool mDebugDisplay1 = false;
    bool mDebugDisplay2 = false;
    bool mCheatKeys = false;
    render::Image* mBrush = nullptr;
    render::Image* mBoostMarker = nullptr;
    render::Image* mBar = nullptr;
    render::Image* mStarImages[3] = {nullptr, nullptr, nullptr};
    UiPictures mUiPictures;
    std::unique_ptr<WaveHint> mWaveHint;
    std::unique_ptr<FloatingPopups> mPopups;
    std::unique_ptr<AnimationPlayer> mSpotIndicator;
    std::unique_ptr<render::ParticleEmitter> mAimIndicator;   // "active"
    std::unique_ptr<render::ParticleEmitter> mSpeedHighlight; // "active_btn"
    std::unique_ptr<TowerContextMenu> mContextMenu;
    // Kept while the gems exchange is asked (state 21).
    TowerView* mPendingTower = nullptr;
    int mPendingLevelId = 0;
    float mPendingUpgradePrice = 0.0f;
    int mPendingBuildId = 0; // the prototype id, found again on the answer
    SpotEntry* mPendingSpot = nullptr;
    float mPendingBuildPrice = 0.0f;
    math::Transform3D mMapTransform; // the map transform while it is in use

private:
    // The upper draw list as a queue of its own.
    class UpperQueue : public FrameQueue
    {
    public:
        explicit UpperQueue(std::vector<OstrelFrameEntry*>& list) : mList(list) {}
        void queueFrameEntry(OstrelFrameEntry* entry) override { mList.push_back(entry); }

    private:
        std::vector<OstrelFrameEntry*>& mList;
    };
    UpperQueue mUpperQueue{mUpperList};

    void drawWorld(render::Graphics& graphics);
    void drawGroundItems(render::Graphics& graphics);
    void appendWaveMarkers();
    // The board's font of that path; null without a board or the font.
    render::Font* boardFont(const wchar_t* name) const;
    void drawCountdowns(render::Graphics& graphics);
    void drawRangeDebug(render::Graphics& graphics);
    void drawOverlays(render::Graphics& graphics);

    bool readLevelFile(const tinyxml2::XMLDocument& document);
    void placeSpots();
    void clearLevel();
    HudPort* makeHud(const ControllerServices& services);
    // The link joining the map points of the ids; null when there is none.
    const OstrelLink* findLinkBetween(int from, int to) const;
    void failLevelLoad();
    void playMusicOfEpisode() const;
    // A one-shot effect: among the free emitters, or in the first
    // world-effect list.
    void startFreeEmitter(const char* name, const math::Point3& position);
    void startWorldEffect(const char* name, const math::Point3& position);
    // A live unit with the ability stands within half its "r" of the tower.
    bool isNearUnitWith(const TowerView& tower, bool ObjectColumns::*ability) const;
    // The combat's units, read again only when its unit list changed (or
    // always, when the combat does not count its changes).
    const std::vector<UnitView*>& combatUnits() const;
    // Half the largest "r" among the tables' prototypes with the ability, for
    // the tables' generation; infinite when the tables are not numbered.
    float abilityReach(bool ObjectColumns::*ability) const;
    void endLevel(bool victory);
    void fillResultWindow(ResultWindowPort& window, bool victory);

    // The frame's steps.
    void updateEffects(float dt, float sdt);
    void updatePlaying(float dt, float sdt);
    void collectOldPickUps();
    // The in-level input; each answers whether the release goes on to the
    // HUD.
    math::Point3 toMapPoint(int x, int y) const;
    void callWaveEarly(int x, int y);
    void pressMenuItem(float x, float y);
    void pressTowerItem(int item);
    void pressPurchaseItem(int item);
    bool onPlayingClick(int x, int y);
    bool pressHudButton(const std::wstring& name);
    bool aimSpell(int index, int x, int y);
    void castAimedSpell(float x, float y);
    bool dismissMenu(bool hitItsOwner);
    void clickSpotEntry(SpotEntry& entry);
    void clickTower(TowerView& tower);
    void openMenu(std::unique_ptr<TowerContextMenu> menu, float x, float y);
    // The releases of the screens by state.
    bool onScreenClick(int x, int y);
    bool onResultClick(const std::wstring& name);
    bool onIngameMenuClick(const std::wstring& name);
    bool onEpisodeSelectClick(const std::wstring& name, int index);
    bool onLevelSelectClick(const std::wstring& name, int index);
    bool onMainMenuClick(const std::wstring& name);
    bool onShopClick(const std::wstring& name);
    bool onProfilesClick(const std::wstring& name);
    bool onGemExchangeClick(const std::wstring& name);

    ControllerServices mServices;
    // What combatUnits read last: the views, those of them that are the
    // fight's own units and the others, at the combat's list version.
    mutable std::vector<UnitView*> mUnitViews;
    mutable std::vector<OstrelUnit*> mFightUnits;
    mutable std::vector<UnitView*> mOtherUnitViews;
    mutable uint64_t mUnitViewsVersion = 0;
    struct AbilityReach
    {
        bool ObjectColumns::*mAbility = nullptr;
        uint64_t mGeneration = 0;
        float mReach = 0.0f;
    };
    mutable std::vector<AbilityReach> mAbilityReaches;
};
