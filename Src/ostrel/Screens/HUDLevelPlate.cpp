/*
 * Builds one level's plate as a small layer tree from the player's progress, and answers hit tests
 * and animates it afterwards. The constructor reads the level's state first, since the picture,
 * the stars, the number, the effect and the badge all depend on it. Everything hangs on mPlate,
 * which hangs on mRoot, so scaling the root moves the whole plate together. The hover flag is set
 * from outside and read by animate().
 */
#include "Src/ostrel/Screens/HUDLevelPlate.h"

#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/ParticlesLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Src/ostrel/Hud/HudContext.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Screens/ScreenContext.h"
#include "Src/ostrel/Screens/ScreenLayers.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kStarPitch = 33.0f;
constexpr float kStarsPlateOverlap = 16.0f;
constexpr float kNumberWidth = 170.0f;

// The plate picture by the level's state.
const wchar_t* platePicture(int stars, bool open)
{
    if (stars >= 3)
    {
        return L"plate/super";
    }
    if (stars > 0)
    {
        return L"plate/complete";
    }
    return open ? L"plate/incomplete" : L"plate/locked";
}

} // namespace

HUDLevelPlate::HUDLevelPlate(const ScreenContext& context, file::ImageContainer* layout,
                             int episode, int level, int mode, int visited)
    : mEpisode(episode), mLevel(level)
{
    PlayerProgress& progress = *context.mProgress;
    mOpen = progress.isLevelOpen(episode, level, mode);
    // The clamp keeps the star loop within the three slots of mStarLayers.
    mStars = std::clamp(progress.getLevelResult(episode, level, mode).mStars, 0, 3);
    mCompleted = mStars > 0;

    mRoot = std::make_unique<layer::Layer>();
    mPlate = makeImageLayer(layout, platePicture(mStars, mOpen));
    const math::Point3 size = imageSize(*mPlate);

    if (mCompleted)
    {
        mStarsPlate = makeImageLayer(layout, L"stars_plate/plate");
        for (int k = 0; k < mStars; ++k)
        {
            mStarLayers[k] = makeImageLayer(layout, L"stars_plate/star");
            // Positions are relative to the stars plate: 0, 33 and 66 for three stars.
            mStarLayers[k]->SetPosition(kStarPitch * float(k), 0.0f, -1.0f);
            mStarsPlate->AddChild(mStarLayers[k].get());
        }
    }

    mNumber = makeCentredText(context.mHud, kFontTitle, std::to_wstring(level + 1), kNumberWidth);
    mNumber->SetPosition(size.x * 0.5f, size.y * 0.5f, 0.0f);
    // A locked plate and a three-star plate show no number.
    mNumber->mVisible = mOpen && mStars < 3;
    mPlate->AddChild(mNumber.get());

    // The grid fills row by row: level 9 is column 2 of row 1, so its corner is at x 77 + 260 =
    // 337 and y 188 + 130 = 318.
    mRect = {kLeft + float(level % kColumns) * kPitch, kTop + float(level / kColumns) * kPitch,
             size.x, size.y};
    // The plate is shifted back by half its size and the root stands at its centre, so the pulse
    // scales about the middle and not about the corner.
    mPlate->SetPosition(-size.x * 0.5f, -size.y * 0.5f, 0.0f);
    mRoot->SetPosition(mRect.x + size.x * 0.5f, mRect.y + size.y * 0.5f, 0.0f);
    mRoot->AddChild(mPlate.get());

    if (level == progress.getOpenLevel(episode, mode) && !mCompleted)
    {
        mEffect = std::make_unique<layer::ParticlesLayer>();
        // Without an emitter the effect layer stays empty and the plate is otherwise the same;
        // animate() checks for that.
        if (std::unique_ptr<render::ParticleEmitter> emitter =
                render::ParticleSystem::Instance()->CreateEmitter("active_lvl"))
        {
            emitter->SetState(render::kParticlePlaying);
            mEffect->SetEmitter(emitter.release(), true);
        }
        mEffect->SetPosition(size.x * 0.5f, size.y * 0.5f, 0.0f);
        mPlate->AddChild(mEffect.get());
        mNumber->mColor = {0.0f, 1.0f, 0.0f, 1.0f};
    }

    if (mStarsPlate != nullptr)
    {
        const math::Point3 starsSize = imageSize(*mStarsPlate);
        // Centred across the plate, with its lower edge 16 below the plate's own.
        mStarsPlate->SetPosition((size.x - starsSize.x) * 0.5f,
                                 size.y - starsSize.y + kStarsPlateOverlap, 0.0f);
        mPlate->AddChild(mStarsPlate.get());
    }

    // The visited count is compared with the number from 1: after 3 visited levels, index 3
    // (number 4) is the first to get the badge.
    if (mOpen && level + 1 > visited)
    {
        NewBadge badge = makeNewBadge(context.mHud, layout);
        mBadgeImage = std::move(badge.mImage);
        mBadgeText = std::move(badge.mText);
        mBadgeImage->SetPosition(50.0f, -20.0f, -1.0f);
        mPlate->AddChild(mBadgeImage.get());
    }
}

// Each layer leaves its parent as it goes.
HUDLevelPlate::~HUDLevelPlate() = default;

bool HUDLevelPlate::contains(int x, int y) const
{
    // The test uses the full-size rectangle, not the scaled one, so a shrinking plate does not
    // slip from under a pointer near its edge.
    const float px = float(x);
    const float py = float(y);
    return mRect.x < px && px < mRect.x + mRect.width && mRect.y < py &&
           py < mRect.y + mRect.height;
}

void HUDLevelPlate::animate(float dt)
{
    // Hovering shrinks the plate to 0.9 in 0.2 s; leaving it grows back to 1 twice as fast, in 0.1
    // s.
    mScale = mHovered ? std::max(mScale - 0.5f * dt, 0.9f) : std::min(mScale + dt, 1.0f);
    // SetScale itself ignores changes below 0.0002.
    mRoot->SetScale(mScale, mScale, 0.0f);
    if (mEffect != nullptr && mEffect->GetEmitter() != nullptr)
    {
        mEffect->GetEmitter()->Update(dt);
    }
}
