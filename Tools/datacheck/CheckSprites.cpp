/*
 * Checks that the sprite containers hold the folders, frames and pictures that the data sheets and
 * the code rely on. SpriteChecks first gathers the top-level folders of all readable containers
 * into one map, and every later pass looks folders up there, so the gathering has to come first.
 * The passes then go from sheet rows to folders, through units and towers, and on to the folders
 * known by name and the cast sprites of spells. The position of a container in kSpriteContainers
 * decides whether its folders belong to units or towers.
 */
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/Requirements.h"
#include "Tools/datacheck/Names.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Sheets.h"
#include "Tools/datacheck/Text.h"

#include <map>
#include <set>

namespace datacheck
{

namespace
{

// The root frames of the description ostrel/ui that the controller takes at
// start.
const char* const kUiFrames[] = {
    "brush",      "power_buff", "bar",          "radius",       "l1",          "l2",
    "l3",         "sell",       "buy",          "lvl2",         "lvl3",        "tower_01",
    "tower_02",   "tower_03",   "tower_04",     "tower_05",     "tower_06",    "tower_07",
    "tower_08",   "tower_09",   "tower_10",     "tower_11",     "tower_12",    "acid_01",
    "beam_01",    "aoe_01",     "burn_01",      "dazed_01",     "hammer_01",   "money_01",
    "portal_01",  "wing_01",    "might_01",     "might_02",     "context_money", "context_gem",
    "wave_hint",  "immune",     "money",        "radius_boost", "power_boost",
};

// Descriptions the code looks up by name; each needs root frames.
const char* const kNamedDescriptions[] = {
    "ui",        "spots",        "enemy_spot", "shadows",      "crystall",
    "spell_cast", "mob_dot",     "mob_heal",   "disabletower", "tower_debuff",
};

// The error text in CheckNamedDescriptions spells this number out, so both change together.
constexpr int kUiRadiusWidth = 336;
// 32 directions times 4 firing frames make 128. The muzzle count below is the same 32 directions,
// so a change of direction count touches both constants and the error texts.
constexpr int kRotatingRootFrames = 128;
constexpr int kRotatingMuzzles = 32;

// One top-level folder of a container: the description "ostrel/<name>".
struct Description
{
    std::string mName;
    // Index into kSpriteContainers. Indexes below kUnitContainerCount are unit containers, and the
    // next kTowerContainerCount are tower containers.
    size_t mContainer = 0;
    // Borrowed from the DataSet, not owned. It is not null in a stored description, because
    // CollectDescriptions skips containers that were not found; the other methods use it without a
    // test.
    LayerFolder* mFolder = nullptr;

    // An empty animation means the root frames. For a folder named orc, an empty string lists the
    // path orc and "walk" lists orc/walk.
    std::vector<std::string> Frames(const std::string& animation) const
    {
        return mFolder->ListLayers(animation.empty() ? mName : mName + "/" + animation, false);
    }
    std::string Element(const std::string& animation) const
    {
        return animation.empty() ? mName : mName + "/" + animation;
    }
};

class SpriteChecks
{
public:
    SpriteChecks(DataSet& data, Report& report) : mData(data), mReport(report) {}

    void Run()
    {
        CollectDescriptions();
        const Sheets& sheets = mData.GetSheets();
        // The two numbers are a half-open range of container indexes: units start at 0, towers
        // start where units end, and ammunition may use any container.
        CheckRowFolders(sheets.mUnits, 0, kUnitContainerCount, "unit");
        CheckRowFolders(sheets.mTowers, kUnitContainerCount,
                        kUnitContainerCount + kTowerContainerCount, "tower");
        CheckRowFolders(sheets.mAmmo, 0, kSpriteContainers.size(), "ammunition");
        CheckUnits(sheets);
        CheckTowers(sheets);
        CheckShell();
        CheckNamedDescriptions();
        CheckSpellSprites(sheets);
    }

private:
    void CollectDescriptions()
    {
        // Containers are taken in the order of kSpriteContainers, and this order decides which one
        // wins when two hold a folder of the same name.
        for (size_t c = 0; c < kSpriteContainers.size(); ++c)
        {
            LayerFolder* container = mData.GetLayerFolder(kSpriteContainers[c]);
            if (container == nullptr || !container->IsReadable())
            {
                continue;
            }
            // Counts the entries of the whole container, including those in folders that lose to
            // an earlier container.
            mReport.GetCounts().mFrames += int(container->GetEntries().size());
            for (const std::string& name : container->ListFolders(""))
            {
                // emplace leaves an existing entry alone, so the first container keeps the name
                // and found points to it for the message. The losing folder is neither counted as
                // a description nor checked further.
                auto [found, added] = mDescriptions.emplace(name, Description{name, c, container});
                if (!added)
                {
                    const std::vector<std::string> layers = container->ListLayers(name, true);
                    mReport.Error(container->GetIndexFile(),
                                  layers.empty() ? 0 : container->LineOf(layers.front()), name,
                                  "the description ostrel/" + name + " is already made from " +
                                      kSpriteContainers[found->second.mContainer] +
                                      "; the first one wins");
                    continue;
                }
                ++mReport.GetCounts().mSpriteDescriptions;
            }
        }
    }

    // The pointer stays valid after the gathering, because std::map does not move its elements. It
    // is null for an unknown name, which callers must test.
    const Description* Find(const std::string& name) const
    {
        auto found = mDescriptions.find(name);
        return found != mDescriptions.end() ? &found->second : nullptr;
    }

    // Each row's psd names a preloaded folder of its own kind of container,
    // or (for ammunition) a layer folder of its own.
    void CheckRowFolders(const Sheet& sheet, size_t first, size_t last, const char* kind)
    {
        for (const SheetRow& row : sheet.mRows)
        {
            const std::string psd = row.Text("psd");
            // Rows with an empty or faulty path are passed over without an error from this method.
            if (psd.empty() || PathFault(psd))
            {
                continue;
            }
            const Description* description = Find(psd);
            if (description == nullptr)
            {
                // Only ammunition may fall back on a layer folder of its own. The kind is turned
                // into a std::string because comparing two char pointers would compare addresses,
                // not text.
                if (std::string(kind) != "ammunition" || !mData.IsLayerFolder("ostrel/" + psd))
                {
                    mReport.Error(sheet.mFile, row.mLine, row.Describe(kind),
                                  "psd " + Quoted(psd) +
                                      " names no folder of the sprite containers" +
                                      (std::string(kind) == "ammunition"
                                           ? " and no layer folder ostrel/" + psd
                                           : std::string()));
                }
            }
            else if (description->mContainer < first || description->mContainer >= last)
            {
                // Reached only for units and towers; the ammunition range covers all containers,
                // so no index can fall outside it.
                mReport.Error(sheet.mFile, row.mLine, row.Describe(kind),
                              "psd " + Quoted(psd) + " is a folder of " +
                                  kSpriteContainers[description->mContainer] + ", not of the " +
                                  kind + " containers");
            }
        }
    }

    void RequireFrames(const Description& description, const std::string& animation, int least,
                       const std::string& why)
    {
        const int count = int(description.Frames(animation).size());
        if (count < least)
        {
            mReport.Error(description.mFolder->GetIndexFile(), 0, description.Element(animation),
                          std::to_string(count) + " frames; " + why);
        }
    }

    void RequireExactFrames(const Description& description, const std::string& animation,
                            int exact, const std::string& why)
    {
        const int count = int(description.Frames(animation).size());
        if (count != exact)
        {
            mReport.Error(description.mFolder->GetIndexFile(), 0, description.Element(animation),
                          std::to_string(count) + " frames; " + why);
        }
    }

    void RequirePictures(const Description& description, const std::string& animation)
    {
        // An animation without frames passes here; where frames are needed, RequireFrames or
        // RequireExactFrames has to be called as well.
        for (const std::string& frame : description.Frames(animation))
        {
            if (!description.mFolder->HasPicture(frame))
            {
                mReport.Error(description.mFolder->GetIndexFile(),
                              description.mFolder->LineOf(frame), frame,
                              "the frame has no picture file");
            }
        }
    }

    void CheckUnits(const Sheets& sheets)
    {
        // The folders of units that enter the special state.
        std::map<std::string, const SheetRow*> special;
        for (const SheetRow& row : sheets.mUnits.mRows)
        {
            const std::string psd = row.Text("psd");
            // Healers, summoners, raisers of the dead and the raised unit itself need the special
            // frames. When several rows share a folder, emplace keeps the first, and that row is
            // named in the error.
            if (!psd.empty() && (row.Bool("healer") || row.Bool("summon") ||
                                 row.Bool("raiseDead") || row.mId == kRaisedUnit))
            {
                special.emplace(psd, &row);
            }
        }
        // Goes through the folders and not the sheet rows, so a unit folder that no row names is
        // checked too. CheckTowers works the other way round and starts from the rows.
        for (const auto& [name, description] : mDescriptions)
        {
            if (description.mContainer >= kUnitContainerCount)
            {
                continue;
            }
            RequireFrames(description, "", 1, "a unit needs a root frame");
            RequireFrames(description, "walk", 2, "a unit walks through at least 2");
            RequireFrames(description, "death", 2, "the teleport flicker shows frames 1 and 2");
            auto needs = special.find(name);
            if (needs != special.end())
            {
                RequireFrames(description, "special", 1,
                              needs->second->Describe("unit") + " (" + kUnitsFile + ":" +
                                  std::to_string(needs->second->mLine) +
                                  ") enters the special state and freezes without them");
            }
            // The special frames are optional for most folders, but where they exist their
            // pictures are checked as well.
            for (const char* animation : {"", "walk", "death", "special"})
            {
                RequirePictures(description, animation);
            }
            CheckUnitFrameSizes(description);
        }
    }

    // Units place every frame relative to the root frame: one canvas size.
    void CheckUnitFrameSizes(const Description& description)
    {
        const std::vector<std::string> root = description.Frames("");
        const LayerEntry* first = root.empty() ? nullptr : description.mFolder->Find(root.front());
        // Without a root frame there is no size to compare with, and CheckUnits has already
        // reported that.
        if (first == nullptr)
        {
            return;
        }
        // The other root frames are compared as well, and the first one simply matches itself.
        // With a root of 100 x 80, a walk frame of 100 x 82 is an error.
        for (const char* animation : {"", "walk", "death", "special"})
        {
            for (const std::string& frame : description.Frames(animation))
            {
                const LayerEntry* layer = description.mFolder->Find(frame);
                if (layer != nullptr &&
                    (layer->mWidth != first->mWidth || layer->mHeight != first->mHeight))
                {
                    mReport.Error(description.mFolder->GetIndexFile(), layer->mLine, frame,
                                  "the frame is " + std::to_string(layer->mWidth) + " x " +
                                      std::to_string(layer->mHeight) + ", the root frame " +
                                      first->mName + " " + std::to_string(first->mWidth) + " x " +
                                      std::to_string(first->mHeight));
                }
            }
        }
    }

    void CheckTowers(const Sheets& sheets)
    {
        // Keyed by folder, so towers that share one are checked once, through the row that comes
        // first in the sheet.
        std::map<std::string, const SheetRow*> towers;
        for (const SheetRow& row : sheets.mTowers.mRows)
        {
            if (!row.Text("psd").empty())
            {
                towers.emplace(row.Text("psd"), &row);
            }
        }
        for (const auto& [name, row] : towers)
        {
            const Description* description = Find(name);
            // Missing folders and folders of another kind are left to CheckRowFolders; checking
            // their frames here would only add errors that follow from the first.
            if (description == nullptr || description->mContainer < kUnitContainerCount ||
                description->mContainer >= kUnitContainerCount + kTowerContainerCount)
            {
                continue;
            }
            RequireExactFrames(*description, "base_point", 1,
                               "a tower needs exactly one base point");
            // This also runs for rotating towers. One without any muzzle point gets this error and
            // then the one for the exact count.
            RequireFrames(*description, "s_point", 1, "a tower needs a muzzle point");
            // A rotating tower keeps its firing frames in the root, so idle and blast are asked
            // only of the others.
            if (row->Bool("rotating"))
            {
                RequireExactFrames(*description, "", kRotatingRootFrames,
                                   "a rotating tower has 32 directions of 4 firing frames");
                RequireExactFrames(*description, "s_point", kRotatingMuzzles,
                                   "a rotating tower has one muzzle point per direction");
                RequirePictures(*description, "");
            }
            else
            {
                RequireFrames(*description, "", 1, "a tower needs a root frame");
                RequireFrames(*description, "idle", 1, "a tower that does not rotate idles");
                RequireFrames(*description, "blast", 1, "a tower that does not rotate blasts");
                for (const char* animation : {"", "idle", "blast"})
                {
                    RequirePictures(*description, animation);
                }
            }
        }
    }

    // The lobbed shell is played through a player: its root has as many
    // frames as its "fire" animation.
    void CheckShell()
    {
        const Description* shell = Find("tower3_1b");
        // The missing shell is an error only if its container is there; otherwise the check ends
        // quietly.
        if (shell == nullptr && mData.GetLayerFolder(kSpriteContainers[3]) != nullptr)
        {
            mReport.Error(std::string(kSpriteContainers[3]) + "/layers.xml", 0, "tower3_1b",
                          "missing sprite folder (the lobbed shell of ammunition 2003)");
            return;
        }
        if (shell == nullptr)
        {
            return;
        }
        const size_t root = shell->Frames("").size();
        const size_t fire = shell->Frames("fire").size();
        // The test for 0 is needed on its own, since 0 root frames and 0 fire frames would count
        // as equal. 6 root frames with 5 fire frames are an error too.
        if (fire == 0 || root != fire)
        {
            mReport.Error(shell->mFolder->GetIndexFile(), 0, "tower3_1b",
                          std::to_string(root) + " root frames and " + std::to_string(fire) +
                              " fire frames; the shell plays fire through its root, so both "
                              "counts are equal and not 0");
        }
        RequirePictures(*shell, "");
        RequirePictures(*shell, "fire");
    }

    void CheckNamedDescriptions()
    {
        LayerFolder* parts = mData.GetLayerFolder(kUiPartsContainer);
        // The container of the interface parts also supplies the index file that missing names are
        // reported in. Without it nothing below is checked, including the two loose shadow
        // pictures.
        if (parts == nullptr)
        {
            return;
        }
        const std::string index = parts->GetIndexFile();
        for (const char* name : kNamedDescriptions)
        {
            const Description* description = Find(name);
            if (description == nullptr)
            {
                mReport.Error(index, 0, name,
                              std::string("missing sprite folder (the code looks up "
                                          "ostrel/") +
                                  name + " by name)");
                continue;
            }
            RequireFrames(*description, "", 1, "the code draws its root frames");
            RequirePictures(*description, "");
        }
        // A missing folder was reported in the loop above, so here, and for spots and shadows
        // below, it is just skipped.
        if (const Description* ui = Find("ui"))
        {
            for (const char* frame : kUiFrames)
            {
                RequireLayer(*ui->mFolder, mReport, std::string("ui/") + frame, true,
                             "a frame of ostrel/ui the controller takes at start");
            }
            // A missing radius frame is left to the RequireLayer loop above; only its width is
            // tested here.
            if (const LayerEntry* radius = ui->mFolder->Find("ui/radius"))
            {
                if (radius->mWidth != kUiRadiusWidth)
                {
                    mReport.Error(ui->mFolder->GetIndexFile(), radius->mLine, "ui/radius",
                                  std::to_string(radius->mWidth) +
                                      " wide; the range scale divides by 336");
                }
            }
        }
        if (const Description* spots = Find("spots"))
        {
            for (const char* frame : {"spots/s", "spots/g", "spots/p"})
            {
                if (!RequireLayer(*spots->mFolder, mReport, frame, true, "a build-spot picture"))
                {
                    continue;
                }
                // The pointer is used without a null test. This relies on RequireLayer having just
                // returned true for the same frame, so the early continue must stay ahead of it.
                const LayerEntry* spot = spots->mFolder->Find(frame);
                // Half of an odd size is no whole number of pixels: 63 wide gives 31.5 on each
                // side of the spot.
                if (spot->mWidth % 2 != 0 || spot->mHeight % 2 != 0)
                {
                    mReport.Error(spots->mFolder->GetIndexFile(), spot->mLine, frame,
                                  std::to_string(spot->mWidth) + " x " +
                                      std::to_string(spot->mHeight) +
                                      "; spot pictures have even sizes so that they centre on "
                                      "the spot");
                }
            }
        }
        if (const Description* shadows = Find("shadows"))
        {
            RequireLayer(*shadows->mFolder, mReport, "shadows/money_shadow", true,
                         "the shadow of a dropped gem");
        }
        for (const char* file : {"ostrel/data/ui_parts/shadows/wywern_shadow",
                                 "ostrel/data/ui_parts/shadows/dragon_shadow"})
        {
            const Picture& picture = mData.LoosePicture(file);
            // These two pictures are optional. A missing one is no error, but one that exists has
            // to decode.
            if (!picture.mFile.empty() && !picture.mDecoded)
            {
                mReport.Error(picture.mFile, 0, "picture", "does not decode");
            }
        }
    }

    // The cast sprites of the spell prototypes: root animations.
    void CheckSpellSprites(const Sheets& sheets)
    {
        std::set<std::string> done;
        for (const SpellLine& line : mData.GetSpells().mLines)
        {
            const SheetRow* row = sheets.mAmmo.Find(line.mPrototype);
            // A prototype without an ammunition row gives an empty psd here; the missing row
            // itself is reported by CheckSpells.
            const std::string psd = row != nullptr ? row->Text("psd") : std::string();
            const Description* description = Find(psd);
            // Spells that share a folder are checked once. Ammunition with a layer folder outside
            // the containers has no description, so its frames are not looked at here.
            if (description != nullptr && done.insert(psd).second)
            {
                RequireFrames(*description, "", 1, "the cast animation of a spell");
                RequirePictures(*description, "");
            }
        }
    }

    DataSet& mData;
    Report& mReport;
    // Filled once by CollectDescriptions and only read afterwards. Being sorted by name, it also
    // gives the unit errors a stable order.
    std::map<std::string, Description> mDescriptions;
};

} // namespace

void CheckSprites(DataSet& data, Report& report)
{
    SpriteChecks(data, report).Run();
}

std::vector<std::string> UiFrames()
{
    std::vector<std::string> frames;
    for (const char* frame : kUiFrames)
    {
        // The same prefix that CheckNamedDescriptions puts before these names, so the result holds
        // full layer names.
        frames.push_back(std::string("ui/") + frame);
    }
    return frames;
}

std::vector<std::string> NamedDescriptions()
{
    // Bare folder names without the ostrel/ prefix, as CheckNamedDescriptions looks them up.
    return std::vector<std::string>(std::begin(kNamedDescriptions), std::end(kNamedDescriptions));
}

} // namespace datacheck
