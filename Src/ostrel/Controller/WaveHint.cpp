/*
 * Keeps the wave markers and decides where each is drawn and pressed. A stored box is unusual: x
 * and y are the marker's point, not a corner. markerCentre and hitTest each derive from that point
 * which way the box reaches, so both use the same two screen limits and must change together.
 */
#include "Src/ostrel/Controller/WaveHint.h"

#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Src/ostrel/Content/OstrelFrameEntry.h"
#include "Src/ostrel/Controller/UiPictures.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kRightHalf = 512.0f;  // markers beyond reach left of their point
constexpr float kBottomEdge = 700.0f; // markers below reach up from their point

// The marker's picture centre: beside its point towards the middle of the
// screen, and raised by half its height at the bottom edge.
math::Point3 markerCentre(const math::Rect<float>& box)
{
    // With a width of 40, a point at x 100 gives the centre 120, and one at x 900 gives 880.
    const float x = box.x <= kRightHalf ? box.x + 0.5f * box.width : box.x - 0.5f * box.width;
    const float y = box.y > kBottomEdge ? box.y - 0.5f * box.height : box.y;
    return {x, y, 0.0f};
}

} // namespace

WaveHint::WaveHint()
{
    mPicture = findUiPicture(L"ui/wave_hint");
}

WaveHint::~WaveHint() = default;

void WaveHint::addMarker(float x, float y)
{
    auto marker = std::make_unique<OstrelFrameEntry>();
    marker->mImage = mPicture;
    // All markers share the one picture, so no entry may delete it.
    marker->mOwnsImage = false;
    // Negative values become 0 before the fraction is cut: -5 gives 0, 300.9 gives 300, 1030.7
    // gives 1024.
    marker->mRect.x = std::min(std::trunc(std::max(0.0f, x)), 1024.0f);
    marker->mRect.y = std::min(std::trunc(std::max(0.0f, y)), 760.0f);
    marker->mRect.width = mPicture != nullptr ? mPicture->GetWidth() : 0.0f;
    marker->mRect.height = mPicture != nullptr ? mPicture->GetHeight() : 0.0f;
    mMarkers.push_back(std::move(marker));
}

void WaveHint::clearMarkers()
{
    mMarkers.clear();
}

bool WaveHint::hitTest(int x, int y) const
{
    const float px = float(x);
    const float py = float(y);
    for (const auto& marker : mMarkers)
    {
        const math::Rect<float>& box = marker->mRect;
        if (box.width <= 0.0f || box.height <= 0.0f)
        {
            continue; // a marker without a picture cannot be pressed
        }
        const bool inSpan = box.x <= kRightHalf ? px >= box.x && px <= box.x + box.width
                                                : px > box.x - box.width && px < box.x;
        if (!inSpan)
        {
            continue;
        }
        // Below the edge either span counts: at y 740 and height 60, a press from 680 to 770 hits.
        const bool centred = py >= box.y - 0.5f * box.height && py <= box.y + 0.5f * box.height;
        const bool raised = box.y > kBottomEdge && py >= box.y - box.height && py <= box.y;
        if (centred || raised)
        {
            return true;
        }
    }
    return false;
}

void WaveHint::draw(render::Graphics* graphics) const
{
    for (const auto& marker : mMarkers)
    {
        if (marker->mImage == nullptr)
        {
            continue;
        }
        graphics->DrawImage(marker->mImage)
            .Anchor(render::kAnchorCentre, render::kAnchorCentre)
            .Translate(markerCentre(marker->mRect));
    }
}
