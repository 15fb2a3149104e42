#pragma once

// Run-time compilation of HLSL programs for the OpenGL device: glslang's HLSL
// front end makes SPIR-V, SPIRV-Cross turns it into GLSL 330. The result keeps
// the program's constant table (found by name through reflection, with the
// constant registers an HLSL compiler gives them) and is ready to be compiled
// and linked by OpenGL. No OpenGL call is made here.
//
// How the GLSL meets the device:
// - vertex inputs sit at fixed attribute locations by semantic (GlAttribute);
// - values passed from the vertex to the pixel program are named after their
//   semantic, so that separately compiled programs link;
// - constants of the $Global block are plain uniforms "zv_VSGlobals.m<n>" /
//   "zv_PSGlobals.m<n>", samplers "zv_PSSampler<n>", each set by the device
//   from its constant registers and texture units;
// - the vertex program ends by moving positions by half a pixel and turning
//   them upside down with the uniform "zv_PosFixup" (see GlDevice.h), so that
//   Direct3D's pixel centres and top-down rows come out of OpenGL; below
//   shader model 3.0 it also clamps its colour outputs to 0..1, as colour
//   registers do.

#include "Platform/D3D9/GraphicsDevice.h"

#include <memory>
#include <string>
#include <vector>

namespace platform
{

// Attribute locations of the vertex elements.
enum GlAttribute : unsigned
{
    kGlAttribPosition = 0,
    kGlAttribNormal = 1,
    kGlAttribDiffuse = 2,
    kGlAttribSpecular = 3,
    kGlAttribTexCoord0 = 4, // sets 0 to 7 at 4 to 11
    kGlAttribCount = 12,
};

// A constant as the GLSL program names it.
struct GlUniform
{
    std::string mName;
    unsigned mComponents = 4; // floats of a float or vector constant
};

// A compiled program: GLSL text and, parallel to the constant table, the GLSL
// names of the constants.
class GlslShaderCode : public ShaderCode
{
public:
    explicit GlslShaderCode(ShaderStage stage) : ShaderCode(stage) {}

    std::string mGlsl;
    std::vector<GlUniform> mUniforms;
};

// Compiles source for a profile ("vs_1_1" to "vs_3_0", "ps_2_0" to "ps_3_0")
// from the entry point. Ok: code holds a GlslShaderCode and messages the
// compiler's warnings (often empty). Failed: messages holds the errors.
DeviceResult CompileHlslToGlsl(ShaderStage stage, const std::string& source,
                               const std::string& entryPoint, const std::string& profile,
                               std::unique_ptr<ShaderCode>* code, std::string* messages);

// Blanks "= sampler_state { ... }" initialisers (kept line by line, so that
// messages keep their line numbers): the sampler states they set are the
// device's business here, and the HLSL front end does not take them.
std::string StripSamplerStates(const std::string& source);

} // namespace platform
