#pragma once

#include "Core/App/Thread.h"

#include <string>
#include <vector>

namespace app
{

// The platform half of the application: start-up services (folders, the
// debugger log), the message pump of the main thread and the log file.
class ApplicationWin32 : public Thread
{
public:
    ApplicationWin32(bool deleteOnFinish, bool autoFinish, bool keepsParentAlive, bool withLock);
    ~ApplicationWin32() override;

    // Dispatches at most one pending message of the thread's windows.
    PvResultEnum Update(float dt) override;

    // Runs the application's Init, then the main loop on the calling thread.
    virtual void RunInMainThread();
    virtual PvResultEnum InitPlatform();
    virtual PvResultEnum OnInit();

    // Opens log.html in folder; from then on records reach the file too.
    PvResultEnum InitLogFile(const std::wstring& folder);

    const std::wstring& GetAppDataPath() const { return mAppDataPath; }
    const std::wstring& GetExePath() const { return mExePath; }
    const std::wstring& GetLogPath() const { return mLogPath; }
    const std::vector<std::wstring>& GetArguments() const { return mArguments; }
    void SetArguments(std::vector<std::wstring> arguments) { mArguments = std::move(arguments); }
    // Set when the window found another instance running; the loop is not
    // entered then.
    void SetSecondInstance() { mSecondInstance = true; }
    bool IsSecondInstance() const { return mSecondInstance; }

protected:
    void* mInstance = nullptr;
    std::wstring mAppDataPath;
    std::wstring mExePath;
    std::wstring mLogPath;
    std::vector<std::wstring> mArguments;
    bool mRenderFailed = false;
    bool mSecondInstance = false;
};

} // namespace app
