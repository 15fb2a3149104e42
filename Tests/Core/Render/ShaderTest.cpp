/*
 * Drives shaders from program text to device calls: text comes from an in-memory reader, from disk
 * or from string literals, InitVariables binds names in the compiled programs to variables, and
 * the impl writes changed values into a command stream that can be replayed on the device. A
 * RenderRig supplies the render, the device and three shader impls. The text reader and the
 * singletons are process-wide, so Files clears the reader when it goes, and tests that load by
 * folder name end with DestroyAll once the rig is gone.
 */
#include "Core/Base/StringUtils.h"
#include "Core/File/FileManager.h"
#include "Tests/Core/Render/RenderFixture.h"
#include "Tests/Helpers/TempDir.h"

#include <filesystem>

#include <map>

namespace
{

const char* const kVertex = "float4x4 Proj;\n"
                            "float4 Tint;\n"
                            "float4 vertex_shader(float4 p : POSITION) : POSITION\n"
                            "{ return mul(p, Proj) * Tint; }\n";
const char* const kPixel = "sampler2D TextureSampler;\n"
                           "float4 pixel_shader(float2 uv : TEXCOORD0) : COLOR0\n"
                           "{ return tex2D(TextureSampler, uv); }\n";

// Serves program files from a map; a missing name fails the read.
class Files
{
public:
    // The reader captures this and looks in mFiles on later calls, so the object has to stay at
    // one address until its destructor clears the reader. Use one at a time, as the end of either
    // would clear the reader for both.
    explicit Files(std::map<std::wstring, std::string> files) : mFiles(std::move(files))
    {
        render::SetShaderTextReader(
            [this](const std::wstring& path, std::string* text)
            {
                auto found = mFiles.find(path);
                if (found == mFiles.end())
                {
                    return PV_FAIL;
                }
                *text = found->second;
                // An empty text is still a good read, so the empty VS.hlsl case has to be refused
                // by the shader and not here.
                return PV_OK;
            });
    }
    ~Files() { render::SetShaderTextReader(nullptr); }

private:
    std::map<std::wstring, std::string> mFiles;
};

// A shader with a variable of its own, created before the base ones.
class TintShader : public render::ShaderTextured
{
public:
    void Release() override { resource::ResourceManager::Instance()->Release(this); }
    PvResultEnum InitVariables() override
    {
        // Created before the base call, so Tint gets index 0 in the impl and a failure returns
        // with no base variable made. The index matters because the command stream names variables
        // by it.
        if (PvResultEnum result = mImpl->CreateVariable("Tint", render::kProgramVertex, &mTint);
            result != PV_OK)
        {
            return result;
        }
        return ShaderTextured::InitVariables();
    }
    // Not owned: it points at the variable held by the impl and is valid only while that impl
    // lives.
    render::ShaderVector4Variable* mTint = nullptr;
};

class FailingTintShader : public TintShader
{
public:
    void Release() override { resource::ResourceManager::Instance()->Release(this); }
    PvResultEnum InitVariables() override
    {
        render::ShaderTexture* missing = nullptr;
        // The vertex program has no sampler: no variable, and no base ones.
        return mImpl->CreateVariable("Missing", render::kProgramVertex, &missing);
    }
};

} // namespace

TEST(Shader, LoadsItsProgramsFromTheFolder)
{
    struct Case
    {
        const char* what;
        std::map<std::wstring, std::string> files;
        PvResultEnum expected;
    };
    const Case cases[] = {
        {"both files", {{L"fx/Mob/VS.hlsl", kVertex}, {L"fx/Mob/PS.hlsl", kPixel}}, PV_OK},
        {"no PS.hlsl", {{L"fx/Mob/VS.hlsl", kVertex}}, PV_FAIL},
        {"empty VS.hlsl", {{L"fx/Mob/VS.hlsl", ""}, {L"fx/Mob/PS.hlsl", kPixel}}, PV_FAIL},
        {"a compile error",
         {{L"fx/Mob/VS.hlsl", "#error no\n"}, {L"fx/Mob/PS.hlsl", kPixel}},
         PV_FAIL},
        {"no sampler",
         {{L"fx/Mob/VS.hlsl", kVertex},
          {L"fx/Mob/PS.hlsl", "float4 pixel_shader() : COLOR0 { return 1; }"}},
         PV_FAIL},
    };
    for (const Case& c : cases)
    {
        // A new rig per case brings the impl count back to 3. The rig is declared before Files and
        // the handle sits in an inner scope, so the shader goes first, then the reader, then the
        // render that the shader was registered with.
        test::RenderRig r;
        Files files(c.files);
        {
            auto shader =
                resource::ResourceManager::Instance()->Get<render::ShaderTextured>(L"fx/Mob/");
            ASSERT_TRUE(shader);
            // A load without a render fails but does not spoil the shader: the same object can
            // load after SetRender.
            EXPECT_EQ(shader->Load(), PV_FAIL) << c.what << ": no Render yet";
            ASSERT_EQ(shader->SetRender(&r.mRender), PV_OK);
            EXPECT_EQ(shader->Load(), c.expected) << c.what;
            EXPECT_EQ(shader->IsLoaded(), c.expected == PV_OK) << c.what;
            // Three impls belong to the rig. A good load adds a fourth, and a failed one leaves
            // none behind even while the handle is still held.
            EXPECT_EQ(r.mRender.GetShaderImpls().size(), c.expected == PV_OK ? 4u : 3u) << c.what;
        }
        // The last handle unloads the shader and frees its impl.
        EXPECT_EQ(r.mRender.GetShaderImpls().size(), 3u) << c.what;
    }
    base::SingletoneBase::DestroyAll();
}

TEST(Shader, TheRenderLoadsOneSharedShaderPerFolder)
{
    struct Case
    {
        const char* what;
        std::map<std::wstring, std::string> files;
        PvResultEnum expected;
    };
    const Case cases[] = {
        {"both files", {{L"fx/Mob/VS.hlsl", kVertex}, {L"fx/Mob/PS.hlsl", kPixel}}, PV_OK},
        {"no PS.hlsl", {{L"fx/Mob/VS.hlsl", kVertex}}, PV_FAIL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        test::RenderRig r;
        Files files(c.files);
        {
            resource::ResourceHandle<TintShader> first;
            resource::ResourceHandle<TintShader> second;
            EXPECT_EQ(r.mRender.LoadShader(L"fx/Mob/", &first), c.expected);
            EXPECT_EQ(r.mRender.LoadShader(L"fx/Mob/", &second), c.expected);
            EXPECT_EQ(bool(first), c.expected == PV_OK);
            EXPECT_EQ(first.Get(), second.Get());
            if (first)
            {
                EXPECT_TRUE(first->IsLoaded());
                EXPECT_EQ(first->GetRender(), &r.mRender);
                EXPECT_EQ(first.GetCount(), 2);
                // The subclass's own variable comes first.
                ASSERT_FALSE(first->GetImpl()->GetVariables().empty());
                EXPECT_EQ(first->GetImpl()->GetVariables()[0].get(), first->mTint);
            }
            EXPECT_EQ(r.mRender.GetShaderImpls().size(), c.expected == PV_OK ? 4u : 3u);
        }
        EXPECT_EQ(r.mRender.GetShaderImpls().size(), 3u);
    }
    base::SingletoneBase::DestroyAll();
}

TEST(Shader, ReadsItsProgramsThroughTheFileManager)
{
    test::TempDir dir;
    // The current directory is process-wide, so it is kept here and put back at the end, and later
    // tests start where this one did.
    const std::filesystem::path previous = std::filesystem::current_path();
    ASSERT_EQ(file::FileManager::Instance()->SetRoot(
                  base::ToWideString(dir.Folder(), base::StringEncoding::Utf8)),
              PV_OK);
    dir.WriteFile("fx/Mob/VS.hlsl", kVertex);
    dir.WriteFile("fx/Mob/PS.hlsl", kPixel);
    dir.WriteFile("fx/Half/VS.hlsl", kVertex);
    {
        test::RenderRig r;
        for (auto [folder, expected] : {std::pair{L"fx/Mob/", PV_OK}, {L"fx/Half/", PV_FAIL}})
        {
            auto shader =
                resource::ResourceManager::Instance()->Get<render::ShaderTextured>(folder);
            ASSERT_EQ(shader->SetRender(&r.mRender), PV_OK);
            EXPECT_EQ(shader->Load(), expected);
        }
    }
    std::filesystem::current_path(previous);
    base::SingletoneBase::DestroyAll();
}

TEST(Shader, ASubclassCreatesItsVariablesFirst)
{
    test::RenderRig r;
    TintShader shader;
    ASSERT_EQ(shader.SetRender(&r.mRender), PV_OK);
    ASSERT_EQ(shader.LoadFromSource(kVertex, kPixel), PV_OK);
    const auto& variables = shader.GetImpl()->GetVariables();
    ASSERT_EQ(variables.size(), 3u);
    EXPECT_EQ(variables[0].get(), shader.mTint);
    EXPECT_EQ(variables[1].get(), shader.GetProjectionVariable());
    EXPECT_EQ(variables[2].get(), shader.GetTextureVariable());

    FailingTintShader failing;
    ASSERT_EQ(failing.SetRender(&r.mRender), PV_OK);
    // When InitVariables fails, the load drops the impl with it, so the getters give null and not
    // a variable of a discarded impl.
    EXPECT_EQ(failing.LoadFromSource(kVertex, kPixel), PV_FAIL);
    EXPECT_EQ(failing.GetImpl(), nullptr);
    EXPECT_EQ(failing.GetProjectionVariable(), nullptr);
}

TEST(Shader, SettersFlagOnlyRealChanges)
{
    test::RenderRig r;
    render::ShaderTextured* shader = r.mTextured.Get();
    render::ShaderImpl* impl = shader->GetImpl();
    const math::Matrix4 projection(true);
    shader->SetProjection(&projection);
    shader->SetTexture(r.mTexture.get());
    render::CommandBuffer stream;
    // Writing clears the changed flags. Without this step the impl would already be dirty and the
    // repeated setters below would prove nothing.
    ASSERT_EQ(impl->WriteChangedVariables(stream), PV_OK);
    EXPECT_FALSE(impl->IsDirty());
    shader->SetProjection(&projection);
    shader->SetTexture(r.mTexture.get());
    EXPECT_FALSE(impl->IsDirty());
    // Built the same way as projection, so the two differ only in address. Setting it still counts
    // as a change: the pointer itself is the value, and equal contents do not make it the same.
    const math::Matrix4 other(true);
    shader->SetProjection(&other);
    EXPECT_TRUE(impl->IsDirty());
    // Written out first, so that the dirty state after OnResetDevice comes from the reset, after
    // which the device needs the values again.
    ASSERT_EQ(impl->WriteChangedVariables(stream), PV_OK);
    impl->OnResetDevice();
    EXPECT_TRUE(impl->IsDirty());
}

TEST(Shader, VariablesRoundTripThroughTheStream)
{
    test::RenderRig r;
    TintShader shader;
    ASSERT_EQ(shader.SetRender(&r.mRender), PV_OK);
    ASSERT_EQ(shader.LoadFromSource(kVertex, kPixel), PV_OK);
    // The stream carries the addresses of the matrix and the texture, not their contents, so both
    // must live until ReadVariables has run.
    const math::Matrix4 projection(true);
    shader.SetProjection(&projection);
    shader.SetTexture(r.mTexture.get());
    shader.mTint->SetValue(math::Point4{0.5f, 0.25f, 1.0f, 1.0f});
    shader.mTint->SetChanged(true);

    render::CommandBuffer stream;
    ASSERT_EQ(shader.GetImpl()->WriteChangedVariables(stream), PV_OK);
    // Count, then index and value: 16 bytes for the vector, pointers at full width.
    const int pointer = int(sizeof(void*));
    // With 8-byte pointers this is 1 + 17 + 9 + 9 = 36 bytes; with 4-byte ones it is 28.
    EXPECT_EQ(stream.GetPosition(), 1 + (1 + 16) + (1 + pointer) + (1 + pointer));
    stream.Seek(0, 0);
    r.mDevice.ClearCalls();
    ASSERT_EQ(shader.GetImpl()->ReadVariables(stream), PV_OK);
    EXPECT_EQ(r.mDevice.GetCalls(),
              (std::vector<std::string>{"SetShaderConstant(vs, Tint, 0.5 0.25 1 1)",
                                        "SetShaderConstant(vs, Proj, 16 floats)",
                                        "SetTexture(0, " + r.TextureName() + ")"}));

    // A stream naming a variable the shader does not have fails.
    render::CommandBuffer bad;
    // A count of 1, then index 9, where this shader has variables 0 to 2.
    ASSERT_TRUE(bad.WriteValue(uint8_t(1)));
    ASSERT_TRUE(bad.WriteValue(uint8_t(9)));
    bad.Seek(0, 0);
    EXPECT_EQ(shader.GetImpl()->ReadVariables(bad), PV_FAIL);
}

TEST(Shader, AGoneTextureIsNotSentAgain)
{
    test::RenderRig r;
    std::unique_ptr<render::Texture> texture;
    ASSERT_EQ(r.mRender.CreateTexture(&texture), PV_OK);
    ASSERT_EQ(texture->CreateDynamic(8, 8), PV_OK);
    r.mTextured->SetTexture(texture.get());
    // The shader does not own the texture. Its end must reach the variable, which then gives null
    // where a kept address would dangle.
    texture.reset();
    EXPECT_EQ(r.mTextured->GetTextureVariable()->GetValue(), nullptr);
}
