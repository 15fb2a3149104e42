/*
 * Provides a ready-made level for fight tests: a road map, three waves and the unit prototypes
 * they need. The map and the waves are XML text for a FightWorld to load, and addFightUnits
 * registers the prototypes in that same world. The parts are tied together by ids: links name
 * points, waves name spawn points and units, so a change to an id has to be made everywhere it is
 * used.
 */
#pragma once

#include "Tests/Src/ostrel/Fakes/FightWorld.h"

namespace test
{

// Two spawn points whose roads meet at a raised bridge before the goal.
inline const char* const kFightPoints = R"(<points>
  <point id="0" x="0" y="100" spawn="1"/><point id="1" x="0" y="420" spawn="1"/>
  <point id="2" x="300" y="100"/><point id="3" x="300" y="420"/>
  <point id="4" x="520" y="260" upper="1"/><point id="9" x="820" y="260" goal="1"/>
</points>)";
// The sid and eid values are point ids, not positions in the list: the goal is the sixth point but
// has id 9. Each anchor lies off the straight line between its ends; the first link runs along y =
// 100 with its anchor at y = 60.
inline const char* const kFightLinks = R"(<links>
  <link sid="0" eid="2" anchor_x="150" anchor_y="60"/><link sid="1" eid="3" anchor_x="150" anchor_y="460"/>
  <link sid="2" eid="4" anchor_x="420" anchor_y="140"/><link sid="3" eid="4" anchor_x="420" anchor_y="380"/>
  <link sid="4" eid="9" anchor_x="670" anchor_y="230"/>
</links>)";

// Units: 1 grunt, 2 healer, 13 carrier (of 11), 4 raiser (of 39), 5 shaman
// (portal 900, summoning 0), 6 invisible, 38 a straight flyer.
inline const char* const kFightWaves = R"(<waves timeout="2">
  <wave spawn="0" wipeAward="15">
    <unit id="1" upgrade="1" x="0" y="-65"/><unit id="2" upgrade="1" x="45" y="0"/>
    <unit id="13" upgrade="1" x="90" y="-130"/><unit id="1" upgrade="1" x="135" y="-65"/>
    <unit id="4" upgrade="1" x="180" y="-100"/><unit id="1" upgrade="1" x="225" y="-30"/>
    <unit id="1" upgrade="1" x="270" y="-65"/></wave>
  <wave spawn="1" timeout="3" wipeAward="25">
    <unit id="5" upgrade="1" x="0" y="-65"/><unit id="1" upgrade="1" x="45" y="0"/>
    <unit id="38" upgrade="1" x="90" y="-65"/><unit id="1" upgrade="1" x="135" y="-130"/>
    <unit id="6" upgrade="1" x="180" y="-65"/><unit id="1" upgrade="1" x="225" y="-65"/>
    <unit id="2" upgrade="1" x="270" y="-65"/></wave>
  <wave spawn="1" timeout="1" linked="0" wipeAward="10">
    <unit id="1" upgrade="1" x="0" y="-65"/><unit id="6" upgrade="1" x="60" y="-130"/>
    <unit id="1" upgrade="1" x="120" y="0"/><unit id="38" upgrade="1" x="180" y="-65"/>
    <unit id="1" upgrade="1" x="240" y="-65"/><unit id="1" upgrade="1" x="300" y="-65"/></wave>
</waves>)";

// Registers more ids than the waves list: 11, 39, 900 and 0 come into play through other units.
// Each returned reference is finished with before the next addProto call.
inline void addFightUnits(FightWorld& world)
{
    world.addProto(1, 40.0f, 10.0f).mDropChance = 25;
    ObjectProto& healer = world.addProto(2, 50.0f, 15.0f);
    healer.mHealer = true;
    healer.mR = 240.0f;
    healer.mCooldown = 1.5f;
    world.addProto(13, 90.0f, 20.0f).mCarrier = true;
    world.addProto(11, 15.0f, 2.0f).mSpeed = 45.0f;
    ObjectProto& raiser = world.addProto(4, 70.0f, 15.0f);
    raiser.mRaiseDead = true;
    raiser.mR = 400.0f;
    world.addProto(39, 25.0f, 1.0f);
    ObjectProto& shaman = world.addProto(5, 110.0f, 30.0f);
    shaman.mSummon = true;
    // Ties the shaman to its portal: this must match the id of the portal prototype added below.
    shaman.mAmmoId = 900;
    shaman.mCooldown = 4.0f;
    shaman.mSpeed = 24.0f;
    ObjectProto& portal = world.addProto(900, 1.0f, 0.0f);
    portal.mCooldown = 2.5f;
    portal.mSpeed = 1.0f;
    world.addProto(0, 12.0f, 1.0f).mDropChance = 40;
    ObjectProto& hidden = world.addProto(6, 35.0f, 12.0f);
    hidden.mInvisible = true;
    // Set after addProto, so it replaces whatever health the call gave this unit.
    hidden.mHealth = 20.0f;
    hidden.mCooldown = 0.5f;
    ObjectProto& flyer = world.addProto(38, 45.0f, 14.0f);
    flyer.mAir = true;
    flyer.mStraight = true;
    flyer.mSpeed = 40.0f;
}

} // namespace test
