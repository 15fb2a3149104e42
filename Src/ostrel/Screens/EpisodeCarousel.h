#pragma once

#include "Core/Base/Delegate.h"
#include "Core/Base/SharedRef.h"

#include <memory>
#include <string>
#include <vector>

namespace render
{
class Font;
class Graphics;
} // namespace render

class OstrelFrameEntry;

// One episode's plate on the carousel: its picture and, when the episode
// cannot be played yet, the screen's lock with a text; the screen's "new"
// badge while it has levels not seen yet.
struct EpisodePlate
{
    std::unique_ptr<OstrelFrameEntry> mPicture;
    const OstrelFrameEntry* mOverlay = nullptr; // not owned
    const OstrelFrameEntry* mBadge = nullptr;   // not owned
    std::wstring mText;
};

// A horizontal strip of episode plates 320 apart that the pointer drags and
// the arrows step; the plate in the middle is drawn full size and the others
// shrink. A drag of more than a quarter plate, or a quick flick, moves one
// plate; the strip then slides home at 800 pixels per second.
class EpisodeCarousel
{
public:
    enum Phase
    {
        kIdle = 0,
        kDragging = 1,
        kSlidingDown = 2, // the offset falls to 0
        kSlidingUp = 3,   // the offset rises to 0
    };
    static constexpr float kPitch = 320.0f;
    static constexpr float kSideShrink = 0.45f;
    static constexpr float kSlideSpeed = 800.0f;
    static constexpr float kFlickTime = 0.3f;
    static constexpr float kCentreX = 512.0f;
    static constexpr float kCentreY = 384.0f;

    using IndexDelegate = base::Delegate1<int>;
    using EventDelegate = base::Delegate0<>;

    explicit EpisodeCarousel(int index);
    ~EpisodeCarousel();

    // The index within the plates (0 without any).
    void clampIndex();
    // A drag begins at the point.
    void beginDrag(float x, float y);
    void drag(float x, float y);
    void release();
    void update(float dt);
    void draw(render::Graphics* graphics, render::Font* titleFont, const std::wstring& badgeText);

    // One step towards the previous (-1) or the next (+1) plate, sliding in.
    void step(int direction);

    std::vector<EpisodePlate> mPlates;
    float mPointerX = 0.0f;
    float mPointerY = 0.0f;
    int mIndex = 0;
    float mOffset = 0.0f; // positive when dragged towards the next plate
    float mDragTime = 0.0f;
    int mPhase = kIdle;
    base::SharedRef<IndexDelegate> mOnIndexChanged;
    base::SharedRef<EventDelegate> mOnDragStarted;
    base::SharedRef<EventDelegate> mOnSettled;

private:
    // Moves a plate in the direction of the offset; false when the strip
    // ends there.
    bool moveTowardsOffset();
    void settle();
    void slideHome();
};
