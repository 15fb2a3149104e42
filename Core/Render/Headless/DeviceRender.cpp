/*
 * Carries out the renderer's operations on a platform::GraphicsDevice and reduces its result codes
 * to PV_OK or PV_FAIL. InitRender has to run before drawing, because it fetches the back buffer
 * and the capabilities that the Do methods read. Those methods cast shaders, buffers and targets
 * to the Device types, so they must be given objects of these types. Dynamic buffers, render
 * targets and dynamic textures live in the default pool: Release drops them and Restore makes them
 * again from the stored size, without their contents. Shaders compile at creation and hand out
 * variables that write device constants or texture units.
 */
#include "Core/Render/Headless/DeviceRender.h"

#include "Core/Render/Shaders/DX9/BuiltInShaders.h"
#include "Core/Render/VertexFormat.h"

namespace render
{

namespace
{

using platform::DeviceResult;

// A lost device looks like any other failure here; CheckDevice is the way to ask about that.
PvResultEnum Check(DeviceResult result)
{
    return result == DeviceResult::Ok ? PV_OK : PV_FAIL;
}

// The cast relies on both enumerations using the same values from point list to triangle fan.
// Anything outside that range is drawn as a triangle list, which matches the default of three
// vertices per primitive in DerivePrimitiveCount.
platform::PrimitiveType ToPrimitive(int primitive)
{
    if (primitive < kPrimitivePointList || primitive > kPrimitiveTriangleFan)
    {
        return platform::PrimitiveType::TriangleList;
    }
    return platform::PrimitiveType(primitive);
}

// Writes one named constant of a compiled shader. It refers to the constant table inside the
// shader's code, so it must not outlive the DeviceShaderImpl that made it. The setters dereference
// mConstant, so they need HasConstant to be true.
class ScalarVariable : public ShaderScalarVariableImpl
{
public:
    ScalarVariable(platform::GraphicsDevice* device, const platform::ConstantTable& table,
                   const platform::ShaderConstant* constant)
        : mDevice(device), mTable(table), mConstant(constant)
    {
    }
    PvResultEnum SetMatrix(const math::Matrix4& value) override
    {
        // Passes the address of the first member, which relies on the matrix elements lying one
        // after another in memory; SetVector4 does the same with x.
        return Check(mTable.SetMatrix(*mDevice, *mConstant, &value.m0));
    }
    PvResultEnum SetVector4(const math::Point4& value) override
    {
        return Check(mTable.SetVector(*mDevice, *mConstant, &value.x));
    }
    PvResultEnum SetVector3(const math::Point3& value) override
    {
        return Check(mTable.SetVector3(*mDevice, *mConstant, value.x, value.y, value.z));
    }
    PvResultEnum SetVector2(float x, float y) override
    {
        return Check(mTable.SetVector2(*mDevice, *mConstant, x, y));
    }
    PvResultEnum SetFloat(float value) override
    {
        return Check(mTable.SetFloat(*mDevice, *mConstant, value));
    }
    bool HasConstant() const override { return mConstant != nullptr; }

private:
    platform::GraphicsDevice* mDevice;
    const platform::ConstantTable& mTable;
    const platform::ShaderConstant* mConstant;
};

// Binds textures to one fixed texture unit, the register that the compiler gave the sampler.
class TextureVariable : public ShaderTextureVariableImpl
{
public:
    TextureVariable(platform::GraphicsDevice* device, unsigned unit) : mDevice(device), mUnit(unit)
    {
    }
    PvResultEnum SetTexture(const Texture* texture) override
    {
        // The cast is checked here, so null, or a texture of another back end, clears the unit
        // instead of being misread.
        const auto* owned = dynamic_cast<const DeviceTexture*>(texture);
        return Check(mDevice->SetTexture(mUnit, owned != nullptr ? owned->GetGpu() : nullptr));
    }

private:
    platform::GraphicsDevice* mDevice;
    unsigned mUnit;
};

} // namespace

// The device is held as a plain pointer and must outlive this object and the resources it creates,
// which copy that pointer.
DeviceRender::DeviceRender(platform::GraphicsDevice* device) : mDevice(device)
{
    SetBehaviour(false, false, true);
}

DeviceRender::~DeviceRender()
{
    // Done in this destructor because the overrides and mBackBuffer still exist at this point; in
    // the base destructor they would be gone.
    DestroyDeviceObjects();
}

void DeviceRender::SetBehaviour(bool resetStateOnBeginFrame, bool targetChangeResetsState,
                                bool targetChangeResetsScissor)
{
    mResetStateOnBeginFrame = resetStateOnBeginFrame;
    mTargetChangeResetsState = targetChangeResetsState;
    mTargetChangeResetsScissor = targetChangeResetsScissor;
}

// Starts without a window: the null is merely forwarded by InitRender, and the size comes from the
// arguments.
PvResultEnum DeviceRender::Start(unsigned width, unsigned height)
{
    RenderInitParam param;
    param.mWidth = width;
    param.mHeight = height;
    return InitRender(nullptr, param);
}

PvResultEnum DeviceRender::InitRender(app::Window* window, const RenderInitParam& param)
{
    platform::DeviceCapabilities caps;
    // Capabilities and back buffer are fetched before the base class starts, so that its own setup
    // can already rely on the limits and select the back buffer. If either is missing, the base
    // class is not started.
    if (mDevice->GetCapabilities(&caps) != DeviceResult::Ok ||
        mDevice->GetBackBuffer(&mBackBuffer) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    mCaps.mMaxTextureWidth = caps.mMaxTextureWidth;
    mCaps.mMaxTextureHeight = caps.mMaxTextureHeight;
    mCaps.mMaxVertexIndex = caps.mMaxVertexIndex;
    mCaps.mScissorTest = caps.mScissorTest;
    return Render::InitRender(window, param);
}

// The texture has no device object yet; that comes with CreateFromImage, CreateRenderTarget or
// CreateDynamic.
PvResultEnum DeviceRender::CreateTexture(std::unique_ptr<Texture>* out)
{
    *out = std::make_unique<DeviceTexture>(this);
    return PV_OK;
}

// The output is written on success alone; when compiling fails the half-made object is destroyed
// here and the caller's pointer keeps its value. The two buffer functions below work the same way.
PvResultEnum DeviceRender::CreateShader(const std::string& vertexSource,
                                        const std::string& pixelSource,
                                        std::unique_ptr<ShaderImpl>* out)
{
    auto impl = std::make_unique<DeviceShaderImpl>(this);
    if (PvResultEnum result = impl->Create(vertexSource, pixelSource); result != PV_OK)
    {
        return result;
    }
    *out = std::move(impl);
    return PV_OK;
}

// The three built-in shaders go through the same run-time compilation as any other source, so a
// compile error in their text shows up as a failed call here.
PvResultEnum DeviceRender::CreateGeomShader(std::unique_ptr<ShaderImpl>* out)
{
    return CreateShader(gVertexShaderGeomText, gPixelShaderGeomText, out);
}

PvResultEnum DeviceRender::CreateTexturedShader(std::unique_ptr<ShaderImpl>* out)
{
    return CreateShader(gVertexShaderTexturedMultText, gPixelShaderTexturedMultText,
                        out);
}

PvResultEnum DeviceRender::CreateTintShader(std::unique_ptr<ShaderImpl>* out)
{
    return CreateShader(gVertexShaderTexturedTintText, gPixelShaderTexturedTintText,
                        out);
}

PvResultEnum DeviceRender::CreateVertexBuffer(const VertexFormat* format, int count,
                                              bool dynamic,
                                              std::unique_ptr<VertexBufferImpl>* out)
{
    // The format is dereferenced and must not be null; it determines the size of one element.
    auto buffer = std::make_unique<DeviceVertexBuffer>(this, *format);
    if (PvResultEnum result = buffer->Create(count, dynamic); result != PV_OK)
    {
        return result;
    }
    *out = std::move(buffer);
    return PV_OK;
}

PvResultEnum DeviceRender::CreateIndexBuffer(int indexSize, int count, bool dynamic,
                                             std::unique_ptr<IndexBufferImpl>* out)
{
    auto buffer = std::make_unique<DeviceIndexBuffer>(this, indexSize);
    if (PvResultEnum result = buffer->Create(count, dynamic); result != PV_OK)
    {
        return result;
    }
    *out = std::move(buffer);
    return PV_OK;
}

bool DeviceRender::CheckDevice()
{
    return mDevice->TestCooperativeLevel() == DeviceResult::Ok;
}

PvResultEnum DeviceRender::DoClear(unsigned flags, const Color& color, float z,
                                   uint32_t stencil)
{
    return Check(mDevice->Clear(flags, color.ToARGB(), z, stencil));
}

PvResultEnum DeviceRender::DoBeginScene()
{
    return Check(mDevice->BeginScene());
}

PvResultEnum DeviceRender::DoEndScene()
{
    return Check(mDevice->EndScene());
}

PvResultEnum DeviceRender::DoPresent()
{
    return Check(mDevice->Present());
}

// Null stands for the back buffer fetched in InitRender. A texture without a surface passes null
// on to the device.
PvResultEnum DeviceRender::DoSetRenderTarget(Texture* texture)
{
    auto* target = static_cast<DeviceTexture*>(texture);
    return Check(
        mDevice->SetRenderTarget(0, target != nullptr ? target->GetSurface() : mBackBuffer.get()));
}

PvResultEnum DeviceRender::DoSetShader(ShaderImpl* impl)
{
    auto* shader = static_cast<DeviceShaderImpl*>(impl);
    if (shader == nullptr)
    {
        // Clearing both stages leaves the device on its fixed pipeline, where the texture-stage
        // operations set by DoSetBlendMode decide the pixel colour. The pixel stage is not touched
        // if clearing the vertex stage fails.
        const bool cleared = mDevice->SetVertexShader(nullptr) == DeviceResult::Ok &&
                             mDevice->SetPixelShader(nullptr) == DeviceResult::Ok;
        return cleared ? PV_OK : PV_FAIL;
    }
    return shader->Bind();
}

PvResultEnum DeviceRender::DoSetVertexFormat(int formatId)
{
    // An id without a registered format fails without touching the device.
    const VertexFormat* format = VertexFormat::GetFormat(formatId);
    return format != nullptr ? Check(mDevice->SetVertexFormat(format->mDeclarationFlags)) : PV_FAIL;
}

PvResultEnum DeviceRender::DoSetVertexBuffer(VertexBufferImpl* buffer)
{
    auto* vertices = static_cast<DeviceVertexBuffer*>(buffer);
    // The stride is the element size the buffer was built with, so buffer and current vertex
    // format have to agree. Null unbinds the stream with stride 0.
    return Check(mDevice->SetStreamSource(0, vertices != nullptr ? vertices->GetGpu() : nullptr, 0,
                                          vertices != nullptr ? vertices->GetElementSize() : 0));
}

PvResultEnum DeviceRender::DoSetIndexBuffer(IndexBufferImpl* buffer)
{
    auto* indices = static_cast<DeviceIndexBuffer*>(buffer);
    return Check(mDevice->SetIndices(indices != nullptr ? indices->GetGpu() : nullptr));
}

PvResultEnum DeviceRender::DoSetBlendMode(int mode)
{
    using platform::BlendFactor;
    using platform::DeviceRenderState;
    using platform::TextureStageOp;
    // Takes enumerators and plain numbers alike and reports success as a bool, so the settings
    // below can be chained; the first failure stops the chain and the later settings are not made.
    auto set = [this](DeviceRenderState state, auto value)
    { return mDevice->SetRenderState(state, uint32_t(value)) == DeviceResult::Ok; };
    switch (mode)
    {
    // With blending off the texture's colour and alpha are taken alone, so the vertex colour has
    // no part in the fixed pipeline's result.
    case kBlendOpaque:
        return set(DeviceRenderState::AlphaBlendEnable, 0) &&
                       mDevice->SetTextureStageOps(0, TextureStageOp::SelectTexture,
                                                   TextureStageOp::SelectTexture) ==
                           DeviceResult::Ok
                   ? PV_OK
                   : PV_FAIL;
    case kBlendAlpha:
    case kBlendAdditive:
        // The two modes differ in the destination factor alone. With source 0.8, source alpha 0.25
        // and destination 0.4, alpha blending gives 0.2 + 0.3 = 0.5 and additive gives 0.2 + 0.4 =
        // 0.6.
        return set(DeviceRenderState::AlphaBlendEnable, 1) &&
                       set(DeviceRenderState::SourceBlend, BlendFactor::SourceAlpha) &&
                       set(DeviceRenderState::DestinationBlend,
                           mode == kBlendAlpha ? BlendFactor::InverseSourceAlpha
                                                       : BlendFactor::One) &&
                       mDevice->SetTextureStageOps(0, TextureStageOp::ModulateTextureDiffuse,
                                                   TextureStageOp::ModulateTextureDiffuse) ==
                           DeviceResult::Ok
                   ? PV_OK
                   : PV_FAIL;
    // Other modes leave the device settings as they were and count as success.
    default:
        return PV_OK;
    }
}

PvResultEnum DeviceRender::DoEnableScissor(bool on)
{
    // A device without scissor support draws unclipped; reporting success keeps that from failing
    // the draw.
    if (!GetCaps().mScissorTest)
    {
        return PV_OK;
    }
    return Check(mDevice->SetRenderState(platform::DeviceRenderState::ScissorTestEnable, on));
}

PvResultEnum DeviceRender::DoSetScissorRect(const int rect[4])
{
    if (!GetCaps().mScissorTest)
    {
        return PV_OK;
    }
    // Converts x, y, width, height into edges: 10, 20, 100, 50 becomes left 10, top 20, right 110,
    // bottom 70.
    return Check(mDevice->SetScissorRect(
        platform::ScissorRect{rect[0], rect[1], rect[0] + rect[2], rect[1] + rect[3]}));
}

PvResultEnum DeviceRender::DoSetDepthState(bool test, bool write)
{
    using platform::DeviceRenderState;
    if (mDevice->SetRenderState(DeviceRenderState::ZEnable, test) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    // With the depth test off the device writes no depth either, so the write flag matters, and is
    // sent, only when the test is on.
    return test ? Check(mDevice->SetRenderState(DeviceRenderState::ZWriteEnable, write)) : PV_OK;
}

PvResultEnum DeviceRender::DoDraw(int primitive, int firstVertex, int primitiveCount)
{
    // The conversions to unsigned need non-negative values, since a negative one would wrap to a
    // huge number.
    return Check(mDevice->DrawPrimitive(ToPrimitive(primitive), unsigned(firstVertex),
                                        unsigned(primitiveCount)));
}

PvResultEnum DeviceRender::DoDrawIndexed(int primitive, int indexSize, int firstIndex,
                                         int primitiveCount, int lowestVertex, int vertexCount)
{
    // The base vertex is 0, so indices must count from the start of the vertex buffer, as FillRect
    // writes them. The lowest vertex and the count describe the range they touch: 100 and 4 for
    // indices 100 to 103.
    return Check(mDevice->DrawIndexedPrimitive(ToPrimitive(primitive), 0, unsigned(lowestVertex),
                                               unsigned(vertexCount), unsigned(firstIndex),
                                               unsigned(primitiveCount)));
}

DeviceVertexBuffer::DeviceVertexBuffer(DeviceRender* render, const VertexFormat& format)
    : VertexBufferImpl(render, format), mDevice(render->GetDevice())
{
}

// Count and kind are stored before Restore because it reads both, now and again after a Release.
PvResultEnum DeviceVertexBuffer::Create(int count, bool dynamic)
{
    mElementCount = count;
    mDynamic = dynamic;
    return Restore();
}

PvResultEnum DeviceVertexBuffer::Lock()
{
    void* bits = nullptr;
    // Fails when there is no device buffer or when it is already locked, so locks cannot nest.
    // Offset 0 with size 0 means the whole buffer.
    if (!mGpu || mLocked || mGpu->Lock(0, 0, mDynamic, &bits) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    OnLocked(bits);
    return PV_OK;
}

PvResultEnum DeviceVertexBuffer::Unlock()
{
    const DeviceResult result = mGpu ? mGpu->Unlock() : DeviceResult::InvalidCall;
    // Runs even when the device call failed or no buffer exists, so the base class does not go on
    // treating the memory as locked.
    OnUnlocked();
    return Check(result);
}

// Safe to repeat: an existing buffer is kept and counts as success. Without one, a count of zero
// or less fails, as nothing has been created that could be restored.
PvResultEnum DeviceVertexBuffer::Restore()
{
    if (mGpu || mElementCount <= 0)
    {
        return mGpu ? PV_OK : PV_FAIL;
    }
    // Direct3D 9 does not allow dynamic resources in the managed pool, so dynamic buffers go to
    // the default pool. The size is in bytes: 1000 elements of 16 bytes ask for 16000.
    const unsigned usage = platform::kBufferWriteOnly | (mDynamic ? platform::kBufferDynamic : 0u);
    return Check(mDevice->CreateVertexBuffer(
        unsigned(mElementCount * mElementSize), usage,
        mDynamic ? platform::MemoryPool::Default : platform::MemoryPool::Managed, &mGpu));
}

PvResultEnum DeviceVertexBuffer::Release()
{
    // Default-pool resources must be gone before the device can be reset, while managed ones
    // survive it and keep their contents. A dynamic buffer is empty after Restore and has to be
    // filled again.
    if (mDynamic)
    {
        OnUnlocked();
        mGpu.reset();
    }
    return PV_OK;
}

DeviceIndexBuffer::DeviceIndexBuffer(DeviceRender* render, int indexSize)
    : IndexBufferImpl(render, indexSize), mDevice(render->GetDevice())
{
}

// As for vertices, the stored count and kind let Restore rebuild the buffer later without the
// caller.
PvResultEnum DeviceIndexBuffer::Create(int count, bool dynamic)
{
    mElementCount = count;
    mDynamic = dynamic;
    return Restore();
}

PvResultEnum DeviceIndexBuffer::Lock()
{
    void* bits = nullptr;
    // The same conditions as for the vertex buffer: a device buffer must exist and must not be
    // locked yet.
    if (!mGpu || mLocked || mGpu->Lock(0, 0, mDynamic, &bits) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    OnLocked(bits);
    return PV_OK;
}

PvResultEnum DeviceIndexBuffer::Unlock()
{
    const DeviceResult result = mGpu ? mGpu->Unlock() : DeviceResult::InvalidCall;
    // Ends the lock on the base-class side whatever the device answered.
    OnUnlocked();
    return Check(result);
}

PvResultEnum DeviceIndexBuffer::Restore()
{
    if (mGpu || mElementCount <= 0)
    {
        return mGpu ? PV_OK : PV_FAIL;
    }
    const unsigned usage = platform::kBufferWriteOnly | (mDynamic ? platform::kBufferDynamic : 0u);
    // An element size of 2 selects 16-bit indices and any other size 32-bit ones; 3000 indices of
    // 4 bytes take 12000 bytes.
    return Check(mDevice->CreateIndexBuffer(
        unsigned(mElementCount * mElementSize), usage,
        mElementSize == 2 ? platform::IndexFormat::Bits16 : platform::IndexFormat::Bits32,
        mDynamic ? platform::MemoryPool::Default : platform::MemoryPool::Managed, &mGpu));
}

PvResultEnum DeviceIndexBuffer::Release()
{
    // A managed index buffer stays in place, so a later Restore finds it and returns at once.
    if (mDynamic)
    {
        OnUnlocked();
        mGpu.reset();
    }
    return PV_OK;
}

DeviceTexture::DeviceTexture(DeviceRender* render) : Texture(render), mDevice(render->GetDevice())
{
}

// What a back end does with a decoded picture: a managed texture of the
// picture's size, format and level count, level 0 filled through a lock
// together with the hit mask.
PvResultEnum DeviceTexture::CreateFromImage(ImageData& image)
{
    // The surface belongs to the old texture and is let go first. The old picture is given up
    // before the new one is known to work, so a failure leaves the texture empty.
    mSurface.reset();
    mGpu.reset();
    if (BeginImage(image) != PV_OK)
    {
        return PV_FAIL;
    }
    // Indexed by the image's format number, 0 to 3. A further format needs an entry here at its
    // own number and a wider range test below.
    static const platform::TextureFormat kFormats[] = {
        platform::TextureFormat::A8R8G8B8, platform::TextureFormat::Dxt1,
        platform::TextureFormat::Dxt3, platform::TextureFormat::Dxt5};
    const int format = image.GetFormat();
    platform::LockedRect locked;
    // The order matters: the range test guards the table lookup, and the lock is reached only when
    // the texture was created.
    bool ok =
        format >= 0 && format < 4 &&
        mDevice->CreateTexture(unsigned(mWidth), unsigned(mHeight), unsigned(image.GetLevelCount()),
                               platform::TextureUsage::None, kFormats[format],
                               platform::MemoryPool::Managed, &mGpu) == DeviceResult::Ok &&
        mGpu->LockLevel0(false, &locked) == DeviceResult::Ok;
    if (ok)
    {
        ok = image.CopyTo(locked.mBits, locked.mPitch, mWidth, &mHitMask) == PV_OK;
        // The unlock stands before "&& ok" so that it also runs after a failed copy; the other way
        // round, the texture would stay locked.
        ok = mGpu->UnlockLevel0() == DeviceResult::Ok && ok;
    }
    if (!ok)
    {
        // Takes back both halves, the device texture and what BeginImage recorded, so that no size
        // remains for a picture that was not loaded.
        mGpu.reset();
        ForgetImage();
        return PV_FAIL;
    }
    return PV_OK;
}

// Stores size and usage for Restore, which does the creation. It expects no device texture yet,
// since Restore leaves an existing one as it is.
PvResultEnum DeviceTexture::Make(int width, int height, platform::TextureUsage usage)
{
    mWidth = width;
    mHeight = height;
    mRenderTarget = usage == platform::TextureUsage::RenderTarget;
    mDynamic = usage == platform::TextureUsage::Dynamic;
    return Restore();
}

PvResultEnum DeviceTexture::CreateRenderTarget(int width, int height)
{
    return Make(width, height, platform::TextureUsage::RenderTarget);
}

PvResultEnum DeviceTexture::CreateDynamic(int width, int height)
{
    return Make(width, height, platform::TextureUsage::Dynamic);
}

PvResultEnum DeviceTexture::Restore()
{
    // A texture made from an image still holds its managed device texture after Release, so it
    // returns here and is not replaced by an empty one.
    if (mGpu || mWidth <= 0 || mHeight <= 0)
    {
        return mGpu ? PV_OK : PV_FAIL;
    }
    const auto usage = mRenderTarget ? platform::TextureUsage::RenderTarget
                       : mDynamic    ? platform::TextureUsage::Dynamic
                                     : platform::TextureUsage::None;
    // One level of 32-bit pixels in the default pool, which Direct3D 9 requires for render targets
    // and dynamic textures. The new texture has no defined contents until something is drawn or
    // written into it.
    return Check(mDevice->CreateTexture(unsigned(mWidth), unsigned(mHeight), 1, usage,
                                        platform::TextureFormat::A8R8G8B8,
                                        platform::MemoryPool::Default, &mGpu));
}

PvResultEnum DeviceTexture::Release()
{
    // Dropped for all kinds of texture, because a held surface keeps its texture alive and would
    // block a device reset. GetSurface fetches it again when needed.
    mSurface.reset();
    if (mRenderTarget || mDynamic)
    {
        mGpu.reset();
    }
    return PV_OK;
}

PvResultEnum DeviceTexture::Lock(int* pixelCount, int* pitch, void** bits)
{
    platform::LockedRect locked;
    // Textures made as dynamic are the ones that can be locked; on failure the three outputs are
    // not written.
    if (!mDynamic || !mGpu || mGpu->LockLevel0(true, &locked) != DeviceResult::Ok)
    {
        return PV_FAIL;
    }
    *pixelCount = mHeight * locked.mPitch / 4;
    *pitch = locked.mPitch;
    *bits = locked.mBits;
    return PV_OK;
}

PvResultEnum DeviceTexture::Unlock()
{
    return mDynamic && mGpu ? Check(mGpu->UnlockLevel0()) : PV_FAIL;
}

// Fetched on first use and then kept. The caller borrows the pointer, which ends with Release or a
// new picture; without a device texture the result is null.
platform::GpuSurface* DeviceTexture::GetSurface()
{
    if (!mSurface && mGpu)
    {
        mGpu->GetSurfaceLevel0(&mSurface);
    }
    return mSurface.get();
}

DeviceShaderImpl::DeviceShaderImpl(DeviceRender* render)
    : ShaderImpl(render), mDevice(render->GetDevice())
{
}

PvResultEnum DeviceShaderImpl::Create(const std::string& vertexSource,
                                      const std::string& pixelSource)
{
    std::string messages;
    // Each step needs the one before it, and the first failure ends the chain. The sources must
    // name their entry points vertex_shader and pixel_shader. The compiled code is kept in members
    // after the shaders exist, because its constant tables serve the variables created later.
    const bool created =
        mDevice->CompileShader(platform::ShaderStage::Vertex, vertexSource, "vertex_shader",
                               "vs_1_1", &mVertexCode, &messages) == DeviceResult::Ok &&
        mDevice->CompileShader(platform::ShaderStage::Pixel, pixelSource, "pixel_shader", "ps_2_0",
                               &mPixelCode, &messages) == DeviceResult::Ok &&
        mDevice->CreateVertexShader(*mVertexCode, &mVertexShader) == DeviceResult::Ok &&
        mDevice->CreatePixelShader(*mPixelCode, &mPixelShader) == DeviceResult::Ok;
    return created ? PV_OK : PV_FAIL;
}

PvResultEnum DeviceShaderImpl::Bind()
{
    // Both stages are set together, so a vertex program is not left paired with the pixel program
    // of the previous shader.
    const bool bound = mDevice->SetVertexShader(mVertexShader.get()) == DeviceResult::Ok &&
                       mDevice->SetPixelShader(mPixelShader.get()) == DeviceResult::Ok;
    return bound ? PV_OK : PV_FAIL;
}

// Needs a successful Create, as the compiled code is dereferenced. A name that is not found still
// gives a variable, one whose HasConstant is false, unlike the texture version below, which
// returns null.
std::unique_ptr<ShaderScalarVariableImpl>
DeviceShaderImpl::CreateScalarVariableImpl(const std::string& name, int program)
{
    // Any program value other than kProgramVertex looks in the pixel shader.
    const platform::ShaderCode& code =
        program == kProgramVertex ? *mVertexCode : *mPixelCode;
    return std::make_unique<ScalarVariable>(mDevice, code.GetConstants(),
                                            code.GetConstants().Find(name));
}

std::unique_ptr<ShaderTextureVariableImpl>
DeviceShaderImpl::CreateTextureVariableImpl(const std::string& name)
{
    // Looks in the pixel shader alone, so a sampler declared in the vertex source is not found.
    const platform::ShaderConstant* sampler = mPixelCode->GetConstants().Find(name);
    // A constant of the right name but another kind is refused too, since its register would not
    // be a texture unit.
    if (sampler == nullptr || sampler->mKind != platform::ConstantKind::Sampler)
    {
        return nullptr;
    }
    return std::make_unique<TextureVariable>(mDevice, sampler->mRegister);
}

} // namespace render
