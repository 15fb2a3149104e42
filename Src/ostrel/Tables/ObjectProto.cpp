/*
 * Turns one XML row of a data sheet into a prototype: each column is read by name through small
 * helpers that supply a default, and child rows become tiers by the same constructor. The column
 * values live in the ObjectColumns base, so they can be copied without touching the tiers. Texts
 * holding lists are split by appendParts, both while reading and when specialWords joins the
 * special column with the addons.
 */
#include "Src/ostrel/Tables/ObjectProto.h"

#include "Core/Base/Tokenizer.h"
#include "Src/ostrel/Content/OstrelResources.h"

#include <tinyxml2.h>

namespace
{

// A column that is absent or not a number reads as 0, so a row may leave out what it does not use.
int readInt(const tinyxml2::XMLElement* row, const char* column)
{
    return row->IntAttribute(column, 0);
}

float readFloat(const tinyxml2::XMLElement* row, const char* column)
{
    return row->FloatAttribute(column, 0.0f);
}

bool readBool(const tinyxml2::XMLElement* row, const char* column)
{
    return row->BoolAttribute(column, false);
}

std::string readText(const tinyxml2::XMLElement* row, const char* column)
{
    // Attribute returns null for an absent column, which std::string must not be built from.
    // Absent and empty columns look the same to callers.
    const char* text = row->Attribute(column);
    return text != nullptr ? text : "";
}

// Appends the non-empty parts of text between delimiters, each trimmed.
void appendParts(const std::string& text, char delimiter, std::vector<std::string>& out)
{
    base::Tokenizer<char> parts(text, delimiter, true);
    std::string part;
    while (parts.Next(&part))
    {
        out.push_back(part);
    }
}

// Either case is taken: 'c' and 'C' both give 12. Other characters give 0, and parseFillColor
// still shifts for them.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return 0;
}

} // namespace

// The fallback of readInt would not do here: 0 could not be told from a parent whose id is 0.
int readParentId(const tinyxml2::XMLElement* row)
{
    int parent = -1;
    if (row->QueryIntAttribute("parent", &parent) != tinyxml2::XML_SUCCESS)
    {
        return -1;
    }
    return parent;
}

uint32_t parseFillColor(const char* text)
{
    uint32_t color = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        // The unsigned shift drops the oldest digit once eight are held. "80ff0000" gives alpha
        // 0x80 and red 0xff; a leading '#' adds a zero that is shifted out again; the short "ff00"
        // gives 0x0000ff00, green with alpha 0.
        color = (color << 4) + uint32_t(hexDigit(*c));
    }
    return color;
}

ObjectProto::ObjectProto() = default;

ObjectProto::ObjectProto(const tinyxml2::XMLElement* row, bool withTiers)
{
    // An absent parent reads as -1 here too, as in the nesting of the rows:
    // a base row names no parent.
    mParent = readParentId(row);
    mType = readInt(row, "type");
    mId = readInt(row, "id");
    mStrength = readFloat(row, "strength");
    mCooldown = readFloat(row, "cooldown");
    mHealth = readFloat(row, "health");
    mSpeed = readFloat(row, "speed");
    mR = readFloat(row, "r");
    mSpecial = readText(row, "special");
    mPsd = readText(row, "psd");
    mHasteBuff = readBool(row, "haste_buff");
    mFireDmgOnly = readBool(row, "fire_dmg_only");
    mExplodeStr = readFloat(row, "explodeStr");
    mExplodeRadius = readFloat(row, "explodeRadius");
    // Read as a number, unlike the other flags: 0.5 sets it, while the word "true" reads as 0 and
    // leaves it off.
    mDebuffTower = readFloat(row, "debufftower") != 0.0f;
    mPoisonImmun = readBool(row, "poisonImmun");
    mRegen = readBool(row, "regen");
    mRaiseDead = readBool(row, "raiseDead");
    mInvisible = readBool(row, "invisible");
    mInvisibleArea = readBool(row, "invisibleArea");
    mBlockTower = readBool(row, "blocktower");
    mHealer = readBool(row, "healer");
    mCommander = readBool(row, "commander");
    mSummon = readBool(row, "summon");
    mCarrier = readBool(row, "carrier");
    mStraight = readBool(row, "straight");
    mIce = readBool(row, "ice");
    mStone = readBool(row, "stone");
    mPierce = readBool(row, "pierce");
    mSplash = readBool(row, "splash");
    mFireSplash = readBool(row, "firesplash");
    mDot = readBool(row, "dot");
    mAoe = readBool(row, "aoe");
    mHold = readBool(row, "hold");
    mStun = readBool(row, "stun");
    mBoostTower = readBool(row, "boostTower");
    mShowInvisible = readBool(row, "showInvisible");
    // Only the number 1 makes a flyer; the word "true" does not.
    mAir = readInt(row, "air") == 1;
    mAimed = readBool(row, "aimed");
    mRotating = readBool(row, "rotating");
    mAmmoId = readInt(row, "ammoid");
    mTierUpdates = readInt(row, "tierUpdates");
    mTierK = readFloat(row, "tierK");
    mCost = readFloat(row, "cost");
    mTierCost = readFloat(row, "tierCost");
    mRequire = readInt(row, "require");
    mLevelId = readInt(row, "levelid");
    mLevel = readInt(row, "level");
    mFps = readFloat(row, "fps");
    mTimeout = readFloat(row, "timeout");
    mTeleportEnemy = readBool(row, "teleportEnemy");
    mGoldIncome = readInt(row, "goldIncome");
    mStars = readInt(row, "stars");
    mDropChance = readInt(row, "dropChance");
    // An empty field means the default as much as an absent one: a colour of
    // 0 would make the unit invisible.
    const std::string color = readText(row, "fillColor");
    mFillColor = parseFillColor(color.empty() ? "ffffffff" : color.c_str());
    mOnFire = readText(row, "onFire");
    mOnAmmo = readText(row, "onAmmo");
    mOnHit = readText(row, "onHit");
    // Addons split only at '/', so one addon may contain spaces.
    appendParts(readText(row, "addons"), '/', mAddons);
    mDescription = OstrelResources::Instance()->getProtoDescription(row);

    if (withTiers)
    {
        // Tiers are built with withTiers false, which ends the recursion after one level: children
        // of a tier row are not read. The tiers keep the order of the rows, whatever their element
        // names.
        for (const tinyxml2::XMLElement* tier = row->FirstChildElement(); tier != nullptr;
             tier = tier->NextSiblingElement())
        {
            mTiers.push_back(std::make_unique<ObjectProto>(tier, false));
        }
    }
}

ObjectProto::~ObjectProto() = default;

void ObjectProto::copyFrom(const ObjectProto& other)
{
    // The cast picks the assignment of ObjectColumns, because that of ObjectProto is deleted. A
    // column added to the struct is copied without a change here. The description pointer is
    // shared, not duplicated.
    static_cast<ObjectColumns&>(*this) = other;
}

void ObjectProto::clearCombatStats()
{
    mStrength = 0.0f;
    mCooldown = 0.0f;
    mR = 0.0f;
}

// With "slow/fire burn" in the column and the addon "big hit", the result is "slow", "fire",
// "burn", "big hit". Addons are appended whole, and repeated words stay. The list is built anew on
// every call.
std::vector<std::string> ObjectProto::specialWords() const
{
    std::vector<std::string> words;
    std::string special = mSpecial;
    // Turning '/' into a space in a local copy lets a single split handle both separators.
    for (char& c : special)
    {
        if (c == '/')
        {
            c = ' ';
        }
    }
    appendParts(special, ' ', words);
    words.insert(words.end(), mAddons.begin(), mAddons.end());
    return words;
}
