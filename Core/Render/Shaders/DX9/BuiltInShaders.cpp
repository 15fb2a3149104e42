/*
 * Supplies HLSL text for drawing coloured geometry and textured quads. In each pair the vertex
 * program multiplies the position by Proj and passes its colours and coordinates on, and the pixel
 * program computes the final colour from the interpolated values. The two halves are linked only
 * by semantics such as COLOR0 and TEXCOORD0, so a change to a vertex output needs the same change
 * in the pixel input.
 */
#include "Core/Render/Shaders/DX9/BuiltInShaders.h"

namespace render
{

// The position arrives as three floats; the added w of 1.0 lets the translation in Proj take
// effect. Positions are row vectors, multiplied from the left.
const char* const gVertexShaderGeomText = R"(//gVertexShaderGeomText
float4x4 Proj;

struct VS_INPUT
{
    float3 position : POSITION;
    float4 color : COLOR0;
};

struct VS_OUTPUT
{
    float4 position : POSITION;
    float4 color : COLOR0;
};

VS_OUTPUT vertex_shader(VS_INPUT input)
{
    VS_OUTPUT output;
    output.position = mul(float4(input.position, 1.0), Proj);
    output.color = input.color;
    return output;
}
)";

const char* const gPixelShaderGeomText = R"(//gPixelShaderGeomText
struct PS_INPUT
{
    float4 color : COLOR0;
};

float4 pixel_shader(PS_INPUT input) : COLOR0
{
    return input.color;
}
)";

// The input repeats the SVertex2D elements. Specular is accepted but not passed on, so tint bytes
// have no effect with this pair.
const char* const gVertexShaderTexturedMultText = R"(//gVertexShaderTexturedMultText
float4x4 Proj;

struct VS_INPUT
{
    float4 position : POSITION;
    float4 diffuse : COLOR0;
    float4 specular : COLOR1;
    float2 uv : TEXCOORD0;
};

struct VS_OUTPUT
{
    float4 position : POSITION;
    float4 diffuse : COLOR0;
    float2 uv : TEXCOORD0;
};

VS_OUTPUT vertex_shader(VS_INPUT input)
{
    VS_OUTPUT output;
    output.position = mul(input.position, Proj);
    output.diffuse = input.diffuse;
    output.uv = input.uv;
    return output;
}
)";

// Multiplies channel by channel, alpha included: opaque white diffuse leaves the texel unchanged,
// and a diffuse alpha of 0.5 halves the texel's alpha.
const char* const gPixelShaderTexturedMultText = R"(//gPixelShaderTexturedMultText
sampler2D TextureSampler : register(s0) = sampler_state
{
    MinFilter = LINEAR;
    MagFilter = LINEAR;
    MipFilter = LINEAR;
};

struct PS_INPUT
{
    float4 diffuse : COLOR0;
    float2 uv : TEXCOORD0;
};

float4 pixel_shader(PS_INPUT input) : COLOR0
{
    return input.diffuse * tex2D(TextureSampler, input.uv);
}
)";

const char* const gVertexShaderTexturedTintText = R"(//gVertexShaderTexturedTintText
float4x4 Proj;

struct VS_INPUT
{
    float4 position : POSITION;
    float4 diffuse : COLOR0;
    float4 specular : COLOR1;
    float2 uv : TEXCOORD0;
};

struct VS_OUTPUT
{
    float4 position : POSITION;
    float4 diffuse : COLOR0;
    float2 tint : TEXCOORD1;
    float2 uv : TEXCOORD0;
};

VS_OUTPUT vertex_shader(VS_INPUT input)
{
    VS_OUTPUT output;
    output.position = mul(input.position, Proj);
    output.diffuse = input.diffuse;
    // Green carries the tint, blue its complement.
    output.tint = float2(input.specular.g, input.specular.b);
    output.uv = input.uv;
    return output;
}
)";

// Weights the texel by tint.y and the diffuse colour by tint.x. With a tint byte of 64 the weights
// are 191/255 = 0.749 and 64/255 = 0.251, so texel red 1.0 over diffuse red 0.0 gives 0.749. Alpha
// is a plain product whatever the tint, so the texture's outline survives a full tint.
const char* const gPixelShaderTexturedTintText = R"(//gPixelShaderTexturedTintText
sampler2D TextureSampler : register(s0) = sampler_state
{
    MinFilter = LINEAR;
    MagFilter = LINEAR;
    MipFilter = LINEAR;
};

struct PS_INPUT
{
    float4 diffuse : COLOR0;
    float2 tint : TEXCOORD1;
    float2 uv : TEXCOORD0;
};

float4 pixel_shader(PS_INPUT input) : COLOR0
{
    float4 texel = tex2D(TextureSampler, input.uv);
    float4 color;
    color.rgb = texel.rgb * input.tint.y + input.diffuse.rgb * input.tint.x;
    color.a = texel.a * input.diffuse.a;
    return color;
}
)";

} // namespace render
