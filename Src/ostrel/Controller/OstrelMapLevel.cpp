/*
 * Starts and restarts a level. restartLevel resets the run, applies the upgrades and calls
 * loadLevel, which clears the old map, reads and checks the XML, builds the scene and places the
 * starting towers. Then come the path cache, the tutorial and the HUD texts, which depend on the
 * loaded waves and values. If loading fails, the map is emptied and the player returns to the
 * level select.
 */
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Base/Log.h"
#include "Core/File/FileUtils.h"
#include "Src/ostrel/Content/EffectHandle.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Content/SpriteList.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/LevelScene.h"
#include "Src/ostrel/Map/LevelWallet.h"
#include "Src/ostrel/Map/OstrelLink.h"
#include "Src/ostrel/Map/OstrelPoint.h"
#include "Src/ostrel/Map/PathCache.h"
#include "Src/ostrel/Ports/AppPort.h"
#include "Src/ostrel/Ports/BoardPort.h"
#include "Src/ostrel/Ports/CombatPort.h"
#include "Src/ostrel/Ports/HudPort.h"
#include "Src/ostrel/Ports/TowerView.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Progress/UnlockTable.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/GameTables.h"
#include "Src/ostrel/Tables/ObjectProto.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

constexpr int kTowerType = 1;
// readLevelFile looks these up without further null checks, so an element it uses has to be listed
// here.
const char* const kLevelElements[] = {"li", "waves", "spots", "budget", "points", "links"};

// Turns one byte into one wide character without decoding, so it suits plain ASCII names and paths
// only. The text must not be null.
std::wstring widen(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Every link joins two points of the level.
bool linksPointsThatExist(const OstrelLinkList& links, const OstrelPointList& points)
{
    for (const auto& link : links.getLinks())
    {
        if (points.findPoint(link->mSid) == nullptr || points.findPoint(link->mEid) == nullptr)
        {
            PV_LOG(L"A link of the level joins %d and %d, which are not both points\n") %
                link->mSid % link->mEid;
            return false;
        }
    }
    return true;
}

// Every tower placed at the start is a tower of the sheets.
bool placesTowersThatExist(const BuildSpotList& spots, const GameTables& tables)
{
    for (const auto& spot : spots.getSpots())
    {
        const int id = spot->getTowerId();
        // An id of 0 means an empty spot and is accepted. Other ids must be found and be towers,
        // because placeSpots later uses the prototype without checking it.
        const ObjectProto* tower = id != 0 ? tables.findProto(id) : nullptr;
        if (id != 0 && (tower == nullptr || tower->mType != kTowerType))
        {
            PV_LOG(L"A build spot of the level places tower %d, which is not a tower\n") % id;
            return false;
        }
    }
    return true;
}

} // namespace

// Indices count from 0, file names from 1: episode 0, level 4 outside hardcore mode gives
// "ostrel/levels_normal/level_01_05.xml".
std::wstring OstrelMap::getLevelPath(int episode, int level, int mode)
{
    char path[96];
    std::snprintf(path, sizeof(path), "ostrel/levels_%s/level_%02d_%02d.xml",
                  mode == kHardcoreMode ? "hardcore" : "normal", episode + 1, level + 1);
    return widen(path);
}

void OstrelMap::startLevel()
{
    mLevelPath = getLevelPath(mEpisodeIndex, mLevelIndex, mGameMode);
    const bool loaded = restartLevel();
    // Read whether or not the level loaded, while the start event below is sent only for a level
    // that can be played.
    mDropChanceOverride = float(mServices.mProgress->getTutorialParam(L"dropChanceOverride"));
    if (loaded)
    {
        mServices.mTutorial->onEvent(L"level_" + std::to_wstring(mEpisodeIndex + 1) + L"_" +
                                     std::to_wstring(mLevelIndex + 1) + L"_start");
    }
}

// Replays the level at mLevelPath, which startLevel has set. Returns false when the level cannot
// be loaded; the player has then already been told.
bool OstrelMap::restartLevel()
{
    mMapScale = 1.0f;
    mMapOffset = {};
    mServices.mApp->drawLoadingFrame();

    // The wallet is emptied before loadLevel pays in the starting money.
    mWallet->reset();
    mKillRewardFactor = 0.0f;
    mStartGoldFactor = 0.0f;
    mExtraLives = 0;
    // The upgrades have to be known before the lives are set below and before loadLevel works out
    // the starting money.
    const GlobalUpgrades global = mServices.mUpgrades->applyGlobal(getUpgradeState());
    mKillRewardFactor = global.killRewardFactor;
    mStartGoldFactor = global.startGoldFactor;
    mExtraLives = global.extraLives;

    // The world goes before the sheets its prototypes come from.
    mServices.mCombat->clearLevel();
    // The unit went with the combat world, so the pointer would dangle.
    mSelectedUnit = nullptr;
    mServices.mTables->load();

    mGameSpeed = 0.0f;
    mAimedSpell = -1;
    mScreenState = kStateLoading;
    mServices.mHud->resetSpellCooldowns();
    mServices.mCombat->resetWaves();

    // Hardcore mode gives exactly one life, and extra lives from upgrades do not count there.
    mLives = mGameMode == kHardcoreMode ? 1.0f : float(kLives + mExtraLives);
    mMaxLives = mLives;

    if (mScene != nullptr)
    {
        mScene->showClickable();
    }
    mServices.mHud->deleteStackedWindows();

    if (!loadLevel(mLevelPath))
    {
        failLevelLoad();
        return false;
    }
    mGameSpeed = 1.0f;
    updateSpeedButtons(); // the speed of the run before does not carry over
    mScreenState = kStatePlaying;
    playMusicOfEpisode();

    // The lanes come from the waves, and loadLevel has just emptied the cache, so it can be built
    // only after a successful load.
    mPathCache->build(PathCache::getFileName(mEpisodeIndex, mLevelIndex, mGameMode),
                      mServices.mCombat->waveLanes());
    mServices.mTutorial->rearmSteps();
    showNewUnlocks();
    mServices.mHud->refreshWaveText();
    mServices.mHud->refreshGemsText();
    mServices.mHud->refreshCoinsText();
    mServices.mHud->refreshLivesText();
    return true;
}

// Episode index 0 and any index above 2 share the default track.
void OstrelMap::playMusicOfEpisode() const
{
    switch (mEpisodeIndex)
    {
    case 1:
        playMusic(L"ostrel/data/music/ingame2.ogg");
        break;
    case 2:
        playMusic(L"ostrel/data/music/ingame3.ogg");
        break;
    default:
        playMusic(L"ostrel/data/music/ingame.ogg");
        break;
    }
}

// Nothing of the level stays, the player is told, and the level select
// takes over; the state stays "loading", so the world never runs and the
// level is never won, lost or saved.
void OstrelMap::failLevelLoad()
{
    PV_LOG(L"The level %s cannot be played\n") % mLevelPath;
    clearLevel();
    mServices.mHud->showLevelSelect();
    mServices.mHud->showMessage(LocalStrings::Instance()->get(L"level_error_title"),
                                LocalStrings::Instance()->get(L"level_error_text"),
                                kStateLevelSelect);
}

// Combat is cleared first, since its towers were placed on entries of the scene. The lists stay as
// empty objects, while mScene becomes null until the next load, which is why drawing checks it.
void OstrelMap::clearLevel()
{
    mServices.mCombat->clearLevel();
    mSelectedUnit = nullptr;
    mScene.reset();
    mBuildSpots->clear();
    mDecorations->clear();
    mWorldEffects.clear();
    mDecorationEffects.clear();
    mPathCache->clear();
    mPoints->clear();
    mLinks->clear();
}

// Loads a level file into an emptied map. On failure nothing of the old or new level remains and
// the screen state is left as it was.
bool OstrelMap::loadLevel(const std::wstring& path)
{
    // Cleared first so that a restart does not add a second set of buttons.
    mServices.mHud->clearSpellButtons();
    for (int id = 0; id < kSpellButtons; ++id)
    {
        mServices.mHud->addSpellButton(id);
    }
    mSpriteEffects->clear();
    mAimedSpell = -1;
    mSelectedUnit = nullptr;

    mLevelPath = path;
    clearLevel();

    const std::string text = file::ReadWholeFile(path);
    tinyxml2::XMLDocument document;
    if (text.empty() || document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
    {
        PV_LOG(L"The level %s is missing or not XML\n") % path;
        return false;
    }
    if (!readLevelFile(document))
    {
        // readLevelFile can fail at the waves, after the points, links and spots have been taken
        // over, so they are cleared again.
        clearLevel();
        return false;
    }

    // The bonus is cut to whole coins: a budget of 250 with a factor of 0.25 adds 62 and gives
    // 312.
    const int startMoney = mLevelBudget + int(mStartGoldFactor * float(mLevelBudget));
    mWallet->addMoney(startMoney);
    mWallet->mStartMoney = startMoney;
    // The shown amount starts equal to the real one, so there is no difference to catch up on.
    mWallet->mDisplayedMoney = mWallet->mMoney;

    const std::wstring folder = sceneFolderFromLi(mLevelTitle);
    // A title without a folder still gets a scene, because placeSpots and sortDrawList need one.
    mScene = folder.empty() ? std::make_unique<LevelScene>()
                            : std::make_unique<LevelScene>(folder, *mDecorations, mEpisodeIndex);
    placeSpots();
    // Sorted after placeSpots, so that the entries added for the spots are included.
    mScene->sortDrawList();

    mScreenState = kStatePlaying;
    renderRoadMask();
    return true;
}

// The map's parts are read into new lists and taken over only when they are
// sound; then the waves, which may refer to the points, are read.
bool OstrelMap::readLevelFile(const tinyxml2::XMLDocument& document)
{
    const tinyxml2::XMLElement* map = document.RootElement();
    for (const char* name : kLevelElements)
    {
        if (map == nullptr || map->FirstChildElement(name) == nullptr)
        {
            PV_LOG(L"The level %s has no <%s> element\n") % mLevelPath % widen(name);
            return false;
        }
    }
    // Points and links are read with the same scale, so that they fit together.
    auto points = std::make_unique<OstrelPointList>();
    auto links = std::make_unique<OstrelLinkList>();
    auto spots = std::make_unique<BuildSpotList>();
    points->loadFromXML(map->FirstChildElement("points"), mPointScale);
    links->loadFromXML(map->FirstChildElement("links"), mPointScale);
    spots->loadFromXML(map->FirstChildElement("spots"));
    if (!linksPointsThatExist(*links, *points) || !placesTowersThatExist(*spots, *mServices.mTables))
    {
        return false;
    }
    // The elements are known to exist from the loop above, but an empty one has null text. That
    // gives an empty title or a budget of 0.
    const char* li = map->FirstChildElement("li")->GetText();
    const char* budget = map->FirstChildElement("budget")->GetText();
    mLevelTitle = li != nullptr ? li : "";
    mLevelBudget = budget != nullptr ? int(std::strtol(budget, nullptr, 10)) : 0;
    *mPoints = std::move(*points);
    *mLinks = std::move(*links);
    *mBuildSpots = std::move(*spots);
    return mServices.mCombat->loadWaves(map->FirstChildElement("waves"));
}

void OstrelMap::placeSpots()
{
    const auto& spots = mBuildSpots->getSpots();
    for (size_t n = 0; n < spots.size(); ++n)
    {
        BuildSpot& spot = *spots[n];
        // The key is the spot's place in the list, "#0" for the first. Changing the order of a
        // level's spots would therefore tie saved ownership to other spots.
        const bool owned = mServices.mProgress->isSpotOwned(L"#" + std::to_wstring(n),
                                                            mEpisodeIndex, mLevelIndex);
        SpotEntry* entry = mScene->addSpotEntry(spot, int(n), owned);
        if (const int tower = spot.getTowerId(); tower != 0)
        {
            placeTower(*mServices.mTables->findProto(tower), *entry);
        }
    }
}

// Puts a tower on a spot, both for towers given by the level and for others. The spot's own
// picture is hidden, and the tower stands at its centre: x 100 and width 60 give 130.
TowerView* OstrelMap::placeTower(const ObjectProto& prototype, SpotEntry& entry)
{
    entry.mVisible = false;
    const math::Point3 centre{entry.mRect.x + 0.5f * entry.mRect.width,
                              entry.mRect.y + 0.5f * entry.mRect.height, 0.0f};
    TowerView* tower = mServices.mCombat->placeTower(prototype, entry);
    // Combat may return no tower. The sound and the build effect still play, and the caller
    // receives null.
    if (tower != nullptr)
    {
        tower->mX = centre.x;
        tower->mY = centre.y;
    }
    w7::SoundTags::Instance()->play(L"buildTower");
    startFreeEmitter("build", centre);
    return tower;
}

// Chooses what opens the level: the title when nothing is new, the unlock message when there are
// ids, and neither when the first id is -1.
void OstrelMap::showNewUnlocks()
{
    std::vector<int> ids;
    mServices.mUnlocks->getNewUnlocks(ids);
    if (ids.empty())
    {
        mServices.mBoard->showLevelTitle();
    }
    else if (ids.front() != -1)
    {
        mServices.mHud->showUnlockMessage(ids);
    }
}
