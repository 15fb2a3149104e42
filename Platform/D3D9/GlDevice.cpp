/*
 * Carries out the calls of a Direct3D 9 style device on an OpenGL 3.3 core context in an SDL
 * window. Create makes the context and the device, sizes the window, builds the back buffer and
 * sets the default state; Reset repeats the last three steps with new parameters. Setters check
 * their arguments first, then record the value and either pass it to OpenGL at once or mark it as
 * changed through mAttributesDirty or mConstantsVersion. Bound buffers, textures and shaders are
 * held as plain pointers, so Forget and ForgetShader must clear them when such an object goes
 * away. Methods that call OpenGL first ask the shared context record, through Use, whether they
 * may.
 */
#include "Platform/D3D9/GlDevice.h"

#include "Platform/Win32/Debug.h"
#include "Platform/Win32/WindowSdl.h"

#include <algorithm>
#include <climits>

namespace platform
{

namespace
{

// The final return is met only by values outside the enumeration, which SetRenderState refuses
// before they are stored.
GLenum BlendFactorOf(uint32_t value)
{
    switch (BlendFactor(value))
    {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::InverseSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// Relies on InverseSourceAlpha being the highest factor. A new one needs this bound moved and a
// case in BlendFactorOf.
bool IsBlendFactor(uint32_t value)
{
    return value <= uint32_t(BlendFactor::InverseSourceAlpha);
}

// A vertex or pixel program (Shader is GlVertexShader or GlPixelShader) from
// code of the compiler; the driver compiles its GLSL here.
template <class Shader, class Gpu>
DeviceResult MakeShader(const GlContextRef& context, const ShaderCode& code, ShaderStage stage,
                        std::unique_ptr<Gpu>* out)
{
    // Only code that came out as GlslShaderCode can be used. Code from another compiler, or for
    // the other stage, is an invalid call rather than a failed compile.
    const auto* glsl = dynamic_cast<const GlslShaderCode*>(&code);
    if (glsl == nullptr || code.GetStage() != stage)
    {
        return DeviceResult::InvalidCall;
    }
    const bool vertex = stage == ShaderStage::Vertex;
    // The object is made before compiling because it owns the program text's GL shader. If the
    // driver refuses it, the local pointer destroys it and out stays untouched.
    auto shader = std::make_unique<Shader>(context, *glsl);
    std::string messages;
    if (!shader->mShader.Compile(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, glsl->mGlsl,
                                 &messages))
    {
        DebugOutput(std::string("The driver refused a ") + (vertex ? "vertex" : "pixel") +
                    " program: " + messages + "\n");
        return DeviceResult::Failed;
    }
    *out = std::move(shader);
    return DeviceResult::Ok;
}

} // namespace

DeviceResult GlDevice::Create(SDL_Window* window, const PresentParameters& parameters,
                              const GlDeviceOptions& options, std::unique_ptr<GraphicsDevice>* out)
{
    // The window must have been created with the OpenGL flag; it cannot be added here.
    if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0)
    {
        return DeviceResult::Failed;
    }
    // SDL reads the version and profile when it creates the context, so they have to be set before
    // that call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr)
    {
        DebugOutput(std::string("No OpenGL 3.3 core context: ") + SDL_GetError() + "\n");
        return DeviceResult::Failed;
    }
    // The version can be queried only with a current context, hence the order of the two tests. 33
    // stands for 3.3. The window is not held yet at this point, so deleting the context is all the
    // clean-up needed.
    if (SDL_GL_MakeCurrent(window, context) != 0 || epoxy_gl_version() < 33)
    {
        SDL_GL_DeleteContext(context);
        return DeviceResult::Failed;
    }
    // No vertical synchronisation: presentation is immediate.
    SDL_GL_SetSwapInterval(0);
    auto shared = std::make_shared<GlContext>();
    // Paired with ReleaseSdlWindow in the destructor.
    HoldSdlWindow(window);
    shared->mWindow = window;
    shared->mContext = context;
    const bool s3tc =
        !options.mIgnoreS3tc && epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    // From here on the device owns the context and the hold on the window. An early return
    // destroys it, and its destructor gives both back.
    std::unique_ptr<GlDevice> device(new GlDevice(shared, parameters, s3tc));
    // Has to be set before TakeParameters, which reads it to add the lockable flag.
    device->mLockableBackBuffer = options.mLockableBackBuffer;
    device->TakeParameters(parameters);
    device->ApplyWindowMode(parameters);
    if (!device->MakeBackBuffer(parameters.mBackBufferWidth, parameters.mBackBufferHeight))
    {
        return DeviceResult::OutOfVideoMemory;
    }
    // Comes last because it reads the stored parameters and ends by binding the default target,
    // which needs the back buffer.
    device->ResetState();
    *out = std::move(device);
    return DeviceResult::Ok;
}

// The context must already be current, as the body calls OpenGL directly. mS3tc is set in the
// initializer list, before ReadCapabilities reads it.
GlDevice::GlDevice(GlContextRef context, const PresentParameters& parameters, bool s3tc)
    : mContext(std::move(context)), mParameters(parameters), mS3tc(s3tc)
{
    mContext->mDevice = this;
    glGenVertexArrays(1, &mVertexArray);
    // A core profile has no default vertex array, so one must be bound before attributes or an
    // index buffer can be set.
    glBindVertexArray(mVertexArray);
    glGenSamplers(GLsizei(mSamplers.size()), mSamplers.data());
    // A sampler object bound to a unit overrides the sampling parameters of the texture there.
    // Filter and address settings thus belong to the unit, as in Direct3D 9, and ApplySampler need
    // only edit the object.
    for (unsigned unit = 0; unit < kGlSamplerUnits; ++unit)
    {
        glBindSampler(unit, mSamplers[unit]);
    }
    // What a program reads from a vertex element the layout lacks.
    glVertexAttrib4f(kGlAttribDiffuse, 1.0f, 1.0f, 1.0f, 1.0f);
    // Direct3D 9 compares with less-or-equal by default, OpenGL with less. Without this, a second
    // pass at equal depth would be rejected.
    glDepthFunc(GL_LEQUAL);
    // Rows of pixel data start at multiples of four bytes: a row of 6 bytes takes up 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    ReadCapabilities();
}

GlDevice::~GlDevice()
{
    // Names can be deleted only with the context current. If it cannot be made current they are
    // left to go with the context, which is deleted below.
    if (mContext->Use())
    {
        for (auto& entry : mPrograms)
        {
            glDeleteProgram(entry.second.mName);
        }
        glDeleteSamplers(GLsizei(mSamplers.size()), mSamplers.data());
        glDeleteVertexArrays(1, &mVertexArray);
        glDeleteFramebuffers(1, &mBackFramebuffer);
        glDeleteRenderbuffers(1, &mBackColor);
        glDeleteRenderbuffers(1, &mBackDepth);
    }
    // Other holders of the shared record can outlive the device. Clearing mDevice here and
    // mContext below tells them that neither is there any more.
    mContext->mDevice = nullptr;
    // The context is detached before it is deleted, and the window is released last because this
    // call still needs it.
    SDL_GL_MakeCurrent(mContext->mWindow, nullptr);
    SDL_GL_DeleteContext(mContext->mContext);
    mContext->mContext = nullptr;
    ReleaseSdlWindow(mContext->mWindow);
}

// What the context offers, in Direct3D 9 terms. OpenGL sets no primitive
// limit beyond the signed count of a draw call; fixed-function blend stages
// stand for the texture units a program can sample.
void GlDevice::ReadCapabilities()
{
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
    // The fallback is the largest 32-bit index. The query below exists only from OpenGL 4.3 on.
    GLint64 maxIndex = 0xFFFFFFFFll;
    if (epoxy_gl_version() >= 43)
    {
        glGetInteger64v(GL_MAX_ELEMENT_INDEX, &maxIndex);
    }
    // A triangle list uses three vertices per primitive: 715827882 triangles make 2147483646
    // vertices, which still fits a signed count.
    mCaps.mMaxPrimitiveCount = unsigned(INT_MAX / 3);
    mCaps.mMaxTextureWidth = unsigned(maxTexture);
    mCaps.mMaxTextureHeight = unsigned(maxTexture);
    // Limited before the cast, which would otherwise cut off the upper bits of a larger 64-bit
    // value.
    mCaps.mMaxVertexIndex = unsigned(std::min<GLint64>(maxIndex, 0xFFFFFFFFll));
    // At most 8, the same bound that SetTextureStageOps applies: 16 units give 8, 4 units give 4.
    mCaps.mMaxTextureBlendStages = unsigned(std::min(units, 8));
    // The compiler takes programs up to shader model 3.0.
    mCaps.mVertexShaderVersion = 0x300;
    mCaps.mPixelShaderVersion = 0x300;
    // mS3tc is also false when the options told Create to ignore the extension.
    mCaps.mDxt1 = mCaps.mDxt3 = mCaps.mDxt5 = mS3tc;
    // Premultiplied DXT2 and DXT4 have no OpenGL counterpart.
    mCaps.mDxt2 = mCaps.mDxt4 = false;
    mCaps.mScissorTest = true;
    const bool anisotropic = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                             epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
    mCaps.mAnisotropicMinFilter = anisotropic;
    mCaps.mAnisotropicMagFilter = anisotropic;
}

// Full screen takes the display mode of the back buffer's size; windowed, the
// window takes the back buffer's size.
void GlDevice::ApplyWindowMode(const PresentParameters& parameters)
{
    SDL_Window* window = mContext->mWindow;
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    const int width = int(parameters.mBackBufferWidth);
    const int height = int(parameters.mBackBufferHeight);
    if (!parameters.mWindowed)
    {
        // Starts from the window's present mode so that its pixel format is kept; size and refresh
        // rate are replaced. A rate of 0 leaves the choice to SDL.
        SDL_DisplayMode mode = {};
        SDL_GetWindowDisplayMode(window, &mode);
        mode.w = width;
        mode.h = height;
        mode.refresh_rate = int(parameters.mRefreshRate);
        SDL_SetWindowDisplayMode(window, &mode);
        SDL_SetWindowSize(window, width, height);
        // The mode was set above, so that the switch to full screen already uses it.
        if (!fullscreen)
        {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
        }
        return;
    }
    // Full screen is left first, so that the size read and set below is that of the normal window.
    if (fullscreen)
    {
        SDL_SetWindowFullscreen(window, 0);
    }
    int current[2] = {};
    SDL_GetWindowSize(window, &current[0], &current[1]);
    // A zero width or height leaves the window as it is, and a size that already fits is not set
    // again.
    if (width > 0 && height > 0 && (current[0] != width || current[1] != height))
    {
        SDL_SetWindowSize(window, width, height);
    }
}

// Brings the device to its starting state, for a new device and after a reset alike. Most values
// go through the public setters, so that the recorded value and the OpenGL state cannot drift
// apart. Linked programs in mPrograms are kept, as they do not depend on this state.
void GlDevice::ResetState()
{
    mInScene = false;
    mRenderStates.clear();
    SetRenderState(DeviceRenderState::AlphaBlendEnable, 0);
    // Each blend setter calls ApplyBlend, which also reads the other factors. The blend function
    // is therefore settled only once the last of them has been set.
    SetRenderState(DeviceRenderState::SourceBlend, uint32_t(BlendFactor::One));
    SetRenderState(DeviceRenderState::DestinationBlend, uint32_t(BlendFactor::Zero));
    SetRenderState(DeviceRenderState::SeparateAlphaBlendEnable, 0);
    SetRenderState(DeviceRenderState::SourceBlendAlpha, uint32_t(BlendFactor::One));
    SetRenderState(DeviceRenderState::DestinationBlendAlpha, uint32_t(BlendFactor::Zero));
    SetRenderState(DeviceRenderState::ScissorTestEnable, 0);
    // The depth test starts enabled only if the device has its own depth buffer, so TakeParameters
    // must have run before.
    SetRenderState(DeviceRenderState::ZEnable, mParameters.mAutoDepthStencil ? 1 : 0);
    SetRenderState(DeviceRenderState::ZWriteEnable, 1);
    SetRenderState(DeviceRenderState::CullMode, uint32_t(CullMode::CounterClockwise));
    SetRenderState(DeviceRenderState::VertexColor, 1);
    SetRenderState(DeviceRenderState::AmbientMaterialSource, uint32_t(MaterialSource::Material));
    SetRenderState(DeviceRenderState::SpecularMaterialSource, uint32_t(MaterialSource::Material));
    for (unsigned unit = 0; unit < kGlSamplerUnits; ++unit)
    {
        mSamplerSettings[unit] = SamplerSettings();
        ApplySampler(unit);
        SetTexture(unit, nullptr);
    }
    mVertexFormat = 0;
    mLayout = VertexLayout();
    mStream = nullptr;
    mIndices = nullptr;
    // Unbinds directly what SetIndices would have bound, to match the cleared mIndices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    mAttributesDirty = true;
    mVertexShader = nullptr;
    mPixelShader = nullptr;
    mVertexShaderId = mPixelShaderId = 0;
    mVertexRegisters.fill(0.0f);
    mPixelRegisters.fill(0.0f);
    // Zeroing the registers is a change like any other, so the version must rise as it does in
    // SetShaderConstant.
    ++mConstantsVersion;
    BindTarget(nullptr);
}

// Adds the flag to the copy each time, so the option given to Create survives every Reset,
// whatever flags the caller passes.
void GlDevice::TakeParameters(const PresentParameters& parameters)
{
    mParameters = parameters;
    if (mLockableBackBuffer)
    {
        mParameters.mFlags |= kPresentLockableBackBuffer;
    }
}

DeviceResult GlDevice::GetCapabilities(DeviceCapabilities* out)
{
    *out = mCaps;
    return DeviceResult::Ok;
}

DeviceResult GlDevice::TestCooperativeLevel()
{
    // An OpenGL context is never taken away; only a failed reset leaves the
    // device waiting for another one.
    return mNeedsReset ? DeviceResult::DeviceNotReset : DeviceResult::Ok;
}

// A refused or failed reset sets mNeedsReset, and TestCooperativeLevel then reports DeviceNotReset
// until a later call succeeds. The steps run in the same order as in Create.
DeviceResult GlDevice::Reset(const PresentParameters& parameters)
{
    if (!mContext->Use())
    {
        return DeviceResult::Failed;
    }
    // As in Direct3D 9, default-pool resources and surfaces must be released before a reset. This
    // is tested before anything changes, so the old parameters stay in force when the call is
    // refused.
    if (mContext->mLiveDefaultPool > 0 || mContext->mLiveSurfaces > 0)
    {
        mNeedsReset = true;
        return DeviceResult::InvalidCall;
    }
    TakeParameters(parameters);
    ApplyWindowMode(parameters);
    // On failure the new parameters and window mode have already been taken; the caller is
    // expected to reset again.
    if (!MakeBackBuffer(parameters.mBackBufferWidth, parameters.mBackBufferHeight))
    {
        mNeedsReset = true;
        return DeviceResult::OutOfVideoMemory;
    }
    ResetState();
    mNeedsReset = false;
    return DeviceResult::Ok;
}

// Scenes only toggle a flag and issue no OpenGL call. They cannot be nested, and ResetState ends
// one that is still open.
DeviceResult GlDevice::BeginScene()
{
    if (mInScene)
    {
        return DeviceResult::InvalidCall;
    }
    mInScene = true;
    return DeviceResult::Ok;
}

DeviceResult GlDevice::EndScene()
{
    if (!mInScene)
    {
        return DeviceResult::InvalidCall;
    }
    mInScene = false;
    return DeviceResult::Ok;
}

// Sends all factors together, because OpenGL takes them in one call. Without separate alpha, the
// colour factors apply to alpha too, and the two alpha factors stay recorded until it is switched
// on.
void GlDevice::ApplyBlend()
{
    const GLenum source = BlendFactorOf(mRenderStates[DeviceRenderState::SourceBlend]);
    const GLenum destination = BlendFactorOf(mRenderStates[DeviceRenderState::DestinationBlend]);
    if (mRenderStates[DeviceRenderState::SeparateAlphaBlendEnable] != 0)
    {
        glBlendFuncSeparate(source, destination,
                            BlendFactorOf(mRenderStates[DeviceRenderState::SourceBlendAlpha]),
                            BlendFactorOf(mRenderStates[DeviceRenderState::DestinationBlendAlpha]));
    }
    else
    {
        glBlendFunc(source, destination);
    }
}

// Values are checked before they are stored, so a refused call changes neither the record nor
// OpenGL.
DeviceResult GlDevice::SetRenderState(DeviceRenderState state, uint32_t value)
{
    if (!mContext->Use())
    {
        return DeviceResult::InvalidCall;
    }
    switch (state)
    {
    case DeviceRenderState::SourceBlend:
    case DeviceRenderState::DestinationBlend:
    case DeviceRenderState::SourceBlendAlpha:
    case DeviceRenderState::DestinationBlendAlpha:
        if (!IsBlendFactor(value))
        {
            return DeviceResult::InvalidCall;
        }
        mRenderStates[state] = value;
        ApplyBlend();
        return DeviceResult::Ok;
    case DeviceRenderState::SeparateAlphaBlendEnable:
        // Switches are stored as 0 or 1: a value of 5 is kept as 1.
        mRenderStates[state] = value != 0;
        ApplyBlend();
        return DeviceResult::Ok;
    case DeviceRenderState::AlphaBlendEnable:
        mRenderStates[state] = value != 0;
        EnableIf(GL_BLEND, value != 0);
        return DeviceResult::Ok;
    case DeviceRenderState::ScissorTestEnable:
        mRenderStates[state] = value != 0;
        EnableIf(GL_SCISSOR_TEST, value != 0);
        return DeviceResult::Ok;
    case DeviceRenderState::ZEnable:
        mRenderStates[state] = value != 0;
        EnableIf(GL_DEPTH_TEST, value != 0);
        return DeviceResult::Ok;
    case DeviceRenderState::ZWriteEnable:
        mRenderStates[state] = value != 0;
        glDepthMask(value != 0 ? GL_TRUE : GL_FALSE);
        return DeviceResult::Ok;
    case DeviceRenderState::CullMode:
        if (value > uint32_t(CullMode::CounterClockwise))
        {
            return DeviceResult::InvalidCall;
        }
        mRenderStates[state] = value;
        ApplyCullMode();
        return DeviceResult::Ok;
    case DeviceRenderState::VertexColor:
    case DeviceRenderState::AmbientMaterialSource:
    case DeviceRenderState::SpecularMaterialSource:
        // Fixed-function lighting: kept, but programs do the shading here.
        mRenderStates[state] = value;
        return DeviceResult::Ok;
    }
    // Reached only by a state that has no case above.
    return DeviceResult::InvalidCall;
}

DeviceResult GlDevice::SetSamplerState(unsigned sampler, SamplerState state, uint32_t value)
{
    if (sampler >= kGlSamplerUnits || !mContext->Use())
    {
        return DeviceResult::InvalidCall;
    }
    SamplerSettings& settings = mSamplerSettings[sampler];
    // Filter and address states have different value ranges, so the check below must know which
    // kind it has.
    const bool filter = state == SamplerState::MinFilter || state == SamplerState::MagFilter ||
                        state == SamplerState::MipFilter;
    // May also be true for an address state whose number happens to be the same. That does no
    // harm, because the conditions joined to it below name only filter states.
    const bool anisotropic = value == uint32_t(TextureFilter::Anisotropic);
    // Everything is tested before the switch, so a refused call leaves the settings alone.
    // Anisotropic filtering is never accepted between mip levels, and within a level only if the
    // driver offers it.
    if ((filter && value > uint32_t(TextureFilter::Anisotropic)) ||
        (!filter && value > uint32_t(TextureAddress::Clamp)) ||
        (anisotropic && (state == SamplerState::MipFilter ||
                         (state == SamplerState::MinFilter && !mCaps.mAnisotropicMinFilter) ||
                         (state == SamplerState::MagFilter && !mCaps.mAnisotropicMagFilter))))
    {
        return DeviceResult::InvalidCall;
    }
    switch (state)
    {
    case SamplerState::MinFilter:
        settings.mMin = TextureFilter(value);
        break;
    case SamplerState::MagFilter:
        settings.mMag = TextureFilter(value);
        break;
    case SamplerState::MipFilter:
        settings.mMip = TextureFilter(value);
        break;
    case SamplerState::AddressU:
        settings.mAddressU = TextureAddress(value);
        break;
    case SamplerState::AddressV:
        settings.mAddressV = TextureAddress(value);
        break;
    }
    ApplySampler(sampler);
    return DeviceResult::Ok;
}

// Anisotropic filtering keeps Direct3D's default degree of 1, which samples as
// linear filtering does.
void GlDevice::ApplySampler(unsigned unit)
{
    const SamplerSettings& settings = mSamplerSettings[unit];
    const bool linearMin = settings.mMin != TextureFilter::Point;
    // OpenGL packs two choices into one value: the filter within a level, then the one between
    // levels. Linear with a mip filter of Point gives GL_LINEAR_MIPMAP_NEAREST. Any mip filter
    // other than Point or Linear keeps this first value, which samples the base level only.
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (settings.mMip == TextureFilter::Point)
    {
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    }
    else if (settings.mMip == TextureFilter::Linear)
    {
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    }
    // Every mode except Clamp repeats the texture.
    auto wrap = [](TextureAddress address)
    { return address == TextureAddress::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT; };
    const GLuint sampler = mSamplers[unit];
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                        settings.mMag == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap(settings.mAddressU));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap(settings.mAddressV));
}

DeviceResult GlDevice::SetTextureStageOps(unsigned stage, TextureStageOp, TextureStageOp)
{
    // Fixed-function texture stages: programs combine texture and colour here.
    return stage < 8 ? DeviceResult::Ok : DeviceResult::InvalidCall;
}

DeviceResult GlDevice::CreateVertexBuffer(unsigned byteLength, unsigned usage, MemoryPool pool,
                                          std::unique_ptr<GpuVertexBuffer>* out)
{
    // A dynamic buffer in the managed pool is refused, as in Direct3D 9. Use comes last, so bad
    // arguments are turned away without touching the context.
    if (byteLength == 0 || ((usage & kBufferDynamic) != 0 && pool == MemoryPool::Managed) ||
        !mContext->Use())
    {
        return DeviceResult::InvalidCall;
    }
    *out = std::make_unique<GlVertexBuffer>(mContext, byteLength, usage, pool);
    return DeviceResult::Ok;
}

DeviceResult GlDevice::CreateIndexBuffer(unsigned byteLength, unsigned usage, IndexFormat format,
                                         MemoryPool pool, std::unique_ptr<GpuIndexBuffer>* out)
{
    const unsigned indexSize = format == IndexFormat::Bits16 ? 2 : 4;
    // The length must hold whole indices: 6 bytes are three 16-bit indices, but are refused for
    // 32-bit ones.
    if (byteLength == 0 || byteLength % indexSize != 0 ||
        ((usage & kBufferDynamic) != 0 && pool == MemoryPool::Managed) || !mContext->Use())
    {
        return DeviceResult::InvalidCall;
    }
    *out = std::make_unique<GlIndexBuffer>(mContext, byteLength, usage, format, pool);
    return DeviceResult::Ok;
}

// DXT textures are taken whether or not the driver has S3TC: without it their
// blocks are decoded when level 0 is unlocked.
DeviceResult GlDevice::CreateTexture(unsigned width, unsigned height, unsigned levels,
                                     TextureUsage usage, TextureFormat format, MemoryPool pool,
                                     std::unique_ptr<GpuTexture>* out)
{
    // Length of the full mip chain down to 1x1. For 256x64 the loop stops at 9, since 256 >> 8 is
    // 1 and 256 >> 9 is 0. A size of 0 gives 1 and is refused below.
    unsigned chain = 1;
    while ((std::max(width, height) >> chain) > 0)
    {
        ++chain;
    }
    // levels must be stated, from 1 to the full chain; 0 does not mean "all" here. A texture with
    // a special usage must be in the default pool and have the format A8R8G8B8.
    const bool valid = width > 0 && height > 0 && width <= mCaps.mMaxTextureWidth &&
                       height <= mCaps.mMaxTextureHeight && levels > 0 && levels <= chain &&
                       (usage == TextureUsage::None || pool == MemoryPool::Default) &&
                       (usage == TextureUsage::None || format == TextureFormat::A8R8G8B8);
    if (!valid || !mContext->Use())
    {
        return DeviceResult::InvalidCall;
    }
    auto texture =
        std::make_unique<GlTexture>(mContext, width, height, levels, usage, format, pool, mS3tc);
    // OpenGL reports lack of memory only through its error flag. The texture is destroyed on this
    // return and out is not written.
    if (glGetError() == GL_OUT_OF_MEMORY)
    {
        return DeviceResult::OutOfVideoMemory;
    }
    *out = std::move(texture);
    return DeviceResult::Ok;
}

DeviceResult GlDevice::SetVertexFormat(uint32_t flags)
{
    // Decoded into a local, so that bad flags leave the previous layout in place.
    VertexLayout layout;
    if (!DecodeVertexFormatFlags(flags, &layout))
    {
        return DeviceResult::InvalidCall;
    }
    mVertexFormat = flags;
    mLayout = std::move(layout);
    mAttributesDirty = true;
    return DeviceResult::Ok;
}

DeviceResult GlDevice::SetStreamSource(unsigned stream, GpuVertexBuffer* buffer, unsigned offset,
                                       unsigned stride)
{
    auto* vertices = dynamic_cast<GlVertexBuffer*>(buffer);
    // Only stream 0 exists. A null buffer is valid and unbinds the stream, so a failed cast has to
    // be told apart from a null argument.
    if (stream != 0 || (buffer != nullptr && vertices == nullptr))
    {
        return DeviceResult::InvalidCall;
    }
    // Not owned: Forget must be called before the buffer is gone. No OpenGL call is made here; the
    // dirty flag leaves the attribute set-up for later.
    mStream = vertices;
    mStreamOffset = offset;
    mStreamStride = stride;
    mAttributesDirty = true;
    return DeviceResult::Ok;
}

DeviceResult GlDevice::SetIndices(GpuIndexBuffer* buffer)
{
    auto* indices = dynamic_cast<GlIndexBuffer*>(buffer);
    if ((buffer != nullptr && indices == nullptr) || !mContext->Use())
    {
        return DeviceResult::InvalidCall;
    }
    mIndices = indices;
    // The binding is stored in the vertex array, which is why one must be bound already.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices != nullptr ? indices->GetStore().GetName() : 0);
    return DeviceResult::Ok;
}

DeviceResult GlDevice::SetTexture(unsigned unit, GpuTexture* texture)
{
    auto* gl = dynamic_cast<GlTexture*>(texture);
    if (unit >= kGlSamplerUnits || (texture != nullptr && gl == nullptr) || !mContext->Use())
    {
        return DeviceResult::InvalidCall;
    }
    mTextures[unit] = gl;
    // Binding works on the active unit, so this selects it first. The unit stays active
    // afterwards, and code that binds a texture elsewhere cannot count on unit 0.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, gl != nullptr ? gl->GetName() : 0);
    return DeviceResult::Ok;
}

DeviceResult GlDevice::CompileShader(ShaderStage stage, const std::string& source,
                                     const std::string& entryPoint, const std::string& profile,
                                     std::unique_ptr<ShaderCode>* code, std::string* messages)
{
    return CompileHlslToGlsl(stage, source, entryPoint, profile, code, messages);
}

DeviceResult GlDevice::CreateVertexShader(const ShaderCode& code,
                                          std::unique_ptr<GpuVertexShader>* out)
{
    return MakeShader<GlVertexShader>(mContext, code, ShaderStage::Vertex, out);
}

DeviceResult GlDevice::CreatePixelShader(const ShaderCode& code,
                                         std::unique_ptr<GpuPixelShader>* out)
{
    return MakeShader<GlPixelShader>(mContext, code, ShaderStage::Pixel, out);
}

// Records the shader without switching programs. Programs are cached under pairs of shader ids, so
// the id is stored beside the pointer; 0 stands for no shader.
DeviceResult GlDevice::SetVertexShader(GpuVertexShader* shader)
{
    auto* gl = dynamic_cast<GlVertexShader*>(shader);
    if (shader != nullptr && gl == nullptr)
    {
        return DeviceResult::InvalidCall;
    }
    mVertexShader = gl;
    mVertexShaderId = gl != nullptr ? gl->mShader.GetId() : 0;
    return DeviceResult::Ok;
}

DeviceResult GlDevice::SetPixelShader(GpuPixelShader* shader)
{
    auto* gl = dynamic_cast<GlPixelShader*>(shader);
    if (shader != nullptr && gl == nullptr)
    {
        return DeviceResult::InvalidCall;
    }
    mPixelShader = gl;
    mPixelShaderId = gl != nullptr ? gl->mShader.GetId() : 0;
    return DeviceResult::Ok;
}

DeviceResult GlDevice::SetShaderConstant(ShaderStage stage, const ShaderConstant& constant,
                                         const float* values, unsigned count)
{
    // Rounded up to whole registers of four floats: 16 floats need 4, 5 floats need 2.
    const unsigned registers = (count + 3) / 4;
    if (values == nullptr || count == 0 || constant.mKind == ConstantKind::Sampler ||
        constant.mRegister + registers > kGlConstantRegisters)
    {
        return DeviceResult::InvalidCall;
    }
    auto& file = stage == ShaderStage::Vertex ? mVertexRegisters : mPixelRegisters;
    // Register 12 starts at float 48. If count is not a multiple of four, the rest of the last
    // register keeps its old values: 5 floats at register 2 write floats 8 to 12 and leave 13 to
    // 15.
    std::copy(values, values + count, file.begin() + constant.mRegister * 4);
    ++mConstantsVersion;
    return DeviceResult::Ok;
}

// Drops each reference to a resource that is going away, since the device holds only plain
// pointers. A texture can be bound to several units, so all of them are searched. The comparison
// is by address alone.
void GlDevice::Forget(const void* resource)
{
    if (resource == mStream)
    {
        mStream = nullptr;
        mAttributesDirty = true;
    }
    if (resource == mIndices)
    {
        mIndices = nullptr;
    }
    for (GlTexture*& texture : mTextures)
    {
        texture = texture == resource ? nullptr : texture;
    }
    // The null test matters: without it a null resource would match an unset target. When the lost
    // target was in use, rendering returns to the default one.
    if (resource == mTarget && mTarget != nullptr && mContext->Use())
    {
        BindTarget(nullptr);
    }
}

// Clears the shader from the current bindings and removes every cached program linked with it, as
// one shader can be paired with many partners.
void GlDevice::ForgetShader(unsigned id)
{
    if (mVertexShaderId == id)
    {
        mVertexShader = nullptr;
        mVertexShaderId = 0;
    }
    if (mPixelShaderId == id)
    {
        mPixelShader = nullptr;
        mPixelShaderId = 0;
    }
    // Without the context the GL names cannot be deleted, but the entries are erased all the same,
    // so no program can be found under a dead id.
    const bool current = mContext->Use();
    for (auto entry = mPrograms.begin(); entry != mPrograms.end();)
    {
        if (entry->first.first != id && entry->first.second != id)
        {
            ++entry;
            continue;
        }
        if (current)
        {
            // OpenGL puts off deleting a program that is still in use, so it is unbound first.
            // mCurrentProgram must be cleared too, or a new program given the same name would be
            // taken for the one already active.
            if (entry->second.mName == mCurrentProgram)
            {
                glUseProgram(0);
                mCurrentProgram = 0;
            }
            glDeleteProgram(entry->second.mName);
        }
        // erase returns the next entry, so the loop must not advance the iterator itself here.
        entry = mPrograms.erase(entry);
    }
}

} // namespace platform
