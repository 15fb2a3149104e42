/*
 * Checks the episode table and the unlock list of the campaign against each other and against the
 * strings, pictures and prototypes they refer to. Findings go to the report as errors or notes,
 * and checking carries on after them, so one pass shows as many as it can. The episode table is
 * checked first by itself; its episode and level counts then give the ordered list of levels that
 * the unlock lines are compared with. A file that was not found is passed over here without a
 * finding.
 */
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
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

// The messages below that speak of 28 spell the number out, so they have to change along with
// this.
constexpr int kMostLevels = 28;
const char* const kMessageLayout = "ostrel/data/message";

// A line whose episode and level are numbers; other lines are reported
// once, as such.
bool HasKey(const UnlockLine& line)
{
    return line.mFieldCount >= 2 && IsInteger(line.mFields[0]) && IsInteger(line.mFields[1]);
}

std::string LevelName(int episode, int level)
{
    return "episode " + std::to_string(episode) + " level " + std::to_string(level);
}

// Stricter than an integer test: a sign, a blank or an empty field fails, so "-1" is not digits.
bool IsDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
}

// Goes over the raw lines first, then over the parsed episodes for gaps, then over the reachable
// episodes for their strings.
void CheckSetup(DataSet& data, Report& report)
{
    const SetupFile& setup = data.GetSetup();
    if (!setup.mFound)
    {
        return;
    }
    CheckSheetBytes(kSetupFile, setup.mBytes, report);
    std::map<int, int> seen;
    for (const SetupRow& line : setup.mLines)
    {
        if (line.mFields.size() != 5)
        {
            report.Note(kSetupFile, line.mLine, "line",
                        std::to_string(line.mFields.size()) +
                            " fields: the game reads only lines of exactly 5");
            continue;
        }
        const std::string element = "episode " + line.mFields[0];
        // Has to come before the digit test, which would report the minus sign as an error.
        if (line.mFields[0] == "-1")
        {
            report.Note(kSetupFile, line.mLine, element, "episode -1 is ignored");
            continue;
        }
        bool numbers = true;
        for (const std::string& field : line.mFields)
        {
            numbers = numbers && IsDigits(field);
        }
        if (!numbers)
        {
            report.Error(kSetupFile, line.mLine, "line",
                         "a line of 5 fields is read as an episode row, but not every field is "
                         "a number (a header or comment must not have 5 fields)");
            continue;
        }
        const int episode = ReadInt(line.mFields[0]);
        const int levels = ReadInt(line.mFields[1]);
        const int hardcore = ReadInt(line.mFields[2]);
        auto [earlier, added] = seen.emplace(episode, line.mLine);
        if (!added)
        {
            report.Error(kSetupFile, line.mLine, element,
                         "the episode has a row at line " + std::to_string(earlier->second) +
                             " already; the later row replaces it");
        }
        if (levels < 1 || levels > kMostLevels)
        {
            report.Error(kSetupFile, line.mLine, element,
                         std::to_string(levels) + " levels; an episode has 1 to 28");
        }
        // 0 is accepted here, unlike for the normal levels: an episode may have no hardcore
        // levels.
        if (hardcore > kMostLevels)
        {
            report.Error(kSetupFile, line.mLine, element,
                         std::to_string(hardcore) + " hardcore levels; at most 28 fit the grid");
        }
        if (episode == 0 && ReadInt(line.mFields[3]) != 0)
        {
            report.Error(kSetupFile, line.mLine, element,
                         "the first episode needs no stars (starsRequired 0)");
        }
    }
    const int count = setup.EpisodeCount();
    for (const auto& [episode, row] : setup.mEpisodes)
    {
        // With rows for episodes 0, 1 and 3 and a count of 2, the row of episode 3 is reported and
        // episode 2 is named as the gap.
        if (episode >= count)
        {
            report.Error(kSetupFile, row.mLine, "episode " + std::to_string(episode),
                         "never reached: episodes count from 0 and episode " +
                             std::to_string(count) + " has no row");
        }
    }
    // Only episodes below the count need their two names, so a row behind a gap gets no further
    // errors for missing strings.
    for (int episode = 0; episode < count; ++episode)
    {
        const int line = setup.LineOf(episode);
        const std::string element = "episode " + std::to_string(episode);
        RequireString(data, report, "episode" + std::to_string(episode), kSetupFile, line,
                      element);
        RequireString(data, report, "episodeHardcore" + std::to_string(episode), kSetupFile,
                      line, element);
    }
}

// Checks the unlock list in three passes over the same lines: their keys and order, the ids they
// name, and what comes too late to be of use. It holds references to the data set and the report,
// so both must outlive it.
class UnlockChecks
{
public:
    UnlockChecks(DataSet& data, Report& report)
        : mData(data), mReport(report), mUnlocks(data.GetUnlocks()), mSetup(data.GetSetup())
    {
    }

    void Run()
    {
        if (!mUnlocks.mFound)
        {
            return;
        }
        CheckSheetBytes(kUnlocksFile, mUnlocks.mBytes, mReport);
        // Lists the levels as (episode, level) pairs, both counted from 0. CheckLines and
        // NoteLateTowers read this list, so it has to be filled before they run.
        for (int episode = 0; episode < mSetup.EpisodeCount(); ++episode)
        {
            for (int level = 0; level < mSetup.Levels(episode); ++level)
            {
                mCampaign.emplace_back(episode, level);
            }
        }
        CheckLines();
        CheckIds();
        NoteLateTowers();
    }

private:
    // One line per playable level, in campaign order.
    void CheckLines()
    {
        std::map<std::pair<int, int>, int> seen;
        // Highest campaign index met so far; -1 lets the first line be at any level.
        int previous = -1;
        for (const UnlockLine& line : mUnlocks.mLines)
        {
            const std::pair<int, int> key(line.mEpisode, line.mLevel);
            const std::string element = LevelName(line.mEpisode, line.mLevel);
            if (line.mFieldCount < 2)
            {
                mReport.Error(kUnlocksFile, line.mLine, element,
                              "the line needs episode;level;ids");
            }
            else if (!HasKey(line))
            {
                mReport.Error(kUnlocksFile, line.mLine, "line",
                              "episode and level are not numbers (the file has no header or "
                              "comment lines)");
                continue;
            }
            for (const std::string& item : line.mItems)
            {
                if (item.empty())
                {
                    mReport.Error(kUnlocksFile, line.mLine, element,
                                  "an empty item in the id list (a ',' too many)");
                    // One report per line is enough, however many items are empty.
                    break;
                }
            }
            // Entered before the tests below, so a line that is out of order still counts as
            // present in the last loop.
            auto [earlier, added] = seen.emplace(key, line.mLine);
            if (!added)
            {
                mReport.Error(kUnlocksFile, line.mLine, element,
                              "the level has a line at " + std::to_string(earlier->second) +
                                  " already; the later line replaces it");
                continue;
            }
            const auto at = std::find(mCampaign.begin(), mCampaign.end(), key);
            // Without a setup file there is no list of levels to compare with, so the line is not
            // blamed for missing from it.
            if (mSetup.mFound && at == mCampaign.end())
            {
                mReport.Error(kUnlocksFile, line.mLine, element,
                              std::string("not a level of ") + kSetupFile);
                continue;
            }
            const int index = int(at - mCampaign.begin());
            if (index < previous)
            {
                mReport.Error(kUnlocksFile, line.mLine, element,
                              "out of campaign order: the lines accumulate, so they follow the "
                              "levels");
            }
            // Keeping the maximum measures each line against the furthest level reached. For
            // indices 0, 3, 1, 2, 4 the lines with 1 and 2 are reported and the one with 4 is not.
            previous = std::max(previous, index);
        }
        // The reverse direction: levels of the setup that no line names. There is no line to point
        // at, so the line number is 0.
        for (const auto& key : mCampaign)
        {
            if (seen.count(key) == 0)
            {
                mReport.Error(kUnlocksFile, 0, LevelName(key.first, key.second),
                              "no line for the level: nothing is available there");
            }
        }
    }

    void CheckIds()
    {
        LayerFolder* message = mData.GetLayerFolder(kMessageLayout);
        const Sheets& sheets = mData.GetSheets();
        // Ids already looked up. A repeated id is checked only at its first line, so a missing
        // picture or string is reported once and not at each mention.
        std::set<int> done;
        for (const UnlockLine& line : mUnlocks.mLines)
        {
            // CheckLines has reported such a line already, and the same holds for the empty items
            // below.
            if (!HasKey(line))
            {
                continue;
            }
            const std::string element = LevelName(line.mEpisode, line.mLevel);
            for (const std::string& item : line.mItems)
            {
                if (item.empty())
                {
                    continue;
                }
                if (!IsInteger(item))
                {
                    mReport.Error(kUnlocksFile, line.mLine, element,
                                  "the id " + Quoted(item) + " is not an integer");
                    continue;
                }
                const int id = ReadInt(item);
                // -1 stands for no single prototype here, so it needs no picture or string. The
                // insert comes second, which keeps -1 out of the set.
                if (id == -1 || !done.insert(id).second)
                {
                    continue;
                }
                // With no sheets loaded every id would seem unknown, so the lookup is left out.
                if (sheets.Any() && sheets.FindProto(id) == nullptr)
                {
                    mReport.Error(kUnlocksFile, line.mLine, element,
                                  "the id " + std::to_string(id) + " names no prototype");
                }
                RequireIcon(message, id, kUnlocksFile, line.mLine, element);
                RequireString(mData, mReport, "unlock_" + std::to_string(id), kUnlocksFile,
                              line.mLine, element);
            }
        }
        // These units need a picture and a string even if no unlock line names them, so they are
        // checked apart from the lines. Their string errors point at the strings file.
        for (const int id : kHardcoreUnits)
        {
            if (message != nullptr)
            {
                RequireLayer(*message, mReport, "icons/id" + std::to_string(id), true,
                             "a hardcore-only unit announced at the first hardcore level");
            }
            RequireString(mData, mReport, "unlock_" + std::to_string(id), kStringsFile, 0,
                          "unlock_" + std::to_string(id));
        }
    }

    void RequireIcon(LayerFolder* message, int id, const std::string& file, int line,
                     const std::string& element)
    {
        // Without the message layout the check is skipped, as otherwise each id would add an error
        // for the one missing folder.
        if (message == nullptr)
        {
            return;
        }
        const std::string icon = "icons/id" + std::to_string(id);
        if (!message->HasPicture(icon))
        {
            mReport.Error(file, line, element,
                          "the unlock message has no picture " + icon + " in " +
                              kMessageLayout + " for id " + std::to_string(id));
        }
    }

    // Every tower and spell prototype becomes available before the last
    // level.
    void NoteLateTowers()
    {
        if (mCampaign.empty())
        {
            return;
        }
        // The ids of all lines except those of the last level, wherever they stand in the file.
        // Something unlocked at the last level only is therefore noted as too late.
        std::set<int> available;
        for (const UnlockLine& line : mUnlocks.mLines)
        {
            if (std::make_pair(line.mEpisode, line.mLevel) != mCampaign.back())
            {
                available.insert(line.mIds.begin(), line.mIds.end());
            }
        }
        // -1 before the last level counts as making everything available, so there is nothing left
        // to note.
        if (available.count(-1) != 0)
        {
            return;
        }
        // Pairs each id with the name shown in the report. An id that is both a tower and a spell
        // prototype stays in twice and can give two notes.
        std::vector<std::pair<int, std::string>> wanted;
        for (const SheetRow& row : mData.GetSheets().mTowers.mRows)
        {
            wanted.emplace_back(row.mId, "tower " + std::to_string(row.mId));
        }
        for (const SpellLine& spell : mData.GetSpells().mLines)
        {
            wanted.emplace_back(spell.mPrototype, "spell prototype " +
                                                      std::to_string(spell.mPrototype));
        }
        for (const auto& [id, element] : wanted)
        {
            if (available.count(id) == 0)
            {
                mReport.Note(kUnlocksFile, 0, element,
                             "available only at the last level, or never");
            }
        }
    }

    DataSet& mData;
    Report& mReport;
    const UnlocksFile& mUnlocks;
    const SetupFile& mSetup;
    // The levels in playing order; the position in this list is the index that CheckLines
    // compares, and its last entry is the last level for NoteLateTowers.
    std::vector<std::pair<int, int>> mCampaign;
};

} // namespace

void CheckCampaign(DataSet& data, Report& report)
{
    CheckSetup(data, report);
    UnlockChecks(data, report).Run();
}

} // namespace datacheck
