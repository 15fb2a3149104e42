// Mob shader, pixel program: the sprite's texel times the vertex colour times
// the unit's tint (color2, set from the unit's fillColor before it is drawn).
sampler2D TextureSampler : register(s0) = sampler_state
{
    MinFilter = LINEAR;
    MagFilter = LINEAR;
    MipFilter = LINEAR;
};

float4 color2;

struct PS_INPUT
{
    float4 diffuse : COLOR0;
    float2 uv : TEXCOORD0;
};

float4 pixel_shader(PS_INPUT input) : COLOR0
{
    return tex2D(TextureSampler, input.uv) * input.diffuse * color2;
}
