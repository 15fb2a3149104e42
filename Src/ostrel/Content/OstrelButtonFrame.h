#pragma once

#include "Src/ostrel/Content/OstrelFrameEntry.h"

class ScreenRectSource;

// A layout entry that shrinks a little while the pointer is over it.
class OstrelButtonFrame : public OstrelFrameEntry
{
public:
    // The screen rectangle's centre is the pivot of the window scale; without
    // a source the pivot is the origin.
    explicit OstrelButtonFrame(ScreenRectSource* screen = nullptr);

    // The picture centred on the rectangle's centre, scaled by the hover
    // scale about its own centre and by scale about the screen's centre, in
    // the entry's colour.
    void draw(render::Graphics* graphics, float scale) override;
    // Hovered while the point lies strictly inside the rectangle.
    void onMouseMove(int x, int y) override;
    // Towards 0.9 at 0.5 per second while hovered, back to 1 at 1 per second.
    void update(float dt) override;
    ~OstrelButtonFrame() override;

    float mHoverScale = 1.0f;
    bool mHovered = false;
    ScreenRectSource* mScreen;
};
