#pragma once

#include "Core/Base/Matrix.h"
#include "Core/Base/Result.h"
#include "Core/Render/BufferCache.h"
#include "Core/Render/Color.h"
#include "Core/Render/CommandBuffer.h"
#include "Core/Render/RenderTypes.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Resource/ResourceManager.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app
{
class Window;
}

namespace base
{
class ImageInfo;
}

namespace file
{
class ImageContainer;
}

namespace render
{

class Buffer;
class Image;
class RenderTarget;
class Shader;
class ShaderImpl;
class ShaderTextured;
class Texture;
class VertexFormat;
struct SVertex2D;

// The device-independent renderer. Drawing contexts hand it their state and
// their draws; it keeps a pending and an applied copy of the device state,
// records every device operation of a frame into its command stream (merging
// draws that continue each other) and plays the stream back onto the device
// slots of its back end in Execute. It owns the dynamic vertex and index
// caches, the three built-in shaders, the back-buffer projection and target
// transform, and the registries of device objects that must survive a lost
// device.
//
// Frame: IsReady (skip the frame when false), BeginFrame, Clear and draws,
// EndFrame, Present, Execute. While recording nothing reaches the device
// before Execute.
class Render
{
public:
    Render();
    virtual ~Render();
    Render(const Render&) = delete;
    Render& operator=(const Render&) = delete;

    // The base part: built-in shaders, caches, projection, state cache. A back
    // end creates its device first.
    virtual PvResultEnum InitRender(app::Window* window, const RenderInitParam& param);
    virtual PvResultEnum PrepareSwitchScreenMode();
    virtual PvResultEnum SwitchScreenMode(const RenderInitParam& param);
    // Identity scaled by (2 / width, -2 / height, 1), then moved by (-1, 1, 0):
    // design pixels with y down to clip space.
    virtual PvResultEnum MakeOrthoProjection(float width, float height, bool flag,
                                             math::Matrix4* out);

    // Creation slots of the back end.
    virtual PvResultEnum CreateTexture(std::unique_ptr<Texture>* out) = 0;
    virtual PvResultEnum CreateShader(const std::string& vertexSource,
                                      const std::string& pixelSource,
                                      std::unique_ptr<ShaderImpl>* out) = 0;
    virtual PvResultEnum CreateGeomShader(std::unique_ptr<ShaderImpl>* out) = 0;
    virtual PvResultEnum CreateTexturedShader(std::unique_ptr<ShaderImpl>* out) = 0;
    virtual PvResultEnum CreateTintShader(std::unique_ptr<ShaderImpl>* out) = 0;
    virtual PvResultEnum CreateVertexBuffer(const VertexFormat* format, int count, bool dynamic,
                                            std::unique_ptr<VertexBufferImpl>* out) = 0;
    virtual PvResultEnum CreateIndexBuffer(int indexSize, int count, bool dynamic,
                                           std::unique_ptr<IndexBufferImpl>* out) = 0;
    // Whether the device can draw this frame; handles loss and reset.
    virtual bool CheckDevice() = 0;

    // Device slots: what the stream's opcodes play back as. 0 or a failure.
    virtual PvResultEnum DoClear(unsigned flags, const Color& color, float z, uint32_t stencil) = 0;
    virtual PvResultEnum DoBeginScene() = 0;
    virtual PvResultEnum DoEndScene() = 0;
    virtual PvResultEnum DoPresent() = 0;
    // Null: the back buffer.
    virtual PvResultEnum DoSetRenderTarget(Texture* texture) = 0;
    virtual PvResultEnum DoSetShader(ShaderImpl* impl) = 0;
    virtual PvResultEnum DoSetVertexFormat(int formatId) = 0;
    virtual PvResultEnum DoSetVertexBuffer(VertexBufferImpl* buffer) = 0;
    virtual PvResultEnum DoSetIndexBuffer(IndexBufferImpl* buffer) = 0;
    virtual PvResultEnum DoSetBlendMode(int mode) = 0;
    virtual PvResultEnum DoEnableScissor(bool on) = 0;
    // x, y, width, height in target pixels.
    virtual PvResultEnum DoSetScissorRect(const int rect[4]) = 0;
    virtual PvResultEnum DoSetDepthState(bool test, bool write) = 0;
    virtual PvResultEnum DoDraw(int primitive, int firstVertex, int primitiveCount) = 0;
    virtual PvResultEnum DoDrawIndexed(int primitive, int indexSize, int firstIndex,
                                       int primitiveCount, int lowestVertex, int vertexCount) = 0;

    // Called by BeginFrame after the state cache was invalidated.
    virtual void OnStateReset();
    // Design rectangle x, y, w, h to target pixels with the pending target's
    // scale and offset, each truncated toward zero.
    virtual PvResultEnum TransformRect(const float rect[4], int out[4]);

    // Frame.
    bool IsReady();
    PvResultEnum BeginFrame();
    PvResultEnum EndFrame();
    PvResultEnum Present();
    PvResultEnum Execute();
    PvResultEnum Clear(unsigned flags, const Color& color, float z, uint32_t stencil);

    // State cache.
    void SetTarget(const TargetRecord& target);
    PvResultEnum ApplyRenderState(const RenderState* state, bool force);
    // Whether state is the record ApplyRenderState took last.
    bool IsLastAppliedState(const RenderState* state) const { return state == mLastAppliedState; }
    void ResetStateCache();
    PvResultEnum FlushState();
    // Treats the device's state as unknown: the next flush records every
    // state item, the target and every shader's variables again. For a frame
    // whose stream was dropped or stopped part-way.
    void ForgetDeviceState();
    // Ends a frame that failed part-way (every cache is closed), drops what
    // it recorded and forgets the device state, so that the next frame
    // starts afresh.
    void AbandonFrame();

    // Draws, merged with the pending draw when they continue it.
    PvResultEnum Draw(int primitive, int firstVertex, int primitiveCount);
    PvResultEnum DrawIndexed(int primitive, int firstIndex, int primitiveCount, int lowestVertex,
                             int vertexCount)
    {
        // Most draws of a frame continue the one before: taken here, in line.
        if (ExtendPendingDraw(true, primitive, firstIndex, primitiveCount, lowestVertex,
                              vertexCount))
        {
            return PV_OK;
        }
        return RecordDraw(true, primitive, firstIndex, primitiveCount, lowestVertex, vertexCount);
    }
    PvResultEnum FlushDraw();

    // The built-in shaders; the handles carry no count, the Render owns them.
    void GetGeomShader(resource::ResourceHandle<Shader>* out) const;
    void GetTexturedShader(resource::ResourceHandle<ShaderTextured>* out) const;
    void GetTintShader(resource::ResourceHandle<ShaderTextured>* out) const;

    // A new image of the texture resource named name (with a container: the
    // container's full path + name, loaded from the layer name). The
    // resource is shared with every image of that name and loaded on first
    // use; its description is copied to info when one is given. A failed load
    // creates no image and returns its result.
    PvResultEnum LoadImage(const std::wstring& name, file::ImageContainer* container,
                           std::unique_ptr<Image>* out, base::ImageInfo* info);

    // The file shader of type T (a Shader or a subclass) named by its folder
    // ending in "/", shared through the resource manager: bound to this
    // Render and loaded on first use. A failed load leaves out empty and
    // returns its result.
    template <class T>
    PvResultEnum LoadShader(const std::wstring& folder, resource::ResourceHandle<T>* out);

    // A new render target of width x height pixels (see RenderTarget); on
    // failure nothing is made and the back end's result is returned.
    PvResultEnum CreateRenderTarget(int width, int height, std::unique_ptr<RenderTarget>* out,
                                    bool setProjection);

    // Back-end objects add themselves when made and leave when destroyed.
    void RegisterBuffer(Buffer* buffer);
    void RegisterTexture(Texture* texture);
    void RegisterShaderImpl(ShaderImpl* impl);
    void UnregisterBuffer(Buffer* buffer);
    void UnregisterTexture(Texture* texture);
    void UnregisterShaderImpl(ShaderImpl* impl);
    const std::vector<Buffer*>& GetBuffers() const { return mBuffers; }
    const std::vector<Texture*>& GetTextures() const { return mTextures; }
    const std::vector<ShaderImpl*>& GetShaderImpls() const { return mShaderImpls; }

    // Caches.
    template <class V>
    PvResultEnum CreateVertexCache(int firstCount, int overflowCount,
                                   std::unique_ptr<BufferDoubleCacheBase>* out);
    PvResultEnum CreateIndexCache16(int firstCount, int overflowCount,
                                    std::unique_ptr<IndexCache16>* out);
    PvResultEnum CreateIndexCache32(int firstCount, int overflowCount,
                                    std::unique_ptr<IndexCache32>* out);
    // Null before InitRender and for a format without a pool.
    template <class V>
    VertexCache<V>* GetVertexCache() const;
    // The SVertex2D cache, which images, glyphs and particles draw from.
    VertexCache<SVertex2D>* GetSpriteVertexCache() const { return mSpriteVertexCache; }
    IndexCache16* GetIndexCache16() const { return mIndexCache16.get(); }
    IndexCache32* GetIndexCache32() const { return mIndexCache32.get(); }
    // A static 32-bit index buffer for quads: quad q of a vertex buffer, at
    // vertices 4q to 4q + 3, is the two triangles of corners 0, 1, 2 and 0, 2,
    // 3 at indices 6q to 6q + 5, for every quad a first SVertex2D buffer holds.
    // Made and filled on first use; null when that failed (or before
    // InitRender).
    IndexBufferImpl* GetQuadIndices()
    {
        return mQuadIndicesTried ? mQuadIndices.get() : MakeQuadIndices();
    }
    // The quads GetQuadIndices covers.
    int GetQuadIndexCapacity() const { return mQuadIndexCapacity; }

    bool IsInFrame() const { return mInFrame; }
    bool IsRecording() const { return mRecording; }
    // Recording is on from construction; off, operations call their slots at once.
    void SetRecording(bool recording) { mRecording = recording; }
    const math::Matrix4& GetBackBufferProjection() const { return mBackBufferProjection; }
    // The back buffer with the letterbox transform.
    TargetRecord GetBackBufferTarget() const;
    const RenderState& GetPendingState() const { return mPending; }
    const RenderState& GetAppliedState() const { return mApplied; }
    const RenderCaps& GetCaps() const { return mCaps; }
    CommandBuffer& GetCommandBuffer() { return mCommandBuffer; }

protected:
    // Takes the projection (orthographic from the size, or the given matrix)
    // and the letterbox transform of the back buffer.
    void SetBackBuffer(const RenderInitParam& param);
    // Deletes the caches and the built-in shaders while the back end's device
    // still exists; the back end's destructor calls it first.
    void DestroyDeviceObjects();
    // Forgets the last applied state record, so the next one is compared again.
    void ForgetLastAppliedState() { mLastAppliedState = nullptr; }
    // Forgets which target the stream set last, so the next one is recorded
    // again (after a device reset, or when a recorded frame was dropped).
    void ForgetRecordedTarget() { mRecordedTargetKnown = false; }

    // Set by the back end's constructor.
    bool mResetStateOnBeginFrame = false;
    bool mTargetChangeResetsState = false;
    bool mTargetChangeResetsScissor = false;

    RenderCaps mCaps;

private:
    struct PendingDraw
    {
        bool mIndexed = false;
        int mPrimitive = kPrimitiveNone;
        int mFirst = 0;
        int mCount = 0;
        int mLowest = 0;
        int mRange = 0;
    };

    IndexBufferImpl* MakeQuadIndices();
    PvResultEnum RecordTarget(Texture* target);
    bool TargetNeedsRecording() const;
    PvResultEnum RecordDraw(bool indexed, int primitive, int first, int count, int lowest,
                            int range);
    // Adds the draw to the pending one when it continues it with the state
    // unchanged; false (and nothing changed) otherwise.
    bool ExtendPendingDraw(bool indexed, int primitive, int first, int count, int lowest, int range)
    {
        const bool stateChanged = mDirty || ShaderVariablesDirty();
        if (count < 0 || !CanMerge(indexed, primitive, first, stateChanged))
        {
            return false;
        }
        PendingDraw& pending = mPendingDraw;
        pending.mCount += count;
        if (indexed)
        {
            const int low = std::min(pending.mLowest, lowest);
            const int end = std::max(pending.mLowest + pending.mRange, lowest + range);
            pending.mLowest = low;
            pending.mRange = end - low;
        }
        return true;
    }
    // Vertices (or indices) per primitive of the lists that merge; 0 for
    // strips and fans, which never do.
    static int VerticesPerPrimitive(int primitive)
    {
        switch (primitive)
        {
        case kPrimitiveTriangleList:
            return 3;
        case kPrimitiveLineList:
            return 2;
        case kPrimitivePointList:
            return 1;
        default:
            return 0;
        }
    }
    PvResultEnum CreateBuiltInShaders();
    PvResultEnum CreateCaches();
    PvResultEnum PlayCommand(uint32_t opcode, bool* finished);
    bool CanMerge(bool indexed, int primitive, int first, bool stateChanged) const
    {
        const int perPrimitive = VerticesPerPrimitive(primitive);
        const PendingDraw& pending = mPendingDraw;
        return !stateChanged && perPrimitive != 0 && pending.mIndexed == indexed &&
               pending.mPrimitive == primitive && pending.mCount != 0 &&
               int64_t(first) == int64_t(pending.mFirst) + int64_t(pending.mCount) * perPrimitive;
    }
    bool ShaderVariablesDirty() const
    {
        return mPending.mShaderImpl != nullptr && mPending.mShaderImpl->IsDirty();
    }

    RenderState mApplied;
    RenderState mPending;
    bool mDirty = true;
    const RenderState* mLastAppliedState = nullptr;
    Texture* mRecordedTarget = nullptr;
    // False once the recorded target went away: the next target is recorded.
    bool mRecordedTargetKnown = true;
    // False after a target change: the device's clip rectangle then is the
    // whole target, whatever the applied state holds.
    bool mAppliedScissorRectKnown = false;
    // Set when playback failed or a recording was dropped: the next flush
    // records every state item.
    bool mDeviceStateUnknown = false;

    CommandBuffer mCommandBuffer;
    bool mInFrame = false;
    PendingDraw mPendingDraw;

    math::Matrix4 mBackBufferProjection{true};
    float mBackBufferScaleX = 1.0f;
    float mBackBufferScaleY = 1.0f;
    float mBackBufferOffsetX = 0.0f;
    float mBackBufferOffsetY = 0.0f;

    std::unique_ptr<Shader> mGeomShader;
    std::unique_ptr<ShaderTextured> mTexturedShader;
    std::unique_ptr<ShaderTextured> mTintShader;

    std::vector<std::unique_ptr<BufferDoubleCacheBase>> mVertexCaches; // by format id
    VertexCache<SVertex2D>* mSpriteVertexCache = nullptr;
    std::unique_ptr<IndexCache16> mIndexCache16;
    std::unique_ptr<IndexCache32> mIndexCache32;
    std::unique_ptr<IndexBufferImpl> mQuadIndices;
    int mQuadIndexCapacity = 0;
    bool mQuadIndicesTried = false;

    std::vector<Buffer*> mBuffers;
    std::vector<Texture*> mTextures;
    std::vector<ShaderImpl*> mShaderImpls;

    bool mRecording = true;
};

template <class V>
PvResultEnum Render::CreateVertexCache(int firstCount, int overflowCount,
                                       std::unique_ptr<BufferDoubleCacheBase>* out)
{
    auto cache = std::make_unique<VertexCache<V>>(this);
    if (PvResultEnum result = cache->Init(firstCount, overflowCount); result != PV_OK)
    {
        return result;
    }
    *out = std::move(cache);
    return PV_OK;
}

template <class T>
PvResultEnum Render::LoadShader(const std::wstring& folder, resource::ResourceHandle<T>* out)
{
    resource::ResourceHandle<T> shader = resource::ResourceManager::Instance()->Get<T>(folder);
    if (!shader)
    {
        return PV_FAIL;
    }
    if (!shader->IsLoaded())
    {
        if (PvResultEnum result = shader->SetRender(this); result != PV_OK)
        {
            return result;
        }
        if (PvResultEnum result = shader->Load(); result != PV_OK)
        {
            return result;
        }
    }
    *out = shader;
    return PV_OK;
}

template <class V>
VertexCache<V>* Render::GetVertexCache() const
{
    const size_t id = size_t(V::GetFormat().mId);
    return id < mVertexCaches.size() ? static_cast<VertexCache<V>*>(mVertexCaches[id].get())
                                     : nullptr;
}

template <class V>
PvResultEnum
BufferDoubleCacheCreatorConcrete<V>::Create(Render* render, int firstCount, int overflowCount,
                                            std::unique_ptr<BufferDoubleCacheBase>* out)
{
    return render->CreateVertexCache<V>(firstCount, overflowCount, out);
}

} // namespace render
