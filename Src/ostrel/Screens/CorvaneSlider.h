#pragma once

#include "Core/Layer/ImageLayer.h"
#include "Core/Widget/Slider.h"
#include "Core/Widget/WidgetHitTestListener.h"
#include "Core/Widget/WidgetListener.h"
#include "Framework/GameControl.h"

#include <memory>
#include <string>

namespace file
{
class ImageContainer;
}

namespace layer
{
class ParticlesLayer;
}

namespace render
{
class ParticleEmitter;
}

// An image layer that draws only a part of its image (the source rectangle,
// in image pixels); it is measured and hit over the whole image.
class SliderLayer : public layer::ImageLayer
{
public:
    PvResultEnum DrawSelf(render::Graphics* graphics) override;

    float mSourceX = 0.0f;
    float mSourceY = 0.0f;
    float mSourceWidth = 0.0f;
    float mSourceHeight = 0.0f;
};

// A horizontal slider drawn from two layout pictures: the bar, drawn from its
// left edge up to the thumb, and the thumb, which glides to a pressed point
// of the bar at 200 units per second or follows the pointer when grabbed. A
// looping "blik_1" glow follows the thumb while the slider is hovered, held
// or gliding; without that effect the slider works without a glow.
class CorvaneSlider : public gui::GameControl,
                      public widget::Slider,
                      public widget::WidgetListener,
                      public widget::WidgetHitTestListener
{
public:
    enum StateLayer
    {
        kBar = 0,
        kThumbHolder = 1,
    };
    static constexpr float kGlideSpeed = 200.0f;

    CorvaneSlider();
    ~CorvaneSlider() override;

    widget::WidgetTypeId& GetTypeId() override { return ClassTypeId(); }
    static widget::WidgetTypeId& ClassTypeId();

    // Both names are needed; the first failing step is returned and what was
    // built stays. The slider starts at its maximum.
    PvResultEnum init(file::ImageContainer* layout, const std::wstring& bar,
                      const std::wstring& thumb);
    // Moves the thumb (and the glow) to x and draws the bar up to it.
    void setThumbPosition(float x);

    // The value at a thumb position and the position of a value, unclamped.
    // A bar no wider than its thumb leaves the thumb one position, worth the
    // minimum.
    float valueAt(float x) const;
    float positionOf(float value) const;

    // widget::Slider: the thumb goes where the value says, at once.
    PvResultEnum UpdateView() override;
    // widget::WidgetHitTestListener: a press on the bar starts a glide, a
    // press on the thumb grabs it.
    PvResultEnum GetCapture(const math::Point3& point, widget::MouseCapture* capture) override;
    // widget::WidgetListener
    PvResultEnum OnCaptureMouseDrag(const widget::MouseCapture& capture,
                                    const math::Point3& point) override;
    PvResultEnum OnCaptureMouseUp(const widget::MouseCapture& capture, const math::Point3& point,
                                  int button) override;
    PvResultEnum Update(float dt) override;

    float getLowest() const { return mLowest; }
    float getHighest() const { return mHighest; }
    float getThumbX() const;
    bool isGliding() const { return mGlideDuration > 0.0f; }
    bool isDragging() const { return mDragging; }
    bool isGlowing() const { return mGlowing; }
    SliderLayer* getBar() const { return mBar; }
    layer::Layer* getThumbHolder() const { return mThumbHolder.get(); }
    layer::ImageLayer* getThumb() const { return mThumb.get(); }
    render::ParticleEmitter* getGlow() const { return mGlowEmitter; }

private:
    float clampToRange(float x) const;
    PvResultEnum createBar(file::ImageContainer* layout, const std::wstring& name);
    PvResultEnum createThumb(file::ImageContainer* layout, const std::wstring& name);
    void createGlow();
    PvResultEnum updateGlide(float dt);

    std::unique_ptr<layer::ImageLayer> mThumb;
    SliderLayer* mBar = nullptr; // state layer kBar
    std::unique_ptr<layer::Layer> mThumbHolder;
    layer::ParticlesLayer* mGlowLayer = nullptr; // a created layer of the binding
    render::ParticleEmitter* mGlowEmitter = nullptr;
    float mLowest = 0.0f;
    float mHighest = 0.0f;
    float mGrab = 0.0f;
    float mGrabX = 0.0f;
    bool mGlowing = false;
    bool mDragging = false;
    float mGlideStart = 0.0f;
    float mGlideTarget = 0.0f;
    float mGlideDuration = 0.0f;
    float mGlideTime = 0.0f;
};
