#pragma once

#include "Tools/datacheck/Report.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace datacheck
{

// A level file read as the map loader reads it: the first child of each name
// under "map"; every child of points and links; the spots and waves from the
// first "spot" and "wave" on, whatever the names of their later siblings.
struct LevelPoint
{
    int mLine = 0;
    std::optional<std::string> mId;
    int mIdValue = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    bool mHasX = false;
    bool mHasY = false;
    bool mSpawn = false;
    bool mGoal = false;
    // Child elements: the flags must be attributes.
    bool mHasChildren = false;
};

struct LevelLink
{
    int mLine = 0;
    std::optional<std::string> mSid;
    std::optional<std::string> mEid;
    float mAnchorX = 0.0f;
    float mAnchorY = 0.0f;
    bool mHasAnchor = false;
};

struct LevelParam
{
    int mLine = 0;
    std::string mValue;
};

struct LevelSpot
{
    int mLine = 0;
    std::string mElement;
    float mX = 0.0f;
    float mY = 0.0f;
    bool mHasX = false;
    bool mHasY = false;
    // Named parameters; the first of a name.
    std::map<std::string, LevelParam> mParams;
    // Parameter elements without a name.
    std::vector<int> mUnnamedParams;
};

struct LevelEntry
{
    int mLine = 0;
    std::optional<std::string> mId;
    int mIdValue = 0;
    std::optional<std::string> mUpgrade;
    int mUpgradeValue = 0;
    std::optional<std::string> mY;
    float mYValue = 0.0f;
};

struct LevelWave
{
    int mLine = 0;
    std::string mElement;
    std::optional<std::string> mSpawn;
    std::optional<std::string> mLinked;
    // As read: linked absent is -1, present but not an integer is 0.
    int mLinkedValue = -1;
    std::vector<LevelEntry> mEntries;
};

struct LevelFile
{
    std::string mFile;
    bool mReadable = false;
    std::vector<Problem> mProblems;
    int mMapLine = 0;
    // The line of each of the six elements, 0 when missing.
    std::map<std::string, int> mElementLines;
    std::string mLi;
    std::string mBudget;
    std::vector<LevelPoint> mPoints;
    std::vector<LevelLink> mLinks;
    std::vector<LevelSpot> mSpots;
    std::vector<LevelWave> mWaves;
    // Children of waves before the first wave (the game skips them).
    std::vector<int> mSkippedWaveChildren;

    // The scene folder li names (ostrel/data/<part>), empty when li has no
    // "/ostrel/data/" or nothing after it.
    std::string SceneFolder() const;
    // Waves whose linked value is -1.
    int MainWaveCount() const;
    const LevelPoint* FindPoint(int id) const;
};

LevelFile ReadLevel(const std::string& file, const std::string& bytes);

// The level file of an episode and level index in normal or hardcore mode.
std::string LevelPath(int episode, int level, bool hardcore);

} // namespace datacheck
