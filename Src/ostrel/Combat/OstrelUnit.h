#pragma once

#include "Src/ostrel/Ports/UnitView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render
{
class Graphics;
class Image;
} // namespace render

class CombatTower;
class FrameQueue;
class OstrelBullet;
class OstrelFrameEntry;
class OstrelModifier;
class UnitWorld;

// Where a unit is on its way: what a raised or summoned unit takes over
// from the unit it appears at.
struct UnitRoute
{
    std::vector<int> mPath;
    int mPathIndex = 0;
    float mLinkProgress = 0.0f;
    int mSpawnPoint = -1;
    float mLinkLength = 0.0f;
    float mLinkTime = 0.0f;
    math::Point3 mPosition;
};

// What a health bar is drawn with: the controller's bar picture and the
// mapping from map to screen; the debug overlay adds the numbers and the
// hit box.
struct HealthBarLook
{
    const render::Image* mBar = nullptr;
    float mMapScale = 1.0f;
    math::Point3 mMapOffset;
    bool mDebugOverlay = false;
};

// One enemy on the map: its health, its walk along the lanes of its route,
// its animations by state, its death (reward, explosion, passengers), the
// raising of the dead and its drawing.
class OstrelUnit : public UnitView
{
public:
    static constexpr int kSpecial = 4;
    static constexpr int kBeamed = 5;

    OstrelUnit(WaveEntryView& entry, UnitWorld& world);
    ~OstrelUnit() override;
    OstrelUnit(const OstrelUnit&) = delete;
    OstrelUnit& operator=(const OstrelUnit&) = delete;

    // The prototype of the unit's tier; the base prototype when the tier has
    // no row of its own.
    const ObjectProto* getProto() const override;
    // The prototype of the entry's unit id, whatever the tier.
    const ObjectProto* getBaseProto() const;
    float getMaxHealth() const;
    // Hurts (or heals, when negative) a unit that is neither dying nor dead.
    void damage(float amount);
    // A shot's impact: the tower's boosted strength, less with the distance
    // for a splash hit, unless the unit is immune to the tower; the
    // ammunition's effects attach their modifiers first.
    void hit(OstrelBullet& bullet, bool direct);
    // The per-frame step: timers, death, animation by state, the inactive
    // modifiers dropped, then the walk along the route.
    void update(float dt);
    // The upper-layer flag from the map point the unit is at.
    void updateUpperLayer();

    bool canAddModifier(const OstrelModifier& modifier) const;
    void addModifier(std::unique_ptr<OstrelModifier> modifier);
    void removeModifiersFrom(const CombatTower* source);
    float getKillBonusFactor() const;
    // A dead unit leaving play may be raised by a raiser near it.
    void raiseDead();

    // The "speed" of the entry's base prototype; 0 without one.
    float getBaseSpeed() const;
    UnitWorld& getWorld() const { return mWorld; }

    UnitRoute getRoute() const;
    // Takes the route over; the draw position joins the position.
    void setRoute(const UnitRoute& route);

    // The current frame's box where it is drawn: the root frame's bottom
    // centre on the draw position. Empty (and never hit) before the unit was
    // first drawn.
    math::Rect<float> getHitRect() const;
    bool hitTest(float x, float y) const;

    // Queues the frame of the unit's state into the ground list, or the
    // upper list for flyers and units on upper points (a flyer's shadow
    // first into the upper list); a state without frames draws the
    // picture's static image at once. Drawing never changes the fight.
    void queueSprite(render::Graphics& graphics, FrameQueue& ground, FrameQueue& upper);
    // The red and green bar over a hurt unit while its timer runs.
    void drawHealthBar(render::Graphics& graphics, const HealthBarLook& look) const;

    // The frames of the named animation of the unit's picture; 0 without.
    int frameCount(const char* animation) const;
    // The prototype's "fps"; a value that is not positive reads as 10.
    float getFps() const;

    float mSpin = 0.0f;
    float mFall = 0.0f;
    float mAlpha = 1.0f;
    float mAlphaTarget = 1.0f;
    float mInvisibilityTimer = 0.0f;
    float mFade = 0.0f;
    float mFadeSpeed = 1.5f;
    bool mFacingLeft = false;
    float mAnimationTime = 0.0f;
    OstrelFrameEntry* mCurrentFrame = nullptr;
    int mSpawnPoint = -1; // the id of the map point it appeared at
    math::Point3 mPreviousPosition;
    math::Point3 mDirection;
    float mHealth = 0.0f;
    float mHealthBarTimer = 0.0f;
    std::vector<std::unique_ptr<OstrelModifier>> mModifiers;
    float mSpeedFactorTimer = 0.0f;
    float mSpeedFactor = 1.0f;
    float mSpeedFactorTarget = 1.0f;
    // The picture's bounding size: the largest frame right and bottom edges
    // over all its animations.
    float mSizeX = 0.0f;
    float mSizeY = 0.0f;
    std::unique_ptr<render::Image> mShadow; // flyers' ground shadow, or null
    unsigned mDrawCount = 0;                // frames queued, for the flicker

private:
    void walk(float dt);
    void walkStraight(const ObjectProto& proto, float dt);
    void walkLane(float dt);
    // The new fraction of the link walked in a straight line, where the
    // link has no lane, with the position there.
    float walkStraightLink(int from, int to, float distance, math::Point3& next) const;
    void enterNextLink();
    void reachGoal();
    void measurePicture();
    void loadShadow();
    // The animation a state shows; the flag tells whether it flickers.
    const char* animationOfState(bool& flickers) const;
    // The depth-list entry of a picture at the transform.
    OstrelFrameEntry* makeQueuedEntry(const OstrelFrameEntry& frame, float alpha) const;
    void die();
    void explode(const ObjectProto& proto);
    bool isRaiserFor(const OstrelUnit& dead) const;

    // The base and tier prototypes with what they were found for: the
    // world's prototype generation, the entry, its unit id and the tier.
    // Units ask for their prototypes many times a tick.
    struct ProtoLookup
    {
        uint64_t mGeneration = 0;
        const WaveEntryView* mEntry = nullptr;
        int mUnitId = 0;
        int mTier = 0;
        const ObjectProto* mBase = nullptr;
        const ObjectProto* mProto = nullptr;
    };
    // The lookup, made again when what it was made for changed or the world
    // does not number its prototypes.
    const ProtoLookup& lookUpProtos() const;

    UnitWorld& mWorld;
    mutable ProtoLookup mLookup;
};
