#pragma once

#include <memory>

namespace file
{
class ImageContainer;
}

namespace layer
{
class ImageLayer;
class Layer;
} // namespace layer

// The shop's vertical scroll bar: a slider that the pointer drags along its
// bar between the heights 228 and 470; its position runs from 0 (top) to 1.
// It hangs on the layer given (the board's root) while it lives.
class HUDScrollBar
{
public:
    static constexpr float kTop = 228.0f;
    static constexpr float kBottom = 470.0f;

    HUDScrollBar(file::ImageContainer* layout, layer::Layer* parent);
    ~HUDScrollBar();
    HUDScrollBar(const HUDScrollBar&) = delete;
    HUDScrollBar& operator=(const HUDScrollBar&) = delete;

    // Holds the slider when the bar is enabled and the point lies strictly
    // inside the slider; answers whether it does.
    bool press(int x, int y);
    // While the slider is held it follows the pointer's height.
    void move(int x, int y);
    void release();
    // The slider at the top, position 0.
    void reset();
    // The slider where the position puts it.
    void syncSlider();
    // Shown and answering presses, or neither.
    void setEnabled(bool enabled);
    bool isHeld() const { return mDrag == 0; }

    int mDrag = -1; // 0 while the slider is held
    bool mEnabled = false;
    std::unique_ptr<layer::Layer> mRoot;
    std::unique_ptr<layer::ImageLayer> mSlider;
    std::unique_ptr<layer::ImageLayer> mBar;
    float mPosition = 0.0f;
};
