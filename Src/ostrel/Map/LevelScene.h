#pragma once

#include "Src/ostrel/Content/OstrelFrameEntry.h"

#include <memory>
#include <string>
#include <vector>

class BuildSpot;
class DecorationList;

// A build spot's entry in the scene: named "#" and the spot's number, it
// shows the spot's sprite and is what a click on the spot finds.
class SpotEntry : public OstrelFrameEntry
{
public:
    BuildSpot* mSpot = nullptr;
};

// The pictures of a level: the background layers of its scene folder, the
// build-spot entries and their boost icons, in one draw list by order key.
// The scene owns every entry.
class LevelScene
{
public:
    static constexpr float kBoostIconSpacing = 33.0f;

    // The spot sprites only; the level has no background.
    LevelScene();
    // The spot sprites and the background layers of the scene folder; the
    // decorations of its "fx" layers go to the list for the episode.
    LevelScene(const std::wstring& folder, DecorationList& decorations, int episode);
    ~LevelScene();
    LevelScene(const LevelScene&) = delete;
    LevelScene& operator=(const LevelScene&) = delete;

    // Every layer of the layout at the folder (a trailing '/' dropped)
    // becomes a visible entry with its picture, its bottom line as depth and
    // its index as order key.
    void loadBackground(const std::wstring& folder, DecorationList& decorations, int episode);

    // A new clickable entry for spot number n, showing "spots/s" when owned
    // and the sprite of the spot's type otherwise, with the spot's boost
    // icons underneath.
    SpotEntry* addSpotEntry(BuildSpot& spot, int n, bool owned);
    // The entry shows the sprite (0 "spots/s", 1 "spots/g", 2 "spots/p"),
    // its rectangle centred on the spot.
    void showSpotSprite(SpotEntry& entry, int type) const;
    // Every clickable entry is shown.
    void showClickable();
    // The first shown clickable entry whose rectangle centre is at most 25
    // units from the point; null when none.
    SpotEntry* findEntryAt(float x, float y) const;
    // The draw list by ascending order key.
    void sortDrawList();

    const OstrelFrameEntry* getSpotSprite(int type) const;
    const std::vector<SpotEntry*>& getClickable() const { return mClickable; }
    const std::vector<std::unique_ptr<OstrelFrameEntry>>& getDrawList() const { return mDrawList; }

private:
    void loadSpotSprites();
    void addBoostIcons(SpotEntry& entry, BuildSpot& spot);

    std::vector<SpotEntry*> mClickable;
    std::vector<std::unique_ptr<OstrelFrameEntry>> mDrawList;
    const OstrelFrameEntry* mSpotSprites[3] = {nullptr, nullptr, nullptr};
};

// The scene folder a level's "li" text names: "ostrel/data/" and what follows
// the last "/ostrel/data/" in it. Empty (with a log line) when the text lacks
// the marker or the folder is not a safe data path.
std::wstring sceneFolderFromLi(const std::string& li);
