/*
 * Compiles small HLSL programs to GLSL and checks the result, the messages, the constant table and
 * parts of the generated text. Tests go through Compile, which gathers the outputs of one run in a
 * Compiled value, and look at its code only after asserting success. The generated GLSL is
 * searched for fragments and not compared whole, so unrelated changes in the output don't break
 * the tests. The last test calls the sampler state stripping directly.
 */
#include "Platform/D3D9/GlShaderCompiler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using platform::ConstantKind;
using platform::DeviceResult;
using platform::ShaderStage;

// The result starts as Failed, so an untouched value never looks like a success. Both accessors
// dereference mCode, which is null after a failed compile; assert on mResult before using them.
struct Compiled
{
    DeviceResult mResult = DeviceResult::Failed;
    std::unique_ptr<platform::ShaderCode> mCode;
    std::string mMessages;

    // The cast is unchecked and relies on CompileHlslToGlsl producing GlslShaderCode objects.
    const platform::GlslShaderCode& Glsl() const
    {
        return static_cast<const platform::GlslShaderCode&>(*mCode);
    }
    // The pointer comes from the table inside mCode, so keep the Compiled value alive while using
    // it. An unknown name gives null.
    const platform::ShaderConstant* Find(const std::string& name) const
    {
        return mCode->GetConstants().Find(name);
    }
};

// The stage selects the entry point and, when the profile is empty, the profile: vs_1_1 for vertex
// and ps_2_0 for pixel programs.
Compiled Compile(ShaderStage stage, const std::string& source,
                 const std::string& profile = std::string())
{
    Compiled compiled;
    const bool vertex = stage == ShaderStage::Vertex;
    compiled.mResult =
        platform::CompileHlslToGlsl(stage, source, vertex ? "vertex_shader" : "pixel_shader",
                                    profile.empty() ? (vertex ? "vs_1_1" : "ps_2_0") : profile,
                                    &compiled.mCode, &compiled.mMessages);
    return compiled;
}

// Proj takes registers 0 to 3 and Offset the next one, 4. Unused is declared but not read, and
// Shift is pinned to 9, away from the automatic numbering.
const char* const kVertex = "float4x4 Proj;\n"
                            "float4 Offset;\n"
                            "float Unused;\n"
                            "float2 Shift : register(c9);\n"
                            "struct Out { float4 p : POSITION; float4 c : COLOR0; };\n"
                            "Out vertex_shader(float3 p : POSITION, float4 c : COLOR0)\n"
                            "{ Out o; o.p = mul(float4(p, 1), Proj) + Offset;\n"
                            "  o.p.xy += Shift; o.c = c; return o; }\n";

TEST(GlShaderCompiler, ConstantsKeepTheRegistersOfTheirDeclarations)
{
    const Compiled compiled = Compile(ShaderStage::Vertex, kVertex);
    ASSERT_EQ(compiled.mResult, DeviceResult::Ok) << compiled.mMessages;
    EXPECT_EQ(compiled.mMessages, "");
    const platform::ShaderConstant* proj = compiled.Find("Proj");
    ASSERT_NE(proj, nullptr);
    EXPECT_EQ(proj->mKind, ConstantKind::Matrix);
    EXPECT_EQ(proj->mRegister, 0u);
    // A float4x4 fills four registers, which is why Offset starts at 4 below.
    EXPECT_EQ(proj->mRegisterCount, 4u);
    const platform::ShaderConstant* offset = compiled.Find("Offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(offset->mKind, ConstantKind::Vector);
    EXPECT_EQ(offset->mRegister, 4u);
    const platform::ShaderConstant* shift = compiled.Find("Shift");
    ASSERT_NE(shift, nullptr);
    EXPECT_EQ(shift->mRegister, 9u);
    // A constant the program never reads is not in its table.
    EXPECT_EQ(compiled.Find("Unused"), nullptr);
    // The position is written through the epilogue's fix-up.
    EXPECT_NE(compiled.Glsl().mGlsl.find("zv_PosFixup"), std::string::npos);
    // The attribute location is not the parameter's position: the colour is the second input, yet
    // it must be bound at 2.
    EXPECT_NE(compiled.Glsl().mGlsl.find("layout(location = 2) in vec4 zv_in_COLOR0"),
              std::string::npos)
        << compiled.Glsl().mGlsl;
    // Colour outputs saturate below shader model 3.0.
    EXPECT_NE(compiled.Glsl().mGlsl.find("clamp(zv_v_COLOR0, 0.0, 1.0)"), std::string::npos);
    // The same source under a 3.0 profile must lose the clamp, so the profile alone decides it.
    const Compiled model3 = Compile(ShaderStage::Vertex, kVertex, "vs_3_0");
    ASSERT_EQ(model3.mResult, DeviceResult::Ok) << model3.mMessages;
    EXPECT_EQ(model3.Glsl().mGlsl.find("clamp(zv_v_COLOR0"), std::string::npos);
}

// Mask is pinned to s3 and carries a state block, which must not disturb its register or the
// declarations after it. Level checks that a lone float gets its own kind.
TEST(GlShaderCompiler, ASamplerRegisterIsItsTextureUnit)
{
    const Compiled compiled =
        Compile(ShaderStage::Pixel, "sampler2D Base;\n"
                                    "sampler2D Mask : register(s3) = sampler_state\n"
                                    "{\n    MinFilter = LINEAR;\n    AddressU = CLAMP;\n};\n"
                                    "float Level;\n"
                                    "float4 pixel_shader(float2 uv : TEXCOORD0) : COLOR0\n"
                                    "{ return tex2D(Base, uv) * tex2D(Mask, uv).a * Level; }\n");
    ASSERT_EQ(compiled.mResult, DeviceResult::Ok) << compiled.mMessages;
    const platform::ShaderConstant* mask = compiled.Find("Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->mKind, ConstantKind::Sampler);
    EXPECT_EQ(mask->mRegister, 3u);
    ASSERT_NE(compiled.Find("Base"), nullptr);
    EXPECT_EQ(compiled.Find("Base")->mKind, ConstantKind::Sampler);
    ASSERT_NE(compiled.Find("Level"), nullptr);
    EXPECT_EQ(compiled.Find("Level")->mKind, ConstantKind::Float);
}

// Each message is searched for a telling part only, such as the unknown name or the rejected
// semantic, so its wording may change. An empty profile means the default of the stage.
TEST(GlShaderCompiler, BadProgramsFailWithTheirErrors)
{
    struct Case
    {
        ShaderStage mStage;
        std::string mSource;
        std::string mProfile;
        std::string mMessage; // a part of the messages
    };
    // A valid program, so the rows that use it fail because of the wrong profile or the added
    // #error and nothing else.
    const std::string pixel = "float4 pixel_shader() : COLOR0 { return 1; }\n";
    const Case cases[] = {
        {ShaderStage::Pixel, "float4 pixel_shader() : COLOR0 { return nope; }\n", "", "nope"},
        {ShaderStage::Pixel, "float4 main() : COLOR0 { return 1; }\n", "", "pixel_shader"},
        {ShaderStage::Pixel, pixel, "vs_1_1", "profile 'vs_1_1'"},
        {ShaderStage::Pixel, "", "", "empty program"},
        {ShaderStage::Pixel, "#error broken\n" + pixel, "", "broken"},
        {ShaderStage::Vertex,
         "float4 vertex_shader(float4 p : BLENDWEIGHT) : POSITION { return p; }\n", "",
         "BLENDWEIGHT"},
        {ShaderStage::Vertex, "float4 vertex_shader(float4 p : POSITION) : COLOR0 { return p; }\n",
         "", "no POSITION"},
    };
    for (const Case& c : cases)
    {
        const Compiled compiled = Compile(c.mStage, c.mSource, c.mProfile);
        EXPECT_EQ(compiled.mResult, DeviceResult::Failed) << c.mSource;
        EXPECT_NE(compiled.mMessages.find(c.mMessage), std::string::npos)
            << c.mMessage << " in: " << compiled.mMessages;
        // No code object comes back with an error, even if part of the program was acceptable.
        EXPECT_EQ(compiled.mCode, nullptr);
    }
}

// Line breaks inside the state block have to survive, so that line numbers in later error messages
// still match the source.
TEST(GlShaderCompiler, SamplerStatesAreBlankedLineByLine)
{
    const std::string source = "sampler2D S = sampler_state\n{\n    MinFilter = LINEAR;\n};\n"
                               "float my_sampler_state;\n";
    const std::string stripped = platform::StripSamplerStates(source);
    EXPECT_EQ(std::count(stripped.begin(), stripped.end(), '\n'),
              std::count(source.begin(), source.end(), '\n'));
    EXPECT_EQ(stripped.find("MinFilter"), std::string::npos);
    EXPECT_EQ(stripped.find('='), std::string::npos);
    // The first 12 characters, up to the space before the equals sign, stay as they were; the sign
    // itself is blanked along with the block.
    EXPECT_EQ(stripped.substr(0, 12), "sampler2D S ");
    // The name only contains the keyword, so the match must be on the whole word.
    EXPECT_NE(stripped.find("float my_sampler_state;"), std::string::npos);
}

} // namespace
