/*
 * Turns one step element of the tutorial XML into a step object, then moves it from new to shown
 * to completed as named events arrive. The constructor copies all it needs, so the XML document
 * may go away afterwards. The player's progress owns the state: onEvent reads it from there first
 * and writes each change back before running the commands of that change.
 */
#include "Src/ostrel/Tutorial/TutorialStep.h"

#include "Core/Base/StringUtils.h"
#include "Src/ostrel/Content/LocalStrings.h"
#include "Src/ostrel/Ports/GameContext.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Src/ostrel/Tutorial/OstrelTutorial.h"

#include <tinyxml2.h>

namespace
{

std::wstring textAttribute(const tinyxml2::XMLElement* element, const char* name)
{
    // A null element and a missing attribute both end as an empty string, so callers need no
    // checks of their own.
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? base::ToWideString(value, base::StringEncoding::Utf8)
                            : std::wstring();
}

std::vector<TutorialCommand> readCommands(const tinyxml2::XMLElement* list)
{
    std::vector<TutorialCommand> commands;
    // A step without this list has no commands to run.
    if (list == nullptr)
    {
        return commands;
    }
    for (const tinyxml2::XMLElement* cmd = list->FirstChildElement("cmd"); cmd != nullptr;
         cmd = cmd->NextSiblingElement("cmd"))
    {
        commands.push_back({textAttribute(cmd, "param"), cmd->IntAttribute("value", 0)});
    }
    return commands;
}

} // namespace

TutorialStep::TutorialStep(const tinyxml2::XMLElement* step)
{
    mId = step->IntAttribute("id", 0);
    mActivate = textAttribute(step, "activate");
    mComplete = textAttribute(step, "complete");
    if (const tinyxml2::XMLElement* condition = step->FirstChildElement("condition"))
    {
        // An attribute left out reads as 0, the same value the members have when there is no
        // condition element at all.
        mShop = condition->IntAttribute("shop", 0);
        mLevel = condition->IntAttribute("level", 0);
        mEpisode = condition->IntAttribute("episode", 0);
    }
    if (const tinyxml2::XMLElement* show = step->FirstChildElement("show"))
    {
        mFolder = textAttribute(show, "folder");
        for (const tinyxml2::XMLElement* text = show->FirstChildElement("text"); text != nullptr;
             text = text->NextSiblingElement("text"))
        {
            // Two texts with the same place share one entry, and the later one wins.
            mTexts[textAttribute(text, "place")] =
                LocalStrings::Instance()->get(textAttribute(text, "string"));
        }
    }
    mCommands = readCommands(step->FirstChildElement("cmds"));
    mOnComplete = readCommands(step->FirstChildElement("onComplete"));
}

bool TutorialStep::conditionHolds(const GameContext& context) const
{
    // Episode and level count only when shop is -1. A step without a condition keeps shop 0 and so
    // holds on every level.
    return mShop != -1 ||
           (context.getEpisodeIndex() == mEpisode && context.getLevelIndex() == mLevel);
}

void TutorialStep::onEvent(const std::wstring& name, OstrelTutorial& tutorial,
                           PlayerProgress& progress, const GameContext& context)
{
    // Read again at each event, so a state changed in the progress since the last event is
    // respected.
    mState = progress.getTutorialStepState(mId);
    if (mState == kNew && name == mActivate && conditionHolds(context))
    {
        mState = kShown;
        // Stored before the commands run, so an event raised by one of them would find the step
        // shown and not start it twice.
        progress.setTutorialStepState(mId, mState);
        for (const TutorialCommand& command : mCommands)
        {
            tutorial.runCommand(command);
        }
        tutorial.activateStep(*this);
    }
    else if (mState == kShown && name == mComplete && conditionHolds(context))
    {
        mState = kCompleted;
        progress.setTutorialStepState(mId, mState);
        for (const TutorialCommand& command : mOnComplete)
        {
            tutorial.runCommand(command);
        }
        tutorial.hideStep();
    }
}
