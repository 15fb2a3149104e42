#pragma once

#include "Core/Render/ShaderImpl.h"
#include "Platform/D3D9/GraphicsDevice.h"

#include <memory>
#include <string>

namespace render
{

class RenderDX9;

// A vertex and pixel program pair compiled from HLSL by the device, with the
// constant tables its variables are found in.
class ShaderImplDX9 : public ShaderImpl
{
public:
    explicit ShaderImplDX9(RenderDX9* render);
    ~ShaderImplDX9() override;

    // Compile the source (entry "vertex_shader" for "vs_1_1", "pixel_shader"
    // for "ps_2_0") and make the program; the compiler's messages of a
    // successful compilation go to the log.
    PvResultEnum CreateVertexShader(const std::string& source);
    PvResultEnum CreatePixelShader(const std::string& source);

    std::unique_ptr<ShaderScalarVariableImpl> CreateScalarVariableImpl(const std::string& name,
                                                                       int program) override;
    std::unique_ptr<ShaderTextureVariableImpl>
    CreateTextureVariableImpl(const std::string& name) override;

    RenderDX9* GetRenderDX9() const { return mRenderDX9; }
    platform::GpuVertexShader* GetVertexShader() const { return mVertexShader.get(); }
    platform::GpuPixelShader* GetPixelShader() const { return mPixelShader.get(); }

private:
    // Compiles one program; code receives it with its constant table.
    PvResultEnum Compile(platform::ShaderStage stage, const std::string& source,
                         std::unique_ptr<platform::ShaderCode>* code);

    RenderDX9* mRenderDX9;
    std::unique_ptr<platform::GpuVertexShader> mVertexShader;
    std::unique_ptr<platform::GpuPixelShader> mPixelShader;
    std::unique_ptr<platform::ShaderCode> mVertexCode; // holds the vertex constant table
    std::unique_ptr<platform::ShaderCode> mPixelCode;
    std::string mVertexSource;
    std::string mPixelSource;
};

// A float, vector or matrix constant of one program. Without a constant of
// that name in the program the variable still exists; its setters fail.
class ShaderScalarVariableImplDX9 : public ShaderScalarVariableImpl
{
public:
    ShaderScalarVariableImplDX9(const platform::ConstantTable* table,
                                const platform::ShaderConstant* handle, ShaderImplDX9* owner,
                                int program, std::string name);

    PvResultEnum SetMatrix(const math::Matrix4& value) override;
    PvResultEnum SetVector4(const math::Point4& value) override;
    PvResultEnum SetVector3(const math::Point3& value) override;
    PvResultEnum SetVector2(float x, float y) override;
    PvResultEnum SetFloat(float value) override;
    bool HasConstant() const override { return mHandle != nullptr; }

    const std::string& GetName() const { return mName; }
    int GetProgram() const { return mProgram; }

private:
    platform::GraphicsDevice* Device() const;

    const platform::ConstantTable* mTable;
    const platform::ShaderConstant* mHandle;
    ShaderImplDX9* mOwner;
    int mProgram;
    std::string mName;
};

// A sampler of the pixel program: its register is the texture stage.
class ShaderTextureVariableImplDX9 : public ShaderTextureVariableImpl
{
public:
    ShaderTextureVariableImplDX9(const platform::ConstantTable* table,
                                 const platform::ShaderConstant* handle, ShaderImplDX9* owner,
                                 std::string name);

    // Binds the texture (null: none) to the sampler's stage.
    PvResultEnum SetTexture(const Texture* texture) override;

    unsigned GetStage() const { return mDescription.mRegister; }
    const std::string& GetName() const { return mName; }

private:
    const platform::ConstantTable* mTable;
    const platform::ShaderConstant* mHandle;
    platform::ShaderConstant mDescription;
    ShaderImplDX9* mOwner;
    std::string mName;
};

} // namespace render
