#pragma once

#include "Core/Base/Matrix.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Resource/ResourceManager.h"

#include <functional>
#include <memory>
#include <string>

namespace render
{

class Render;
class Texture;

// Reads a whole program text file (UTF-8) into text; 0 or a failure. File
// shaders read their programs through the file manager (file::ReadTextFile)
// unless a reader is set here; null restores the file manager.
using ShaderTextReader = std::function<PvResultEnum(const std::wstring& path, std::string* text)>;
void SetShaderTextReader(ShaderTextReader reader);

// A shader pair as a resource. A file shader is named by its folder ending in
// "/"; its programs are that name followed by "VS.hlsl" and "PS.hlsl". The
// vertex program declares the projection "Proj".
class Shader : public resource::Resource
{
public:
    Shader();
    ~Shader() override;

    void Release() override;
    PvResultEnum Init() override { return PV_OK; }
    // Reads name + "PS.hlsl" and name + "VS.hlsl" and loads from them.
    PvResultEnum DoLoad() override;
    // Deletes the impl and its variables.
    PvResultEnum DoUnload() override;
    // Creates the projection variable; subclasses create theirs and run this.
    virtual PvResultEnum InitVariables();

    // 1 for null; must precede Load.
    PvResultEnum SetRender(Render* render);
    // Builds the pair from program texts (an empty text fails) and creates the
    // variables.
    PvResultEnum LoadFromSource(const std::string& vertexSource, const std::string& pixelSource);
    // A built-in shader of the Render: takes its impl, creates the variables
    // and counts as loaded.
    PvResultEnum InitBuiltIn(Render* render, std::unique_ptr<ShaderImpl> impl);

    // Flags the projection as changed when the pointer differs; the matrix must
    // stay valid until the frame is executed.
    void SetProjection(const math::Matrix4* projection);

    ShaderImpl* GetImpl() const { return mImpl.get(); }
    Render* GetRender() const { return mRender; }
    ShaderMatrixPointer* GetProjectionVariable() const { return mProjection; }

protected:
    // Runs InitVariables over a new impl; on failure the impl is dropped.
    PvResultEnum TakeImpl(std::unique_ptr<ShaderImpl> impl);
    virtual void ForgetVariables();

    Render* mRender = nullptr;
    std::unique_ptr<ShaderImpl> mImpl;
    std::string mProjectionName = "Proj";
    ShaderMatrixPointer* mProjection = nullptr;
};

// A shader that samples one texture through "TextureSampler".
class ShaderTextured : public Shader
{
public:
    void Release() override;
    PvResultEnum InitVariables() override;

    // Flags the texture variable as changed when the texture differs.
    void SetTexture(const Texture* texture);

    ShaderTexture* GetTextureVariable() const { return mTexture; }

protected:
    void ForgetVariables() override;

    std::string mTextureName = "TextureSampler";
    ShaderTexture* mTexture = nullptr;
};

} // namespace render
