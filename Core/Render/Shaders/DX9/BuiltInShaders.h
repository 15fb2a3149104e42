#pragma once

// HLSL sources of the three built-in shader pairs. Vertex programs have the
// entry point "vertex_shader" and the projection "Proj"; pixel programs have
// "pixel_shader", and the textured ones sample "TextureSampler" with linear
// filtering.
namespace render
{

// Untextured geometry (SVertexGeom): position x, y, z and a colour.
extern const char* const gVertexShaderGeomText;
extern const char* const gPixelShaderGeomText;
// Texture times diffuse colour (SVertex2D).
extern const char* const gVertexShaderTexturedMultText;
extern const char* const gPixelShaderTexturedMultText;
// Texture colour blended towards the diffuse colour by the tint carried in
// the specular colour's green (tint) and blue (1 - tint) bytes (SVertex2D).
extern const char* const gVertexShaderTexturedTintText;
extern const char* const gPixelShaderTexturedTintText;

} // namespace render
