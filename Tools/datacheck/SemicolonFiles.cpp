/*
 * Reads five semicolon sheets into structures that keep each line's number for later messages.
 * Every reader follows the same path: absent bytes give an empty result with mFound false,
 * otherwise SheetLines cuts the text and each line is trimmed and split by that sheet's own rules.
 * Those rules differ on purpose of the format, so the trimming calls are not interchangeable.
 * ReadUnlocks and ReadSpells carry values from one line to the next, which makes line order part
 * of the meaning. On duplicates, strings and setup rows let the later one win, while the sound and
 * spell lookups search from the front.
 */
#include "Tools/datacheck/SemicolonFiles.h"

#include "Tools/datacheck/Text.h"

namespace datacheck
{

namespace
{

std::vector<std::string> TrimEach(std::vector<std::string> fields)
{
    for (std::string& field : fields)
    {
        field = Trim(field);
    }
    return fields;
}

} // namespace

// The map holds positions in mEntries, so the pointer returned stays good only while that vector
// is unchanged.
const StringEntry* StringsFile::Find(const std::string& key) const
{
    auto found = mByKey.find(key);
    return found != mByKey.end() ? &mEntries[found->second] : nullptr;
}

// Each line trimmed of spaces and tabs and split at ';': the trimmed first
// field is the key, the trimmed second the text, one final CR dropped from
// the text. A line without ';' is a key with an empty text.
StringsFile ReadStrings(const std::optional<std::string>& bytes)
{
    StringsFile strings;
    if (!bytes)
    {
        return strings;
    }
    strings.mFound = true;
    strings.mBytes = *bytes;
    for (const TextLine& line : SheetLines(*bytes))
    {
        StringEntry entry;
        entry.mLine = line.mNumber;
        const std::string trimmed = Trim(line.mText);
        const std::vector<std::string> fields = Split(trimmed, ';');
        // "hp;Health;x" splits into three fields, so 2 is stored; the third field is counted here
        // but its text is not kept.
        entry.mSemicolons = int(fields.size()) - 1;
        entry.mWrittenKey = fields[0];
        entry.mKey = Trim(fields[0]);
        if (fields.size() > 1)
        {
            entry.mText = Trim(fields[1]);
            // Trimming takes off spaces and tabs only, so the CR of a CRLF line is still at the
            // end of the text and is dropped here, one at most.
            if (!entry.mText.empty() && entry.mText.back() == '\r')
            {
                entry.mText.pop_back();
            }
        }
        // The size before push_back is the index this entry is about to get, so the two lines must
        // keep this order. A repeated key is pointed at the newer entry, while the older one stays
        // in mEntries. An index also survives the vector growing, which a pointer would not.
        strings.mByKey[entry.mKey] = strings.mEntries.size();
        strings.mEntries.push_back(entry);
    }
    return strings;
}

const SoundEntry* SoundsFile::Find(const std::string& tag) const
{
    const SoundEntry* first = nullptr;
    for (const SoundEntry& entry : mEntries)
    {
        if (entry.mComment || entry.mTag != tag)
        {
            continue;
        }
        if (!entry.mFile.empty())
        {
            return &entry;
        }
        first = first != nullptr ? first : &entry;
    }
    return first;
}

// Every space removed (tabs kept), the line trimmed and split at ';'. A tag
// that begins with '#' makes a comment line.
SoundsFile ReadSounds(const std::optional<std::string>& bytes)
{
    SoundsFile sounds;
    if (!bytes)
    {
        return sounds;
    }
    sounds.mFound = true;
    sounds.mBytes = *bytes;
    for (const TextLine& line : SheetLines(*bytes))
    {
        SoundEntry entry;
        entry.mLine = line.mNumber;
        entry.mWritten = line.mText;
        // Spaces go from inside the fields too: "hit ; a b.ogg" gives "hit" and "ab.ogg". mWritten
        // keeps the line as it was.
        entry.mFields = Split(Trim(RemoveAll(line.mText, ' ')), ';');
        entry.mFieldCount = entry.mFields.size();
        entry.mTag = entry.mFields[0];
        entry.mFile = entry.mFields.size() > 1 ? entry.mFields[1] : std::string();
        entry.mComment = StartsWith(entry.mTag, "#");
        // Comment lines are stored as well, so whoever walks mEntries must test mComment, as Find
        // does.
        sounds.mEntries.push_back(entry);
    }
    return sounds;
}

// Rows for episodes 0, 1 and 3 give 2. count() only looks, where operator[] would add the missing
// episode.
int SetupFile::EpisodeCount() const
{
    int count = 0;
    while (mEpisodes.count(count) != 0)
    {
        ++count;
    }
    return count;
}

// An episode without a row gives 0, the same as a row that says 0; the two lookups below work
// alike.
int SetupFile::Levels(int episode) const
{
    auto found = mEpisodes.find(episode);
    return found != mEpisodes.end() ? found->second.mLevels : 0;
}

int SetupFile::HardcoreLevels(int episode) const
{
    auto found = mEpisodes.find(episode);
    return found != mEpisodes.end() ? found->second.mHardcoreLevels : 0;
}

int SetupFile::LineOf(int episode) const
{
    auto found = mEpisodes.find(episode);
    return found != mEpisodes.end() ? found->second.mLine : 0;
}

std::vector<SetupLevel> SetupFile::AllLevels() const
{
    constexpr int kMostLevelFiles = 99;
    std::vector<SetupLevel> levels;
    for (const auto& [episode, row] : mEpisodes)
    {
        for (const bool hardcore : {false, true})
        {
            const int count = hardcore ? row.mHardcoreLevels : row.mLevels;
            // Levels are numbered from zero, so the cap ends at index 98, which LevelPath writes
            // as 99. A count of zero or less adds nothing.
            for (int level = 0; level < count && level < kMostLevelFiles; ++level)
            {
                levels.push_back(SetupLevel{episode, level, hardcore, row.mLine});
            }
        }
    }
    return levels;
}

// One row per LF line: every space removed, the line trimmed and split at
// ';'; only lines of exactly five fields are rows.
SetupFile ReadSetup(const std::optional<std::string>& bytes)
{
    SetupFile setup;
    if (!bytes)
    {
        return setup;
    }
    setup.mFound = true;
    setup.mBytes = *bytes;
    for (const TextLine& line : SheetLines(*bytes))
    {
        SetupRow row;
        row.mLine = line.mNumber;
        row.mFields = Split(Trim(RemoveAll(line.mText, ' ')), ';');
        // Stored before the field count is tested, so mLines has every line; the copies there keep
        // their numbers at 0, since parsing comes later.
        setup.mLines.push_back(row);
        if (row.mFields.size() != 5)
        {
            continue;
        }
        row.mEpisode = ReadInt(row.mFields[0]);
        row.mLevels = ReadInt(row.mFields[1]);
        row.mHardcoreLevels = ReadInt(row.mFields[2]);
        row.mStars = ReadInt(row.mFields[3]);
        setup.mRows.push_back(row);
        if (row.mEpisode != -1)
        {
            // mRows keeps repeated episodes and those of -1, while this map holds just the last
            // row of each episode other than -1.
            setup.mEpisodes[row.mEpisode] = row;
        }
    }
    return setup;
}

// Looks through all lines regardless of episode and level; a single -1 anywhere makes the answer
// true for every id.
bool UnlocksFile::Names(int id) const
{
    for (const UnlockLine& line : mLines)
    {
        for (const int named : line.mIds)
        {
            if (named == id || named == -1)
            {
                return true;
            }
        }
    }
    return false;
}

// Every space removed, the line trimmed of tabs and split at ';'. A missing
// episode or level keeps the previous line's; ids are split at ',', empty
// items skipped.
UnlocksFile ReadUnlocks(const std::optional<std::string>& bytes)
{
    UnlocksFile unlocks;
    if (!bytes)
    {
        return unlocks;
    }
    unlocks.mFound = true;
    unlocks.mBytes = *bytes;
    // Declared outside the loop so that they carry over: after "1;2;100", the line ";3;101"
    // belongs to episode 1, level 3. Lines before the first value get 0.
    int episode = 0;
    int level = 0;
    for (const TextLine& line : SheetLines(*bytes))
    {
        UnlockLine unlock;
        unlock.mLine = line.mNumber;
        const std::vector<std::string> fields = Split(Trim(RemoveAll(line.mText, ' '), "\t"), ';');
        unlock.mFieldCount = fields.size();
        unlock.mFields = fields;
        episode = fields.size() > 0 && !fields[0].empty() ? ReadInt(fields[0]) : episode;
        level = fields.size() > 1 && !fields[1].empty() ? ReadInt(fields[1]) : level;
        unlock.mEpisode = episode;
        unlock.mLevel = level;
        if (fields.size() > 2 && !fields[2].empty())
        {
            unlock.mItems = Split(fields[2], ',');
            for (const std::string& item : unlock.mItems)
            {
                // "5,,7" leaves three items in mItems but only 5 and 7 in mIds, so positions in
                // the two do not match.
                if (!item.empty())
                {
                    unlock.mIds.push_back(ReadInt(item));
                }
            }
        }
        unlocks.mLines.push_back(unlock);
    }
    return unlocks;
}

// Several lines can share a spell id through the carrying over in ReadSpells; the first of them is
// returned, or null when there is none.
const SpellLine* SpellsFile::FindSpell(int spell) const
{
    for (const SpellLine& line : mLines)
    {
        if (line.mSpell == spell)
        {
            return &line;
        }
    }
    return nullptr;
}

// Each line trimmed of spaces and tabs, split at ';', fields trimmed; a
// first field of exactly "#" is a comment. A missing prototype or spell id
// repeats the previous line's.
SpellsFile ReadSpells(const std::optional<std::string>& bytes)
{
    SpellsFile spells;
    if (!bytes)
    {
        return spells;
    }
    spells.mFound = true;
    spells.mBytes = *bytes;
    int prototype = 0;
    int spell = 0;
    for (const TextLine& line : SheetLines(*bytes))
    {
        SpellLine entry;
        entry.mLine = line.mNumber;
        entry.mFields = TrimEach(Split(Trim(line.mText), ';'));
        // Skipped before the ids are read, so a comment line cannot change what later lines
        // inherit. A first field such as "#old" is not a comment.
        if (entry.mFields[0] == "#")
        {
            continue;
        }
        // Gives an empty text for a field the line does not have, so short lines neither read past
        // the end nor reset the carried ids.
        const auto field = [&](size_t index)
        { return index < entry.mFields.size() ? entry.mFields[index] : std::string(); };
        // After ";500;a;b;2", the line ";;c;d" keeps prototype 500 and spell 2 but has its own
        // icon c and cover d, since those two are not carried over.
        prototype = field(1).empty() ? prototype : ReadInt(field(1));
        spell = field(4).empty() ? spell : ReadInt(field(4));
        entry.mPrototype = prototype;
        entry.mIcon = field(2);
        entry.mCover = field(3);
        entry.mSpell = spell;
        spells.mLines.push_back(entry);
    }
    return spells;
}

} // namespace datacheck
