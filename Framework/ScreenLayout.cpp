/*
 * Decides where the window goes and how the canvas maps onto it. The monitor is chosen first,
 * since both placements need its size. The client size is then reduced to a whole-number ratio and
 * compared with the design and wide canvas ratios, which settles the canvas area and its bars.
 * From that area follow the logical width, the window-to-canvas mapping and one of two ways of
 * drawing: through a target of logical size or straight to the back buffer.
 */
#include "Framework/ScreenLayout.h"

namespace framework
{

app::MonitorInfo ChoosePrimaryMonitor(const std::vector<app::MonitorInfo>& monitors,
                                      bool* usedFallback)
{
    const app::MonitorInfo* chosen = nullptr;
    for (const app::MonitorInfo& monitor : monitors)
    {
        if (monitor.mPrimary)
        {
            chosen = &monitor;
            break;
        }
    }
    if (chosen == nullptr && !monitors.empty())
    {
        chosen = &monitors.front();
    }
    // A flagged primary without a size leads to the assumed display; the other monitors are not
    // tried.
    bool fallback = chosen == nullptr || chosen->mWidth <= 0 || chosen->mHeight <= 0;
    if (usedFallback != nullptr)
    {
        *usedFallback = fallback;
    }
    if (!fallback)
    {
        app::MonitorInfo monitor = *chosen;
        // With an empty work area no window would fit, so the whole monitor stands in for it.
        if (monitor.mWorkWidth <= 0 || monitor.mWorkHeight <= 0)
        {
            monitor.mWorkX = monitor.mX;
            monitor.mWorkY = monitor.mY;
            monitor.mWorkWidth = monitor.mWidth;
            monitor.mWorkHeight = monitor.mHeight;
        }
        return monitor;
    }
    app::MonitorInfo display;
    display.mWidth = display.mWorkWidth = 1366;
    display.mHeight = display.mWorkHeight = 768;
    display.mPrimary = true;
    return display;
}

ScreenLayout ComputeScreenLayout(const std::vector<app::MonitorInfo>& monitors,
                                 app::IntPoint frameGrowth, bool windowed, const CanvasSize& canvas)
{
    ScreenLayout layout;
    const app::MonitorInfo monitor = ChoosePrimaryMonitor(monitors, &layout.mFallbackMonitor);

    // Window placement.
    layout.mWindowed = windowed;
    if (windowed)
    {
        layout.mClientSize = {canvas.mWideWidth, canvas.mDesignHeight};
        layout.mOuterSize = {layout.mClientSize.x + frameGrowth.x,
                             layout.mClientSize.y + frameGrowth.y};
        // The frame counts towards the fit. A 1366 × 768 client with a frame growth of 16 × 39 is
        // 1382 × 807 outside; in a 1920 × 1040 work area at the origin it stands at (269, 116).
        if (layout.mOuterSize.x <= monitor.mWorkWidth && layout.mOuterSize.y <= monitor.mWorkHeight)
        {
            layout.mPosition = {monitor.mWorkX + (monitor.mWorkWidth - layout.mOuterSize.x) / 2,
                                monitor.mWorkY + (monitor.mWorkHeight - layout.mOuterSize.y) / 2};
        }
        else
        {
            layout.mWindowedDidNotFit = true;
            layout.mWindowed = false;
        }
    }
    // Tests the layout's flag, not the parameter, so a window that did not fit is placed here too
    // and its outer size overwritten.
    if (!layout.mWindowed)
    {
        layout.mClientSize = {monitor.mWidth, monitor.mHeight};
        layout.mOuterSize = layout.mClientSize;
        layout.mPosition = {monitor.mX, monitor.mY};
    }
    const int cw = layout.mClientSize.x;
    const int ch = layout.mClientSize.y;

    // Aspect cases, in whole numbers as ratios in lowest terms.
    const app::IntPoint design = app::ReduceAspectRatio(canvas.mDesignWidth, canvas.mDesignHeight);
    const app::IntPoint wide = app::ReduceAspectRatio(canvas.mWideWidth, canvas.mDesignHeight);
    const app::IntPoint client = app::ReduceAspectRatio(cw, ch);
    const int cn = client.x;
    const int cd = client.y;

    app::IntPoint aspect;
    if (design.y * cn / cd < design.x || cn < design.x * cd / design.y)
    {
        // Narrower than the design area: bars above and below.
        aspect = design;
        // A 1280 × 1024 client (5:4) against a 4:3 design gets an area 960 high and two bars of 32
        // pixels.
        layout.mAreaWidth = cw;
        layout.mAreaHeight = design.y * cw / design.x;
        layout.mBars = true;
        float barHeight = float(ch - layout.mAreaHeight) * 0.5f;
        layout.mBar1 = {0.0f, 0.0f, float(cw), barHeight};
        layout.mBar2 = {0.0f, float(ch) - barHeight, float(cw), barHeight};
    }
    else if (cd * wide.x / wide.y < cn || wide.x < wide.y * cn / cd)
    {
        // Wider than the canvas: bars left and right.
        aspect = wide;
        // A 2560 × 1080 client with the 683:384 canvas gets an area 1920 wide, the division
        // rounding down, and bars of 320 pixels.
        layout.mAreaWidth = wide.x * ch / wide.y;
        layout.mAreaHeight = ch;
        layout.mBars = true;
        layout.mSideBars = true;
        float barWidth = float(cw - layout.mAreaWidth) * 0.5f;
        layout.mBar1 = {0.0f, 0.0f, barWidth, float(ch)};
        layout.mBar2 = {float(cw) - barWidth, 0.0f, barWidth, float(ch)};
    }
    else
    {
        aspect = client;
        layout.mAreaWidth = cw;
        layout.mAreaHeight = ch;
    }

    // The logical height is fixed and only the width follows the aspect: 16:9 gives 768 × 16 / 9 =
    // 1365 and an origin of -170.5, which keeps the design area centred.
    layout.mLogicalHeight = canvas.mDesignHeight;
    layout.mLogicalWidth = canvas.mDesignHeight * aspect.x / aspect.y;
    layout.mOriginX = float(canvas.mDesignWidth - layout.mLogicalWidth) * 0.5f;
    layout.mOriginY = 0.0f;

    const float lw = float(layout.mLogicalWidth);
    const float lh = float(layout.mLogicalHeight);
    const float aw = float(layout.mAreaWidth);
    const float ah = float(layout.mAreaHeight);
    layout.mScaleX = lw / aw;
    layout.mScaleY = lh / ah;
    // The offset is added before scaling, so the origin is divided by the scale here. The area's
    // left edge then maps exactly to mOriginX.
    layout.mOffsetX = (aw - float(cw)) * 0.5f + layout.mOriginX / layout.mScaleX;
    layout.mOffsetY = (ah - float(ch)) * 0.5f;

    // A taller area is drawn at logical size and stretched about the window's centre: 1080 lines
    // from 768 is a factor of 1.40625. The early return leaves the render scale and offset at
    // identity.
    if (layout.mAreaHeight > canvas.mDesignHeight)
    {
        layout.mUseTarget = true;
        layout.mTargetSize = {layout.mLogicalWidth, layout.mLogicalHeight};
        layout.mTargetScaleX = aw / lw;
        layout.mTargetScaleY = ah / lh;
        layout.mTargetCentreX = float(cw) / 2.0f;
        layout.mTargetCentreY = float(ch) / 2.0f;
        layout.mDrawBar1 = layout.mBar1;
        layout.mDrawBar2 = layout.mBar2;
        return layout;
    }

    const float kx = aw / lw;
    const float ky = ah / lh;
    const float areaX = (float(cw) - aw) * 0.5f;
    const float areaY = (float(ch) - ah) * 0.5f;
    layout.mRenderScaleX = kx;
    layout.mRenderScaleY = ky;
    // In the renderer's own terms, pixel = p × scale + offset, so that clip
    // rectangles land where the projection draws.
    layout.mRenderOffsetX = areaX - layout.mOriginX * kx;
    layout.mRenderOffsetY = areaY - layout.mOriginY * ky;
    // Inverts the render transform. In a 640 × 512 client the area starts at y = 16 with a scale
    // of 0.625, so the upper bar runs from -25.6 to 0 in canvas units.
    auto toCanvas = [&](const math::Rect<float>& bar)
    {
        return math::Rect<float>{(bar.x - areaX) / kx + layout.mOriginX, (bar.y - areaY) / ky,
                                 bar.width / kx, bar.height / ky};
    };
    if (layout.mBars)
    {
        layout.mDrawBar1 = toCanvas(layout.mBar1);
        layout.mDrawBar2 = toCanvas(layout.mBar2);
    }
    return layout;
}

} // namespace framework
