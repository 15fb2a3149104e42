/*
 * Runs the application between COM initialization and release, with release on both exits, after a
 * failed platform setup as well as after the main loop.
 */
#include "Core/App/WinMain.h"

#include "Core/App/Application.h"
#include "Core/Base/StringUtils.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/Termination.h"

namespace app
{

int WinMain(int argc, const char* const* argv)
{
    platform::KeepFreedHeapMemory();
    platform::InstallTerminationHandlers();
    platform::InitializeCom();

    platform::SetCommandLine(argc, argv);
    std::vector<std::string> commandLine = platform::GetCommandLineArguments();
    std::vector<std::wstring> arguments;
    // Starts at 1 because entry 0 is by convention the program name: three entries give two
    // arguments.
    for (std::size_t i = 1; i < commandLine.size(); ++i)
    {
        arguments.push_back(base::ToWideString(commandLine[i], base::StringEncoding::Utf8));
    }

    Application* application = Application::Instance();
    application->SetArguments(std::move(arguments));

    // On failure the main loop is skipped and the status is 1.
    if (application->InitPlatform() != PV_OK)
    {
        platform::UninitializeCom();
        return 1;
    }
    application->RunInMainThread();

    platform::UninitializeCom();
    return application->GetExitCode();
}

} // namespace app
