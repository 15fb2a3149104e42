#pragma once

#include "Src/ostrel/Combat/OstrelModifier.h"

class OstrelBullet;

// A homing shot that lost its target bursts where it is: the units within
// half the ammunition's "r" take the tower's strength at once, with the
// ammunition's impact effect. The modifier itself only marks the spot until
// the next update of the map modifiers.
class BlastModifier : public OstrelModifier
{
public:
    explicit BlastModifier(OstrelBullet& bullet);
};
