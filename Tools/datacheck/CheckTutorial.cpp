/*
 * Checks the tutorial's steps against the level setup, the strings, the layout folders and the
 * event and command names listed here, and reports what does not match. CheckTutorial builds one
 * TutorialChecks and runs it once. Run first gathers the step ids into a map and then hands it to
 * CheckStep with each step, so a command can refer to a step that comes later in the list.
 * CheckStep sets the element name its errors carry and passes the step's events, show folder and
 * commands on. Checks that need the setup or the layout are skipped when it was not found.
 */
#include "Tools/datacheck/Checks.h"
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/LevelFile.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Text.h"
#include "Tools/datacheck/TutorialFile.h"

#include <algorithm>
#include <map>
#include <set>

namespace datacheck
{

namespace
{

const char* const kTutorialLayout = "ostrel/data/tutorial";
const char* const kSkipLayout = "ostrel/data/tutorial/skip";

// Events the game raises by fixed names.
const std::set<std::string> kEvents = {
    "game_play",        "tower_select",     "tower_select_3",    "tower_built",
    "buildspot_bought", "wave_forced",      "tower_upgraded",    "wave_1_spawned_0",
    "wave_1_spawned_2", "wave_1_spawned_10", "gem_dropped",      "gem_collected",
    "spell_casted",     "shop_open",        "shop_state_changed", "shop_upgrade_bought",
    "unlock_window_close",
};

const std::set<std::string> kCommands = {"pause",   "dropChanceOverride", "blockShop",
                                         "blockUI", "addGems",            "addMoney",
                                         "spot",    "resetSpell",         "completeStep"};

class TutorialChecks
{
public:
    // mSetup is a reference bound once here, so the data set must outlive this object.
    TutorialChecks(DataSet& data, Report& report)
        : mData(data), mReport(report), mSetup(data.GetSetup())
    {
    }

    void Run()
    {
        const TutorialFile& tutorial = mData.GetTutorial();
        mLayout = mData.GetLayerFolder(kTutorialLayout);
        // Without the tutorial there are no steps to go through, but the skip button's layers
        // below are still checked.
        if (tutorial.mFound)
        {
            mReport.Add(tutorial.mProblems);
            mReport.GetCounts().mTutorialSteps += int(tutorial.mSteps.size());
            std::map<int, int> ids;
            for (const TutorialStep& step : tutorial.mSteps)
            {
                if (step.mId && IsInteger(*step.mId))
                {
                    ids.emplace(step.mIdValue, step.mLine);
                }
            }
            for (const TutorialStep& step : tutorial.mSteps)
            {
                CheckStep(step, ids);
            }
        }
        if (mLayout != nullptr && !mLayout->ListLayers("skip", true).empty())
        {
            mReport.Error(mLayout->GetIndexFile(), 0, "skip",
                          "a step folder named skip would show the skip button's layers");
        }
        if (LayerFolder* skip = mData.GetLayerFolder(kSkipLayout))
        {
            // The results are ignored so that a missing first layer does not hide a fault in the
            // second.
            RequireLayer(*skip, mReport, "button/b4_over", true, "the skip button");
            RequireLayer(*skip, mReport, "button/b4_normal", true, "the skip button");
        }
    }

private:
    void Error(int line, const std::string& what)
    {
        mReport.Error(kTutorialFile, line, mElement, what);
    }

    // ids must come from the same list of steps: the lookups with at() would throw for an integer
    // id that Run had not entered.
    void CheckStep(const TutorialStep& step, const std::map<int, int>& ids)
    {
        // Set before the first Error call, since Error and CheckText read it. A step without an id
        // is shown as "step ?".
        mElement = "step " + step.mId.value_or("?");
        if (!step.mId || !IsInteger(*step.mId))
        {
            Error(step.mLine, "id is not an integer");
        }
        else if (ids.at(step.mIdValue) != step.mLine)
        {
            Error(step.mLine, "the id is already used at line " +
                                  std::to_string(ids.at(step.mIdValue)));
        }
        const bool forLevel = step.IsForLevel();
        // The episode's range is tested before the level's, so Levels is asked only about an
        // episode that exists. Both numbers count from 0: with 3 episodes, episode 3 is already
        // out of range.
        if (forLevel && mSetup.mFound &&
            (step.mEpisode < 0 || step.mEpisode >= mSetup.EpisodeCount() || step.mLevel < 0 ||
             step.mLevel >= mSetup.Levels(step.mEpisode)))
        {
            Error(step.mConditionLine, "the condition names episode " +
                                           std::to_string(step.mEpisode) + " level " +
                                           std::to_string(step.mLevel) + ", which is no level");
        }
        CheckEvent(step, step.mActivate, "activate");
        CheckEvent(step, step.mComplete, "complete");
        CheckShow(step);
        // Commands run at the start and on completion obey the same rules, so one loop goes over
        // pointers to both lists without copying them.
        for (const std::vector<TutorialCommand>* list : {&step.mCommands, &step.mOnComplete})
        {
            for (const TutorialCommand& command : *list)
            {
                CheckCommand(command, ids);
            }
        }
    }

    // Accepts a fixed name, the start of an existing level or the vanishing of an existing wave.
    // The parameter what is the word that opens the message, so both events of a step share this
    // code.
    void CheckEvent(const TutorialStep& step, const std::string& event, const char* what)
    {
        if (event.empty())
        {
            Error(step.mLine, std::string(what) + " names no event");
            return;
        }
        if (kEvents.count(event) != 0 || IsLevelStart(event))
        {
            return;
        }
        // Without the setup the levels and waves cannot be counted, so names with these prefixes
        // pass unchecked instead of giving false errors.
        if (!mSetup.mFound && (StartsWith(event, "level_") || StartsWith(event, "wave_vanish_")))
        {
            return;
        }
        if (StartsWith(event, "wave_vanish_"))
        {
            // The prefix "wave_vanish_" is 12 characters long, so "wave_vanish_3" leaves "3".
            // Waves count from 1: in a level of 10 waves, 1 to 10 pass and 0 and 11 are reported.
            const std::string number = event.substr(12);
            const int most = WaveCount(step);
            if (IsInteger(number) && ReadInt(number) >= 1 && ReadInt(number) <= most)
            {
                return;
            }
            Error(step.mLine, std::string(what) + " " + Quoted(event) + ": the level has " +
                                  std::to_string(most) + " waves");
            return;
        }
        Error(step.mLine, std::string(what) + " " + Quoted(event) +
                              " is not an event the game raises");
    }

    // level_<e+1>_<l+1>_start, without leading zeros, for a level that exists.
    bool IsLevelStart(const std::string& event) const
    {
        // Builds the name of each existing level and compares whole strings, so nothing has to be
        // parsed. Episode 0, level 2 gives "level_1_3_start"; "level_01_3_start" matches nothing.
        for (int episode = 0; episode < mSetup.EpisodeCount(); ++episode)
        {
            // The larger count is used, so a level number that exists only in the hardcore list is
            // accepted too.
            const int levels =
                std::max(mSetup.Levels(episode), mSetup.HardcoreLevels(episode));
            for (int level = 0; level < levels; ++level)
            {
                if (event == "level_" + std::to_string(episode + 1) + "_" +
                                 std::to_string(level + 1) + "_start")
                {
                    return true;
                }
            }
        }
        return false;
    }

    // The main waves of the step's level; of the largest level for a step
    // that holds everywhere.
    int WaveCount(const TutorialStep& step)
    {
        if (step.IsForLevel())
        {
            const LevelFile* level = mData.GetLevel(LevelPath(step.mEpisode, step.mLevel, false));
            // A level that cannot be had counts as 0 waves, which makes CheckEvent report any wave
            // number for it.
            return level != nullptr ? level->MainWaveCount() : 0;
        }
        // A step for all levels passes if at least one level has that many waves. With levels of
        // 8, 12 and 10 waves the limit is 12.
        int most = 0;
        for (int episode = 0; episode < mSetup.EpisodeCount(); ++episode)
        {
            for (int level = 0; level < mSetup.Levels(episode); ++level)
            {
                const LevelFile* file = mData.GetLevel(LevelPath(episode, level, false));
                most = std::max(most, file != nullptr ? file->MainWaveCount() : 0);
            }
        }
        return most;
    }

    void CheckShow(const TutorialStep& step)
    {
        // A line of 0 stands for no show line of its own, so the step's line is reported instead.
        const int line = step.mShowLine != 0 ? step.mShowLine : step.mLine;
        const std::string& folder = step.mFolder;
        // The first three faults end the check, because the places of the texts are judged by this
        // folder name and would only add further errors.
        if (folder.empty())
        {
            Error(line, "the show folder is empty: the whole tutorial layout would show");
            return;
        }
        if (folder == "skip")
        {
            Error(line, "the show folder skip is the skip button's own folder");
            return;
        }
        if (HasUpperCase(folder) || PathFault(folder))
        {
            Error(line, "the show folder " + Quoted(folder) + " is not a lower-case relative name");
            return;
        }
        // A missing group does not return: the folder name is well formed, so the texts can still
        // be checked against it.
        if (mLayout != nullptr && mLayout->ListLayers(folder, true).empty())
        {
            Error(line, "the show folder " + Quoted(folder) + " is not a group of " +
                            kTutorialLayout);
        }
        for (const TutorialText& text : step.mTexts)
        {
            CheckText(folder, text);
        }
    }

    void CheckText(const std::string& folder, const TutorialText& text)
    {
        // The slash is part of the comparison, so for the folder "intro" the place "intro/text"
        // passes but "intro2/text" does not. The chain reports at most one fault for a place, and
        // without the layout only this prefix is tested.
        if (!StartsWith(text.mPlace, folder + "/"))
        {
            Error(text.mLine, "the place " + Quoted(text.mPlace) +
                                  " is not a full layer name inside " + folder);
        }
        else if (mLayout != nullptr && mLayout->Find(text.mPlace) == nullptr)
        {
            Error(text.mLine, "the place " + Quoted(text.mPlace) + " is not a layer of " +
                                  kTutorialLayout);
        }
        else if (mLayout != nullptr && mLayout->HasPicture(text.mPlace))
        {
            Error(text.mLine, "the place " + Quoted(text.mPlace) +
                                  " has a picture; text places are layers without one");
        }
        // Checked apart from the place, so one text can give an error for each.
        if (text.mString.empty())
        {
            Error(text.mLine, "the text names no string");
        }
        else
        {
            RequireString(mData, mReport, text.mString, kTutorialFile, text.mLine, mElement);
        }
    }

    void CheckCommand(const TutorialCommand& command, const std::map<int, int>& ids)
    {
        // An unknown command does not end the check; its value is still tested below.
        if (kCommands.count(command.mParam) == 0)
        {
            Error(command.mLine, "the command " + Quoted(command.mParam) + " does nothing");
        }
        if (!command.mValue || !IsInteger(*command.mValue))
        {
            // This test comes first so that ReadInt below gets only text that is an integer. For
            // completeStep the number must also be an id in the map, whether that step comes
            // earlier or later.
            Error(command.mLine, "the value of " + command.mParam + " is not an integer");
        }
        else if (command.mParam == "completeStep" && ids.count(ReadInt(*command.mValue)) == 0)
        {
            Error(command.mLine, "completeStep names no step " + *command.mValue);
        }
    }

    DataSet& mData;
    Report& mReport;
    const SetupFile& mSetup;
    // Null when the layout folder was not found; the tests that look into it are then skipped.
    LayerFolder* mLayout = nullptr;
    // The name of the step being checked, rewritten for each one.
    std::string mElement;
};

} // namespace

void CheckTutorial(DataSet& data, Report& report)
{
    TutorialChecks(data, report).Run();
}

} // namespace datacheck
