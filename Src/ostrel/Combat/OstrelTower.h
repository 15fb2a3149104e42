#pragma once

#include "Src/ostrel/Ports/CombatTower.h"
#include "Src/ostrel/Ports/TowerView.h"

#include <memory>
#include <vector>

namespace render
{
class Graphics;
}

class ObjectProto;
class OstrelAnimatedSprite;
class OstrelFrameEntry;
class OstrelModifier;
class OstrelUnit;
class SpecialList;
class SpotEntry;
class TowerWorld;

// A tower on a build spot: it picks a target among the units in its range,
// turns towards it in 11.25-degree sectors, plays its animations and fires
// bullets or a teleport beam; it is upgraded to higher tiers, may pay gold
// and may boost its neighbours or reveal hidden units through its passives.
class OstrelTower : public TowerView, public CombatTower
{
public:
    static constexpr int kIdle = 0;
    static constexpr int kIdleTurn = 1;
    static constexpr int kFiring = 3;
    static constexpr int kAiming = 4;
    static constexpr int kBeamShot = 5;
    static constexpr int kWaitingForShell = 7;
    static constexpr int kPause = 9;
    static constexpr int kLobbedAmmo = 2003;
    // The screen state in which the player answers the gem exchange.
    static constexpr int kGemExchangeState = 21;
    static constexpr float kGemsPerMoney = 50.0f;

    explicit OstrelTower(TowerWorld& world);
    // Touches none of the controller's lists, which may be gone already.
    ~OstrelTower() override;
    OstrelTower(const OstrelTower&) = delete;
    OstrelTower& operator=(const OstrelTower&) = delete;

    // The base prototype: level 0, an empty boost record, the size of its
    // picture and its passives.
    void setProto(const ObjectProto* base);
    // -1: the current tier; another value: the tier of that "levelid", or
    // null.
    const ObjectProto* getProto(int levelId) const override;
    // Where the builder puts it: the spot entry and the centre of its
    // rectangle.
    void setSpot(SpotEntry* entry);

    void update(float dt);
    void fire();
    // To the tier of the level id at the price: paid from the money, or
    // offered for gems when the money is short and the gems suffice.
    void upgrade(int levelId, float price);
    // One in-tier improvement at the current tier's "tierCost"; false, with
    // nothing charged, when it is not offered or the money is short.
    bool applyTierUpdate();
    // The in-tier improvements bought at this tier, added to the boost
    // record after the controller cleared it.
    void addTierBoost();
    void setupPassives();

    // Drawing: the frame into the ground list, the same frame at once, and
    // the stars, coins and boost marker after the world.
    void queueSprite(render::Graphics* graphics);
    void drawSprite(render::Graphics* graphics) override;
    void drawOverlay(render::Graphics* graphics);

    // Lets the unit go: the target, and the beam's end stays where it was.
    void forgetUnit(const OstrelUnit& unit);
    // The tower is being sold: its beam finishes and its blocked and debuff
    // sprites leave the controller's sprite effects.
    void releaseEffects();

    // TowerView
    int getBaseId() const override;
    float getBoostRange() const override;
    int getLevelId() const override { return mLevelId; }
    int getTierLevel() const override { return mTierLevel; }
    void setTierLevel(int level) override { mTierLevel = level; }
    SpotEntry* getSpotEntry() const override { return mSpotEntry; }
    // One of the tower's coins lies at the point.
    bool hasPickUpAt(int x, int y) const override;

    // TowerBoostTarget
    const ObjectProto* getTierProto() const override { return getProto(-1); }
    ObjectProto& getBoostRecord() override { return *mBoost; }
    // CombatTower
    float getX() const override { return mX; }
    float getY() const override { return mY; }
    float getRange() const override;
    void setState(int state) override { mState = state; }
    void clearTarget() override;
    float getSpotAttribute(const std::string& name) const override;
    void payGoldIncome() override;
    void setBoosted(bool boosted) override { mBoostedByTower = boosted; }
    void setSpellBoosted(bool boosted) override { mBoosted = boosted; }

    // Gathers the units the tower may shoot, within its range plus extra.
    void collectTargets(const std::vector<OstrelUnit*>& units, std::vector<OstrelUnit*>& out,
                        float extra) const;
    OstrelUnit* chooseTarget(const std::vector<OstrelUnit*>& candidates, OstrelUnit* current,
                             bool preferMarked) const;
    void setWantedHeading(float angle);
    // The spot's boost multiplier of that name; 1 without a spot.
    float getSpotBoost(const std::string& name) const;
    TowerWorld& getWorld() const { return mWorld; }

    // mBoosted (the towers-boost spell) comes from TowerView, as do mX, mY.
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    int mState = kPause;
    float mSpotX = 0.0f;
    float mSpotY = 0.0f;
    float mAlpha = 0.0f;
    float mFadeSpeed = 1.5f;
    int mBeam = 0; // the particle list's handle of the teleport beam; 0 none
    float mWantedHeading = 0.0f;
    float mHeading = 0.0f;
    int mSpriteHeading = 0;
    float mAnimationTime = 0.0f;
    bool mBlocked = false;
    bool mDebuffed = false;
    bool mBoostedByTower = false;
    OstrelAnimatedSprite* mBlockedSprite = nullptr; // in the controller's sprite effects
    OstrelAnimatedSprite* mDebuffSprite = nullptr;
    OstrelUnit* mTarget = nullptr;
    SpotEntry* mSpotEntry = nullptr;
    const ObjectProto* mBaseProto = nullptr;
    std::unique_ptr<ObjectProto> mBoost;
    int mTierLevel = 0;
    int mLevelId = 0;
    std::unique_ptr<SpecialList> mCoins;
    std::vector<std::unique_ptr<OstrelModifier>> mPassives;
    float mIdleTimer = 0.0f;
    float mReload = 0.0f;

private:
    void fade();
    // Shows or removes a looping sprite over the tower; true while shown.
    bool showStateSprite(bool on, OstrelAnimatedSprite*& sprite, const wchar_t* description,
                         float fps);
    void pickTarget(const ObjectProto& proto, bool& inRange);
    void turn(float dt, bool inRange);
    void runState(const ObjectProto& proto, float dt);
    void runIdleAnimation(const ObjectProto& animated, float fps, float dt);
    void finishShot(const ObjectProto& proto);
    void runPassives(float dt);
    void stopBeam();
    void fireBeam(const ObjectProto& proto);
    std::wstring upgradeText(const ObjectProto& before, const ObjectProto& after) const;
    OstrelFrameEntry* currentFrame();
    void updateSize();

    TowerWorld& mWorld;
};

// Towers whose current prototype boosts others come first.
bool boostTowersFirst(const OstrelTower* a, const OstrelTower* b);
// The controller's tower list in that order, stably, so that equal towers
// keep their building order.
void sortBoostTowersFirst(std::vector<std::unique_ptr<OstrelTower>>& towers);
