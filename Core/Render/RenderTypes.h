#pragma once

#include "Core/Base/Matrix.h"

#include <cstdint>

namespace render
{

class Texture;
class ShaderImpl;
class VertexBufferImpl;
class IndexBufferImpl;

// Opcodes of the render command stream. Each is a 32-bit value followed by its
// operands (32-bit values unless noted; pointers at native width):
//  0 clear: flags, colour r g b a (floats), z (float), stencil
//  1 begin scene, 2 end scene, 3 present: no operands
//  4 set target: texture pointer; 5 set the back buffer as target
//  6 set shader: impl pointer
//  7 shader variables: impl pointer, count (byte), then per variable its index
//    (byte) and value (a pointer, or 4 floats)
//  8 vertex format id; 9 vertex buffer pointer; 10 index buffer pointer
// 11 blend mode; 12 scissor on (byte); 13 scissor rectangle x y w h (int32,
//    target pixels); 14 depth test (byte), then depth write (byte) when the test is on
// 16 draw: primitive, first vertex, primitive count
// 17 draw indexed: primitive, index size (bytes), first index, primitive count,
//    lowest vertex, vertex range length
// 18 end of stream. 15 and values above 18 carry nothing and are skipped.
enum RenderOpcode : uint32_t
{
    kOpClear = 0,
    kOpBeginScene = 1,
    kOpEndScene = 2,
    kOpPresent = 3,
    kOpSetTarget = 4,
    kOpSetBackBuffer = 5,
    kOpSetShader = 6,
    kOpShaderVariables = 7,
    kOpSetVertexFormat = 8,
    kOpSetVertexBuffer = 9,
    kOpSetIndexBuffer = 10,
    kOpSetBlendMode = 11,
    kOpEnableScissor = 12,
    kOpSetScissorRect = 13,
    kOpSetDepthState = 14,
    kOpUnused = 15,
    kOpDraw = 16,
    kOpDrawIndexed = 17,
    kOpEnd = 18,
};

// Primitive types of Draw and DrawIndexed; back ends draw any other value as a
// triangle list.
enum PrimitiveType
{
    kPrimitivePointList = 0,
    kPrimitiveLineList = 1,
    kPrimitiveLineStrip = 2,
    kPrimitiveTriangleList = 3,
    kPrimitiveTriangleStrip = 4,
    kPrimitiveTriangleFan = 5,
    kPrimitiveNone = 6,
};

enum BlendMode
{
    kBlendOpaque = 0,
    kBlendAlpha = 1,
    kBlendAdditive = 2,
};

enum ClearFlags : unsigned
{
    kClearColor = 1,
    kClearDepth = 2,
    kClearStencil = 4,
};

// Where drawing goes: a target texture (null: the back buffer) and the
// transform from design coordinates to its pixels.
struct TargetRecord
{
    Texture* mTexture = nullptr;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
};

// The drawing state a drawing context holds and hands to the renderer.
struct RenderState
{
    TargetRecord mTarget;
    ShaderImpl* mShaderImpl = nullptr;
    VertexBufferImpl* mVertexBuffer = nullptr;
    IndexBufferImpl* mIndexBuffer = nullptr;
    int mBlendMode = kBlendOpaque;
    bool mScissorOn = false;
    float mScissorRect[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // x, y, width, height in design units
    bool mDepthTestOn = false;
    bool mDepthWriteOn = true;
};

// Filled by the application for the renderer's start and mode switches.
struct RenderInitParam
{
    uint32_t mWidth = 0; // back buffer
    uint32_t mHeight = 0;
    bool mWindowed = true;
    bool mUseOrthoProjection = true;
    math::Matrix4 mProjection; // used when mUseOrthoProjection is false
    // Letterbox transform from design coordinates to back-buffer pixels.
    float mTargetScaleX = 1.0f;
    float mTargetScaleY = 1.0f;
    float mTargetOffsetX = 0.0f;
    float mTargetOffsetY = 0.0f;
};

// What the device offers, recorded by the back end when it starts.
struct RenderCaps
{
    unsigned mMaxPrimitiveCount = 0;
    unsigned mMaxTextureWidth = 0;
    unsigned mMaxTextureHeight = 0;
    unsigned mMaxVertexIndex = 0;
    bool mMoreThanTwoBlendStages = false;
    bool mVertexShader10 = false;
    bool mVertexShader20 = false;
    bool mPixelShader10 = false;
    bool mPixelShader20 = false;
    bool mDxt1 = false;
    bool mDxt2 = false;
    bool mDxt3 = false;
    bool mDxt4 = false;
    bool mDxt5 = false;
    bool mScissorTest = false;
    bool mAnisotropicMin = false;
    bool mAnisotropicMag = false;
};

} // namespace render
