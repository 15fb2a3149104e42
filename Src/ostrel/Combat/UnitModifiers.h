#pragma once

#include "Src/ostrel/Combat/OstrelModifier.h"

class UnitWorld;

// Poison: damages its unit by the value at each tick, with a puff.
class DotModifier : public OstrelModifier
{
public:
    DotModifier(float value, float duration, float period, CombatTower* source);
    void tick(OstrelUnit* target, float dt) override;
};

// The innate abilities a unit is born with: they run for ever at the
// prototype's "cooldown" and rest while the unit is held or dying.
class InnateUnitModifier : public OstrelModifier
{
public:
    explicit InnateUnitModifier(float period);
};

// Heals every hurt unit near the healer by a tenth of its maximum.
class HealerModifier : public InnateUnitModifier
{
public:
    using InnateUnitModifier::InnateUnitModifier;
    void tick(OstrelUnit* target, float dt) override;
};

// Heals its own unit by a tenth of its maximum.
class RegenModifier : public InnateUnitModifier
{
public:
    using InnateUnitModifier::InnateUnitModifier;
    void tick(OstrelUnit* target, float dt) override;
};

// Hastens the units near it.
class HasteAreaModifier : public InnateUnitModifier
{
public:
    using InnateUnitModifier::InnateUnitModifier;
    void tick(OstrelUnit* target, float dt) override;
};

// Hides the units near it.
class InvisibleAreaModifier : public InnateUnitModifier
{
public:
    using InnateUnitModifier::InnateUnitModifier;
    void tick(OstrelUnit* target, float dt) override;
};

// Hides its own unit; ticks at its first update.
class InvisibleModifier : public InnateUnitModifier
{
public:
    explicit InvisibleModifier(float period);
    void tick(OstrelUnit* target, float dt) override;
};

// Holds its unit back by half its base speed while it ticks.
class StunModifier : public OstrelModifier
{
public:
    using OstrelModifier::OstrelModifier;
    void tick(OstrelUnit* target, float dt) override;
};

// Stops its unit while it ticks.
class HoldModifier : public OstrelModifier
{
public:
    using OstrelModifier::OstrelModifier;
    void tick(OstrelUnit* target, float dt) override;
};

// A map area over the units within size / 2 of its centre.
class AreaModifier : public OstrelModifier
{
public:
    AreaModifier(UnitWorld& world, float x, float y, float size, float value, float duration,
                 float period, CombatTower* source);

protected:
    template <typename Action>
    void forEachUnitInside(Action action) const;

    UnitWorld& mWorld;
};

// Burns the units inside at each tick.
class FireSplashModifier : public AreaModifier
{
public:
    using AreaModifier::AreaModifier;
    void tick(OstrelUnit* target, float dt) override;
};

// A splash hit's mark for the debug overlay; it does nothing.
class AreaDamageModifier : public AreaModifier
{
public:
    AreaDamageModifier(UnitWorld& world, float x, float y, CombatTower* source);
};

// Stops the units inside while it lasts.
class MapImpassableArea : public AreaModifier
{
public:
    using AreaModifier::AreaModifier;
    void tick(OstrelUnit* target, float dt) override;
};

// Poisons the units inside that take the poison.
class DotModifierArea : public AreaModifier
{
public:
    using AreaModifier::AreaModifier;
    void tick(OstrelUnit* target, float dt) override;
};
