#pragma once

namespace layer
{
class Layer;
}

// The tutorial's skip button: its hit test, its hover state and animation,
// and the layer it shows in.
class SkipButton
{
public:
    virtual ~SkipButton() = default;

    virtual bool hitTest(int x, int y) = 0;
    virtual void updateHover(int x, int y) = 0;
    virtual void animateHover(float dt) = 0;
    virtual layer::Layer* getLayer() = 0;
};
