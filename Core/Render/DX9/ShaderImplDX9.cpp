/*
 * Compiles HLSL source into a vertex and a pixel program and gives access to their constants and
 * samplers. Each program goes through Compile, which keeps the code with its constant table, and
 * the device then makes the shader object from that code. Variables are found by name in those
 * tables, so a program must be compiled before its variables are asked for. They borrow pointers
 * to the table, the constant and the owning ShaderImplDX9, and must not be used once the owner or
 * the compiled code is gone. Setters fetch the device from RenderDX9 at each call and keep no copy
 * of it.
 */
#include "Core/Render/DX9/ShaderImplDX9.h"

#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/DX9/TextureDX9.h"

namespace render
{

namespace
{

using platform::DeviceResult;

constexpr const char kVertexEntry[] = "vertex_shader";
constexpr const char kVertexProfile[] = "vs_1_1";
constexpr const char kPixelEntry[] = "pixel_shader";
constexpr const char kPixelProfile[] = "ps_2_0";

// Folds each device error into PV_FAIL, so callers can't tell one cause from another.
PvResultEnum Check(DeviceResult result)
{
    return result == DeviceResult::Ok ? PV_OK : PV_FAIL;
}

} // namespace

// The typed pointer is kept beside the base's so that GetDevice can be reached without a cast.
ShaderImplDX9::ShaderImplDX9(RenderDX9* render) : ShaderImpl(render), mRenderDX9(render) {}

ShaderImplDX9::~ShaderImplDX9() = default;

// Messages of a successful compilation are the compiler's warnings; those of
// a failed one its errors, logged too so that a broken program file says
// what is wrong with it.
PvResultEnum ShaderImplDX9::Compile(platform::ShaderStage stage, const std::string& source,
                                    std::unique_ptr<platform::ShaderCode>* code)
{
    platform::GraphicsDevice* device = mRenderDX9->GetDevice();
    // The renderer holds no device until one has been made, so this fails instead of dereferencing
    // null.
    if (device == nullptr)
    {
        return PV_FAIL;
    }
    const bool vertex = stage == platform::ShaderStage::Vertex;
    std::string messages;
    const DeviceResult result =
        device->CompileShader(stage, source, vertex ? kVertexEntry : kPixelEntry,
                              vertex ? kVertexProfile : kPixelProfile, code, &messages);
    if (!messages.empty())
    {
        PV_LOG_BLOCK(L"%s\n") % base::ToWideString(messages, base::StringEncoding::Utf8);
    }
    return Check(result);
}

PvResultEnum ShaderImplDX9::CreateVertexShader(const std::string& source)
{
    mVertexSource = source;
    // Leaving here on failure matters: the line below dereferences the compiled code, and a
    // successful Compile also proves that the device exists.
    if (PvResultEnum result = Compile(platform::ShaderStage::Vertex, source, &mVertexCode);
        result != PV_OK)
    {
        return result;
    }
    return Check(mRenderDX9->GetDevice()->CreateVertexShader(*mVertexCode, &mVertexShader));
}

PvResultEnum ShaderImplDX9::CreatePixelShader(const std::string& source)
{
    mPixelSource = source;
    if (PvResultEnum result = Compile(platform::ShaderStage::Pixel, source, &mPixelCode);
        result != PV_OK)
    {
        return result;
    }
    return Check(mRenderDX9->GetDevice()->CreatePixelShader(*mPixelCode, &mPixelShader));
}

// Any program value other than kProgramVertex selects the pixel program. The result is null only
// when that program has no compiled code; an unknown name still gives a variable, with a null
// handle.
std::unique_ptr<ShaderScalarVariableImpl>
ShaderImplDX9::CreateScalarVariableImpl(const std::string& name, int program)
{
    const platform::ShaderCode* code =
        program == kProgramVertex ? mVertexCode.get() : mPixelCode.get();
    if (code == nullptr)
    {
        return nullptr;
    }
    const platform::ConstantTable& table = code->GetConstants();
    const platform::ShaderConstant* handle = table.Find(name);
    // A sampler can't take float values, so it is treated like a missing constant: HasConstant is
    // then false and the setters fail.
    if (handle != nullptr && handle->mKind == platform::ConstantKind::Sampler)
    {
        handle = nullptr;
    }
    return std::make_unique<ShaderScalarVariableImplDX9>(&table, handle, this, program, name);
}

// Looks in the pixel program alone. Unlike a scalar variable, a missing name or a constant that is
// no sampler gives null, because the texture variable's constructor dereferences its handle.
std::unique_ptr<ShaderTextureVariableImpl>
ShaderImplDX9::CreateTextureVariableImpl(const std::string& name)
{
    if (mPixelCode == nullptr)
    {
        return nullptr;
    }
    const platform::ConstantTable& table = mPixelCode->GetConstants();
    const platform::ShaderConstant* handle = table.Find(name);
    if (handle == nullptr || handle->mKind != platform::ConstantKind::Sampler)
    {
        return nullptr;
    }
    return std::make_unique<ShaderTextureVariableImplDX9>(&table, handle, this, name);
}

ShaderScalarVariableImplDX9::ShaderScalarVariableImplDX9(const platform::ConstantTable* table,
                                                         const platform::ShaderConstant* handle,
                                                         ShaderImplDX9* owner, int program,
                                                         std::string name)
    : mTable(table), mHandle(handle), mOwner(owner), mProgram(program), mName(std::move(name))
{
}

// Returns null for a missing constant as well as for a missing device, so the one null check in
// each setter also guards its use of *mHandle.
platform::GraphicsDevice* ShaderScalarVariableImplDX9::Device() const
{
    return mHandle != nullptr ? mOwner->GetRenderDX9()->GetDevice() : nullptr;
}

PvResultEnum ShaderScalarVariableImplDX9::SetMatrix(const math::Matrix4& value)
{
    platform::GraphicsDevice* device = Device();
    // Passes the address of the first element, so the matrix must keep its floats contiguous from
    // m0 on.
    return device != nullptr ? Check(mTable->SetMatrix(*device, *mHandle, &value.m0)) : PV_FAIL;
}

PvResultEnum ShaderScalarVariableImplDX9::SetVector4(const math::Point4& value)
{
    platform::GraphicsDevice* device = Device();
    const float vector[4] = {value.x, value.y, value.z, value.w};
    return device != nullptr ? Check(mTable->SetVector(*device, *mHandle, vector)) : PV_FAIL;
}

PvResultEnum ShaderScalarVariableImplDX9::SetVector3(const math::Point3& value)
{
    platform::GraphicsDevice* device = Device();
    return device != nullptr
               ? Check(mTable->SetVector3(*device, *mHandle, value.x, value.y, value.z))
               : PV_FAIL;
}

PvResultEnum ShaderScalarVariableImplDX9::SetVector2(float x, float y)
{
    platform::GraphicsDevice* device = Device();
    return device != nullptr ? Check(mTable->SetVector2(*device, *mHandle, x, y)) : PV_FAIL;
}

PvResultEnum ShaderScalarVariableImplDX9::SetFloat(float value)
{
    platform::GraphicsDevice* device = Device();
    return device != nullptr ? Check(mTable->SetFloat(*device, *mHandle, value)) : PV_FAIL;
}

// The handle must not be null: its description is copied here, and the stage number is later read
// from that copy.
ShaderTextureVariableImplDX9::ShaderTextureVariableImplDX9(const platform::ConstantTable* table,
                                                           const platform::ShaderConstant* handle,
                                                           ShaderImplDX9* owner, std::string name)
    : mTable(table), mHandle(handle), mDescription(*handle), mOwner(owner), mName(std::move(name))
{
}

PvResultEnum ShaderTextureVariableImplDX9::SetTexture(const Texture* texture)
{
    platform::GraphicsDevice* device = mOwner->GetRenderDX9()->GetDevice();
    if (device == nullptr)
    {
        return PV_FAIL;
    }
    // The cast gives null both for a null texture and for one of another back end. Either way null
    // is bound to the stage, as it is for a TextureDX9 whose device texture has been released.
    const auto* owned = dynamic_cast<const TextureDX9*>(texture);
    return Check(device->SetTexture(mDescription.mRegister,
                                    owned != nullptr ? owned->GetGpuTexture() : nullptr));
}

} // namespace render
