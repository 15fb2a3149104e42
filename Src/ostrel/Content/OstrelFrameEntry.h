#pragma once

#include "Core/Base/MathTypes.h"
#include "Core/Base/Transform.h"
#include "Core/Render/Color.h"

#include <string>

namespace render
{
class Font;
class Graphics;
class Image;
class ParticleEmitter;
class ShaderTextured;
} // namespace render

// One positioned picture cut from a layout: its colour, name, rectangle,
// layer index and transform. Screens keep lists of them, sprite descriptions
// keep them as animation frames, and the map uses them as the items of its
// per-frame draw list (which is what the shader, tint, flags, depth, font,
// emitter and text are for).
class OstrelFrameEntry
{
public:
    OstrelFrameEntry() = default;
    // Copies every field, the owns-image flag included: a copy that must not
    // delete the picture clears the flag itself.
    OstrelFrameEntry(const OstrelFrameEntry& other) = default;
    OstrelFrameEntry& operator=(const OstrelFrameEntry& other) = default;

    // The screens draw plain entries themselves; these do nothing here.
    virtual void draw(render::Graphics* graphics, float scale);
    virtual void onMouseMove(int x, int y);
    virtual void update(float dt);
    // Deletes the picture when the entry owns it.
    virtual ~OstrelFrameEntry();

    render::ShaderTextured* mShader = nullptr;
    render::Color mTint{0.0f, 0.0f, 0.0f, 0.0f};
    bool mOwnsImage = false;
    render::Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
    render::Image* mImage = nullptr;
    std::wstring mName; // the full layer name it was cut from
    bool mAdditive = false;
    bool mMirror = false;
    math::Rect<float> mRect; // layout pixels
    int mLayerIndex = 0;     // the layer's "ind", by which screens sort entries
    math::Transform2D mTransform;
    float mDepth = 0.0f;
    render::Font* mFont = nullptr;
    render::ParticleEmitter* mEmitter = nullptr;
    std::string mText;
    bool mVisible = true;
};
