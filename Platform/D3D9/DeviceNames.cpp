/*
 * Gives the graphics enumerations readable names and works out how many vertices a run of
 * primitives reads. The name functions return string literals, so the pointers stay valid for the
 * whole run and nobody frees them. The fake device builds its call log from these names, which
 * makes their exact spelling part of what a log comparison sees. It also bounds its draw calls
 * with the vertex count computed here.
 */
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Platform/D3D9/GraphicsDevice.h"

namespace platform
{

// The switches here have no default label, so a compiler that warns about unhandled enumerators
// can point at a new one; a value outside the enumeration drops through to the final return.
const char* ToString(DeviceResult result)
{
    switch (result)
    {
    case DeviceResult::Ok:
        return "Ok";
    case DeviceResult::DeviceLost:
        return "DeviceLost";
    case DeviceResult::DeviceNotReset:
        return "DeviceNotReset";
    case DeviceResult::DriverInternalError:
        return "DriverInternalError";
    case DeviceResult::OutOfVideoMemory:
        return "OutOfVideoMemory";
    case DeviceResult::OutOfMemory:
        return "OutOfMemory";
    case DeviceResult::InvalidCall:
        return "InvalidCall";
    case DeviceResult::Failed:
        return "Failed";
    }
    return "Unknown";
}

// Lists use fresh vertices for each primitive, while strips and fans share them: 4 triangles read
// 12 vertices as a list but 4 + 2 = 6 as a strip. A count of 0 still gives 1 for a line strip and
// 2 for a triangle strip or fan, so callers must turn away empty draws themselves.
unsigned PrimitiveVertexCount(PrimitiveType type, unsigned count)
{
    switch (type)
    {
    case PrimitiveType::PointList:
        return count;
    case PrimitiveType::LineList:
        return count * 2;
    case PrimitiveType::LineStrip:
        return count + 1;
    case PrimitiveType::TriangleList:
        return count * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
        return count + 2;
    }
    return 0;
}

const char* ToString(PrimitiveType type)
{
    switch (type)
    {
    case PrimitiveType::PointList:
        return "PointList";
    case PrimitiveType::LineList:
        return "LineList";
    case PrimitiveType::LineStrip:
        return "LineStrip";
    case PrimitiveType::TriangleList:
        return "TriangleList";
    case PrimitiveType::TriangleStrip:
        return "TriangleStrip";
    case PrimitiveType::TriangleFan:
        return "TriangleFan";
    }
    return "Unknown";
}

const char* ToString(DeviceRenderState state)
{
    switch (state)
    {
    case DeviceRenderState::AlphaBlendEnable:
        return "AlphaBlendEnable";
    case DeviceRenderState::SourceBlend:
        return "SourceBlend";
    case DeviceRenderState::DestinationBlend:
        return "DestinationBlend";
    case DeviceRenderState::SeparateAlphaBlendEnable:
        return "SeparateAlphaBlendEnable";
    case DeviceRenderState::SourceBlendAlpha:
        return "SourceBlendAlpha";
    case DeviceRenderState::DestinationBlendAlpha:
        return "DestinationBlendAlpha";
    case DeviceRenderState::ScissorTestEnable:
        return "ScissorTestEnable";
    case DeviceRenderState::ZEnable:
        return "ZEnable";
    case DeviceRenderState::ZWriteEnable:
        return "ZWriteEnable";
    case DeviceRenderState::CullMode:
        return "CullMode";
    case DeviceRenderState::VertexColor:
        return "VertexColor";
    case DeviceRenderState::AmbientMaterialSource:
        return "AmbientMaterialSource";
    case DeviceRenderState::SpecularMaterialSource:
        return "SpecularMaterialSource";
    }
    return "Unknown";
}

const char* ToString(SamplerState state)
{
    switch (state)
    {
    case SamplerState::MinFilter:
        return "MinFilter";
    case SamplerState::MagFilter:
        return "MagFilter";
    case SamplerState::MipFilter:
        return "MipFilter";
    case SamplerState::AddressU:
        return "AddressU";
    case SamplerState::AddressV:
        return "AddressV";
    }
    return "Unknown";
}

const char* ToString(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::A8R8G8B8:
        return "A8R8G8B8";
    case TextureFormat::Dxt1:
        return "Dxt1";
    case TextureFormat::Dxt3:
        return "Dxt3";
    case TextureFormat::Dxt5:
        return "Dxt5";
    }
    return "Unknown";
}

// Anything other than Vertex reads as "ps". These short forms appear in the fake's CompileShader
// and SetShaderConstant lines.
const char* ToString(ShaderStage stage)
{
    return stage == ShaderStage::Vertex ? "vs" : "ps";
}

} // namespace platform
