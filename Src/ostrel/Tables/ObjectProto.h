#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

class SpriteDescription;

// The column values of a sheet row, plain data that copies as a whole.
struct ObjectColumns
{
    int mParent = 0;
    int mType = 0;
    int mId = 0;
    float mStrength = 0.0f;
    float mCooldown = 0.0f;
    float mHealth = 0.0f;
    float mSpeed = 0.0f;
    float mR = 0.0f; // a diameter: areas and searches reach r / 2
    std::string mSpecial;
    std::string mPsd;
    bool mHasteBuff = false;
    bool mFireDmgOnly = false;
    float mExplodeStr = 0.0f;
    float mExplodeRadius = 0.0f;
    bool mDebuffTower = false;
    bool mPoisonImmun = false;
    bool mRegen = false;
    bool mRaiseDead = false;
    bool mInvisible = false;
    bool mInvisibleArea = false;
    bool mBlockTower = false;
    bool mHealer = false;
    bool mCommander = false;
    bool mSummon = false;
    bool mCarrier = false;
    bool mStraight = false;
    bool mIce = false;
    bool mStone = false;
    bool mPierce = false;
    bool mSplash = false;
    bool mFireSplash = false;
    bool mDot = false;
    bool mAoe = false;
    bool mHold = false;
    bool mStun = false;
    bool mBoostTower = false;
    bool mShowInvisible = false;
    bool mAir = false;
    bool mAimed = false;
    bool mRotating = false;
    int mAmmoId = 0;
    int mTierUpdates = 0;
    float mTierK = 0.0f;
    float mCost = 0.0f;
    float mTierCost = 0.0f;
    int mRequire = 0;
    int mLevelId = 0;
    int mLevel = 0;
    float mFps = 0.0f;
    float mTimeout = 0.0f;
    bool mTeleportEnemy = false;
    int mGoldIncome = 0;
    int mStars = 0;
    int mDropChance = 0;
    uint32_t mFillColor = 0; // alpha in the top byte, then red, green, blue
    std::string mOnFire;
    std::string mOnAmmo;
    std::string mOnHit;
    std::vector<std::string> mAddons;
    SpriteDescription* mDescription = nullptr; // not owned; null without a picture
};

// The statistics of one unit, tower (tier) or piece of ammunition, read from
// one row of the data sheets. A base tower row owns its upgrade tiers; tiers
// have none of their own. The fields are named after the sheet columns.
class ObjectProto : public ObjectColumns
{
public:
    // An empty prototype: a copy target, or a tower's record of boosted
    // combat values.
    ObjectProto();
    // Reads every column of the row; with withTiers, every child row becomes
    // a tier.
    ObjectProto(const tinyxml2::XMLElement* row, bool withTiers);
    ~ObjectProto();
    ObjectProto(const ObjectProto&) = delete;
    ObjectProto& operator=(const ObjectProto&) = delete;

    // Every column value, the addons and the description of other; the tiers
    // stay as they are.
    void copyFrom(const ObjectProto& other);
    // Strength, cooldown and r become 0.
    void clearCombatStats();

    // The special list: the words of the "special" column (split at spaces
    // and '/') followed by the addons. The one place that builds it.
    std::vector<std::string> specialWords() const;

    std::vector<std::unique_ptr<ObjectProto>> mTiers;
};

// The "parent" of a sheet row: -1 when absent, empty or not a number.
int readParentId(const tinyxml2::XMLElement* row);
// A "fillColor" text: every character shifts in 4 bits, its hexadecimal digit
// value or 0; the last 8 digits remain.
uint32_t parseFillColor(const char* text);
