/*
 * Fills a DataRoot with small, made-up game data sets, one function per area of the data that is
 * checked. Helpers such as LevelLines, FontText and EffectText build file contents as text, and
 * the root functions write them, with matching pictures and layer folders, through the DataRoot
 * they are given. Names and ids must agree across files: a sheet row, the layer it names and the
 * string it needs are set up together. Lists from the datacheck namespace are looped over rather
 * than copied, so the sets follow them. Several roots write the same paths, so each expects a
 * DataRoot of its own.
 */
#include "Tests/Tools/datacheck/Fixtures.h"

#include "Core/Render/Shaders/DX9/BuiltInShaders.h"
#include "Tests/Helpers/Render/FontFiles.h"
#include "Tools/datacheck/Names.h"
#include "Tools/datacheck/Requirements.h"
#include "Tools/datacheck/Text.h"

namespace datacheck_test
{

using datacheck::StartsWith;

namespace
{

// The properties both spots of LevelLines share. Adjacent literals join into one string, with
// tower_id left out because it is the one property that differs; LevelLines adds it and the
// closing tag.
const char* const kSpot =
    R"(<p name="type" value="0"/><p name="cost_gold" value="0"/><p name="cost_real" value="0"/>)"
    R"(<p name="radius_mult" value="1"/><p name="damage_mult" value="1"/>)"
    R"(<p name="income_mult" value="1"/>)";

// Multiplies vertex colour, texel and color2 per channel: 0.5, 1 and 0.5 give 0.25. MediaRoot
// writes it beside the built-in vertex shader, so the COLOR0 and TEXCOORD0 inputs have to match
// what that shader puts out.
const char* const kMobPixelShader = R"(sampler2D TextureSampler : register(s0);
float4 color2;

struct PS_INPUT
{
    float4 diffuse : COLOR0;
    float2 uv : TEXCOORD0;
};

float4 pixel_shader(PS_INPUT input) : COLOR0
{
    return input.diffuse * tex2D(TextureSampler, input.uv) * color2;
}
)";

// The setup sheet of one episode with one level in each mode, and the level
// in both.
void OneLevel(DataRoot& root)
{
    // The second column is the number of levels, here 1. CampaignRoot uses the same column for two
    // levels and then one.
    root.Lines("ostrel/setup_sheet.csv", {"0;1;1;0;0"});
    // Both modes get identical text, so the same level can be looked up under either folder. The
    // scene it names is not created here; LevelsRoot and ScenesRoot add that folder themselves.
    root.Lines("ostrel/levels_normal/level_01_01.xml", LevelLines());
    root.Lines("ostrel/levels_hardcore/level_01_01.xml", LevelLines());
}

// Turns each key into a "key;Text" row in the order given, so "episode0" becomes "episode0;Text".
// Duplicate keys stay duplicate rows, and an empty list gives no rows.
std::vector<std::string> StringLines(const std::vector<std::string>& keys)
{
    std::vector<std::string> lines;
    for (const std::string& key : keys)
    {
        lines.push_back(key + ";Text");
    }
    return lines;
}

} // namespace

// Returns one complete level as separate lines, a new copy on each call, so a caller can change a
// line without touching other levels. OneLevel uses it for both modes and TutorialRoot for two
// levels of one episode.
std::vector<std::string> LevelLines()
{
    // The links chain the points 0 to 1 to 2, from the spawn to the goal, so each sid and eid must
    // be a point id. The second wave is linked to wave 0, the first to none (-1). The first spot
    // starts empty and the second holds tower 10000, so a root that has towers must list that id.
    // Each spot line starts from a std::string because a literal and the pointer kSpot can't be
    // added.
    return {
        "<map>",
        "  <li>/ostrel/data/scenes/e1_l01/</li>",
        "  <budget>250</budget>",
        "  <points>",
        R"(    <point id="0" x="-150" y="380" spawn="1"/>)",
        R"(    <point id="1" x="420" y="300"/>)",
        R"(    <point id="2" x="1180" y="420" goal="1"/>)",
        "  </points>",
        "  <links>",
        R"(    <link sid="0" eid="1" anchor_x="150" anchor_y="520"/>)",
        R"(    <link sid="1" eid="2" anchor_x="800" anchor_y="120"/>)",
        "  </links>",
        "  <spots>",
        std::string(R"(    <spot x="300" y="250">)") + kSpot + R"(<p name="tower_id" value="0"/></spot>)",
        std::string(R"(    <spot x="896" y="563">)") + kSpot +
            R"(<p name="tower_id" value="10000"/></spot>)",
        "  </spots>",
        R"(  <waves timeout="3">)",
        R"(    <wave timeout="0" spawn="0" wipeAward="20" scale="1" linked="-1">)",
        R"(      <unit id="1" upgrade="1" x="0" y="-65"/>)",
        R"(      <unit id="1" upgrade="2" x="45" y="-30"/>)",
        "    </wave>",
        R"(    <wave timeout="5" spawn="-1" wipeAward="0" scale="1" linked="0">)",
        R"(      <unit id="1" upgrade="1" x="0" y="0"/>)",
        "    </wave>",
        "  </waves>",
        "</map>",
    };
}

// Builds the text of a font with one page named by the caller, who must also write a picture of
// that name. MediaRoot pairs it with one of 128 by 64.
std::string FontText(const std::string& page)
{
    test::FontDescription font;
    font.mSize = 16;
    font.mBase = 12;
    font.mLineHeight = 18;
    font.mPages = {page};
    // Covers the printable ASCII codes 32 to 126, as 127 is a control code.
    for (unsigned c = 32; c < 127; ++c)
    {
        // Glyphs lie in a grid of 16 columns with 8-pixel cells, placed by character code. 'A'
        // (65) is in column 1, row 4, at 8, 32. The last, 126, starts at 112, 56, so its cell ends
        // at 120, 64 and just fits the height of MediaRoot's page picture.
        font.mGlyphs.push_back(test::FontGlyph{c, int(c % 16) * 8, int(c / 16) * 8, 6, 8, 0, 2, 7, 0});
    }
    return test::FntFile(font);
}

// Builds an effects file with one emitter per pair, the bool giving its loop flag. Names go into
// the XML unescaped, so they must hold no quotes, ampersands or angle brackets.
std::string EffectText(const std::vector<std::pair<std::string, bool>>& emitters)
{
    // The atlas is 8 by 8 with one frame filling it, and every emitter draws that frame. Callers
    // that need the picture write sparks.png at the same size in ostrel/fx, beside the effects
    // file.
    std::string text = "<effects version=\"1\">\n"
                       "  <atlas image=\"sparks.png\" width=\"8\" height=\"8\">\n"
                       "    <frame name=\"dot\" x=\"0\" y=\"0\" width=\"8\" height=\"8\"/>\n"
                       "  </atlas>\n";
    for (const auto& [name, loops] : emitters)
    {
        text += "  <emitter name=\"" + name + "\" loop=\"" + (loops ? "1" : "0") +
                "\"><particles frames=\"dot\" rate=\"10\"/></emitter>\n";
    }
    return text + "</effects>\n";
}

// Every fixed file as a stub, every fixed layer folder empty, one level.
void PathsRoot(DataRoot& root)
{
    // The stubs hold a single "x", which is enough for a file to exist but is not valid XML, so
    // this root suits checks of paths and not of contents.
    for (const char* path :
         {"data/game.xml", "logo/logo.ini", "ostrel/strings.csv", "ostrel/sounds_sheet.csv",
          "ostrel/units_sheet.csv", "ostrel/towers_sheet.csv", "ostrel/ammo_sheet.csv",
          "ostrel/spells_sheet.csv", "ostrel/unlocks.csv", "ostrel/upgrades.xml",
          "ostrel/tutorial.xml", "ostrel/fx/fx2.ptc", "ostrel/Shaders/MobShader/DX/VS.hlsl",
          "ostrel/Shaders/MobShader/DX/PS.hlsl"})
    {
        root.Write(path, "x\n");
    }
    for (const char* font : datacheck::kFonts)
    {
        // The kFonts entries have no extension, so it is added here; the kMusic entries below are
        // used as whole paths.
        root.Write(std::string(font) + ".fnt", "x\n");
    }
    for (const char* music : datacheck::kMusic)
    {
        root.Write(music, "x");
    }
    for (const char* picture :
         {"ostrel/data/context/small_icons/income.png", "ostrel/data/loading.png",
          "ostrel/data/ui_parts/shadows/wywern_shadow.png",
          "ostrel/data/ui_parts/shadows/dragon_shadow.png"})
    {
        root.Png(picture, 2, 2);
    }
    for (const char* folder : datacheck::kSpriteContainers)
    {
        // An empty list of layers still names the folder, which sets it apart from a folder that
        // was never set up.
        root.Layers(folder, {});
    }
    for (const char* folder : datacheck::kLayouts)
    {
        root.Layers(folder, {});
    }
    OneLevel(root);
}

void LayerFilesRoot(DataRoot& root)
{
    // Mixes pictures (Img) with plain rectangles (Rect), and top-level names with names inside
    // groups, so both kinds and both depths occur in one folder.
    root.Layers("ostrel/ui", {Img("bar", 8, 4), Rect("text/coins"), Img("button/play_btn", 6, 6),
                              Rect("text/levelName")});
}

// One unit, a rotating and a still tower, the shell and every description
// the code looks up.
void SpritesRoot(DataRoot& root)
{
    // The group "imp" is the name the psd column of the units sheet below refers to. It has a
    // stand frame, two walk frames and two death frames; the other two unit folders are left
    // empty.
    root.Layers("ostrel/units/t1units",
                {Img("imp/stand", 8, 8), Img("imp/walk/w1", 8, 8), Img("imp/walk/w2", 8, 8),
                 Img("imp/death/d1", 8, 8), Img("imp/death/d2", 8, 8)});
    root.Layers("ostrel/units/t2units", {});
    root.Layers("ostrel/units/t3units", {});
    // The still tower artillery_0 and the shell tower3_1b share this folder. The towers sheet
    // names the first and the ammo sheet the second, so both groups must keep these names.
    root.Layers("ostrel/towers/artillery",
                {Img("artillery_0/body", 8, 8), Img("artillery_0/idle/i1"),
                 Img("artillery_0/blast/b1"), Rect("artillery_0/base_point/p", 0, 0),
                 Rect("artillery_0/s_point/p", 0, 0), Img("tower3_1b/shell"),
                 Img("tower3_1b/fire/f1")});
    std::vector<Layer> dart;
    // The rotating tower has frames r0 to r127 but shooting points s0 to s31 only, which makes
    // four frames to a point. Numbers start at 0 with no padding and no gaps.
    for (int frame = 0; frame < 128; ++frame)
    {
        dart.push_back(Img("dart_0/r" + std::to_string(frame)));
    }
    for (int point = 0; point < 32; ++point)
    {
        dart.push_back(Rect("dart_0/s_point/s" + std::to_string(point), 0, 0));
    }
    // One base point serves all the frames, unlike the 32 shooting points.
    dart.push_back(Rect("dart_0/base_point/p", 0, 0));
    root.Layers("ostrel/towers/dart", dart);
    root.Layers("ostrel/towers/cannon", {});
    root.Layers("ostrel/towers/support", {});
    std::vector<Layer> parts;
    for (const std::string& frame : datacheck::UiFrames())
    {
        // Only ui/radius has a width of its own, 336; the other frames are 4 wide. All are 4 high.
        parts.push_back(Img(frame, frame == "ui/radius" ? 336 : 4, 4));
    }
    for (const char* frame : {"spots/s", "spots/g", "spots/p"})
    {
        parts.push_back(Img(frame, 8, 8));
    }
    for (const std::string& name : datacheck::NamedDescriptions())
    {
        // These two groups already have their layers from the loops above, so a filler frame is
        // added only for the others. The shadows group gets money_shadow in place of f1.
        if (name != "ui" && name != "spots")
        {
            parts.push_back(Img(name + (name == "shadows" ? "/money_shadow" : "/f1")));
        }
    }
    root.Layers("ostrel/data/ui_parts", parts);
    root.Lines("ostrel/units_sheet.csv", {"id;parent;levelid;psd;healer;summon;raiseDead",
                                          "5;-1;0;imp;0;0;0"});
    // The last column decides which layers a tower needs: dart_0 is marked 1 and has the full set
    // of 128 frames, artillery_0 is marked 0 and has just its own few.
    root.Lines("ostrel/towers_sheet.csv",
               {"id;parent;psd;rotating", "10000;-1;dart_0;1", "30000;-1;artillery_0;0"});
    root.Lines("ostrel/ammo_sheet.csv", {"id;parent;psd", "2003;-1;tower3_1b"});
}

// The three sheets with every id the code looks up, their effects and the
// bullet picture. Towers: line 2 + 5 (L - 1) + k for tier k of line L.
void SheetsRoot(DataRoot& root)
{
    // Each row has parent -1, so no row depends on another. The last column is empty but keeps its
    // separator, which keeps the column count equal to the header's.
    root.Lines("ostrel/units_sheet.csv", {"id;parent;type;levelid;psd;fps;air;summon;fillColor;special",
                                          "0;-1;0;0;imp;8;0;0;ffffffff;",
                                          "11;-1;0;0;hatchling;8;0;0;ff808080;",
                                          "39;-1;0;0;risen;8;0;0;ffffffff;"});
    std::vector<std::string> towers = {
        "id;parent;type;levelid;require;stars;psd;fps;strength;speed;ammoid;aimed;goldIncome;"
        "special"};
    // Per tower line: ammoid, aimed and special. The first three ids are rows of the ammo sheet
    // below; the fourth line, support, fires nothing and has 0.
    const char* const lines[4][3] = {
        {"2101", "1", "aim air"}, {"2001", "0", "splash"}, {"2003", "1", "splash"}, {"0", "0", "boost"}};
    // Per tier: levelid, require and stars. Tiers 3 and 4 both require 2, so they are two branches
    // from tier 2 and not one after the other.
    const int tiers[5][3] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 2}, {3, 2, 3}, {4, 2, 3}};
    // Id endings per tier, put after the line's number: tier 3 of the second line is 20100. The
    // two branches count in hundreds, the steps before them in ones.
    const char* const ids[5] = {"0000", "0001", "0002", "0100", "0200"};
    for (int line = 0; line < 4; ++line)
    {
        // The id of the line's tier 0, which the four later tiers name as parent; tier 0 itself
        // has -1.
        const std::string base = std::to_string(line + 1) + "0000";
        for (int tier = 0; tier < 5; ++tier)
        {
            const bool support = line == 3;
            // Just one row brings in gold: the support line's first branch, 40100. It has
            // goldIncome 1 and the special "gold" in place of "boost".
            const bool gold = support && tier == 3;
            std::string special = tier == 3 && support ? "gold" : lines[line][2];
            // The star words are added to the line's own special, so tier 1 of the first line
            // reads "aim air star1". Tiers 0, 3 and 4 get none.
            special += tier == 1 ? " star1" : tier == 2 ? " star2" : "";
            towers.push_back(Row({std::to_string(line + 1) + ids[tier], tier == 0 ? "-1" : base,
                                  "1", std::to_string(tiers[tier][0]),
                                  std::to_string(tiers[tier][1]), std::to_string(tiers[tier][2]),
                                  "tower" + std::to_string(line), "10", support ? "-1" : "5",
                                  "200", lines[line][0], lines[line][1], gold ? "1" : "0",
                                  special}));
        }
    }
    root.Lines("ostrel/towers_sheet.csv", towers);
    // The last three columns name effects, and each name used must be an emitter in the effects
    // file written below. Row 3004 has no picture and only an onAmmo effect, so it covers the
    // empty fields.
    root.Lines("ostrel/ammo_sheet.csv",
               {"id;parent;type;psd;img;fps;speed;cooldown;r;onFire;onAmmo;onHit",
                "2001;-1;0;;ammo/shell;10;300;0;40;shot;trail;hit",
                "2002;-1;0;;ammo/shell;10;300;0;40;shot;trail;hit",
                "2003;-1;0;tower3_1b;ammo/shell;10;300;0;40;shot;trail;hit",
                "2101;-1;0;;ammo/shell;10;300;0;0;shot;trail;hit",
                "3004;-1;0;;;10;5;10;100;;cast;"});
    root.Write("ostrel/fx/fx2.ptc",
               EffectText({{"shot", false}, {"trail", true}, {"hit", false}, {"cast", false}}));
    root.Png("ostrel/fx/sparks.png", 8, 8);
    root.Png("ostrel/ammo/shell.png", 4, 4);
}

// Two episodes (two levels, then one), their unlock lines, icons and
// strings.
void CampaignRoot(DataRoot& root)
{
    // The level counts 2 and 1 are matched by three unlock lines: levels 0 and 1 of episode 0,
    // then level 0 of episode 1. Adding a level here means adding its unlock line too.
    root.Lines("ostrel/setup_sheet.csv", {"0;2;1;0;0", "1;1;1;5;0"});
    root.Lines("ostrel/unlocks.csv", {"0;0;10000,3000", "0;1;", "1;0;"});
    root.Lines("ostrel/towers_sheet.csv", {"id;parent;type", "10000;-1;1"});
    root.Lines("ostrel/ammo_sheet.csv", {"id;parent", "3000;-1"});
    // The ids 10000 and 3000 come from the first unlock line. No unlock line lists 36, 37 and 38,
    // yet they have an icon here and an unlock string below as well.
    root.Layers("ostrel/data/message",
                {Img("icons/id10000"), Img("icons/id3000"), Img("icons/id36"), Img("icons/id37"),
                 Img("icons/id38")});
    root.Lines("ostrel/strings.csv",
               StringLines({"episode0", "episode1", "episodeHardcore0", "episodeHardcore1",
                            "unlock_10000", "unlock_3000", "unlock_36", "unlock_37",
                            "unlock_38"}));
}

void SpellsRoot(DataRoot& root)
{
    std::vector<std::string> lines;
    for (int spell = 0; spell < 5; ++spell)
    {
        const std::string picture = "ostrel/spells/spell" + std::to_string(spell);
        // The sheet holds picture paths without an extension, while the files below add ".png".
        // Spell 2 gives id 3002, with spell2_icon and spell2_cover as its pictures.
        lines.push_back(Row({"spell", std::to_string(3000 + spell), picture + "_icon",
                             picture + "_cover", std::to_string(spell)}));
        root.Png(picture + "_icon.png", 8, 8);
        root.Png(picture + "_cover.png", 8, 8);
    }
    root.Lines("ostrel/spells_sheet.csv", lines);
    // Each spell id needs a row here, and the unlock line below hands out the same five ids on the
    // first level. A sixth spell would have to be added in all three places.
    root.Lines("ostrel/ammo_sheet.csv", {"id;parent", "3000;-1", "3001;-1", "3002;-1",
                                         "3003;-1", "3004;-1"});
    root.Lines("ostrel/unlocks.csv", {"0;0;3000,3001,3002,3003,3004"});
}

// Three upgrades, one per section: lines 2, 9 and 16 open them, their one
// step is on lines 6, 13 and 20.
void UpgradesRoot(DataRoot& root)
{
    std::vector<std::string> lines = {"<upgrades>"};
    // Per upgrade: id (also its section), icon, target id and attribute. Target 10000 is a row of
    // the towers sheet and 3000 of the ammo sheet, both written below; -1 stands for no row.
    const char* const upgrades[3][4] = {{"0", "sharp_darts", "10000", "strength"},
                                        {"1", "fire_spell", "3000", "strength"},
                                        {"2", "extra_lives", "-1", "maxHP"}};
    std::vector<std::string> keys;
    std::vector<Layer> icons;
    for (const auto& upgrade : upgrades)
    {
        lines.push_back(std::string("  <upgrade id=\"") + upgrade[0] + "\" section=\"" +
                        upgrade[0] + "\" icon=\"" + upgrade[1] + "\">");
        lines.push_back(R"(    <unlock episode="0" level="0"/>)");
        lines.push_back(std::string("    <targets><target id=\"") + upgrade[2] + "\"/></targets>");
        lines.push_back("    <steps>");
        lines.push_back(std::string(R"(      <step cost_g="0" cost_r="2"><attributes><a name=")") +
                        upgrade[3] + R"(" value="10"/></attributes></step>)");
        lines.push_back("    </steps>");
        lines.push_back("  </upgrade>");
        const std::string prefix = std::string("upgrade_") + upgrade[0] + "_";
        keys.push_back(prefix + "name");
        keys.push_back(prefix + "complete");
        // Strings exist for step0 to step5 although the XML has a single step, so eight keys are
        // made per upgrade, counting its name and complete keys.
        for (int step = 0; step < 6; ++step)
        {
            keys.push_back(prefix + "step" + std::to_string(step));
        }
        icons.push_back(Img(std::string("icons/") + upgrade[1]));
    }
    lines.push_back("</upgrades>");
    root.Lines("ostrel/upgrades.xml", lines);
    root.Lines("ostrel/strings.csv", StringLines(keys));
    root.Layers("ostrel/shop", icons);
    root.Lines("ostrel/towers_sheet.csv", {"id;parent;type", "10000;-1;1"});
    root.Lines("ostrel/ammo_sheet.csv", {"id;parent", "3000;-1"});
}

void LevelsRoot(DataRoot& root)
{
    OneLevel(root);
    // The folder is the one the <li> line of LevelLines names, so the two must change together.
    root.Layers("ostrel/data/scenes/e1_l01", {Img("ground")});
    // The waves of LevelLines use unit 1 with upgrades 1 and 2, hence a base row and a second row,
    // 101, whose parent is 1. The towers sheet likewise has the 10000 that already stands on a
    // spot.
    root.Lines("ostrel/units_sheet.csv", {"id;parent;levelid", "1;-1;0", "101;1;1"});
    root.Lines("ostrel/towers_sheet.csv", {"id;parent;type", "10000;-1;1"});
}

void ScenesRoot(DataRoot& root)
{
    OneLevel(root);
    // Holds three different kinds of entry: a plain picture, a picture with a $ in its name and an
    // empty rectangle in the fx group.
    root.Layers("ostrel/data/scenes/e1_l01",
                {Img("ground", 16, 16), Img("$tree", 4, 8), Rect("fx/flies", 0, 0)});
}

// Two steps (step 0 on the first level, lines 2-13; step 1 in the shop,
// lines 14-16), their layout and the skip button.
void TutorialRoot(DataRoot& root)
{
    root.Lines("ostrel/setup_sheet.csv", {"0;2;2;0;0"});
    root.Lines("ostrel/levels_normal/level_01_01.xml", LevelLines());
    root.Lines("ostrel/levels_normal/level_01_02.xml", LevelLines());
    // The line breaks are part of the fixture, since the steps are known by their line ranges. The
    // second step shows folder step0 again, so one layout serves both.
    root.Lines("ostrel/tutorial.xml",
               {"<tutorial>",
                R"(  <step id="0" activate="level_1_1_start" complete="tower_built">)",
                R"(    <condition shop="-1" episode="0" level="0"/>)",
                R"(    <show folder="step0">)",
                R"(      <text place="step0/text" string="tutorial_step0"/>)",
                "    </show>",
                "    <cmds>",
                R"(      <cmd param="pause" value="1"/>)",
                "    </cmds>",
                "    <onComplete>",
                R"(      <cmd param="completeStep" value="1"/>)",
                "    </onComplete>",
                "  </step>",
                R"(  <step id="1" activate="shop_open" complete="wave_vanish_1">)",
                R"(    <show folder="step0"/>)",
                "  </step>",
                "</tutorial>"});
    // The text tag's place is the full layer name, folder included, so "step0/text" must exist as
    // a rectangle here, and its string key must be in strings.csv.
    root.Layers("ostrel/data/tutorial", {Img("step0/panel", 40, 20), Rect("step0/text", 30, 10)});
    root.Layers("ostrel/data/tutorial/skip", {Img("button/b4_over"), Img("button/b4_normal")});
    root.Lines("ostrel/strings.csv", StringLines({"tutorial_step0"}));
}

// The HUD, the message window, the options dialog and the main menu.
void LayoutsRoot(DataRoot& root)
{
    // Lists the required layers of one layout, each as a picture or a rectangle as the list
    // demands. Every layout below starts from this and adds the layers it needs besides.
    auto layers = [](const std::string& layout)
    {
        std::vector<Layer> list;
        for (const auto& [name, picture] : datacheck::RequiredLayers(layout))
        {
            list.push_back(picture ? Img(name) : Rect(name));
        }
        return list;
    };
    std::vector<Layer> hud = layers("ostrel/ui");
    // The five spell slots of the HUD are numbered from 0 and added by hand to the required
    // layers.
    for (int slot = 0; slot < 5; ++slot)
    {
        hud.push_back(Rect("spell/spell_" + std::to_string(slot)));
    }
    root.Layers("ostrel/ui", hud);
    std::vector<Layer> mm = layers("ostrel/data/mm");
    for (const Layer& layer : {Img("button/b1_normal"), Img("button/b1_over"),
                               Rect("button/b1_cancel/pos"), Rect("button/b1_cancel/label"),
                               Rect("button/b1_ok/pos"), Img("button/b1_ok/label")})
    {
        mm.push_back(layer);
    }
    root.Layers("ostrel/data/mm", mm);
    std::vector<Layer> options = layers("ostrel/options");
    // Replaces the width of every layer. Names under main_options/ that contain "_bar" become 100
    // wide and everything else 10, so a bar has ten times the width of what may move along it.
    for (Layer& layer : options)
    {
        layer.mWidth = StartsWith(layer.mName, "main_options/") &&
                               layer.mName.find("_bar") != std::string::npos
                           ? 100
                           : 10;
    }
    root.Layers("ostrel/options", options);
    std::vector<Layer> menu = layers("ostrel/main_menu");
    // A group's name starts with the skin it uses: b2_play goes with b2_normal and b2_over, the
    // other three with the b1 pair. Each group name is also a key in strings.csv below.
    for (const char* group : {"b2_play", "b1_shop", "b1_options", "b1_cloze"})
    {
        menu.push_back(Rect(std::string("button/") + group + "/pos", 100, 40, 400, 300));
    }
    for (const char* skin : {"b1_normal", "b1_over", "b2_normal", "b2_over"})
    {
        menu.push_back(Img(std::string("button/") + skin));
    }
    root.Layers("ostrel/main_menu", menu);
    root.Lines("ostrel/strings.csv",
               StringLines({"b1_cancel", "b1_ok", "b1_more", "b2_play", "b1_shop", "b1_options",
                            "b1_cloze"}));
}

// Six fonts of printable ASCII, the effects the code creates and the mob
// shader.
void MediaRoot(DataRoot& root)
{
    for (const char* font : datacheck::kFonts)
    {
        // Keeps what follows the last slash. Without a slash, rfind returns npos, and adding 1
        // wraps to 0, so the whole name is kept.
        const std::string name = std::string(font).substr(std::string(font).rfind('/') + 1);
        // The page name in the font text and the name of the picture written next must be the
        // same, or the font points to a picture that is not there.
        root.Write(std::string(font) + ".fnt", FontText(name + "_0.png"));
        root.Png(std::string("ostrel/data/fonts/") + name + "_0.png", 128, 64);
    }
    root.Write("ostrel/fx/fx2.ptc", EffectText(datacheck::FixedEffects()));
    root.Png("ostrel/fx/sparks.png", 8, 8);
    root.Write("ostrel/Shaders/MobShader/DX/VS.hlsl", render::gVertexShaderTexturedMultText);
    root.Write("ostrel/Shaders/MobShader/DX/PS.hlsl", kMobPixelShader);
}

// The fonts, a dialog caption, a tutorial text place and a shop description,
// each holding its text: the caption on one line, the tutorial text on two.
void TextBoxesRoot(DataRoot& root)
{
    // Brings in the fonts the texts are measured with, so this root needs no separate MediaRoot
    // call.
    MediaRoot(root);
    // At the line height of 18 from FontText, a box 20 high holds one line and the tutorial box,
    // 40 high, holds two (36) but not three (54).
    root.Layers("ostrel/data/mm", {Rect("text/caption", 100, 20)});
    root.Layers("ostrel/data/tutorial", {Rect("step0/text", 100, 40)});
    root.Lines("ostrel/tutorial.xml",
               {"<tutorial>",
                R"(  <step id="0" activate="level_1_1_start" complete="tower_built">)",
                R"(    <show folder="step0">)",
                R"(      <text place="step0/text" string="tutorial_step0"/>)",
                "    </show>",
                "  </step>",
                "</tutorial>"});
    root.Lines("ostrel/strings.csv",
               {"profile_edit_caption;Your name", "tutorial_step0;Build a tower on the pad",
                "upgrade_3_step0;Towers earn more gold"});
}

void StringsRoot(DataRoot& root)
{
    std::vector<std::string> lines;
    for (const std::string& key : datacheck::FixedStringKeys())
    {
        // Picks a text to suit how the key is used: keys in this group get a %d for a number,
        // those in the next end in a colon, and the rest get plain text. A key in both groups
        // would count as formatted.
        const bool formatted = key == "convertCristallToMoneyDialogText" ||
                               StartsWith(key, "towerUpgradeInfo") || key == "unlockEpisodeText";
        const bool appended = key == "game_nextwave" || key == "game_kill_score" ||
                              key == "game_combo_bonus" || key == "game_life_bonus" ||
                              key == "game_total_score" || key == "game_best_score";
        lines.push_back(key + (formatted ? ";Costs %d gems" : appended ? ";Score:" : ";Text"));
    }
    root.Lines("ostrel/strings.csv", lines);
}

// Every fixed tag and the tags of one unit (with a tier), one tower and one
// bullet, all playing one WAV; the four music tracks.
void SoundsRoot(DataRoot& root)
{
    std::vector<std::string> tags = datacheck::FixedSoundTags();
    // The numbers in these tags are ids from the sheets below: units 1 and 101, tower 10000 and
    // bullet 2001. They join the fixed tags before the rows are built, so all of them get a row.
    for (const char* tag :
         {"enemy1hit", "enemy1die", "enemy101die", "tower10000shot", "ammo2001hit"})
    {
        tags.push_back(tag);
    }
    std::vector<std::string> lines;
    for (const std::string& tag : tags)
    {
        // All tags share the sound name click, so the one file click.wav written below serves
        // every row.
        lines.push_back(tag + ";click;1;0");
    }
    root.Lines("ostrel/sounds_sheet.csv", lines);
    root.Write("ostrel/data/sound/click.wav", WavBytes());
    root.Lines("ostrel/units_sheet.csv", {"id;parent;levelid", "1;-1;0", "101;1;1"});
    root.Lines("ostrel/towers_sheet.csv", {"id;parent;type;strength", "10000;-1;1;5"});
    root.Lines("ostrel/ammo_sheet.csv", {"id;parent;onHit", "2001;-1;hit"});
    // Built once and reused, as all the tracks hold the same bytes.
    const std::string music = OggBytes();
    for (const char* track : datacheck::kMusic)
    {
        root.Write(track, music);
    }
}

void OtherRoot(DataRoot& root)
{
    // Each name in the comma-separated list has a PNG of that name in the same folder, so a new
    // name needs its picture too.
    root.Lines("logo/logo.ini", {"logos;dunmarrow,zenth"});
    root.Png("logo/dunmarrow.png", 64, 32);
    root.Png("logo/zenth.png", 64, 32);
    root.Layers("ostrel/data/sides", {Img("l", 8, 16), Img("r", 8, 16)});
    root.Png("ostrel/data/loading.png", 1366, 768);
    root.Png("ostrel/data/context/small_icons/income.png", 30, 30);
    root.Lines("data/game.xml", {"<dialogs>", "</dialogs>"});
}

} // namespace datacheck_test
