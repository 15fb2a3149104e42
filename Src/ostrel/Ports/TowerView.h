#pragma once

// A tower as the map reads and writes it while placing it and asking whether
// units block it.
class TowerView
{
public:
    virtual ~TowerView() = default;

    float mX = 0.0f;
    float mY = 0.0f;
    bool mBoosted = false; // under the towers-boost spell
};
