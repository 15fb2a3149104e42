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
    if (image != nullptr)
    {
        record.mSource = {0.0f, 0.0f, image->GetWidth(), image->GetHeight()};
    }
}

math::Transform2D StretchTo(const math::Rect<float>& source, const math::Rect<float>& dest)
{
    math::Transform2D transform;
    transform.Scale(source.width != 0.0f ? dest.width / source.width : 0.0f,
                    source.height != 0.0f ? dest.height / source.height : 0.0f);
    transform.Translate(dest.x, dest.y);
    return transform;
}

} // namespace

PvResultEnum DrawImageParam::Draw(DrawParam* transform)
{
    Attach(mGraphics);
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
    if (PvResultEnum result = batch.Reserve(*mRender, 1); result != PV_OK)
    {
        return result;
    }

    const float left = AnchorOffset(mHorizontalAnchor, mSource.width);
    const float top = AnchorOffset(mVerticalAnchor, mSource.height);
    const float right = left + mSource.width;
    const float bottom = top + mSource.height;
    const float toU = 1.0f / mImage->GetWidth();
    const float toV = 1.0f / mImage->GetHeight();
    float u0 = mSource.x * toU;
    float u1 = (mSource.x + mSource.width) * toU;
    float v0 = mSource.y * toV;
    float v1 = (mSource.y + mSource.height) * toV;
    if (mFlipX)
    {
        std::swap(u0, u1);
    }
    if (mFlipY)
    {
        std::swap(v0, v1);
    }
    const uint32_t diffuse = mGraphics->mColor.ToARGB();
    const uint32_t specular = TintToSpecular(mGraphics->mTint);
    SVertex2D* vertices = batch.GetVertices();
    vertices[0] = {left, top, 0.0f, 1.0f, diffuse, specular, u0, v0};
    vertices[1] = {right, top, 0.0f, 1.0f, diffuse, specular, u1, v0};
    vertices[2] = {right, bottom, 0.0f, 1.0f, diffuse, specular, u1, v1};
    vertices[3] = {left, bottom, 0.0f, 1.0f, diffuse, specular, u0, v1};

    const VertexFormat* format = &SVertex2D::GetFormat();
    if (PvResultEnum result = mImage->MapTexCoords(vertices, 4, 0, format); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = transform->Apply(vertices, format, 4); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = ApplyWorldTransform(vertices, format, 4); result != PV_OK)
    {
        return result;
    }
    OffsetToPixelCenters(vertices, format, 4);

    SetShaderImpl(shader->GetImpl());
    if (PvResultEnum result = batch.ApplyBuffers(*this); result != PV_OK)
    {
        return result;
    }
    shader->SetTexture(mImage->GetTexture());
    SetShaderProjection(shader);
    return batch.Draw(*mRender);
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
    param.Record().mSource = source;
    return param;
}

DrawTransform2DParam<DrawImageParam> Graphics::DrawImageInRect(const Image* image,
                                                               const math::Rect<float>& dest)
{
    DrawTransform2DParam<DrawImageParam> param(DrawImageParam(), true, math::Transform2D());
    InitImageRecord(param, this, image);
    param.SetTransform(StretchTo(param.Record().mSource, dest));
    return param;
}

DrawTransform2DParam<DrawImageParam> Graphics::DrawImagePartInRect(const Image* image,
                                                                   const math::Rect<float>& source,
                                                                   const math::Rect<float>& dest)
{
    DrawTransform2DParam<DrawImageParam> param(DrawImageParam(), true, StretchTo(source, dest));
    InitImageRecord(param, this, image);
    param.Record().mSource = source;
    return param;
}

} // namespace render
