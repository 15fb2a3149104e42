/*
 * Maps the renderer's virtual slots onto one platform::GraphicsDevice, with a matching class for
 * each kind of resource. The renderer's Create calls hand ownership to the caller through a
 * unique_ptr out-parameter, while the DoSet slots only borrow plain pointers. Each resource class
 * is built from a DeviceRender, holds a plain device pointer and owns its GPU objects. Those
 * constructors cannot return a result, so making the GPU object is a separate call whose
 * PvResultEnum has to be checked before the resource is used.
 */
#pragma once

// A minimal back end of Render over a platform::GraphicsDevice, with no
// window: buffers, render-target textures, shaders compiled by the device,
// and the device slots mapped onto device calls. Over the fake device it
// serves tests, benchmarks and tools that load pictures and fonts headless.

#include "Core/Render/Buffer.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/Render.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/Texture.h"
#include "Platform/D3D9/GraphicsDevice.h"

#include <memory>
#include <string>

namespace render
{

// The plain pointer mDevice does not keep the device alive, so the device has to stay valid for as
// long as this object uses it.
class DeviceRender : public Render
{
public:
    // Behaviour flags as the Direct3D 9 back end sets them: a target change
    // records the scissor again.
    explicit DeviceRender(platform::GraphicsDevice* device);
    // Members are destroyed after the destructor body and before the Render base, so mBackBuffer
    // still exists while the body runs.
    ~DeviceRender() override;

    // Sets the three behaviour flags of the front end.
    void SetBehaviour(bool resetStateOnBeginFrame, bool targetChangeResetsState,
                      bool targetChangeResetsScissor);
    // InitRender with a back buffer of width x height and the identity
    // letterbox transform.
    PvResultEnum Start(unsigned width = 1366, unsigned height = 768);

    platform::GraphicsDevice* GetDevice() const { return mDevice; }

    PvResultEnum InitRender(app::Window* window, const RenderInitParam& param) override;
    // Takes no size or usage: the texture gets those from a later CreateFromImage,
    // CreateRenderTarget or CreateDynamic call on the object handed out.
    PvResultEnum CreateTexture(std::unique_ptr<Texture>* out) override;
    PvResultEnum CreateShader(const std::string& vertexSource, const std::string& pixelSource,
                              std::unique_ptr<ShaderImpl>* out) override;
    PvResultEnum CreateGeomShader(std::unique_ptr<ShaderImpl>* out) override;
    PvResultEnum CreateTexturedShader(std::unique_ptr<ShaderImpl>* out) override;
    PvResultEnum CreateTintShader(std::unique_ptr<ShaderImpl>* out) override;
    // The format arrives as a pointer, but DeviceVertexBuffer takes it by reference, so it must
    // not be null by the time that object is built.
    PvResultEnum CreateVertexBuffer(const VertexFormat* format, int count, bool dynamic,
                                    std::unique_ptr<VertexBufferImpl>* out) override;
    PvResultEnum CreateIndexBuffer(int indexSize, int count, bool dynamic,
                                   std::unique_ptr<IndexBufferImpl>* out) override;
    bool CheckDevice() override;

    PvResultEnum DoClear(unsigned flags, const Color& color, float z,
                         uint32_t stencil) override;
    PvResultEnum DoBeginScene() override;
    PvResultEnum DoEndScene() override;
    PvResultEnum DoPresent() override;
    // This slot and the shader and buffer slots receive base-class pointers, while GetGpu,
    // GetSurface and Bind exist only on the Device classes; a resource of another back end cannot
    // stand in for them.
    PvResultEnum DoSetRenderTarget(Texture* texture) override;
    PvResultEnum DoSetShader(ShaderImpl* impl) override;
    PvResultEnum DoSetVertexFormat(int formatId) override;
    PvResultEnum DoSetVertexBuffer(VertexBufferImpl* buffer) override;
    PvResultEnum DoSetIndexBuffer(IndexBufferImpl* buffer) override;
    PvResultEnum DoSetBlendMode(int mode) override;
    PvResultEnum DoEnableScissor(bool on) override;
    // An array parameter is really a pointer, so the compiler does not check that the caller
    // passes four ints.
    PvResultEnum DoSetScissorRect(const int rect[4]) override;
    PvResultEnum DoSetDepthState(bool test, bool write) override;
    PvResultEnum DoDraw(int primitive, int firstVertex, int primitiveCount) override;
    // The count is in primitives, not indices: a quad drawn as a list of 2 triangles reads 6
    // indices but touches only 4 vertices, the range that lowestVertex and vertexCount describe.
    PvResultEnum DoDrawIndexed(int primitive, int indexSize, int firstIndex, int primitiveCount,
                               int lowestVertex, int vertexCount) override;

private:
    platform::GraphicsDevice* mDevice;
    std::unique_ptr<platform::GpuSurface> mBackBuffer;
};

class DeviceVertexBuffer : public VertexBufferImpl
{
public:
    DeviceVertexBuffer(DeviceRender* render, const VertexFormat& format);
    // The constructor is not told the count, so the GPU buffer cannot be sized before this call.
    PvResultEnum Create(int count, bool dynamic);
    PvResultEnum Lock() override;
    PvResultEnum Unlock() override;
    // Takes no arguments, so whatever is needed to bring the buffer back must already be kept in
    // the object.
    PvResultEnum Restore() override;
    PvResultEnum Release() override;
    // Lends the pointer without giving up ownership; it dangles once mGpu is reset or replaced, so
    // fetch it again for each use.
    platform::GpuVertexBuffer* GetGpu() const { return mGpu.get(); }

private:
    platform::GraphicsDevice* mDevice;
    std::unique_ptr<platform::GpuVertexBuffer> mGpu;
    bool mDynamic = false;
};

class DeviceIndexBuffer : public IndexBufferImpl
{
public:
    // The index size is fixed for the life of the object, while the count and the dynamic flag
    // come with Create.
    DeviceIndexBuffer(DeviceRender* render, int indexSize);
    PvResultEnum Create(int count, bool dynamic);
    PvResultEnum Lock() override;
    PvResultEnum Unlock() override;
    PvResultEnum Restore() override;
    PvResultEnum Release() override;
    platform::GpuIndexBuffer* GetGpu() const { return mGpu.get(); }

private:
    platform::GraphicsDevice* mDevice;
    std::unique_ptr<platform::GpuIndexBuffer> mGpu;
    bool mDynamic = false;
};

// Managed textures made from images, render-target and dynamic textures.
class DeviceTexture : public Texture
{
public:
    explicit DeviceTexture(DeviceRender* render);
    PvResultEnum CreateFromImage(ImageData& image) override;
    PvResultEnum CreateRenderTarget(int width, int height) override;
    PvResultEnum CreateDynamic(int width, int height) override;
    PvResultEnum Restore() override;
    PvResultEnum Release() override;
    PvResultEnum Lock(int* pixelCount, int* pitch, void** bits) override;
    PvResultEnum Unlock() override;
    platform::GpuTexture* GetGpu() const { return mGpu.get(); }
    // Unlike GetGpu this is not const, so a call may change the texture object. The surface stays
    // owned by the texture.
    platform::GpuSurface* GetSurface();

private:
    // Usage is a parameter, so textures of different kinds can be made through one path.
    PvResultEnum Make(int width, int height, platform::TextureUsage usage);

    platform::GraphicsDevice* mDevice;
    std::unique_ptr<platform::GpuTexture> mGpu;
    // Declared after mGpu so that it is destroyed first: members go in reverse order, and the
    // surface is let go before its texture.
    std::unique_ptr<platform::GpuSurface> mSurface;
};

class DeviceShaderImpl : public ShaderImpl
{
public:
    explicit DeviceShaderImpl(DeviceRender* render);
    PvResultEnum Create(const std::string& vertexSource, const std::string& pixelSource);
    PvResultEnum Bind();

    // The caller owns the returned variable. A scalar variable is tied to a program number as well
    // as a name, a texture variable to a name alone.
    std::unique_ptr<ShaderScalarVariableImpl>
    CreateScalarVariableImpl(const std::string& name, int program) override;
    std::unique_ptr<ShaderTextureVariableImpl>
    CreateTextureVariableImpl(const std::string& name) override;

private:
    platform::GraphicsDevice* mDevice;
    // The compiled code is a member beside the shader objects, so it can outlive the Create call;
    // declared first, it is also destroyed after them.
    std::unique_ptr<platform::ShaderCode> mVertexCode;
    std::unique_ptr<platform::ShaderCode> mPixelCode;
    std::unique_ptr<platform::GpuVertexShader> mVertexShader;
    std::unique_ptr<platform::GpuPixelShader> mPixelShader;
};

} // namespace render
