#pragma once

// What a draw operation of render::Graphics records: one record per kind of
// drawing, carried by the draw-parameter temporaries of DrawParam.h and drawn
// once, when the last temporary of the expression goes.

#include "Core/Base/MathTypes.h"
#include "Core/Base/Result.h"
#include "Core/Render/RenderTypes.h"
#include "Core/Render/TextFormat.h"

#include <cstdint>
#include <string>

namespace base
{
class ImageInfo;
}

namespace render
{

class AxisSteps;
class DrawParam;
class Font;
class Graphics;
class Image;
class IndexBufferImpl;
class ParticleEmitter;
class Render;
class Shader;
struct SVertex2D;
class ShaderImpl;
class ShaderTextured;
class Texture;
class VertexBufferImpl;
class VertexFormat;

// The link of a record (or a font, or an emitter) to the drawing context it
// draws through; all null when made without one. The hooks change the
// context's state record and mark it dirty.
class GraphicsFriend
{
public:
    // Takes the context with its Render and state record (null: none).
    // Defined with render::Graphics.
    inline void Attach(Graphics* graphics);

    void SetShaderImpl(ShaderImpl* impl);
    void SetVertexBuffer(VertexBufferImpl* buffer);
    void SetIndexBuffer(IndexBufferImpl* buffer);
    // Hands the context's state record to the Render, forced when it changed
    // since it was last applied.
    PvResultEnum ApplyState();
    // The shader's projection becomes the context's.
    void SetShaderProjection(Shader* shader);
    // Moves the positions of count vertices through the context's world
    // transform, if it has one.
    PvResultEnum ApplyWorldTransform(void* vertices, const VertexFormat* format, int count) const;
    // Moves positions by half a pixel up and left (pixel centres lie on
    // integer coordinates) and flattens them to z = 0.
    void OffsetToPixelCenters(void* vertices, const VertexFormat* format, int count) const;
    // The context's colour and tint as vertices carry them.
    uint32_t GetPackedColor() const;
    uint32_t GetPackedTint() const;
    // Appends the context's world transform as axis steps (nothing without
    // one); false when it rotates or is a matrix.
    bool AppendWorldAxisSteps(AxisSteps* steps) const;
    // Whether an image draw with this shader, texture and buffers would
    // change nothing of the state: the context's record is unchanged and the
    // last one the Render took, and the shader already has the texture and
    // the context's projection. Such a draw skips setting them.
    bool KeepsImageState(const ShaderTextured* shader, const Texture* texture,
                         const VertexBufferImpl* vertices, const IndexBufferImpl* indices) const;

    Graphics* mGraphics = nullptr;
    Render* mRender = nullptr;
    RenderState* mState = nullptr;
};

// Anchors of an image: where the drawing position lies on the picture.
enum ImageAnchor
{
    kAnchorStart = 0, // left, top
    kAnchorEnd = 1,   // right, bottom
    kAnchorCentre = 2,
};

// Alignments of a text box around the drawing position.
enum TextAlignment
{
    kAlignStart = 0, // left, top
    kAlignEnd = 1,   // right, bottom
    kAlignCentre = 2,
    kAlignBaseline = 3, // vertical only: the first line's base line
};

// The corners of an image quad before its transforms, its texture
// coordinates before the atlas mapping and its packed colours.
struct ImageQuad
{
    float mLeft, mTop, mRight, mBottom;
    float mU0, mV0, mU1, mV1;
    uint32_t mDiffuse, mSpecular;
};

struct DrawImageParam : GraphicsFriend
{
    // One quad of the source rectangle, anchored, flipped and transformed.
    PvResultEnum Draw(DrawParam* transform);
    // The quad's final vertices, written once, for a transform of axis steps.
    void WriteQuad(const ImageQuad& quad, const AxisSteps& steps, const base::ImageInfo* atlas,
                   SVertex2D* vertices) const;
    // The same for any transform, applied vertex by vertex.
    PvResultEnum WriteQuadVertexByVertex(const ImageQuad& quad, const DrawParam& transform,
                                         SVertex2D* vertices) const;

    const Image* mImage = nullptr;
    int mHorizontalAnchor = kAnchorStart;
    int mVerticalAnchor = kAnchorStart;
    bool mFlipX = false;
    bool mFlipY = false;
    // In image pixels.
    math::Rect<float> mSource;
};

struct DrawTextParam : GraphicsFriend
{
    // Lays the text out with the font and, with a context, draws it; fills
    // the outputs that are set.
    PvResultEnum Draw(DrawParam* transform);
    // The per-vertex step of a text draw: the alignment offset of the box,
    // then the draw's transform and, with a context, the world transform.
    PvResultEnum PlaceVertices(void* vertices, const VertexFormat* format, int count) const;

    // The caller's text, not copied: it must live until the draw.
    const std::wstring* mText = nullptr;
    Font* mFont = nullptr;
    TextFormat mFormat;
    int mHorizontalAlignment = kAlignStart;
    int mVerticalAlignment = kAlignStart;
    // The box the font measured: width, height.
    float mMeasured[2] = {0.0f, 0.0f};
    // The transform of the draw while it runs.
    DrawParam* mTransform = nullptr;
    float* mWidthOut = nullptr;
    float* mHeightOut = nullptr;
    math::AABB* mBoundsOut = nullptr;
};

struct DrawParticlesParam : GraphicsFriend
{
    // The emitter's particles; defined with render::ParticleEmitter.
    PvResultEnum Draw(DrawParam* transform);

    ParticleEmitter* mEmitter = nullptr;
    int* mCountOut = nullptr;
    // Boxes of the particles before and after the draw's transform.
    math::AABB* mBoundsBefore = nullptr;
    math::AABB* mBoundsAfter = nullptr;
};

// Geometry the caller reserved from the Render's caches.
struct DrawCustomParam : GraphicsFriend
{
    PvResultEnum Draw(DrawParam* transform);

    int mPrimitive = kPrimitiveTriangleList;
    // The reserved vertices, written by the caller.
    void* mVertices = nullptr;
    // A registered format: formats live until exit.
    const VertexFormat* mFormat = nullptr;
    int mFirstVertex = 0;
    int mVertexCount = 0;
    VertexBufferImpl* mVertexBuffer = nullptr;
    int mFirstIndex = 0;
    int mIndexCount = 0;
    // Null: a plain draw.
    IndexBufferImpl* mIndexBuffer = nullptr;
    Shader* mShader = nullptr;
    // 0: derived from the vertex or index count.
    int mPrimitiveCount = 0;
};

} // namespace render
