// Writes the starting corpora of the file-format fuzz targets, one folder
// per target: formats_fuzz_seeds <folder> makes <folder>/anim, bmfont,
// layers, mesh, particles and profiles, each with a few small valid files
// (binary ones through the test helpers' writers).

#include "Tests/Helpers/AnimWriter.h"
#include "Tests/Helpers/MeshWriter.h"
#include "Tests/Helpers/Render/FontFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Builds animations, mesh libraries, fonts and XML texts in memory and hands each to Save, which
// makes the target folder and writes the bytes. The four writers return nothing: a failed write is
// remembered in this shared flag, the remaining files are still tried, and main turns the flag
// into exit code 1. Nothing sets the flag back to false, so one failure marks the whole run.
bool gFailed = false;

void Save(const std::filesystem::path& path, const std::string& bytes)
{
    // Opening a file for writing does not create folders, and the per-target ones are named only
    // inside the paths, so they are made here.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    gFailed = gFailed || !file;
}

void WriteAnimations(const std::filesystem::path& folder)
{
    using test::AnimWriter;
    AnimWriter slide;
    slide.mEnd = 0.5f;
    AnimWriter::Object panel = AnimWriter::Still("panel");
    // In the key lists of this animation the second number runs from 0 to 0.5, matching
    // slide.mEnd, and the three different lists between them use each third number from 0 to 5.
    panel.mEnvelopes[3].mKeys = {{-100.0f, 0.0f, 3, {}}, {0.0f, 0.5f, 0, {0.5f, 0.0f, 0.2f, 0}}};
    panel.mEnvelopes[9].mKeys = {{1.0f, 0.0f, 1, {0.3f, -0.3f}}, {0.0f, 0.5f, 2, {1, 1}}};
    panel.mEnvelopes[9].mPost = 3;
    panel.mHasColor = 1;
    for (AnimWriter::Envelope& colour : panel.mColors)
    {
        colour.mKeys = {{0.2f, 0.0f, 5, {-0.1f, 0.1f, 0.1f, 0.2f}}, {0.9f, 0.5f, 4, {}}};
        colour.mPre = 4;
    }
    // push_back stores a copy, so the panel has to be complete by now; later changes to it would
    // not reach the file.
    slide.mObjects.push_back(panel);
    AnimWriter::Object child = AnimWriter::Still("child");
    child.mParent = 1;
    // These names match box.lib and its panel mesh from WriteMeshes, although that library goes
    // into the mesh folder and not beside this animation.
    child.mLibrary = "box";
    child.mMesh = "panel";
    slide.mObjects.push_back(child);
    Save(folder / "slide.anim", slide.Build().Bytes());

    AnimWriter still;
    still.mObjects.push_back(AnimWriter::Still("still"));
    Save(folder / "still.anim", still.Build().Bytes());
}

void WriteMeshes(const std::filesystem::path& folder)
{
    test::MeshWriter library;
    library.mVertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
    // Indices count from one here: 1 to 4 name the four vertices, and the triangles 1-2-3 and
    // 1-3-4 make up a square.
    library.mIndices = {1, 2, 3, 1, 3, 4};
    // Both meshes start at the same place in the shared arrays: "half" takes the first three
    // vertices and first three indices, which is the first triangle of "panel".
    library.mMeshes = {{"panel", "panel.png", 0, 4, 0, 6, {}}, {"half", "half.png", 0, 3, 0, 3, {}}};
    Save(folder / "box.lib", library.Build().Bytes());
    // The same library is written again under another version with only "panel" left; its vertices
    // and indices stay as they were.
    library.mVersion = 2011;
    library.mMeshes.resize(1);
    Save(folder / "old.lib", library.Build().Bytes());
}

void WriteFonts(const std::filesystem::path& folder)
{
    test::FontDescription font;
    font.mSize = 5;
    font.mBase = 4;
    font.mLineHeight = 6;
    font.mScaleW = 4;
    font.mScaleH = 4;
    // bmfont_fuzz writes a 4x4 page.dds beside the font it loads, so this name and the 4x4 scale
    // fit that image.
    font.mPages = {"page.dds"};
    // These four characters and the kerning pair below all occur in the text that bmfont_fuzz lays
    // out.
    font.mGlyphs = {{'A', 0, 0, 2, 2, 0, 1, 3, 0}, {'b', 2, 0, 2, 2, 1, 0, 3, 0},
                    {' ', 0, 0, 0, 0, 0, 0, 2, 0}, {'e', 0, 2, 2, 2, 0, 0, 3, 0}};
    font.mKernings = {{'A', 'b', -1}};
    Save(folder / "one_page.fnt", test::FntFile(font));
    // Both pages name the same image, so no second file is needed. The last number of 'z' puts it
    // on page 1, which exists only now that there are two pages.
    font.mPages = {"page.dds", "page.dds"};
    font.mGlyphs.push_back({'z', 1, 1, 2, 2, 0, 0, 3, 1});
    Save(folder / "two_pages.fnt", test::FntFile(font));
}

// Takes the top folder, unlike the other writers, and adds the target's folder to each path
// itself.
void WriteTexts(const std::filesystem::path& folder)
{
    Save(folder / "layers" / "atlas.xml",
         "<Layers>"
         "<Layer name=\"ui/a/x\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>"
         "<Layer name=\"ui/a/y\" opacity=\"7\" ind=\"3\" atlas=\"atlas.png\""
         " tu1=\"0.25\" tv1=\"0.5\" tu2=\"0.5\" tv2=\"1\"/>"
         "<Layer name=\"ui/b/z\"/>"
         "</Layers>");
    // One emitter sits at the top and one inside a folder, so walking the tree has to go down and
    // come back. The two frames fill the 16-pixel width side by side.
    Save(folder / "particles" / "tree.ptc",
         "<effects version=\"1\" textures=\"fx\">"
         "<atlas image=\"fx/dots.png\" width=\"16\" height=\"8\">"
         "<frame name=\"dot\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/>"
         "<frame name=\"wide\" x=\"8\" y=\"0\" width=\"8\" height=\"4\"/></atlas>"
         "<emitter name=\"top\"><particles frames=\"dot\" burst=\"1\"/></emitter>"
         "<folder name=\"ui\"><emitter name=\"busy\" duration=\"400\" loop=\"1\">"
         "<particles frames=\"dot wide\" rate=\"50\" burst=\"5\" life=\"300\" life_spread=\"100\""
         " speed=\"80\" speed_spread=\"20\" direction=\"-90\" direction_spread=\"180\""
         " gravity_y=\"60\" size_spread=\"0.3\" rotation_spread=\"45\" area=\"circle\""
         " area_radius=\"12\"><size><key t=\"0\" value=\"4\"/><key t=\"1\" value=\"12\"/></size>"
         "<color><key t=\"0\" value=\"#ffffffff\"/><key t=\"1\" value=\"#ff800000\"/></color>"
         "</particles></emitter></folder></effects>");
    // The current profile is the second one listed, not the first.
    Save(folder / "profiles" / "two.xml",
         "<?xml version=\"1.0\"?>\n<Profiles currentProfile=\"Cy\"><Profile name=\"Ann\"/>"
         "<Profile name=\"Cy\"><gems>12</gems><fs v=\"true\"/></Profile></Profiles>");
    Save(folder / "profiles" / "odd.xml", "<!-- kept --><Profiles/>;</l>");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    WriteAnimations(folder / "anim");
    WriteMeshes(folder / "mesh");
    WriteFonts(folder / "bmfont");
    WriteTexts(folder);
    return gFailed ? 1 : 0;
}
