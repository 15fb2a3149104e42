/*
 * Paints the map's roads as white brush stamps on a transparent off-screen target the size of the
 * virtual screen. renderRoadMask prepares the target and the shift, drawRoadLinks walks the links,
 * and stampBrushAlongLink follows the curve of one link. The old mask is dropped first and the new
 * one stored last, so after a failure mRoadMask is empty.
 */
#include "Src/ostrel/Controller/OstrelMap.h"

#include "Core/Base/Log.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Framework/GameApplication.h"
#include "Src/ostrel/Map/MapMath.h"
#include "Src/ostrel/Map/OstrelLink.h"

namespace
{
// The brush is stamped every this many units of curve length.
constexpr float kStampSpacing = 25.0f;
} // namespace

void OstrelMap::renderRoadMask()
{
    mRoadMask.reset();
    framework::GameApplication* app = framework::GameApplication::Get();
    if (app == nullptr)
    {
        return;
    }
    mScreenRect = app->GetVirtualScreen();
    render::Render* render = app->GetRender();
    const int width = int(mScreenRect.width);
    const int height = int(mScreenRect.height);
    if (render == nullptr || width <= 0 || height <= 0)
    {
        return;
    }
    std::unique_ptr<render::RenderTarget> mask;
    if (render->CreateRenderTarget(width, height, &mask, true) != PV_OK)
    {
        PV_LOG(L"The road mask of %d x %d cannot be made\n") % width % height;
        return;
    }
    {
        render::Graphics graphics(mask.get());
        graphics.Clear(render::kClearColor, render::Color(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
        graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
        math::Transform3D shift;
        // Moves the screen's left edge to column 0 of the mask: with a rectangle starting at x =
        // -100, a road point at x = -100 lands on 0.
        shift.Translate(-mScreenRect.x, 0.0f, 0.0f);
        graphics.mWorldTransform = &shift;
        drawRoadLinks(graphics, mBrush);
        // shift is declared after graphics and so destroyed before it; clearing the pointer keeps
        // graphics from holding a dead transform.
        graphics.mWorldTransform = nullptr;
    }
    mRoadMask = std::move(mask);
}

void OstrelMap::drawRoadLinks(render::Graphics& graphics, const render::Image* brush) const
{
    for (const auto& link : mLinks->getLinks())
    {
        stampBrushAlongLink(*link, graphics, brush);
    }
    graphics.Flush();
}

void OstrelMap::stampBrushAlongLink(const OstrelLink& link, render::Graphics& graphics,
                                    const render::Image* brush) const
{
    LinkCurve curve;
    if (brush == nullptr || !mGraph.getLinkCurve(&link, curve))
    {
        return;
    }
    float t = 0.0f;
    while (t < 1.0f)
    {
        const math::Point3 point = curve.pointAt(t);
        graphics.DrawImage(brush)
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate({point.x, point.y, 0.0f});
        // Equal steps of t are not equal distances on a curve, so advanceOnLink finds the t that
        // lies 25 units further on. The loop ends once t reaches 1, so the far end itself gets no
        // stamp.
        const float next = advanceOnLink(&link, t, kStampSpacing, 0.0f);
        // Without this exit a step that does not advance would repeat for ever. A NaN ends the
        // loop too, as any comparison with it is false.
        if (!(next > t))
        {
            break; // a link without length stamps once
        }
        t = next;
    }
}
