/*
 * Keeps the setup rows in a map ordered by episode and answers level and star questions from it.
 * Getters go through findRow and return -1 or false for an episode without a row. Availability and
 * completion also need the stars of the linked progress store, which count as 0 until setProgress
 * has been called.
 */
#include "Src/ostrel/Tables/SetupTable.h"

#include "Core/Base/Tokenizer.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Tables/SheetLines.h"

void SetupTable::load()
{
    load(L"ostrel/setup_sheet.csv");
}

void SetupTable::load(const std::wstring& path)
{
    for (const std::string& line : readPackedSheetLines(path))
    {
        // Only rows of exactly five fields count: headers and comments of
        // another shape are passed over.
        base::Tokenizer<char> fields(line, ';');
        if (fields.CountTokens() != 5)
        {
            continue;
        }
        int episode = 0;
        Row row;
        // The fifth field is required by the count but not read.
        fields >> episode >> row.levels >> row.hardcoreLevels >> row.starsRequired;
        // Keeping -1 out of the map leaves it free to mean "no rows" in getLastEpisode. A later
        // row for the same episode replaces the earlier one.
        if (episode != -1)
        {
            mRows[episode] = row;
        }
    }
}

const SetupTable::Row* SetupTable::findRow(int episode) const
{
    auto found = mRows.find(episode);
    return found != mRows.end() ? &found->second : nullptr;
}

int SetupTable::getLevelCount(int episode) const
{
    const Row* row = findRow(episode);
    return row != nullptr ? row->levels : -1;
}

int SetupTable::getHardcoreLevelCount(int episode) const
{
    const Row* row = findRow(episode);
    return row != nullptr ? row->hardcoreLevels : -1;
}

int SetupTable::getEpisodeStarsRequired(int episode) const
{
    const Row* row = findRow(episode);
    return row != nullptr ? row->starsRequired : -1;
}

int SetupTable::getTotalLevelCount() const
{
    int total = 0;
    // Levels 10+5 in row 0, 0+3 in row 1 and 8+8 in row 3 total 15: row 1 has no normal levels,
    // and the gap at 2 ends the sum.
    for (int episode = 0;; ++episode)
    {
        const Row* row = findRow(episode);
        if (row == nullptr)
        {
            return total;
        }
        if (row->levels > 0)
        {
            total += row->levels + row->hardcoreLevels;
        }
    }
}

int SetupTable::getLastEpisode() const
{
    return mRows.empty() ? -1 : mRows.rbegin()->first;
}

int SetupTable::totalStars(int episode) const
{
    return mProgress != nullptr ? mProgress->getTotalStars(episode) : 0;
}

bool SetupTable::isEpisodeAvailable(int episode) const
{
    const Row* row = findRow(episode);
    // The threshold is compared with the count asked for -1, not with the episode's own stars.
    return row != nullptr && row->levels > 0 && totalStars(-1) >= row->starsRequired;
}

bool SetupTable::isEpisodeCompleted(int episode) const
{
    // An episode without a row is not there to be completed.
    const Row* row = findRow(episode);
    // Hardcore levels do not raise the target: 10 normal levels need 30 stars.
    return row != nullptr && totalStars(episode) >= 3 * row->levels;
}
