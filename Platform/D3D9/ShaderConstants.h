#pragma once

// Compiled shader programs and their constant tables: the constants a program
// declares, found by name, and the helpers that write their values through
// the device.

#include <string>
#include <vector>

namespace platform
{

class GraphicsDevice;
enum class DeviceResult;

enum class ShaderStage
{
    Vertex,
    Pixel,
};

enum class ConstantKind
{
    Float,
    Vector, // float2 to float4
    Matrix, // float4x4
    Sampler,
};

// One top-level constant of a program. The register is the first constant
// register it occupies; for a sampler it is the texture unit.
struct ShaderConstant
{
    std::string mName;
    ConstantKind mKind = ConstantKind::Vector;
    unsigned mRegister = 0;
    unsigned mRegisterCount = 1;
};

// The constants of one program, in declaration order.
class ConstantTable
{
public:
    ConstantTable() = default;
    explicit ConstantTable(ShaderStage stage) : mStage(stage) {}

    void Add(const ShaderConstant& constant) { mConstants.push_back(constant); }
    // Top-level lookup by exact name; null when the program has no such constant.
    const ShaderConstant* Find(const std::string& name) const;

    ShaderStage GetStage() const { return mStage; }
    const std::vector<ShaderConstant>& GetConstants() const { return mConstants; }

    // Value layouts passed to GraphicsDevice::SetShaderConstant:
    // a matrix is 16 floats, row-major for row vectors, so that mul(v, M) in
    // the program gives the product of the row vector v and the matrix; a
    // vector is 4 floats (two-component values are padded to (x, y, 0, 1),
    // three-component ones to (x, y, z, 1)); a float is 1 float.
    DeviceResult SetMatrix(GraphicsDevice& device, const ShaderConstant& constant,
                           const float matrix[16]) const;
    DeviceResult SetVector(GraphicsDevice& device, const ShaderConstant& constant,
                           const float vector[4]) const;
    DeviceResult SetVector3(GraphicsDevice& device, const ShaderConstant& constant, float x,
                            float y, float z) const;
    DeviceResult SetVector2(GraphicsDevice& device, const ShaderConstant& constant, float x,
                            float y) const;
    DeviceResult SetFloat(GraphicsDevice& device, const ShaderConstant& constant,
                          float value) const;

private:
    ShaderStage mStage = ShaderStage::Vertex;
    std::vector<ShaderConstant> mConstants;
};

// A compiled program of one stage. Devices derive from it to keep their own
// form of the code.
class ShaderCode
{
public:
    explicit ShaderCode(ShaderStage stage) : mStage(stage), mConstants(stage) {}
    virtual ~ShaderCode() = default;

    ShaderStage GetStage() const { return mStage; }
    const ConstantTable& GetConstants() const { return mConstants; }
    ConstantTable& GetConstants() { return mConstants; }

private:
    ShaderStage mStage;
    ConstantTable mConstants;
};

} // namespace platform
