#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Content/AnimationPlayer.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Content/OstrelResources.h"
#include "Src/ostrel/Content/SpriteDescription.h"

namespace
{

const wchar_t* const kGameFolders[] = {
    L"ostrel/units/t1units",    L"ostrel/units/t2units",   L"ostrel/units/t3units",
    L"ostrel/towers/artillery", L"ostrel/towers/dart",     L"ostrel/towers/cannon",
    L"ostrel/towers/support",   L"ostrel/data/ui_parts",
};

const wchar_t* const kUiDescription = L"ostrel/ui";

// The picture of the frame of that name in the root animation of the UI
// pictures; null, with a log line, when the description or the frame is
// missing.
render::Image* findUiPicture(const SpriteDescription* description, const wchar_t* frame)
{
    const OstrelFrameEntry* entry =
        description != nullptr ? description->findFrame(frame, L"") : nullptr;
    if (entry == nullptr || entry->mImage == nullptr)
    {
        if (description != nullptr)
        {
            PV_LOG(L"The UI pictures lack \"%s\"; it is not drawn\n") % frame;
        }
        return nullptr;
    }
    return entry->mImage;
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
    const SpriteDescription* ui = OstrelResources::Instance()->findDescription(kUiDescription);
    if (ui == nullptr)
    {
        PV_LOG(L"The UI pictures \"%s\" are not loaded; none of them is drawn\n") % kUiDescription;
    }
    mBrush = findUiPicture(ui, L"ui/brush");
    mBoostMarker = findUiPicture(ui, L"ui/power_buff");
    mBar = findUiPicture(ui, L"ui/bar");
    mRadiusPicture = findUiPicture(ui, L"ui/radius");
    mStarImages[0] = findUiPicture(ui, L"ui/l1");
    mStarImages[1] = findUiPicture(ui, L"ui/l2");
    mStarImages[2] = findUiPicture(ui, L"ui/l3");
}
