/*
 * Stands in for a Direct3D 9 device: it records device calls as lines of text, checks arguments
 * and state by its own rules, and draws nothing. The usual path is to build the log line, let
 * Scripted replace the outcome with a queued result, validate, store the state, and end in Finish,
 * which logs the line with any error. Reset and Present take queued results from lists of their
 * own. Stream, index and format settings are judged together later, in the draw calls.
 * FakeGraphicsSystem creates such devices and keeps a separate call log.
 */
#include "Platform/D3D9/FakeGraphicsDevice.h"

#include <cstdio>
#include <sstream>

namespace platform
{

namespace
{

// Ends the recursion of the template below and lets Call work with no arguments, giving
// "Present()".
void AppendArguments(std::ostringstream&) {}

template <class First, class... Rest>
void AppendArguments(std::ostringstream& out, const First& first, const Rest&... rest)
{
    out << first;
    if constexpr (sizeof...(rest) > 0)
    {
        out << ", ";
    }
    AppendArguments(out, rest...);
}

// "Name(a, b, c)"
template <class... Args>
std::string Call(const char* name, const Args&... args)
{
    std::ostringstream out;
    out << name << '(';
    AppendArguments(out, args...);
    out << ')';
    return out.str();
}

// Ten characters and the terminator fit the 16-byte buffer; 255 becomes 0x000000ff.
std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08x", value);
    return text;
}

// The cast accepts any number; a value that matches no listed factor logs as "Unknown" while
// SetRenderState still stores it.
const char* BlendFactorName(uint32_t value)
{
    switch (BlendFactor(value))
    {
    case BlendFactor::Zero:
        return "Zero";
    case BlendFactor::One:
        return "One";
    case BlendFactor::SourceAlpha:
        return "SourceAlpha";
    case BlendFactor::InverseSourceAlpha:
        return "InverseSourceAlpha";
    }
    return "Unknown";
}

// The value of a render state as the log shows it.
std::string StateValue(DeviceRenderState state, uint32_t value)
{
    switch (state)
    {
    case DeviceRenderState::SourceBlend:
    case DeviceRenderState::DestinationBlend:
    case DeviceRenderState::SourceBlendAlpha:
    case DeviceRenderState::DestinationBlendAlpha:
        return BlendFactorName(value);
    case DeviceRenderState::CullMode:
        // Whatever is neither None nor Clockwise prints as CounterClockwise, so the log text does
        // not prove the exact number; GetRenderState returns the raw value.
        return value == uint32_t(CullMode::None)        ? "None"
               : value == uint32_t(CullMode::Clockwise) ? "Clockwise"
                                                        : "CounterClockwise";
    case DeviceRenderState::AmbientMaterialSource:
    case DeviceRenderState::SpecularMaterialSource:
        return value == uint32_t(MaterialSource::Material) ? "Material"
               : value == uint32_t(MaterialSource::Color1) ? "Color1"
                                                           : "Color2";
    default:
        return std::to_string(value);
    }
}

std::string SamplerValue(SamplerState state, uint32_t value)
{
    if (state == SamplerState::AddressU || state == SamplerState::AddressV)
    {
        return value == uint32_t(TextureAddress::Clamp) ? "Clamp" : "Wrap";
    }
    // Filters are named by position, so this order must match the numeric values of TextureFilter;
    // numbers from 4 up print as digits.
    static const char* const kFilters[] = {"None", "Point", "Linear", "Anisotropic"};
    return value < 4 ? kFilters[value] : std::to_string(value);
}

const char* StageOpName(TextureStageOp op)
{
    return op == TextureStageOp::SelectTexture ? "SelectTexture" : "ModulateTextureDiffuse";
}

std::string SizeText(const PresentParameters& parameters)
{
    return std::to_string(parameters.mBackBufferWidth) + "x" +
           std::to_string(parameters.mBackBufferHeight) +
           (parameters.mWindowed ? " windowed" : " fullscreen");
}

} // namespace

// The capabilities a device has when the caller passes none. Creation and state calls read them,
// so switching one off makes the matching call return InvalidCall: with mDxt1 false, CreateTexture
// refuses Dxt1.
DeviceCapabilities FakeGraphicsDevice::DefaultCapabilities()
{
    DeviceCapabilities caps;
    caps.mMaxPrimitiveCount = 0xFFFFF;
    caps.mMaxTextureWidth = 4096;
    caps.mMaxTextureHeight = 4096;
    // Above 0xFFFF, which is what lets CreateIndexBuffer accept Bits32.
    caps.mMaxVertexIndex = 0xFFFFFF;
    caps.mMaxTextureBlendStages = 8;
    caps.mVertexShaderVersion = 0x200;
    caps.mPixelShaderVersion = 0x200;
    caps.mDxt1 = caps.mDxt2 = caps.mDxt3 = caps.mDxt4 = caps.mDxt5 = true;
    caps.mScissorTest = true;
    caps.mAnisotropicMinFilter = true;
    caps.mAnisotropicMagFilter = true;
    return caps;
}

FakeGraphicsDevice::FakeGraphicsDevice() : FakeGraphicsDevice(DefaultCapabilities()) {}

FakeGraphicsDevice::FakeGraphicsDevice(const DeviceCapabilities& capabilities,
                                       const PresentParameters& parameters)
    : mShared(std::make_shared<FakeDeviceShared>()), mCapabilities(capabilities),
      mParameters(parameters)
{
    // Runs after mParameters is set, since the starting viewport and scissor take the back buffer
    // size from it.
    ResetDeviceState();
}

FakeGraphicsDevice::~FakeGraphicsDevice() = default;

// Queues the result for the next calls of that name, one entry used up per call: DeviceLost with
// times 2 on "Clear" makes two Clear calls fail and lets the third run normally. Further requests
// for the same name line up behind the earlier ones. Reset and Present do not look here.
void FakeGraphicsDevice::FailCall(const std::string& name, DeviceResult result, int times)
{
    for (int i = 0; i < times; ++i)
    {
        mFailures[name].push_back(result);
    }
}

int FakeGraphicsDevice::CountCalls(const std::string& name) const
{
    return int(CallsNamed(name).size());
}

std::vector<std::string> FakeGraphicsDevice::CallsNamed(const std::string& name) const
{
    std::vector<std::string> found;
    for (const std::string& call : mShared->mCalls)
    {
        // The bracket must follow the name at once, so "SetTexture" finds "SetTexture(0, tex1)"
        // but not a SetTextureStageOps line. Failed calls match too, as their result comes after
        // the arguments.
        if (call.compare(0, name.size(), name) == 0 && call.size() > name.size() &&
            call[name.size()] == '(')
        {
            found.push_back(call);
        }
    }
    return found;
}

uint32_t FakeGraphicsDevice::GetRenderState(DeviceRenderState state) const
{
    auto found = mRenderStates.find(state);
    return found != mRenderStates.end() ? found->second : 0;
}

// An empty vector means no value was stored for that stage and name, since SetShaderConstant
// refuses a count of 0.
std::vector<float> FakeGraphicsDevice::GetConstant(ShaderStage stage, const std::string& name) const
{
    auto found = mConstants.find({stage, name});
    return found != mConstants.end() ? found->second : std::vector<float>();
}

// Null covers both a unit never bound and one bound to null. The texture is borrowed, so the
// pointer is good only while its owner keeps it.
GpuTexture* FakeGraphicsDevice::GetTexture(unsigned unit) const
{
    auto found = mTextures.find(unit);
    return found != mTextures.end() ? found->second : nullptr;
}

// Takes the next queued result for name, if there is one, logs the line with it and returns true;
// the caller must then return at once. Callers ask before they validate or store anything, so a
// scripted call leaves bindings and out parameters as they were. On false, result is not written,
// so callers must assign it before reading it.
bool FakeGraphicsDevice::Scripted(const std::string& name, const std::string& line,
                                  DeviceResult* result)
{
    auto found = mFailures.find(name);
    if (found == mFailures.end() || found->second.empty())
    {
        return false;
    }
    *result = found->second.front();
    found->second.pop_front();
    mShared->Log(line + " -> " + ToString(*result));
    return true;
}

DeviceResult FakeGraphicsDevice::Finish(const std::string& line, DeviceResult result)
{
    mShared->Log(result == DeviceResult::Ok ? line : line + " -> " + ToString(result));
    return result;
}

// The state a freshly created or reset device starts with.
void FakeGraphicsDevice::ResetDeviceState()
{
    mInScene = false;
    mRenderStates.clear();
    // States missing from this list read as 0 through GetRenderState.
    mRenderStates[DeviceRenderState::ZEnable] = 1;
    mRenderStates[DeviceRenderState::ZWriteEnable] = 1;
    mRenderStates[DeviceRenderState::SourceBlend] = uint32_t(BlendFactor::One);
    mRenderStates[DeviceRenderState::DestinationBlend] = uint32_t(BlendFactor::Zero);
    mRenderStates[DeviceRenderState::CullMode] = uint32_t(CullMode::CounterClockwise);
    // Both rectangles cover the back buffer, so mParameters must already hold the new size.
    mViewport = Viewport{0, 0, mParameters.mBackBufferWidth, mParameters.mBackBufferHeight};
    mScissor =
        ScissorRect{0, 0, int(mParameters.mBackBufferWidth), int(mParameters.mBackBufferHeight)};
    // With format 0, CheckStream refuses draws until SetVertexFormat has succeeded.
    mVertexFormat = 0;
    mLayout = VertexLayout();
    // Dropped, not freed: the device only borrows these pointers. The old stream offset and stride
    // may stay, as CheckStream stops at a null stream before using them.
    mStream = nullptr;
    mIndices = nullptr;
    mTextures.clear();
    mVertexShader = nullptr;
    mPixelShader = nullptr;
}

DeviceResult FakeGraphicsDevice::GetCapabilities(DeviceCapabilities* out)
{
    const std::string line = Call("GetCapabilities");
    DeviceResult result;
    if (Scripted("GetCapabilities", line, &result))
    {
        return result;
    }
    *out = mCapabilities;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::TestCooperativeLevel()
{
    const std::string line = Call("TestCooperativeLevel");
    DeviceResult result;
    if (Scripted("TestCooperativeLevel", line, &result))
    {
        return result;
    }
    return Finish(line, mCooperativeLevel);
}

DeviceResult FakeGraphicsDevice::Reset(const PresentParameters& parameters)
{
    const std::string line = Call("Reset", SizeText(parameters));
    DeviceResult result = DeviceResult::Ok;
    // A queued result wins over the checks below, so a queued Ok lets the reset through even with
    // live resources.
    if (!mResetResults.empty())
    {
        result = mResetResults.front();
        mResetResults.pop_front();
    }
    else if (mCooperativeLevel == DeviceResult::DeviceLost)
    {
        result = DeviceResult::DeviceLost;
    }
    else if (mShared->mLiveDefaultPool > 0 || mShared->mLiveSurfaces > 0)
    {
        // Default-pool resources and surfaces must be released first, as Direct3D 9 demands;
        // Managed buffers and textures are not counted and may stay.
        result = DeviceResult::InvalidCall;
    }
    if (result == DeviceResult::Ok)
    {
        // Stored first because ResetDeviceState sizes the viewport and scissor from it. On failure
        // the old parameters and bindings remain.
        mParameters = parameters;
        mCooperativeLevel = DeviceResult::Ok;
        ResetDeviceState();
    }
    else
    {
        // A failed reset leaves the device lost, ready to be reset again.
        mCooperativeLevel = DeviceResult::DeviceNotReset;
    }
    return Finish(line, result);
}

DeviceResult FakeGraphicsDevice::Present()
{
    const std::string line = Call("Present");
    DeviceResult result = DeviceResult::Ok;
    if (!mPresentResults.empty())
    {
        result = mPresentResults.front();
        mPresentResults.pop_front();
    }
    else if (mCooperativeLevel != DeviceResult::Ok)
    {
        // The caller sees DeviceLost even when the level is DeviceNotReset; TestCooperativeLevel
        // tells the two apart.
        result = DeviceResult::DeviceLost;
    }
    else if (mInScene)
    {
        // A frame must be closed with EndScene before it is presented.
        result = DeviceResult::InvalidCall;
    }
    return Finish(line, result);
}

DeviceResult FakeGraphicsDevice::Clear(unsigned flags, uint32_t color, float z, uint32_t stencil)
{
    const std::string line = Call("Clear", flags, Hex(color), z, stencil);
    DeviceResult result;
    if (Scripted("Clear", line, &result))
    {
        return result;
    }
    // Accepts 1 to 7, any mix of the three low flag bits; no flags or a higher bit is refused. An
    // open scene is not required.
    return Finish(line, flags == 0 || flags > 7 ? DeviceResult::InvalidCall : DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::BeginScene()
{
    const std::string line = Call("BeginScene");
    DeviceResult result;
    if (Scripted("BeginScene", line, &result))
    {
        return result;
    }
    if (mInScene)
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    mInScene = true;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::EndScene()
{
    const std::string line = Call("EndScene");
    DeviceResult result;
    // A scripted failure returns before mInScene is cleared, so the scene stays open and a later
    // EndScene can still close it.
    if (Scripted("EndScene", line, &result))
    {
        return result;
    }
    if (!mInScene)
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    mInScene = false;
    return Finish(line, DeviceResult::Ok);
}

// Makes a new surface object on each call, sized from the current parameters. It counts as live
// until the caller frees it, so holding on to it makes an unscripted Reset fail.
DeviceResult FakeGraphicsDevice::GetBackBuffer(std::unique_ptr<GpuSurface>* out)
{
    const std::string line = Call("GetBackBuffer");
    DeviceResult result;
    if (Scripted("GetBackBuffer", line, &result))
    {
        return result;
    }
    *out = std::make_unique<FakeSurface>(mShared, "backbuffer", mParameters.mBackBufferWidth,
                                         mParameters.mBackBufferHeight, true);
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetRenderTarget(unsigned index, GpuSurface* surface)
{
    const std::string line = Call("SetRenderTarget", index, NameOf(surface));
    DeviceResult result;
    if (Scripted("SetRenderTarget", line, &result))
    {
        return result;
    }
    // The cast gives null for a null surface too, so the test below refuses both that and a
    // surface of a foreign type.
    auto* target = dynamic_cast<FakeSurface*>(surface);
    if (index != 0 || target == nullptr || !target->IsRenderTarget())
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    // Binding a target resets viewport and scissor to its full size, so a smaller viewport must be
    // set after this call. A 256x128 target gives a scissor of 0, 0, 256, 128. The surface pointer
    // itself is not kept.
    mViewport = Viewport{0, 0, target->GetWidth(), target->GetHeight()};
    mScissor = ScissorRect{0, 0, int(target->GetWidth()), int(target->GetHeight())};
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetViewport(const Viewport& viewport)
{
    const std::string line = Call("SetViewport", viewport.mX, viewport.mY, viewport.mWidth,
                                  viewport.mHeight, viewport.mMinZ, viewport.mMaxZ);
    DeviceResult result;
    if (Scripted("SetViewport", line, &result))
    {
        return result;
    }
    mViewport = viewport;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetScissorRect(const ScissorRect& rect)
{
    const std::string line =
        Call("SetScissorRect", rect.mLeft, rect.mTop, rect.mRight, rect.mBottom);
    DeviceResult result;
    if (Scripted("SetScissorRect", line, &result))
    {
        return result;
    }
    // Equal edges make an empty rectangle and pass; inverted ones are refused, as is any rectangle
    // when the capability is absent.
    if (!mCapabilities.mScissorTest || rect.mRight < rect.mLeft || rect.mBottom < rect.mTop)
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    mScissor = rect;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetRenderState(DeviceRenderState state, uint32_t value)
{
    const std::string line = Call("SetRenderState", ToString(state), StateValue(state, value));
    DeviceResult result;
    if (Scripted("SetRenderState", line, &result))
    {
        return result;
    }
    mRenderStates[state] = value;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetSamplerState(unsigned sampler, SamplerState state,
                                                 uint32_t value)
{
    const std::string line =
        Call("SetSamplerState", sampler, ToString(state), SamplerValue(state, value));
    DeviceResult result;
    if (Scripted("SetSamplerState", line, &result))
    {
        return result;
    }
    // The number alone is not enough, as an address mode may share it, so the state is tested as
    // well.
    const bool anisotropic = value == uint32_t(TextureFilter::Anisotropic);
    // Mip filtering never takes Anisotropic, while min and mag filters depend on their capability.
    // Accepted values are logged but not stored here, so the call log is where to look for them.
    const bool refused =
        anisotropic &&
        ((state == SamplerState::MinFilter && !mCapabilities.mAnisotropicMinFilter) ||
         (state == SamplerState::MagFilter && !mCapabilities.mAnisotropicMagFilter) ||
         state == SamplerState::MipFilter);
    return Finish(line, refused ? DeviceResult::InvalidCall : DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetTextureStageOps(unsigned stage, TextureStageOp colorOp,
                                                    TextureStageOp alphaOp)
{
    const std::string line =
        Call("SetTextureStageOps", stage, StageOpName(colorOp), StageOpName(alphaOp));
    DeviceResult result;
    if (Scripted("SetTextureStageOps", line, &result))
    {
        return result;
    }
    // Nothing is validated or stored; the log line is the only trace.
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::CreateVertexBuffer(unsigned byteLength, unsigned usage,
                                                    MemoryPool pool,
                                                    std::unique_ptr<GpuVertexBuffer>* out)
{
    // The number is drawn before the call can fail, so a refused creation uses it up: if vb1 is
    // refused, the next buffer is vb2. The index buffer, texture and shader creators do the same.
    const std::string name = mShared->NewName("vb");
    const std::string line = Call("CreateVertexBuffer", name, byteLength, usage,
                                  pool == MemoryPool::Default ? "Default" : "Managed");
    DeviceResult result;
    if (Scripted("CreateVertexBuffer", line, &result))
    {
        return result;
    }
    // Direct3D 9 does not allow dynamic buffers in the managed pool. On refusal the out pointer is
    // left alone.
    if (byteLength == 0 || ((usage & kBufferDynamic) != 0 && pool == MemoryPool::Managed))
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    *out = std::make_unique<FakeVertexBuffer>(mShared, name, byteLength, usage, pool);
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::CreateIndexBuffer(unsigned byteLength, unsigned usage,
                                                   IndexFormat format, MemoryPool pool,
                                                   std::unique_ptr<GpuIndexBuffer>* out)
{
    const std::string name = mShared->NewName("ib");
    const std::string line = Call("CreateIndexBuffer", name, byteLength, usage,
                                  format == IndexFormat::Bits16 ? "Bits16" : "Bits32",
                                  pool == MemoryPool::Default ? "Default" : "Managed");
    DeviceResult result;
    if (Scripted("CreateIndexBuffer", line, &result))
    {
        return result;
    }
    const unsigned indexSize = format == IndexFormat::Bits16 ? 2 : 4;
    // The length must be whole indices: 7 bytes of Bits16 fail, 8 give 4 indices. Bits32 also
    // needs a device whose mMaxVertexIndex goes beyond 0xFFFF.
    if (byteLength == 0 || byteLength % indexSize != 0 ||
        ((usage & kBufferDynamic) != 0 && pool == MemoryPool::Managed) ||
        (format == IndexFormat::Bits32 && mCapabilities.mMaxVertexIndex <= 0xFFFF))
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    *out = std::make_unique<FakeIndexBuffer>(mShared, name, byteLength, usage, format, pool);
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::CreateTexture(unsigned width, unsigned height, unsigned levels,
                                               TextureUsage usage, TextureFormat format,
                                               MemoryPool pool, std::unique_ptr<GpuTexture>* out)
{
    const std::string name = mShared->NewName("tex");
    // Indexed by the enumerator's number, so the order must match TextureUsage and a new usage
    // needs an entry.
    static const char* const kUsages[] = {"None", "RenderTarget", "Dynamic"};
    const std::string line =
        Call("CreateTexture", name, width, height, levels, kUsages[int(usage)], ToString(format),
             pool == MemoryPool::Default ? "Default" : "Managed");
    DeviceResult result;
    if (Scripted("CreateTexture", line, &result))
    {
        return result;
    }
    const bool available = format == TextureFormat::A8R8G8B8 ||
                           (format == TextureFormat::Dxt1 && mCapabilities.mDxt1) ||
                           (format == TextureFormat::Dxt3 && mCapabilities.mDxt3) ||
                           (format == TextureFormat::Dxt5 && mCapabilities.mDxt5);
    // RenderTarget and Dynamic textures must be uncompressed and in the Default pool, so they hold
    // up a Reset while alive. Width and height may equal the maximum, and a level count of 0 is
    // refused.
    const bool valid = width > 0 && height > 0 && width <= mCapabilities.mMaxTextureWidth &&
                       height <= mCapabilities.mMaxTextureHeight && levels > 0 && available &&
                       (usage == TextureUsage::None || pool == MemoryPool::Default) &&
                       (usage == TextureUsage::None || format == TextureFormat::A8R8G8B8);
    if (!valid)
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    *out = std::make_unique<FakeTexture>(mShared, name, width, height, levels, usage, format, pool);
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetVertexFormat(uint32_t flags)
{
    const std::string line = Call("SetVertexFormat", Hex(flags));
    DeviceResult result;
    if (Scripted("SetVertexFormat", line, &result))
    {
        return result;
    }
    // Decoded into a local first, so refused flags leave the earlier format and layout in force.
    VertexLayout layout;
    if (!DecodeVertexFormatFlags(flags, &layout))
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    mVertexFormat = flags;
    mLayout = layout;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetStreamSource(unsigned stream, GpuVertexBuffer* buffer,
                                                 unsigned offset, unsigned stride)
{
    const std::string line = Call("SetStreamSource", stream, NameOf(buffer), offset, stride);
    DeviceResult result;
    if (Scripted("SetStreamSource", line, &result))
    {
        return result;
    }
    if (stream != 0)
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    // Borrowed, not owned: the buffer must stay alive while bound, and null unbinds it. Stride and
    // offset are judged in CheckStream, so format and stream may be set in either order.
    mStream = buffer;
    mStreamOffset = offset;
    mStreamStride = stride;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetIndices(GpuIndexBuffer* buffer)
{
    const std::string line = Call("SetIndices", NameOf(buffer));
    DeviceResult result;
    if (Scripted("SetIndices", line, &result))
    {
        return result;
    }
    mIndices = buffer;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetTexture(unsigned unit, GpuTexture* texture)
{
    const std::string line = Call("SetTexture", unit, NameOf(texture));
    DeviceResult result;
    if (Scripted("SetTexture", line, &result))
    {
        return result;
    }
    mTextures[unit] = texture;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::CompileShader(ShaderStage stage, const std::string& source,
                                               const std::string& entryPoint,
                                               const std::string& profile,
                                               std::unique_ptr<ShaderCode>* code,
                                               std::string* messages)
{
    const std::string line = Call("CompileShader", ToString(stage), entryPoint, profile);
    DeviceResult result;
    if (Scripted("CompileShader", line, &result))
    {
        return result;
    }
    result = FakeCompileShader(stage, source, entryPoint, profile, code, messages);
    // On success the prepared mCompileMessages replace whatever the compiler wrote, so text can
    // accompany an Ok result; on failure the compiler's own messages stay.
    if (result == DeviceResult::Ok && messages != nullptr)
    {
        *messages = mCompileMessages;
    }
    return Finish(line, result);
}

DeviceResult FakeGraphicsDevice::CreateVertexShader(const ShaderCode& code,
                                                    std::unique_ptr<GpuVertexShader>* out)
{
    const std::string name = mShared->NewName("vs");
    const std::string line = Call("CreateVertexShader", name);
    DeviceResult result;
    if (Scripted("CreateVertexShader", line, &result))
    {
        return result;
    }
    // Shader code carries the stage it was compiled for, so pixel code cannot become a vertex
    // shader.
    if (code.GetStage() != ShaderStage::Vertex)
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    *out = std::make_unique<FakeVertexShader>(mShared, name, code);
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::CreatePixelShader(const ShaderCode& code,
                                                   std::unique_ptr<GpuPixelShader>* out)
{
    const std::string name = mShared->NewName("ps");
    const std::string line = Call("CreatePixelShader", name);
    DeviceResult result;
    if (Scripted("CreatePixelShader", line, &result))
    {
        return result;
    }
    if (code.GetStage() != ShaderStage::Pixel)
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    *out = std::make_unique<FakePixelShader>(mShared, name, code);
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetVertexShader(GpuVertexShader* shader)
{
    const std::string line = Call("SetVertexShader", NameOf(shader));
    DeviceResult result;
    if (Scripted("SetVertexShader", line, &result))
    {
        return result;
    }
    // Borrowed, with null meaning no shader. The draw calls here do not require one to be bound.
    mVertexShader = shader;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetPixelShader(GpuPixelShader* shader)
{
    const std::string line = Call("SetPixelShader", NameOf(shader));
    DeviceResult result;
    if (Scripted("SetPixelShader", line, &result))
    {
        return result;
    }
    mPixelShader = shader;
    return Finish(line, DeviceResult::Ok);
}

DeviceResult FakeGraphicsDevice::SetShaderConstant(ShaderStage stage,
                                                   const ShaderConstant& constant,
                                                   const float* values, unsigned count)
{
    std::ostringstream text;
    text << "SetShaderConstant(" << ToString(stage) << ", " << constant.mName << ", ";
    // Up to four values are spelled out with spaces between, as in "SetShaderConstant(ps, tint, 1
    // 0 0 1)"; a matrix of 16 shows as "16 floats".
    if (count > 4)
    {
        text << count << " floats)";
    }
    else
    {
        for (unsigned i = 0; i < count; ++i)
        {
            text << (i > 0 ? " " : "") << values[i];
        }
        text << ')';
    }
    const std::string line = text.str();
    DeviceResult result;
    if (Scripted("SetShaderConstant", line, &result))
    {
        return result;
    }
    if (values == nullptr || count == 0 || constant.mKind == ConstantKind::Sampler)
    {
        return Finish(line, DeviceResult::InvalidCall);
    }
    // Keyed by stage and name, so equal names in the two stages stay apart. The floats are copied
    // and replace the whole earlier vector, even a longer one.
    mConstants[{stage, constant.mName}] = std::vector<float>(values, values + count);
    return Finish(line, DeviceResult::Ok);
}

// Whether the bound stream holds vertices [firstVertex, firstVertex + count).
DeviceResult FakeGraphicsDevice::CheckStream(unsigned vertexCount, unsigned firstVertex) const
{
    auto* stream = dynamic_cast<FakeVertexBuffer*>(mStream);
    // The stride given to SetStreamSource must equal the one decoded from the vertex format, so
    // the two calls have to agree by the time of a draw. A buffer still locked is refused, so
    // Unlock comes first.
    if (stream == nullptr || mVertexFormat == 0 || mStreamStride != mLayout.mStride ||
        stream->GetBuffer().IsLocked())
    {
        return DeviceResult::InvalidCall;
    }
    // Worked in 64 bits so that large vertex numbers do not wrap at 32. With offset 40, stride 20,
    // first vertex 4 and 3 vertices, end is 40 + 7 * 20 = 180, and a buffer of exactly 180 bytes
    // passes.
    const uint64_t end =
        uint64_t(mStreamOffset) + (uint64_t(firstVertex) + vertexCount) * mStreamStride;
    return end <= stream->GetByteLength() ? DeviceResult::Ok : DeviceResult::InvalidCall;
}

DeviceResult FakeGraphicsDevice::DrawPrimitive(PrimitiveType type, unsigned startVertex,
                                               unsigned primitiveCount)
{
    const std::string line = Call("DrawPrimitive", ToString(type), startVertex, primitiveCount);
    DeviceResult result;
    if (Scripted("DrawPrimitive", line, &result))
    {
        return result;
    }
    result = DeviceResult::Ok;
    // An empty draw is refused before the vertex count is worked out, since strips would still
    // report vertices for it.
    if (!mInScene || primitiveCount == 0 || primitiveCount > mCapabilities.mMaxPrimitiveCount)
    {
        result = DeviceResult::InvalidCall;
    }
    else
    {
        // Two listed triangles from vertex 4 need vertices 4 to 9, so the stream must hold at
        // least 10.
        result = CheckStream(PrimitiveVertexCount(type, primitiveCount), startVertex);
    }
    if (result == DeviceResult::Ok)
    {
        // Only accepted draws are counted; a scripted call has returned earlier, even if its
        // result is Ok.
        ++mDrawCalls;
        mDrawnPrimitives += primitiveCount;
    }
    return Finish(line, result);
}

DeviceResult FakeGraphicsDevice::DrawIndexedPrimitive(PrimitiveType type, int baseVertex,
                                                      unsigned minVertex, unsigned vertexCount,
                                                      unsigned startIndex, unsigned primitiveCount)
{
    const std::string line = Call("DrawIndexedPrimitive", ToString(type), baseVertex, minVertex,
                                  vertexCount, startIndex, primitiveCount);
    DeviceResult result;
    if (Scripted("DrawIndexedPrimitive", line, &result))
    {
        return result;
    }
    auto* indices = dynamic_cast<FakeIndexBuffer*>(mIndices);
    const unsigned indexCount = PrimitiveVertexCount(type, primitiveCount);
    result = DeviceResult::Ok;
    // The index sum is widened to 64 bits against wrapping. Two listed triangles from startIndex 6
    // read indices 6 to 11, so the buffer needs 12. With minVertex 0 and vertexCount 4 the highest
    // index, 3, is held against mMaxVertexIndex; a vertexCount of 0 is refused before the - 1 is
    // applied.
    if (!mInScene || indices == nullptr || indices->GetBuffer().IsLocked() || primitiveCount == 0 ||
        primitiveCount > mCapabilities.mMaxPrimitiveCount ||
        uint64_t(startIndex) + indexCount > indices->GetIndexCount() || baseVertex < 0 ||
        vertexCount == 0 || uint64_t(minVertex) + vertexCount - 1 > mCapabilities.mMaxVertexIndex)
    {
        result = DeviceResult::InvalidCall;
    }
    else
    {
        // baseVertex is known to be non-negative here, so the cast keeps its value. The announced
        // range is checked after adding it: base 100, minVertex 0 and 4 vertices need stream
        // vertices 100 to 103.
        result = CheckStream(vertexCount, unsigned(baseVertex) + minVertex);
    }
    // Every index read must fall inside the range the call announced.
    for (unsigned i = 0; result == DeviceResult::Ok && i < indexCount; ++i)
    {
        // Indices are compared without baseVertex, as minVertex is relative to it too. With
        // minVertex 4 and vertexCount 4, indices 4 to 7 pass and 8 fails. The count test above
        // keeps this read inside the buffer, and the loop stops at the first bad index.
        const uint32_t index = indices->GetIndex(startIndex + i);
        if (index < minVertex || index >= minVertex + vertexCount)
        {
            result = DeviceResult::InvalidCall;
        }
    }
    if (result == DeviceResult::Ok)
    {
        ++mDrawCalls;
        mDrawnPrimitives += primitiveCount;
    }
    return Finish(line, result);
}

FakeGraphicsSystem::FakeGraphicsSystem() : mCapabilities(FakeGraphicsDevice::DefaultCapabilities())
{
    mDisplayMode = DisplayMode{1366, 768, 60, DisplayFormat::X8R8G8B8};
}

DeviceResult FakeGraphicsSystem::GetDisplayMode(DisplayMode* out)
{
    // This line carries no result, unlike the one CreateDevice writes on failure. The mode is
    // handed out only on success.
    mCalls.push_back(Call("GetDisplayMode"));
    if (mDisplayModeResult == DeviceResult::Ok)
    {
        *out = mDisplayMode;
    }
    return mDisplayModeResult;
}

DeviceResult FakeGraphicsSystem::CreateDevice(const PresentParameters& parameters,
                                              VertexProcessing processing, bool multithreaded,
                                              std::unique_ptr<GraphicsDevice>* out)
{
    const bool hardware = processing == VertexProcessing::Hardware;
    // Hardware and software creation have separate results, so one can fail while the other
    // succeeds and a caller's fallback can be run.
    const DeviceResult result = hardware ? mHardwareDeviceResult : mSoftwareDeviceResult;
    std::string line = Call("CreateDevice", hardware ? "Hardware" : "Software",
                            SizeText(parameters), multithreaded ? "multithreaded" : "single");
    if (result != DeviceResult::Ok)
    {
        mCalls.push_back(line + " -> " + ToString(result));
        return result;
    }
    mCalls.push_back(line);
    auto device = std::make_unique<FakeGraphicsDevice>(mCapabilities, parameters);
    // Taken before the move, which empties device. The caller owns the device from then on, so
    // mLastDevice is valid only while the caller keeps it. A failed creation leaves the former
    // pointer in place.
    mLastDevice = device.get();
    *out = std::move(device);
    return DeviceResult::Ok;
}

} // namespace platform
