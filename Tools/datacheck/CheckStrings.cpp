/*
 * Checks the text sheet line by line, then by key for the texts the code needs. The line pass
 * looks at form, duplicates and encoding and shares one map of seen keys between its calls. The
 * key passes look for missing texts, for the placeholder in formatted texts and for a separator at
 * the end of texts that get a number appended. A missing sheet ends the check without an error
 * from here.
 */
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/Requirements.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Text.h"

#include <utf8.h>

#include <cctype>
#include <map>

namespace datacheck
{

namespace
{

// Keys the code asks for by fixed names. Keys computed from data (episodes,
// upgrades, unlocks, group names, tutorial texts) are checked where the data
// names them.
const char* const kFixedKeys[] = {
    "game_caption",
    "tutorial_skip_label",
    "HardcoreTitle",
    "HardcoreUnlockMessage",
    "HardcoreDescMessage",
    "profiles_error",
    "profiles_maxcount",
    "convertCristallToMoneyDialogTitle",
    "convertCristallToMoneyDialogText",
    "game_win",
    "game_lose",
    "diff_easy",
    "diff_normal",
    "diff_hard",
    "game_kill_score",
    "game_combo_bonus",
    "game_life_bonus",
    "game_total_score",
    "gems",
    "game_best_score",
    "game_incoming",
    "game_nextwave",
    "towerUpgradeInfoRange",
    "towerUpgradeInfoDamage",
    "towerUpgradeInfoRof",
    "towerUpgradeInfoIncome",
    "game_wave",
    "default_player",
    "profile_edit_caption",
    "profile_delete_caption",
    "profile_delete_message",
    "tutorial_skip_caption",
    "tutorial_skip_message",
    "IllegalResolutionMessage",
    "options_OptionsTitle",
    "options_OptionsSounds",
    "options_OptionsGameType",
    "options_OptionsWindowType",
    "options_OptionsOk",
    "options_caption",
    "options_window_add",
    "options_fs",
    "greet_1",
    "greet_2",
    "unnamed_player",
    "ingame_caption",
    "episodeSelectNew",
    "level_tab_0",
    "level_tab_1",
    "level_tab_2",
    "level_d",
    "level_error_title",
    "level_error_text",
    "episodes_caption",
    "comingSoon",
    "unlockEpisodeText",
    "profiles_caption",
    "profiles_select",
    "empty_profile",
    "shop",
    "shop_tab_0",
    "shop_tab_1",
    "shop_tab_2",
    "unlock_caption",
    "unlock_button",
};

// Texts formatted with one integer.
const char* const kFormattedKeys[] = {
    "convertCristallToMoneyDialogText", "towerUpgradeInfoRange", "towerUpgradeInfoDamage",
    "towerUpgradeInfoRof",              "towerUpgradeInfoIncome", "unlockEpisodeText",
};

// Texts a number is appended to directly.
const char* const kAppendedKeys[] = {"game_nextwave",   "game_kill_score",  "game_combo_bonus",
                                     "game_life_bonus", "game_total_score", "game_best_score"};

// Counts every '%' together with the character after it, and onlyD tells whether each of them was
// %d. A text without '%' gives 0 and leaves onlyD true, so callers must test the count as well.
// "%d of %s" gives 2 and false.
int CountConversions(const std::string& text, bool* onlyD)
{
    int count = 0;
    *onlyD = true;
    // The step of 2 skips the character after the '%', so "%%" counts once, as a conversion that
    // is not %d. A '%' at the very end fails the size test and clears onlyD; the next search then
    // starts past the end and finds nothing.
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2))
    {
        ++count;
        *onlyD = *onlyD && at + 1 < text.size() && text[at + 1] == 'd';
    }
    return count;
}

void CheckEntry(const StringEntry& entry, std::map<std::string, int>& seen, Report& report)
{
    const std::string element = entry.mKey.empty() ? "line" : entry.mKey;
    // Not fatal: the key and text of such a line are still checked below.
    if (entry.mSemicolons != 1)
    {
        report.Error(kStringsFile, entry.mLine, element,
                     std::to_string(entry.mSemicolons) +
                         " ';' in the line; a line is key;text with exactly one, so a text "
                         "holds none");
    }
    // Returns before the key is recorded, so several lines with empty keys are not also reported
    // as duplicates of each other.
    if (entry.mKey.empty())
    {
        report.Error(kStringsFile, entry.mLine, element, "an empty key");
        return;
    }
    if (entry.mWrittenKey != entry.mKey)
    {
        report.Error(kStringsFile, entry.mLine, element, "blanks around the key");
    }
    // The map keeps the line of the first definition, so a third definition also points back to
    // the first and not to the second.
    auto [earlier, added] = seen.emplace(entry.mKey, entry.mLine);
    if (!added)
    {
        report.Error(kStringsFile, entry.mLine, element,
                     "the key is already defined at line " + std::to_string(earlier->second) +
                         "; the later text wins");
    }
    if (!utf8::is_valid(entry.mText.begin(), entry.mText.end()))
    {
        report.Error(kStringsFile, entry.mLine, element, "the text is not valid UTF-8");
    }
    if (entry.mText == "???")
    {
        report.Error(kStringsFile, entry.mLine, element,
                     "the text \"???\" is what the game writes for a missing key");
    }
}

} // namespace

void CheckStrings(DataSet& data, Report& report)
{
    const StringsFile& strings = data.GetStrings();
    if (!strings.mFound)
    {
        return;
    }
    CheckSheetBytes(kStringsFile, strings.mBytes, report);
    // Counts distinct keys, so a key defined twice adds one.
    report.GetCounts().mStrings += int(strings.mByKey.size());
    std::map<std::string, int> seen;
    for (const StringEntry& entry : strings.mEntries)
    {
        CheckEntry(entry, seen, report);
    }
    for (const char* key : kFixedKeys)
    {
        if (!strings.Has(key))
        {
            report.Error(kStringsFile, 0, key, "missing key");
        }
    }
    for (const char* key : kFormattedKeys)
    {
        const StringEntry* entry = strings.Find(key);
        bool onlyD = true;
        // CountConversions runs before onlyD is read, since || goes from left to right. "Range:
        // %d" passes, while "Range: %d%" has two '%' and fails. A missing key is skipped, because
        // these keys are also in kFixedKeys and were reported there.
        if (entry != nullptr && (CountConversions(entry->mText, &onlyD) != 1 || !onlyD))
        {
            report.Error(kStringsFile, entry->mLine, key,
                         "the text is formatted with one integer: it holds exactly one %d and "
                         "no other '%'");
        }
    }
    for (const char* key : kAppendedKeys)
    {
        const StringEntry* entry = strings.Find(key);
        // The empty test has to come first, as back() needs at least one character. The cast is
        // needed because UTF-8 bytes can be negative as char, which isalnum does not accept.
        // "Score" would run into the number as "Score120", so it is reported; "Score:" passes.
        if (entry != nullptr &&
            (entry->mText.empty() || std::isalnum(static_cast<unsigned char>(entry->mText.back()))))
        {
            report.Error(kStringsFile, entry->mLine, key,
                         "a number is appended to the text: it ends with its own separator "
                         "(such as ':')");
        }
    }
}

std::vector<std::string> FixedStringKeys()
{
    // Only the fixed keys need returning: the formatted and appended keys are all among them.
    return std::vector<std::string>(std::begin(kFixedKeys), std::end(kFixedKeys));
}

} // namespace datacheck
