#pragma once

namespace bench
{

// An effect file with one busy emitter, "crowd": 10,000 births per second
// living one second each, with every curve and spread in use so the figures
// hold for a busy effect, all intense (one rendered list). Its atlas is
// "sparks.dds", 64 x 64.
inline const char* const kCrowdEffect = R"(<effects version="1">
  <atlas image="sparks.dds" width="64" height="64">
    <frame name="a" x="0" y="0" width="32" height="32"/>
    <frame name="b" x="32" y="0" width="32" height="32"/>
  </atlas>
  <emitter name="crowd" loop="1" duration="1000">
    <particles frames="a b" rate="10000" life="1000" limit="20000" speed="120"
               speed_spread="40" direction="-90" direction_spread="60" gravity_y="80"
               size_spread="0.25" rotation_spread="180" area="circle" area_radius="30"
               intense="1">
      <size><key t="0" value="4"/><key t="0.3" value="16"/><key t="1" value="8"/></size>
      <rotation><key t="0" value="0"/><key t="1" value="270"/></rotation>
      <color>
        <key t="0" value="#ffffff00"/><key t="0.1" value="#ffe080ff"/>
        <key t="0.7" value="#ff6020c0"/><key t="1" value="#40100000"/>
      </color>
    </particles>
  </emitter>
</effects>)";

} // namespace bench
