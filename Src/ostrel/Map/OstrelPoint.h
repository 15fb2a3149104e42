#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class AttributeBag;

// A node of the road network: an id, a position and named flags ("spawn",
// "goal", "upper").
class OstrelPoint
{
public:
    // The element's "id", "x" and "y" (0 when absent), the position scaled
    // by pointScale. The bag holds the element's attributes and its
    // name/value children; a child wins over an attribute of the same name.
    OstrelPoint(const tinyxml2::XMLElement* element, float pointScale);
    ~OstrelPoint();
    OstrelPoint(const OstrelPoint&) = delete;
    OstrelPoint& operator=(const OstrelPoint&) = delete;

    // The named value; 0 when absent.
    float getAttribute(const std::string& name) const;
    // The named value reads exactly 1.
    bool hasFlag(const std::string& name) const { return getAttribute(name) == 1.0f; }

    int mId = 0;
    float mX = 0.0f;
    float mY = 0.0f;
    std::unique_ptr<AttributeBag> mAttributes;
};

// The points of a level in file order; every lookup takes the first match.
class OstrelPointList
{
public:
    // Replaces the points with one per child element of any name.
    void loadFromXML(const tinyxml2::XMLElement* points, float pointScale);
    void clear() { mPoints.clear(); }

    OstrelPoint* findPoint(int id) const;
    // The first point whose "spawn" reads 1; null when none.
    OstrelPoint* findSpawnPoint() const;
    // The first point whose "goal" reads 1; null when none.
    OstrelPoint* findGoalPoint() const;
    // Every spawn point, in list order.
    std::vector<OstrelPoint*> findSpawnPoints() const;

    const std::vector<std::unique_ptr<OstrelPoint>>& getPoints() const { return mPoints; }
    bool empty() const { return mPoints.empty(); }

private:
    OstrelPoint* findFlagged(const char* flag) const;

    std::vector<std::unique_ptr<OstrelPoint>> mPoints;
};
