/*
 * Translates the built-in HLSL pairs to GLSL and checks the outcome: compiling succeeds with no
 * message, and constants can be found by name with the expected kind and register. The pairs run
 * through one loop, vertex program first, with a flag that says whether the pixel program must
 * have a sampler.
 */
#include "Core/Render/Shaders/DX9/BuiltInShaders.h"
#include "Platform/D3D9/GlShaderCompiler.h"

#include <gtest/gtest.h>

namespace
{

// Each built-in pair compiles without a message, declares its projection and,
// when textured, samples "TextureSampler" from texture unit 0.
TEST(BuiltInShaders, CompileWithTheirConstantsAndSampler)
{
    struct Pair
    {
        const char* mVertex;
        const char* mPixel;
        bool mTextured;
    };
    const Pair pairs[] = {
        {render::gVertexShaderGeomText, render::gPixelShaderGeomText, false},
        {render::gVertexShaderTexturedMultText, render::gPixelShaderTexturedMultText, true},
        {render::gVertexShaderTexturedTintText, render::gPixelShaderTexturedTintText, true},
    };
    for (const Pair& pair : pairs)
    {
        std::unique_ptr<platform::ShaderCode> vertex;
        std::unique_ptr<platform::ShaderCode> pixel;
        // Starts non-empty, so the check for an empty string proves that a successful compile
        // resets the message.
        std::string messages = "unset";
        ASSERT_EQ(platform::CompileHlslToGlsl(platform::ShaderStage::Vertex, pair.mVertex,
                                              "vertex_shader", "vs_1_1", &vertex, &messages),
                  platform::DeviceResult::Ok)
            << messages;
        EXPECT_EQ(messages, "");
        ASSERT_EQ(platform::CompileHlslToGlsl(platform::ShaderStage::Pixel, pair.mPixel,
                                              "pixel_shader", "ps_2_0", &pixel, &messages),
                  platform::DeviceResult::Ok)
            << messages;
        EXPECT_EQ(messages, "");
        const platform::ShaderConstant* proj = vertex->GetConstants().Find("Proj");
        ASSERT_NE(proj, nullptr);
        EXPECT_EQ(proj->mKind, platform::ConstantKind::Matrix);
        const platform::ShaderConstant* sampler = pixel->GetConstants().Find("TextureSampler");
        // Checked both ways: a textured pair must have the sampler and the untextured one must
        // not. The null test below keeps a mismatch from becoming a crash.
        EXPECT_EQ(sampler != nullptr, pair.mTextured);
        if (sampler != nullptr)
        {
            EXPECT_EQ(sampler->mKind, platform::ConstantKind::Sampler);
            EXPECT_EQ(sampler->mRegister, 0u);
        }
    }
}

} // namespace
