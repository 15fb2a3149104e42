#pragma once

#include <memory>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class OstrelPoint;

// A road between two points: a quadratic Bezier curve from the point sid to
// the point eid bending towards the anchor. The route search ignores its
// direction.
class OstrelLink
{
public:
    // "sid", "eid", "anchor_x" and "anchor_y" (0 when absent), the anchor
    // scaled by pointScale.
    OstrelLink(const tinyxml2::XMLElement* element, float pointScale);

    // The link has a and b as its two ends, in either order.
    bool joins(const OstrelPoint& a, const OstrelPoint& b) const;

    int mSid = 0;
    int mEid = 0;
    float mAnchorX = 0.0f;
    float mAnchorY = 0.0f;
};

// The links of a level in file order; every lookup takes the first match.
class OstrelLinkList
{
public:
    // Replaces the links with one per child element of any name.
    void loadFromXML(const tinyxml2::XMLElement* links, float pointScale);
    void clear() { mLinks.clear(); }

    // The first link joining the two points; null when none does.
    OstrelLink* findLink(const OstrelPoint& a, const OstrelPoint& b) const;
    // The straight distance between the points when a link joins them, else -1.
    float getLinkWeight(const OstrelPoint& a, const OstrelPoint& b) const;
    // The link's place in file order; -1 when it is not in the list.
    int indexOf(const OstrelLink* link) const;

    const std::vector<std::unique_ptr<OstrelLink>>& getLinks() const { return mLinks; }
    bool empty() const { return mLinks.empty(); }

private:
    std::vector<std::unique_ptr<OstrelLink>> mLinks;
};
