/*
 * Compiles the shipped mob shaders from HLSL to GLSL and checks that the constants the game looks
 * up by name survive with the expected kind. A table drives one test, which reads, compiles and
 * searches anew for every row.
 */
#include "Platform/D3D9/GlShaderCompiler.h"
#include "Tests/Data/ShippedData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using platform::ConstantKind;
using platform::ShaderStage;

struct Program
{
    const char* file;
    ShaderStage stage;
    const char* entry;
    const char* profile;
    const char* constant; // the constant the game sets by name
    ConstantKind kind;
};

// One row per constant, not per file, so the pixel shader is listed and compiled twice.
const Program kPrograms[] = {
    {"VS.hlsl", ShaderStage::Vertex, "vertex_shader", "vs_1_1", "Proj", ConstantKind::Matrix},
    {"PS.hlsl", ShaderStage::Pixel, "pixel_shader", "ps_2_0", "color2", ConstantKind::Vector},
    {"PS.hlsl", ShaderStage::Pixel, "pixel_shader", "ps_2_0", "TextureSampler",
     ConstantKind::Sampler},
};

TEST(MobShader, BothProgramsCompileWithTheConstantsTheGameSets)
{
    for (const Program& program : kPrograms)
    {
        // Adds the file and the constant to any failure message, since all rows run through the
        // same lines.
        SCOPED_TRACE(std::string(program.file) + " " + program.constant);
        const std::string source =
            testdata::ReadShippedFile(std::string("ostrel/Shaders/MobShader/DX/") + program.file);
        std::unique_ptr<platform::ShaderCode> code;
        std::string messages;
        // A failed compile ends the whole test here, because code would have nothing to search.
        ASSERT_EQ(platform::CompileHlslToGlsl(program.stage, source, program.entry, program.profile,
                                              &code, &messages),
                  platform::DeviceResult::Ok)
            << messages;
        // Success alone isn't enough: a warning would also fail the test.
        EXPECT_EQ(messages, "");
        const platform::ShaderConstant* constant = code->GetConstants().Find(program.constant);
        ASSERT_NE(constant, nullptr);
        EXPECT_EQ(constant->mKind, program.kind);
    }
}

} // namespace
