/*
 * Wraps the buffers, textures, surfaces and shader stages of the OpenGL device, each holding a
 * reference to a context whose Use() must succeed before a GL call is made on its behalf. Locks
 * hand out either bytes kept in memory or a mapped buffer, and the matching unlock passes the data
 * on to OpenGL. The context also counts default-pool resources and surfaces that are alive. On
 * destruction the device is told to forget a buffer, texture, surface or shader first, and the GL
 * name is deleted after that.
 */
#include "Platform/D3D9/DxtDecompress.h"
#include "Platform/D3D9/GlDevice.h"

#include <algorithm>
#include <atomic>

namespace platform
{

namespace
{

// Both callers ask only for compressed textures on a driver with S3TC, so the default case stands
// for DXT5.
GLenum CompressedFormat(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::Dxt1:
        return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
    case TextureFormat::Dxt3:
        return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    default:
        return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    }
}

// Rounds up to whole 4-texel blocks: 5 pixels take (5 + 3) / 4 = 2 blocks, and a mip level 1 or 2
// pixels wide still takes a full one.
unsigned Blocks(unsigned pixels)
{
    return std::max(1u, (pixels + 3) / 4);
}

// The unit stays active and the texture stays bound, because the callers go on with calls that act
// on GL_TEXTURE_2D.
void BindForUpload(GLuint texture)
{
    glActiveTexture(GL_TEXTURE0 + kGlUploadUnit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// A resource may be destroyed after the device has gone; mDevice is null by then and there is
// nobody left to tell.
void ForgetIn(const GlContextRef& context, const void* resource)
{
    if (context->mDevice != nullptr)
    {
        context->mDevice->Forget(resource);
    }
}

} // namespace

// False means that the device is gone and no GL call may follow; callers then skip their GL work.
// The switch is made only when another context is current.
bool GlContext::Use()
{
    if (mDevice == nullptr)
    {
        return false;
    }
    if (SDL_GL_GetCurrentContext() != mContext)
    {
        SDL_GL_MakeCurrent(mWindow, mContext);
    }
    return true;
}

GlBufferStore::GlBufferStore(GlContextRef context, unsigned byteLength, unsigned usage,
                             MemoryPool pool)
    : mContext(std::move(context)), mByteLength(byteLength), mUsage(usage), mPool(pool)
{
    // Mapped buffers hand out GL memory directly, so only the others keep a copy of their contents
    // here.
    if (!IsMapped())
    {
        mBytes.resize(byteLength);
    }
    if (mPool == MemoryPool::Default)
    {
        ++mContext->mLiveDefaultPool;
    }
    if (mContext->Use())
    {
        glGenBuffers(1, &mName);
        // Binding to the copy target leaves the vertex array's index buffer binding alone, which
        // GL_ELEMENT_ARRAY_BUFFER would change.
        glBindBuffer(GL_COPY_WRITE_BUFFER, mName);
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(byteLength), nullptr,
                     (mUsage & kBufferDynamic) != 0 ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    }
}

GlBufferStore::~GlBufferStore()
{
    // The constructor counted the buffer whether or not the context was usable, so the count goes
    // down on the same condition.
    if (mPool == MemoryPool::Default)
    {
        --mContext->mLiveDefaultPool;
    }
    if (mName != 0 && mContext->Use())
    {
        glDeleteBuffers(1, &mName);
    }
}

// A size of 0 locks everything from offset to the end: with 100 bytes and offset 40 the span is
// 60. Discard is accepted for dynamic buffers only, and a second lock before Unlock is refused.
DeviceResult GlBufferStore::Lock(unsigned offset, unsigned size, bool discard, void** bits)
{
    const unsigned length = GetByteLength();
    // The min keeps the unsigned subtraction from wrapping when offset lies beyond the end; the
    // check below then refuses that offset.
    const unsigned span = size == 0 ? length - std::min(offset, length) : size;
    // Comparing span with length - offset, after offset > length has been ruled out, avoids a sum
    // of offset and size that could overflow.
    if (mLocked || bits == nullptr || offset > length || span > length - offset ||
        (discard && (mUsage & kBufferDynamic) == 0))
    {
        return DeviceResult::InvalidCall;
    }
    if (IsMapped())
    {
        // Read access too: the engine moves the positions it wrote in place.
        if (mName == 0 || !mContext->Use())
        {
            return DeviceResult::InvalidCall;
        }
        // OpenGL refuses to map zero bytes, so an empty span succeeds with a null pointer and no
        // mapping.
        glBindBuffer(GL_COPY_WRITE_BUFFER, mName);
        *bits = span == 0 ? nullptr
                          : glMapBufferRange(GL_COPY_WRITE_BUFFER, GLintptr(offset),
                                             GLsizeiptr(span), GL_MAP_READ_BIT | GL_MAP_WRITE_BIT);
        if (span != 0 && *bits == nullptr)
        {
            return glGetError() == GL_OUT_OF_MEMORY ? DeviceResult::OutOfVideoMemory
                                                    : DeviceResult::Failed;
        }
    }
    else
    {
        *bits = mBytes.data() + offset;
    }
    // The lock is recorded only after everything has succeeded, so a failed mapping leaves the
    // buffer unlocked.
    mLocked = true;
    mLockOffset = offset;
    mLockSize = span;
    return DeviceResult::Ok;
}

// The lock ends even if the upload then fails. An empty lock returns early, which matters for
// mapped buffers: nothing was mapped, and unmapping would be a GL error.
DeviceResult GlBufferStore::Unlock()
{
    if (!mLocked)
    {
        return DeviceResult::InvalidCall;
    }
    mLocked = false;
    if (mName == 0 || !mContext->Use() || mLockSize == 0)
    {
        return DeviceResult::Ok;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, mName);
    if (IsMapped())
    {
        // GL_FALSE means that the contents were lost while mapped, so the caller has to write them
        // again.
        return glUnmapBuffer(GL_COPY_WRITE_BUFFER) == GL_TRUE ? DeviceResult::Ok
                                                              : DeviceResult::Failed;
    }
    if (mLockOffset == 0 && mLockSize == GetByteLength())
    {
        // The whole buffer: new storage, so that draws still reading the old
        // contents need not be waited for.
        glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(mLockSize), mBytes.data(),
                     (mUsage & kBufferDynamic) != 0 ? GL_STREAM_DRAW : GL_STATIC_DRAW);
    }
    else
    {
        // Only the locked range is sent: a lock of 64 bytes at offset 128 updates bytes 128 to
        // 191.
        glBufferSubData(GL_COPY_WRITE_BUFFER, GLintptr(mLockOffset), GLsizeiptr(mLockSize),
                        mBytes.data() + mLockOffset);
    }
    return glGetError() == GL_OUT_OF_MEMORY ? DeviceResult::OutOfVideoMemory : DeviceResult::Ok;
}

GlVertexBuffer::GlVertexBuffer(GlContextRef context, unsigned byteLength, unsigned usage,
                               MemoryPool pool)
    : mContext(context), mStore(std::move(context), byteLength, usage, pool)
{
}

// This body runs before mStore is destroyed, so the device forgets the buffer while its GL name
// still exists.
GlVertexBuffer::~GlVertexBuffer()
{
    ForgetIn(mContext, this);
}

GlIndexBuffer::GlIndexBuffer(GlContextRef context, unsigned byteLength, unsigned usage,
                             IndexFormat format, MemoryPool pool)
    : mContext(context), mStore(std::move(context), byteLength, usage, pool), mFormat(format)
{
}

GlIndexBuffer::~GlIndexBuffer()
{
    ForgetIn(mContext, this);
}

// The GL texture has an owner of its own because a GlTexture and the surfaces made from it share
// it; it is deleted when the last of them lets go.
GlTextureName::GlTextureName(GlContextRef context) : mContext(std::move(context))
{
    if (mContext->Use())
    {
        glGenTextures(1, &mName);
    }
}

GlTextureName::~GlTextureName()
{
    if (mName != 0 && mContext->Use())
    {
        glDeleteTextures(1, &mName);
    }
}

GlTexture::GlTexture(GlContextRef context, unsigned width, unsigned height, unsigned levels,
                     TextureUsage usage, TextureFormat format, MemoryPool pool, bool s3tc)
    : mContext(context), mName(std::make_shared<GlTextureName>(std::move(context))), mWidth(width),
      mHeight(height), mLevels(levels), mUsage(usage), mFormat(format), mPool(pool), mS3tc(s3tc)
{
    if (mPool == MemoryPool::Default)
    {
        ++mContext->mLiveDefaultPool;
    }
    if (mContext->Use())
    {
        Allocate();
    }
}

GlTexture::~GlTexture()
{
    if (mPool == MemoryPool::Default)
    {
        --mContext->mLiveDefaultPool;
    }
    ForgetIn(mContext, this);
}

// The pitch of a locked row. For compressed formats this is a row of blocks: a width of 10 with
// 8-byte blocks gives 3 * 8 = 24 bytes, against 40 uncompressed.
unsigned GlTexture::RowBytes() const
{
    return IsCompressed() ? Blocks(mWidth) * DxtBlockBytes(mFormat) : mWidth * 4;
}

unsigned GlTexture::RowCount() const
{
    return IsCompressed() ? Blocks(mHeight) : mHeight;
}

// Every level exists, so that the texture is complete whatever the filter;
// only level 0 is ever filled.
void GlTexture::Allocate()
{
    BindForUpload(mName->mName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Limiting the highest level makes a chain that stops short of 1x1 complete. mLevels must be
    // at least 1, or the subtraction wraps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(mLevels - 1));
    std::vector<uint8_t> zeros;
    // One buffer sized for level 0 serves the smaller levels too, since none of them needs more
    // bytes.
    if (IsCompressed() && mS3tc)
    {
        zeros.resize(size_t(RowBytes()) * RowCount());
    }
    for (unsigned level = 0; level < mLevels; ++level)
    {
        // The sides shrink separately and stop at 1: a 16x4 texture has a level 3 of 2x1.
        const unsigned width = std::max(1u, mWidth >> level);
        const unsigned height = std::max(1u, mHeight >> level);
        if (IsCompressed() && mS3tc)
        {
            const unsigned bytes = Blocks(width) * Blocks(height) * DxtBlockBytes(mFormat);
            glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), CompressedFormat(mFormat),
                                   GLsizei(width), GLsizei(height), 0, GLsizei(bytes),
                                   zeros.data());
        }
        else
        {
            glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, GLsizei(width), GLsizei(height), 0,
                         GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        }
    }
}

// Render targets cannot be locked, and discard needs a dynamic texture. The bytes handed out stay
// valid until UnlockLevel0.
DeviceResult GlTexture::LockLevel0(bool discard, LockedRect* out)
{
    if (mLocked || out == nullptr || mUsage == TextureUsage::RenderTarget ||
        (discard && mUsage != TextureUsage::Dynamic))
    {
        return DeviceResult::InvalidCall;
    }
    const size_t bytes = size_t(RowBytes()) * RowCount();
    // This must be asked before the resize, which makes the sizes equal. The bytes survive an
    // unlock only for DXT textures decoded in software, whose original blocks could not be read
    // back from OpenGL.
    const bool kept = mLevel0.size() == bytes;
    mLevel0.resize(bytes);
    // Level 0 is read back only when it holds something and is to be kept.
    if (!discard && !kept && mFilled && mContext->Use())
    {
        BindForUpload(mName->mName);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        if (IsCompressed())
        {
            glGetCompressedTexImage(GL_TEXTURE_2D, 0, mLevel0.data());
        }
        else
        {
            glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, mLevel0.data());
        }
    }
    mLocked = true;
    out->mPitch = int(RowBytes());
    out->mBits = mLevel0.data();
    return DeviceResult::Ok;
}

DeviceResult GlTexture::UnlockLevel0()
{
    if (!mLocked)
    {
        return DeviceResult::InvalidCall;
    }
    mLocked = false;
    if (mContext->Use())
    {
        Upload();
    }
    // With software decoding OpenGL holds only the decoded pixels, so the DXT blocks stay here for
    // the next lock. Otherwise the swap releases the memory, which clear() would not do.
    if (!IsCompressed() || mS3tc)
    {
        std::vector<uint8_t>().swap(mLevel0);
    }
    return glGetError() == GL_OUT_OF_MEMORY ? DeviceResult::OutOfVideoMemory : DeviceResult::Ok;
}

void GlTexture::Upload()
{
    // From now on a lock without discard has contents to read back.
    mFilled = true;
    BindForUpload(mName->mName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (!IsCompressed())
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(mWidth), GLsizei(mHeight), GL_BGRA,
                        GL_UNSIGNED_BYTE, mLevel0.data());
    }
    else if (mS3tc)
    {
        glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(mWidth), GLsizei(mHeight),
                                  CompressedFormat(mFormat), GLsizei(mLevel0.size()),
                                  mLevel0.data());
    }
    else
    {
        // Without S3TC the storage is RGBA8, so the blocks are expanded to 4 bytes per pixel
        // first; 64x64 needs 16384 bytes.
        std::vector<uint8_t> pixels(size_t(mWidth) * mHeight * 4);
        DecompressDxt(mFormat, mLevel0.data(), RowBytes(), mWidth, mHeight, pixels.data());
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(mWidth), GLsizei(mHeight), GL_BGRA,
                        GL_UNSIGNED_BYTE, pixels.data());
    }
}

// The surface starts with framebuffer 0 and shares the texture's name, so it stays usable if the
// texture object is destroyed first.
DeviceResult GlTexture::GetSurfaceLevel0(std::unique_ptr<GpuSurface>* out)
{
    *out = std::make_unique<GlSurface>(mContext, 0, mWidth, mHeight,
                                       mUsage == TextureUsage::RenderTarget, mName);
    return DeviceResult::Ok;
}

GlSurface::GlSurface(GlContextRef context, GLuint framebuffer, unsigned width, unsigned height,
                     bool renderTarget, std::shared_ptr<GlTextureName> texture)
    : mContext(std::move(context)), mFramebuffer(framebuffer), mWidth(width), mHeight(height),
      mRenderTarget(renderTarget), mTexture(std::move(texture))
{
    ++mContext->mLiveSurfaces;
}

GlSurface::~GlSurface()
{
    --mContext->mLiveSurfaces;
    ForgetIn(mContext, this);
    // Only a framebuffer made for a texture belongs to the surface; one passed in without a
    // texture is left alone.
    if (mTexture != nullptr && mFramebuffer != 0 && mContext->Use())
    {
        glDeleteFramebuffers(1, &mFramebuffer);
    }
}

// A texture's framebuffer is made on first use; the caller binds the target
// it wants afterwards.
GLuint GlSurface::GetFramebuffer()
{
    // Returns what exists already. That is 0 for a texture that is no render target, or while no
    // context can be used.
    if (mFramebuffer != 0 || mTexture == nullptr || !mRenderTarget || !mContext->Use())
    {
        return mFramebuffer;
    }
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture->mName, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        // Resetting the name to 0 reports the failure and lets a later call try again.
        glDeleteFramebuffers(1, &mFramebuffer);
        mFramebuffer = 0;
    }
    return mFramebuffer;
}

GlStageShader::GlStageShader(GlContextRef context, const GlslShaderCode& code)
    : mContext(std::move(context)), mConstants(code.GetConstants().GetConstants()),
      mUniforms(code.mUniforms)
{
    // The device is told to forget shaders by this number, which is not reused as GL names can be
    // after deletion. The counter is atomic, so threads cannot draw the same one.
    static std::atomic<unsigned> sNextId{1};
    mId = sNextId++;
}

GlStageShader::~GlStageShader()
{
    if (mContext->mDevice != nullptr)
    {
        mContext->mDevice->ForgetShader(mId);
    }
    if (mName != 0 && mContext->Use())
    {
        glDeleteShader(mName);
    }
}

// Fills messages only when OpenGL rejects the text. A rejected shader keeps its name until the
// destructor deletes it.
bool GlStageShader::Compile(GLenum type, const std::string& glsl, std::string* messages)
{
    if (!mContext->Use())
    {
        return false;
    }
    mName = glCreateShader(type);
    const char* text = glsl.c_str();
    glShaderSource(mName, 1, &text, nullptr);
    glCompileShader(mName);
    GLint compiled = GL_FALSE;
    glGetShaderiv(mName, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
    {
        return true;
    }
    GLint length = 0;
    glGetShaderiv(mName, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and may be 0, hence at least one byte;
    // copying through c_str() drops the padding.
    std::string log(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(mName, GLsizei(log.size()), nullptr, log.data());
    *messages = log.c_str();
    return false;
}

} // namespace platform
