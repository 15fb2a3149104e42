#pragma once

#include "Core/Base/Matrix.h"
#include "Core/Base/Transform.h"
#include "Core/Render/Color.h"
#include "Core/Render/DrawParam.h"
#include "Core/Render/RenderTypes.h"

#include <string>

namespace render
{

struct BufferAllocation;
class Font;
class Image;
class ParticleEmitter;
class Render;
class RenderTarget;
class Shader;
class ShaderTextured;

// Image shaders a context can select by kind.
enum DefaultShaderKind
{
    kShaderCustom = 0,
    kShaderTextured = 1,
    kShaderTint = 2,
};

// The drawing context of one frame or one render-target pass: the current
// colour, tint, blend mode, clip rectangle, image shader, font and world
// transform, and the draw operations. A draw operation returns a temporary
// (DrawParam.h) that draws when the expression ends.
//
// Layers and game code read and write the plain members directly (font,
// colour, tint, world transform) and save and restore them around their own
// draws; the setters are for what changes the state record.
class Graphics
{
public:
    // Draws into the back buffer.
    explicit Graphics(Render* render);
    // Draws into the target; outside a frame it brackets a frame of its own,
    // ended and executed when the context goes.
    explicit Graphics(RenderTarget* target);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // With a frame of its own: plays what was recorded so far.
    PvResultEnum Flush();
    // The render target's projection, else the back buffer's.
    const math::Matrix4& GetProjection() const;

    // A BlendMode.
    void SetBlendMode(int mode);
    void SetColor(const Color& color) { mColor = color; }
    void SetColorRGBA(float r, float g, float b, float a) { mColor = Color(r, g, b, a); }
    // Clips to the rectangle (design coordinates) until ResetClipRect.
    void SetClipRect(const math::Rect<float>& rect);
    void ResetClipRect();
    // A DefaultShaderKind; other values, and the current kind, change nothing.
    void SetDefaultShader(int kind);
    // A shader of its own for image draws (kind kShaderCustom); null selects
    // the built-in textured shader.
    void SetShader(ShaderTextured* shader);
    PvResultEnum Clear(unsigned flags, const Color& color, float z, uint32_t stencil);

    // The whole image, top left at the origin.
    DrawUntransformedParam<DrawImageParam> DrawImage(const Image* image);
    // The source rectangle (image pixels) of the image.
    DrawUntransformedParam<DrawImageParam> DrawImagePart(const Image* image,
                                                         const math::Rect<float>& source);
    // The whole image stretched over the destination rectangle.
    DrawTransform2DParam<DrawImageParam> DrawImageInRect(const Image* image,
                                                         const math::Rect<float>& dest);
    DrawTransform2DParam<DrawImageParam> DrawImagePartInRect(const Image* image,
                                                             const math::Rect<float>& source,
                                                             const math::Rect<float>& dest);
    // The text (which must live until the draw) in the context's font.
    DrawUntransformedParam<DrawTextParam> DrawText(const std::wstring& text);
    // As DrawText, wrapped at wrapWidth (0: no wrapping) with a first-line
    // indent and a LineAlignment.
    DrawUntransformedParam<DrawTextParam> DrawTextBox(const std::wstring& text, float wrapWidth,
                                                      float firstLineIndent, int lineAlignment,
                                                      bool justifyByCharacters);
    // The emitter's particles with the context's image shader and blend mode.
    // The draw itself (DrawParticlesParam::Draw) is defined with
    // render::ParticleEmitter, so this is inline and only links where used.
    DrawUntransformedParam<DrawParticlesParam> DrawParticles(ParticleEmitter* emitter)
    {
        DrawParticlesParam record;
        record.Attach(this);
        record.mEmitter = emitter;
        return DrawUntransformedParam<DrawParticlesParam>(record);
    }
    // A line in the context colour.
    DrawUntransformedParam<DrawCustomParam> DrawLine(const math::Point3& a, const math::Point3& b);
    // A rectangle filled with the context colour.
    DrawUntransformedParam<DrawCustomParam> FillRect(const math::Rect<float>& rect);
    // SVertexGeom geometry the caller reserved from the Render's caches and
    // wrote through the write pointer `vertices`; drawn with the geometry
    // shader.
    DrawUntransformedParam<DrawCustomParam> DrawCustom(int primitive, void* vertices,
                                                       const BufferAllocation& allocation);
    // The same with indices the caller reserved, and a shader (null: the
    // geometry shader).
    DrawUntransformedParam<DrawCustomParam>
    DrawCustomIndexed(int primitive, void* vertices, const BufferAllocation& vertexAllocation,
                      const BufferAllocation& indexAllocation, Shader* shader);

    Render* GetRender() const { return mRender; }
    RenderTarget* GetTarget() const { return mTarget; }
    Shader* GetGeomShader() const { return mGeomShader; }
    ShaderTextured* GetImageShader() const { return mImageShader; }
    int GetDefaultShaderKind() const { return mShaderKind; }
    const RenderState& GetState() const { return mState; }
    bool OwnsFrame() const { return mOwnsFrame; }

    // The font DrawText uses; null until a caller sets it.
    Font* mFont = nullptr;
    Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
    // 0 to 1: how far the tint shader moves the texture's colour to mColor.
    float mTint = 0.0f;
    // Applied to every draw after its own transform; null: none.
    const math::Transform3D* mWorldTransform = nullptr;

private:
    friend class GraphicsFriend;

    // mColor and mTint as vertices carry them (Color::ToARGB, TintToSpecular),
    // converted again only when they changed since the last call.
    uint32_t GetPackedColor();
    uint32_t GetPackedTint();

    void InitState();
    DrawUntransformedParam<DrawCustomParam> MakeCustom(int primitive, void* vertices,
                                                       const BufferAllocation& allocation);

    Render* mRender;
    RenderTarget* mTarget = nullptr;
    Shader* mGeomShader = nullptr;
    ShaderTextured* mImageShader = nullptr;
    RenderState mState;
    bool mStateDirty = true;
    int mShaderKind = kShaderCustom;
    bool mOwnsFrame = false;
    Color mPackedColorOf{1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t mPackedColor = 0xFFFFFFFFu;
    float mPackedTintOf = 0.0f;
    uint32_t mPackedTint = 0x000000FFu;
};

inline void GraphicsFriend::Attach(Graphics* graphics)
{
    mGraphics = graphics;
    mRender = graphics != nullptr ? graphics->mRender : nullptr;
    mState = graphics != nullptr ? &graphics->mState : nullptr;
}

inline uint32_t Graphics::GetPackedColor()
{
    if (!(mColor == mPackedColorOf))
    {
        mPackedColor = mColor.ToARGB();
        mPackedColorOf = mColor;
    }
    return mPackedColor;
}

inline uint32_t Graphics::GetPackedTint()
{
    if (!(mTint == mPackedTintOf))
    {
        mPackedTint = TintToSpecular(mTint);
        mPackedTintOf = mTint;
    }
    return mPackedTint;
}

} // namespace render
