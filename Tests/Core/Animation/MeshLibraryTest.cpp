/*
 * Checks mesh libraries, first parsed from bytes and then loaded from a data folder with their
 * textures. Most tests start from the same two-quad library, change one thing in the writer and
 * look at the result. Parsing covers the arrays, the index rebasing and the bounds checks. Loading
 * adds the shared images, the order of requests and the cleanup after a failure.
 */
#include "Core/Animation/MeshLibrary.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Resource/ResourceManager.h"
#include "Tests/Core/Animation/FakeImageLoader.h"
#include "Tests/Core/File/DataFolderFixture.h"
#include "Tests/Helpers/MeshWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using test::MeshWriter;

// Two quads over six vertices: "left" on vertices 0 to 3, "right" on 2 to 5,
// both drawn with the same texture. Stored indices count from 1.
MeshWriter TwoQuads()
{
    MeshWriter writer;
    for (int i = 0; i < 6; ++i)
    {
        // Every coordinate follows from the vertex number, so a wrong vertex or a swapped axis
        // shows in the values and in the bounds.
        writer.mVertices.push_back({float(i), float(-i), float(2 * i), 0.5f, 0.25f});
    }
    writer.mIndices = {1, 2, 3, 3, 4, 1, 3, 4, 5, 5, 6, 3};
    writer.mMeshes.push_back({"left", "tex\\quad.png", 0, 4, 0, 6, {}});
    // After the names come the first vertex and vertex count, then the first index and index
    // count: vertices 2 to 5 and the second six indices.
    writer.mMeshes.push_back({"right", "tex\\quad.png", 2, 4, 6, 6, {}});
    return writer;
}

// The stream reads from the given bytes, which have to stay alive during the call.
PvResultEnum ParseBytes(lightwave::MeshLibrary& library, const std::string& bytes)
{
    base::MemoryStream stream(bytes.data(), unsigned(bytes.size()));
    return library.Parse(stream);
}

TEST(MeshLibraryParseTest, ReadsArraysAndRebasesIndices)
{
    lightwave::MeshLibrary library;
    ASSERT_EQ(ParseBytes(library, TwoQuads().Build().Bytes()), PV_OK);

    ASSERT_EQ(library.GetVertices().size(), 6u);
    const lightwave::MeshVertex& vertex = library.GetVertices()[3];
    EXPECT_EQ(vertex.mX, 3.0f);
    EXPECT_EQ(vertex.mY, -3.0f);
    EXPECT_EQ(vertex.mZ, 6.0f);
    EXPECT_EQ(vertex.mW, 1.0f);
    EXPECT_EQ(vertex.mU, 0.5f);
    // The texture coordinate is flipped on reading: 1 - 0.25. The horizontal one above stays as
    // stored.
    EXPECT_EQ(vertex.mV, 0.75f);
    EXPECT_EQ(vertex.mDiffuse, 0xFFFFFFFFu);
    EXPECT_EQ(vertex.mTint, 0xFFFFFFFFu);

    const lightwave::Mesh* right = library.FindMesh("right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->mIndexCount, 6);
    // Meshes own no arrays; they point into those of the library, so they are usable only while
    // the library keeps its data.
    EXPECT_EQ(right->mIndices, library.GetIndices().data() + 6);
    EXPECT_EQ(right->mVertexCount, 4);
    EXPECT_EQ(right->mVertices, library.GetVertices().data() + 2);
    // The file holds 3, 4, 5, 5, 6, 3 counted from one in the whole library. Taking off 1 and then
    // the mesh's first vertex, 2, gives indices relative to mVertices.
    EXPECT_EQ(std::vector<uint32_t>(right->mIndices, right->mIndices + 6),
              (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(right->mTextureName, L"tex\\quad.png");
    // Vertices 2 to 5 of the library.
    EXPECT_EQ(right->mBounds.min.x, 2.0f);
    EXPECT_EQ(right->mBounds.max.x, 5.0f);
    EXPECT_EQ(right->mBounds.min.y, -5.0f);
    EXPECT_EQ(right->mBounds.max.z, 10.0f);

    EXPECT_EQ(library.FindMesh("left")->mBounds.max.x, 3.0f);
    EXPECT_EQ(library.FindMesh("Left"), nullptr);
    EXPECT_EQ(library.GetTextures().size(), 1u);
}

TEST(MeshLibraryParseTest, AcceptsOnlyKnownVersions)
{
    // Tries the numbers just outside the accepted pair and zero, so a test for a minimum or a
    // maximum alone would not pass.
    for (uint32_t version : {2010u, 2011u, 2012u, 2013u, 0u})
    {
        MeshWriter writer = TwoQuads();
        writer.mVersion = version;
        lightwave::MeshLibrary library;
        bool known = version == 2011 || version == 2012;
        EXPECT_EQ(ParseBytes(library, writer.Build().Bytes()), known ? PV_OK : PV_FAIL) << version;
        EXPECT_EQ(library.GetMeshes().empty(), !known) << version;
    }
}

// Each field is cut off once entirely and once by its last byte. The arrays must be empty as well
// as the mesh list, so nothing read before the cut remains.
TEST(MeshLibraryParseTest, FailsWhenCutAtAnyField)
{
    test::FieldWriter file = TwoQuads().Build();
    const std::string& bytes = file.Bytes();
    for (size_t end : file.FieldEnds())
    {
        for (size_t cut : {end - 1, end})
        {
            // The uncut file is a good one and would not fail.
            if (cut >= bytes.size())
            {
                continue;
            }
            lightwave::MeshLibrary library;
            EXPECT_EQ(ParseBytes(library, bytes.substr(0, cut)), PV_FAIL) << cut;
            EXPECT_TRUE(library.GetMeshes().empty());
            EXPECT_TRUE(library.GetIndices().empty());
            EXPECT_TRUE(library.GetVertices().empty());
        }
    }
}

struct BadLibrary
{
    const char* mName;
    std::function<void(MeshWriter&)> mSpoil;
};

// The runs that wrap are the ones a plain 32-bit sum would miss: 0xFFFFFFFF + 2 is 1, and
// 0xFFFFFFFE + 4 is 2, both within the arrays. The single indices are wrong in different ways: 0
// has no place when counting from one, 7 exceeds six vertices, and 2 or 5 name real vertices that
// belong to the other quad alone. Overlapping runs are refused because indices are rebased inside
// the shared array, where slot 5 would belong to two meshes with different first vertices.
const BadLibrary kBadLibraries[] = {
    {"HugeIndexCount", [](MeshWriter& w) { w.mIndexCount = 0xFFFFFFFF; }},
    {"IndexCountPastTheFile", [](MeshWriter& w) { w.mIndexCount = 70; }},
    {"HugeVertexCount", [](MeshWriter& w) { w.mVertexCount = 0x40000000; }},
    {"HugeMeshCount", [](MeshWriter& w) { w.mMeshCount = 0xFFFFFFFF; }},
    {"HugeNameLength", [](MeshWriter& w) { w.mMeshes[0].mNameLength = 0xFFFFFFF0; }},
    {"IndexRunPastTheArray", [](MeshWriter& w) { w.mMeshes[1].mIndexCount = 7; }},
    {"IndexRunWrapsAround",
     [](MeshWriter& w)
     {
         w.mMeshes[1].mFirstIndex = 0xFFFFFFFF;
         w.mMeshes[1].mIndexCount = 2;
     }},
    {"VertexRunPastTheArray", [](MeshWriter& w) { w.mMeshes[1].mVertexCount = 5; }},
    {"VertexRunWrapsAround", [](MeshWriter& w) { w.mMeshes[1].mFirstVertex = 0xFFFFFFFE; }},
    {"IndexZero", [](MeshWriter& w) { w.mIndices[2] = 0; }},
    {"IndexPastAllVertices", [](MeshWriter& w) { w.mIndices[11] = 7; }},
    {"IndexBeforeTheMeshsVertices", [](MeshWriter& w) { w.mIndices[6] = 2; }},
    {"IndexAfterTheMeshsVertices", [](MeshWriter& w) { w.mIndices[0] = 5; }},
    {"OverlappingIndexRuns", [](MeshWriter& w) { w.mMeshes[1].mFirstIndex = 5; }},
};

class MeshLibraryBadFileTest : public testing::TestWithParam<BadLibrary>
{
};

// One change to a good library must be enough for a refusal, with neither meshes nor textures
// left.
TEST_P(MeshLibraryBadFileTest, IsRefused)
{
    MeshWriter writer = TwoQuads();
    GetParam().mSpoil(writer);
    lightwave::MeshLibrary library;
    EXPECT_EQ(ParseBytes(library, writer.Build().Bytes()), PV_FAIL);
    EXPECT_TRUE(library.GetMeshes().empty());
    EXPECT_TRUE(library.GetTextures().empty());
}

// The names end up in the test names, so they have to be unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, MeshLibraryBadFileTest, testing::ValuesIn(kBadLibraries),
                         [](const testing::TestParamInfo<BadLibrary>& info)
                         { return std::string(info.param.mName); });

// Loads libraries from a temporary data folder.
class MeshLibraryLoadTest : public test::DataFolderTest
{
protected:
    // Writes the file before asking for the library and hands over the fake loader, but leaves
    // Load to the test, which may want to change something first.
    resource::ResourceHandle<lightwave::MeshLibrary> Library(const MeshWriter& writer)
    {
        mDir.WriteFile("fx/quads.lib", writer.Build().Bytes());
        auto library =
            resource::ResourceManager::Instance()->Get<lightwave::MeshLibrary>(L"fx/quads.lib");
        library->SetImageLoader(&mLoader);
        return library;
    }

    test::FakeImageLoader mLoader;
};

TEST_F(MeshLibraryLoadTest, MeshesOfOneTextureShareOneImage)
{
    auto library = Library(TwoQuads());
    ASSERT_EQ(library->Load(), PV_OK);
    // One request for two meshes. The path is the library's folder, then "images", then the stored
    // name with its backslash turned into a slash.
    EXPECT_EQ(mLoader.mLoaded, std::vector<std::wstring>{L"fx/images/tex/quad.png"});
    const lightwave::Mesh* left = library->FindMesh("left");
    const lightwave::Mesh* right = library->FindMesh("right");
    ASSERT_NE(left->mTexture, nullptr);
    EXPECT_EQ(left->mTexture, right->mTexture);

    ASSERT_EQ(library->UnLoad(), PV_OK);
    EXPECT_TRUE(library->GetMeshes().empty());
    EXPECT_TRUE(library->GetTextures().empty());
}

// The meshes are stored with "b.png" first, so the expected order can only come from sorting the
// names. Different names also have to give different images.
TEST_F(MeshLibraryLoadTest, TexturesLoadInNameOrder)
{
    MeshWriter writer = TwoQuads();
    writer.mMeshes[0].mTexture = "b.png";
    writer.mMeshes[1].mTexture = "a.png";
    auto library = Library(writer);
    ASSERT_EQ(library->Load(), PV_OK);
    EXPECT_EQ(mLoader.mLoaded, (std::vector<std::wstring>{L"fx/images/a.png", L"fx/images/b.png"}));
    EXPECT_NE(library->FindMesh("left")->mTexture, library->FindMesh("right")->mTexture);
}

// The file itself parses well here; the refused image alone has to make the load fail and take the
// parsed meshes with it.
TEST_F(MeshLibraryLoadTest, TextureThatFailsFailsTheLibrary)
{
    mLoader.mFailing.push_back(L"fx/images/tex/quad.png");
    auto library = Library(TwoQuads());
    EXPECT_EQ(library->Load(), PV_FAIL);
    EXPECT_FALSE(library->IsLoaded());
    EXPECT_TRUE(library->GetMeshes().empty());
    EXPECT_TRUE(library->GetTextures().empty());
}

TEST_F(MeshLibraryLoadTest, RefusedWithoutAnImageLoaderOrOutsideTheData)
{
    auto library = Library(TwoQuads());
    // Takes away the loader that the helper has just set.
    library->SetImageLoader(nullptr);
    EXPECT_EQ(library->Load(), PV_FAIL);

    MeshWriter climbing = TwoQuads();
    // From "fx/images" three steps up lead above the data folder.
    climbing.mMeshes[1].mTexture = "../../../secret.png";
    library = Library(climbing);
    EXPECT_EQ(library->Load(), PV_FAIL);
    // The path is turned down before any image is requested, including the acceptable texture of
    // the other mesh.
    EXPECT_TRUE(mLoader.mLoaded.empty());
}

TEST_F(MeshLibraryLoadTest, MissingOrDamagedFileFails)
{
    auto missing = resource::ResourceManager::Instance()->Get<lightwave::MeshLibrary>(L"none.lib");
    EXPECT_EQ(missing->Load(), PV_FAIL);

    MeshWriter old = TwoQuads();
    // A version just below the accepted ones, so the file exists and is complete but the parser
    // refuses it, and no image is requested.
    old.mVersion = 2010;
    auto library = Library(old);
    EXPECT_EQ(library->Load(), PV_FAIL);
    EXPECT_FALSE(library->IsLoaded());
    EXPECT_TRUE(mLoader.mLoaded.empty());
}

} // namespace
