/*
 * Checks the levels the setup lists and the path caches stored beside them. CheckLevels runs
 * LevelChecks on each listed level it can get, notes the .xml files no listed level accounts for,
 * and then lets CheckCaches match the caches to their levels. Within a level, Run reports the
 * reader's problems and the missing elements first, and the checks after it work on the parsed
 * LevelFile, staying silent where an absent element has already been reported. CacheFault walks a
 * cache as raw bytes and needs just the number of links of its level.
 */
#include "Tools/datacheck/Datacheck.h"
#include "Tools/datacheck/LevelFile.h"
#include "Tools/datacheck/SemicolonFiles.h"
#include "Tools/datacheck/Sheets.h"
#include "Tools/datacheck/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>

namespace datacheck
{

namespace
{

// The smallest allowed distance between two spot centres; exactly 60 passes. The message in
// CheckSpots writes the number out, so both have to change together.
constexpr float kSpotSpacing = 60.0f;
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
constexpr float kTutorialSpotX = 896.0f;
constexpr float kTutorialSpotY = 563.0f;
const char* const kTutorialLevel = "ostrel/levels_normal/level_01_01.xml";
// These must be written for each spot. tower_id is understood as well but may be left out, so it
// is not in the list.
const char* const kSpotParams[] = {"type", "cost_gold", "cost_real", "radius_mult",
                                   "damage_mult", "income_mult"};
// The parameters that share the rule "0 or more, and 0 reads as 1". They are also in kSpotParams,
// which asks for their presence.
const char* const kMultipliers[] = {"radius_mult", "damage_mult", "income_mult"};

bool Coincide(float ax, float ay, float bx, float by)
{
    // Compared per axis with a small tolerance, as the coordinates are floats.
    return std::fabs(ax - bx) < 0.001f && std::fabs(ay - by) < 0.001f;
}

// The checks of one level. The level is held by reference and never changed, so the object must
// not outlive it; CheckLevels uses a temporary that ends with the call to Run.
class LevelChecks
{
public:
    LevelChecks(DataSet& data, Report& report, const LevelFile& level)
        : mData(data), mReport(report), mLevel(level), mFile(level.mFile)
    {
    }

    void Run()
    {
        // Added before the readable test, because for an unreadable file these problems are the
        // whole result.
        mReport.Add(mLevel.mProblems);
        if (!mLevel.mReadable)
        {
            return;
        }
        // The map holds the line of each expected element, with 0 for one that is absent. The
        // checks below fetch their lines with at(), which throws for an unknown key, so li,
        // budget, points, spots and waves must stay among its keys.
        for (const auto& [name, line] : mLevel.mElementLines)
        {
            if (line == 0)
            {
                mReport.Error(mFile, mLevel.mMapLine, "map", "no <" + name + "> element");
            }
        }
        // None of these checks uses the result of another; their order decides the order of the
        // messages and nothing else.
        CheckLi();
        CheckBudget();
        CheckPoints();
        CheckLinks();
        CheckReach();
        CheckSpots();
        CheckWaves();
    }

private:
    void Error(int line, const std::string& element, const std::string& what)
    {
        mReport.Error(mFile, line, element, what);
    }

    void CheckLi()
    {
        const int line = mLevel.mElementLines.at("li");
        // The missing element was reported in Run.
        if (line == 0)
        {
            return;
        }
        const std::string& li = mLevel.mLi;
        // The tests of this function build on each other, so the first failure ends it and the
        // element gets a single message.
        if (li.find("/ostrel/data/") == std::string::npos)
        {
            Error(line, "li", Quoted(li) + " has no \"/ostrel/data/\"");
            return;
        }
        if (!EndsWith(li, "/"))
        {
            Error(line, "li", Quoted(li) + " does not end with '/': the game drops its last "
                                           "character");
            return;
        }
        const std::string scene = mLevel.SceneFolder();
        // PathFault gives a value when the path has a fault. The folder is looked up only once its
        // name is well formed.
        if (scene.empty() || PathFault(scene) || HasUpperCase(scene))
        {
            Error(line, "li", "the scene folder " + Quoted(scene) +
                                  " is not a lower-case relative path");
        }
        else if (!mData.IsLayerFolder(scene))
        {
            Error(line, "li", "the scene folder " + scene + " is not a layer folder");
        }
    }

    void CheckBudget()
    {
        const int line = mLevel.mElementLines.at("budget");
        // The text of an element can carry line breaks and indentation around the number; a value
        // of 500 on a line of its own is accepted.
        const std::string budget = Trim(mLevel.mBudget, " \t\r\n");
        // IsInteger comes first, so that ReadInt is given a number. A budget of 0 is allowed.
        if (line != 0 && (!IsInteger(budget) || ReadInt(budget) < 0))
        {
            Error(line, "budget", Quoted(budget) + " is not a sum of money");
        }
    }

    void CheckPoints()
    {
        // Maps an id to the line that used it first. Points whose id is not an integer do not
        // enter it and cannot count as duplicates.
        std::map<int, int> ids;
        int goals = 0;
        int spawns = 0;
        for (const LevelPoint& point : mLevel.mPoints)
        {
            // The "?" lets a point without an id still be named in its messages.
            const std::string element = "point " + point.mId.value_or("?");
            if (!point.mId || !IsInteger(*point.mId))
            {
                Error(point.mLine, element, "id is not an integer");
            }
            else if (auto [earlier, added] = ids.emplace(point.mIdValue, point.mLine); !added)
            {
                Error(point.mLine, element,
                      "the id is already used at line " + std::to_string(earlier->second));
            }
            if (!point.mHasX || !point.mHasY)
            {
                Error(point.mLine, element, "x and y are not both written");
            }
            if (point.mHasChildren)
            {
                Error(point.mLine, element,
                      "child elements; the flags spawn, goal and upper are attributes");
            }
            if (point.mSpawn && point.mGoal)
            {
                Error(point.mLine, element, "a spawn point cannot be the goal");
            }
            // Counted whatever else is wrong with the point, so a bad id does not cause a second
            // message about a missing goal or spawn.
            goals += point.mGoal ? 1 : 0;
            spawns += point.mSpawn ? 1 : 0;
        }
        const int line = mLevel.mElementLines.at("points");
        // With the element absent both counts are 0 and Run has said why, so the line is tested
        // first. Two goals are as wrong as none.
        if (line != 0 && goals != 1)
        {
            Error(line, "points", std::to_string(goals) + " goal points; a level has exactly one");
        }
        if (line != 0 && spawns == 0)
        {
            Error(line, "points", "no spawn point");
        }
    }

    void CheckLinks()
    {
        for (const LevelLink& link : mLevel.mLinks)
        {
            const std::string element =
                "link " + link.mSid.value_or("?") + "-" + link.mEid.value_or("?");
            // Both ends are resolved before either is tested for null, so a link with two bad ends
            // shows both in one run.
            const LevelPoint* start = Endpoint(link.mSid, link.mLine, element, "sid");
            const LevelPoint* end = Endpoint(link.mEid, link.mLine, element, "eid");
            if (!link.mHasAnchor)
            {
                Error(link.mLine, element, "anchor_x and anchor_y are not both written");
            }
            // Endpoint has reported the reason; the comparisons below need both points.
            if (start == nullptr || end == nullptr)
            {
                continue;
            }
            // Compares the points themselves, not their places. Two different points at the same
            // place pass here and go on to the next test, which reports them only if the anchor
            // lies there as well.
            if (start == end)
            {
                Error(link.mLine, element, "the link starts and ends at the same point");
            }
            else if (Coincide(start->mX, start->mY, end->mX, end->mY) &&
                     Coincide(start->mX, start->mY, link.mAnchorX, link.mAnchorY))
            {
                Error(link.mLine, element,
                      "start, end and anchor coincide: the lanes of the link are never "
                      "sampled to an end");
            }
        }
    }

    // Finds the point an end of a link names. A null result means the fault has already been
    // reported under the name sid or eid, so the caller just skips the link.
    const LevelPoint* Endpoint(const std::optional<std::string>& id, int line,
                               const std::string& element, const char* name)
    {
        if (!id || !IsInteger(*id))
        {
            Error(line, element, std::string(name) + " is not an integer");
            return nullptr;
        }
        const LevelPoint* point = mLevel.FindPoint(ReadInt(*id));
        if (point == nullptr)
        {
            Error(line, element, std::string(name) + " " + *id + " names no point");
        }
        return point;
    }

    // The route search ignores the links' direction.
    void CheckReach()
    {
        // Each link is entered in both directions. With the goal at 3 and the links 1-2 and 3-2,
        // the search goes from 3 to 2 and on to 1, so a spawn at 1 counts as connected although
        // 3-2 leads away from the goal.
        std::map<int, std::set<int>> next;
        for (const LevelLink& link : mLevel.mLinks)
        {
            if (link.mSid && link.mEid)
            {
                next[ReadInt(*link.mSid)].insert(ReadInt(*link.mEid));
                next[ReadInt(*link.mEid)].insert(ReadInt(*link.mSid));
            }
        }
        // The search starts at the goal and not at the spawns, so one pass answers for all spawn
        // points.
        std::set<int> reached;
        std::vector<int> open;
        for (const LevelPoint& point : mLevel.mPoints)
        {
            if (point.mGoal)
            {
                open.push_back(point.mIdValue);
                reached.insert(point.mIdValue);
                // The first goal is enough for the search; CheckPoints reports a level that has
                // more.
                break;
            }
        }
        while (!open.empty())
        {
            const int at = open.back();
            open.pop_back();
            // A point without links gets an empty set here. The loop body changes reached and open
            // but not next, so the set being walked stays valid.
            for (const int to : next[at])
            {
                // Only a point seen for the first time is queued, which ends the search on roads
                // that form a ring.
                if (reached.insert(to).second)
                {
                    open.push_back(to);
                }
            }
        }
        // Without a goal each spawn would fail; CheckPoints reports the missing goal once instead.
        if (reached.empty())
        {
            return;
        }
        for (const LevelPoint& point : mLevel.mPoints)
        {
            if (point.mSpawn && reached.count(point.mIdValue) == 0)
            {
                Error(point.mLine, "point " + point.mId.value_or("?"),
                      "the spawn point does not reach the goal through the links");
            }
        }
    }

    void CheckSpots()
    {
        const Sheets& sheets = mData.GetSheets();
        bool tutorialSpot = false;
        for (size_t i = 0; i < mLevel.mSpots.size(); ++i)
        {
            const LevelSpot& spot = mLevel.mSpots[i];
            // Spots have no id, so messages name them by their position in the list, counted from
            // 0.
            const std::string element = "spot " + std::to_string(i);
            if (spot.mElement != "spot")
            {
                Error(spot.mLine, element,
                      "<" + spot.mElement + "> is read as a spot: every element after the first "
                                            "spot is one");
            }
            // The area is tested only when both coordinates are written. Its edges belong to it: a
            // centre at 0 or at 1024 passes.
            if (!spot.mHasX || !spot.mHasY)
            {
                Error(spot.mLine, element, "x and y are not both written");
            }
            else if (spot.mX < 0.0f || spot.mX > kDesignWidth || spot.mY < 0.0f ||
                     spot.mY > kDesignHeight)
            {
                Error(spot.mLine, element, "the centre lies outside the design area 1024 x 768");
            }
            CheckSpotParams(spot, element, sheets);
            // Looks back at earlier spots only, so a close pair is reported once, at the later of
            // the two.
            for (size_t j = 0; j < i; ++j)
            {
                const LevelSpot& other = mLevel.mSpots[j];
                const float distance = std::hypot(spot.mX - other.mX, spot.mY - other.mY);
                if (distance < kSpotSpacing)
                {
                    // The distance is cut to a whole number for the message: 59.9 is too close and
                    // is shown as 59.
                    Error(spot.mLine, element,
                          "only " + std::to_string(int(distance)) + " units from spot " +
                              std::to_string(j) + "; spot centres are at least 60 apart");
                }
            }
            // Both numbers are whole and fit a float exactly, so == is enough; a centre at 896.5
            // does not count.
            tutorialSpot = tutorialSpot ||
                           (spot.mX == kTutorialSpotX && spot.mY == kTutorialSpotY);
        }
        if (mFile == kTutorialLevel && !tutorialSpot)
        {
            Error(mLevel.mElementLines.at("spots"), "spots",
                  "the tutorial level has no spot centred at (896, 563)");
        }
    }

    void CheckSpotParams(const LevelSpot& spot, const std::string& element, const Sheets& sheets)
    {
        // This loop finds what is absent; the next one judges the values that are written.
        for (const char* name : kSpotParams)
        {
            if (spot.mParams.count(name) == 0)
            {
                Error(spot.mLine, element, std::string("no parameter ") + name);
            }
        }
        for (const auto& [name, param] : spot.mParams)
        {
            // Spaces around a value are dropped before it is tested, and the messages quote the
            // trimmed form.
            const std::string value = Trim(param.mValue);
            if (name == "type" && (!IsInteger(value) || ReadInt(value) < 0 || ReadInt(value) > 2))
            {
                Error(param.mLine, element, "type " + Quoted(value) + " is not 0, 1 or 2");
            }
            else if ((name == "cost_gold" || name == "cost_real") &&
                     (!IsNumber(value) || ReadFloat(value) < 0.0f))
            {
                Error(param.mLine, element, name + " " + Quoted(value) + " is not 0 or more");
            }
            else if (std::find(std::begin(kMultipliers), std::end(kMultipliers), name) !=
                     std::end(kMultipliers))
            {
                if (!IsNumber(value) || ReadFloat(value) < 0.0f)
                {
                    // Negative values and text end here. A plain 0 passes this test and gets a
                    // note instead of an error, because the game takes it as 1.
                    Error(param.mLine, element, name + " " + Quoted(value) +
                                                    " is not a multiplier (1 = no boost)");
                }
                else if (ReadFloat(value) == 0.0f)
                {
                    mReport.Note(mFile, param.mLine, element, name + " 0 reads as 1");
                }
            }
            else if (name == "tower_id")
            {
                // The number is used only if value proves to be an integer in the next test. 0 is
                // accepted without a tower, and if the tower sheet was not found no id is held
                // against the level.
                const SheetRow* tower = sheets.mTowers.FindTopLevel(ReadInt(value));
                if (!IsInteger(value) ||
                    (ReadInt(value) != 0 && sheets.mTowers.mFound && tower == nullptr))
                {
                    Error(param.mLine, element,
                          "tower_id " + Quoted(value) + " is not 0 or a base tower id");
                }
            }
            else if (name != "type" && name != "cost_gold" && name != "cost_real")
            {
                // A correct type or cost fails the tests above and falls through the chain to its
                // end, so those three names are excluded before an unknown parameter is noted.
                mReport.Note(mFile, param.mLine, element,
                             "the game reads no spot parameter " + Quoted(name));
            }
        }
        for (const int line : spot.mUnnamedParams)
        {
            Error(line, element, "a spot parameter without a name");
        }
    }

    void CheckWaves()
    {
        const int line = mLevel.mElementLines.at("waves");
        if (line == 0)
        {
            return;
        }
        // A note and not an error: the level works, but these children have no effect.
        for (const int skipped : mLevel.mSkippedWaveChildren)
        {
            mReport.Note(mFile, skipped, "waves", "before the first <wave>: not read");
        }
        if (mLevel.mWaves.empty())
        {
            Error(line, "waves", "no wave");
        }
        for (size_t i = 0; i < mLevel.mWaves.size(); ++i)
        {
            CheckWave(int(i));
        }
        // Counts the waves as read, including those reported as faulty. A level without the
        // element returns above and adds nothing.
        mReport.GetCounts().mWaves += int(mLevel.mWaves.size());
    }

    void CheckWave(int index)
    {
        // The index names the wave in messages and also decides, below, which waves are earlier
        // ones.
        const LevelWave& wave = mLevel.mWaves[size_t(index)];
        const std::string element = "wave " + std::to_string(index);
        if (wave.mElement != "wave")
        {
            Error(wave.mLine, element,
                  "<" + wave.mElement + "> is read as a wave: every element after the first "
                                        "wave is one");
        }
        if (!wave.mSpawn || !IsInteger(*wave.mSpawn))
        {
            Error(wave.mLine, element, "spawn is not written as an integer");
        }
        else if (const int spawn = ReadInt(*wave.mSpawn); spawn != -1)
        {
            // Reached for values other than -1, which needs no point. It is not enough that the
            // point exists; it must carry the spawn flag.
            const LevelPoint* point = mLevel.FindPoint(spawn);
            if (point == nullptr || !point->mSpawn)
            {
                Error(wave.mLine, element,
                      "spawn " + std::to_string(spawn) + " is not -1 or a spawn point");
            }
        }
        if (!wave.mLinked || !IsInteger(*wave.mLinked))
        {
            Error(wave.mLine, element, "linked is not written as an integer");
        }
        else if (wave.mLinkedValue != -1 &&
                 (wave.mLinkedValue < 0 || wave.mLinkedValue >= index ||
                  mLevel.mWaves[size_t(wave.mLinkedValue)].mLinkedValue != -1))
        {
            // Links go one level deep and backwards only. Wave 3 may link to wave 1 if wave 1 has
            // -1; it may not link to itself, to wave 4, or to a wave that is linked. The range is
            // tested before mWaves is indexed, which keeps the access inside the list.
            Error(wave.mLine, element,
                  "linked " + std::to_string(wave.mLinkedValue) +
                      " is not -1 or the index of an earlier main wave");
        }
        if (wave.mEntries.empty())
        {
            Error(wave.mLine, element, "no entries: the game drops the wave");
        }
        for (const LevelEntry& entry : wave.mEntries)
        {
            CheckEntry(entry, element);
        }
    }

    void CheckEntry(const LevelEntry& entry, const std::string& waveElement)
    {
        const Sheet& units = mData.GetSheets().mUnits;
        const std::string element = waveElement + " unit " + entry.mId.value_or("?");
        // The id is looked up only when it is an integer, and only when the unit sheet was found;
        // otherwise a missing sheet would turn each entry of each level into an error.
        if (!entry.mId || !IsInteger(*entry.mId))
        {
            Error(entry.mLine, element, "id is not an integer");
        }
        else if (units.mFound && units.FindTopLevel(entry.mIdValue) == nullptr)
        {
            Error(entry.mLine, element,
                  std::string("the id is not a top-level unit of ") + kUnitsFile);
        }
        // The value counts from 1, so 1 stands for tier 0 and a 0 is refused. An attribute that is
        // not written is quoted as an empty text.
        if (!entry.mUpgrade || !IsInteger(*entry.mUpgrade) || entry.mUpgradeValue < 1)
        {
            Error(entry.mLine, element,
                  "upgrade " + Quoted(entry.mUpgrade.value_or("")) +
                      " is not 1 or more (the tier + 1)");
        }
        // Both ends of the range are allowed. IsNumber accepts what the id and upgrade tests would
        // not, since an offset may have a fraction.
        if (!entry.mY || !IsNumber(*entry.mY) || entry.mYValue < -130.0f || entry.mYValue > 0.0f)
        {
            Error(entry.mLine, element,
                  "y " + Quoted(entry.mY.value_or("")) + " is not a lane offset in -130 ... 0");
        }
    }

    DataSet& mData;
    Report& mReport;
    const LevelFile& mLevel;
    const std::string mFile;
};

// A path cache: uint32 N, then N records of uint32 link index, uint32 M, M
// pairs (int32, float32), uint32 K, K lanes of int32 offset, uint32 S, S
// samples of 5 float32.
std::optional<std::string> CacheFault(const std::string& bytes, size_t linkCount)
{
    // The position of the next unread byte. take and skip move it only after testing what is left,
    // so it never passes the end and bytes.size() - at cannot wrap around.
    size_t at = 0;
    auto take = [&](uint32_t* value)
    {
        if (bytes.size() - at < 4)
        {
            return false;
        }
        // Read as unsigned bytes, lowest first, so the result does not depend on the machine's
        // byte order and a byte of 128 or more does not turn negative. The bytes 16, 1, 0, 0 give
        // 16 + 256 = 272.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        *value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        at += 4;
        return true;
    };
    auto skip = [&](uint64_t count, uint64_t size)
    {
        // Divides the rest instead of multiplying the count, so a huge count from a damaged file
        // is refused before it is used. With 100 bytes left and a size of 20, a count of 5 fits
        // and 6 does not.
        if (size != 0 && count > (bytes.size() - at) / size)
        {
            return false;
        }
        at += size_t(count * size);
        return true;
    };
    uint32_t records = 0;
    // An empty file ends here as well.
    if (!take(&records))
    {
        return std::string("too short for its record count");
    }
    for (uint32_t r = 0; r < records; ++r)
    {
        uint32_t link = 0;
        uint32_t pairs = 0;
        uint32_t lanes = 0;
        // The calls follow the order of the fields, and || stops at the first one that fails, so
        // nothing is read from a wrong position. 8 is the size of a pair, an int32 and a float32.
        if (!take(&link) || !take(&pairs) || !skip(pairs, 8) || !take(&lanes))
        {
            return "record " + std::to_string(r) + " runs past the end of the file";
        }
        // Links are numbered from 0: for a level with 5 links the indices 0 to 4 are good.
        if (link >= linkCount)
        {
            return "record " + std::to_string(r) + " names link " + std::to_string(link) +
                   " of " + std::to_string(linkCount);
        }
        // A false lane count cannot keep this loop running for long, as each lane takes at least 8
        // bytes and the file runs out.
        for (uint32_t lane = 0; lane < lanes; ++lane)
        {
            uint32_t offset = 0;
            uint32_t samples = 0;
            // 20 is the size of a sample, five values of 4 bytes. The offset is read to get past
            // it and its value is not judged.
            if (!take(&offset) || !take(&samples) || !skip(samples, 20))
            {
                return "record " + std::to_string(r) + " runs past the end of the file";
            }
        }
    }
    // The counts must account for the file to the last byte. Four bytes holding a record count of
    // 0 make a complete cache.
    if (at != bytes.size())
    {
        return std::to_string(bytes.size() - at) + " bytes after the last record";
    }
    return std::nullopt;
}

void CheckCaches(DataSet& data, Report& report)
{
    for (const char* folder : {"ostrel/levels_normal", "ostrel/levels_hardcore"})
    {
        for (const std::string& path : data.ListFiles(folder))
        {
            if (!EndsWith(path, ".cache"))
            {
                continue;
            }
            // 6 is the length of ".cache", so level_01_01.cache leads to level_01_01.xml in the
            // same folder.
            const std::string levelPath = path.substr(0, path.size() - 6) + ".xml";
            const LevelFile* level = data.GetLevel(levelPath);
            if (level == nullptr)
            {
                report.Error(path, 0, "cache", "a path cache without its level " + levelPath);
                continue;
            }
            // A cache that cannot be read is treated as empty and is reported as too short for its
            // record count.
            if (const auto fault = CacheFault(data.Read(path).value_or(""), level->mLinks.size()))
            {
                report.Error(path, 0, "cache", "does not fit " + levelPath + ": " + *fault);
            }
        }
    }
}

} // namespace

void CheckLevels(DataSet& data, Report& report)
{
    std::set<std::string> listed;
    for (const SetupLevel& level : data.GetSetup().AllLevels())
    {
        const std::string path = LevelPath(level.mEpisode, level.mLevel, level.mHardcore);
        // Entered before the level is fetched, so a listed level that could not be had is still
        // known as listed.
        listed.insert(path);
        const LevelFile* file = data.GetLevel(path);
        if (file == nullptr)
        {
            // No message here for a listed level that GetLevel does not give, and it is not
            // counted either.
            continue;
        }
        // The condition picks one of the two counters and ++ then raises the one picked. A level
        // that is there but not readable is counted too.
        ++(level.mHardcore ? report.GetCounts().mHardcoreLevels : report.GetCounts().mNormalLevels);
        LevelChecks(data, report, *file).Run();
    }
    for (const char* folder : {"ostrel/levels_normal", "ostrel/levels_hardcore"})
    {
        for (const std::string& path : data.ListFiles(folder))
        {
            // Has to follow the loop above, which completes the set of listed paths. Other files
            // in the folders, the caches among them, are passed over.
            if (EndsWith(path, ".xml") && listed.count(path) == 0)
            {
                report.Note(path, 0, "file",
                            std::string("not a level of ") + kSetupFile + "; never loaded");
            }
        }
    }
    // Takes its levels from the folders and not from the setup, so the cache of an unlisted level
    // is compared with that level as well.
    CheckCaches(data, report);
}

} // namespace datacheck
