/*
 * Turns the unlock sheet into two maps keyed by (episode, level): the ids added there, and those
 * ids together with all from earlier lines. The sheet is read once, on construction; afterwards
 * the queries only look up the context's current level or the furthest level found by the player's
 * progress. Hardcore mode bypasses the maps for the current level.
 */
#include "Src/ostrel/Progress/UnlockTable.h"

#include "Core/Base/Tokenizer.h"
#include "Src/ostrel/Ports/GameContext.h"
#include "Src/ostrel/Progress/GameMode.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Tables/SheetLines.h"

#include <algorithm>

namespace
{

// The ids of a field separated by ','; empty items list nothing. The lines
// come without their carriage return, so the final ',' of a CR LF line
// cannot unlock id 0; an item holding only blanks or a carriage return is
// passed over all the same.
std::vector<int> readIds(const std::string& field)
{
    std::vector<int> ids;
    base::Tokenizer<char> items(field, ',', true);
    std::string item;
    while (items.Next(&item))
    {
        // "3,,7" gives 3 and 7, with no 0 between them.
        if (item.find_first_not_of(" \t\r") == std::string::npos)
        {
            continue;
        }
        int id = 0;
        base::Tokenizer<char>(item, ',') >> id;
        ids.push_back(id);
    }
    return ids;
}

} // namespace

UnlockTable::UnlockTable(const GameContext& context, PlayerProgress& progress)
    : UnlockTable(context, progress, L"ostrel/unlocks.csv")
{
}

UnlockTable::UnlockTable(const GameContext& context, PlayerProgress& progress,
                         const std::wstring& path)
    : mContext(context), mProgress(progress)
{
    load(path);
}

// Lines count in file order, not by episode number. "0;0;1,2" followed by "0;1;5" makes 1, 2 and 5
// available at (0, 1), with only 5 new there.
void UnlockTable::load(const std::wstring& path)
{
    std::vector<int> running;
    int episode = 0;
    int level = 0;
    for (const std::string& line : readPackedSheetLines(path))
    {
        base::Tokenizer<char> fields(line, ';');
        // A missing episode or level keeps the previous line's.
        fields >> episode >> level;
        std::string idField;
        std::vector<int> ids;
        if (fields.Next(&idField))
        {
            ids = readIds(idField);
        }
        running.insert(running.end(), ids.begin(), ids.end());
        // Stored even when the line lists no ids, because isAvailableAt needs an entry for the
        // level. A repeated key replaces the earlier entry, though its ids stay in running.
        mAvailable[{episode, level}] = running;
        mNew[{episode, level}] = ids;
    }
}

bool UnlockTable::isAvailableAt(int id, int episode, int level) const
{
    auto found = mAvailable.find({episode, level});
    // A level the sheet does not list has nothing available, even if an earlier line held -1.
    if (found == mAvailable.end())
    {
        return false;
    }
    const std::vector<int>& ids = found->second;
    return std::any_of(ids.begin(), ids.end(), [id](int listed) { return listed == id || listed == -1; });
}

bool UnlockTable::isUnlocked(int id) const
{
    if (mContext.getGameMode() == kHardcoreMode)
    {
        return true;
    }
    return isAvailableAt(id, mContext.getEpisodeIndex(), mContext.getLevelIndex());
}

// Not const, because getFurthestLevel may add level records to the profile.
bool UnlockTable::isUnlockedAtFurthestLevel(int id)
{
    int episode = 0;
    int level = 0;
    mProgress.getFurthestLevel(episode, level);
    return isAvailableAt(id, episode, level);
}

void UnlockTable::getNewUnlocks(std::vector<int>& out) const
{
    const int episode = mContext.getEpisodeIndex();
    const int level = mContext.getLevelIndex();
    if (mContext.getGameMode() == kHardcoreMode)
    {
        if (episode == 0 && level == 0)
        {
            out.insert(out.end(), {36, 37, 38});
        }
        return;
    }
    auto found = mNew.find({episode, level});
    if (found != mNew.end())
    {
        // Appended as listed, so out keeps what it held and a -1 is passed on unexpanded.
        out.insert(out.end(), found->second.begin(), found->second.end());
    }
}
