#pragma once

#include "Tools/datacheck/Report.h"

#include <optional>
#include <string>
#include <vector>

namespace datacheck
{

inline const char* const kTutorialFile = "ostrel/tutorial.xml";

// tutorial.xml as the tutorial reads it: each "step" child of the root is a
// step.
struct TutorialText
{
    int mLine = 0;
    std::string mPlace;
    std::string mString;
};

struct TutorialCommand
{
    int mLine = 0;
    std::string mParam;
    std::optional<std::string> mValue;
};

struct TutorialStep
{
    int mLine = 0;
    std::optional<std::string> mId;
    int mIdValue = 0;
    std::string mActivate;
    std::string mComplete;
    // The condition: shop, level and episode, 0 when missing.
    int mConditionLine = 0;
    bool mHasShop = false;
    int mShop = 0;
    int mLevel = 0;
    int mEpisode = 0;
    int mShowLine = 0;
    std::string mFolder;
    std::vector<TutorialText> mTexts;
    std::vector<TutorialCommand> mCommands;
    std::vector<TutorialCommand> mOnComplete;

    // The step is meant for one level: shop is -1.
    bool IsForLevel() const { return mHasShop && mShop == -1; }
};

struct TutorialFile
{
    bool mFound = false;
    bool mReadable = false;
    std::vector<Problem> mProblems;
    std::vector<TutorialStep> mSteps;
};

TutorialFile ReadTutorial(const std::optional<std::string>& bytes);

} // namespace datacheck
