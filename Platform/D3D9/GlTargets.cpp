// Targets of the OpenGL device: the back buffer, render-target textures, the
// viewport and scissor rectangle over them, clears, presentation and reading
// pixels back.
//
// The back buffer is the window's own framebuffer when it can be: it has the
// back buffer's size, no alpha, the depth-stencil buffer when one is asked
// for, and no lockable back buffer is asked for. Frames then draw straight
// into the window and Present only swaps. Otherwise the back buffer is a
// framebuffer object that Present copies onto the window, stretched when the
// sizes differ (the letterboxed modes). The window's rows count from the
// bottom, so while it is the target, programs draw the right way up and
// rectangles from the top-left corner are turned over on their way to OpenGL.

#include "Platform/D3D9/GlDevice.h"

#include <algorithm>

namespace platform
{

namespace
{

bool HasAttachment(GLenum attachment)
{
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type != GL_NONE;
}

GLint AttachmentBits(GLenum attachment, GLenum size)
{
    if (!HasAttachment(attachment))
    {
        return 0;
    }
    GLint bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, size, &bits);
    return bits;
}

} // namespace

// Whether the window's framebuffer can stand for a back buffer of these
// parameters, whatever its size.
bool GlDevice::WindowFramebufferFits()
{
    if ((mParameters.mFlags & kPresentLockableBackBuffer) != 0 || mParameters.mMultiSampleCount > 1)
    {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const bool noAlpha = AttachmentBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE) == 0;
    const bool depthStencil =
        AttachmentBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24 &&
        AttachmentBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) >= 8;
    glGetError();
    return noAlpha && (depthStencil || !mParameters.mAutoDepthStencil);
}

bool GlDevice::WindowHasBackBufferSize() const
{
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(mContext->mWindow, &width, &height);
    return unsigned(width) == mBackWidth && unsigned(height) == mBackHeight;
}

// The framebuffer object is made in any case: render targets share its
// depth-stencil buffer (drawn into the window, the back buffer has the
// window's own), and the back buffer moves into it when the window's size
// stops matching. A size of 0 takes the window's.
bool GlDevice::MakeBackBuffer(unsigned width, unsigned height)
{
    if (width == 0 || height == 0)
    {
        int drawableWidth = 0;
        int drawableHeight = 0;
        SDL_GL_GetDrawableSize(mContext->mWindow, &drawableWidth, &drawableHeight);
        width = width == 0 ? unsigned(std::max(drawableWidth, 1)) : width;
        height = height == 0 ? unsigned(std::max(drawableHeight, 1)) : height;
    }
    mWindowFramebufferFits = WindowFramebufferFits();
    if (mBackFramebuffer == 0)
    {
        glGenFramebuffers(1, &mBackFramebuffer);
        glGenRenderbuffers(1, &mBackColor);
        glGenRenderbuffers(1, &mBackDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, mBackColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, GLsizei(width), GLsizei(height));
    glBindRenderbuffer(GL_RENDERBUFFER, mBackDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height));
    glBindFramebuffer(GL_FRAMEBUFFER, mBackFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mBackColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              mParameters.mAutoDepthStencil ? mBackDepth : 0);
    mBackWidth = width;
    mBackHeight = height;
    mDrawsToWindow = mWindowFramebufferFits && WindowHasBackBufferSize();
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Drawn into the window: a swap. Otherwise the back buffer onto the window,
// turned the right way up (its row 0 is the top row), stretched when the
// window's size differs. Afterwards the back buffer follows the window's
// size for the next frame: a window that no longer matches gets the copy.
DeviceResult GlDevice::Present()
{
    if (!mContext->Use() || mInScene)
    {
        return DeviceResult::InvalidCall;
    }
    if (mNeedsReset)
    {
        return DeviceResult::DeviceLost;
    }
    if (!mDrawsToWindow)
    {
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(mContext->mWindow, &width, &height);
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mBackFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool sameSize = unsigned(width) == mBackWidth && unsigned(height) == mBackHeight;
        glBlitFramebuffer(0, 0, GLint(mBackWidth), GLint(mBackHeight), 0, height, width, 0,
                          GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    }
    SDL_GL_SwapWindow(mContext->mWindow);
    const bool drawsToWindow = mWindowFramebufferFits && WindowHasBackBufferSize();
    // The target, viewport and scissor rectangle stay as they were.
    if (drawsToWindow != mDrawsToWindow || !mDrawsToWindow)
    {
        mDrawsToWindow = drawsToWindow;
        ApplyTarget();
    }
    return glGetError() == GL_OUT_OF_MEMORY ? DeviceResult::OutOfVideoMemory : DeviceResult::Ok;
}

// The viewport of the current target, within the scissor rectangle while the
// scissor test is on; colour, depth and stencil whatever their write masks.
DeviceResult GlDevice::Clear(unsigned flags, uint32_t color, float z, uint32_t stencil)
{
    if (flags == 0 || flags > 7 || !mContext->Use())
    {
        return DeviceResult::InvalidCall;
    }
    int left = int(mViewport.mX);
    int top = int(mViewport.mY);
    int right = left + int(mViewport.mWidth);
    int bottom = top + int(mViewport.mHeight);
    if (mRenderStates[DeviceRenderState::ScissorTestEnable] != 0)
    {
        left = std::max(left, mScissor.mLeft);
        top = std::max(top, mScissor.mTop);
        right = std::min(right, mScissor.mRight);
        bottom = std::min(bottom, mScissor.mBottom);
    }
    const int width = std::max(right - left, 0);
    const int height = std::max(bottom - top, 0);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, RowsFromBottom(top, height), width, height);
    GLbitfield mask = 0;
    if (flags & kClearTarget)
    {
        mask |= GL_COLOR_BUFFER_BIT;
        glClearColor(float((color >> 16) & 255) / 255.0f, float((color >> 8) & 255) / 255.0f,
                     float(color & 255) / 255.0f, float(color >> 24) / 255.0f);
    }
    if (flags & kClearZBuffer)
    {
        mask |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        glClearDepth(z);
    }
    if (flags & kClearStencil)
    {
        mask |= GL_STENCIL_BUFFER_BIT;
        glStencilMask(0xFF);
        glClearStencil(GLint(stencil & 0xFF));
    }
    glClear(mask);
    glDepthMask(mRenderStates[DeviceRenderState::ZWriteEnable] != 0 ? GL_TRUE : GL_FALSE);
    ApplyScissor();
    return DeviceResult::Ok;
}

DeviceResult GlDevice::GetBackBuffer(std::unique_ptr<GpuSurface>* out)
{
    *out = std::make_unique<GlSurface>(mContext, mBackFramebuffer, mBackWidth, mBackHeight, true,
                                       nullptr);
    return DeviceResult::Ok;
}

GLuint GlDevice::CurrentFramebuffer()
{
    if (mTarget != nullptr)
    {
        return mTarget->GetFramebuffer();
    }
    return mDrawsToWindow ? 0 : mBackFramebuffer;
}

int GlDevice::RowsFromBottom(int top, int height) const
{
    return TargetIsWindow() ? int(mTargetHeight) - top - height : top;
}

// Binds a target (null: the back buffer) with viewport and scissor rectangle
// over all of it, as a target change does on Direct3D 9. A render target no
// larger than the back buffer shares its depth-stencil buffer.
void GlDevice::BindTarget(GlSurface* surface)
{
    mTargetWidth = mBackWidth;
    mTargetHeight = mBackHeight;
    if (surface != nullptr && surface->IsTexture())
    {
        mTargetWidth = surface->GetWidth();
        mTargetHeight = surface->GetHeight();
    }
    mTarget = surface;
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentFramebuffer());
    if (surface != nullptr && surface->IsTexture())
    {
        const bool fits = mParameters.mAutoDepthStencil && mTargetWidth <= mBackWidth &&
                          mTargetHeight <= mBackHeight;
        const GLuint depth = fits ? mBackDepth : 0;
        if (surface->mDepthAttached != depth)
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      depth);
            surface->mDepthAttached = depth;
        }
    }
    ApplyCullMode();
    SetViewport(Viewport{0, 0, mTargetWidth, mTargetHeight, 0.0f, 1.0f});
    mScissor = ScissorRect{0, 0, int(mTargetWidth), int(mTargetHeight)};
    ApplyScissor();
}

// The current target's framebuffer with the viewport, scissor rectangle and
// winding its orientation asks for.
void GlDevice::ApplyTarget()
{
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentFramebuffer());
    ApplyCullMode();
    ApplyViewport();
    ApplyScissor();
}

DeviceResult GlDevice::SetRenderTarget(unsigned index, GpuSurface* surface)
{
    auto* target = dynamic_cast<GlSurface*>(surface);
    if (index != 0 || target == nullptr || !target->IsRenderTarget() || !mContext->Use() ||
        (target->IsTexture() && target->GetFramebuffer() == 0))
    {
        return DeviceResult::InvalidCall;
    }
    BindTarget(target->IsTexture() ? target : nullptr);
    return DeviceResult::Ok;
}

DeviceResult GlDevice::SetViewport(const Viewport& viewport)
{
    if (viewport.mWidth == 0 || viewport.mHeight == 0 || !mContext->Use())
    {
        return DeviceResult::InvalidCall;
    }
    mViewport = viewport;
    ApplyViewport();
    return DeviceResult::Ok;
}

// A new version also tells the programs which way up the target is.
void GlDevice::ApplyViewport()
{
    ++mViewportVersion;
    glViewport(GLint(mViewport.mX), RowsFromBottom(int(mViewport.mY), int(mViewport.mHeight)),
               GLsizei(mViewport.mWidth), GLsizei(mViewport.mHeight));
    glDepthRange(mViewport.mMinZ, mViewport.mMaxZ);
}

DeviceResult GlDevice::SetScissorRect(const ScissorRect& rect)
{
    if (rect.mRight < rect.mLeft || rect.mBottom < rect.mTop || !mContext->Use())
    {
        return DeviceResult::InvalidCall;
    }
    mScissor = rect;
    ApplyScissor();
    return DeviceResult::Ok;
}

// Target rows of framebuffer objects count from the top in memory, so a
// rectangle from the top-left corner is their rectangle as it stands.
void GlDevice::ApplyScissor()
{
    EnableIf(GL_SCISSOR_TEST, mRenderStates[DeviceRenderState::ScissorTestEnable] != 0);
    const int height = mScissor.mBottom - mScissor.mTop;
    glScissor(mScissor.mLeft, RowsFromBottom(mScissor.mTop, height),
              mScissor.mRight - mScissor.mLeft, height);
}

// Programs turn positions over for framebuffer objects, so that a triangle
// that turns clockwise on the screen turns counter-clockwise by OpenGL's
// reckoning there, and clockwise in the window.
void GlDevice::ApplyCullMode()
{
    const uint32_t mode = mRenderStates[DeviceRenderState::CullMode];
    const bool clockwise = mode == uint32_t(CullMode::Clockwise);
    EnableIf(GL_CULL_FACE, mode != uint32_t(CullMode::None));
    glCullFace(GL_BACK);
    glFrontFace(clockwise != TargetIsWindow() ? GL_CW : GL_CCW);
}

// The window's back buffer holds the frame until it is presented; what it
// holds afterwards is the driver's business (Mesa's software rasteriser keeps
// it, as the framebuffer object does). A lockable back buffer keeps it in any
// case.
bool GlDevice::ReadPixels(int x, int y, int width, int height, std::vector<uint32_t>* pixels)
{
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || unsigned(x + width) > mTargetWidth ||
        unsigned(y + height) > mTargetHeight || !mContext->Use())
    {
        return false;
    }
    pixels->assign(size_t(width) * size_t(height), 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, CurrentFramebuffer());
    if (TargetIsWindow())
    {
        glReadBuffer(GL_BACK);
    }
    glReadPixels(x, RowsFromBottom(y, height), width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 pixels->data());
    if (TargetIsWindow())
    {
        for (int row = 0; row < height / 2; ++row)
        {
            std::swap_ranges(pixels->begin() + row * width, pixels->begin() + (row + 1) * width,
                             pixels->begin() + (height - 1 - row) * width);
        }
    }
    return glGetError() == GL_NO_ERROR;
}

} // namespace platform
