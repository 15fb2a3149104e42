/*
 * Opens effect files from text in memory and checks folder walking, emitter loading, atlas data
 * and error reports. A file keeps a current folder, which SetCurrentFolder moves and which
 * FindFirst and LoadEmitter work in, so the order of moves and lookups matters. Emitters with
 * different burst counts let a test tell which one was loaded. Texts with errors must give no file
 * and at least one message.
 */
#include "Platform/Particles/EffectFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Particles/EffectParser.h"
#include "Platform/Particles/Emitter.h"
#include "Tests/Platform/Particles/EffectText.h"

namespace
{

using particles::EffectFile;
using particles::FindRecord;

// Two emitters called "spark" in different folders, with different rates so
// they can be told apart, and a nested folder.
const char* const kTree = R"(
  <emitter name="top"><particles frames="dot" burst="1"/></emitter>
  <folder name="ui">
    <emitter name="spark"><particles frames="dot" burst="2"/></emitter>
    <folder name="deep">
      <emitter name="glow"><particles frames="tall" burst="1"/></emitter>
    </folder>
  </folder>
  <folder name="world">
    <emitter name="spark"><particles frames="wide" burst="7"/></emitter>
  </folder>
)";

// Every emitter reachable from the current folder as "path:name", walking as
// a loader does: recursing into folders from inside the walk of their parent.
void Walk(EffectFile& file, std::vector<std::string>& found)
{
    // Each level of the recursion has its own record. FindNext has to go on from that record even
    // though the nested call has started walks of its own and moved the current folder in between.
    FindRecord record;
    for (bool more = file.FindFirst(&record, particles::kFindAll); more;
         more = file.FindNext(&record))
    {
        if (record.IsFolder())
        {
            // A failed ASSERT leaves only this call of Walk, not the callers above it or the test.
            ASSERT_TRUE(file.SetCurrentFolder(record.GetName()));
            Walk(file, found);
            // The walk has to be back in the parent before FindNext runs and before paths of later
            // emitters are built.
            ASSERT_TRUE(file.SetCurrentFolder(".."));
        }
        else
        {
            // The root's path is empty, so its emitters come out as ":top".
            found.push_back(file.GetCurrentFolderPath() + ":" + record.GetName());
        }
    }
}

TEST(EffectFileTest, WalkReachesEveryEmitterIncludingSameNamesInTwoFolders)
{
    auto file = test::OpenEffect(test::EffectText(kTree));
    ASSERT_TRUE(file);
    std::vector<std::string> found;
    Walk(*file, found);
    // The order is that of the file, with a folder's contents listed where the folder stands.
    const std::vector<std::string> expected = {":top", "ui:spark", "ui/deep:glow", "world:spark"};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(file->GetCurrentFolderPath(), "");

    // The two "spark" emitters are different emitters.
    ASSERT_TRUE(file->SetCurrentFolder("ui"));
    auto uiSpark = file->LoadEmitter("spark");
    // The empty name jumps to the root. Without it "world" would be looked up inside "ui" and not
    // be found.
    ASSERT_TRUE(file->SetCurrentFolder(""));
    ASSERT_TRUE(file->SetCurrentFolder("world"));
    auto worldSpark = file->LoadEmitter("spark");
    ASSERT_TRUE(uiSpark && worldSpark);
    // One update is enough to release the burst, so the particle count equals the burst value: 2
    // in "ui" and 7 in "world".
    uiSpark->Update(16.0);
    worldSpark->Update(16.0);
    EXPECT_EQ(uiSpark->GetParticleCount(), 2);
    EXPECT_EQ(worldSpark->GetParticleCount(), 7);
}

// Follows the find filters first, then the folder moves, on the same tree as the walk above.
TEST(EffectFileTest, FindKindsAndFolderMovesFollowTheTree)
{
    auto file = test::OpenEffect(test::EffectText(kTree));
    ASSERT_TRUE(file);
    FindRecord record;
    ASSERT_TRUE(file->FindFirst(&record, particles::kFindFolders));
    EXPECT_EQ(record.GetName(), "ui");
    EXPECT_TRUE(record.IsFolder());
    ASSERT_TRUE(file->FindNext(&record));
    EXPECT_EQ(record.GetName(), "world");
    EXPECT_FALSE(file->FindNext(&record));
    // Reaching the end also clears the record, so no stale name is left behind.
    EXPECT_EQ(record.GetName(), "");

    // "top" is the root's only emitter. The search does not descend, so the emitters in "ui" and
    // "world" are not found.
    ASSERT_TRUE(file->FindFirst(&record, particles::kFindEmitters));
    EXPECT_EQ(record.GetName(), "top");
    EXPECT_FALSE(record.IsFolder());
    EXPECT_FALSE(file->FindNext(&record));

    // ".." at the root stays there; unknown folders and emitters leave it as it is.
    EXPECT_TRUE(file->SetCurrentFolder(".."));
    EXPECT_EQ(file->GetCurrentFolderPath(), "");
    EXPECT_FALSE(file->SetCurrentFolder("nowhere"));
    EXPECT_FALSE(file->SetCurrentFolder("top")); // an emitter, not a folder
    ASSERT_TRUE(file->SetCurrentFolder("ui"));
    ASSERT_TRUE(file->SetCurrentFolder("deep"));
    EXPECT_EQ(file->GetCurrentFolderPath(), "ui/deep");
    EXPECT_FALSE(file->LoadEmitter("top")); // lives in the root, not here
    EXPECT_TRUE(file->LoadEmitter("glow"));
    // A folder's name is not accepted as an emitter, just as an emitter's name is not accepted as
    // a folder.
    EXPECT_FALSE(file->LoadEmitter("deep"));
}

TEST(EffectFileTest, AtlasesAndTextureFolderAreListed)
{
    // The first atlas has a backslash in its name and no frames; the second has two frames, the
    // second of which ends exactly at the atlas edges: 64 + 64 = 128 and 32 + 32 = 64. Touching
    // the edge is allowed.
    const std::string text = R"(<effects version="1" textures="fx/ui">
      <atlas image="fx\first.png" width="8" height="8"/>
      <atlas image="fx/second.png" width="128" height="64">
        <frame name="a" x="0" y="0" width="64" height="64"/>
        <frame name="b" x="64" y="32" width="64" height="32"/>
      </atlas>
      <emitter name="e"><particles frames="b"/></emitter>
    </effects>)";
    auto file = test::OpenEffect(text);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetTextureFolder(), "fx/ui");
    EXPECT_TRUE(file->HasTextures());
    ASSERT_EQ(file->GetStaticAtlasCount(), 2);
    EXPECT_EQ(file->GetStaticAtlas(0)->image, "fx/first.png"); // '\' becomes '/'
    const particles::Atlas* second = file->GetStaticAtlas(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->image, "fx/second.png");
    EXPECT_EQ(second->width, 128);
    EXPECT_EQ(second->height, 64);
    ASSERT_EQ(second->frames.size(), 2u);
    EXPECT_EQ(second->frames[1].name, "b");
    EXPECT_EQ(second->frames[1].x, 64);
    EXPECT_EQ(second->frames[1].y, 32);
    EXPECT_EQ(second->frames[1].width, 64);
    EXPECT_EQ(second->frames[1].height, 32);
    // An index past the end or below zero gives null.
    EXPECT_FALSE(file->GetStaticAtlas(2));
    EXPECT_FALSE(file->GetStaticAtlas(-1));

    // The emitter draws from the atlas of its frames.
    auto emitter = file->LoadEmitter("e");
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->GetName(), "e");
}

// The emitter is declared outside the inner block, so the file is destroyed first. Updating and
// building lists afterwards shows that the emitter keeps what it needs from the file.
TEST(EffectFileTest, EmittersOutliveTheirFile)
{
    std::unique_ptr<particles::Emitter> emitter;
    {
        auto file = test::OpenEffect(test::EffectText(kTree));
        ASSERT_TRUE(file);
        emitter = file->LoadEmitter("top");
    }
    ASSERT_TRUE(emitter);
    emitter->Update(16.0);
    EXPECT_EQ(emitter->GetParticleCount(), 1);
    EXPECT_EQ(emitter->BuildRenderedLists().size(), 1u);
}

// One text with an error. mWhat only labels the failure output.
struct BadFileCase
{
    const char* mWhat;
    std::string mText;
    const char* mExpected; // part of the error text
};

// The required frames attribute is already filled in, so an error can only come from the
// attributes passed in.
std::string WithEmitter(const std::string& particleAttributes)
{
    return test::EffectText("<emitter name=\"e\"><particles frames=\"dot\" " + particleAttributes +
                            "/></emitter>");
}

// The name goes into the XML as it is, so it must not contain quotes or markup characters.
std::string WithAtlasImage(const std::string& image)
{
    return "<effects version=\"1\"><atlas image=\"" + image +
           "\" width=\"8\" height=\"8\"/></effects>";
}

// Each text must be refused with a message that names the problem. The rows go from XML structure
// through attribute values to frames, keys and names.
TEST(EffectFileTest, BadFilesFailWithAnErrorPerFault)
{
    // Numbers must use up the whole attribute, so "10ms" and "1,5" fail instead of being read as
    // 10 and 1. The frame row starts at 4 and is 8 wide, so it ends at 12 in an atlas of width 8.
    // Names are tested with both slashes because a backslash counts as a separator too.
    const BadFileCase cases[] = {
        {"empty", "", "malformed XML"},
        {"malformed", "<effects version=\"1\"><emitter name=\"e\">", "malformed XML"},
        {"wrong root", "<effect version=\"1\"/>", "root element must be <effects>"},
        {"no version", "<effects/>", "'version' is missing"},
        {"future version", "<effects version=\"2\"/>", "'version' is out of range"},
        {"word for a number", WithEmitter("rate=\"fast\""), "'rate' is not a number: 'fast'"},
        {"unit after a number", WithEmitter("life=\"10ms\""), "'life' is not a number"},
        {"not a number", WithEmitter("speed=\"nan\""), "'speed' is not a number"},
        {"infinite", WithEmitter("speed=\"inf\""), "'speed' is not a number"},
        {"comma decimal", WithEmitter("speed=\"1,5\""), "'speed' is not a number"},
        {"fraction for a count", WithEmitter("burst=\"2.5\""), "'burst' is not a whole number"},
        {"zero life", WithEmitter("life=\"0\""), "'life' is out of range"},
        {"negative rate", WithEmitter("rate=\"-1\""), "'rate' is out of range"},
        {"bad flag", WithEmitter("intense=\"yes\""), "'intense' must be 0, 1, true or false"},
        {"bad colour", WithEmitter("color=\"red\""), "'color' must be #RRGGBB"},
        {"bad area", WithEmitter("area=\"cone\""), "'area' must be point, rect or circle"},
        {"misspelt attribute", WithEmitter("gravty_y=\"10\""), "unknown attribute 'gravty_y'"},
        {"unknown frame",
         test::EffectText("<emitter name=\"e\"><particles frames=\"star\"/></emitter>"),
         "unknown frame 'star'"},
        {"no frames", test::EffectText("<emitter name=\"e\"><particles/></emitter>"),
         "'frames' is missing"},
        {"no particles", test::EffectText("<emitter name=\"e\"/>"), "at least one <particles>"},
        {"keys out of order",
         test::EffectText("<emitter name=\"e\"><particles frames=\"dot\"><size>"
                          "<key t=\"0.5\" value=\"1\"/><key t=\"0.2\" value=\"2\"/>"
                          "</size></particles></emitter>"),
         "keys must be in order"},
        {"same emitter twice in a folder",
         test::EffectText("<emitter name=\"e\"><particles frames=\"dot\"/></emitter>"
                          "<emitter name=\"e\"><particles frames=\"dot\"/></emitter>"),
         "emitter 'e' appears twice"},
        {"bad interval",
         test::EffectText("<emitter name=\"e\" interval_start=\"100\" interval_end=\"50\">"
                          "<particles frames=\"dot\"/></emitter>"),
         "'interval_end' must lie after"},
        {"frame outside its atlas",
         "<effects version=\"1\"><atlas image=\"a.png\" width=\"8\" height=\"8\">"
         "<frame name=\"f\" x=\"4\" y=\"0\" width=\"8\" height=\"8\"/></atlas></effects>",
         "lies outside its atlas"},
        {"absolute atlas name", WithAtlasImage("/usr/share/a.png"), "must be a relative name"},
        {"absolute atlas name with '\\'", WithAtlasImage("\\data\\a.png"),
         "must be a relative name"},
        {"drive letter", WithAtlasImage("C:/data/a.png"), "must be a relative name"},
        {"'..' in an atlas name", WithAtlasImage("fx/../../a.png"), "without '..'"},
        {"'..' with '\\'", WithAtlasImage("..\\a.png"), "without '..'"},
        {"absolute texture folder", "<effects version=\"1\" textures=\"/tmp\"/>",
         "'textures' must be a relative name"},
    };
    for (const BadFileCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        std::vector<std::string> errors;
        auto file = EffectFile::OpenFromMemory(c.mText.data(), c.mText.size(), &errors);
        EXPECT_FALSE(file);
        ASSERT_FALSE(errors.empty());
        // The messages are joined, so the expected part may be in any one of them.
        std::string all;
        for (const std::string& error : errors)
        {
            all += error + "\n";
        }
        EXPECT_NE(all.find(c.mExpected), std::string::npos) << all;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the first message begins with its line.
        EXPECT_EQ(all.rfind("line ", 0), 0u) << all;
    }
}

// Parsing goes on after an error: a word as the rate, a negative life and an unknown frame mode
// each give one message from a single run.
TEST(EffectFileTest, EveryFaultOfAFileIsReported)
{
    const std::string text = WithEmitter("rate=\"x\" life=\"-5\" frame_mode=\"loop\"");
    std::vector<std::string> errors;
    EXPECT_FALSE(EffectFile::OpenFromMemory(text.data(), text.size(), &errors));
    EXPECT_EQ(errors.size(), 3u);
    // A null pointer is refused even with a size above 0, and the error list may be left out.
    EXPECT_FALSE(EffectFile::OpenFromMemory(nullptr, 4));
}

// Two dots are refused only as a whole path component: "fx/a..b.png" and "..a.png" pass, "fx/.."
// does not. A single dot passes, while an empty name, a leading slash of either kind and a drive
// letter, even without a slash after it, are refused.
TEST(EffectFileTest, SafeRelativeNames)
{
    const std::pair<const char*, bool> cases[] = {
        {"fx/a.png", true},     {"a.png", true},      {"fx/./a.png", true}, {"fx/a..b.png", true},
        {"..a.png", true},      {"", false},          {"/a.png", false},    {"\\a.png", false},
        {"c:a.png", false},     {"Z:\\a.png", false}, {"..", false},        {"../a.png", false},
        {"fx/../a.png", false}, {"fx\\..\\a", false}, {"fx/..", false},
    };
    for (const auto& [name, safe] : cases)
    {
        EXPECT_EQ(particles::IsSafeRelativeName(name), safe) << name;
    }
}

} // namespace
