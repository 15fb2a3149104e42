/*
 * Finds the application's folders, sets up its log outputs and pumps messages on the main thread.
 * InitPlatform fills in the module handle and the paths, while RunInMainThread calls the
 * application's Init and enters the loop inherited from the thread class. Update is the per-tick
 * part: it turns a termination signal into an ordinary finish, then pumps one message and runs the
 * hooks.
 */
#include "Core/App/Win32/ApplicationWin32.h"

#include "Core/App/Application.h"
#include "Core/Base/Log.h"
#include "Core/Base/StringUtils.h"
#include "Platform/Win32/Debug.h"
#include "Platform/Win32/Messages.h"
#include "Platform/Win32/Process.h"
#include "Platform/Win32/PumpHooks.h"
#include "Platform/Win32/Termination.h"

namespace app
{

namespace
{

// The folder part of a path, up to and including its last separator.
std::wstring FolderOf(const std::wstring& path)
{
    // Either separator counts: "C:/Games\run.exe" gives "C:/Games\", and a bare file name gives an
    // empty string.
    std::size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// '/' separators and exactly one trailing '/'.
std::wstring NormaliseFolder(std::wstring folder)
{
    for (wchar_t& c : folder)
    {
        if (c == L'\\')
        {
            c = L'/';
        }
    }
    // Removing all trailing separators first leaves exactly one at the end: "C:/Data//" becomes
    // "C:/Data/", and an empty folder becomes "/".
    while (!folder.empty() && folder.back() == L'/')
    {
        folder.pop_back();
    }
    return folder + L"/";
}

} // namespace

ApplicationWin32::ApplicationWin32(bool deleteOnFinish, bool autoFinish, bool keepsParentAlive,
                                   bool withLock)
    : Thread(deleteOnFinish, autoFinish, keepsParentAlive, withLock)
{
}

ApplicationWin32::~ApplicationWin32()
{
    // The render failure is shown only when the application is destroyed, after its loop.
    if (mRenderFailed)
    {
        platform::ShowErrorBox("Failed to init DirectX 9 render: video card does'n support vertex "
                               "shaders 1.1 and(or) pixel shaders 2.0",
                               "Error");
    }
}

PvResultEnum ApplicationWin32::Update(float)
{
    // A termination signal ends the program as the game's Quit does: the
    // windows close and what is stored is saved as at any exit.
    if (int signal = platform::TakeTerminationSignal(); signal != 0 && !mFinishing)
    {
        // A signal that arrives once the program is finishing is still taken, but then dropped.
        PV_LOG(L"%s received; the program ends\n") %
            base::ToWideString(platform::TerminationSignalName(signal),
                               base::StringEncoding::Utf8);
        Finish();
    }
    platform::PumpOneMessage();
    platform::RunPumpHooks();
    return PV_OK;
}

void ApplicationWin32::RunInMainThread()
{
    // A failed Init still enters the loop: with no child added, it ends after
    // one tick.
    Application::Instance()->Init();
    // Init may already have asked to finish, as when window creation finds another instance; the
    // loop is then skipped.
    if (!mFinishing)
    {
        Run();
    }
}

PvResultEnum ApplicationWin32::InitPlatform()
{
    mInstance = platform::GetModuleHandle();

    std::string exe;
    if (!platform::GetExecutablePath(exe))
    {
        return PV_FAIL;
    }
    mExePath = FolderOf(base::ToWideString(exe, base::StringEncoding::Utf8));

    // Added before the folder lookup, so records from the later steps already have an output.
    base::MainLog::Instance()->AddOutput(std::make_unique<base::LogDebugOutput>());
    platform::SetDisplayLostHook(
        [] { PV_LOG(L"The connection to the display was lost; the program ends\n"); });

    std::string folder;
    platform::FolderResult found = platform::GetUserAppDataFolder(folder);
    // The personal folder is tried only when the first lookup says Unavailable; any other failure
    // ends the start-up.
    if (found == platform::FolderResult::Unavailable)
    {
        found = platform::GetPersonalFolder(folder);
    }
    if (found != platform::FolderResult::Ok)
    {
        return PV_FAIL;
    }
    mAppDataPath = NormaliseFolder(base::ToWideString(folder, base::StringEncoding::Utf8));
    return PV_OK;
}

// Application::Init forwards here, so a derived application can put its own start-up in an
// override.
PvResultEnum ApplicationWin32::OnInit()
{
    return PV_OK;
}

PvResultEnum ApplicationWin32::InitLogFile(const std::wstring& folder)
{
    mLogPath = folder;
    std::wstring path = folder + L"log.html";
    // Logged before the file output is added, so the outputs already present tell where the file
    // is.
    PV_LOG(L"%s(0): Html log file\n") % path;
    base::MainLog::Instance()->AddOutput(std::make_unique<base::LogUtf8File>(path));
    return PV_OK;
}

} // namespace app
