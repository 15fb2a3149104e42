/*
 * Keeps a player's levels, gems, settings, tutorial, upgrades, build spots and seen messages as
 * elements under one XML element, mProfile, and manages the list of player profiles.
 * takeCurrentProfile picks that element from the engine's store, or from a document in memory when
 * the store has none, and must run again after the current profile changes, because progress is
 * read and written through that pointer. Reads may add missing elements in memory, and save writes
 * them out with everything else. Upgrade steps are also cached outside the XML, so selectProfile
 * clears that cache. Rules that depend on the mode ask the game context, not the mode stored here.
 */
#include "Src/ostrel/Progress/PlayerProgress.h"

#include "Core/Base/Formatter.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/Profiles.h"
#include "Src/ostrel/Content/SoundTags.h"
#include "Src/ostrel/Ports/AppPort.h"
#include "Src/ostrel/Ports/GameContext.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Progress/UpgradeList.h"
#include "Src/ostrel/Tables/GameTables.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace
{

// ensureStructure stamps this over whatever version the profile carried.
const int kProfileVersion = 4;

// Names reach the game as wide strings while tinyxml2 holds UTF-8, so they are converted both when
// stored and when compared.
std::string utf8(const std::wstring& text)
{
    return base::ToNarrowString(text, base::StringEncoding::Utf8);
}

// Numbers go into profiles.xml as "%d" (bools as 1 or 0) and "%f".
void setBool(tinyxml2::XMLElement* element, const char* name, bool value)
{
    // The conditional selects the int overload; a plain bool would be written as "true" or
    // "false".
    element->SetAttribute(name, value ? 1 : 0);
}

// Always six decimals: 0.5 is stored as "0.500000".
void setFloat(tinyxml2::XMLElement* element, const char* name, float value)
{
    base::Formatter<char> text = base::Format("%f");
    text % value;
    element->SetAttribute(name, text.mText.c_str());
}

// An element without the attribute never matches, not even an empty text. The null test has to
// come first, since a std::string must not be compared with a null pointer.
bool hasText(const tinyxml2::XMLElement* element, const char* name, const std::string& text)
{
    const char* value = element->Attribute(name);
    return value != nullptr && text == value;
}

// The first child of parent named name whose attribute key holds the number.
tinyxml2::XMLElement* findChildWith(tinyxml2::XMLElement* parent, const char* name,
                                    const char* key, int value)
{
    for (tinyxml2::XMLElement* element = parent->FirstChildElement(name); element != nullptr;
         element = element->NextSiblingElement(name))
    {
        // An element lacking the key reads as 0 and so matches a search for 0. With duplicates the
        // first one wins.
        if (element->IntAttribute(key, 0) == value)
        {
            return element;
        }
    }
    return nullptr;
}

// Modes 0, 1 and 2 share one name: episode 2 gives "episode2n" for them and "episode2h" for
// hardcore.
std::string episodeVisitedName(int episode, int mode)
{
    return "episode" + std::to_string(episode) + (mode == kHardcoreMode ? "h" : "n");
}

// Events are attributes of the same "episodeVisited" element as the visited episodes; the
// different prefix keeps the two from colliding.
std::string eventName(int event)
{
    return "event" + std::to_string(event);
}

} // namespace

PlayerProgress::PlayerProgress(GameContext& context, GameTables& tables,
                               const UpgradeList& upgrades, TutorialSink& tutorial, AppPort& app)
    : mContext(context), mTables(tables), mUpgrades(upgrades), mTutorial(tutorial), mApp(app)
{
    mTables.getSetup().setProgress(this);
    // mProfile is null until this call, and ensureStructure below writes through it.
    takeCurrentProfile();
    refreshProfileNames();
    ensureStructure();
}

// Takes back the raw pointer given to the setup table, which would otherwise dangle. The tables
// must therefore outlive this object.
PlayerProgress::~PlayerProgress()
{
    mTables.getSetup().setProgress(nullptr);
}

// Points mProfile at the element to work on and decides, through mDetached, whether save writes
// anything. It leaves the upgrade cache alone, so a caller that switches players has to clear that
// itself.
void PlayerProgress::takeCurrentProfile()
{
    mProfile = file::Profiles::Instance()->GetCurrentProfile();
    if (mProfile != nullptr)
    {
        // Progress gathered in memory is dropped here, not copied into the profile. With mDetached
        // gone, save writes to the store again.
        mDetached.reset();
        return;
    }
    // An existing document is kept, so calling this again without a profile does not lose the
    // progress made so far.
    if (mDetached == nullptr)
    {
        PV_LOG(L"There is no player profile; progress is kept until the game ends\n");
        mDetached = std::make_unique<tinyxml2::XMLDocument>();
        mDetached->InsertEndChild(mDetached->NewElement("Profile"));
    }
    mProfile = mDetached->FirstChildElement("Profile");
}

void PlayerProgress::save()
{
    // A profile of its own has no file; the engine's store keeps whatever
    // file it could not read untouched.
    if (mDetached == nullptr)
    {
        file::Profiles::Instance()->Save();
    }
}

tinyxml2::XMLElement* PlayerProgress::child(const char* name) const
{
    return mProfile->FirstChildElement(name);
}

// The element is made by the document that holds the profile, since tinyxml2 links only nodes of
// the same document. That document owns it, so callers must not delete it, and parent must lie
// inside the current profile.
tinyxml2::XMLElement* PlayerProgress::createChild(tinyxml2::XMLElement* parent, const char* name)
{
    tinyxml2::XMLElement* element = mProfile->GetDocument()->NewElement(name);
    parent->InsertEndChild(element);
    return element;
}

tinyxml2::XMLElement* PlayerProgress::childOrCreate(const char* name)
{
    tinyxml2::XMLElement* element = child(name);
    return element != nullptr ? element : createChild(mProfile, name);
}

// Safe to repeat as far as the elements go, since only missing ones are added. It does not save;
// the additions reach the file with the next save.
void PlayerProgress::ensureStructure()
{
    childOrCreate("levels");
    childOrCreate("towers");
    mProfile->SetAttribute("version", kProfileVersion);
}

// ---- Levels

tinyxml2::XMLElement* PlayerProgress::findOrCreateLevel(int episode, int level, int mode)
{
    tinyxml2::XMLElement* levels = childOrCreate("levels");
    for (tinyxml2::XMLElement* element = levels->FirstChildElement("level"); element != nullptr;
         element = element->NextSiblingElement("level"))
    {
        // All three keys must match. A missing attribute reads as 0, so a record without a mode
        // counts as mode 0.
        if (element->IntAttribute("n", 0) == level &&
            element->IntAttribute("episode", 0) == episode &&
            element->IntAttribute("mode", 0) == mode)
        {
            return element;
        }
    }
    // A new record carries only its keys, so its stars, kills and other counts read as 0. It is
    // not saved here: merely looking at a level does not write the file.
    tinyxml2::XMLElement* element = createChild(levels, "level");
    element->SetAttribute("n", level);
    element->SetAttribute("episode", episode);
    element->SetAttribute("mode", mode);
    return element;
}

// For a level never played this adds its record and returns zeros everywhere but in mMode.
LevelResult PlayerProgress::getLevelResult(int episode, int level, int mode)
{
    const tinyxml2::XMLElement* element = findOrCreateLevel(episode, level, mode);
    LevelResult result;
    result.mKills = element->IntAttribute("kills", 0);
    result.mCombo = element->IntAttribute("combo", 0);
    result.mHealthBonus = element->IntAttribute("healthBonus", 0);
    result.mGems = element->IntAttribute("gems", 0);
    result.mStars = element->IntAttribute("stars", 0);
    result.mHigh = element->IntAttribute("high", 0);
    result.mMode = element->IntAttribute("mode", 0);
    return result;
}

void PlayerProgress::saveLevelResult(int episode, int level, int mode, const LevelResult& result)
{
    tinyxml2::XMLElement* element = findOrCreateLevel(episode, level, mode);
    element->SetAttribute("combo", result.mCombo);
    element->SetAttribute("kills", result.mKills);
    element->SetAttribute("healthBonus", result.mHealthBonus);
    element->SetAttribute("gems", result.mGems);
    // The best total and the stars only grow, while the counts above are those of the latest game.
    // With a stored high of 500, a game of 300 kills and 150 health bonus totals 450: high stays
    // 500 and kills becomes 300. The combo is stored but is not part of the total, and the
    // result's own mHigh is not used.
    element->SetAttribute("high", std::max(element->IntAttribute("high", 0), result.getTotal()));
    element->SetAttribute("stars", std::max(element->IntAttribute("stars", 0), result.mStars));
    mProfile->SetAttribute("lastEpisode", episode);
    save();
}

int PlayerProgress::getTotalStars(int episode)
{
    // Looked up without creating, so counting stars leaves the profile as it is.
    const tinyxml2::XMLElement* levels = child("levels");
    if (levels == nullptr)
    {
        return 0;
    }
    int stars = 0;
    for (const tinyxml2::XMLElement* element = levels->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
    {
        // The mode is not tested: a level with 3 stars in mode 0 and 2 in mode 1 adds 5.
        if (episode == -1 || element->IntAttribute("episode", 0) == episode)
        {
            stars += element->IntAttribute("stars", 0);
        }
    }
    return stars;
}

// Walks up from level 0 and stops at the first one without stars, adding records for the levels it
// looks at. Stars of 3, 0 and 2 give level 1, although level 2 has stars.
int PlayerProgress::getOpenLevel(int episode, int mode)
{
    const SetupTable& setup = mTables.getSetup();
    // An episode without a setup row has no levels.
    const int count = std::max(0, mode == kHardcoreMode ? setup.getHardcoreLevelCount(episode)
                                                        : setup.getLevelCount(episode));
    for (int level = 0; level < count; ++level)
    {
        if (findOrCreateLevel(episode, level, mode)->IntAttribute("stars", 0) == 0)
        {
            return level;
        }
    }
    // Reached when every level has stars, and also when there are no levels; the result is then
    // -1, which leaves isLevelOpen false for every index from 0 up.
    return count - 1;
}

bool PlayerProgress::isLevelOpen(int episode, int level, int mode)
{
    return level <= getOpenLevel(episode, mode);
}

// Searches from the last episode down, using the stars of the context's current mode. Both outputs
// are set even when nothing has been played, to episode 0 and level 0.
void PlayerProgress::getFurthestLevel(int& episode, int& level)
{
    const SetupTable& setup = mTables.getSetup();
    const int mode = mContext.getGameMode();
    episode = 0;
    level = 0;
    // Once an episode above 0 is accepted, episode equals i, so the second condition ends the loop
    // at the next step. With episodes 0, 1 and 3 available out of 0 to 3, only 3 is examined.
    for (int i = setup.getLastEpisode(); i >= 0 && i >= episode; --i)
    {
        if (!setup.isEpisodeAvailable(i))
        {
            continue;
        }
        if (i > episode)
        {
            episode = i;
            level = 0;
        }
        // Runs downwards so that the first starred level found is the highest. If none has stars,
        // level stays 0.
        for (int j = setup.getLevelCount(i) - 1; j >= 0; --j)
        {
            if (findOrCreateLevel(i, j, mode)->IntAttribute("stars", 0) > 0)
            {
                level = j;
                break;
            }
        }
    }
}

int PlayerProgress::getLastEpisode()
{
    return mProfile->IntAttribute("lastEpisode", 0);
}

// ---- Gems, settings, mode

int PlayerProgress::getGems()
{
    tinyxml2::XMLElement* gems = child("gems");
    if (gems == nullptr)
    {
        // A profile without the element gets the starting gems from the tables. Once the element
        // exists the stored amount counts, so a player who spent down to 0 is not given them
        // again.
        gems = createChild(mProfile, "gems");
        gems->SetAttribute("amount", mTables.getInitialGems());
    }
    return gems->IntAttribute("amount", 0);
}

void PlayerProgress::setGems(int gems)
{
    childOrCreate("gems")->SetAttribute("amount", gems);
    save();
}

// Changes only the profile; the context's wallet is not touched here.
void PlayerProgress::addGems(int gems)
{
    tinyxml2::XMLElement* element = childOrCreate("gems");
    element->SetAttribute("amount", element->IntAttribute("amount", 0) + gems);
    save();
}

float PlayerProgress::readVolume(const char* name)
{
    tinyxml2::XMLElement* element = child(name);
    if (element == nullptr)
    {
        // Full volume is the default only while the element is missing; an element without "v"
        // reads as 0.
        element = createChild(mProfile, name);
        setFloat(element, "v", 1.0f);
    }
    const float volume = element->FloatAttribute("v", 0.0f);
    // The clamp is applied on reading, as writeVolume stores the number as given: a stored 1.5 is
    // kept in the file but does not reach the caller.
    return clampVolume(volume);
}

void PlayerProgress::writeVolume(const char* name, float volume)
{
    setFloat(childOrCreate(name), "v", volume);
    save();
}

float PlayerProgress::getSoundVolume()
{
    return readVolume("sound");
}

float PlayerProgress::getMusicVolume()
{
    return readVolume("music");
}

void PlayerProgress::setSoundVolume(float volume)
{
    writeVolume("sound", volume);
}

void PlayerProgress::setMusicVolume(float volume)
{
    writeVolume("music", volume);
}

// The mode remembered in the profile. It takes effect when selectProfile hands it to the context.
int PlayerProgress::getGameMode()
{
    tinyxml2::XMLElement* mode = child("mode");
    if (mode == nullptr)
    {
        mode = createChild(mProfile, "mode");
        mode->SetAttribute("v", 0);
    }
    return mode->IntAttribute("v", 0);
}

// Stores the mode without telling the context, which the hardcore checks in this class ask.
void PlayerProgress::setGameMode(int mode)
{
    childOrCreate("mode")->SetAttribute("v", mode);
    save();
}

bool PlayerProgress::isFullscreen()
{
    tinyxml2::XMLElement* fullscreen = child("fs");
    if (fullscreen == nullptr)
    {
        fullscreen = createChild(mProfile, "fs");
        // Fullscreen is the default for a new profile. An element that exists but has no "v" reads
        // as windowed.
        setBool(fullscreen, "v", true);
    }
    return fullscreen->BoolAttribute("v", false);
}

void PlayerProgress::setFullscreen(bool fullscreen)
{
    setBool(childOrCreate("fs"), "v", fullscreen);
    save();
}

// ---- Tutorial

tinyxml2::XMLElement* PlayerProgress::findOrCreateTutorialStep(int step)
{
    tinyxml2::XMLElement* tutorial = child("tutorial");
    if (tutorial == nullptr)
    {
        tutorial = createChild(mProfile, "tutorial");
        // Set along with the element because isTutorialEnabled takes an element without "avail" as
        // disabled; otherwise reading a step would turn the tutorial off.
        setBool(tutorial, "avail", true);
    }
    tinyxml2::XMLElement* element = findChildWith(tutorial, "step", "id", step);
    if (element == nullptr)
    {
        element = createChild(tutorial, "step");
        element->SetAttribute("id", step);
        element->SetAttribute("state", 0);
        // Unlike a level record, a new step is saved at once, so even getTutorialStepState can
        // write the file.
        save();
    }
    return element;
}

int PlayerProgress::getTutorialStepState(int step)
{
    return findOrCreateTutorialStep(step)->IntAttribute("state", 0);
}

void PlayerProgress::setTutorialStepState(int step, int state)
{
    findOrCreateTutorialStep(step)->SetAttribute("state", state);
    save();
}

bool PlayerProgress::isTutorialEnabled()
{
    const tinyxml2::XMLElement* tutorial = child("tutorial");
    // A profile that has no tutorial element yet counts as enabled.
    return tutorial == nullptr || tutorial->BoolAttribute("avail", false);
}

void PlayerProgress::setTutorialEnabled(bool enabled)
{
    setBool(childOrCreate("tutorial"), "avail", enabled);
    save();
}

// Parameters sit beside the steps under "tutorial" and are told apart by element name. The
// comparison is exact, so names differing in case are separate parameters.
tinyxml2::XMLElement* PlayerProgress::findOrCreateTutorialParam(const std::wstring& name)
{
    tinyxml2::XMLElement* tutorial = childOrCreate("tutorial");
    const std::string key = utf8(name);
    for (tinyxml2::XMLElement* param = tutorial->FirstChildElement("param"); param != nullptr;
         param = param->NextSiblingElement("param"))
    {
        if (hasText(param, "name", key))
        {
            return param;
        }
    }
    tinyxml2::XMLElement* param = createChild(tutorial, "param");
    param->SetAttribute("name", key.c_str());
    param->SetAttribute("v", 0);
    save();
    return param;
}

int PlayerProgress::getTutorialParam(const std::wstring& name)
{
    return findOrCreateTutorialParam(name)->IntAttribute("v", 0);
}

void PlayerProgress::setTutorialParam(const std::wstring& name, int value)
{
    findOrCreateTutorialParam(name)->SetAttribute("v", value);
    save();
}

// ---- Upgrades

void PlayerProgress::createUpgradeRecords()
{
    tinyxml2::XMLElement* records = createChild(mProfile, "upgrades");
    for (const std::unique_ptr<Upgrade>& upgrade : mUpgrades.getUpgrades())
    {
        tinyxml2::XMLElement* record = createChild(records, "upgrade");
        record->SetAttribute("id", upgrade->mId);
        // -1 has to be written out: a record without a level would read as 0, which is the first
        // step already bought.
        record->SetAttribute("level", -1);
    }
    save();
}

int PlayerProgress::getUpgradeLevel(int id)
{
    // Bought upgrades do not apply in hardcore mode.
    if (mContext.getGameMode() == kHardcoreMode)
    {
        return -1;
    }
    return getStoredUpgradeLevel(id);
}

// Answers from the cache when it can, otherwise from the XML. The first question in a profile
// without an "upgrades" element also creates and saves a record for each known upgrade.
int PlayerProgress::getStoredUpgradeLevel(int id)
{
    auto cached = mUpgradeLevels.find(id);
    if (cached != mUpgradeLevels.end())
    {
        return cached->second;
    }
    // Entered before the lookup so that both early returns below leave -1 cached and the XML is
    // not searched again for this id.
    mUpgradeLevels[id] = -1;
    tinyxml2::XMLElement* records = child("upgrades");
    if (records == nullptr)
    {
        createUpgradeRecords();
        return -1;
    }
    // An id without a record has bought nothing.
    const tinyxml2::XMLElement* record = findChildWith(records, "upgrade", "id", id);
    if (record == nullptr)
    {
        return -1;
    }
    const int level = record->IntAttribute("level", 0);
    mUpgradeLevels[id] = level;
    return level;
}

void PlayerProgress::setUpgradeLevel(int id, int level)
{
    // A bought step is never taken back: a lower index would lose what the
    // player paid for.
    const int stored = getStoredUpgradeLevel(id);
    if (level < stored)
    {
        PV_LOG(L"Upgrade %d keeps its bought step %d; step %d is refused\n") % id % stored % level;
        return;
    }
    // Cache and record must change together, because getStoredUpgradeLevel does not look at the
    // XML once the id is cached.
    mUpgradeLevels[id] = level;
    tinyxml2::XMLElement* records = childOrCreate("upgrades");
    tinyxml2::XMLElement* record = findChildWith(records, "upgrade", "id", id);
    // Upgrades that were not in the list when the records were created get theirs on the first
    // purchase.
    if (record == nullptr)
    {
        record = createChild(records, "upgrade");
        record->SetAttribute("id", id);
    }
    record->SetAttribute("level", level);
    save();
}

// ---- Build spots

void PlayerProgress::addOwnedSpot(const std::wstring& name, int episode, int level)
{
    tinyxml2::XMLElement* spot = createChild(childOrCreate("owned"), "spot");
    spot->SetAttribute("name", utf8(name).c_str());
    spot->SetAttribute("episode", episode);
    spot->SetAttribute("level", level);
    spot->SetAttribute("mode", mContext.getGameMode());
    save();
}

bool PlayerProgress::isSpotOwned(const std::wstring& name, int episode, int level)
{
    const tinyxml2::XMLElement* owned = child("owned");
    if (owned == nullptr)
    {
        return false;
    }
    // Spots bought in hardcore mode count only there, and the others only
    // outside it.
    const bool hardcore = mContext.getGameMode() == kHardcoreMode;
    const std::string key = utf8(name);
    for (const tinyxml2::XMLElement* spot = owned->FirstChildElement(); spot != nullptr;
         spot = spot->NextSiblingElement())
    {
        // The last test compares hardcore with hardcore, not mode with mode: a spot bought in mode
        // 0 is owned in mode 2 as well, but not in mode 3.
        if (hasText(spot, "name", key) && spot->IntAttribute("episode", 0) == episode &&
            spot->IntAttribute("level", 0) == level &&
            (spot->IntAttribute("mode", 0) == kHardcoreMode) == hardcore)
        {
            return true;
        }
    }
    return false;
}

// ---- Episodes visited, one-time messages

int PlayerProgress::getEpisodeVisited(int episode, int mode)
{
    const tinyxml2::XMLElement* visited = child("episodeVisited");
    return visited != nullptr ? visited->IntAttribute(episodeVisitedName(episode, mode).c_str(), 0)
                              : 0;
}

void PlayerProgress::setEpisodeVisited(int episode, int mode, int value)
{
    childOrCreate("episodeVisited")->SetAttribute(episodeVisitedName(episode, mode).c_str(), value);
    save();
}

bool PlayerProgress::isEventSeen(int event)
{
    const tinyxml2::XMLElement* visited = child("episodeVisited");
    return visited != nullptr && visited->BoolAttribute(eventName(event).c_str(), false);
}

void PlayerProgress::setEventSeen(int event)
{
    setBool(childOrCreate("episodeVisited"), eventName(event).c_str(), true);
    save();
}

// ---- Profile list

void PlayerProgress::refreshProfileNames()
{
    const file::Profiles* profiles = file::Profiles::Instance();
    const std::vector<std::wstring> names = profiles->GetProfileNames();
    mProfileNames.clear();
    if (names.size() == 1)
    {
        // Only the engine's first profile: no player profile is selected.
        mCurrentName.clear();
        return;
    }
    if (names.size() >= 2)
    {
        // Index 0 is the engine's own profile: the store's names A, B and C give the list B, C.
        mProfileNames.assign(names.begin() + 1, names.end());
    }
    mCurrentName = profiles->GetCurrentProfileName();
}

// Switches the whole game to another profile. The store must change first and mProfile be taken
// again next, since the gems, mode and screen setting below are read through it.
void PlayerProgress::selectProfile(const std::wstring& name)
{
    mCurrentName = name;
    file::Profiles::Instance()->SetCurrentProfile(name);
    takeCurrentProfile();
    save();
    mContext.setWalletGems(getGems());
    mContext.setGameMode(getGameMode());
    // The cache is keyed by upgrade id alone, so entries left here would show the previous
    // player's purchases.
    mUpgradeLevels.clear();
    mTutorial.loadStepStates();
    // Equal values mean a mismatch: fullscreen wanted while windowed, or a window wanted while
    // fullscreen. Only then is the screen switched.
    if (isFullscreen() == mApp.isWindowed())
    {
        mApp.switchScreenMode();
    }
    // Kept last because name may refer to an entry of getProfileNames(), and this call clears that
    // list.
    refreshProfileNames();
}

void PlayerProgress::createProfile(const std::wstring& name)
{
    selectProfile(name);
    // Has to follow selectProfile, or the elements would go into the previous player's profile.
    ensureStructure();
}

bool PlayerProgress::renameProfile(const std::wstring& name)
{
    file::Profiles* profiles = file::Profiles::Instance();
    if (!profiles->RenameCurrentProfile(name))
    {
        PV_LOG(L"The profile cannot be renamed to %s\n") % name;
        return false;
    }
    // Makes the new name current and takes the element again, so that mProfile does not rely on a
    // pointer from before the rename. The upgrade cache stays, as the player is the same.
    profiles->SetCurrentProfile(name);
    takeCurrentProfile();
    save();
    refreshProfileNames();
    return true;
}

void PlayerProgress::deleteCurrentProfile()
{
    if (mCurrentName.empty())
    {
        return;
    }
    file::Profiles* profiles = file::Profiles::Instance();
    // From here until selectProfile runs, mProfile may point into the deleted profile, so no
    // progress may be read or written in between.
    profiles->DeleteProfile(mCurrentName);
    // Asked from the store again, since mProfileNames still lists the deleted profile.
    const std::vector<std::wstring> names = profiles->GetProfileNames();
    if (names.size() < 2)
    {
        selectProfile(profiles->GetCurrentProfileName());
        mCurrentName.clear();
    }
    else
    {
        // The first remaining player profile takes over: deleting B from A, B and C leaves A and
        // C, and C is selected.
        selectProfile(names[1]);
    }
    refreshProfileNames();
}
