#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Controller/FloatingPopups.h"
#include "Src/ostrel/Controller/UiPictures.h"
#include "Src/ostrel/Controller/WaveHint.h"

#include <utility>

namespace
{

const wchar_t* const kGameFolders[] = {
    L"ostrel/units/t1units",    L"ostrel/units/t2units",   L"ostrel/units/t3units",
    L"ostrel/towers/artillery", L"ostrel/towers/dart",     L"ostrel/towers/cannon",
    L"ostrel/towers/support",   L"ostrel/data/ui_parts",
};

const wchar_t* const kUiDescription = L"ostrel/ui";

// The tower icons by prototype id, in the order they are taken.
const std::pair<int, const wchar_t*> kTowerIcons[] = {
    {10000, L"ui/tower_01"}, {10001, L"ui/tower_01"}, {10002, L"ui/tower_01"},
    {10100, L"ui/tower_03"}, {10200, L"ui/tower_02"}, {20000, L"ui/tower_05"},
    {20001, L"ui/tower_05"}, {20002, L"ui/tower_05"}, {20100, L"ui/tower_04"},
    {20200, L"ui/tower_06"}, {30000, L"ui/tower_09"}, {30001, L"ui/tower_09"},
    {30002, L"ui/tower_09"}, {30100, L"ui/tower_11"}, {30200, L"ui/tower_10"},
    {40000, L"ui/tower_08"}, {40001, L"ui/tower_08"}, {40002, L"ui/tower_08"},
    {40100, L"ui/tower_12"}, {40200, L"ui/tower_07"},
};

// The ability icons by icon name.
const std::pair<const wchar_t*, const wchar_t*> kAbilityIcons[] = {
    {L"dot", L"ui/acid_01"},         {L"aimed", L"ui/beam_01"},
    {L"splash", L"ui/aoe_01"},       {L"firesplash", L"ui/burn_01"},
    {L"stun", L"ui/dazed_01"},       {L"towerBoost", L"ui/hammer_01"},
    {L"goldIncome", L"ui/money_01"}, {L"teleportEnemy", L"ui/portal_01"},
    {L"air", L"ui/wing_01"},         {L"stars1", L"ui/might_01"},
    {L"stars2", L"ui/might_02"},
};

// The picture of the UI frame; null, with a log line, when the frame is
// missing from a loaded description (a missing description is told once by
// the caller).
render::Image* takeUiPicture(bool described, const wchar_t* frame)
{
    render::Image* picture = findUiPicture(frame);
    if (picture == nullptr && described)
    {
        PV_LOG(L"The UI pictures lack \"%s\"; it is not drawn\n") % frame;
    }
    return picture;
}

} // namespace

void OstrelMap::loadGameResources()
{
    OstrelResources* resources = OstrelResources::Instance();
    for (const wchar_t* folder : kGameFolders)
    {
        resources->loadAnimationFolder(folder);
    }
    loadUiIcons();
    if (mSpotIndicator == nullptr)
    {
        mSpotIndicator = std::make_unique<AnimationPlayer>(L"ostrel/enemy_spot", L"");
    }
    mResourcesLoaded = true;
}

void OstrelMap::loadUiIcons()
{
    // The hint and the popups are made once: the wave manager keeps the
    // hint it was given, so a hint made before the pictures were loaded
    // only takes its picture now.
    if (mWaveHint == nullptr)
    {
        mWaveHint = std::make_unique<WaveHint>();
    }
    else
    {
        mWaveHint->mPicture = findUiPicture(L"ui/wave_hint");
    }
    if (mPopups == nullptr)
    {
        mPopups = std::make_unique<FloatingPopups>();
    }

    const bool described = OstrelResources::Instance()->findDescription(kUiDescription) != nullptr;
    if (!described)
    {
        PV_LOG(L"The UI pictures \"%s\" are not loaded; none of them is drawn\n") %
            kUiDescription;
    }
    mBrush = takeUiPicture(described, L"ui/brush");
    mBoostMarker = takeUiPicture(described, L"ui/power_buff");
    mUiPictures.mLvl2 = takeUiPicture(described, L"ui/lvl2");
    mUiPictures.mLvl3 = takeUiPicture(described, L"ui/lvl3");
    mUiPictures.mSell = takeUiPicture(described, L"ui/sell");
    mUiPictures.mBuy = takeUiPicture(described, L"ui/buy");
    for (const auto& [id, frame] : kTowerIcons)
    {
        mUiPictures.mTowerIcons[id] = takeUiPicture(described, frame);
    }
    for (const auto& [name, frame] : kAbilityIcons)
    {
        mUiPictures.mAbilityIcons[name] = takeUiPicture(described, frame);
    }
    mBar = takeUiPicture(described, L"ui/bar");
    mUiPictures.mRadius = takeUiPicture(described, L"ui/radius");
    mStarImages[0] = takeUiPicture(described, L"ui/l1");
    mStarImages[1] = takeUiPicture(described, L"ui/l2");
    mStarImages[2] = takeUiPicture(described, L"ui/l3");
}
