// The game itself, headless (the fake graphics device, simulated windows and
// displays), for the test that kills it: it starts on the data root given
// as its first argument and the per-user folder of XDG_DATA_HOME, writes
// "start <gems>" once its progress store has read the profile, then stores
// one more gem every frame and writes "saved <gems>" after each save
// returned, until it is killed.

#include "Core/App/WinMain.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Platform/D3D9/FakeGraphicsDevice.h"
#include "Platform/Win32/Displays.h"
#include "Platform/Win32/Window.h"
#include "Src/ostrel/Controller/OstrelMap.h"
#include "Src/ostrel/Game.h"
#include "Src/ostrel/Progress/PlayerProgress.h"
#include "Tests/Src/ostrel/Fakes/HeadlessGame.h"

#include <cstdio>

namespace
{

class KilledGame : public Game
{
public:
    PvResultEnum OnUpdate(float dt) override
    {
        PvResultEnum result = Game::OnUpdate(dt);
        const OstrelMap* map = getMap();
        PlayerProgress* progress = map != nullptr ? map->getServices().mProgress : nullptr;
        if (progress == nullptr)
        {
            return result;
        }
        if (mGems < 0)
        {
            mGems = progress->getGems();
            std::printf("start %d\n", mGems);
        }
        progress->setGems(++mGems);
        std::printf("saved %d\n", mGems);
        std::fflush(stdout);
        return result;
    }

protected:
    std::unique_ptr<render::Render> CreateRender() override
    {
        return test::MakeFakeDeviceRender();
    }

private:
    int mGems = -1;
};

} // namespace

app::Application* app::CreateApplication()
{
    return new KilledGame;
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <data root>\n", argv[0]);
        return 2;
    }
    platform::SetSimulatedWindows(true);
    platform::SetSimulatedDisplays({test::DesktopScreen(1920, 1080)});
    const char* arguments[] = {argv[0], "--data_path", argv[1]};
    return app::WinMain(3, arguments);
}
