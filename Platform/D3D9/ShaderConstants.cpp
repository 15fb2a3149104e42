/*
 * Finds a program's constants by name and writes their values through the device. A caller looks a
 * constant up once with Find and hands it to a setter, which adds the table's stage and a fixed
 * float count; the device's result comes back unchanged.
 */
#include "Platform/D3D9/ShaderConstants.h"

#include "Platform/D3D9/GraphicsDevice.h"

namespace platform
{

// The first match wins if a name was added twice. The pointer refers into the table's own vector,
// so a later Add can leave it dangling.
const ShaderConstant* ConstantTable::Find(const std::string& name) const
{
    for (const ShaderConstant& constant : mConstants)
    {
        if (constant.mName == name)
        {
            return &constant;
        }
    }
    return nullptr;
}

DeviceResult ConstantTable::SetMatrix(GraphicsDevice& device, const ShaderConstant& constant,
                                      const float matrix[16]) const
{
    return device.SetShaderConstant(mStage, constant, matrix, 16);
}

DeviceResult ConstantTable::SetVector(GraphicsDevice& device, const ShaderConstant& constant,
                                      const float vector[4]) const
{
    return device.SetShaderConstant(mStage, constant, vector, 4);
}

DeviceResult ConstantTable::SetVector3(GraphicsDevice& device, const ShaderConstant& constant,
                                       float x, float y, float z) const
{
    // With w at 1 a 4x4 matrix applies its translation; a direction needs SetVector with w 0.
    const float padded[4] = {x, y, z, 1.0f};
    return SetVector(device, constant, padded);
}

DeviceResult ConstantTable::SetVector2(GraphicsDevice& device, const ShaderConstant& constant,
                                       float x, float y) const
{
    const float padded[4] = {x, y, 0.0f, 1.0f};
    return SetVector(device, constant, padded);
}

DeviceResult ConstantTable::SetFloat(GraphicsDevice& device, const ShaderConstant& constant,
                                     float value) const
{
    return device.SetShaderConstant(mStage, constant, &value, 1);
}

} // namespace platform
