// Each family of checks on its smallest passing data root, then once per
// row with one fault put in: the family reports exactly the problem of the
// row, with its file and line.

#include "Tests/Tools/datacheck/Fixtures.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/Requirements.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace datacheck_test
{

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

struct Fault
{
    const char* mName;
    // A std::function and not a plain function pointer, because some rows capture a file path of
    // their test.
    std::function<void(DataRoot&)> mApply;
    std::string mExpected;
};

// Proves first that the untouched fixture gives no errors, so that whatever a row reports comes
// from its fault. Then it builds a new root for each row. The checks are not fatal: one wrong row
// does not stop the rows after it.
void ExpectFaults(void (*fixture)(DataRoot&), Family family, const std::vector<Fault>& faults)
{
    {
        DataRoot root;
        fixture(root);
        EXPECT_THAT(root.Run(family).ErrorLines(), IsEmpty()) << "the fixture itself passes";
    }
    for (const Fault& fault : faults)
    {
        SCOPED_TRACE(fault.mName);
        // Never reused between rows, as a fault left over from the row before would add its own
        // error.
        DataRoot root;
        fixture(root);
        fault.mApply(root);
        // Exactly one line and the full text: a fault that also upsets a second check of the
        // family fails here, so a fault has to stay small enough to break one rule.
        EXPECT_THAT(root.Run(family).ErrorLines(), ElementsAre(fault.mExpected));
    }
}

// Removes line (1-based) of a line file.
void RemoveLine(DataRoot& root, const std::string& path, int line)
{
    std::vector<std::string>& lines = root.LinesOf(path);
    // The line must exist, as nothing checks the number. The lines below it move up by one, which
    // matters when a row expects a problem further down the same file.
    lines.erase(lines.begin() + (line - 1));
    root.Rewrite(path);
}

void AddLayer(DataRoot& root, const std::string& folder, const Layer& layer)
{
    root.LayersOf(folder).push_back(layer);
    root.RewriteLayers(folder);
}

// Paths that several tables share. The level is the first normal one, which is also the level of
// the tutorial.
const char* const kUnits = "ostrel/units_sheet.csv";
const char* const kTowers = "ostrel/towers_sheet.csv";
const char* const kAmmo = "ostrel/ammo_sheet.csv";
const char* const kLevel = "ostrel/levels_normal/level_01_01.xml";
const char* const kTutorial = "ostrel/tutorial.xml";
const char* const kStrings = "ostrel/strings.csv";
const char* const kSounds = "ostrel/sounds_sheet.csv";

// Adds the 4 x 4 layer "gem" as a member of the 8 x 8 atlas "atlas.png" of
// the folder, at the region given as tu1, tv1, tu2, tv2 attributes.
void AddAtlasMember(DataRoot& root, const std::string& folder, const std::string& region)
{
    // The member is a Rect because it has no PNG of its own; its pixels would come from the atlas.
    root.Png(folder + "/atlas.png", 8, 8);
    AddLayer(root, folder, Rect("gem", 4, 4));
    // The pattern reaches to </Layers>, so it matches only the last layer, the one just added. The
    // edit has to follow AddLayer(), because writing the folder again would drop the atlas
    // attributes, which the Layer struct does not hold.
    root.EditFile(folder + "/layers.xml", "ind=\"0\"/>\n</Layers>",
                  "ind=\"0\" atlas=\"atlas.png\" " + region + "/>\n</Layers>");
}

} // namespace

// The place reported depends on who needs the file. A fixed file is reported under its own path,
// but a level file under the line of the setup sheet that asks for it. The sheet counts episodes
// from 0 and the file names from 1, so episode 0 leads to level_01_01.xml. For the capital letter
// the folder is named, not the picture inside it.
TEST(DatacheckFaults, Paths)
{
    ExpectFaults(
        PathsRoot, datacheck::CheckPaths,
        {
            {"a fixed file missing", [](DataRoot& r) { r.Remove("ostrel/upgrades.xml"); },
             "ostrel/upgrades.xml:0: file: missing"},
            {"a capital in a folder name",
             [](DataRoot& r) { r.Png("ostrel/units/t1units/Goblin/walk/f1.png", 2, 2); },
             "ostrel/units/t1units/Goblin:0: name: capital letters in a file or folder name; "
             "names the game reads are lower case"},
            {"a level file of the setup sheet missing",
             [](DataRoot& r) { r.Remove("ostrel/levels_hardcore/level_01_01.xml"); },
             "ostrel/setup_sheet.csv:1: episode 0: missing level file "
             "ostrel/levels_hardcore/level_01_01.xml"},
            {"a layout missing", [](DataRoot& r) { r.Remove("ostrel/data/mm/layers.xml"); },
             "ostrel/data/mm/layers.xml:0: ostrel/data/mm: missing layer folder"},
        });
}

TEST(DatacheckFaults, LayerFiles)
{
    const std::string index = "ostrel/ui/layers.xml";
    ExpectFaults(
        LayerFilesRoot, datacheck::CheckLayerFiles,
        {
            {"a capital in a layer folder",
             [](DataRoot& r)
             {
                 // Renamed through the reference and then written again, which also draws the
                 // picture under the new name. The index and the files agree, so the capital
                 // letter is the only fault.
                 r.FindLayer("ostrel/ui", "button/play_btn").mName = "Button/play_btn";
                 r.RewriteLayers("ostrel/ui");
             },
             index + ":4: Button/play_btn: capital letters in the layer name; the engine lists "
                     "layer folders in lower case only"},
            {"a capital in a layer folder above an anchor",
             [](DataRoot& r) { AddLayer(r, "ostrel/ui", Rect("Text/coins")); },
             index + ":6: Text/coins: capital letters in the layer name; the engine lists "
                     "layer folders in lower case only"},
            {"a picture whose size differs from layers.xml",
             [](DataRoot& r) { r.Png("ostrel/ui/bar.png", 9, 4); },
             index + ":2: bar: the picture is 9 x 4 but layers.xml gives 8 x 4"},
            {"a layer without ind",
             [](DataRoot& r) { r.EditFile("ostrel/ui/layers.xml", " ind=\"0\"", ""); },
             index + ":2: bar: missing attributes: ind"},
            {"a repeated layer name", [](DataRoot& r) { AddLayer(r, "ostrel/ui", Rect("bar")); },
             index + ":6: bar: the name repeats the layer of line 2; the engine keeps the first"},
            {"a '.' in a layer name",
             [](DataRoot& r) { AddLayer(r, "ostrel/ui", Img("icon.big")); },
             index + ":6: icon.big: a '.' in the layer name; button and anchor names end at the "
                     "'.'"},
            {"a nameless layer before others",
             [](DataRoot& r)
             { r.EditFile("ostrel/ui/layers.xml", "<Layer name=\"text/coins\"", "<Layer"); },
             index + ":3: Layer: a Layer without a name ends the list: the 2 layers after it are "
                     "never read"},
            {"an atlas region smaller than its layer",
             [](DataRoot& r)
             { AddAtlasMember(r, "ostrel/ui", R"(tu1="0.5" tv1="0.5" tu2="0.75" tv2="1")"); },
             index + ":6: gem: the atlas region is 2 x 4 but layers.xml gives 4 x 4"},
            {"an atlas region beyond its atlas",
             [](DataRoot& r)
             { AddAtlasMember(r, "ostrel/ui", R"(tu1="0.75" tv1="0.5" tu2="1.25" tv2="1")"); },
             index + ":6: gem: the atlas region (tu1, tv1, tu2, tv2) is not whole pixels inside "
                     "the 8 x 8 atlas ostrel/ui/atlas.png"},
            {"an absolute layer name",
             [](DataRoot& r) { AddLayer(r, "ostrel/ui", Rect("/top")); },
             index + ":6: /top: the path is absolute; paths from data are relative to the data "
                     "root: \"/top\""},
        });
}

TEST(DatacheckFaults, Sprites)
{
    ExpectFaults(
        SpritesRoot, datacheck::CheckSprites,
        {
            {"a unit that walks in one frame",
             [](DataRoot& r) { r.RemoveLayer("ostrel/units/t1units", "imp/walk/w2"); },
             "ostrel/units/t1units/layers.xml:0: imp/walk: 1 frames; a unit walks through at "
             "least 2"},
            {"a rotating tower with 127 frames",
             [](DataRoot& r) { r.RemoveLayer("ostrel/towers/dart", "dart_0/r127"); },
             "ostrel/towers/dart/layers.xml:0: dart_0: 127 frames; a rotating tower has 32 "
             "directions of 4 firing frames"},
            {"a healer without special frames",
             [](DataRoot& r) { r.EditLine(kUnits, 2, "imp;0", "imp;1"); },
             "ostrel/units/t1units/layers.xml:0: imp/special: 0 frames; unit 5 "
             "(ostrel/units_sheet.csv:2) enters the special state and freezes without them"},
            {"ui/radius not 336 wide",
             [](DataRoot& r)
             {
                 // RewriteLayers() also draws the picture 300 wide, so it still agrees with
                 // layers.xml and only the rule about 336 is broken.
                 r.FindLayer("ostrel/data/ui_parts", "ui/radius").mWidth = 300;
                 r.RewriteLayers("ostrel/data/ui_parts");
             },
             "ostrel/data/ui_parts/layers.xml:5: ui/radius: 300 wide; the range scale divides "
             "by 336"},
            {"a top-level folder in two containers",
             [](DataRoot& r) { AddLayer(r, "ostrel/units/t2units", Img("imp/stand", 8, 8)); },
             "ostrel/units/t2units/layers.xml:2: imp: the description ostrel/imp is already "
             "made from ostrel/units/t1units; the first one wins"},
            {"a psd naming no folder",
             [](DataRoot& r) { r.EditLine(kTowers, 2, "dart_0", "dart_9"); },
             "ostrel/towers_sheet.csv:2: tower 10000: psd \"dart_9\" names no folder of the "
             "sprite containers"},
            {"a spot picture of odd width",
             [](DataRoot& r)
             {
                 // An odd width has no whole pixel centre. Only the width changes; the height
                 // stays at an even 8.
                 r.FindLayer("ostrel/data/ui_parts", "spots/s").mWidth = 7;
                 r.RewriteLayers("ostrel/data/ui_parts");
             },
             "ostrel/data/ui_parts/layers.xml:43: spots/s: 7 x 8; spot pictures have even sizes "
             "so that they centre on the spot"},
            {"a description the code looks up missing",
             [](DataRoot& r) { r.RemoveLayer("ostrel/data/ui_parts", "crystall/f1"); },
             "ostrel/data/ui_parts/layers.xml:0: crystall: missing sprite folder (the code "
             "looks up ostrel/crystall by name)"},
        });
}

// The edits give neighbouring fields as well, because EditLine() replaces the first match in the
// line: ";8;0;0;" reaches the air flag after fps, where a lone "0" could hit another column. In
// the tower rows, "10000;1;4;2;3" holds the parent first and then, from the third field, levelid,
// the required levelid and stars. That is why a 5 in the fourth field breaks the chain and a 4 in
// the fifth is a star too many.
TEST(DatacheckFaults, Sheets)
{
    ExpectFaults(
        SheetsRoot, datacheck::CheckSheets,
        {
            {"a ',' in a psd", [](DataRoot& r) { r.EditLine(kUnits, 2, "imp", "imp,x"); },
             "ostrel/units_sheet.csv:2: unit 0: a ',' in psd=\"imp,x\"; the game reads every ',' "
             "as '.'"},
            {"an id in two sheets",
             [](DataRoot& r)
             {
                 r.LinesOf(kAmmo).push_back("11;-1;0;;ammo/shell;10;300;0;0;shot;trail;hit");
                 r.Rewrite(kAmmo);
             },
             "ostrel/ammo_sheet.csv:7: id 11: the id is already used at "
             "ostrel/units_sheet.csv:3; the game finds only the first"},
            {"a tier before its base",
             [](DataRoot& r)
             {
                 std::vector<std::string>& lines = r.LinesOf(kTowers);
                 // A copy and not a reference, since the erase below moves the elements of the
                 // vector.
                 const std::string tier = lines[5];
                 lines.erase(lines.begin() + 5);
                 lines.insert(lines.begin() + 1, tier);
                 r.Rewrite(kTowers);
             },
             "ostrel/towers_sheet.csv:2: tower 10200: parent 10000 names no earlier top-level "
             "row, so the row is not a tier of it"},
            {"a broken require chain",
             [](DataRoot& r) { r.EditLine(kTowers, 6, "10000;1;4;2;3", "10000;1;4;5;3"); },
             "ostrel/towers_sheet.csv:6: tower 10200: the require chain breaks: no tier of 10000 "
             "has levelid 5"},
            {"an onHit naming no effect", [](DataRoot& r) { r.EditLine(kAmmo, 2, ";hit", ";hot"); },
             "ostrel/ammo_sheet.csv:2: ammunition 2001: onHit names the effect \"hot\", which "
             "ostrel/fx/fx2.ptc does not hold"},
            {"a CR in a sheet",
             [](DataRoot& r) { r.EditLine(kUnits, 3, "ff808080;", "ff808080;\r"); },
             "ostrel/units_sheet.csv:3: file: carriage return (CR) in the line; lines end with LF "
             "only"},
            {"an absolute path in a sheet",
             [](DataRoot& r) { r.EditLine(kAmmo, 2, ";ammo/shell;", ";/ammo/shell;"); },
             "ostrel/ammo_sheet.csv:2: ammunition 2001: the path is absolute; paths from data are "
             "relative to the data root: \"/ammo/shell\""},
            {"a unit of fps 0", [](DataRoot& r) { r.EditLine(kUnits, 2, ";imp;8;", ";imp;0;"); },
             "ostrel/units_sheet.csv:2: unit 0: fps is not above 0"},
            {"a tower of four stars",
             [](DataRoot& r) { r.EditLine(kTowers, 5, "10000;1;3;2;3", "10000;1;3;2;4"); },
             "ostrel/towers_sheet.csv:5: tower 10100: stars 4 is outside 0-3"},
            {"a lobbed shot without aimed",
             [](DataRoot& r) { r.EditLine(kTowers, 12, ";2003;1;", ";2003;0;"); },
             "ostrel/towers_sheet.csv:12: tower 30000: fires the lobbed shot 2003 but aimed is "
             "not 1"},
            {"the raised dead missing", [](DataRoot& r) { RemoveLine(r, kUnits, 4); },
             "ostrel/units_sheet.csv:0: unit 39: missing (the raised dead)"},
            {"a flag written as 2", [](DataRoot& r) { r.EditLine(kUnits, 2, ";8;0;0;", ";8;2;0;"); },
             "ostrel/units_sheet.csv:2: unit 0: air=\"2\" is not 0 or 1"},
        });
}

TEST(DatacheckFaults, SetupAndUnlocks)
{
    const char* const unlocks = "ostrel/unlocks.csv";
    ExpectFaults(
        CampaignRoot, datacheck::CheckCampaign,
        {
            {"a 5-field header in the setup sheet",
             [](DataRoot& r)
             {
                 std::vector<std::string>& lines = r.LinesOf("ostrel/setup_sheet.csv");
                 // Five names on purpose: lines with another number of fields are skipped, so only
                 // a header of exactly five would be taken for an episode. The real rows move down
                 // a line and stay correct.
                 lines.insert(lines.begin(), "episode;levels;hardcore;stars;unused");
                 r.Rewrite("ostrel/setup_sheet.csv");
             },
             "ostrel/setup_sheet.csv:1: line: a line of 5 fields is read as an episode row, but "
             "not every field is a number (a header or comment must not have 5 fields)"},
            {"a header in unlocks",
             [=](DataRoot& r)
             {
                 // Unlike the setup sheet, this file has no rule that skips a header, so any first
                 // line is read as an unlock row.
                 r.LinesOf(unlocks).insert(r.LinesOf(unlocks).begin(), "episode;level;ids");
                 r.Rewrite(unlocks);
             },
             "ostrel/unlocks.csv:1: line: episode and level are not numbers (the file has no "
             "header or comment lines)"},
            {"a trailing ',' in unlocks",
             [=](DataRoot& r) { r.EditLine(unlocks, 1, "3000", "3000,"); },
             "ostrel/unlocks.csv:1: episode 0 level 0: an empty item in the id list (a ',' too "
             "many)"},
            {"a level without an unlock line", [=](DataRoot& r) { RemoveLine(r, unlocks, 2); },
             "ostrel/unlocks.csv:0: episode 0 level 1: no line for the level: nothing is "
             "available there"},
            {"unlock lines out of campaign order",
             [=](DataRoot& r)
             {
                 std::swap(r.LinesOf(unlocks)[1], r.LinesOf(unlocks)[2]);
                 r.Rewrite(unlocks);
             },
             "ostrel/unlocks.csv:3: episode 0 level 1: out of campaign order: the lines "
             "accumulate, so they follow the levels"},
            {"an unlock id without its icon",
             [](DataRoot& r) { r.RemoveLayer("ostrel/data/message", "icons/id3000"); },
             "ostrel/unlocks.csv:1: episode 0 level 0: the unlock message has no picture "
             "icons/id3000 in ostrel/data/message for id 3000"},
            {"a missing string key", [](DataRoot& r) { RemoveLine(r, kStrings, 6); },
             "ostrel/unlocks.csv:1: episode 0 level 0: string key \"unlock_3000\" is missing "
             "from ostrel/strings.csv"},
        });
}

TEST(DatacheckFaults, Spells)
{
    const char* const spells = "ostrel/spells_sheet.csv";
    ExpectFaults(
        SpellsRoot, datacheck::CheckSpells,
        {
            {"spell 4 missing", [=](DataRoot& r) { RemoveLine(r, spells, 5); },
             "ostrel/spells_sheet.csv:0: spell 4: missing; the level adds a button for each of "
             "spells 0-4"},
            {"a spell icon missing", [](DataRoot& r) { r.Remove("ostrel/spells/spell0_icon.png"); },
             "ostrel/spells_sheet.csv:1: spell 0: the icon \"ostrel/spells/spell0_icon\" is "
             "missing"},
            {"a spell prototype never unlocked",
             [](DataRoot& r) { r.EditLine("ostrel/unlocks.csv", 1, ",3004", ""); },
             "ostrel/spells_sheet.csv:5: spell 4: the prototype 3004 is never in "
             "ostrel/unlocks.csv, so the button never shows"},
        });
}

TEST(DatacheckFaults, Upgrades)
{
    const char* const upgrades = "ostrel/upgrades.xml";
    ExpectFaults(
        UpgradesRoot, datacheck::CheckUpgrades,
        {
            {"six steps",
             [=](DataRoot& r)
             {
                 std::vector<std::string>& lines = r.LinesOf(upgrades);
                 lines.insert(lines.begin() + 6, 5, lines[5]);
                 r.Rewrite(upgrades);
             },
             "ostrel/upgrades.xml:2: upgrade 0: 6 steps; an upgrade has 1 to 5 (the star slots)"},
            {"an attribute the upgrade does not read",
             [=](DataRoot& r) { r.EditLine(upgrades, 6, "strength", "damage"); },
             "ostrel/upgrades.xml:6: upgrade 0: the attribute \"damage\" is not read for an "
             "upgrade of targets"},
            {"a missing upgrade string", [](DataRoot& r) { RemoveLine(r, kStrings, 10); },
             "ostrel/upgrades.xml:9: upgrade 1: string key \"upgrade_1_complete\" is missing from "
             "ostrel/strings.csv"},
            {"an icon the shop lacks",
             [](DataRoot& r) { r.RemoveLayer("ostrel/shop", "icons/fire_spell"); },
             "ostrel/upgrades.xml:9: upgrade 1: the shop has no picture icons/fire_spell in "
             "ostrel/shop"},
            {"a target naming nothing",
             [=](DataRoot& r) { r.EditLine(upgrades, 11, "3000", "3999"); },
             "ostrel/upgrades.xml:11: upgrade 1: target 3999 names no prototype"},
        });
}

TEST(DatacheckFaults, Levels)
{
    const std::string level = std::string(kLevel) + ":";
    ExpectFaults(
        LevelsRoot, datacheck::CheckLevels,
        {
            {"two goals", [](DataRoot& r) { r.EditLine(kLevel, 6, "/>", " goal=\"1\"/>"); },
             level + "4: points: 2 goal points; a level has exactly one"},
            {"an unreachable spawn", [](DataRoot& r) { RemoveLine(r, kLevel, 10); },
             level + "5: point 0: the spawn point does not reach the goal through the links"},
            {"a degenerate link",
             [](DataRoot& r)
             {
                 // Link 1-2 ends at (1180, 420). Point 1 and the anchor both have to move there,
                 // because a link with only two of the three points equal still has a length.
                 r.EditLine(kLevel, 6, "x=\"420\" y=\"300\"", "x=\"1180\" y=\"420\"");
                 r.EditLine(kLevel, 11, "anchor_x=\"800\" anchor_y=\"120\"",
                            "anchor_x=\"1180\" anchor_y=\"420\"");
             },
             level + "11: link 1-2: start, end and anchor coincide: the lanes of the link are "
                     "never sampled to an end"},
            {"a spot without income_mult",
             [](DataRoot& r) { r.EditLine(kLevel, 14, "<p name=\"income_mult\" value=\"1\"/>", ""); },
             level + "14: spot 0: no parameter income_mult"},
            {"an entry of upgrade 0",
             [](DataRoot& r) { r.EditLine(kLevel, 19, "upgrade=\"1\"", "upgrade=\"0\""); },
             level + "19: wave 0 unit 1: upgrade \"0\" is not 1 or more (the tier + 1)"},
            {"li without its final '/'",
             [](DataRoot& r) { r.EditLine(kLevel, 2, "e1_l01/<", "e1_l01<"); },
             level + "2: li: \"/ostrel/data/scenes/e1_l01\" does not end with '/': the game drops "
                     "its last character"},
            {"a wave from a point that does not spawn",
             [](DataRoot& r) { r.EditLine(kLevel, 18, "spawn=\"0\"", "spawn=\"1\""); },
             level + "18: wave 0: spawn 1 is not -1 or a spawn point"},
            {"a wave linked to a later wave",
             [](DataRoot& r) { r.EditLine(kLevel, 22, "linked=\"0\"", "linked=\"1\""); },
             level + "22: wave 1: linked 1 is not -1 or the index of an earlier main wave"},
            {"spots too close",
             [](DataRoot& r)
             {
                 // Made in the hardcore level on purpose. In the normal level this spot is the one
                 // the tutorial expects at (896, 563), so moving it there would raise a second
                 // error.
                 r.EditLine("ostrel/levels_hardcore/level_01_01.xml", 15, "x=\"896\" y=\"563\"",
                            "x=\"330\" y=\"260\"");
             },
             "ostrel/levels_hardcore/level_01_01.xml:15: spot 1: only 31 units from spot 0; spot "
             "centres are at least 60 apart"},
            {"the tutorial spot missing", [](DataRoot& r) { r.EditLine(kLevel, 15, "563", "500"); },
             level + "13: spots: the tutorial level has no spot centred at (896, 563)"},
        });
}

TEST(DatacheckFaults, Scenes)
{
    const std::string index = "ostrel/data/scenes/e1_l01/layers.xml";
    ExpectFaults(
        ScenesRoot, datacheck::CheckScenes,
        {
            {"'$' below the top level",
             [](DataRoot& r) { AddLayer(r, "ostrel/data/scenes/e1_l01", Img("rocks/$rock")); },
             index + ":5: rocks/$rock: '$' and '^' work on top-level layers only; here the layer "
                     "is drawn as plain background"},
            {"an fx marker with a picture",
             [](DataRoot& r)
             {
                 // Replaces the whole layer, size and position included, by a 4 x 4 picture of the
                 // same name. Writing the folder then creates the PNG that a marker must not have.
                 r.FindLayer("ostrel/data/scenes/e1_l01", "fx/flies") = Img("fx/flies");
                 r.RewriteLayers("ostrel/data/scenes/e1_l01");
             },
             index + ":4: fx/flies: an fx marker only places an effect; it has no picture"},
            {"no ground", [](DataRoot& r) { r.RemoveLayer("ostrel/data/scenes/e1_l01", "ground"); },
             index + ":0: ostrel/data/scenes/e1_l01: no plain picture: the scene has no ground"},
            {"a layer named like a build spot",
             [](DataRoot& r) { AddLayer(r, "ostrel/data/scenes/e1_l01", Rect("#1")); },
             index + ":5: #1: names beginning with '#' are kept for build spots and boost icons"},
        });
}

// The steps are checked against other data as well: the events the game raises, the levels of the
// campaign, the waves of the level, the layers of the layout and the strings. With one wave in the
// level, wave_vanish_1 is allowed and wave_vanish_2 is not. The row about the text place points
// the text at step0/panel, which exists but has a picture. A missing string is reported at the
// line of the text that uses it.
TEST(DatacheckFaults, Tutorial)
{
    const std::string tutorial = std::string(kTutorial) + ":";
    ExpectFaults(
        TutorialRoot, datacheck::CheckTutorial,
        {
            {"an empty tutorial folder",
             [](DataRoot& r) { r.EditLine(kTutorial, 4, "folder=\"step0\"", "folder=\"\""); },
             tutorial + "4: step 0: the show folder is empty: the whole tutorial layout would "
                        "show"},
            {"an event the game never raises",
             [](DataRoot& r) { r.EditLine(kTutorial, 2, "tower_built", "tower_build"); },
             tutorial + "2: step 0: complete \"tower_build\" is not an event the game raises"},
            {"a wave event past the level's waves",
             [](DataRoot& r) { r.EditLine(kTutorial, 14, "wave_vanish_1", "wave_vanish_2"); },
             tutorial + "14: step 1: complete \"wave_vanish_2\": the level has 1 waves"},
            {"a text place with a picture",
             [](DataRoot& r) { r.EditLine(kTutorial, 5, "step0/text", "step0/panel"); },
             tutorial + "5: step 0: the place \"step0/panel\" has a picture; text places are "
                        "layers without one"},
            {"a command that does nothing",
             [](DataRoot& r) { r.EditLine(kTutorial, 8, "pause", "stop"); },
             tutorial + "8: step 0: the command \"stop\" does nothing"},
            {"a level the condition does not know",
             [](DataRoot& r) { r.EditLine(kTutorial, 3, "level=\"0\"", "level=\"2\""); },
             tutorial + "3: step 0: the condition names episode 0 level 2, which is no level"},
            {"a tutorial string missing", [](DataRoot& r) { RemoveLine(r, kStrings, 1); },
             tutorial + "5: step 0: string key \"tutorial_step0\" is missing from "
                        "ostrel/strings.csv"},
            {"the skip button's layer missing",
             [](DataRoot& r) { r.RemoveLayer("ostrel/data/tutorial/skip", "button/b4_over"); },
             "ostrel/data/tutorial/skip/layers.xml:0: button/b4_over: missing layer (the skip "
             "button)"},
        });
}

TEST(DatacheckFaults, Layouts)
{
    ExpectFaults(
        LayoutsRoot, datacheck::CheckLayouts,
        {
            {"a group name with two '_'",
             [](DataRoot& r) { AddLayer(r, "ostrel/main_menu", Rect("button/b1_play_x/pos")); },
             "ostrel/main_menu/layers.xml:11: button/b1_play_x: a group is named "
             "<prefix>_<name> with exactly one '_'"},
            {"three groups in mm",
             [](DataRoot& r) { AddLayer(r, "ostrel/data/mm", Rect("button/b1_more/pos")); },
             "ostrel/data/mm/layers.xml:0: button: 3 groups; the message window has exactly two, "
             "cancel first"},
            {"a slider bar no wider than its thumb + 2",
             [](DataRoot& r)
             {
                 // 12 is not more than the thumb's width plus 2, which leaves the thumb no
                 // distance to travel, and the slider value is divided by that distance.
                 r.FindLayer("ostrel/options", "main_options/sound/sound_bar").mWidth = 12;
                 r.RewriteLayers("ostrel/options");
             },
             "ostrel/options/layers.xml:15: main_options/sound/sound_bar: the bar is not wider "
             "than its thumb + 2: the slider value divides by zero"},
            {"four spell slots", [](DataRoot& r) { r.RemoveLayer("ostrel/ui", "spell/spell_4"); },
             "ostrel/ui/layers.xml:0: spell: 4 spell slots; the HUD places a button for each of 5 "
             "spells"},
            {"a main-menu button in the profile strip",
             [](DataRoot& r)
             {
                 // The top edge at 700 is still above the strip; the height of the button carries
                 // it past 721. The check therefore has to look at the bottom edge.
                 r.FindLayer("ostrel/main_menu", "button/b1_shop/pos").mY = 700;
                 r.RewriteLayers("ostrel/main_menu");
             },
             "ostrel/main_menu/layers.xml:4: button/b1_shop/pos: a button reaches into the bottom "
             "strip (y 721 and below), where every release means \"profile\""},
            {"an anchor in a sub-folder",
             [](DataRoot& r) { AddLayer(r, "ostrel/data/mm", Rect("text/sub/caption")); },
             "ostrel/data/mm/layers.xml:12: text/sub/caption: anchors lie directly inside text/"},
            {"a HUD anchor missing", [](DataRoot& r) { r.RemoveLayer("ostrel/ui", "text/coins"); },
             "ostrel/ui/layers.xml:0: text/coins: missing layer"},
            {"the message box label without a picture",
             [](DataRoot& r)
             {
                 r.FindLayer("ostrel/data/mm", "button/b1_ok/label").mPicture = false;
                 // Needed because RewriteLayers() writes no PNG for a layer without a picture but
                 // does not delete the one from the fixture. With the old file in place the label
                 // would still have its picture.
                 r.Remove("ostrel/data/mm/button/b1_ok/label.png");
                 r.RewriteLayers("ostrel/data/mm");
             },
             "ostrel/data/mm/layers.xml:11: button/b1_ok/label: the layer has no picture file "
             "(the engine message box draws it)"},
        });
}

// Covers the fonts, the effect file and the two shader programs. The font rows edit the text of
// the .fnt files: giving the glyph of 65, which is 'A', the id 300 leaves 'A' without one. In the
// pixel program only the use of color2 goes and not its declaration, which is enough for the
// error. The vertex row expects the compiler's own message, so a different compiler version may
// need a new text here.
TEST(DatacheckFaults, FontsEffectsAndShader)
{
    const char* const vertex = "ostrel/Shaders/MobShader/DX/VS.hlsl";
    const char* const pixel = "ostrel/Shaders/MobShader/DX/PS.hlsl";
    ExpectFaults(
        MediaRoot, datacheck::CheckMedia,
        {
            {"a font with unicode=\"0\"",
             [](DataRoot& r)
             {
                 r.EditFile("ostrel/data/fonts/main_32_1.fnt", "unicode=\"1\"", "unicode=\"0\"");
             },
             "ostrel/data/fonts/main_32_1.fnt:3: info: unicode is not 1: the engine loads Unicode "
             "fonts only"},
            {"a font without a glyph",
             [](DataRoot& r)
             { r.EditFile("ostrel/data/fonts/main_80.fnt", "<char id=\"65\"", "<char id=\"300\""); },
             "ostrel/data/fonts/main_80.fnt:0: font: no glyph for 'A' (printable ASCII and every "
             "character of the strings)"},
            {"a font page missing",
             [](DataRoot& r) { r.Remove("ostrel/data/fonts/main_42_1_0.png"); },
             "ostrel/data/fonts/main_42_1.fnt:6: page: the page "
             "ostrel/data/fonts/main_42_1_0.png is missing"},
            {"an effect missing",
             [](DataRoot& r)
             {
                 // Builds the file again from the list of effects the code creates, leaving out
                 // just hammer. An effect added to that list later reaches this file without a
                 // change here.
                 std::vector<std::pair<std::string, bool>> effects = datacheck::FixedEffects();
                 std::erase_if(effects, [](const auto& effect) { return effect.first == "hammer"; });
                 r.Write("ostrel/fx/fx2.ptc", EffectText(effects));
             },
             "ostrel/fx/fx2.ptc:0: hammer: missing: the code creates the effect"},
            {"an effect played once that loops",
             [](DataRoot& r)
             {
                 // The name is part of the pattern because other effects have a loop attribute
                 // too, and EditFile() changes the first match.
                 r.EditFile("ostrel/fx/fx2.ptc", "name=\"build\" loop=\"0\"",
                            "name=\"build\" loop=\"1\"");
             },
             "ostrel/fx/fx2.ptc:7: build: loops, but the code plays it once and waits for its "
             "end"},
            {"an effect file the particle library refuses",
             [](DataRoot& r) { r.EditFile("ostrel/fx/fx2.ptc", "rate=\"10\"", "rate=\"ten\""); },
             "ostrel/fx/fx2.ptc:5: particles: 'rate' is not a number: 'ten'"},
            {"a pixel program without color2",
             [=](DataRoot& r) { r.EditFile(pixel, " * color2;", ";"); },
             "ostrel/Shaders/MobShader/DX/PS.hlsl:0: color2: the program declares (and uses) no "
             "such vector constant"},
            {"a vertex program that does not compile",
             [=](DataRoot& r) { r.EditFile(vertex, "mul(", "mull("); },
             "ostrel/Shaders/MobShader/DX/VS.hlsl:22: vertex_shader: does not compile for "
             "vs_1_1: ERROR: 0:22: 'mull' : no matching overloaded function found"},
        });
}

// A line of 100 pixels holds 14 glyphs, 14 x 7 = 98. "Your name" is 9 glyphs, 63 pixels; "Enter
// your name" is 15, 105 pixels, so it breaks into 2 lines of 16, 32 in a box of 20. The tutorial
// text may take two lines, 32 of 40, but takes four, 64. On the shop plate 333 pixels hold 47
// glyphs, so the 50 letters overflow one line, and the third line makes 48 of 40.
TEST(DatacheckFaults, TextBoxes)
{
    // The fixture's glyphs advance 7 pixels; its lines are 16 high.
    ExpectFaults(
        TextBoxesRoot, datacheck::CheckTextBoxes,
        {
            {"a caption wider than its box",
             [](DataRoot& r) { r.EditLine(kStrings, 1, "Your name", "Enter your name"); },
             "ostrel/data/mm/layers.xml:2: text/caption: the text \"profile_edit_caption\" in "
             "main_80, wrapped at 100, takes 2 lines, 32 high, in a box 20 high"},
            {"a tutorial text taller than its place",
             [](DataRoot& r) { r.EditLine(kStrings, 2, "the pad", "the pad next to the road"); },
             "ostrel/tutorial.xml:4: step 0: the text \"tutorial_step0\" in main_42_3, wrapped "
             "at 100, takes 4 lines, 64 high, in a box 40 high (step0/text)"},
            {"a shop description of three lines",
             [](DataRoot& r) { r.EditLine(kStrings, 3, "more gold", std::string(50, 'g')); },
             "ostrel/strings.csv:3: upgrade_3_step0: the text \"upgrade_3_step0\" in main_32_1, "
             "wrapped at 333, takes 3 lines, 48 high, in a box 40 high (a shop plate's "
             "description)"},
        });
}

TEST(DatacheckFaults, Strings)
{
    const std::vector<std::string> keys = datacheck::FixedStringKeys();
    // The line an appended row gets. It is computed from the number of keys, so adding a fixed key
    // at the end of the list does not break the two rows that use it.
    const std::string last = std::to_string(keys.size() + 1);
    ExpectFaults(
        StringsRoot, datacheck::CheckStrings,
        {
            {"a missing key", [](DataRoot& r) { RemoveLine(r, kStrings, 10); },
             "ostrel/strings.csv:0: game_win: missing key"},
            {"a CR in the sheet", [](DataRoot& r) { r.EditLine(kStrings, 2, "Text", "Text\r"); },
             "ostrel/strings.csv:2: file: carriage return (CR) in the line; lines end with LF "
             "only"},
            {"a key defined twice",
             [](DataRoot& r)
             {
                 r.LinesOf(kStrings).push_back("game_win;Again");
                 r.Rewrite(kStrings);
             },
             "ostrel/strings.csv:" + last +
                 ": game_win: the key is already defined at line 10; the later text wins"},
            {"a text of ???", [](DataRoot& r) { r.EditLine(kStrings, 1, ";Text", ";???"); },
             "ostrel/strings.csv:1: game_caption: the text \"???\" is what the game writes for a "
             "missing key"},
            {"a ';' in a text", [](DataRoot& r) { r.EditLine(kStrings, 1, ";Text", ";Te;xt"); },
             "ostrel/strings.csv:1: game_caption: 2 ';' in the line; a line is key;text with "
             "exactly one, so a text holds none"},
            {"a formatted text without %d",
             [](DataRoot& r) { r.EditLine(kStrings, 9, "%d", "some"); },
             "ostrel/strings.csv:9: convertCristallToMoneyDialogText: the text is formatted with "
             "one integer: it holds exactly one %d and no other '%'"},
            {"a text that is not UTF-8",
             [](DataRoot& r) { r.EditLine(kStrings, 1, ";Text", ";T\xff"); },
             "ostrel/strings.csv:1: game_caption: the text is not valid UTF-8"},
            {"an empty key",
             [](DataRoot& r)
             {
                 // The text is there and the ';' is there; only the key before it is empty. With
                 // no key to name, the subject of the message is "line".
                 r.LinesOf(kStrings).push_back(";Text");
                 r.Rewrite(kStrings);
             },
             "ostrel/strings.csv:" + last + ": line: an empty key"},
        });
}

TEST(DatacheckFaults, SoundsAndMusic)
{
    ExpectFaults(
        SoundsRoot, datacheck::CheckSounds,
        {
            {"a missing enemy<id>die tag",
             [](DataRoot& r)
             {
                 // Removes the row by its exact text and not by its number. If the fixture's row
                 // ever changes, nothing is erased, no error is reported and this row of the table
                 // fails.
                 std::erase(r.LinesOf(kSounds), std::string("enemy101die;click;1;0"));
                 r.Rewrite(kSounds);
             },
             "ostrel/units_sheet.csv:3: unit 101: the sound tag \"enemy101die\" is not in "
             "ostrel/sounds_sheet.csv"},
            {"a fixed tag missing", [](DataRoot& r) { RemoveLine(r, kSounds, 1); },
             "ostrel/sounds_sheet.csv:0: simple: the sound tag \"simple\" is not in "
             "ostrel/sounds_sheet.csv"},
            {"a sound file without its extension",
             [](DataRoot& r) { r.Write("ostrel/data/sound/click", WavBytes()); },
             "ostrel/sounds_sheet.csv:1: tag simple: ostrel/data/sound/click has no extension; "
             "the engine would take it before ostrel/data/sound/click.ogg"},
            {"a space in the sheet",
             [](DataRoot& r) { r.EditLine(kSounds, 1, "simple;click", "simple; click"); },
             "ostrel/sounds_sheet.csv:1: tag simple: spaces in the line; the game removes every "
             "space"},
        });
}

// Covers the files outside the other families. The loading picture is right in width and wrong
// only in height, 700 instead of 768. A missing logo page is reported at the line of logo.ini that
// lists it. The last row changes only the name in that line, to one that leads out of the folder.
TEST(DatacheckFaults, OtherFiles)
{
    ExpectFaults(
        OtherRoot, datacheck::CheckOtherFiles,
        {
            {"a loading picture of the wrong size",
             [](DataRoot& r) { r.Png("ostrel/data/loading.png", 1366, 700); },
             "ostrel/data/loading.png:0: picture: 1366 x 700; the loading picture fills the 1366 "
             "x 768 canvas unscaled"},
            {"side pictures of two heights",
             [](DataRoot& r)
             {
                 // Only the right side changes, and its picture is drawn again at the new height.
                 // It still agrees with layers.xml, so the one fault left is that the two sides
                 // differ.
                 r.FindLayer("ostrel/data/sides", "r").mHeight = 20;
                 r.RewriteLayers("ostrel/data/sides");
             },
             "ostrel/data/sides/layers.xml:3: r: not as high as l; both sides are scaled by the "
             "height of l"},
            {"a logo page missing", [](DataRoot& r) { r.Remove("logo/zenth.png"); },
             "logo/logo.ini:1: page zenth: the picture logo/zenth is missing"},
            {"a logo page outside logo/",
             [](DataRoot& r) { r.EditLine("logo/logo.ini", 1, "zenth", "../zenth"); },
             "logo/logo.ini:1: page \"../zenth\": a page is a plain picture name in logo/"},
        });
}

} // namespace datacheck_test
