/*
 * Builds a level's draw list from the layers of its scene folder, the build-spot entries and their
 * boost icons, and finds the spot under a point. The constructors fetch the spot sprites first,
 * because addSpotEntry() sizes and centres its entry by them. The draw list owns the entries,
 * while the clickable list and the spots' icon lists hold plain pointers into it. Adding an entry
 * appends it; the order by key comes from sortDrawList().
 */
#include "Src/ostrel/Map/LevelScene.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Src/ostrel/Content/GameData.h"
#include "Src/ostrel/Content/LayoutEntries.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Map/BuildSpot.h"
#include "Src/ostrel/Map/DecorationEffect.h"

#include <algorithm>
#include <cmath>

namespace
{

// Indexed by spot type. Index 0 is also the picture of an owned spot, so the order must match what
// addSpotEntry() passes.
const wchar_t* const kSpotSpriteNames[] = {L"spots/s", L"spots/g", L"spots/p"};

// The boosts in icon order, each with its picture: a frame of the "ostrel/ui"
// description, or a picture of its own.
struct BoostIcon
{
    // A row sets either mFrame or mImage and leaves the other null; addBoostIcons() tests mFrame
    // to choose how to load.
    const char* mParameter;
    const wchar_t* mFrame;
    const wchar_t* mImage;
};

constexpr BoostIcon kBoostIcons[] = {
    {"radius_mult", L"ui/radius_boost", nullptr},
    {"damage_mult", L"ui/power_boost", nullptr},
    {"income_mult", nullptr, L"ostrel/data/context/small_icons/income"},
};

// Distance from the spot's centre line down to the icons.
constexpr float kBoostIconDrop = 25.0f;
constexpr float kBoostIconDepth = 30.0f;

} // namespace

LevelScene::LevelScene()
{
    loadSpotSprites();
}

LevelScene::LevelScene(const std::wstring& folder, DecorationList& decorations, int episode)
{
    loadSpotSprites();
    loadBackground(folder, decorations, episode);
}

LevelScene::~LevelScene() = default;

void LevelScene::loadSpotSprites()
{
    for (int type = 0; type < BuildSpot::kTypeCount; ++type)
    {
        mSpotSprites[type] =
            OstrelResources::Instance()->findFrame(L"ostrel/spots", kSpotSpriteNames[type], L"");
        // A missing sprite is logged and the level goes on: showSpotSprite() then gives the entry
        // no picture and an empty rectangle at the spot.
        if (mSpotSprites[type] == nullptr)
        {
            PV_LOG(L"The spot sprite %s is missing\n") % kSpotSpriteNames[type];
        }
    }
}

void LevelScene::loadBackground(const std::wstring& folder, DecorationList& decorations,
                                int episode)
{
    std::wstring path = folder;
    if (!path.empty() && path.back() == L'/')
    {
        path.pop_back();
    }
    std::unique_ptr<file::ImageContainer> container(
        file::FileManager::Instance()->OpenImageContainer(path));
    // The draw list and the decorations stay as they were, so the level can run without a
    // background.
    if (container == nullptr)
    {
        PV_LOG(L"The scene %s does not open\n") % path;
        return;
    }
    std::vector<std::wstring> layers;
    container->ListLayers(std::wstring(), true, layers, false);
    for (const std::wstring& name : layers)
    {
        std::unique_ptr<OstrelFrameEntry> entry(createFrameEntryFromLayer(container.get(), name));
        entry->mDepth = entry->mRect.y + entry->mRect.height;
        mDrawList.push_back(std::move(entry));
    }
    // Must happen while the container is open, as it closes when this function returns.
    decorations.addFromLayers(*container, episode);
    sortDrawList();
}

const OstrelFrameEntry* LevelScene::getSpotSprite(int type) const
{
    return type >= 0 && type < BuildSpot::kTypeCount ? mSpotSprites[type] : nullptr;
}

void LevelScene::showSpotSprite(SpotEntry& entry, int type) const
{
    const OstrelFrameEntry* sprite = getSpotSprite(type);
    const float w = sprite != nullptr ? sprite->mRect.width : 0.0f;
    const float h = sprite != nullptr ? sprite->mRect.height : 0.0f;
    entry.mImage = sprite != nullptr ? sprite->mImage : nullptr;
    // The picture belongs to the shared sprite frame, so the entry must not release it.
    entry.mOwnsImage = false;
    // Whole coordinates: a spot at x = 100 with a sprite 33 wide gives 100 - 16.5 = 83.5, cut to
    // 83.
    entry.mRect = {std::trunc(entry.mSpot->mX - 0.5f * w), std::trunc(entry.mSpot->mY - 0.5f * h),
                   w, h};
    entry.mDepth = entry.mRect.y + h;
}

SpotEntry* LevelScene::addSpotEntry(BuildSpot& spot, int n, bool owned)
{
    auto entry = std::make_unique<SpotEntry>();
    entry->mName = L"#" + std::to_wstring(n);
    // Lower than any index from 0 up, so a later sortDrawList() moves the spot ahead of entries
    // with such keys; until then it stands at the end.
    entry->mLayerIndex = -1;
    entry->mSpot = &spot;
    // Ownership is only ever added here: passing false does not take away a spot that is already
    // owned.
    spot.mOwned = spot.mOwned || owned;
    showSpotSprite(*entry, owned ? 0 : spot.mType);
    // Taken before the move. The entry stays at its address when the list grows or is sorted,
    // which keeps the pointers in mClickable valid.
    SpotEntry* added = entry.get();
    mClickable.push_back(added);
    mDrawList.push_back(std::move(entry));
    // Runs after showSpotSprite(), since the icons are placed from the entry's rectangle.
    addBoostIcons(*added, spot);
    return added;
}

void LevelScene::addBoostIcons(SpotEntry& entry, BuildSpot& spot)
{
    for (const BoostIcon& boost : kBoostIcons)
    {
        if (spot.getBoost(boost.mParameter) == 1.0f)
        {
            continue;
        }
        auto icon = std::make_unique<OstrelFrameEntry>();
        icon->mName = L"##";
        if (boost.mFrame != nullptr)
        {
            const OstrelFrameEntry* frame =
                OstrelResources::Instance()->findFrame(L"ostrel/ui", boost.mFrame, L"");
            // The picture is borrowed from the shared frame. If the frame is missing, the icon has
            // no picture but still takes its place in the row.
            icon->mImage = frame != nullptr ? frame->mImage : nullptr;
        }
        else
        {
            icon->mImage = loadGameImage(boost.mImage, nullptr);
            // This picture was loaded for the icon, so the entry owns it, unlike a frame's.
            icon->mOwnsImage = icon->mImage != nullptr;
        }
        // The spot's pointer is valid only as long as this scene keeps its draw list.
        spot.mBoostIcons.push_back(icon.get());
        mDrawList.push_back(std::move(icon));
    }
    // A row centred under the spot; an icon's position is its centre.
    const float k = float(spot.mBoostIcons.size());
    for (size_t i = 0; i < spot.mBoostIcons.size(); ++i)
    {
        OstrelFrameEntry* icon = spot.mBoostIcons[i];
        // Around a centre of 200, three icons stand at 167, 200 and 233, and a single one at 200.
        icon->mRect.x = std::trunc(entry.mRect.x + 0.5f * entry.mRect.width -
                                   0.5f * kBoostIconSpacing * std::max(k - 1.0f, 0.0f) +
                                   kBoostIconSpacing * float(i));
        icon->mRect.y = entry.mRect.y + 0.5f * entry.mRect.height + kBoostIconDrop;
        icon->mDepth = icon->mRect.y + kBoostIconDepth;
    }
}

void LevelScene::showClickable()
{
    for (SpotEntry* entry : mClickable)
    {
        entry->mVisible = true;
    }
}

void LevelScene::sortDrawList()
{
    // Stable, so entries with equal keys, such as the spots with -1, keep the order in which they
    // were added. The depth plays no part here.
    std::stable_sort(mDrawList.begin(), mDrawList.end(),
                     [](const std::unique_ptr<OstrelFrameEntry>& a,
                        const std::unique_ptr<OstrelFrameEntry>& b) {
                         return a->mLayerIndex < b->mLayerIndex;
                     });
}

std::wstring sceneFolderFromLi(const std::string& li)
{
    static const std::string kMarker = "/ostrel/data/";
    // The last marker counts: "a/ostrel/data/b/ostrel/data/c" gives "ostrel/data/c".
    const size_t marker = li.rfind(kMarker);
    if (marker == std::string::npos)
    {
        PV_LOG(L"The level's li text has no /ostrel/data/; the level has no scene\n");
        return std::wstring();
    }
    const std::wstring folder =
        L"ostrel/data/" +
        base::ToWideString(li.substr(marker + kMarker.size()), base::StringEncoding::Utf8);
    // A rejected folder gives the same empty result as a missing marker, so callers have one case
    // to handle.
    if (!isSafeDataPath(folder))
    {
        PV_LOG(L"The scene folder %s is not a path inside the data folder\n") % folder;
        return std::wstring();
    }
    return folder;
}

SpotEntry* LevelScene::findEntryAt(float x, float y) const
{
    constexpr float kReach = 25.0f;
    for (SpotEntry* entry : mClickable)
    {
        const float cx = entry->mRect.x + 0.5f * entry->mRect.width;
        const float cy = entry->mRect.y + 0.5f * entry->mRect.height;
        // The distance is to the centre, whatever the sprite's size: a centre at (100, 100) is hit
        // from (115, 120), exactly 25 away. Where two spots are in reach, the one added first
        // wins, not the nearer.
        if (entry->mVisible && std::hypot(cx - x, cy - y) <= kReach)
        {
            return entry;
        }
    }
    return nullptr;
}
