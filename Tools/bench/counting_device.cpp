/*
 * Measures how well draws are batched by standing between the renderer and the real OpenGL device.
 * CountingSystem wraps each device it creates in a CountingDevice, whose setters mark the kinds of
 * change in a bit mask before forwarding the call. A draw turns the marked bits into counts and
 * clears them, and Present moves the finished frame's totals into the last-frame fields and starts
 * again from zero. The totals live in one object reached through Counts(), so a reader needs no
 * access to the device and should read the last-frame fields after Present.
 */
#include "Tools/bench/counting_device.h"

#include "Platform/D3D9/GlGraphicsSystem.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace bench
{

using namespace platform;

// One object for the whole process, created at the first call and shared by every counting device.
// Nothing locks it, so drawing and reading belong on one thread.
DrawCounts& Counts()
{
    static DrawCounts counts;
    return counts;
}

// The names follow the order of ChangeKind. A new kind needs its name at the same position, or
// later entries shift and the last one is left null. A number outside the range gives "?".
const char* changeName(int kind)
{
    static const char* const names[kChangeKinds] = {
        "texture",   "texture drawn before", "shader program", "shader constants",
        "render state", "vertex stream", "index buffer", "scissor", "target or viewport"};
    return kind >= 0 && kind < kChangeKinds ? names[kind] : "?";
}

namespace
{

// Keeps a copy of the last value set for textures, programs, buffers and render states, so that
// setting the same value again is not taken for a change. Every call is forwarded even then, which
// leaves the real device's behaviour as it would be without the counting.
class CountingDevice : public GraphicsDevice
{
public:
    explicit CountingDevice(std::unique_ptr<GraphicsDevice> device) : mDevice(std::move(device)) {}

    DeviceResult GetCapabilities(DeviceCapabilities* out) override
    {
        return mDevice->GetCapabilities(out);
    }
    DeviceResult TestCooperativeLevel() override { return mDevice->TestCooperativeLevel(); }
    DeviceResult Reset(const PresentParameters& parameters) override
    {
        return mDevice->Reset(parameters);
    }
    DeviceResult Present() override
    {
        // The totals are moved before the call is forwarded, so they count as a finished frame
        // whatever result Present returns.
        DrawCounts& counts = Counts();
        counts.mLastFrameDraws = counts.mDraws;
        counts.mLastFrameTextures = int(counts.mTextures.size());
        counts.mLastFrameUntextured = counts.mUntexturedDraws;
        std::copy(std::begin(counts.mChanges), std::end(counts.mChanges),
                  std::begin(counts.mLastFrameChanges));
        counts.mDraws = 0;
        counts.mUntexturedDraws = 0;
        // Emptying the set makes "drawn before" apply to one frame: a texture from the previous
        // frame counts as new when it is next bound.
        counts.mTextures.clear();
        std::fill(std::begin(counts.mChanges), std::end(counts.mChanges), 0);
        // The swap hands over the finished map without copying it; what comes back is the older
        // frame's map, which the next line empties.
        counts.mLastFrameConstantWrites.swap(counts.mConstantWrites);
        counts.mConstantWrites.clear();
        // Changes made after the frame's last draw are dropped here, so they are not charged to
        // the first draw of the next frame. The remembered values stay, so a texture still bound
        // from the last frame is no change either.
        mChanged = 0;
        return mDevice->Present();
    }
    DeviceResult Clear(unsigned flags, uint32_t color, float z, uint32_t stencil) override
    {
        return mDevice->Clear(flags, color, z, stencil);
    }
    DeviceResult BeginScene() override { return mDevice->BeginScene(); }
    DeviceResult EndScene() override { return mDevice->EndScene(); }
    DeviceResult GetBackBuffer(std::unique_ptr<GpuSurface>* out) override
    {
        return mDevice->GetBackBuffer(out);
    }
    DeviceResult SetRenderTarget(unsigned index, GpuSurface* surface) override
    {
        // Targets, viewports and scissor rectangles are marked without a comparison, so setting
        // the same one again counts as a change.
        note(kChangeTarget);
        return mDevice->SetRenderTarget(index, surface);
    }
    DeviceResult SetViewport(const Viewport& viewport) override
    {
        note(kChangeTarget);
        return mDevice->SetViewport(viewport);
    }
    DeviceResult SetScissorRect(const ScissorRect& rect) override
    {
        note(kChangeScissor);
        return mDevice->SetScissorRect(rect);
    }
    DeviceResult SetRenderState(DeviceRenderState state, uint32_t value) override
    {
        // The first setting of a state counts as a change, because no earlier value is known here.
        // Setting 1, 1, 0 marks the first and the third call. Going to another value and back
        // between two draws still leaves the mark.
        const auto known = mStates.find(state);
        if (known == mStates.end() || known->second != value)
        {
            note(kChangeRenderState);
            mStates[state] = value;
        }
        return mDevice->SetRenderState(state, value);
    }
    // Sampler states, stage operations and the vertex format are forwarded without a mark, so
    // changes to them do not appear in the counts.
    DeviceResult SetSamplerState(unsigned sampler, SamplerState state, uint32_t value) override
    {
        return mDevice->SetSamplerState(sampler, state, value);
    }
    DeviceResult SetTextureStageOps(unsigned stage, TextureStageOp colorOp,
                                    TextureStageOp alphaOp) override
    {
        return mDevice->SetTextureStageOps(stage, colorOp, alphaOp);
    }
    DeviceResult CreateVertexBuffer(unsigned byteLength, unsigned usage, MemoryPool pool,
                                    std::unique_ptr<GpuVertexBuffer>* out) override
    {
        return mDevice->CreateVertexBuffer(byteLength, usage, pool, out);
    }
    DeviceResult CreateIndexBuffer(unsigned byteLength, unsigned usage, IndexFormat format,
                                   MemoryPool pool, std::unique_ptr<GpuIndexBuffer>* out) override
    {
        return mDevice->CreateIndexBuffer(byteLength, usage, format, pool, out);
    }
    DeviceResult CreateTexture(unsigned width, unsigned height, unsigned levels, TextureUsage usage,
                               TextureFormat format, MemoryPool pool,
                               std::unique_ptr<GpuTexture>* out) override
    {
        return mDevice->CreateTexture(width, height, levels, usage, format, pool, out);
    }
    DeviceResult SetVertexFormat(uint32_t flags) override
    {
        return mDevice->SetVertexFormat(flags);
    }
    DeviceResult SetStreamSource(unsigned stream, GpuVertexBuffer* buffer, unsigned offset,
                                 unsigned stride) override
    {
        // Moving to another offset in the same buffer counts as well, so writing each batch
        // further along one buffer shows up as a stream change.
        if (buffer != mStream || offset != mStreamOffset || stride != mStreamStride)
        {
            note(kChangeStream);
            mStream = buffer;
            mStreamOffset = offset;
            mStreamStride = stride;
        }
        return mDevice->SetStreamSource(stream, buffer, offset, stride);
    }
    DeviceResult SetIndices(GpuIndexBuffer* buffer) override
    {
        if (buffer != mIndices)
        {
            note(kChangeIndices);
            mIndices = buffer;
        }
        return mDevice->SetIndices(buffer);
    }
    DeviceResult SetTexture(unsigned unit, GpuTexture* texture) override
    {
        if (unit == 0 && texture != mTexture)
        {
            // The set holds textures that a draw has used, not ones merely bound. Drawing with A,
            // B and then A again marks two new textures and one drawn before. Unbinding counts as
            // a new texture, because null is not put into the set.
            note(Counts().mTextures.count(texture) != 0 ? kChangeTextureAgain : kChangeTexture);
            mTexture = texture;
        }
        return mDevice->SetTexture(unit, texture);
    }
    DeviceResult CompileShader(ShaderStage stage, const std::string& source,
                               const std::string& entryPoint, const std::string& profile,
                               std::unique_ptr<ShaderCode>* code, std::string* messages) override
    {
        return mDevice->CompileShader(stage, source, entryPoint, profile, code, messages);
    }
    DeviceResult CreateVertexShader(const ShaderCode& code,
                                    std::unique_ptr<GpuVertexShader>* out) override
    {
        return mDevice->CreateVertexShader(code, out);
    }
    DeviceResult CreatePixelShader(const ShaderCode& code,
                                   std::unique_ptr<GpuPixelShader>* out) override
    {
        return mDevice->CreatePixelShader(code, out);
    }
    DeviceResult SetVertexShader(GpuVertexShader* shader) override
    {
        if (shader != mVertexShader)
        {
            // Vertex and pixel programs share one bit, so changing both before a draw counts once.
            note(kChangeShader);
            mVertexShader = shader;
        }
        return mDevice->SetVertexShader(shader);
    }
    DeviceResult SetPixelShader(GpuPixelShader* shader) override
    {
        if (shader != mPixelShader)
        {
            note(kChangeShader);
            mPixelShader = shader;
        }
        return mDevice->SetPixelShader(shader);
    }
    DeviceResult SetShaderConstant(ShaderStage stage, const ShaderConstant& constant,
                                   const float* values, unsigned count) override
    {
        // The values are not compared, so writing the same ones again is a change too. Three
        // writes between two draws add one to the constants kind but three to the per-name counts,
        // whatever number of registers each covers.
        note(kChangeConstants);
        ++Counts().mConstantWrites[constant.mName];
        return mDevice->SetShaderConstant(stage, constant, values, count);
    }
    DeviceResult DrawPrimitive(PrimitiveType type, unsigned startVertex,
                               unsigned primitiveCount) override
    {
        countDraw();
        return mDevice->DrawPrimitive(type, startVertex, primitiveCount);
    }
    DeviceResult DrawIndexedPrimitive(PrimitiveType type, int baseVertex, unsigned minVertex,
                                      unsigned vertexCount, unsigned startIndex,
                                      unsigned primitiveCount) override
    {
        countDraw();
        return mDevice->DrawIndexedPrimitive(type, baseVertex, minVertex, vertexCount,
                                             startIndex, primitiveCount);
    }

private:
    // One bit per kind, so repeating a kind before the next draw has no further effect. The number
    // of kinds must stay within the bits of an unsigned.
    void note(ChangeKind kind) { mChanged |= 1u << kind; }

    // Charges the marked changes to this draw and clears them for the next one. A draw that
    // follows both a texture and a render state change adds one to each, so the kinds together can
    // exceed the number of draws. It runs before the draw is forwarded, so a draw that the device
    // rejects is counted too.
    void countDraw()
    {
        DrawCounts& counts = Counts();
        for (int kind = 0; kind < kChangeKinds; ++kind)
        {
            if ((mChanged & (1u << kind)) != 0)
            {
                ++counts.mChanges[kind];
            }
        }
        mChanged = 0;
        ++counts.mDraws;
        if (mTexture != nullptr)
        {
            // The set keeps one entry per texture, so its size at Present is the number of
            // distinct textures drawn.
            counts.mTextures.insert(mTexture);
        }
        else
        {
            ++counts.mUntexturedDraws;
        }
    }

    std::unique_ptr<GraphicsDevice> mDevice;
    // These pointers are compared, not followed, and own nothing; null means that nothing is bound
    // yet.
    const GpuTexture* mTexture = nullptr;
    const GpuVertexShader* mVertexShader = nullptr;
    const GpuPixelShader* mPixelShader = nullptr;
    const GpuVertexBuffer* mStream = nullptr;
    unsigned mStreamOffset = 0;
    unsigned mStreamStride = 0;
    const GpuIndexBuffer* mIndices = nullptr;
    std::map<DeviceRenderState, uint32_t> mStates;
    unsigned mChanged = 0; // the kinds changed since the last draw, one bit each
};

// Creates the real system at construction and owns it, so the devices it hands out can be wrapped
// on the way to the caller.
class CountingSystem : public GraphicsSystem
{
public:
    CountingSystem() : mSystem(CreateGlGraphicsSystem()) {}

    DeviceResult GetDisplayMode(DisplayMode* out) override { return mSystem->GetDisplayMode(out); }
    DeviceResult CreateDevice(const PresentParameters& parameters, VertexProcessing processing,
                              bool multithreaded, std::unique_ptr<GraphicsDevice>* out) override
    {
        std::unique_ptr<GraphicsDevice> device;
        const DeviceResult result =
            mSystem->CreateDevice(parameters, processing, multithreaded, &device);
        // On failure out is left untouched and the caller gets the real system's result. On
        // success the wrapper takes ownership of the device, which then lives as long as the
        // wrapper.
        if (result == DeviceResult::Ok && device != nullptr)
        {
            *out = std::make_unique<CountingDevice>(std::move(device));
        }
        return result;
    }

private:
    std::unique_ptr<GraphicsSystem> mSystem;
};

} // namespace

// The signature takes no arguments, so the function itself can be passed as the factory a renderer
// calls for its graphics system.
std::unique_ptr<GraphicsSystem> CreateCountingGraphicsSystem()
{
    return std::make_unique<CountingSystem>();
}

} // namespace bench
