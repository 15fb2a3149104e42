#include "Tests/Src/ostrel/Fakes/FakeGameApplication.h"

#include "Core/Render/Render.h"

// The game's tests make their application themselves; the engine still links
// a factory.
app::Application* app::CreateApplication()
{
    return new test::FakeGameApplication(nullptr);
}

namespace test
{

FakeGameApplication::FakeGameApplication(render::Render* render)
{
    mRender.reset(render);
}

FakeGameApplication::~FakeGameApplication()
{
    static_cast<void>(mRender.release());
}

} // namespace test
