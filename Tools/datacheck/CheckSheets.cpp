/*
 * Checks the unit, tower and ammunition sheets, first field by field and then for the links
 * between rows, sheets, effects, spells and level waves. SheetChecks::Run drives it all: each
 * sheet that was found goes through its bytes, header, fields and nesting, and then come the
 * checks that need several rows or sheets at once. The checks read the parsed sheets without
 * changing them; faults go to the report as errors, and things the game merely ignores as notes.
 */
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/EffectsFile.h"
#include "Tools/datacheck/LevelFile.h"
#include "Tools/datacheck/Names.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Sheets.h"
#include "Tools/datacheck/Text.h"

#include <algorithm>
#include <map>
#include <set>

namespace datacheck
{

namespace
{

// The four column lists have no name in common. CheckValue picks its test by them and CheckHeader
// notes a column found in none, so a column newly read by the game must be entered in one of them.
const char* const kIntColumns[] = {"parent",  "type",    "id",         "ammoid",
                                   "tierUpdates", "require", "levelid", "level",
                                   "goldIncome", "stars",  "dropChance"};
const char* const kFloatColumns[] = {"strength",      "cooldown", "health", "speed",
                                     "r",             "explodeStr", "explodeRadius", "tierK",
                                     "cost",          "tierCost", "fps",    "timeout"};
const char* const kBoolColumns[] = {
    "debufftower", "haste_buff", "fire_dmg_only", "poisonImmun",   "regen",      "raiseDead",
    "invisible",   "invisibleArea", "blocktower", "healer",        "commander",  "summon",
    "carrier",     "straight",   "ice",           "stone",         "pierce",     "aoe",
    "splash",      "firesplash", "dot",           "hold",          "stun",       "boostTower",
    "showInvisible", "aimed",    "rotating",      "teleportEnemy", "air",
};
const char* const kTextColumns[] = {"fillColor", "special", "psd",   "img",
                                    "onFire",    "onAmmo",  "onHit", "addons"};
// These names must stay in kTextColumns as well: CheckHeader looks there, while CheckValue uses
// this shorter list to find the values that name effects.
const char* const kEffectColumns[] = {"onFire", "onAmmo", "onHit"};
// The words of a special list that show an icon in the tower menu.
const char* const kIconWords[] = {"dot",  "aim",  "splash", "fsplash", "stun", "boost",
                                  "gold", "tele", "air",    "star1",   "star2"};

// The length is deduced from the array, so a list can grow without a count to maintain. Comparing
// with a std::string compares the characters, with case, and not the pointers.
template <size_t N>
bool OneOf(const char* const (&names)[N], const std::string& name)
{
    return std::find_if(std::begin(names), std::end(names),
                        [&](const char* item) { return name == item; }) != std::end(names);
}

// "80FF00aa" passes; "#FF00AA" fails with 7 characters, and so does an empty text. The cast is
// needed because isxdigit is undefined for negative char values.
bool IsHexColour(const std::string& text)
{
    return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c)
                                           { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// The words of a row's special list: special split at spaces and '/', then
// the addons.
std::vector<std::string> SpecialWords(const SheetRow& row)
{
    // A special of "dot/aim splash" with addons "star1/star2" gives dot, aim, splash, star1,
    // star2. Addons are split at '/' alone, so a space inside one stays part of the word. Repeated
    // words are kept.
    std::vector<std::string> words;
    std::string special = row.Text("special");
    std::replace(special.begin(), special.end(), '/', ' ');
    for (const std::string& word : Split(special, ' '))
    {
        if (!word.empty())
        {
            words.push_back(word);
        }
    }
    for (const std::string& addon : Split(row.Text("addons"), '/'))
    {
        if (!Trim(addon).empty())
        {
            words.push_back(Trim(addon));
        }
    }
    return words;
}

// Holds references to the data set and the report, so it must not outlive them; CheckSheets builds
// it and runs it in a single statement.
class SheetChecks
{
public:
    SheetChecks(DataSet& data, Report& report)
        : mData(data), mReport(report), mSheets(data.GetSheets())
    {
    }

    void Run()
    {
        const std::pair<const Sheet*, const char*> sheets[] = {
            {&mSheets.mUnits, "unit"}, {&mSheets.mTowers, "tower"}, {&mSheets.mAmmo, "ammunition"}};
        for (const auto& [sheet, kind] : sheets)
        {
            // A sheet that was not found skips its own checks. RequireId, CheckTowers and
            // CheckWaveTiers test mFound again before they take a missing row for an error.
            if (!sheet->mFound)
            {
                continue;
            }
            CheckSheetBytes(sheet->mFile, sheet->mBytes, mReport);
            CheckHeader(*sheet);
            for (const SheetRow& row : sheet->mRows)
            {
                CheckFields(*sheet, row, kind);
            }
            CheckNesting(*sheet, kind);
        }
        // Tier rows are counted along with base rows, since mRows holds both.
        mReport.GetCounts().mUnits += int(mSheets.mUnits.mRows.size());
        mReport.GetCounts().mTowers += int(mSheets.mTowers.mRows.size());
        mReport.GetCounts().mAmmunition += int(mSheets.mAmmo.mRows.size());
        CheckUniqueIds();
        CheckTypes();
        CheckRequireChains();
        CheckLookedUpIds();
        CheckUnits();
        CheckTowers();
        CheckAmmunition();
        CheckWaveTiers();
    }

private:
    void Error(const Sheet& sheet, const SheetRow& row, const char* kind, const std::string& what)
    {
        mReport.Error(sheet.mFile, row.mLine, row.Describe(kind), what);
    }

    void CheckHeader(const Sheet& sheet)
    {
        if (sheet.mColumns.empty())
        {
            // Returning here avoids two further errors about the id and parent columns, which
            // would only repeat that there is no header.
            mReport.Error(sheet.mFile, 0, "file", "no header line");
            return;
        }
        std::map<std::string, int> seen;
        for (const std::string& column : sheet.mColumns)
        {
            // The count equals 2 just once, so a column written three times still gives one error.
            if (++seen[column] == 2)
            {
                mReport.Error(sheet.mFile, sheet.mHeaderLine, "header",
                              "the column " + Quoted(column) + " is named twice");
            }
            // A column with an empty name gets no note about being unread.
            if (!column.empty() && !OneOf(kIntColumns, column) && !OneOf(kFloatColumns, column) &&
                !OneOf(kBoolColumns, column) && !OneOf(kTextColumns, column))
            {
                mReport.Note(sheet.mFile, sheet.mHeaderLine, "header",
                             "the game reads no column " + Quoted(column));
            }
        }
        // The map filled above now answers which columns exist, so this loop must come after it.
        for (const char* needed : {"id", "parent"})
        {
            if (seen.count(needed) == 0)
            {
                mReport.Error(sheet.mFile, sheet.mHeaderLine, "header",
                              "the first line is the header and names no column " +
                                  Quoted(needed));
            }
        }
    }

    void CheckFields(const Sheet& sheet, const SheetRow& row, const char* kind)
    {
        if (row.mWritten.size() > sheet.mColumns.size())
        {
            mReport.Note(sheet.mFile, row.mLine, row.Describe(kind),
                         std::to_string(row.mWritten.size()) + " fields for " +
                             std::to_string(sheet.mColumns.size()) +
                             " columns; the extra ones are ignored");
        }
        // Stops at the shorter of the two lists. Columns that a short row does not reach are not
        // tested here, whereas a field that is written but empty is.
        for (size_t f = 0; f < row.mWritten.size() && f < sheet.mColumns.size(); ++f)
        {
            const std::string& column = sheet.mColumns[f];
            const std::string& written = row.mWritten[f];
            // The comma test comes first and skips the type test, so "1,5" in a number column
            // gives this one error and not a second one about the number.
            if (written.find(',') != std::string::npos)
            {
                Error(sheet, row, kind,
                      "a ',' in " + column + "=" + Quoted(written) +
                          "; the game reads every ',' as '.'");
                continue;
            }
            CheckValue(sheet, row, kind, column, written);
        }
        // Asked only if the header has the column; otherwise CheckHeader has already reported it,
        // and each row would repeat the same fault.
        if (sheet.mColumns.end() != std::find(sheet.mColumns.begin(), sheet.mColumns.end(),
                                              "parent") &&
            Trim(row.Text("parent")).empty())
        {
            Error(sheet, row, kind, "parent is not written; base rows write -1");
        }
    }

    void CheckValue(const Sheet& sheet, const SheetRow& row, const char* kind,
                    const std::string& column, const std::string& value)
    {
        // Each branch joins the column's list with a failed test, so a good value falls through to
        // the end without matching. Empty integers, numbers, paths and effects are accepted, but
        // an empty flag or fillColor is an error.
        if (OneOf(kIntColumns, column) && !value.empty() && !IsInteger(value))
        {
            Error(sheet, row, kind, column + "=" + Quoted(value) + " is not an integer");
        }
        else if (OneOf(kFloatColumns, column) && !value.empty() && !IsNumber(value))
        {
            Error(sheet, row, kind, column + "=" + Quoted(value) + " is not a number");
        }
        else if (OneOf(kBoolColumns, column) && value != "0" && value != "1")
        {
            Error(sheet, row, kind, column + "=" + Quoted(value) + " is not 0 or 1");
        }
        else if (column == "fillColor" && !IsHexColour(value))
        {
            Error(sheet, row, kind,
                  "fillColor=" + Quoted(value) + " is not 8 hex digits (AARRGGBB)");
        }
        else if ((column == "psd" || column == "img") && !value.empty())
        {
            CheckDataPath(mReport, value, sheet.mFile, row.mLine, row.Describe(kind));
        }
        else if (OneOf(kEffectColumns, column) && !value.empty())
        {
            const EffectsFile& effects = mData.GetEffects();
            // If the effects file did not open, there are no names to compare with, and every
            // effect in the sheets would be reported as unknown.
            if (effects.mOpened && !effects.Has(value))
            {
                Error(sheet, row, kind,
                      column + " names the effect " + Quoted(value) + ", which " +
                          effects.mFile + " does not hold");
            }
        }
    }

    // Tiers follow their base row; a parent naming no earlier top-level row
    // leaves the row top level.
    void CheckNesting(const Sheet& sheet, const char* kind)
    {
        std::map<int, std::map<int, int>> levelIds; // base index -> levelid -> line
        for (size_t i = 0; i < sheet.mRows.size(); ++i)
        {
            const SheetRow& row = sheet.mRows[i];
            // The row claims a parent but ended up top level. It is left out of the levelid
            // comparison, because it belongs to no group it was meant for.
            if (row.mParent != -1 && row.IsTopLevel())
            {
                Error(sheet, row, kind,
                      "parent " + std::to_string(row.mParent) +
                          " names no earlier top-level row, so the row is not a tier of it");
                continue;
            }
            // The key is the index in mRows, not the id. A base row at index 4 is filed under 4,
            // as are its tiers with mBase 4, so a tier that repeats the levelid of its own base is
            // caught too.
            const int base = row.IsTopLevel() ? int(i) : row.mBase;
            const int levelId = row.Int("levelid");
            // When the levelid exists, emplace leaves the old entry alone, so a third use is also
            // reported against the line of the first.
            auto [earlier, added] = levelIds[base].emplace(levelId, row.mLine);
            if (!added)
            {
                Error(sheet, row, kind,
                      "levelid " + std::to_string(levelId) + " is already used at line " +
                          std::to_string(earlier->second) + " under the same base");
            }
        }
    }

    void CheckUniqueIds()
    {
        // One map serves all three sheets, so an id used by a tower and again by an ammunition row
        // clashes. The order units, towers, ammunition decides which row counts as the first.
        std::map<int, std::pair<std::string, int>> seen;
        for (const Sheet* sheet : {&mSheets.mUnits, &mSheets.mTowers, &mSheets.mAmmo})
        {
            for (const SheetRow& row : sheet->mRows)
            {
                auto [earlier, added] = seen.emplace(row.mId, std::make_pair(sheet->mFile, row.mLine));
                if (!added)
                {
                    mReport.Error(sheet->mFile, row.mLine, "id " + std::to_string(row.mId),
                                  "the id is already used at " + earlier->second.first + ":" +
                                      std::to_string(earlier->second.second) +
                                      "; the game finds only the first");
                }
            }
        }
    }

    void CheckTypes()
    {
        for (const SheetRow& row : mSheets.mTowers.mRows)
        {
            if (row.Int("type") != 1)
            {
                Error(mSheets.mTowers, row, "tower", "type is not 1 (a buildable tower)");
            }
        }
        // In the other two sheets type 1 is the fault: the same value that every tower row must
        // have is refused here.
        for (const auto& [sheet, kind] : {std::make_pair(&mSheets.mUnits, "unit"),
                                          std::make_pair(&mSheets.mAmmo, "ammunition")})
        {
            for (const SheetRow& row : sheet->mRows)
            {
                if (row.Int("type") == 1)
                {
                    Error(*sheet, row, kind, "type 1 would offer it in the build menu");
                }
            }
        }
    }

    // The tower menu prices a jump along require, down to the base (0).
    void CheckRequireChains()
    {
        const Sheet& towers = mSheets.mTowers;
        for (const SheetRow& row : towers.mRows)
        {
            if (row.IsTopLevel())
            {
                continue;
            }
            // The chain stays among the tiers of the same base, so levelids of other towers can't
            // complete it.
            const std::vector<const SheetRow*> tiers = towers.TiersOf(row.mBase);
            std::set<int> visited;
            const SheetRow* at = &row;
            // Take tiers with levelid 1, 2, 3 and require 0, 1, 2. From tier 3 the walk goes to 2
            // and then to 1, whose require of 0 ends it.
            while (at->Int("require") != 0)
            {
                const int require = at->Int("require");
                // The levelid is recorded before each step, and a repeated one means a loop. This
                // also guarantees that the walk ends: a tier that requires itself is caught on the
                // second round.
                if (!visited.insert(at->Int("levelid")).second)
                {
                    Error(towers, row, "tower", "the require chain loops");
                    break;
                }
                auto next = std::find_if(tiers.begin(), tiers.end(), [&](const SheetRow* tier)
                                         { return tier->Int("levelid") == require; });
                if (next == tiers.end())
                {
                    // The mBase of a tier row is the index of its base in mRows, which is how the
                    // message gets the id of the tower.
                    Error(towers, row, "tower",
                          "the require chain breaks: no tier of " +
                              std::to_string(towers.mRows[size_t(row.mBase)].mId) +
                              " has levelid " + std::to_string(require));
                    break;
                }
                at = *next;
            }
        }
    }

    void RequireId(const Sheet& sheet, int id, const char* kind, bool topLevel,
                   const std::string& why)
    {
        // Without the sheet every id would be missing, and one absent file would turn into a long
        // list of errors.
        if (!sheet.mFound)
        {
            return;
        }
        // With topLevel set the id must belong to a base row; otherwise a tier row will do as
        // well.
        const SheetRow* row = topLevel ? sheet.FindTopLevel(id) : sheet.Find(id);
        if (row == nullptr)
        {
            mReport.Error(sheet.mFile, 0, std::string(kind) + " " + std::to_string(id),
                          "missing (" + why + ")");
        }
    }

    void CheckLookedUpIds()
    {
        RequireId(mSheets.mUnits, kSummonedUnit, "unit", true, "summoned by shaman portals");
        RequireId(mSheets.mUnits, kCarriedUnit, "unit", true, "released by carriers");
        RequireId(mSheets.mUnits, kRaisedUnit, "unit", true, "the raised dead");
        for (const int id : kTowerIds)
        {
            // Ids divisible by 10000 are taken as bases: 20000 leaves 0 and must be a top-level
            // row, while 20001 leaves 1 and may be any row of the sheet.
            const bool base = id % 10000 == 0;
            RequireId(mSheets.mTowers, id, "tower", base,
                      base ? "a base tower of the build menu" : "a tower tier with an icon");
        }
        for (const int id : kFireAmmo)
        {
            RequireId(mSheets.mAmmo, id, "ammunition", false, "fire ammunition");
        }
        RequireId(mSheets.mAmmo, kRallySpell, "ammunition", false,
                  "the rally spell, the hammer's speed reference");
        for (const int id : kShadowUnits)
        {
            const SheetRow* row = mSheets.mUnits.Find(id);
            // An id from this list that is not in the sheet is passed over; only a row that exists
            // and does not fly is an error.
            if (row != nullptr && !row->Air())
            {
                Error(mSheets.mUnits, *row, "unit", "drawn with a flyer's shadow but air is not 1");
            }
        }
    }

    void CheckUnits()
    {
        const Sheet& units = mSheets.mUnits;
        for (const SheetRow& row : units.mRows)
        {
            if (row.Float("fps") <= 0.0f)
            {
                Error(units, row, "unit", "fps is not above 0");
            }
            if (row.Bool("summon"))
            {
                // The lookup goes through all the sheets together and not the ammunition sheet
                // alone. The null case must be handled first, as the other branch reads the row.
                const SheetRow* portal = mSheets.FindProto(row.Int("ammoid"));
                if (portal == nullptr)
                {
                    Error(units, row, "unit",
                          "summons through ammoid " + row.Text("ammoid") + ", which names no row");
                }
                else if (portal->Float("cooldown") <= 0.0f || portal->Float("speed") <= 0.0f)
                {
                    Error(units, row, "unit",
                          "the portal prototype " + std::to_string(portal->mId) +
                              " needs cooldown (its lifetime) and speed (the summon period) "
                              "above 0");
                }
            }
            NoteSpecialWords(units, row, "unit");
        }
    }

    void CheckTowers()
    {
        const Sheet& towers = mSheets.mTowers;
        for (const SheetRow& row : towers.mRows)
        {
            if (row.Float("fps") <= 0.0f)
            {
                Error(towers, row, "tower", "fps is not above 0");
            }
            const int stars = row.Int("stars");
            if (stars < 0 || stars > 3)
            {
                Error(towers, row, "tower", "stars " + std::to_string(stars) + " is outside 0-3");
            }
            const int ammo = row.Int("ammoid");
            if (ammo == kLobbedAmmo && !row.Bool("aimed"))
            {
                // The id is written out in the message, so the text has to be changed together
                // with kLobbedAmmo.
                Error(towers, row, "tower", "fires the lobbed shot 2003 but aimed is not 1");
            }
            // A strength of -1 or teleportEnemy marks a tower that does not fire. The exact
            // comparison works because -1 has an exact float value.
            const bool fires = row.Float("strength") != -1.0f && !row.Bool("teleportEnemy");
            // A tower that does not fire may leave ammoid at 0, but any other ammoid must name a
            // row. A tower that fires needs a row even for ammoid 0.
            if ((fires || ammo != 0) && mSheets.mAmmo.mFound && mSheets.mAmmo.Find(ammo) == nullptr)
            {
                Error(towers, row, "tower",
                      "ammoid " + std::to_string(ammo) + " names no row of " + kAmmoFile);
            }
            // Either sign makes it a gold tower, and then both conditions must hold: the word gold
            // with goldIncome 0 is an error, and so is goldIncome 10 with strength 5.
            const bool gold = row.Int("goldIncome") != 0 || HasWord(row, "gold");
            if (gold && (row.Int("goldIncome") < 1 || row.Float("strength") != -1.0f))
            {
                Error(towers, row, "tower", "a gold tower needs goldIncome 1 or more and strength -1");
            }
            NoteSpecialWords(towers, row, "tower");
        }
    }

    void CheckAmmunition()
    {
        const Sheet& ammo = mSheets.mAmmo;
        // The prototype ids are gathered before the loop, so each ammunition row needs just one
        // lookup to tell whether it is a spell.
        std::set<int> spells;
        for (const SpellLine& line : mData.GetSpells().mLines)
        {
            spells.insert(line.mPrototype);
        }
        for (const SheetRow& row : ammo.mRows)
        {
            // Unlike units and towers, ammunition needs fps only if it names a sprite in psd.
            if (!row.Text("psd").empty() && row.Float("fps") <= 0.0f)
            {
                Error(ammo, row, "ammunition", "draws a sprite but fps is not above 0");
            }
            // If the rally spell is also listed among the spells, a speed of 0 gives this message
            // alone, as the test for the hammer is an else branch.
            if (spells.count(row.mId) != 0 &&
                (row.Float("speed") <= 0.0f || row.Float("cooldown") <= 0.0f))
            {
                Error(ammo, row, "ammunition",
                      "a spell prototype needs speed (its duration) and cooldown above 0");
            }
            else if (row.mId == kRallySpell && row.Float("speed") <= 0.0f)
            {
                Error(ammo, row, "ammunition", "speed is not above 0; the hammer divides by it");
            }
            if (row.mId == kLobbedAmmo && row.Text("psd") != "tower3_1b")
            {
                Error(ammo, row, "ammunition", "the lobbed shot draws the sprite tower3_1b (psd)");
            }
            // A faulty path is not looked up. CheckValue hands img values to CheckDataPath, so
            // this step only has to deal with well-formed names.
            if (!row.Text("img").empty() && !PathFault(row.Text("img")))
            {
                const Picture& picture = mData.LoosePicture("ostrel/" + row.Text("img"));
                if (picture.mFile.empty() || !picture.mDecoded)
                {
                    Error(ammo, row, "ammunition",
                          "the picture ostrel/" + row.Text("img") +
                              (picture.mFile.empty() ? " is missing" : " does not decode"));
                }
            }
            NoteSpecialWords(ammo, row, "ammunition");
        }
    }

    // Units that waves send at tier t need their tier row with levelid t;
    // carriers release unit 11 at their own tier.
    void CheckWaveTiers()
    {
        const Sheet& units = mSheets.mUnits;
        const SetupFile& setup = mData.GetSetup();
        if (!units.mFound)
        {
            return;
        }
        // Holds every pair of unit and tier already looked at, including those that were fine. A
        // missing tier is therefore reported once, at the first wave that needs it, however many
        // levels send the unit.
        std::set<std::pair<int, int>> reported;
        auto requireTier = [&](int id, int tier, const std::string& file, int line,
                               const std::string& why)
        {
            const SheetRow* base = units.FindTopLevel(id);
            // The insert stands last, so a pair is recorded only when it will really be checked.
            // Tier 0 needs no tier row, and a unit without a base row is passed over here.
            if (base == nullptr || tier < 1 || !reported.insert({id, tier}).second)
            {
                return;
            }
            // FindTopLevel points into mRows, so the difference of the pointers is the row's
            // index, which TiersOf expects.
            const int index = int(base - units.mRows.data());
            for (const SheetRow* row : units.TiersOf(index))
            {
                if (row->Int("levelid") == tier)
                {
                    return;
                }
            }
            mReport.Error(file, line, "unit " + std::to_string(id),
                          why + " at tier " + std::to_string(tier) + ", but " + kUnitsFile +
                              " has no tier row of it with levelid " + std::to_string(tier));
        };
        for (const SetupLevel& level : setup.AllLevels())
        {
            const LevelFile* file =
                mData.GetLevel(LevelPath(level.mEpisode, level.mLevel, level.mHardcore));
            if (file == nullptr)
            {
                continue;
            }
            for (const LevelWave& wave : file->mWaves)
            {
                for (const LevelEntry& entry : wave.mEntries)
                {
                    // The level file counts from one above the tier: an upgrade of 1 is tier 0,
                    // the base row, and an upgrade of 3 asks for levelid 2.
                    const int tier = entry.mUpgradeValue - 1;
                    requireTier(entry.mIdValue, tier, file->mFile, entry.mLine, "a wave sends it");
                    // TierRow falls back to the last tier, so the carrier flag can still be read
                    // when the wanted tier row is missing, and the released unit is checked as
                    // well.
                    const SheetRow* proto = TierRow(entry.mIdValue, tier);
                    if (proto != nullptr && proto->Bool("carrier"))
                    {
                        requireTier(kCarriedUnit, tier, file->mFile, entry.mLine,
                                    "a carrier releases it");
                    }
                }
            }
        }
    }

    // The prototype of a unit at a tier: the tier row with that levelid,
    // else the last tier row; the base row at tier 0.
    const SheetRow* TierRow(int id, int tier) const
    {
        const Sheet& units = mSheets.mUnits;
        const SheetRow* base = units.FindTopLevel(id);
        if (base == nullptr || tier <= 0)
        {
            return base;
        }
        // With tiers of levelid 1 to 3, tier 2 gives its own row and tier 5 gives the row listed
        // last, which need not have the highest levelid.
        const std::vector<const SheetRow*> tiers = units.TiersOf(int(base - units.mRows.data()));
        for (const SheetRow* row : tiers)
        {
            if (row->Int("levelid") == tier)
            {
                return row;
            }
        }
        // A unit with a base row but no tiers gives null for tier 1 and above, so callers must
        // test the result. Calling back() on an empty vector would be undefined.
        return tiers.empty() ? nullptr : tiers.back();
    }

    // Compares whole words with case, so "golden" or "Gold" does not count as gold.
    static bool HasWord(const SheetRow& row, const std::string& word)
    {
        const std::vector<std::string> words = SpecialWords(row);
        return std::find(words.begin(), words.end(), word) != words.end();
    }

    // These are notes and not errors, since the word merely shows no icon. A word that stands
    // twice in a row's list is noted twice.
    void NoteSpecialWords(const Sheet& sheet, const SheetRow& row, const char* kind)
    {
        for (const std::string& word : SpecialWords(row))
        {
            if (!OneOf(kIconWords, word))
            {
                mReport.Note(sheet.mFile, row.mLine, row.Describe(kind),
                             "the special word " + Quoted(word) + " shows no icon");
            }
        }
    }

    DataSet& mData;
    Report& mReport;
    const Sheets& mSheets;
};

} // namespace

void CheckSheets(DataSet& data, Report& report)
{
    // The temporary object lives until the end of the statement, which covers the whole run.
    SheetChecks(data, report).Run();
}

} // namespace datacheck
