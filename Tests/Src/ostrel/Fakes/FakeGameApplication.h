#pragma once

#include "Framework/GameApplication.h"

namespace test
{

// The game application of the game's tests: never started, it loads pictures
// through a renderer the test owns (a DeviceRender over the fake device).
// Made with new; the singleton registry deletes it.
class FakeGameApplication : public framework::GameApplication
{
public:
    explicit FakeGameApplication(render::Render* render);
    // Gives the renderer back to the test.
    ~FakeGameApplication() override;

    PvResultEnum Start() override { return PV_OK; }
    PvResultEnum OnUpdate(float) override { return PV_OK; }
};

} // namespace test
