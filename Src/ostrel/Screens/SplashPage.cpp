/*
 * Times one page through its fades and hold, and draws it. update is the only place where the
 * phase changes, and it restarts mTime at every change, so draw can work out the cover's opacity
 * from the phase and time alone.
 */
#include "Src/ostrel/Screens/SplashPage.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Framework/GameApplication.h"

namespace
{

// The design area, which the fade covers; the side strips of a wide window
// stay as they are.
const math::Rect<float> kDesignArea = {0.0f, 0.0f, 1024.0f, 768.0f};

// The centre of the visible canvas.
math::Point3 canvasCentre()
{
    // Without an application the centre is (512, 384); before the layout has a size, it is half
    // the design size. Otherwise the origin counts too: origin -170 and width 1364 give x = -170 +
    // 682 = 512.
    const framework::GameApplication* application = framework::GameApplication::Get();
    if (application == nullptr)
    {
        return {kDesignArea.width / 2.0f, kDesignArea.height / 2.0f, 0.0f};
    }
    const framework::ScreenLayout& layout = application->GetLayout();
    if (layout.mLogicalWidth <= 0 || layout.mLogicalHeight <= 0)
    {
        return {float(application->GetDesignWidth()) / 2.0f,
                float(application->GetDesignHeight()) / 2.0f, 0.0f};
    }
    return {layout.mOriginX + float(layout.mLogicalWidth) / 2.0f,
            layout.mOriginY + float(layout.mLogicalHeight) / 2.0f, 0.0f};
}

} // namespace

SplashPage::SplashPage(std::unique_ptr<render::Image> image) : mImage(std::move(image)) {}

SplashPage::~SplashPage() = default;

void SplashPage::update(float dt)
{
    mTime += dt;
    // The else-if chain allows one phase change per call, so even a dt of 3 s only takes a new
    // page from fading in to holding.
    if (mPhase == kFadingIn && mTime > kFadeTime)
    {
        mPhase = kHolding;
        mTime = 0.0f;
    }
    else if (mPhase == kHolding && mTime > kHoldTime)
    {
        mPhase = kFadingOut;
        mTime = 0.0f;
    }
    else if (mPhase == kFadingOut && mTime > kFadeTime)
    {
        mPhase = kDone;
        mTime = 0.0f;
    }
}

void SplashPage::draw(render::Graphics* graphics) const
{
    if (graphics == nullptr)
    {
        return;
    }
    if (mImage != nullptr)
    {
        graphics->DrawImage(mImage.get())
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate(canvasCentre());
    }
    if (mPhase == kFadingIn || mPhase == kFadingOut)
    {
        // The factor 2 is 1 / kFadeTime and must change with it. At 0.125 s the cover's alpha is
        // 0.75 fading in and 0.25 fading out; update keeps mTime at or below 0.5 here, so alpha
        // stays within [0, 1].
        const float alpha = mPhase == kFadingIn ? 1.0f - 2.0f * mTime : 2.0f * mTime;
        graphics->SetColorRGBA(0.0f, 0.0f, 0.0f, alpha);
        graphics->FillRect(kDesignArea);
    }
    // Leaves opaque white behind, so the black of the cover does not tint what is drawn next.
    graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}
