/*
 * Loads TMobShader through a render rig from the shader programs on disk, then checks what is left
 * once its handle is gone. SourceShaders turns a resource path into a file under Data and hands
 * back its text. It has to be installed before LoadShader, and it is taken out again at the end
 * because it is set globally, not on the rig.
 */
#include "Core/File/FileUtils.h"
#include "Src/ostrel/Board/MobShader.h"
#include "Tests/Core/Render/RenderFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{

const wchar_t* const kFolder = L"ostrel/Shaders/MobShader/DX/";

// The game's own shader programs, read from the source tree.
render::ShaderTextReader SourceShaders()
{
    return [](const std::wstring& path, std::string* text)
    {
        const char* root = std::getenv("ZENTH_SOURCE_DIR");
        // Each wide character is cut down to one char, so shader paths must stay plain ASCII.
        const std::string file = std::string(root != nullptr ? root : ".") + "/Data/" +
                                 std::string(path.begin(), path.end());
        std::ifstream in(file, std::ios::binary);
        if (!in)
        {
            return PV_FAIL;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        *text = bytes.str();
        return PV_OK;
    };
}

TEST(MobShaderTest, LoadsWithItsExtraColourAndGoesBackToItsOwnMapWhenLetGo)
{
    test::RenderRig rig;
    render::SetShaderTextReader(SourceShaders());
    {
        // Sits in an inner block so that the handle is released before Get asks for the same
        // folder below.
        resource::ResourceHandle<TMobShader> shader;
        ASSERT_EQ(rig.mRender.LoadShader<TMobShader>(kFolder, &shader), PV_OK);
        ASSERT_NE(shader->getColor2(), nullptr);
        EXPECT_NE(shader->GetTextureVariable(), nullptr);
        EXPECT_NE(shader->GetProjectionVariable(), nullptr);
    }
    // Let go, it was unloaded and deleted: the same name makes a new one.
    resource::ResourceHandle<TMobShader> again =
        resource::ResourceManager::Instance()->Get<TMobShader>(kFolder);
    EXPECT_FALSE(again->IsLoaded());
    render::SetShaderTextReader(nullptr);
}

} // namespace
