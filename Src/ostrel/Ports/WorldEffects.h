#pragma once

// The controller's second list of effects in the world, which the end of a
// level lets play out.
class WorldEffects
{
public:
    virtual ~WorldEffects() = default;

    // Every effect of the list stops making new particles.
    virtual void finishSecondList() = 0;
};
