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

namespace
{
// The game's canvas: the design area centred in the wide one.
const math::Rect<float> kVirtualScreen{-171.0f, 0.0f, 1366.0f, 768.0f};
} // namespace

FakeGameApplication::FakeGameApplication(render::Render* render) : mBorrowed(true)
{
    mRender.reset(render);
    mVirtualScreen = kVirtualScreen;
}

FakeGameApplication::FakeGameApplication(std::unique_ptr<render::Render> render) : mBorrowed(false)
{
    mRender = std::move(render);
    mVirtualScreen = kVirtualScreen;
}

FakeGameApplication::~FakeGameApplication()
{
    if (mBorrowed)
    {
        static_cast<void>(mRender.release());
    }
}

} // namespace test
