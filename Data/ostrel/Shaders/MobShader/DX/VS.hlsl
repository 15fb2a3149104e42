// Mob shader, vertex program: places the quads of a unit's sprite and hands
// their colour and texture coordinates to the pixel program.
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
