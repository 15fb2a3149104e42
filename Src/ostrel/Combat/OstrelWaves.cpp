/*
 * Runs one wave from its XML to its end. loadFromXML fills the entries, update moves the clock and
 * spawns those that are due while the state is 1, and the entry states then tell whether the wave
 * is finished or wiped. The wave owns its entries, and spawned units and portals work with
 * pointers to them, so an entry must stay at its address until reset.
 */
#include "Src/ostrel/Combat/OstrelWaves.h"

#include "Core/Base/Log.h"
#include "Src/ostrel/Ports/TutorialSink.h"
#include "Src/ostrel/Ports/WaveWorld.h"

#include <tinyxml2.h>

#include <algorithm>

namespace
{

// "linked": -1 when absent, 0 when present but not an integer.
int readLinked(const tinyxml2::XMLElement* wave)
{
    const char* text = wave->Attribute("linked");
    if (text == nullptr)
        return -1;
    int value = 0;
    return tinyxml2::XMLUtil::ToInt(text, &value) ? value : 0;
}

} // namespace

OstrelWaveProto::OstrelWaveProto(WaveWorld& world, TutorialSink& tutorial)
    : mWorld(world), mTutorial(tutorial)
{
}

OstrelWaveProto::~OstrelWaveProto() = default;

void OstrelWaveProto::update(float dt)
{
    // Time also passes while the wave is idle; only the spawning waits for state 1.
    mClock += dt;
    if (mState == 1)
        spawnDueEntries();
}

bool OstrelWaveProto::isFinished() const
{
    return std::all_of(mEntries.begin(), mEntries.end(),
                       [](const auto& entry) {
                           return entry->mState == WaveEntry::kKilled ||
                                  entry->mState == WaveEntry::kReachedGoal;
                       });
}

void OstrelWaveProto::onUnitRemoved(int, float, WaveEntry*) {}

bool OstrelWaveProto::isWiped() const
{
    // Also true without entries. A single entry that reached the goal, or was skipped at spawning,
    // makes it false.
    return std::all_of(mEntries.begin(), mEntries.end(),
                       [](const auto& entry) { return entry->mState == WaveEntry::kKilled; });
}

void OstrelWaveProto::loadFromXML(const tinyxml2::XMLElement* wave, int delay)
{
    const int ownTimeout = wave->IntAttribute("timeout", 0);
    mTimeout = ownTimeout + delay;
    mSpawner = wave->IntAttribute("spawn", 0);
    mWipeAward = wave->IntAttribute("wipeAward", 0);
    const float scale = wave->FloatAttribute("scale", 0.0f);
    // A scale of 0, or none given, reads as 1; otherwise x would lose its effect and all entries
    // would come due at once.
    mScale = scale == 0.0f ? 1.0f : scale;
    mLinked = readLinked(wave);
    mSpawnedCount = 0;
    // Child elements become entries whatever their name, appended to those already there, so a
    // second load adds rather than replaces.
    for (const tinyxml2::XMLElement* child = wave->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
    {
        auto entry = std::make_unique<WaveEntry>(this);
        entry->mUnitId = child->IntAttribute("id", 0);
        entry->mTier = child->IntAttribute("upgrade", 0);
        entry->mX = child->FloatAttribute("x", 0.0f);
        entry->mY = child->FloatAttribute("y", 0.0f);
        mEntries.push_back(std::move(entry));
    }
    PV_LOG(L"LOADED ENEMY WAVE=(timeout=%d, spawner=%d)\n") % ownTimeout % mSpawner;
}

bool OstrelWaveProto::resolveSpawner(WavePoint& out) const
{
    return mSpawner == -1 ? mWorld.findSpawnPoint(out) : mWorld.findPoint(mSpawner, out);
}

void OstrelWaveProto::spawnDueEntries()
{
    if (mClock < 1.0f)
        mTutorial.onEvent(L"wave_1_spawned_0");
    // Spawning may append entries (summoned and carried units); those come
    // already spawned, so walking by index over the growing list is safe.
    for (size_t i = 0; i < mEntries.size(); ++i)
    {
        // The reference survives growth of the list, because the vector moves only the owning
        // pointers and not the entries.
        WaveEntry& entry = *mEntries[i];
        if (entry.mSpawned != 0)
            continue;
        // With timeout 10, scale 2 and x 90 the entry is due at 10 + 2 * 90 / 45 = 14 seconds.
        const float due = float(mTimeout) + mScale * entry.mX / 45.0f;
        if (due <= mClock)
            spawnEntry(entry);
    }
}

void OstrelWaveProto::spawnEntry(WaveEntry& entry)
{
    // Set before the checks, so a skipped entry is not tried again on the next step.
    entry.mSpawned = 1;
    WavePoint point;
    if (!resolveSpawner(point))
    {
        // Nothing to spawn at: the entry counts as gone so the wave can end,
        // without a wipe award for an enemy never fought.
        PV_LOG(L"Wave entry of unit %d skipped: spawner %d names no point\n") % entry.mUnitId %
            mSpawner;
        entry.mState = WaveEntry::kReachedGoal;
        return;
    }
    if (mWorld.findProto(entry.mUnitId) == nullptr)
    {
        PV_LOG(L"Wave entry skipped: unit %d is not in the data sheets\n") % entry.mUnitId;
        entry.mState = WaveEntry::kReachedGoal;
        return;
    }
    mWorld.spawnUnit(entry, point);
    entry.mState = WaveEntry::kSpawned;
    // Skipped entries do not count, so they do not bring the tutorial events nearer.
    ++mSpawnedCount;
    if (mSpawnedCount == 2)
        mTutorial.onEvent(L"wave_1_spawned_2");
    if (mSpawnedCount == 9)
        mTutorial.onEvent(L"wave_1_spawned_10");
}

void OstrelWaveProto::reset()
{
    mState = 0;
    mClock = 0.0f;
    mSpawnedCount = 0;
    mWipeAwardPaid = false;
    // Pointers handed out by addRuntimeEntry to these entries end here. Loaded entries keep their
    // id, tier and place, so the wave can run again.
    std::erase_if(mEntries, [](const auto& entry) { return entry->mAddedAtRunTime; });
    for (auto& entry : mEntries)
    {
        entry->mSpawned = 0;
        entry->mState = WaveEntry::kWaiting;
    }
}

WaveEntry* OstrelWaveProto::addRuntimeEntry()
{
    auto entry = std::make_unique<WaveEntry>(this);
    entry->mAddedAtRunTime = true;
    mEntries.push_back(std::move(entry));
    // The wave keeps ownership. The creator must set mSpawned if it makes the unit itself, or
    // spawnDueEntries will spawn the entry too once it is due.
    return mEntries.back().get();
}
