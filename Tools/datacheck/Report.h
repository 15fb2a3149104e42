#pragma once

#include <string>
#include <vector>

namespace datacheck
{

// One thing wrong with the data: where (a file relative to the data root and
// a line of it, 0 when the file has no lines or the problem concerns the file
// as a whole), what (the element, row, key or layer) and why. A note is a
// remark that does not fail the check.
struct Problem
{
    std::string mFile;
    int mLine = 0;
    std::string mElement;
    std::string mMessage;
    bool mNote = false;
};

// "<file>:<line>: <element>: <message>", with "note: " before the message of
// a note.
std::string FormatProblem(const Problem& problem);

// What one run looked at, for the summary.
struct Counts
{
    int mLayerFolders = 0;
    int mLayouts = 0;
    int mSpriteDescriptions = 0;
    int mFrames = 0;
    int mPictures = 0;
    int mNormalLevels = 0;
    int mHardcoreLevels = 0;
    int mWaves = 0;
    int mUnits = 0;
    int mTowers = 0;
    int mAmmunition = 0;
    int mSpellRows = 0;
    int mUpgrades = 0;
    int mTutorialSteps = 0;
    int mSoundTags = 0;
    int mSoundFiles = 0;
    int mMusicTracks = 0;
    int mEffects = 0;
    int mFonts = 0;
    int mStrings = 0;
};

// The problems found so far, in the order found, and the counts.
class Report
{
public:
    void Error(const std::string& file, int line, const std::string& element,
               const std::string& message);
    void Note(const std::string& file, int line, const std::string& element,
              const std::string& message);
    void Add(const Problem& problem);
    void Add(const std::vector<Problem>& problems);

    const std::vector<Problem>& GetProblems() const { return mProblems; }
    int GetErrorCount() const;
    int GetNoteCount() const;
    // The formatted lines of the errors (notes left out).
    std::vector<std::string> ErrorLines() const;

    Counts& GetCounts() { return mCounts; }
    const Counts& GetCounts() const { return mCounts; }

private:
    std::vector<Problem> mProblems;
    Counts mCounts;
};

// The summary printed at the end of a run: the number of problems and notes,
// then one line per count.
std::vector<std::string> SummaryLines(const Report& report);

} // namespace datacheck
