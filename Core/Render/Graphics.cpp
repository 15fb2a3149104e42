/*
 * Turns drawing calls into records whose vertices are already written to buffer memory, and plays
 * a record when its Draw runs. Lines, rectangles and caller-made geometry pass through MakeCustom,
 * which ties the record to the context; DrawCustomParam::Draw later moves the vertices, selects
 * shader and buffers and issues the draw through Render. The context's setters and the
 * GraphicsFriend methods share mState and mStateDirty, which ApplyState hands to Render before it
 * lowers the flag. A context on a render target may also begin a frame, which its destructor then
 * ends and executes.
 */
#include "Core/Render/Graphics.h"

#include "Core/Render/Buffer.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/Shader.h"
#include "Core/Render/Texture.h"
#include "Core/Render/VertexFormat.h"

namespace render
{

Graphics::Graphics(Render* render) : mRender(render)
{
    mState.mTarget = mRender->GetBackBufferTarget();
    InitState();
}

// The target must already have its texture, because the Render is reached through it.
Graphics::Graphics(RenderTarget* target)
    : mRender(target->GetTexture()->GetRender()), mTarget(target)
{
    // When a frame is already running, or BeginFrame fails, mOwnsFrame stays false, so the
    // destructor neither ends nor executes a frame that this context did not begin.
    if (!mRender->IsInFrame() && mRender->BeginFrame() == PV_OK)
    {
        mOwnsFrame = true;
    }
    mState.mTarget = target->GetTargetRecord();
    InitState();
}

void Graphics::InitState()
{
    resource::ResourceHandle<Shader> geom;
    mRender->GetGeomShader(&geom);
    mGeomShader = geom.Get();
    // This gets past the early return in SetDefaultShader because mShaderKind starts as
    // kShaderCustom.
    SetDefaultShader(kShaderTextured);
    mState.mBlendMode = kBlendAlpha;
    mStateDirty = true;
}

Graphics::~Graphics()
{
    if (mOwnsFrame)
    {
        mRender->EndFrame();
        mRender->Execute();
    }
}

PvResultEnum Graphics::Flush()
{
    // Inside a frame begun elsewhere nothing is executed and the call still succeeds.
    return mOwnsFrame ? mRender->Execute() : PV_OK;
}

const math::Matrix4& Graphics::GetProjection() const
{
    return mTarget != nullptr ? mTarget->mProjection : mRender->GetBackBufferProjection();
}

void Graphics::SetBlendMode(int mode)
{
    if (mState.mBlendMode != mode)
    {
        mState.mBlendMode = mode;
        mStateDirty = true;
    }
}

// The state holds x, y, width and height, not the right and bottom edges. Unlike SetBlendMode this
// does not compare with the old rectangle, so each call marks the state dirty.
void Graphics::SetClipRect(const math::Rect<float>& rect)
{
    mState.mScissorOn = true;
    mState.mScissorRect[0] = rect.x;
    mState.mScissorRect[1] = rect.y;
    mState.mScissorRect[2] = rect.width;
    mState.mScissorRect[3] = rect.height;
    mStateDirty = true;
}

void Graphics::ResetClipRect()
{
    if (mState.mScissorOn)
    {
        mState.mScissorOn = false;
        mStateDirty = true;
    }
}

void Graphics::SetDefaultShader(int kind)
{
    if (kind == mShaderKind)
    {
        return;
    }
    // An unknown kind returns before mImageShader or mShaderKind is touched, so the two stay in
    // step.
    resource::ResourceHandle<ShaderTextured> shader;
    if (kind == kShaderTextured)
    {
        mRender->GetTexturedShader(&shader);
    }
    else if (kind == kShaderTint)
    {
        mRender->GetTintShader(&shader);
    }
    else
    {
        return;
    }
    mImageShader = shader.Get();
    mShaderKind = kind;
}

void Graphics::SetShader(ShaderTextured* shader)
{
    // The kind becomes custom even for null. A later SetDefaultShader(kShaderTextured) therefore
    // fetches the shader again instead of returning early.
    mShaderKind = kShaderCustom;
    if (shader != nullptr)
    {
        // Held as a plain pointer: the caller keeps the shader alive while this context may draw
        // with it.
        mImageShader = shader;
        return;
    }
    resource::ResourceHandle<ShaderTextured> textured;
    mRender->GetTexturedShader(&textured);
    mImageShader = textured.Get();
}

PvResultEnum Graphics::Clear(unsigned flags, const Color& color, float z, uint32_t stencil)
{
    // The setters here merely record state, so the target has to be selected on the Render before
    // the clear, which would otherwise hit whichever target was selected last.
    mRender->SetTarget(mState.mTarget);
    return mRender->Clear(flags, color, z, stencil);
}

// Lines and rectangles that could not reserve their geometry get a record
// without vertices, which draws nothing.
DrawUntransformedParam<DrawCustomParam> Graphics::DrawLine(const math::Point3& a,
                                                           const math::Point3& b)
{
    void* bits = nullptr;
    BufferAllocation allocation;
    VertexCache<SVertexGeom>* cache = mRender->GetVertexCache<SVertexGeom>();
    if (cache == nullptr || cache->Allocate(2, &bits, &allocation) != PV_OK)
    {
        return MakeCustom(kPrimitiveLineList, nullptr, BufferAllocation());
    }
    // The colour is packed into the vertices now, so changing mColor before the draw runs has no
    // effect on this line. The z of both points is dropped.
    const uint32_t color = mColor.ToARGB();
    auto* vertices = static_cast<SVertexGeom*>(bits);
    vertices[0] = {a.x, a.y, 0.0f, color};
    vertices[1] = {b.x, b.y, 0.0f, color};
    return MakeCustom(kPrimitiveLineList, bits, allocation);
}

DrawUntransformedParam<DrawCustomParam> Graphics::FillRect(const math::Rect<float>& rect)
{
    void* vertexBits = nullptr;
    void* indexBits = nullptr;
    BufferAllocation vertexAllocation;
    BufferAllocation indexAllocation;
    VertexCache<SVertexGeom>* vertexCache = mRender->GetVertexCache<SVertexGeom>();
    IndexCache32* indexCache = mRender->GetIndexCache32();
    // The tests run left to right, so neither cache is used before both are known to exist.
    if (vertexCache == nullptr || indexCache == nullptr ||
        vertexCache->Allocate(4, &vertexBits, &vertexAllocation) != PV_OK ||
        indexCache->Allocate(6, &indexBits, &indexAllocation) != PV_OK)
    {
        return MakeCustom(kPrimitiveTriangleList, nullptr, BufferAllocation());
    }
    const uint32_t color = mColor.ToARGB();
    const float right = rect.x + rect.width;
    const float bottom = rect.y + rect.height;
    auto* vertices = static_cast<SVertexGeom*>(vertexBits);
    // Corners run from the top left through top right and bottom right to bottom left. The two
    // triangles 0-1-2 and 0-2-3 share the diagonal, so four vertices are enough.
    vertices[0] = {rect.x, rect.y, 0.0f, color};
    vertices[1] = {right, rect.y, 0.0f, color};
    vertices[2] = {right, bottom, 0.0f, color};
    vertices[3] = {rect.x, bottom, 0.0f, color};
    const uint32_t first = uint32_t(vertexAllocation.mFirst);
    auto* indices = static_cast<uint32_t*>(indexBits);
    const uint32_t corners[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
    {
        // Indices count from the start of the vertex buffer, not from this rectangle: with the
        // first vertex at 100 they are 100, 101, 102, 100, 102, 103.
        indices[i] = first + corners[i];
    }
    return DrawCustomIndexed(kPrimitiveTriangleList, vertexBits, vertexAllocation, indexAllocation,
                             nullptr);
}

DrawUntransformedParam<DrawCustomParam> Graphics::MakeCustom(int primitive, void* vertices,
                                                             const BufferAllocation& allocation)
{
    DrawCustomParam record;
    record.Attach(this);
    record.mPrimitive = primitive;
    record.mVertices = vertices;
    record.mFormat = &SVertexGeom::GetFormat();
    record.mFirstVertex = allocation.mFirst;
    record.mVertexCount = allocation.mCount;
    // An empty allocation gives a null vertex buffer, which DrawCustomParam::Draw rejects before
    // it touches the device.
    record.mVertexBuffer =
        allocation.mBuffer != nullptr ? allocation.mBuffer->GetVertexImpl() : nullptr;
    record.mShader = mGeomShader;
    return DrawUntransformedParam<DrawCustomParam>(record);
}

DrawUntransformedParam<DrawCustomParam> Graphics::DrawCustom(int primitive, void* vertices,
                                                             const BufferAllocation& allocation)
{
    return MakeCustom(primitive, vertices, allocation);
}

DrawUntransformedParam<DrawCustomParam>
Graphics::DrawCustomIndexed(int primitive, void* vertices, const BufferAllocation& vertexAllocation,
                            const BufferAllocation& indexAllocation, Shader* shader)
{
    // Starts from the plain record, so geometry shader and vertex range are already set, and then
    // adds the index range and, when given, the other shader.
    DrawUntransformedParam<DrawCustomParam> param =
        MakeCustom(primitive, vertices, vertexAllocation);
    DrawCustomParam& record = param.Record();
    record.mFirstIndex = indexAllocation.mFirst;
    record.mIndexCount = indexAllocation.mCount;
    record.mIndexBuffer =
        indexAllocation.mBuffer != nullptr ? indexAllocation.mBuffer->GetIndexImpl() : nullptr;
    if (shader != nullptr)
    {
        record.mShader = shader;
    }
    return param;
}

// This setter and the two below raise the dirty flag on a real change alone, so successive draws
// that share shader and buffers can reach ApplyRenderState with the flag down.
void GraphicsFriend::SetShaderImpl(ShaderImpl* impl)
{
    if (mState->mShaderImpl != impl)
    {
        mState->mShaderImpl = impl;
        mGraphics->mStateDirty = true;
    }
}

void GraphicsFriend::SetVertexBuffer(VertexBufferImpl* buffer)
{
    if (mState->mVertexBuffer != buffer)
    {
        mState->mVertexBuffer = buffer;
        mGraphics->mStateDirty = true;
    }
}

void GraphicsFriend::SetIndexBuffer(IndexBufferImpl* buffer)
{
    if (mState->mIndexBuffer != buffer)
    {
        mState->mIndexBuffer = buffer;
        mGraphics->mStateDirty = true;
    }
}

PvResultEnum GraphicsFriend::ApplyState()
{
    const PvResultEnum result = mRender->ApplyRenderState(mState, mGraphics->mStateDirty);
    mGraphics->mStateDirty = false;
    return result;
}

void GraphicsFriend::SetShaderProjection(Shader* shader)
{
    shader->SetProjection(&mGraphics->GetProjection());
}

PvResultEnum GraphicsFriend::ApplyWorldTransform(void* vertices, const VertexFormat* format,
                                                 int count) const
{
    if (mGraphics != nullptr && mGraphics->mWorldTransform != nullptr)
    {
        TransformPositions(vertices, format, count, *mGraphics->mWorldTransform);
    }
    return PV_OK;
}

void GraphicsFriend::OffsetToPixelCenters(void* vertices, const VertexFormat* format,
                                          int count) const
{
    OffsetPositionsToPixelCenters(vertices, format, count);
}

namespace
{

// Seven vertices make 3 separate lines, 6 strip lines, 5 strip or fan triangles, or 2 separate
// triangles; leftovers are dropped. Too few vertices can give zero or less, as one strip vertex
// gives 1 - 2 = -1, which Draw treats as nothing to draw.
int DerivePrimitiveCount(int primitive, int n)
{
    switch (primitive)
    {
    case kPrimitivePointList:
        return n;
    case kPrimitiveLineList:
        return n / 2;
    case kPrimitiveLineStrip:
        return n - 1;
    case kPrimitiveTriangleStrip:
    case kPrimitiveTriangleFan:
        return n - 2;
    default:
        return n / 3;
    }
}

} // namespace

PvResultEnum DrawCustomParam::Draw(DrawParam* transform)
{
    // Derives mRender and mState from the context again; with a null context both become null and
    // the test below ends the draw.
    Attach(mGraphics);
    if (mGraphics == nullptr || mVertices == nullptr || mVertexBuffer == nullptr ||
        mShader == nullptr || mShader->GetImpl() == nullptr)
    {
        return PV_FAIL;
    }
    // The record's own transform comes first, then the world transform, then the pixel-centre
    // offset, which comes last so that no scale or rotation alters it. The positions are changed
    // in place, so drawing the same record twice would shift them twice.
    if (PvResultEnum result = transform->Apply(mVertices, mFormat, mVertexCount); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = ApplyWorldTransform(mVertices, mFormat, mVertexCount);
        result != PV_OK)
    {
        return result;
    }
    OffsetToPixelCenters(mVertices, mFormat, mVertexCount);
    SetShaderImpl(mShader->GetImpl());
    SetShaderProjection(mShader);
    // A count set on the record wins. Otherwise it follows from the indices when there are any: a
    // filled rectangle has 4 vertices but 6 indices, hence 2 triangles.
    const int count = mPrimitiveCount != 0
                          ? mPrimitiveCount
                          : DerivePrimitiveCount(
                                mPrimitive, mIndexBuffer != nullptr ? mIndexCount : mVertexCount);
    if (count <= 0)
    {
        return PV_OK;
    }
    SetVertexBuffer(mVertexBuffer);
    if (mIndexBuffer != nullptr)
    {
        SetIndexBuffer(mIndexBuffer);
        // State is applied after shader and buffers are recorded, since the draw below uses
        // whatever the device then has bound.
        if (PvResultEnum result = ApplyState(); result != PV_OK)
        {
            return result;
        }
        return mRender->DrawIndexed(mPrimitive, mFirstIndex, count, mFirstVertex, mVertexCount);
    }
    if (PvResultEnum result = ApplyState(); result != PV_OK)
    {
        return result;
    }
    return mRender->Draw(mPrimitive, mFirstVertex, count);
}

} // namespace render
