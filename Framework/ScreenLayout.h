#pragma once

#include "Core/App/IntPoint.h"
#include "Core/App/Win32/Monitors.h"
#include "Core/Base/MathTypes.h"

#include <vector>

namespace framework
{

// The sizes the game lays its canvas out with: the design area (1024 × 768
// in the game) centred in a wider canvas (1366 wide).
struct CanvasSize
{
    int mDesignWidth = 1024;
    int mDesignHeight = 768;
    int mWideWidth = 1366;
};

// Where the window goes and how the canvas maps onto it, for one mode.
struct ScreenLayout
{
    bool mWindowed = true;
    bool mWindowedDidNotFit = false; // a windowed request fell back to fullscreen
    bool mFallbackMonitor = false;   // no usable monitor: a 1366 × 768 display was assumed
    app::IntPoint mPosition;         // outer top-left corner
    app::IntPoint mOuterSize;
    app::IntPoint mClientSize;

    // Canvas: logical size and origin (x0 = (design width − LW) / 2).
    int mLogicalWidth = 0;
    int mLogicalHeight = 0;
    float mOriginX = 0.0f;
    float mOriginY = 0.0f;
    // The canvas area in window pixels.
    int mAreaWidth = 0;
    int mAreaHeight = 0;

    // Window pixels to canvas units: (window + offset) × scale.
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;

    // Letterbox or pillarbox bars, in window pixels and in the units they are
    // drawn in (window pixels with a target, canvas units without).
    bool mBars = false;
    bool mSideBars = false;
    math::Rect<float> mBar1;
    math::Rect<float> mBar2;
    math::Rect<float> mDrawBar1;
    math::Rect<float> mDrawBar2;

    // Off-screen target, needed when the area is taller than the canvas.
    bool mUseTarget = false;
    app::IntPoint mTargetSize;
    float mTargetScaleX = 1.0f; // target to window
    float mTargetScaleY = 1.0f;
    float mTargetCentreX = 0.0f;
    float mTargetCentreY = 0.0f;

    // The back buffer's transform without a target: canvas point p lands at
    // window pixel p × render scale + render offset.
    float mRenderScaleX = 1.0f;
    float mRenderScaleY = 1.0f;
    float mRenderOffsetX = 0.0f;
    float mRenderOffsetY = 0.0f;
};

// The primary monitor (the first flagged primary, else the first), or a
// 1366 × 768 display at the origin when there is none or it has no size.
app::MonitorInfo ChoosePrimaryMonitor(const std::vector<app::MonitorInfo>& monitors,
                                      bool* usedFallback);

// Lays the canvas out for a windowed or fullscreen request on the primary
// monitor. frameGrowth is how much the window frame adds to a client size.
ScreenLayout ComputeScreenLayout(const std::vector<app::MonitorInfo>& monitors,
                                 app::IntPoint frameGrowth, bool windowed,
                                 const CanvasSize& canvas = CanvasSize());

} // namespace framework
