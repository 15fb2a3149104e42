// Ends the way the program does: main returns while the sound system and an
// open window are still alive, so the singleton registry's exit handler
// destroys them after every table of the platform layer was made. A table
// that exit freed before them would be used after its end; under
// AddressSanitizer that ends the run with a report and a failure status.

#include "Core/App/Window.h"
#include "Core/Base/Singletone.h"
#include "Core/Input/InputListener.h"
#include "Core/Input/Win32/InputWin32.h"
#include "Core/Sound/SoundSystem.h"
#include "Platform/Win32/Window.h"
#include "Tests/Core/App/Win32/TestApplication.h"

#include <cstdio>
#include <memory>

namespace
{

class NoListener : public input::InputListener
{
};

// Holds the window as the application does: torn down with the singletons.
class WindowHolder : public base::Singletone<WindowHolder>
{
public:
    NoListener mListener;
    input::InputWin32 mInput{&mListener, nullptr};
    std::unique_ptr<app::Window> mWindow;
};

} // namespace

app::Application* app::CreateApplication()
{
    return new test::TestApplication;
}

int main()
{
    platform::SetSimulatedWindows(true);
    // The first singleton registers the registry's exit handler; everything
    // below comes into being after it.
    SoundSystem::Instance();
    WindowHolder* holder = WindowHolder::Instance();
    holder->mWindow = std::make_unique<app::Window>(&holder->mInput, false, false, true);
    const app::IntPoint client{320, 200};
    if (holder->mWindow->Create({10, 10}, holder->mWindow->AdjustWindowSize(client), client, true,
                                L"Exit test") != PV_OK)
    {
        std::fprintf(stderr, "the window could not be made\n");
        return 1;
    }
    holder->mWindow->Update(0.0f);
    return 0;
}
