/*
 * Turns the bytes of one level XML into a LevelFile that later checks can query. ReadLevel parses
 * first and returns early when there is no map root; otherwise it notes where the top elements
 * stand and hands each child to the reader of its kind. The readers judge nothing: many attributes
 * are kept both as optional text and as a parsed value, so a missing one can be told from a zero.
 * The LevelFile methods then work on the filled vectors alone, long after the XML document is
 * gone.
 */
#include "Tools/datacheck/LevelFile.h"

#include "Tools/datacheck/Text.h"
#include "Tools/datacheck/Xml.h"

namespace datacheck
{

namespace
{

using tinyxml2::XMLElement;

const char* const kLevelElements[] = {"li", "budget", "points", "links", "spots", "waves"};

// GetText returns null for an element that does not begin with text, and building a std::string
// from null is undefined, so both kinds of absence become an empty string here.
std::string ElementText(const XMLElement* element)
{
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr ? text : "";
}

LevelPoint ReadPoint(const XMLElement* element)
{
    LevelPoint point;
    point.mLine = element->GetLineNum();
    point.mId = Attribute(element, "id");
    point.mIdValue = IntAttribute(element, "id");
    point.mHasX = Attribute(element, "x").has_value();
    point.mHasY = Attribute(element, "y").has_value();
    point.mX = FloatAttribute(element, "x");
    point.mY = FloatAttribute(element, "y");
    point.mSpawn = BoolAttribute(element, "spawn");
    point.mGoal = BoolAttribute(element, "goal");
    point.mHasChildren = element->FirstChildElement() != nullptr;
    return point;
}

LevelLink ReadLink(const XMLElement* element)
{
    LevelLink link;
    link.mLine = element->GetLineNum();
    link.mSid = Attribute(element, "sid");
    link.mEid = Attribute(element, "eid");
    // An anchor counts only when both halves are present; with anchor_x alone the flag stays false
    // although mAnchorX is still read.
    link.mHasAnchor = Attribute(element, "anchor_x") && Attribute(element, "anchor_y");
    link.mAnchorX = FloatAttribute(element, "anchor_x");
    link.mAnchorY = FloatAttribute(element, "anchor_y");
    return link;
}

LevelSpot ReadSpot(const XMLElement* element)
{
    LevelSpot spot;
    spot.mLine = element->GetLineNum();
    spot.mElement = element->Name();
    spot.mHasX = Attribute(element, "x").has_value();
    spot.mHasY = Attribute(element, "y").has_value();
    spot.mX = FloatAttribute(element, "x");
    spot.mY = FloatAttribute(element, "y");
    for (const XMLElement* param : Children(element))
    {
        const std::optional<std::string> name = Attribute(param, "name");
        // A parameter without a name has no key to be stored under, so only its line is kept.
        if (!name)
        {
            spot.mUnnamedParams.push_back(param->GetLineNum());
            continue;
        }
        // emplace leaves an existing key alone: of two parameters named "range" with values 5 and
        // 9, the 5 and its line stay. A missing value is stored as an empty text.
        spot.mParams.emplace(*name,
                             LevelParam{param->GetLineNum(), Attribute(param, "value").value_or("")});
    }
    return spot;
}

LevelWave ReadWave(const XMLElement* element)
{
    LevelWave wave;
    wave.mLine = element->GetLineNum();
    wave.mElement = element->Name();
    wave.mSpawn = Attribute(element, "spawn");
    wave.mLinked = Attribute(element, "linked");
    // The fallback of 0 keeps a present but unreadable linked apart from the -1 of an absent one,
    // so MainWaveCount does not take such a wave for a main wave.
    wave.mLinkedValue = wave.mLinked ? ReadInt(*wave.mLinked, 0) : -1;
    for (const XMLElement* child : Children(element))
    {
        LevelEntry entry;
        entry.mLine = child->GetLineNum();
        entry.mId = Attribute(child, "id");
        entry.mIdValue = IntAttribute(child, "id");
        entry.mUpgrade = Attribute(child, "upgrade");
        entry.mUpgradeValue = IntAttribute(child, "upgrade");
        entry.mY = Attribute(child, "y");
        entry.mYValue = FloatAttribute(child, "y");
        wave.mEntries.push_back(entry);
    }
    return wave;
}

} // namespace

// Takes what follows the last marker in li and drops its final character, whatever it is:
// "x/ostrel/data/forest/" leaves "forest/", then "forest", and gives "ostrel/data/forest".
std::string LevelFile::SceneFolder() const
{
    static const std::string kMarker = "/ostrel/data/";
    const size_t at = mLi.rfind(kMarker);
    if (at == std::string::npos)
    {
        return std::string();
    }
    std::string part = mLi.substr(at + kMarker.size());
    if (part.empty())
    {
        return std::string();
    }
    // pop_back on an empty string is undefined, hence the test above; the second test below covers
    // a rest of one character.
    part.pop_back();
    return part.empty() ? std::string() : "ostrel/data/" + part;
}

int LevelFile::MainWaveCount() const
{
    int count = 0;
    for (const LevelWave& wave : mWaves)
    {
        // A wave without entries is not counted even when its linked value is -1.
        count += wave.mLinkedValue == -1 && !wave.mEntries.empty() ? 1 : 0;
    }
    return count;
}

// The first match in file order wins when ids repeat. The pointer leads into mPoints, so it must
// not outlive this LevelFile or a change to that vector.
const LevelPoint* LevelFile::FindPoint(int id) const
{
    for (const LevelPoint& point : mPoints)
    {
        // Without the mId test, a point lacking an id could match through its fallback number.
        if (point.mId && point.mIdValue == id)
        {
            return &point;
        }
    }
    return nullptr;
}

LevelFile ReadLevel(const std::string& file, const std::string& bytes)
{
    LevelFile level;
    level.mFile = file;
    tinyxml2::XMLDocument document;
    const XMLElement* map = ParseXml(document, file, bytes, "map", level.mProblems);
    if (map == nullptr)
    {
        return level;
    }
    // Set only once the root is found, so while it is false just mFile and mProblems can hold
    // anything.
    level.mReadable = true;
    level.mMapLine = map->GetLineNum();
    for (const char* name : kLevelElements)
    {
        const XMLElement* element = map->FirstChildElement(name);
        level.mElementLines[name] = element != nullptr ? element->GetLineNum() : 0;
    }
    level.mLi = ElementText(map->FirstChildElement("li"));
    level.mBudget = ElementText(map->FirstChildElement("budget"));
    for (const XMLElement* point : Children(map->FirstChildElement("points")))
    {
        level.mPoints.push_back(ReadPoint(point));
    }
    for (const XMLElement* link : Children(map->FirstChildElement("links")))
    {
        level.mLinks.push_back(ReadLink(link));
    }
    for (const XMLElement* spot : FromFirst(map->FirstChildElement("spots"), "spot"))
    {
        level.mSpots.push_back(ReadSpot(spot));
    }
    const XMLElement* waves = map->FirstChildElement("waves");
    const std::vector<const XMLElement*> read = FromFirst(waves, "wave");
    for (const XMLElement* child : Children(waves))
    {
        // Both lists point into the same document, so comparing addresses finds the first wave.
        // With children note, wave, boss only the line of note is recorded; with no wave at all,
        // read is empty and every child is recorded.
        if (!read.empty() && child == read.front())
        {
            break;
        }
        level.mSkippedWaveChildren.push_back(child->GetLineNum());
    }
    for (const XMLElement* wave : read)
    {
        level.mWaves.push_back(ReadWave(wave));
    }
    return level;
}

// Both indices count from zero while the names count from one: episode 0, level 4, normal gives
// "ostrel/levels_normal/level_01_05.xml".
std::string LevelPath(int episode, int level, bool hardcore)
{
    return std::string(hardcore ? "ostrel/levels_hardcore/" : "ostrel/levels_normal/") +
           "level_" + TwoDigits(episode + 1) + "_" + TwoDigits(level + 1) + ".xml";
}

} // namespace datacheck
