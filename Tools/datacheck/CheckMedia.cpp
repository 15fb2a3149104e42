/*
 * Tests fonts, visual effects and shaders by handing them to the engine's own loading code, or to
 * data already parsed, and turning whatever fails into entries of a shared report. Fonts are
 * loaded through the resource manager on a fake graphics device, while the engine's log is
 * captured so that its reason for a failure can be quoted. Effects are compared with a fixed table
 * and with the sheets that use them, mainly for whether they loop as their user expects. Shaders
 * are compiled and then searched for the constants they must expose. The three groups run one
 * after another, and a failure in one does not stop the next.
 */
#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Headless/DeviceRender.h"
#include "Core/Resource/ResourceManager.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Platform/D3D9/GlShaderCompiler.h"
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/Requirements.h"
#include "Tools/datacheck/EffectsFile.h"
#include "Tools/datacheck/Names.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Sheets.h"
#include "Tools/datacheck/Text.h"
#include "Tools/datacheck/Xml.h"

#include <cstdio>
#include <map>
#include <set>

namespace datacheck
{

namespace
{

// What the engine logs while a font loads: the reason a load fails. The
// output belongs to the main log, which writes to it until it goes at exit.
class CaptureOutput : public base::LogOutput
{
public:
    // The log takes ownership of the object, so this pointer is how the functions below still
    // reach its text.
    CaptureOutput() { sLive = this; }
    ~CaptureOutput() override
    {
        // Clears the pointer only if it still names this object, so a second instance created
        // later would not be cut off when the first goes.
        if (sLive == this)
        {
            sLive = nullptr;
        }
    }
    void Write(const std::wstring& text) override { mText += text; }

    static inline CaptureOutput* sLive = nullptr;
    std::wstring mText;
};

// Installs the output on the first call and only empties it on later ones, so text logged before
// this call does not end up in the next font's message. The constructor sets sLive, which is why
// it can be used straight after the output is added.
void StartCapture()
{
    if (CaptureOutput::sLive == nullptr)
    {
        base::MainLog::Instance()->AddTextOutput(std::make_unique<CaptureOutput>());
    }
    CaptureOutput::sLive->mText.clear();
}

// Returns what was logged since the last StartCapture as a single line and empties the buffer.
// Trimming comes before the line feeds are replaced, so a final line break does not become a
// trailing space. Without a live output the result is empty.
std::string TakeCapture()
{
    if (CaptureOutput::sLive == nullptr)
    {
        return std::string();
    }
    std::string text = Trim(base::ToNarrowString(CaptureOutput::sLive->mText), " \t\r\n");
    for (char& c : text)
    {
        c = c == '\n' ? ' ' : c;
    }
    CaptureOutput::sLive->mText.clear();
    return text;
}

// Names a character so that it can be read in a report: A gives 'A', while a space, a control
// character or anything beyond ASCII gives its code, such as U+0020 or U+00E9. The buffer also has
// room for eight hex digits.
std::string CharacterName(wchar_t c)
{
    char text[16];
    if (c > 32 && c < 127)
    {
        std::snprintf(text, sizeof(text), "'%c'", char(c));
    }
    else
    {
        std::snprintf(text, sizeof(text), "U+%04X", unsigned(c));
    }
    return text;
}

// The characters of a text as drawn: "\n" is a line break, not two glyphs.
std::set<wchar_t> DrawnCharacters(const std::string& text)
{
    std::set<wchar_t> characters;
    const std::wstring wide = base::ToWideString(text, base::StringEncoding::Utf8);
    for (size_t i = 0; i < wide.size(); ++i)
    {
        // The bound on i + 1 lets a backslash at the very end count as a drawn character. For the
        // six characters a, b, backslash, n, c, d the set is a, b, c and d.
        if (wide[i] == L'\\' && i + 1 < wide.size() && wide[i + 1] == L'n')
        {
            // Steps onto the n; the loop's own increment then moves past it.
            ++i;
            continue;
        }
        characters.insert(wide[i]);
    }
    return characters;
}

// Checks each font in kFonts twice: first its XML description, which gives exact line numbers,
// then a real load, which shows whether the engine takes it and which glyphs it has.
class FontChecks
{
public:
    FontChecks(DataSet& data, Report& report) : mData(data), mReport(report) {}

    void Run()
    {
        // The renderer keeps to the fake device, a member, and so is destroyed before it when Run
        // returns.
        render::DeviceRender render(&mDevice);
        if (render.Start() != PV_OK)
        {
            mReport.Error("", 0, "fonts", "the headless renderer does not start");
            return;
        }
        std::set<wchar_t> wanted;
        // Printable ASCII, 32 to 126, is required even if no string uses it. The characters of all
        // strings are added below, and the one combined set is asked of every font.
        for (wchar_t c = 32; c < 127; ++c)
        {
            wanted.insert(c);
        }
        const StringsFile& strings = mData.GetStrings();
        for (const StringEntry& entry : strings.mEntries)
        {
            const std::set<wchar_t> characters = DrawnCharacters(entry.mText);
            wanted.insert(characters.begin(), characters.end());
        }
        for (const char* font : kFonts)
        {
            CheckFont(render, font, wanted);
        }
    }

private:
    void CheckFont(render::Render& render, const std::string& name,
                   const std::set<wchar_t>& wanted)
    {
        const std::string file = name + ".fnt";
        const std::optional<std::string> bytes = mData.Read(file);
        if (!bytes)
        {
            return;
        }
        // Remembered before the description is checked, so that a failed load can tell whether its
        // cause has already been reported.
        const int before = mReport.GetErrorCount();
        CheckDescription(file, *bytes);
        // The resource is asked for by its name without the .fnt ending, unlike the file read
        // above.
        auto font = resource::ResourceManager::Instance()->Get<render::BMFont>(
            base::ToWideString(name, base::StringEncoding::Utf8));
        if (!font)
        {
            mReport.Error(file, 0, "font", "the engine refuses the font's name");
            return;
        }
        // The renderer is set before Load, and the capture starts right before it, so the log text
        // taken afterwards belongs to this font alone.
        font->SetRender(&render);
        StartCapture();
        font->Load();
        const std::string log = TakeCapture();
        if (!font->IsLoaded())
        {
            // If CheckDescription already added an error, the general message would only repeat
            // it. It is written only when the count has not moved, with the engine's log text
            // attached if there is any.
            if (mReport.GetErrorCount() == before)
            {
                mReport.Error(file, 0, "font",
                              "the engine does not load it" + (log.empty() ? "" : ": " + log));
            }
            return;
        }
        ++mReport.GetCounts().mFonts;
        std::vector<std::string> missing;
        for (const wchar_t c : wanted)
        {
            // The range test must come before the cast: with a 32-bit wchar_t, U+1F600 would be
            // cut to 0xF600 and could match an unrelated glyph.
            if (c > 0xFFFF || !font->HasGlyph(uint16_t(c)))
            {
                missing.push_back(CharacterName(c));
            }
        }
        if (!missing.empty())
        {
            mReport.Error(file, 0, "font",
                          "no glyph for " + Join(missing, " ") +
                              " (printable ASCII and every character of the strings)");
        }
        if (name == "ostrel/data/fonts/main_32_2")
        {
            CheckPlayerName(*font);
        }
        font.Release();
    }

    // What BMFont.cpp accepts, with the lines the engine does not report.
    void CheckDescription(const std::string& file, const std::string& bytes)
    {
        // The parser's problems go into the report even when there is no usable root; only the
        // checks that need the tree are skipped then.
        tinyxml2::XMLDocument document;
        std::vector<Problem> problems;
        const tinyxml2::XMLElement* root = ParseXml(document, file, bytes, "font", problems);
        mReport.Add(problems);
        if (root == nullptr)
        {
            return;
        }
        if (const tinyxml2::XMLElement* info = root->FirstChildElement("info"))
        {
            // A missing attribute reads as an empty string and so fails like a wrong value.
            if (Attribute(info, "unicode").value_or("") != "1")
            {
                mReport.Error(file, info->GetLineNum(), "info",
                              "unicode is not 1: the engine loads Unicode fonts only");
            }
        }
        if (const tinyxml2::XMLElement* common = root->FirstChildElement("common"))
        {
            // Pairs of attribute and required value, compared as text. Each mismatch gets its own
            // error, so an element with none of these attributes yields five.
            const std::pair<const char*, const char*> channels[] = {
                {"packed", "0"}, {"alphaChnl", "0"}, {"redChnl", "4"}, {"greenChnl", "4"},
                {"blueChnl", "4"}};
            for (const auto& [attribute, value] : channels)
            {
                if (Attribute(common, attribute).value_or("") != value)
                {
                    mReport.Error(file, common->GetLineNum(), "common",
                                  std::string(attribute) + " is not " + value +
                                      ": the engine draws white glyphs from the alpha channel");
                }
            }
        }
        // Keeps the trailing slash, so ostrel/data/fonts/main_32_2.fnt gives ostrel/data/fonts/.
        // Page names are relative to this folder. A name with no slash gives an empty folder,
        // because npos + 1 is 0.
        const std::string folder = file.substr(0, file.rfind('/') + 1);
        // The parent is tested first because a description without pages yields null, and the loop
        // then simply does not run.
        for (const tinyxml2::XMLElement* page = root->FirstChildElement("pages")
                                                    ? root->FirstChildElement("pages")
                                                          ->FirstChildElement("page")
                                                    : nullptr;
             page != nullptr; page = page->NextSiblingElement("page"))
        {
            const std::string name = Attribute(page, "file").value_or("");
            if (!CheckDataPath(mReport, name, file, page->GetLineNum(), "page"))
            {
                continue;
            }
            const Picture& picture = mData.LoosePicture(folder + name);
            // An empty mFile means that no picture was found; a file that was found but not
            // decoded gets a different message.
            if (picture.mFile.empty() || !picture.mDecoded)
            {
                mReport.Error(file, page->GetLineNum(), "page",
                              "the page " + folder + name +
                                  (picture.mFile.empty() ? " is missing" : " does not decode"));
            }
        }
    }

    // The name entry accepts only what main_32_2 can draw.
    void CheckPlayerName(const render::BMFont& font)
    {
        // The default name is one of the strings, so a missing glyph already shows up as an error
        // of the font. This second error points to the line of the string, where the name itself
        // can be changed.
        const StringEntry* entry = mData.GetStrings().Find("default_player");
        if (entry == nullptr)
        {
            return;
        }
        std::vector<std::string> missing;
        for (const wchar_t c : DrawnCharacters(entry->mText))
        {
            if (c > 0xFFFF || !font.HasGlyph(uint16_t(c)))
            {
                missing.push_back(CharacterName(c));
            }
        }
        if (!missing.empty())
        {
            mReport.Error(kStringsFile, entry->mLine, "default_player",
                          "main_32_2 cannot draw " + Join(missing, " ") +
                              ", so the name entry refuses it");
        }
    }

    DataSet& mData;
    Report& mReport;
    platform::FakeGraphicsDevice mDevice;
};

// What the user of an effect needs from it. kEither accepts a looping and a non-looping effect
// alike.
enum class Looping
{
    kEither,
    kLoops,
    kOnce,
};

// The effects the code creates by name and how each must end.
const std::pair<const char*, Looping> kFixedEffects[] = {
    {"active", Looping::kLoops},      {"active_btn", Looping::kLoops},
    {"build", Looping::kOnce},        {"damage_h", Looping::kOnce},
    {"btfly", Looping::kEither},      {"sh_snow", Looping::kEither},
    {"tr1", Looping::kOnce},          {"bird", Looping::kOnce},
    {"lava_3", Looping::kOnce},       {"fire_fly_2", Looping::kEither},
    {"mg_00", Looping::kOnce},        {"upgrade", Looping::kOnce},
    {"t_line", Looping::kEither},     {"hammer", Looping::kEither},
    {"portal_1", Looping::kEither},   {"blow_bub", Looping::kOnce},
    {"blik_1", Looping::kEither},     {"blik_2", Looping::kEither},
    {"blik_4", Looping::kEither},     {"fog_01", Looping::kEither},
    {"blik_6", Looping::kOnce},       {"active_lvl", Looping::kLoops},
};

// Checks the effects file by itself, against the fixed table, against the sheets and against its
// atlas images. It holds a reference to the parsed effects inside the data set, which must
// therefore outlive it.
class EffectChecks
{
public:
    EffectChecks(DataSet& data, Report& report)
        : mData(data), mReport(report), mEffects(data.GetEffects())
    {
    }

    void Run()
    {
        // With no effects file there is nothing to check. A file that did not open still has its
        // problems reported before the checks stop.
        if (mEffects.mFile.empty())
        {
            return;
        }
        mReport.Add(mEffects.mProblems);
        if (!mEffects.mOpened)
        {
            return;
        }
        mReport.GetCounts().mEffects += int(mEffects.mByName.size());
        std::map<std::string, int> seen;
        for (const EffectEmitter& emitter : mEffects.mEmitters)
        {
            auto [earlier, added] = seen.emplace(emitter.mName, emitter.mLine);
            if (!added)
            {
                mReport.Error(mEffects.mFile, emitter.mLine, emitter.mName,
                              "another emitter has the name (line " +
                                  std::to_string(earlier->second) + "); the last one found wins");
            }
        }
        for (const auto& [name, looping] : kFixedEffects)
        {
            // Absence has to be reported here, because CheckLooping says nothing about a name it
            // cannot find.
            if (!mEffects.Has(name))
            {
                mReport.Error(mEffects.mFile, 0, name, "missing: the code creates the effect");
                continue;
            }
            CheckLooping(name, looping, "the code");
        }
        CheckSheetEffects();
        CheckAtlases();
    }

private:
    void CheckLooping(const std::string& name, Looping looping, const std::string& user)
    {
        const EffectEmitter* emitter = mEffects.Find(name);
        // The last comparison holds when the emitter does what is wanted: kLoops with a looping
        // emitter, or kOnce with one that ends. The null test must stay first, as the others read
        // the emitter.
        if (emitter == nullptr || looping == Looping::kEither ||
            emitter->mLooping == (looping == Looping::kLoops))
        {
            return;
        }
        mReport.Error(mEffects.mFile, emitter->mLine, name,
                      looping == Looping::kLoops
                          ? "does not loop, but " + user + " keeps it playing"
                          : "loops, but " + user + " plays it once and waits for its end");
    }

    // Bullet trails and portals loop; shots, hits, casts and the effects of
    // units and towers play once.
    void CheckSheetEffects()
    {
        const Sheets& sheets = mData.GetSheets();
        // Ammo ids that spells use as their prototype. These are casts, not bullets, so none of
        // their effects may loop.
        std::set<int> spells;
        for (const SpellLine& line : mData.GetSpells().mLines)
        {
            spells.insert(line.mPrototype);
        }
        // Ammo ids named by units that summon. Such ammo rows stand for portals, not for
        // projectiles.
        std::set<int> portals;
        for (const SheetRow& row : sheets.mUnits.mRows)
        {
            if (row.Bool("summon"))
            {
                portals.insert(row.Int("ammoid"));
            }
        }
        // One loop serves three sheets, and the address of the sheet tells which is in hand. Ids
        // are only matched for ammo rows, so a unit whose id equals that of a portal is not
        // affected.
        for (const Sheet* sheet : {&sheets.mUnits, &sheets.mTowers, &sheets.mAmmo})
        {
            for (const SheetRow& row : sheet->mRows)
            {
                const std::string user = sheet->mFile + ":" + std::to_string(row.mLine);
                const bool ammo = sheet == &sheets.mAmmo;
                const bool portal = ammo && portals.count(row.mId) != 0;
                // Portal takes precedence over spell. If a summoning unit names ammo 7, row 7
                // needs a looping onFire and an onAmmo that ends; an ordinary bullet needs the
                // reverse, and a spell's ammo needs both to end.
                const bool bullet = ammo && !portal && spells.count(row.mId) == 0;
                CheckLooping(row.Text("onFire"), portal ? Looping::kLoops : Looping::kOnce, user);
                CheckLooping(row.Text("onAmmo"), bullet ? Looping::kLoops : Looping::kOnce, user);
                // Names that the effects file lacks pass here without an error, since CheckLooping
                // returns early for them.
                CheckLooping(row.Text("onHit"), Looping::kOnce, user);
            }
        }
    }

    void CheckAtlases()
    {
        for (const EffectAtlas& atlas : mEffects.mAtlases)
        {
            if (!CheckDataPath(mReport, atlas.mImage, mEffects.mFile, atlas.mLine, "atlas"))
            {
                continue;
            }
            const Picture& picture = mData.LoosePicture(kEffectsFolder + atlas.mImage);
            // Sizes are compared only for a decoded image; otherwise the missing or broken file is
            // the one error.
            if (picture.mFile.empty() || !picture.mDecoded)
            {
                mReport.Error(mEffects.mFile, atlas.mLine, "atlas",
                              "the image " + std::string(kEffectsFolder) + atlas.mImage +
                                  (picture.mFile.empty() ? " is missing" : " does not decode"));
            }
            else if (picture.mWidth != atlas.mWidth || picture.mHeight != atlas.mHeight)
            {
                mReport.Error(mEffects.mFile, atlas.mLine, "atlas",
                              "the image is " + std::to_string(picture.mWidth) + " x " +
                                  std::to_string(picture.mHeight) + " but the file gives " +
                                  std::to_string(atlas.mWidth) + " x " +
                                  std::to_string(atlas.mHeight));
            }
        }
    }

    DataSet& mData;
    Report& mReport;
    const EffectsFile& mEffects;
};

// Ends in a slash because the file name is appended directly.
const char* const kShaderFolder = "ostrel/Shaders/MobShader/DX/";

// The first line number in the compiler's messages ("ERROR: 0:12: ...").
int MessageLine(const std::string& messages)
{
    const size_t at = messages.find("ERROR: ");
    if (at == std::string::npos)
    {
        return 0;
    }
    // The search starts 7 characters on, past the colon inside "ERROR: ". In "ERROR: 0:12: text"
    // it finds the colon after the 0, so reading begins at 12. The result is 0 if either marker is
    // absent.
    const size_t colon = messages.find(':', at + 7);
    return colon == std::string::npos ? 0 : ReadInt(messages.substr(colon + 1), 0);
}

// Compiles one HLSL source and confirms that each listed constant is in the result with the
// expected kind. A failed compilation ends the check, as there is no code to look constants up in.
void CheckProgram(DataSet& data, Report& report, const char* name, platform::ShaderStage stage,
                  const char* entry, const char* profile,
                  const std::vector<std::pair<const char*, platform::ConstantKind>>& constants)
{
    const std::string file = std::string(kShaderFolder) + name;
    const std::optional<std::string> source = data.Read(file);
    if (!source)
    {
        return;
    }
    std::unique_ptr<platform::ShaderCode> code;
    std::string messages;
    if (platform::CompileHlslToGlsl(stage, *source, entry, profile, &code, &messages) !=
            platform::DeviceResult::Ok ||
        code == nullptr)
    {
        // The first error, else the first line the compiler wrote.
        std::string first;
        for (const std::string& line : Split(messages, '\n'))
        {
            if (first.empty() || (!StartsWith(first, "ERROR") && StartsWith(line, "ERROR")))
            {
                first = Trim(line, " \t\r");
            }
        }
        report.Error(file, MessageLine(messages), entry,
                     "does not compile for " + std::string(profile) + ": " + first);
        return;
    }
    for (const auto& [constant, kind] : constants)
    {
        const platform::ShaderConstant* found = code->GetConstants().Find(constant);
        // A constant of the right name but the wrong kind is reported just like an absent one.
        if (found == nullptr || found->mKind != kind)
        {
            report.Error(file, 0, constant,
                         "the program declares (and uses) no such " +
                             std::string(kind == platform::ConstantKind::Matrix    ? "matrix"
                                         : kind == platform::ConstantKind::Sampler ? "sampler"
                                                                                   : "vector") +
                             " constant");
        }
    }
}

void CheckShader(DataSet& data, Report& report)
{
    CheckProgram(data, report, "VS.hlsl", platform::ShaderStage::Vertex, "vertex_shader", "vs_1_1",
                 {{"Proj", platform::ConstantKind::Matrix}});
    CheckProgram(data, report, "PS.hlsl", platform::ShaderStage::Pixel, "pixel_shader", "ps_2_0",
                 {{"TextureSampler", platform::ConstantKind::Sampler},
                  {"color2", platform::ConstantKind::Vector}});
}

} // namespace

void CheckMedia(DataSet& data, Report& report)
{
    FontChecks(data, report).Run();
    EffectChecks(data, report).Run();
    CheckShader(data, report);
}

// Gives other checks the fixed names without exposing Looping. The flag is true only for effects
// that must loop: "active" gives true, while "build", which must end, and "btfly", which may do
// either, both give false.
std::vector<std::pair<std::string, bool>> FixedEffects()
{
    std::vector<std::pair<std::string, bool>> effects;
    for (const auto& [name, looping] : kFixedEffects)
    {
        effects.emplace_back(name, looping == Looping::kLoops);
    }
    return effects;
}

} // namespace datacheck
