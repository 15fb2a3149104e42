#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class GameContext;
class OstrelTutorial;
class PlayerProgress;

// One command of a step: its name and value.
struct TutorialCommand
{
    std::wstring mParam;
    int mValue = 0;
};

// One step of the tutorial: shown when its activate event happens and
// closed when its complete event happens, on the level of its condition
// (or everywhere), with the commands run at each of the two.
class TutorialStep
{
public:
    static constexpr int kNew = 0;
    static constexpr int kShown = 1;
    static constexpr int kCompleted = 2;

    // A "step" element of the tutorial file; texts are looked up as read.
    explicit TutorialStep(const tinyxml2::XMLElement* step);

    // The state from the profile, then the step's reaction to the event:
    // a new step shows on its activate event, a shown one completes on its
    // complete event, each only where its condition holds.
    void onEvent(const std::wstring& name, OstrelTutorial& tutorial, PlayerProgress& progress,
                 const GameContext& context);
    // The shop is not -1, or the game is on the step's episode and level.
    bool conditionHolds(const GameContext& context) const;

    int mId = 0;
    int mState = kNew;
    std::wstring mActivate;
    std::wstring mComplete;
    int mLevel = 0;
    int mEpisode = 0;
    int mShop = 0;
    std::vector<TutorialCommand> mCommands;
    std::vector<TutorialCommand> mOnComplete;
    std::wstring mFolder;
    std::map<std::wstring, std::wstring> mTexts; // by full layer name
};
