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

FakeGameApplication::FakeGameApplication(render::Render* render) : mBorrowed(true)
{
    mRender.reset(render);
}

FakeGameApplication::FakeGameApplication(std::unique_ptr<render::Render> render) : mBorrowed(false)
{
    mRender = std::move(render);
}

FakeGameApplication::~FakeGameApplication()
{
    if (mBorrowed)
    {
        static_cast<void>(mRender.release());
    }
}

} // namespace test
