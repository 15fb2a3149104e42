/*
 * Draws an image, or a part of one, as a single textured quad. The Graphics functions fill a
 * DrawImageParam with the image, the source rectangle and, for the InRect forms, a stretching
 * transform; Draw later turns that record into four vertices in a QuadBatch. Transforms that
 * reduce to axis steps take a short path that computes each edge once, while others run over the
 * vertices step by step, and both must agree on corner order, atlas mapping and pixel offset.
 * Shader, buffers, texture and projection are set only when the last applied state doesn't already
 * hold them.
 */
#include "Core/Render/Buffer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/QuadBatch.h"
#include "Core/Render/Render.h"
#include "Core/Render/Shader.h"
#include "Core/Render/VertexFormat.h"

namespace render
{

namespace
{

// Gives the near edge of the quad relative to its origin. For a size of 64, kAnchorEnd gives -64,
// kAnchorCentre -32 and any other value 0.
float AnchorOffset(int anchor, float size)
{
    switch (anchor)
    {
    case kAnchorEnd:
        return -size;
    case kAnchorCentre:
        return -0.5f * size;
    default:
        return 0.0f;
    }
}

// A draw of the whole image, the record filled in place in the temporary.
template <class Param>
void InitImageRecord(Param& param, Graphics* graphics, const Image* image)
{
    DrawImageParam& record = param.Record();
    record.Attach(graphics);
    record.mImage = image;
    // A null image is let through here and leaves the source unset; Draw refuses it.
    if (image != nullptr)
    {
        record.mSource = {0.0f, 0.0f, image->GetWidth(), image->GetHeight()};
    }
}

// Maps a quad of the source's size at the origin onto dest. A source 32 wide and a dest at x 10
// with width 64 give scale 2, so the right edge lands at 32 * 2 + 10 = 74. The source's own x and
// y play no part, as they only affect texture coordinates. A zero source size gives scale 0
// instead of a division by zero.
math::Transform2D StretchTo(const math::Rect<float>& source, const math::Rect<float>& dest)
{
    math::Transform2D transform;
    transform.Scale(source.width != 0.0f ? dest.width / source.width : 0.0f,
                    source.height != 0.0f ? dest.height / source.height : 0.0f);
    transform.Translate(dest.x, dest.y);
    return transform;
}

} // namespace

// The context's side of image draws, here so that the draw takes them in line.
uint32_t GraphicsFriend::GetPackedColor() const
{
    return mGraphics->GetPackedColor();
}

uint32_t GraphicsFriend::GetPackedTint() const
{
    return mGraphics->GetPackedTint();
}

// Without a world transform there is nothing to add, which counts as success. False means that the
// world transform can't be put as axis steps, and the caller must take the per-vertex path.
bool GraphicsFriend::AppendWorldAxisSteps(AxisSteps* steps) const
{
    const math::Transform3D* world = mGraphics->mWorldTransform;
    return world == nullptr || AppendAxisSteps(*world, steps);
}

// True when an image draw would set nothing new. This state must be the last one applied and not
// dirty, and the shader, both buffers, the texture and the projection must match. A variable the
// shader lacks counts as a match. Texture and projection are compared by address.
bool GraphicsFriend::KeepsImageState(const ShaderTextured* shader, const Texture* texture,
                                     const VertexBufferImpl* vertices,
                                     const IndexBufferImpl* indices) const
{
    const ShaderTexture* textureVariable = shader->GetTextureVariable();
    const ShaderMatrixPointer* projection = shader->GetProjectionVariable();
    return !mGraphics->mStateDirty && mState->mShaderImpl == shader->GetImpl() &&
           mState->mVertexBuffer == vertices && mState->mIndexBuffer == indices &&
           mRender->IsLastAppliedState(mState) &&
           (textureVariable == nullptr || textureVariable->GetValue() == texture) &&
           (projection == nullptr || projection->GetValue() == &mGraphics->GetProjection());
}

PvResultEnum DrawImageParam::Draw(DrawParam* transform)
{
    Attach(mGraphics);
    // Written as a negated comparison so that a NaN size is refused along with zero and negative
    // ones.
    if (mGraphics == nullptr || mImage == nullptr || mImage->GetTexture() == nullptr ||
        !(mImage->GetWidth() > 0.0f) || !(mImage->GetHeight() > 0.0f))
    {
        return PV_FAIL;
    }
    ShaderTextured* shader = mGraphics->GetImageShader();
    if (shader == nullptr || shader->GetImpl() == nullptr)
    {
        return PV_FAIL;
    }
    QuadBatch batch;
    // Room for the quad must be reserved before GetVertices is asked where to write.
    if (PvResultEnum result = batch.Reserve(*mRender, 1); result != PV_OK)
    {
        return result;
    }

    ImageQuad quad;
    // Positions use only the size of the source, while its x and y go into the texture
    // coordinates. For a 32-wide part at x 64 and an inverse width of 1/256, the quad runs from 0
    // to 32 with u from 0.25 to 0.375.
    quad.mLeft = AnchorOffset(mHorizontalAnchor, mSource.width);
    quad.mTop = AnchorOffset(mVerticalAnchor, mSource.height);
    quad.mRight = quad.mLeft + mSource.width;
    quad.mBottom = quad.mTop + mSource.height;
    const float toU = mImage->GetInverseWidth();
    const float toV = mImage->GetInverseHeight();
    quad.mU0 = mSource.x * toU;
    quad.mU1 = (mSource.x + mSource.width) * toU;
    quad.mV0 = mSource.y * toV;
    quad.mV1 = (mSource.y + mSource.height) * toV;
    // Flipping swaps texture coordinates and not positions, so the quad stays where its anchor put
    // it.
    if (mFlipX)
    {
        std::swap(quad.mU0, quad.mU1);
    }
    if (mFlipY)
    {
        std::swap(quad.mV0, quad.mV1);
    }
    quad.mDiffuse = GetPackedColor();
    quad.mSpecular = GetPackedTint();
    SVertex2D* vertices = batch.GetVertices();
    AxisSteps steps;
    // The draw's own transform is added before the world transform, the same order as in the
    // per-vertex path. If either can't be expressed as steps, the partly filled steps are
    // abandoned and the other path starts again from the quad.
    if (transform->AppendAxisSteps(&steps) && AppendWorldAxisSteps(&steps))
    {
        WriteQuad(quad, steps, mImage->GetAtlasInfo(), vertices);
    }
    else if (PvResultEnum result = WriteQuadVertexByVertex(quad, *transform, vertices);
             result != PV_OK)
    {
        return result;
    }

    const Texture* texture = mImage->GetTexture();
    // Whatever is set in this block must also be compared in KeepsImageState, or a draw could go
    // out with a stale value.
    if (!KeepsImageState(shader, texture, batch.GetVertexBuffer(), batch.GetIndexBuffer()))
    {
        SetShaderImpl(shader->GetImpl());
        if (PvResultEnum result = batch.ApplyBuffers(*this); result != PV_OK)
        {
            return result;
        }
        shader->SetTexture(texture);
        SetShaderProjection(shader);
    }
    return batch.Draw(*mRender);
}

// The corners through the axis steps, the pixel-centre offset and the atlas
// mapping, written once: what the per-vertex passes below produce for such a
// transform, computed for the two distinct x and two distinct y values alone.
void DrawImageParam::WriteQuad(const ImageQuad& quad, const AxisSteps& steps,
                               const base::ImageInfo* atlas, SVertex2D* vertices) const
{
    // Direct3D 9 has pixel centres at whole coordinates, so half a pixel is taken off after all
    // scaling to line texels up with pixels. An edge that the steps put at 25 is written as 24.5.
    const float left = steps.ApplyX(quad.mLeft) - 0.5f;
    const float right = steps.ApplyX(quad.mRight) - 0.5f;
    const float top = steps.ApplyY(quad.mTop) - 0.5f;
    const float bottom = steps.ApplyY(quad.mBottom) - 0.5f;
    float u0 = quad.mU0;
    float u1 = quad.mU1;
    float v0 = quad.mV0;
    float v1 = quad.mV1;
    if (atlas != nullptr)
    {
        // Squeezes coordinates of the image into its area of the atlas: u 0.5 with atlas size 0.25
        // and offset 0.5 becomes 0.5 * 0.25 + 0.5 = 0.625.
        u0 = u0 * atlas->mAtlasSize[0] + atlas->mAtlasOffset[0];
        u1 = u1 * atlas->mAtlasSize[0] + atlas->mAtlasOffset[0];
        v0 = v0 * atlas->mAtlasSize[1] + atlas->mAtlasOffset[1];
        v1 = v1 * atlas->mAtlasSize[1] + atlas->mAtlasOffset[1];
    }
    const uint32_t diffuse = quad.mDiffuse;
    const uint32_t specular = quad.mSpecular;
    // Corners run top left, top right, bottom right, bottom left; the per-vertex path writes the
    // same order.
    vertices[0] = {left, top, 0.0f, 1.0f, diffuse, specular, u0, v0};
    vertices[1] = {right, top, 0.0f, 1.0f, diffuse, specular, u1, v0};
    vertices[2] = {right, bottom, 0.0f, 1.0f, diffuse, specular, u1, v1};
    vertices[3] = {left, bottom, 0.0f, 1.0f, diffuse, specular, u0, v1};
}

// The corners, then each step over all four vertices in the generic vertex
// format: for transforms with a rotation or a matrix.
PvResultEnum DrawImageParam::WriteQuadVertexByVertex(const ImageQuad& quad,
                                                     const DrawParam& transform,
                                                     SVertex2D* vertices) const
{
    const uint32_t diffuse = quad.mDiffuse;
    const uint32_t specular = quad.mSpecular;
    vertices[0] = {quad.mLeft, quad.mTop, 0.0f, 1.0f, diffuse, specular, quad.mU0, quad.mV0};
    vertices[1] = {quad.mRight, quad.mTop, 0.0f, 1.0f, diffuse, specular, quad.mU1, quad.mV0};
    vertices[2] = {quad.mRight, quad.mBottom, 0.0f, 1.0f, diffuse, specular, quad.mU1, quad.mV1};
    vertices[3] = {quad.mLeft, quad.mBottom, 0.0f, 1.0f, diffuse, specular, quad.mU0, quad.mV1};
    const VertexFormat* format = &SVertex2D::GetFormat();
    if (PvResultEnum result = mImage->MapTexCoords(vertices, 4, 0, format); result != PV_OK)
    {
        return result;
    }
    // The draw's transform comes before the world's, because the world transform acts on positions
    // already placed by the draw. A failure returns before Draw submits the batch.
    if (PvResultEnum result = transform.Apply(vertices, format, 4); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = ApplyWorldTransform(vertices, format, 4); result != PV_OK)
    {
        return result;
    }
    // Comes last because the offset is in screen pixels; applied earlier, it would be scaled and
    // rotated with the quad.
    OffsetToPixelCenters(vertices, format, 4);
    return PV_OK;
}

DrawUntransformedParam<DrawImageParam> Graphics::DrawImage(const Image* image)
{
    DrawUntransformedParam<DrawImageParam> param{DrawImageParam()};
    InitImageRecord(param, this, image);
    return param;
}

DrawUntransformedParam<DrawImageParam> Graphics::DrawImagePart(const Image* image,
                                                               const math::Rect<float>& source)
{
    DrawUntransformedParam<DrawImageParam> param{DrawImageParam()};
    InitImageRecord(param, this, image);
    // Replaces the whole-image source that InitImageRecord has just set, so it must follow that
    // call. The rectangle is in image pixels and isn't clamped to the image.
    param.Record().mSource = source;
    return param;
}

DrawTransform2DParam<DrawImageParam> Graphics::DrawImageInRect(const Image* image,
                                                               const math::Rect<float>& dest)
{
    // Starts with a default transform, since the source size is known only once InitImageRecord
    // has read it from the image.
    DrawTransform2DParam<DrawImageParam> param(DrawImageParam(), true, math::Transform2D());
    InitImageRecord(param, this, image);
    param.SetTransform(StretchTo(param.Record().mSource, dest));
    return param;
}

DrawTransform2DParam<DrawImageParam> Graphics::DrawImagePartInRect(const Image* image,
                                                                   const math::Rect<float>& source,
                                                                   const math::Rect<float>& dest)
{
    // The source is given by the caller, so the stretch can be computed at once, before the record
    // is filled.
    DrawTransform2DParam<DrawImageParam> param(DrawImageParam(), true, StretchTo(source, dest));
    InitImageRecord(param, this, image);
    param.Record().mSource = source;
    return param;
}

} // namespace render
