#pragma once

#include "Core/App/Win32/ApplicationWin32.h"
#include "Core/Base/Singletone.h"

#include <list>

namespace app
{

class Application;

// Supplied by the game: makes the concrete application on first access.
Application* CreateApplication();

// The application task: the root of the task tree. It finishes itself once no
// child keeps it alive, and ends when it has no threads left.
class Application : public base::Singletone<Application>, public ApplicationWin32
{
public:
    Application(bool autoFinish, bool finishWhenNoThreads);
    ~Application() override;

    virtual PvResultEnum Init();

    PvResultEnum Update(float dt) override;
    void Terminate() override;

    void AddThread(ThreadWin32* thread) { mThreads.push_back(thread); }

    float GetImageScale() const { return mImageScale; }
    float GetFontScale() const { return mFontScale; }
    int GetExitCode() const { return mExitCode; }

protected:
    std::list<ThreadWin32*> mThreads;
    float mImageScale = 1.0f;
    float mFontScale = 1.0f;
    int mExitCode = 0;
    bool mFinishWhenNoThreads;
};

} // namespace app

// The application is made by the game's factory, not with new.
template <>
app::Application* base::Singletone<app::Application>::Create();
