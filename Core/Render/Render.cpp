/*
 * Owns the built-in shaders and the dynamic buffer pools, keeps the cached state free of dead
 * objects, and records and plays back frames. While mRecording is set, BeginFrame, EndFrame and
 * Present write opcodes to mCommandBuffer; Execute later rewinds it and PlayCommand turns each
 * opcode into a call of a Do function. Without recording the three call those functions directly.
 * Buffers, textures and shader implementations are registered here by plain pointer, so
 * unregistering also has to remove them from the pending and applied states. In a recorded frame
 * the pools open in BeginFrame and close in EndFrame.
 */
#include "Core/Render/Render.h"

#include "Core/File/ImageContainer.h"
#include "Core/Render/Buffer.h"
#include "Core/Render/Image.h"
#include "Core/Render/ResourceTexture.h"
#include "Core/Render/Shader.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/Texture.h"
#include "Core/Render/VertexFormat.h"

#include <algorithm>

namespace render
{

namespace
{

// Index pools: elements per first buffer and per overflow buffer.
constexpr int kIndex16FirstCount = 10240;
constexpr int kIndex16OverflowCount = 1024;
constexpr int kIndex32FirstCount = 61440;
// QuadBatch::kMaxQuads rests on this value: 1706 quads need 10236 indices, while 1707 would need
// 10242 and no longer fit an overflow buffer.
constexpr int kIndex32OverflowCount = 10240;

// An object that is not in the registry is ignored, and the others keep their order.
template <class T>
void EraseFirst(std::vector<T*>& registry, T* object)
{
    auto found = std::find(registry.begin(), registry.end(), object);
    if (found != registry.end())
    {
        registry.erase(found);
    }
}

} // namespace

Render::Render() = default;

Render::~Render()
{
    DestroyDeviceObjects();
}

// mSpriteVertexCache only points into mVertexCaches, so it is cleared along with them. Shaders are
// unloaded before they are deleted, and only if they exist and are loaded, which lets this run
// after an InitRender that stopped half-way. A second call finds null pointers and has nothing
// left to release.
void Render::DestroyDeviceObjects()
{
    mSpriteVertexCache = nullptr;
    mVertexCaches.clear();
    mIndexCache16.reset();
    mIndexCache32.reset();
    mQuadIndices.reset();
    mQuadIndexCapacity = 0;
    for (Shader* shader :
         {static_cast<Shader*>(mGeomShader.get()), static_cast<Shader*>(mTexturedShader.get()),
          static_cast<Shader*>(mTintShader.get())})
    {
        if (shader != nullptr && shader->IsLoaded())
        {
            shader->UnLoad();
        }
    }
    mGeomShader.reset();
    mTexturedShader.reset();
    mTintShader.reset();
}

// The first failure ends the setup and is returned; whatever was built by then stays until
// DestroyDeviceObjects.
PvResultEnum Render::InitRender(app::Window* window, const RenderInitParam& param)
{
    if (PvResultEnum result = CreateBuiltInShaders(); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = CreateCaches(); result != PV_OK)
    {
        return result;
    }
    SetBackBuffer(param);
    ResetStateCache();
    return PV_OK;
}

// Each shader takes two steps: an implementation is created, then a shader object takes it over.
// The tint shader is a second ShaderTextured with an implementation of its own, so its variables
// are separate from those of the textured shader.
PvResultEnum Render::CreateBuiltInShaders()
{
    std::unique_ptr<ShaderImpl> impl;
    if (PvResultEnum result = CreateGeomShader(&impl); result != PV_OK)
    {
        return result;
    }
    mGeomShader = std::make_unique<Shader>();
    if (PvResultEnum result = mGeomShader->InitBuiltIn(this, std::move(impl)); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = CreateTexturedShader(&impl); result != PV_OK)
    {
        return result;
    }
    mTexturedShader = std::make_unique<ShaderTextured>();
    if (PvResultEnum result = mTexturedShader->InitBuiltIn(this, std::move(impl)); result != PV_OK)
    {
        return result;
    }
    if (PvResultEnum result = CreateTintShader(&impl); result != PV_OK)
    {
        return result;
    }
    mTintShader = std::make_unique<ShaderTextured>();
    return mTintShader->InitBuiltIn(this, std::move(impl));
}

PvResultEnum Render::CreateCaches()
{
    const int count = VertexFormat::GetFormatCount();
    // Cleared before the pools it points into, so that a failure further down cannot leave it
    // pointing at a deleted cache.
    mSpriteVertexCache = nullptr;
    mVertexCaches.clear();
    // One slot for each format id. Formats with both counts 0 keep a null slot, which is why the
    // loops in BeginFrame and EndFrame test for null.
    mVertexCaches.resize(size_t(count));
    for (int id = 0; id < count; ++id)
    {
        const VertexFormat* format = VertexFormat::GetFormat(id);
        if (format->mFirstBufferCount == 0 && format->mOverflowBufferCount == 0)
        {
            continue;
        }
        BufferDoubleCacheCreator* creator = VertexFormat::GetCreator(id);
        if (PvResultEnum result =
                creator->Create(this, format->mFirstBufferCount, format->mOverflowBufferCount,
                                &mVertexCaches[size_t(id)]);
            result != PV_OK)
        {
            return result;
        }
    }
    // Looked up only now because the loop above fills the slot it reads.
    mSpriteVertexCache = GetVertexCache<SVertex2D>();
    if (PvResultEnum result =
            CreateIndexCache16(kIndex16FirstCount, kIndex16OverflowCount, &mIndexCache16);
        result != PV_OK)
    {
        return result;
    }
    return CreateIndexCache32(kIndex32FirstCount, kIndex32OverflowCount, &mIndexCache32);
}

void Render::SetBackBuffer(const RenderInitParam& param)
{
    if (param.mUseOrthoProjection)
    {
        // This start value is what remains when the size is not positive, since
        // MakeOrthoProjection then writes nothing.
        mBackBufferProjection = math::Matrix4(true);
        MakeOrthoProjection(float(param.mWidth), float(param.mHeight), false,
                            &mBackBufferProjection);
    }
    else
    {
        mBackBufferProjection = param.mProjection;
    }
    mBackBufferScaleX = param.mTargetScaleX;
    mBackBufferScaleY = param.mTargetScaleY;
    mBackBufferOffsetX = param.mTargetOffsetX;
    mBackBufferOffsetY = param.mTargetOffsetY;
}

PvResultEnum Render::PrepareSwitchScreenMode()
{
    return PV_OK;
}

// Only the projection, scale and offset of the back buffer change; shaders and pools are kept.
PvResultEnum Render::SwitchScreenMode(const RenderInitParam& param)
{
    SetBackBuffer(param);
    return PV_OK;
}

// Maps pixels, with y running down, to clip space. For 800 x 600 the scale is 0.0025 and -1/300,
// and the move by (-1, 1) follows it: pixel (0, 0) goes to (-1, 1), (400, 300) to (0, 0) and (800,
// 600) to (1, -1).
PvResultEnum Render::MakeOrthoProjection(float width, float height, bool flag, math::Matrix4* out)
{
    // Written as negated comparisons so that a NaN size is refused as well; it would pass a test
    // for <= 0.
    if (!(width > 0.0f) || !(height > 0.0f))
    {
        // No size to map: keep whatever the caller had.
        return PV_FAIL;
    }
    out->SetIdentity();
    out->Scale(math::Point3{2.0f / width, -2.0f / height, 1.0f});
    out->Translate(math::Point3{-1.0f, 1.0f, 0.0f});
    return PV_OK;
}

// The output is assigned only after Init succeeds, so on failure the caller's pointer keeps its
// old value.
template <class Cache>
static PvResultEnum CreateIndexCache(Render* render, int firstCount, int overflowCount,
                                     std::unique_ptr<Cache>* out)
{
    auto cache = std::make_unique<Cache>(render);
    if (PvResultEnum result = cache->Init(firstCount, overflowCount); result != PV_OK)
    {
        return result;
    }
    *out = std::move(cache);
    return PV_OK;
}

PvResultEnum Render::CreateIndexCache16(int firstCount, int overflowCount,
                                        std::unique_ptr<IndexCache16>* out)
{
    return CreateIndexCache(this, firstCount, overflowCount, out);
}

PvResultEnum Render::CreateIndexCache32(int firstCount, int overflowCount,
                                        std::unique_ptr<IndexCache32>* out)
{
    return CreateIndexCache(this, firstCount, overflowCount, out);
}

// The Render stays the owner of the shader, here and in the two getters below, so the pointer in
// the handle is valid only until DestroyDeviceObjects.
void Render::GetGeomShader(resource::ResourceHandle<Shader>* out) const
{
    *out = resource::ResourceHandle<Shader>(mGeomShader.get(), nullptr);
}

void Render::GetTexturedShader(resource::ResourceHandle<ShaderTextured>* out) const
{
    *out = resource::ResourceHandle<ShaderTextured>(mTexturedShader.get(), nullptr);
}

void Render::GetTintShader(resource::ResourceHandle<ShaderTextured>* out) const
{
    *out = resource::ResourceHandle<ShaderTextured>(mTintShader.get(), nullptr);
}

PvResultEnum Render::LoadImage(const std::wstring& name, file::ImageContainer* container,
                               std::unique_ptr<Image>* out, base::ImageInfo* info)
{
    // The container's path becomes part of the resource name, so images of the same name in two
    // containers stay two resources.
    const std::wstring resourceName = container != nullptr ? container->GetFullPath() + name : name;
    auto texture =
        resource::ResourceManager::Instance()->Get<resource::ResourceTexture>(resourceName);
    if (!texture)
    {
        return PV_FAIL;
    }
    // The render and the source are set before Load is called. A texture that is already loaded
    // skips the load and is shared by the new image.
    texture->SetRender(this);
    if (container != nullptr)
    {
        texture->SetSource(container, name);
    }
    if (!texture->IsLoaded())
    {
        if (PvResultEnum result = texture->Load(); result != PV_OK)
        {
            texture.Release();
            return result;
        }
    }
    auto image = std::make_unique<Image>();
    image->SetResource(texture);
    if (info != nullptr)
    {
        *info = texture->GetImageInfo();
    }
    *out = std::move(image);
    return PV_OK;
}

// A null texture stands for the back buffer. UnregisterTexture falls back to this record when a
// render target goes away.
TargetRecord Render::GetBackBufferTarget() const
{
    return TargetRecord{nullptr, mBackBufferScaleX, mBackBufferScaleY, mBackBufferOffsetX,
                        mBackBufferOffsetY};
}

void Render::RegisterBuffer(Buffer* buffer)
{
    mBuffers.push_back(buffer);
}

void Render::RegisterTexture(Texture* texture)
{
    mTextures.push_back(texture);
}

void Render::RegisterShaderImpl(ShaderImpl* impl)
{
    mShaderImpls.push_back(impl);
}

// An object that goes away must not stay in the state cache, where the next
// flush would hand it to the device.
void Render::UnregisterBuffer(Buffer* buffer)
{
    EraseFirst(mBuffers, buffer);
    // The applied state is searched too: a later buffer created at the same address would compare
    // equal to the stale pointer. Setting mDirty marks the state as changed.
    for (RenderState* state : {&mPending, &mApplied})
    {
        if (static_cast<Buffer*>(state->mVertexBuffer) == buffer)
        {
            state->mVertexBuffer = nullptr;
            mDirty = true;
        }
        if (static_cast<Buffer*>(state->mIndexBuffer) == buffer)
        {
            state->mIndexBuffer = nullptr;
            mDirty = true;
        }
    }
}

// A texture can be held in three places: as render target of the cached states, as the recorded
// target, and as the value of a sampler in a registered shader implementation. All three are
// cleared here.
void Render::UnregisterTexture(Texture* texture)
{
    EraseFirst(mTextures, texture);
    for (RenderState* state : {&mPending, &mApplied})
    {
        if (state->mTarget.mTexture == texture)
        {
            state->mTarget = GetBackBufferTarget();
            mDirty = true;
        }
    }
    if (mRecordedTarget == texture)
    {
        // The flag is dropped instead of the pointer being set to null, because null with the flag
        // set means the back buffer, as in BeginFrame.
        mRecordedTargetKnown = false;
    }
    for (ShaderImpl* impl : mShaderImpls)
    {
        for (const auto& variable : impl->GetVariables())
        {
            // The cast gives null for variables that are not textures, and those are left alone.
            auto* sampler = dynamic_cast<ShaderTexture*>(variable.get());
            if (sampler != nullptr && sampler->GetValue() == texture)
            {
                sampler->SetValue(nullptr);
            }
        }
    }
}

void Render::UnregisterShaderImpl(ShaderImpl* impl)
{
    EraseFirst(mShaderImpls, impl);
    for (RenderState* state : {&mPending, &mApplied})
    {
        if (state->mShaderImpl == impl)
        {
            state->mShaderImpl = nullptr;
            mDirty = true;
        }
    }
}

// While the device check fails, the commands recorded so far are dropped by rewinding the buffer,
// so they do not pile up or get played later.
bool Render::IsReady()
{
    if (!CheckDevice())
    {
        mCommandBuffer.Seek(0, 0);
        return false;
    }
    return true;
}

// A recorded frame writes the scene opcode and opens the dynamic pools; a direct one begins the
// scene on the device at once. The state reset at the end applies to both.
PvResultEnum Render::BeginFrame()
{
    mInFrame = true;
    if (mRecording)
    {
        if (!mCommandBuffer.WriteValue(uint32_t(kOpBeginScene)))
        {
            return PV_FAIL;
        }
        for (auto& cache : mVertexCaches)
        {
            if (cache)
            {
                if (PvResultEnum result = cache->BeginFrame(); result != PV_OK)
                {
                    return result;
                }
            }
        }
        for (BufferDoubleCacheBase* cache :
             {static_cast<BufferDoubleCacheBase*>(mIndexCache16.get()),
              static_cast<BufferDoubleCacheBase*>(mIndexCache32.get())})
        {
            if (cache != nullptr)
            {
                if (PvResultEnum result = cache->BeginFrame(); result != PV_OK)
                {
                    return result;
                }
            }
        }
    }
    else if (PvResultEnum result = DoBeginScene(); result != PV_OK)
    {
        return result;
    }
    if (mResetStateOnBeginFrame)
    {
        // Called before ResetStateCache, so it reaches the shader that has been pending up to now
        // and marks all its variables to be sent again.
        if (mPending.mShaderImpl != nullptr)
        {
            mPending.mShaderImpl->SetAllChanged();
        }
        ResetStateCache();
        mLastAppliedState = nullptr;
        // Null together with the known flag says that the back buffer is the current target, so a
        // new frame starts from there.
        mRecordedTarget = nullptr;
        mRecordedTargetKnown = true;
        mDirty = true;
        OnStateReset();
    }
    return PV_OK;
}

// When recording, the order matters: the pools are closed, the draw still held back is flushed,
// and only then is the end of the scene written, so that the last draw falls inside the scene. A
// flush error is returned at once, while a pool error is returned only after the end opcode has
// been written.
PvResultEnum Render::EndFrame()
{
    mInFrame = false;
    if (!mRecording)
    {
        return DoEndScene();
    }
    // Every cache is closed even when one fails, so that no buffer stays locked.
    PvResultEnum result = PV_OK;
    auto end = [&result](BufferDoubleCacheBase* cache)
    {
        if (cache != nullptr)
        {
            const PvResultEnum ended = cache->EndFrame();
            // Keeps the first failure; later results do not replace it.
            result = result != PV_OK ? result : ended;
        }
    };
    for (auto& cache : mVertexCaches)
    {
        end(cache.get());
    }
    end(mIndexCache16.get());
    end(mIndexCache32.get());
    if (PvResultEnum flushed = FlushDraw(); flushed != PV_OK)
    {
        return flushed;
    }
    if (!mCommandBuffer.WriteValue(uint32_t(kOpEndScene)))
    {
        return PV_FAIL;
    }
    return result;
}

// In a recorded frame this only notes the request; the device presents when Execute reaches the
// opcode.
PvResultEnum Render::Present()
{
    if (!mRecording)
    {
        return DoPresent();
    }
    return mCommandBuffer.WriteValue(uint32_t(kOpPresent)) ? PV_OK : PV_FAIL;
}

// Recording and playback share one buffer and one position. The end opcode is therefore written
// first, where recording stopped, and the rewind follows. Without that opcode, playback would run
// on into whatever lies behind this frame's commands, so a failed write plays nothing at all.
PvResultEnum Render::Execute()
{
    const bool terminated = mCommandBuffer.WriteValue(uint32_t(kOpEnd));
    if (mCommandBuffer.Seek(0, 0) != 0 || !terminated)
    {
        mCommandBuffer.Seek(0, 0);
        ForgetDeviceState();
        return PV_FAIL;
    }
    PvResultEnum result = PV_OK;
    bool finished = false;
    bool inScene = false;
    while (result == PV_OK && !finished)
    {
        uint32_t opcode = 0;
        // Running out of data before the end opcode is a failure, not a normal end.
        if (!mCommandBuffer.ReadValue(&opcode))
        {
            result = PV_FAIL;
            break;
        }
        result = PlayCommand(opcode, &finished);
        // Followed only for commands that succeeded: a BeginScene that failed has opened nothing
        // to close.
        if (result == PV_OK && (opcode == kOpBeginScene || opcode == kOpEndScene))
        {
            inScene = opcode == kOpBeginScene;
        }
    }
    if (result != PV_OK)
    {
        // A scene left open by a failure would make every later BeginScene fail.
        if (inScene)
        {
            // The result is ignored so that the caller gets the error that stopped playback.
            DoEndScene();
        }
        // The device stopped part-way through the frame's state: the next
        // frame sends all of it again.
        ForgetDeviceState();
    }
    // Whatever happened, the next frame records from the start: a stream left
    // mid-way would replay this frame's commands, and their pointers, again.
    mCommandBuffer.Seek(0, 0);
    return result;
}

// The stream has no lengths or markers, so each case must read exactly the operands that were
// recorded, in the same order and widths. One byte too many or too few would make the next opcode,
// and all that follow, be read from the wrong place.
PvResultEnum Render::PlayCommand(uint32_t opcode, bool* finished)
{
    CommandBuffer& in = mCommandBuffer;
    switch (opcode)
    {
    case kOpClear:
    {
        uint32_t flags = 0;
        uint32_t stencil = 0;
        float values[5] = {};
        if (!in.ReadValue(&flags) || !in.ReadValue(&values) || !in.ReadValue(&stencil))
        {
            return PV_FAIL;
        }
        // The five floats come in one read: four for the colour, then the value DoClear takes
        // after it.
        return DoClear(flags, Color(values[0], values[1], values[2], values[3]), values[4],
                       stencil);
    }
    case kOpBeginScene:
        return DoBeginScene();
    case kOpEndScene:
        return DoEndScene();
    case kOpPresent:
        return DoPresent();
    case kOpSetTarget:
    {
        Texture* texture = nullptr;
        return in.ReadPointer(&texture) ? DoSetRenderTarget(texture) : PV_FAIL;
    }
    case kOpSetBackBuffer:
        // Carries no operand and makes the same call as a null texture would.
        return DoSetRenderTarget(nullptr);
    case kOpSetShader:
    {
        ShaderImpl* impl = nullptr;
        return in.ReadPointer(&impl) ? DoSetShader(impl) : PV_FAIL;
    }
    case kOpShaderVariables:
    {
        ShaderImpl* impl = nullptr;
        // Null is refused here because the implementation itself reads its variables from the
        // stream; without it their length is unknown and playback could not go on.
        if (!in.ReadPointer(&impl) || impl == nullptr)
        {
            return PV_FAIL;
        }
        return impl->ReadVariables(in);
    }
    case kOpSetVertexFormat:
    {
        int32_t id = 0;
        return in.ReadValue(&id) ? DoSetVertexFormat(id) : PV_FAIL;
    }
    case kOpSetVertexBuffer:
    {
        VertexBufferImpl* buffer = nullptr;
        return in.ReadPointer(&buffer) ? DoSetVertexBuffer(buffer) : PV_FAIL;
    }
    case kOpSetIndexBuffer:
    {
        IndexBufferImpl* buffer = nullptr;
        return in.ReadPointer(&buffer) ? DoSetIndexBuffer(buffer) : PV_FAIL;
    }
    case kOpSetBlendMode:
    {
        int32_t mode = 0;
        return in.ReadValue(&mode) ? DoSetBlendMode(mode) : PV_FAIL;
    }
    case kOpEnableScissor:
    {
        uint8_t on = 0;
        return in.ReadValue(&on) ? DoEnableScissor(on != 0) : PV_FAIL;
    }
    case kOpSetScissorRect:
    {
        int32_t rect[4] = {};
        return in.ReadValue(&rect) ? DoSetScissorRect(rect) : PV_FAIL;
    }
    case kOpSetDepthState:
    {
        uint8_t test = 0;
        uint8_t write = 0;
        // The write flag is in the stream only when the test flag is set. With the test off, write
        // stays 0, and reading it anyway would eat the first byte of the next opcode.
        if (!in.ReadValue(&test) || (test != 0 && !in.ReadValue(&write)))
        {
            return PV_FAIL;
        }
        return DoSetDepthState(test != 0, write != 0);
    }
    case kOpDraw:
    {
        int32_t operands[3] = {};
        if (!in.ReadValue(&operands))
        {
            return PV_FAIL;
        }
        return DoDraw(operands[0], operands[1], operands[2]);
    }
    case kOpDrawIndexed:
    {
        int32_t operands[6] = {};
        if (!in.ReadValue(&operands))
        {
            return PV_FAIL;
        }
        return DoDrawIndexed(operands[0], operands[1], operands[2], operands[3], operands[4],
                             operands[5]);
    }
    // Ends the loop in Execute, which then rewinds the buffer for the next frame.
    case kOpEnd:
        *finished = true;
        return PV_OK;
    default:
        // 15 and unknown opcodes carry no operands.
        return PV_OK;
    }
}

// Does nothing here; BeginFrame calls it last in its reset, when the cached state has been cleared
// and mDirty is set.
void Render::OnStateReset() {}

} // namespace render
