#pragma once

#include "Framework/GameApplication.h"

#include <memory>

namespace test
{

// The game application of the game's tests: never started, it loads pictures
// through a renderer over the fake device (a DeviceRender). Made with new;
// the singleton registry deletes it.
class FakeGameApplication : public framework::GameApplication
{
public:
    // Borrows a renderer the test owns.
    explicit FakeGameApplication(render::Render* render);
    // Owns the renderer and deletes it when it goes, as the game does.
    explicit FakeGameApplication(std::unique_ptr<render::Render> render);
    // Gives a borrowed renderer back to the test.
    ~FakeGameApplication() override;

    PvResultEnum Start() override { return PV_OK; }
    PvResultEnum OnUpdate(float) override { return PV_OK; }

private:
    bool mBorrowed;
};

} // namespace test
