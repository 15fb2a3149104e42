/*
 * Loads vertex and pixel program pairs and keeps typed shortcuts to their variables. File shaders
 * go from DoLoad through LoadFromSource, built-in ones through InitBuiltIn, and both end in
 * TakeImpl, which installs the impl and runs the virtual InitVariables. The impl owns the
 * variables; the shader's pointers merely refer into it, so ForgetVariables goes with every
 * replacement or deletion of the impl. Setters store a value and flag it for recording.
 */
#include "Core/Render/Shader.h"

#include "Core/Base/Log.h"
#include "Core/File/FileUtils.h"
#include "Core/Render/Render.h"

namespace render
{

namespace
{

// A function-local static is constructed on first use, so a reader can be set even during static
// initialisation.
ShaderTextReader& Reader()
{
    static ShaderTextReader reader;
    return reader;
}

// Program texts come through the file manager, so they may sit in a pack; a
// UTF-8 signature is dropped before the text reaches the compiler. A missing
// or empty file fails.
PvResultEnum ReadProgramText(const std::wstring& path, std::string* text)
{
    if (Reader())
    {
        return Reader()(path, text);
    }
    *text = file::ReadTextFile(path);
    if (text->empty())
    {
        PV_LOG(L"Cannot read shader file %s\n") % path;
        return PV_FAIL;
    }
    return PV_OK;
}

} // namespace

void SetShaderTextReader(ShaderTextReader reader)
{
    Reader() = std::move(reader);
}

Shader::Shader() = default;

Shader::~Shader()
{
    // In a destructor this call resolves to Shader's own version; a subclass's part is already
    // gone by then.
    ForgetVariables();
    mImpl.reset();
}

void Shader::Release()
{
    resource::ResourceManager::Instance()->Release(this);
}

PvResultEnum Shader::DoLoad()
{
    if (mRender == nullptr)
    {
        return PV_FAIL;
    }
    std::string pixelSource;
    if (PvResultEnum result = ReadProgramText(mName + L"PS.hlsl", &pixelSource); result != PV_OK)
    {
        return result;
    }
    std::string vertexSource;
    if (PvResultEnum result = ReadProgramText(mName + L"VS.hlsl", &vertexSource); result != PV_OK)
    {
        return result;
    }
    return LoadFromSource(vertexSource, pixelSource);
}

PvResultEnum Shader::DoUnload()
{
    ForgetVariables();
    mImpl.reset();
    return PV_OK;
}

PvResultEnum Shader::InitVariables()
{
    // Needs mImpl in place. Running first, it gives the projection index 0 in the command stream;
    // the texture of a ShaderTextured follows at index 1.
    return mImpl->CreateVariable(mProjectionName, kProgramVertex, &mProjection);
}

PvResultEnum Shader::SetRender(Render* render)
{
    if (render == nullptr)
    {
        return PV_FAIL;
    }
    mRender = render;
    return PV_OK;
}

PvResultEnum Shader::LoadFromSource(const std::string& vertexSource, const std::string& pixelSource)
{
    if (mRender == nullptr || vertexSource.empty() || pixelSource.empty())
    {
        return PV_FAIL;
    }
    std::unique_ptr<ShaderImpl> impl;
    if (PvResultEnum result = mRender->CreateShader(vertexSource, pixelSource, &impl);
        result != PV_OK)
    {
        return result;
    }
    return TakeImpl(std::move(impl));
}

PvResultEnum Shader::InitBuiltIn(Render* render, std::unique_ptr<ShaderImpl> impl)
{
    if (PvResultEnum result = SetRender(render); result != PV_OK)
    {
        return result;
    }
    if (!impl)
    {
        return PV_FAIL;
    }
    if (PvResultEnum result = TakeImpl(std::move(impl)); result != PV_OK)
    {
        return result;
    }
    // Built-in shaders do not pass through DoLoad, so the flag is set by hand.
    mLoaded = true;
    return PV_OK;
}

PvResultEnum Shader::TakeImpl(std::unique_ptr<ShaderImpl> impl)
{
    ForgetVariables();
    mImpl = std::move(impl);
    if (PvResultEnum result = InitVariables(); result != PV_OK)
    {
        // A subclass can fail after the projection was created, for example on a missing sampler,
        // so the pointers already filled in are cleared before the impl that owns their targets
        // goes.
        ForgetVariables();
        mImpl.reset();
        return result;
    }
    return PV_OK;
}

void Shader::ForgetVariables()
{
    mProjection = nullptr;
}

void Shader::SetProjection(const math::Matrix4* projection)
{
    // Does nothing before loading. Pointers are compared, not contents, so a matrix edited in
    // place is not flagged by this call.
    if (mProjection == nullptr || mProjection->GetValue() == projection)
    {
        return;
    }
    mProjection->SetValue(projection);
    mProjection->SetChanged(true);
}

void ShaderTextured::Release()
{
    resource::ResourceManager::Instance()->Release(this);
}

PvResultEnum ShaderTextured::InitVariables()
{
    if (PvResultEnum result = Shader::InitVariables(); result != PV_OK)
    {
        return result;
    }
    return mImpl->CreateVariable(mTextureName, kProgramPixel, &mTexture);
}

void ShaderTextured::ForgetVariables()
{
    Shader::ForgetVariables();
    mTexture = nullptr;
}

void ShaderTextured::SetTexture(const Texture* texture)
{
    if (mTexture == nullptr || mTexture->GetValue() == texture)
    {
        return;
    }
    // SetValue only stores the pointer; SetChanged is what flags the variable and marks its impl
    // dirty.
    mTexture->SetValue(texture);
    mTexture->SetChanged(true);
}

} // namespace render
