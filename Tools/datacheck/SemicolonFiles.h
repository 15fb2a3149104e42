#pragma once

// Readers of the small semicolon sheets, each following the field rules of
// the game's reader of that file.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace datacheck
{

inline const char* const kStringsFile = "ostrel/strings.csv";
inline const char* const kSoundsFile = "ostrel/sounds_sheet.csv";
inline const char* const kSetupFile = "ostrel/setup_sheet.csv";
inline const char* const kUnlocksFile = "ostrel/unlocks.csv";
inline const char* const kSpellsFile = "ostrel/spells_sheet.csv";

// strings.csv: key;text, a later key replacing an earlier one.
struct StringEntry
{
    int mLine = 0;
    std::string mWrittenKey; // the first field as written, before trimming
    std::string mKey;
    std::string mText;
    int mSemicolons = 0;
};

struct StringsFile
{
    bool mFound = false;
    std::string mBytes;
    std::vector<StringEntry> mEntries;
    std::map<std::string, size_t> mByKey;

    bool Has(const std::string& key) const { return mByKey.count(key) != 0; }
    const StringEntry* Find(const std::string& key) const;
};

// sounds_sheet.csv: tag;file;volume;group, spaces removed.
struct SoundEntry
{
    int mLine = 0;
    std::string mWritten; // the line as written
    size_t mFieldCount = 0;
    std::string mTag;
    std::string mFile;
    std::vector<std::string> mFields;
    bool mComment = false;
};

struct SoundsFile
{
    bool mFound = false;
    std::string mBytes;
    std::vector<SoundEntry> mEntries;

    // The first line of the tag that names a file, else its first line; null
    // when the sheet does not define the tag.
    const SoundEntry* Find(const std::string& tag) const;
};

// setup_sheet.csv: the 5-field rows episode;levels;hardcoreLevels;stars;unused.
struct SetupRow
{
    int mLine = 0;
    std::vector<std::string> mFields;
    int mEpisode = 0;
    int mLevels = 0;
    int mHardcoreLevels = 0;
    int mStars = 0;
};

// A level the setup sheet asks for.
struct SetupLevel
{
    int mEpisode = 0;
    int mLevel = 0;
    bool mHardcore = false;
    // The line of the episode's row.
    int mLine = 0;
};

struct SetupFile
{
    bool mFound = false;
    std::string mBytes;
    // Every line with its fields; only the 5-field ones are rows.
    std::vector<SetupRow> mLines;
    std::vector<SetupRow> mRows;
    // By episode, a later row replacing an earlier one; episode -1 ignored.
    std::map<int, SetupRow> mEpisodes;

    // Episodes 0, 1, ... up to the first gap, as the game counts them.
    int EpisodeCount() const;
    int Levels(int episode) const;
    int HardcoreLevels(int episode) const;
    int LineOf(int episode) const;
    // Every level of every episode row, normal then hardcore; counts past
    // 99 are cut there, the file names having two digits.
    std::vector<SetupLevel> AllLevels() const;
};

// unlocks.csv: episode;level;id,id,...
struct UnlockLine
{
    int mLine = 0;
    size_t mFieldCount = 0;
    std::vector<std::string> mFields;
    int mEpisode = 0;
    int mLevel = 0;
    // The id field split at ',' with empty items kept, and the ids read.
    std::vector<std::string> mItems;
    std::vector<int> mIds;
};

struct UnlocksFile
{
    bool mFound = false;
    std::string mBytes;
    std::vector<UnlockLine> mLines;

    // Whether id is named anywhere (or -1 makes everything available).
    bool Names(int id) const;
};

// spells_sheet.csv: label;prototype;icon;cover;spell id, '#' comments.
struct SpellLine
{
    int mLine = 0;
    std::vector<std::string> mFields;
    int mPrototype = 0;
    std::string mIcon;
    std::string mCover;
    int mSpell = 0;
};

struct SpellsFile
{
    bool mFound = false;
    std::string mBytes;
    std::vector<SpellLine> mLines;

    // The prototype behind a spell id; 0 when none.
    const SpellLine* FindSpell(int spell) const;
};

StringsFile ReadStrings(const std::optional<std::string>& bytes);
SoundsFile ReadSounds(const std::optional<std::string>& bytes);
SetupFile ReadSetup(const std::optional<std::string>& bytes);
UnlocksFile ReadUnlocks(const std::optional<std::string>& bytes);
SpellsFile ReadSpells(const std::optional<std::string>& bytes);

} // namespace datacheck
